"""M1911 pistol: steel slide and frame, wooden grip panels, a magazine that drops on reload; both
hands on the grip."""

from escmodels import hardsurface as H

PREVIEW = {"view": (-1.0, -0.25, 0.25), "poses": [("Fire", 0.15), ("Reload", 0.45)]}


def build():
    m = H.gun_materials()
    w = H.Weapon("m1911")

    def frame(P):
        P.box((0.026, 0.15, 0.022), at=(0, -0.045, 0.035), mat=m["metal"])  # dust cover and rails
        P.box((0.03, 0.045, 0.11), at=(0, 0.012, -0.03), rot=(-14, 0, 0), mat=m["metal"])  # grip
        for s in (1, -1):
            P.box((0.004, 0.036, 0.075), at=(s * 0.016, 0.01, -0.03), rot=(-14, 0, 0),
                  mat=m["wood"])
        P.box((0.02, 0.05, 0.005), at=(0, -0.03, -0.005), mat=m["metal"])  # trigger guard
        P.box((0.02, 0.005, 0.03), at=(0, -0.055, 0.01), mat=m["metal"])
        P.box((0.008, 0.01, 0.02), at=(0, 0.03, 0.062), rot=(30, 0, 0), mat=m["metal"])  # hammer
        P.box((0.03, 0.012, 0.012), at=(0, 0.03, 0.04), mat=m["metal"])  # beavertail

    def slide(P):
        P.box((0.026, 0.205, 0.026), at=(0, -0.058, 0), mat=m["metal"])
        P.box((0.004, 0.006, 0.008), at=(0, -0.152, 0.016), mat=m["metal"])  # front sight
        P.box((0.016, 0.006, 0.007), at=(0, 0.035, 0.016), mat=m["metal"])  # rear sight
        P.box((0.002, 0.02, 0.012), at=(-0.0135, -0.02, 0.002), mat=m["dark"])  # ejection port
        for i in range(4):
            P.box((0.027, 0.002, 0.018), at=(0, 0.02 + i * 0.006, 0), mat=m["dark"])
        P.cylinder(0.005, 0.004, at=(0, -0.161, -0.004), rot=(90, 0, 0), mat=m["dark"])

    def trigger(P):
        P.box((0.005, 0.006, 0.016), at=(0, 0, -0.008), rot=(-10, 0, 0), mat=m["steel"])

    def magazine(P):
        P.box((0.022, 0.03, 0.105), at=(0, 0, -0.05), mat=m["steel"])
        P.box((0.026, 0.036, 0.008), at=(0, 0, -0.104), mat=m["metal"])

    w.part("Frame", frame)
    w.part("Slide", slide, at=(0, 0, 0.06))
    w.part("Trigger", trigger, at=(0, -0.03, 0.022))
    w.part("Magazine", magazine, at=(0, 0.012, 0.02))
    w.parts["Magazine"].rotation_euler[0] = -0.244  # the grip's 14 degrees
    w.points(muzzle=(0, -0.165, 0.056), eject=(-0.016, -0.02, 0.066))
    w.hands(right=((0, 0.012, -0.03), (-14, 0, 0)), left=((0.035, -0.005, -0.05), (-14, 0, 20)))
    clips = H.firearm(w, reload_frames=36, bolt="Slide", bolt_travel=0.045, pistol=True,
                      fire_frames=6, kick=(0.03, 7))
    clips["Fire"]["Trigger"] = [H.anim.still(0), (1, (0, 0.004, 0), (0, 0, 0)), H.anim.still(3),
                                H.anim.still(6)]
    w.clips(clips)
