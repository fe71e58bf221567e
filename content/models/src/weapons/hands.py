"""Empty hands: the player's two fists in a guard; the swings are a right and a left punch."""

from escmodels import hardsurface as H
from escmodels.anim import still

PREVIEW = {"view": (0.3, 1.0, 0.4), "poses": [("MeleeSwingRight", 0.3)]}


def build():
    w = H.Weapon("hands")
    w.hands(right=((0, 0, 0), (0, 0, 0)), left=((0.3, 0.05, 0.02), (0, 0, 0)))
    w.points(muzzle=(0, -0.05, 0), eject=(0, 0, 0))
    jab_r = [still(0), (4, (0.1, -0.3, 0.05), (0, 0, 10)), still(12)]
    jab_l = [still(0), (4, (-0.1, -0.3, 0.05), (0, 0, -10)), still(12)]
    w.clips({
        "Ready": {"Weapon": H.ready(10)},
        "MeleeSwingRight": {"Arm.R": jab_r},
        "MeleeSwingLeft": {"Arm.L": jab_l},
        "Melee": {"Arm.R": jab_r},
        "Fire": {"Arm.R": jab_r},
        "Neutral": {"Weapon": H.neutral()},
        "PistolSprinting": {"Weapon": H.sprint(True)},
    })
