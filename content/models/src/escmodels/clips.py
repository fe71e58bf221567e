"""The clip library shared by every humanoid, keyed on the shared skeleton.

A pose maps bone names to (rx, ry, rz) degrees in the armature's axes (see anim.bone_clip):
  rx < 0 swings a hanging arm or leg forward, rx > 0 bends a knee, rx < 0 bends an elbow,
  rx > 0 bends the spine or head forward; rz > 0 turns towards the character's left (+X).
"Hips@" moves the whole body (metres). Poses are written for one side and mirrored where the
motion is symmetric. Crouches are computed from the character's own leg lengths so that the feet
stay on the floor for every body.
"""

import math

from escmodels import anim
from escmodels.humanoid import BONE_NAMES

# ---- pose helpers -------------------------------------------------------------------------------


def mirror(pose):
    out = {}
    for key, v in pose.items():
        at = key.endswith("@")
        bone = key[:-1] if at else key
        if bone.endswith(".L"):
            bone = bone[:-2] + ".R"
        elif bone.endswith(".R"):
            bone = bone[:-2] + ".L"
        if at:
            out[bone + "@"] = (-v[0], v[1], v[2])
        else:
            out[bone] = (v[0], -v[1], -v[2])
    return out


def both(**sides):
    """A symmetric pose from left-side values: both(UpperArm=(..)) sets UpperArm.L and .R."""
    pose = {}
    for bone, v in sides.items():
        pose[bone + ".L"] = v
    pose.update(mirror(pose))
    return pose


def merge(*poses):
    out = {}
    for pose in poses:
        for key, v in pose.items():
            if key in out and not key.endswith("@"):
                out[key] = tuple(a + b for a, b in zip(out[key], v))
            elif key in out:
                out[key] = tuple(a + b for a, b in zip(out[key], v))
            else:
                out[key] = v
    return out


def scale(pose, k):
    return {key: tuple(c * k for c in v) for key, v in pose.items()}


def drop(dims, thigh_deg, knee_deg):
    """How far the hips sink when the thighs swing forward by thigh_deg and the knees bend by
    knee_deg, with the feet still on the floor."""
    a = math.radians(thigh_deg)
    b = math.radians(knee_deg - thigh_deg)
    return dims.thigh * (1 - math.cos(a)) + dims.shin * (1 - math.cos(b))


def crouch(dims, thigh=70, knee=120, lean=22):
    return merge(
        both(UpperLeg=(-thigh, 0, -4), LowerLeg=(knee, 0, 0), Foot=(thigh - knee, 0, 0),
             UpperArm=(-20, 0, 0), LowerArm=(-35, 0, 0)),
        {"Hips@": (0, 0, -drop(dims, thigh, knee)), "Spine": (lean * 0.6, 0, 0),
         "Chest": (lean * 0.4, 0, 0), "Head": (-lean * 0.6, 0, 0)},
    )


RELAXED = both(UpperArm=(0, -6, 0), LowerArm=(-12, 0, 0))


def cycle(length, a, b, base=None):
    """A loop of four keys: a, b, mirror(a), mirror(b), and back to a (every pose on `base`)."""
    base = base or {}
    q = length // 4
    poses = [a, b, mirror(a), mirror(b), a]
    return [(i * q, merge(base, p)) for i, p in enumerate(poses)]


# ---- the clips ----------------------------------------------------------------------------------


def idle(d):
    breathe = {"Chest": (-2, 0, 0), "Head": (2, 0, 0), **both(UpperArm=(0, -8, 0), LowerArm=(-14, 0, 0))}
    return [(0, RELAXED), (24, breathe), (48, RELAXED)]


def idle2(d):
    # The player's own idle: weight on one leg, a slow look around.
    a = merge(RELAXED, {"Hips@": (0.02, 0, 0), "Hips": (0, 3, 0), "Head": (0, 0, 6)})
    b = merge(RELAXED, {"Hips@": (0.02, 0, -0.005), "Hips": (0, 3, 0), "Head": (0, 0, -6),
                        "Chest": (-2, 0, 0)})
    return [(0, a), (30, b), (60, a)]


