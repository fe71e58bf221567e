"""Katana: a long curved steel blade, a round guard and a wrapped grip held in both hands."""

from escmodels import hardsurface as H

PREVIEW = {"view": (-1.0, -0.25, 0.25), "poses": [("MeleeSwingLeft", 0.45)]}


def build():
    m = H.gun_materials()
    wrap = H.M.textured("Wrap", H.T.stripes(64, (0.1, 0.08, 0.2), (0.85, 0.82, 0.7), count=8,
                                               horizontal=False))
    gold = H.M.color("Guard", (0.7, 0.55, 0.2), roughness=0.35, metallic=0.8)
    w = H.Weapon("katana")

    def body(P):
        P.cylinder(0.016, 0.26, at=(0, 0.07, 0), rot=(90, 0, 0), mat=wrap, segments=8,
                   scale=(0.75, 1.0))
        P.cylinder(0.04, 0.008, at=(0, -0.065, 0), rot=(90, 0, 0), mat=gold, segments=10,
                   scale=(0.8, 1.0))
        # Blade in three straight segments rising slightly: the curve reads at a glance.
        for i, (y, z, a) in enumerate(((-0.17, 0.0, 0), (-0.37, 0.008, 3), (-0.57, 0.022, 6))):
            P.box((0.006, 0.2, 0.03 - i * 0.002), at=(0, y, z), rot=(-a, 0, 0), mat=m["steel"])
        P.prism([(-0.67, 0.012), (-0.67, 0.04), (-0.72, 0.034)], 0.006, mat=m["steel"])  # tip

    w.part("Body", body)
    w.points(muzzle=(0, -0.72, 0.034), eject=(0, 0, 0))
    w.hands(right=((0, 0.0, 0), (0, 0, 0)), left=((0, 0.1, 0), (0, 0, 0)))
    clips = H.melee(w, pistol=False)
    for name, right in (("MeleeSwingLeft", False), ("MeleeSwingRight", True), ("Fire", True)):
        clips[name] = {"Weapon": slash(right)}
    w.clips(clips)


def slash(right, frames=14):
    """A two-handed slash across the view, kept in front of the eye. Both arms reach back from the
    grip towards the player, so a grip carried across the view, or a blade turned so far that
    the arms' far ends swing to the middle, sweeps them through the camera: here the grip stays
    on its side and only pushes forward into the cut while the long blade turns about it, one way
    falling from high on the right to low on the left, the other way rising back, always within
    the turns that keep the arms at the side."""
    if right:
        return [(0, (0, -0.02, -0.02), (-10, 0, -25)),
                (4, (0, -0.05, -0.04), (-20, 0, -40)),
                (8, (0, -0.1, 0.06), (18, 0, 42)),
                (frames, (0, 0, 0), (0, 0, 0))]
    return [(0, (0, -0.02, 0.04), (12, 0, 25)),
            (4, (0, -0.05, 0.08), (25, 0, 45)),
            (8, (0, -0.1, -0.04), (-20, 0, -40)),
            (frames, (0, 0, 0), (0, 0, 0))]
