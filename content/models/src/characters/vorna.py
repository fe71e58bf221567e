"""Vorna: the grandmother, small and hunched, grey hair in a bun, glasses, a purple cardigan under
a knitted shawl, a long skirt and a checked apron. She holds her bat, spray can and taser in her right hand as separate nodes ("Bat",
"Spray" with its nozzle point "Nozzle" as first child, "Taser"); the game shows one at a time."""

from mathutils import Matrix, Vector

from escmodels import clips, humanoid
from escmodels import materials as M
from escmodels import textures as T
from escmodels.mesh import Parts, empty, euler

PREVIEW = {"poses": [("shoot", 0.35), ("shoot spray", 0.3), ("shoot taser", 0.2), ("walk", 0.25)]}


def bat(mats):
    P = Parts(uv_scale=0.2)
    P.cylinder(0.016, 0.3, at=(0, -0.1, 0), rot=(90, 0, 0), mat=mats["tape"], segments=8)
    P.cylinder(0.022, 0.02, at=(0, 0.055, 0), rot=(90, 0, 0), mat=mats["wood"], segments=8)
    P.cylinder(0.019, 0.5, at=(0, -0.5, 0), rot=(90, 0, 0), mat=mats["wood"], segments=8,
               radius2=0.036)
    P.cylinder(0.036, 0.03, at=(0, -0.765, 0), rot=(90, 0, 0), mat=mats["wood"], segments=8,
               radius2=0.03)
    return P.object("Bat")


def spray(mats):
    P = Parts(uv_scale=0.1)
    P.cylinder(0.03, 0.16, at=(0, -0.03, 0), rot=(90, 0, 0), mat=mats["can"], segments=10)
    P.cylinder(0.022, 0.02, at=(0, -0.12, 0), rot=(90, 0, 0), mat=mats["cap"], segments=8)
    P.box((0.012, 0.012, 0.02), at=(0, -0.13, -0.012), mat=mats["cap"])
    ob = P.object("Spray")
    empty("Nozzle", at=(0, -0.13, -0.024), rot=(90, 0, 0), parent=ob)  # sprays along its +Z
    return ob


def taser(mats):
    P = Parts(uv_scale=0.1)
    P.box((0.03, 0.05, 0.09), at=(0, 0, -0.02), mat=mats["taser"])
    P.box((0.034, 0.055, 0.06), at=(0, 0.0, -0.09), mat=mats["yellow"])
    for x in (-0.008, 0.008):
        P.box((0.004, 0.004, 0.012), at=(x, 0, -0.126), mat=mats["metal"])
    return P.object("Taser")


def build():
    body = humanoid.Proportions(height=1.62, hunch=0.06, shoulder=0.095, hip=0.056,
                                chest_width=0.2, waist=0.95, belly=0.02, arm=0.03, leg=0.046,
                                head=0.15)
    look = humanoid.Look(skin=M.pal("skin_light"), shirt=M.pal("cloth_purple"),
                         pants=(0.78, 0.68, 0.6), shoes=(0.25, 0.12, 0.1), hair=M.pal("hair_grey"),
                         hair_style="bun", skirt=True, skirt_color=(0.2, 0.3, 0.28),
                         sleeves="long", hat=(0.55, 0.5, 0.42),
                         extras=[humanoid.glasses, humanoid.apron, humanoid.shawl])
    arm, dims, mats, _ = humanoid.character(
        body, look, [("shoot", clips.swing)] + [c for c in clips.NPC if c != "shoot"] +
        ["shoot spray", "shoot taser"])
    props = {
        "wood": M.textured("BatWood", T.wood(64, M.pal("wood_light"), seed=61)),
        "tape": M.color("Tape", (0.1, 0.1, 0.1), roughness=0.9),
        "can": M.textured("Can", T.stripes(64, (0.85, 0.2, 0.15), (0.9, 0.85, 0.8), count=4)),
        "cap": M.color("Cap", (0.9, 0.9, 0.9), roughness=0.4),
        "taser": M.color("TaserBody", (0.1, 0.1, 0.12), roughness=0.5),
        "yellow": M.color("TaserGrip", (0.9, 0.75, 0.1), roughness=0.6),
        "metal": M.color("Prongs", M.pal("steel"), roughness=0.3, metallic=0.8),
    }
    hold = humanoid.grip(dims, "R")
    # Held at rest in the hanging hand: the bat points forward and up, the can's top forward
    # (so it sprays forward when the arm is raised), the taser's prongs down along the fingers.
    humanoid.attach(bat(props), arm, "Hand.R", Matrix.Translation(hold) @ euler((-55, 0, 0)))
    humanoid.attach(spray(props), arm, "Hand.R", Matrix.Translation(hold) @ euler((0, 0, 0)))
    humanoid.attach(taser(props), arm, "Hand.R", Matrix.Translation(hold + Vector((0, 0, 0.02))))