def walk(d, arms=True):
    a = {"UpperLeg.L": (-26, 0, 0), "LowerLeg.L": (6, 0, 0), "Foot.L": (10, 0, 0),
         "UpperLeg.R": (18, 0, 0), "LowerLeg.R": (22, 0, 0), "Foot.R": (-12, 0, 0),
         "Hips@": (0, 0, -0.015), "Hips": (0, 0, 5), "Chest": (0, 0, -8)}
    b = {"UpperLeg.L": (-4, 0, 0), "LowerLeg.L": (6, 0, 0),
         "UpperLeg.R": (-12, 0, 0), "LowerLeg.R": (50, 0, 0), "Foot.R": (-10, 0, 0),
         "Hips@": (0, 0, 0.01)}
    if arms:
        a.update({"UpperArm.L": (18, 0, 0), "UpperArm.R": (-20, 0, 0), "LowerArm.R": (-25, 0, 0),
                  "LowerArm.L": (-10, 0, 0)})
        b.update({"LowerArm.L": (-14, 0, 0), "LowerArm.R": (-14, 0, 0)})
    return cycle(24, a, b, base={"Spine": (3, 0, 0)})


def shamble(d):
    """The zombies' walk: arms held out in front, a dragging step."""
    keys = walk(d, arms=False)
    reach = merge(both(UpperArm=(-75, -6, 0), LowerArm=(-12, 0, 0), Hand=(10, 0, 0)),
                  {"Head": (10, 0, 0), "Chest": (6, 0, 0)})
    return [(f, merge(pose, reach)) for f, pose in keys]


def lurch(d):
    """The zombies' run: the same reach on a faster, heavier stride."""
    keys = run(d)
    reach = both(UpperArm=(-60, -10, 0), LowerArm=(50, 0, 0))
    return [(f, merge(pose, reach)) for f, pose in keys]


def run(d):
    a = {"UpperLeg.L": (-45, 0, 0), "LowerLeg.L": (20, 0, 0), "Foot.L": (5, 0, 0),
         "UpperLeg.R": (25, 0, 0), "LowerLeg.R": (55, 0, 0), "Foot.R": (-20, 0, 0),
         "UpperArm.L": (35, 0, 0), "UpperArm.R": (-45, 0, 0),
         "Hips@": (0, 0, -0.03), "Hips": (0, 0, 8), "Chest": (0, 0, -14)}
    b = {"UpperLeg.L": (-5, 0, 0), "LowerLeg.L": (25, 0, 0),
         "UpperLeg.R": (-30, 0, 0), "LowerLeg.R": (100, 0, 0), "Foot.R": (-15, 0, 0),
         "Hips@": (0, 0, 0.03)}
    base = merge({"Spine": (10, 0, 0), "Chest": (5, 0, 0), "Head": (-10, 0, 0)},
                 both(LowerArm=(-80, 0, 0), UpperArm=(0, -8, 0)))
    return cycle(16, a, b, base=base)


def crouchidle(d):
    c = crouch(d)
    return [(0, c), (24, merge(c, {"Chest": (-2, 0, 0)})), (48, c)]


def crouchwalk(d):
    c = crouch(d)
    a = {"UpperLeg.L": (-18, 0, 0), "UpperLeg.R": (14, 0, 0), "LowerLeg.R": (10, 0, 0)}
    b = {"UpperLeg.R": (-8, 0, 0), "LowerLeg.R": (20, 0, 0), "Hips@": (0, 0, 0.012)}
    return cycle(32, a, b, base=c)


def strafe(d, right, base=None):
    """Side steps; for the right the right leg leads."""
    lead, trail = ("R", "L") if right else ("L", "R")
    out = 1 if lead == "L" else -1  # sign of a rotation about Y that swings the lead leg out
    a = {f"UpperLeg.{lead}": (0, -18 * out, 0), f"UpperLeg.{trail}": (0, -8 * out, 0),
         "Hips@": (0, 0, -0.02)}
    b = {f"UpperLeg.{trail}": (-10, 6 * out, 0), f"LowerLeg.{trail}": (35, 0, 0),
         f"UpperLeg.{lead}": (0, -6 * out, 0), "Hips@": (0, 0, 0.01)}
    base = merge(base or RELAXED, {"Chest": (0, 0, 0)})
    q = 6
    return [(0, merge(base, a)), (q, merge(base, b)), (2 * q, merge(base, a))]


