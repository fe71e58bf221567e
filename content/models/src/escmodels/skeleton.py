"""The skeleton every character shares, and the points every weapon has. Plain Python: the build
and the stale-model check both read it."""

# (bone, parent) in parent order. Every character has exactly these first (extra bones may follow).
BONES = [
    ("Hips", None),
    ("Spine", "Hips"),
    ("Chest", "Spine"),
    ("Neck", "Chest"),
    ("Head", "Neck"),
    ("Shoulder.L", "Chest"),
    ("UpperArm.L", "Shoulder.L"),
    ("LowerArm.L", "UpperArm.L"),
    ("Hand.L", "LowerArm.L"),
    ("Shoulder.R", "Chest"),
    ("UpperArm.R", "Shoulder.R"),
    ("LowerArm.R", "UpperArm.R"),
    ("Hand.R", "LowerArm.R"),
    ("UpperLeg.L", "Hips"),
    ("LowerLeg.L", "UpperLeg.L"),
    ("Foot.L", "LowerLeg.L"),
    ("UpperLeg.R", "Hips"),
    ("LowerLeg.R", "UpperLeg.R"),
    ("Foot.R", "LowerLeg.R"),
]
BONE_NAMES = [b for b, _ in BONES]
MAX_BONES = 40

WEAPON_NODES = ["Weapon", "Muzzle", "ShellEject"]

# Triangles each kind of model may draw.
BUDGETS = {"character": 6000, "weapon": 2000, "prop": 1500}

# Model folders under content/models/src and the kind of model each holds.
GROUPS = {"characters": "character", "weapons": "weapon", "props": "prop"}

# Joint limits for ragdolls, per bone (the joint between the bone and its parent), written into
# each bone node's extras as "joint". A hinge turns about the character's left-right axis, from
# the rest pose (0) in the limb's natural direction (knees backwards, elbows forwards) up to "max"
# degrees; a cone lets the bone swing up to "swing" degrees off its rest direction and twist
# "twist" degrees about it. The root (Hips) has no joint.
JOINTS = {
    "Spine": {"type": "cone", "swing": 25, "twist": 15},
    "Chest": {"type": "cone", "swing": 25, "twist": 20},
    "Neck": {"type": "cone", "swing": 30, "twist": 30},
    "Head": {"type": "cone", "swing": 35, "twist": 40},
    "Shoulder.L": {"type": "cone", "swing": 10, "twist": 5},
    "Shoulder.R": {"type": "cone", "swing": 10, "twist": 5},
    "UpperArm.L": {"type": "cone", "swing": 80, "twist": 40},
    "UpperArm.R": {"type": "cone", "swing": 80, "twist": 40},
    "LowerArm.L": {"type": "hinge", "min": 0, "max": 140},
    "LowerArm.R": {"type": "hinge", "min": 0, "max": 140},
    "Hand.L": {"type": "cone", "swing": 40, "twist": 20},
    "Hand.R": {"type": "cone", "swing": 40, "twist": 20},
    "UpperLeg.L": {"type": "cone", "swing": 60, "twist": 20},
    "UpperLeg.R": {"type": "cone", "swing": 60, "twist": 20},
    "LowerLeg.L": {"type": "hinge", "min": 0, "max": 140},
    "LowerLeg.R": {"type": "hinge", "min": 0, "max": 140},
    "Foot.L": {"type": "cone", "swing": 30, "twist": 10},
    "Foot.R": {"type": "cone", "swing": 30, "twist": 10},
}
