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