def jump(d):
    tuck = merge(both(UpperLeg=(-50, 0, 0), LowerLeg=(80, 0, 0), Foot=(-20, 0, 0),
                      UpperArm=(-40, -25, 0), LowerArm=(-50, 0, 0)), {"Spine": (8, 0, 0)})
    take_off = merge(crouch(d, 40, 70, 15), both(UpperArm=(25, 0, 0)))
    stretch = merge(both(UpperArm=(-150, -10, 0), LowerArm=(-10, 0, 0), Foot=(30, 0, 0)),
                    {"Spine": (-5, 0, 0)})
    return [(0, take_off), (5, stretch), (12, tuck), (20, stretch), (24, RELAXED)]


def fall(d):
    a = merge(both(UpperArm=(-100, -60, 0), LowerArm=(-30, 0, 0), UpperLeg=(-20, 0, 0),
                   LowerLeg=(40, 0, 0)), {"Spine": (-6, 0, 0), "Head": (-10, 0, 0)})
    b = merge(a, {"UpperArm.L": (20, 0, 0), "UpperArm.R": (-20, 0, 0), "UpperLeg.L": (-15, 0, 0),
                  "UpperLeg.R": (15, 0, 0)})
    return [(0, a), (8, b), (16, a)]


def aim(d):
    """Both hands on a gun held at the right shoulder, pointing forward."""
    return {"UpperArm.R": (-80, 0, 12), "LowerArm.R": (-12, 0, 0), "Hand.R": (0, 0, 0),
            "UpperArm.L": (-75, 0, -40), "LowerArm.L": (-45, 0, 0),
            "Head": (0, 0, 6), "Chest": (0, 0, -4)}


def shoot(d):
    a = aim(d)
    kick = merge(a, {"UpperArm.R": (-10, 0, 0), "UpperArm.L": (-8, 0, 0), "Chest": (-4, 0, 0)})
    return [(0, a), (2, kick), (7, a), (12, a)]


def claw(d):
    """The zombies' attack: both arms lunge and swipe down."""
    up = merge(both(UpperArm=(-120, -15, 0), LowerArm=(-30, 0, 0)), {"Chest": (-8, 0, 0)})
    down = merge(both(UpperArm=(-60, 5, 0), LowerArm=(-20, 0, 0)),
                 {"Chest": (20, 0, 0), "Spine": (10, 0, 0)})
    return [(0, RELAXED), (6, up), (11, down), (20, RELAXED)]


def swing(d):
    """A two-handed overhead swing with the right hand leading (the bat)."""
    ready = merge({"UpperArm.R": (-100, 0, -30), "LowerArm.R": (-80, 0, 0),
                   "UpperArm.L": (-60, 0, -50), "LowerArm.L": (-80, 0, 0)},
                  {"Chest": (0, 0, 35), "Spine": (-5, 0, 10)})
    hit = merge({"UpperArm.R": (-85, 0, 45), "LowerArm.R": (-10, 0, 0),
                 "UpperArm.L": (-70, 0, 20), "LowerArm.L": (-30, 0, 0)},
                {"Chest": (15, 0, -35), "Spine": (8, 0, -10)})
    return [(0, RELAXED), (7, ready), (11, hit), (18, merge(hit, {"Chest": (5, 0, -10)})),
            (28, RELAXED)]


def spray(d):
    """The right arm held out, waving the can a little."""
    out = {"UpperArm.R": (-90, 0, 10), "LowerArm.R": (-5, 0, 0), "Head": (0, 0, 5),
           "UpperArm.L": (0, -8, 0), "LowerArm.L": (-20, 0, 0)}
    left = merge(out, {"UpperArm.R": (0, 0, 12)})
    right = merge(out, {"UpperArm.R": (0, 0, -12)})
    return [(0, out), (6, left), (12, right), (18, left), (24, out)]


def taser(d):
    a = {"UpperArm.R": (-88, 0, 8), "LowerArm.R": (-5, 0, 0), "Chest": (5, 0, 0),
         "UpperArm.L": (-30, 0, -10), "LowerArm.L": (-40, 0, 0)}
    return [(0, a), (3, merge(a, {"UpperArm.R": (-8, 0, 0)})), (10, a), (18, a)]


def gshot(d):
    hit = merge({"Chest": (-18, 0, 6), "Spine": (-6, 0, 0), "Head": (-15, 0, 0),
                 "Hips@": (0, 0.03, 0)}, both(UpperArm=(-20, -25, 0), LowerArm=(-30, 0, 0)))
    return [(0, RELAXED), (3, hit), (10, RELAXED)]


def stunned(d):
    a = merge({"Chest": (10, 0, 8), "Head": (18, 0, 12), "Hips@": (0, 0, -0.03)},
              both(UpperArm=(0, 0, 0), LowerArm=(-5, 0, 0), UpperLeg=(-8, 0, 0), LowerLeg=(14, 0, 0)))
    b = merge(a, {"Chest": (0, 0, -16), "Head": (0, 0, -24)})
    return [(0, a), (18, b), (36, a)]


def lying(d, face_down=False):
    """Flat on the floor: the hips' height becomes half a body depth."""
    lift = d.p.chest_depth * d.h * 0.5
    sink = d.root_z - lift
    if face_down:
        return merge({"Hips": (88, 0, 0), "Hips@": (0, -0.05, -sink), "Head": (-45, 0, 0)},
                     both(UpperArm=(-150, -20, 0), LowerArm=(-30, 0, 0), UpperLeg=(-4, 0, 6),
                          LowerLeg=(10, 0, 0), Foot=(40, 0, 0)))
    return merge({"Hips": (-86, 0, 0), "Hips@": (0, 0.35 * d.h / 1.75, -sink), "Head": (10, 0, 12)},
                 both(UpperArm=(-10, -50, 0), LowerArm=(-20, 0, 0), UpperLeg=(-6, 0, 8),
                      LowerLeg=(12, 0, 0), Foot=(-60, 0, 0)))


def die(d):
    buckle = merge(crouch(d, 35, 70, -10), {"Chest": (-20, 0, 10), "Head": (-20, 0, 0)},
                   both(UpperArm=(-40, -30, 0)))
    half = merge({"Hips": (-45, 0, 0), "Hips@": (0, 0.15, -(d.root_z * 0.55))},
                 both(UpperLeg=(-10, 0, 0), LowerLeg=(60, 0, 0), UpperArm=(-60, -40, 0)))
    end = lying(d)
    return [(0, RELAXED), (6, buckle), (14, half), (22, end), (30, end)]


def standup(d):
    end = lying(d)
    sit = merge({"Hips": (-10, 0, 0), "Hips@": (0, 0.1, -(d.root_z - d.p.chest_depth * d.h * 0.5) * 0.8)},
                both(UpperLeg=(-20, 0, 0), LowerLeg=(110, 0, 0), Foot=(-60, 0, 0),
                     UpperArm=(20, -10, 0)), {"Spine": (30, 0, 0)})
    knee = merge(crouch(d, 80, 130, 30), both(UpperArm=(10, 0, 0)))
    return [(0, end), (10, sit), (20, knee), (31, RELAXED)]


def crawling(d):
    base = lying(d, face_down=True)
    a = {"UpperArm.L": (-20, 0, 0), "LowerArm.L": (0, 0, 0), "UpperArm.R": (30, 10, 0),
         "LowerArm.R": (-30, 0, 0), "Chest": (0, 0, 6), "UpperLeg.L": (0, 0, 0),
         "LowerLeg.R": (30, 0, 0)}
    b = {"UpperArm.L": (10, 0, 0), "UpperArm.R": (10, 0, 0), "Hips@": (0, -0.03, 0)}
    return cycle(32, a, b, base=base)


def crawlingattack(d):
    base = lying(d, face_down=True)
    up = merge(base, {"Chest": (-25, 0, 0), **both(UpperArm=(20, -10, 0))})
    hit = merge(base, {"Chest": (-10, 0, 0), **both(UpperArm=(50, 10, 0), LowerArm=(-20, 0, 0))})
    return [(0, base), (6, up), (10, hit), (20, base)]


def kick(d):
    chamber = merge({"UpperLeg.R": (-70, 0, 0), "LowerLeg.R": (100, 0, 0), "Spine": (-8, 0, 0),
                     "UpperLeg.L": (0, 0, 0), "LowerLeg.L": (10, 0, 0)},
                    both(UpperArm=(-30, -20, 0), LowerArm=(-60, 0, 0)))
    extend = merge(chamber, {"LowerLeg.R": (-90, 0, 0), "UpperLeg.R": (-15, 0, 0),
                             "Spine": (-10, 0, 0), "Foot.R": (20, 0, 0)})
    return [(0, RELAXED), (5, chamber), (8, extend), (13, chamber), (20, RELAXED)]


def throw(d):
    back = merge({"UpperArm.R": (-150, 0, -20), "LowerArm.R": (-90, 0, 0), "Chest": (-10, 0, 25),
                  "UpperArm.L": (-60, 0, -20), "UpperLeg.R": (10, 0, 0)})
    release = merge({"UpperArm.R": (-95, 0, 20), "LowerArm.R": (-10, 0, 0), "Chest": (15, 0, -25),
                     "UpperArm.L": (10, 0, 0), "UpperLeg.L": (-15, 0, 0)})
    return [(0, RELAXED), (8, back), (12, release), (22, RELAXED)]


def punch(d):
    guard = both(UpperArm=(-40, 0, -20), LowerArm=(-110, 0, 0))
    jab = merge(guard, {"UpperArm.R": (-45, 0, 20), "LowerArm.R": (100, 0, 0), "Chest": (0, 0, -15)})
    return [(0, guard), (4, jab), (10, guard)]


def uppercut(d):
    guard = both(UpperArm=(-40, 0, -20), LowerArm=(-110, 0, 0))
    low = merge(guard, {"UpperArm.R": (30, 0, 0), "LowerArm.R": (-20, 0, 0), "Spine": (10, 0, 0)})
    up = merge(guard, {"UpperArm.R": (-110, 0, 10), "LowerArm.R": (-10, 0, 0), "Spine": (-8, 0, -10)})
    return [(0, guard), (5, low), (9, up), (16, guard)]


def block(d):
    cover = merge(both(UpperArm=(-70, 0, -35), LowerArm=(-120, 0, 0)), {"Head": (12, 0, 0)})
    return [(0, cover), (12, cover)]


def slide(d):
    low = merge(lying(d), {"Hips": (50, 0, 0), "Hips@": (0, -0.1, 0.25)},
                both(UpperArm=(20, -20, 0)))
    return [(0, RELAXED), (6, low), (18, low), (24, RELAXED)]


def hold(d):
    """Arms holding a gun forward, for a standing companion's idle."""
    a = aim(d)
    return [(0, a), (24, merge(a, {"Chest": (-2, 0, 0)})), (48, a)]


# Every clip a character may carry, by the name the game plays it under.
LIBRARY = {
    "idle": idle,
    "idle2": idle2,
    "walk": walk,
    "run": run,
    "crouchidle": crouchidle,
    "crouchwalk": crouchwalk,
    "strafeleft": lambda d: strafe(d, right=False),
    "straferight": lambda d: strafe(d, right=True),
    "crouchstrafeleft": lambda d: strafe(d, right=False, base=crouch(d)),
    "crouchstraferight": lambda d: strafe(d, right=True, base=crouch(d)),
    "jump": jump,
    "fall": fall,
    "shoot": shoot,
    "shoot spray": spray,
    "shoot taser": taser,
    "melee swing": swing,
    "gshot": gshot,
    "stunned": stunned,
    "die": die,
    "standup": standup,
    "crawling": crawling,
    "crawlingattack": crawlingattack,
    "kick": kick,
    "throw": throw,
    "punch": punch,
    "uppercut": uppercut,
    "block": block,
    "slide": slide,
}

# The clips every NPC carries; characters add their own and may swap what "shoot" does.
NPC = ["idle", "walk", "run", "crouchwalk", "strafeleft", "straferight", "jump", "fall", "shoot",
       "melee swing", "gshot", "stunned", "die", "standup", "crawling", "crawlingattack", "kick",
       "throw"]
PLAYER = NPC + ["idle2", "crouchidle", "crouchstrafeleft", "crouchstraferight", "punch",
                "uppercut", "block", "slide"]
# The zombies: the NPC clips with their own walk, run and attack.
ZOMBIE = [{"walk": ("walk", shamble), "run": ("run", lurch), "shoot": ("shoot", claw)}.get(c, c)
          for c in NPC]


def add(arm, dims, clip_set):
    """Adds the clips of `clip_set` (a list of names, or (name, function) pairs)."""
    for item in clip_set:
        name, make = item if isinstance(item, tuple) else (item, LIBRARY[item])
        anim.bone_clip(arm, name, make(dims), BONE_NAMES)
