#!/usr/bin/env python3
"""Writes the NPC templates: every character wearing its model.

    scripts/gen-npcs.py             # rewrites content/templates/npc/*.json
    scripts/gen-npcs.py --out DIR   # writes the same files under DIR/templates/npc

Each template places its character's model (content/models/NAME.glb) on the NPC's root, so the
root's Animation carries the model's clips, and hangs the body parts on the model's bones: a
collider, a kinematic rigid body that rides the bone and a LocationDamage, on layer 13. The parts
are sized from the model itself (each bone's collision radius and length), so a shot at the head
strikes the Head part wherever the clip has put the head. A Ragdoll turns the same skeleton into
jointed bodies when the NPC dies. Vorna's bat, spray and taser are the model's own nodes under
her right hand; her taser wire and floating life bar are added here.

Edit this file and run it again rather than editing the JSON by hand; scripts/check-generated
checks that they agree.
"""

import json
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
from scenejson import encode  # noqa: E402

MODELS = os.path.join(ROOT, "content", "models")
BODY_LAYER = 13
HAND_R = "Armature/Hips/Spine/Chest/Shoulder.R/UpperArm.R/LowerArm.R/Hand.R"


def read_bones(model):
    """Each bone's path below the model's holder, its translation from its parent and its radius."""
    with open(os.path.join(MODELS, model + ".glb"), "rb") as f:
        data = f.read()
    length = struct.unpack("<I", data[12:16])[0]
    doc = json.loads(data[20:20 + length])
    nodes = doc["nodes"]
    parent = {}
    for i, n in enumerate(nodes):
        for c in n.get("children", []):
            parent[c] = i
    bones = {}
    for i, n in enumerate(nodes):
        names = []
        j = i
        while j is not None:
            names.append(nodes[j]["name"])
            j = parent.get(j)
        extras = n.get("extras") or {}
        bones[n["name"]] = {"path": "/".join(reversed(names)), "t": n.get("translation", [0, 0, 0]),
                            "radius": extras.get("radius", 0.05)}
    return bones


def r3(v):
    return [round(x, 4) for x in v]


def length_to(bones, child):
    t = bones[child]["t"]
    return (t[0] ** 2 + t[1] ** 2 + t[2] ** 2) ** 0.5


# The hit boxes: (part name, bone, shape, what the shape spans). Limbs run along the bone (+Y) to
# the next bone; the torso boxes are as wide as the bone's radius says; the head is a ball above
# its bone.
PARTS = [
    ("Hips", "Hips", "box", "Spine"),
    ("Spine", "Spine", "box", "Chest"),
    ("Chest", "Chest", "box", "Neck"),
    ("Head", "Head", "head", None),
    ("UpperArm.L", "UpperArm.L", "limb", "LowerArm.L"),
    ("UpperArm.R", "UpperArm.R", "limb", "LowerArm.R"),
    ("LowerArm.L", "LowerArm.L", "limb", "Hand.L"),
    ("LowerArm.R", "LowerArm.R", "limb", "Hand.R"),
    ("UpperLeg.L", "UpperLeg.L", "limb", "LowerLeg.L"),
    ("UpperLeg.R", "UpperLeg.R", "limb", "LowerLeg.R"),
    ("LowerLeg.L", "LowerLeg.L", "limb", "Foot.L"),
    ("LowerLeg.R", "LowerLeg.R", "limb", "Foot.R"),
]
# The voices (clips synthesised by the audio system).
GROANS = ["clip:groan_1", "clip:groan_2", "clip:groan_3"]
CRIES = {"dieSound": "clip:death", "painSnds": ["clip:pain_1", "clip:pain_2"]}

# Shares of the body's mass, for the kinematic bodies' pushes.
MASS = {"Hips": 12, "Spine": 8, "Chest": 12, "Head": 5, "UpperArm": 2.5, "LowerArm": 1.8, "UpperLeg": 7,
        "LowerLeg": 4}


def part_objects(root, bones, tag, part_fields):
    objs = []
    for name, bone, shape, tip in PARTS:
        b = bones[bone]
        r = b["radius"]
        if shape == "box":
            span = length_to(bones, tip)
            # The pelvis reaches below the hip bone, to where the legs hang from it.
            below = 0.1 if bone == "Hips" else 0.0
            collider = {"type": "BoxCollider", "size": r3([2.3 * r, span + 0.04 + below, 1.6 * r]),
                        "center": r3([0, (span - below) / 2, 0])}
        elif shape == "head":
            collider = {"type": "SphereCollider", "radius": round(1.15 * r, 4), "center": r3([0, 0.9 * r, 0])}
        else:
            span = length_to(bones, tip)
            rr = 1.25 * r
            collider = {"type": "CapsuleCollider", "radius": round(rr, 4), "height": round(span + rr, 4),
                        "center": r3([0, span / 2, 0])}
        objs.append({"id": "part_" + name, "name": name + " Hit", "tag": tag, "layer": BODY_LAYER,
                     "parent": root + "/" + b["path"],
                     "components": [collider,
                                    {"type": "Rigidbody", "mass": MASS.get(name.split(".")[0], 2),
                                     "isKinematic": True},
                                    dict({"type": "LocationDamage", "AIComponent": "#" + root}, **part_fields)]})
    return objs


def npc(root, name, model, comment, ai, damage, attack=None, agent=None, ragdoll=True, tag="Flesh",
        extra_children=(), extra_objects=(), total_mass=60, part_fields=None):
    bones = read_bones(model)
    components = [dict({"type": "NavMeshAgent", "radius": 0.4, "height": 1.8, "speed": ai["walkSpeed"]},
                       **(agent or {})),
                  dict({"type": "AI"}, **ai),
                  dict({"type": "CharacterDamage"}, **damage),
                  dict({"type": "NPCAttack"}, **(attack or {})),
                  {"type": "AudioSource", "playOnEnable": False, "spatialBlend": 1, "maxDistance": 50}]
    if ragdoll:
        components.append({"type": "Ragdoll", "totalMass": total_mass})
    objects = [{"id": root, "name": name, "model": model, "components": components}]
    objects += list(extra_children)
    objects += part_objects(root, bones, tag, part_fields or {})
    objects += list(extra_objects)
    return {"comment": comment, "objects": objects}


def zombie(model):
    return npc("zombie", "Zombie", model,
               "A zombie (the %s look): slow, hunts by sight and hearing, dies as a ragdoll from any solid blow. "
               "Written by scripts/gen-npcs.py." % model,
               {"walkSpeed": 1.0, "runSpeed": 3.5, "walkAnimSpeed": 1.0, "runAnimSpeed": 1.0, "attackRange": 25,
                "listenRange": 30, "eyeHeight": 1.6, "factionNum": 3, "walkStepTime": 0.55, "runStepTime": 0.35,
                "tauntSnds": GROANS, "alertSnds": ["clip:groan_2"], "tauntChance": 0.6},
               dict({"initialHitPoints": 50, "removeBody": True}, **CRIES))


def robot():
    return npc("robot", "Robot", "robot",
               "A robot: takes damage one to one and dies through its own end (no ragdoll), paying more gold in "
               "survival; its parts throw sparks. Written by scripts/gen-npcs.py.",
               {"walkSpeed": 1.4, "runSpeed": 4.5, "attackRange": 30, "listenRange": 30, "eyeHeight": 1.6,
                "factionNum": 3, "robot": True, "walkStepTime": 0.5, "runStepTime": 0.32,
                "tauntSnds": ["clip:robot_alert"], "alertSnds": ["clip:robot_alert"], "tauntChance": 0.3},
               {"initialHitPoints": 60, "robot": True, "dieSound": "clip:robot_die"}, attack={"damage": 10}, ragdoll=False, tag="Metal")


def vorna():
    hand = "vorna/" + HAND_R
    bar_look = {"type": "MeshRenderer", "mesh": "cube"}

    def colour(c):
        return [{"shader": "Unlit", "colors": {"_Color": c}}]

    lifebar = [
        # The first child is her voice's place (the mouth); the second is the floating life bar.
        {"id": "mouth", "name": "Mouth", "parent": "vorna", "transform": {"position": [0, 1.5, 0.1]}},
        {"id": "lifebar", "name": "LifeBar", "parent": "vorna", "transform": {"position": [0, 2.05, 0]}},
        {"id": "lifeBack", "name": "Back", "parent": "lifebar",
         "transform": {"scale": [0.8, 0.09, 0.01]}, "components": [dict(bar_look, materials=colour([0.1, 0.05, 0.05]))]},
        {"id": "lifeFill", "name": "Fill", "parent": "lifebar"},
        {"id": "lifeFillBar", "name": "Bar", "parent": "lifeFill",
         "transform": {"position": [0, 0, -0.006], "scale": [0.76, 0.06, 0.01]},
         "components": [dict(bar_look, materials=colour([0.9, 0.12, 0.12]))]},
    ]
    nozzle = [
        # The spray can's nozzle (the can's first child): a mist out of its top while she sprays.
        {"id": "nozzle", "name": "Nozzle", "parent": hand + "/Spray", "transform": {"position": [0, -0.012, 0.14]},
         "components": [{"type": "ParticleEmitter", "playOnAwake": False, "rate": 90, "lifetime": 0.55,
                         "speed": 3.2, "spread": 9, "gravity": -0.4, "startSize": 0.03, "endSize": 0.32,
                         "startColor": [0.82, 0.95, 0.72, 0.75], "endColor": [0.9, 1, 0.85, 0],
                         "texture": "disc", "additive": False, "maxParticles": 80}]},
    ]
    wire = [
        # The taser's wire stretches along its x from the taser to the player; its dart tasers
        # whoever it touches.
        {"id": "wire", "name": "Wire", "parent": hand + "/Taser", "active": False,
         # Put away at no length (the loader wants a scale it can place the dart's collider with).
         "transform": {"scale": [0.001, 1, 1]}, "components": [{"type": "wiregrow", "lighteffect": "#wireGlow"}]},
        {"id": "wireLine", "name": "Line", "parent": "wire", "transform": {"position": [4, 0, 0],
                                                                            "scale": [8, 0.012, 0.012]},
         "components": [dict(bar_look, materials=colour([0.95, 0.85, 0.3]))]},
        {"id": "wireDart", "name": "Dart", "parent": "wire", "transform": {"position": [8, 0, 0]},
         "components": [{"type": "SphereCollider", "radius": 0.12, "isTrigger": True},
                        {"type": "Rigidbody", "isKinematic": True}, {"type": "blocktasers"}]},
        {"id": "wireGlow", "name": "Glow", "parent": "wire", "active": False,
         "transform": {"position": [8, 0, 0]},
         "components": [{"type": "Light", "lightType": 1, "color": [0.6, 0.8, 1], "range": 3, "intensity": 2}]},
    ]
    return npc("vorna", "Vorna", "vorna",
               "Vorna: faction 2, hurt only a hundredth of each blow, reels when hit, and "
               "swings her bat, sprays and fires her taser at the player, all held in her right hand. Written by "
               "scripts/gen-npcs.py.",
               {"walkSpeed": 1.2, "runSpeed": 4.0, "attackRange": 30, "listenRange": 30, "eyeHeight": 1.6,
                "vorna": True, "havetaser": True, "havehandweapon": True, "havespray": True,
                "vornabat": "#vorna/" + HAND_R + "/Bat", "vornaspray": "#vorna/" + HAND_R + "/Spray",
                "taser": "#vorna/" + HAND_R + "/Taser", "taserwire": "#wire", "walkStepTime": 0.6,
                "runStepTime": 0.36, "tauntSnds": ["clip:vorna_taunt"], "alertSnds": ["clip:vorna_taunt"]},
               {"initialHitPoints": 300, "dieSound": "clip:death", "painSnds": ["clip:pain_2"]}, attack={"damage": 10, "isMeleeAttack": True},
               extra_children=lifebar, extra_objects=nozzle + wire, total_mass=55)


def soldier():
    return npc("soldier", "Soldier", "soldier",
               "The companion: on the player's side, follows or stays when the player uses him, and turns on the "
               "player only once badly hurt by him. Written by scripts/gen-npcs.py.",
               {"walkSpeed": 1.4, "runSpeed": 5.0, "attackRange": 30, "listenRange": 30, "eyeHeight": 1.6,
                "factionNum": 1, "followOnUse": True, "followPlayer": True, "standWatch": True,
                "walkStepTime": 0.5, "runStepTime": 0.32},
               dict({"initialHitPoints": 80}, **CRIES))


def tarvik():
    return npc("tarvik", "Tarvik", "tarvik",
               "Tarvik, the scripted character: shots only stagger him (every part is his), and about every second "
               "one starts bullet time. Written by scripts/gen-npcs.py.",
               {"walkSpeed": 1.0, "runSpeed": 3.0, "attackRange": 30, "listenRange": 30, "eyeHeight": 1.6,
                "factionNum": 1, "tarvik": True, "standWatch": True, "walkStepTime": 0.55, "runStepTime": 0.35},
               dict({"initialHitPoints": 100}, **CRIES), part_fields={"tarvik": True})


def kid():
    doc = npc("kid", "Kid", "kid",
              "The kid: wanders on the player's side and never fights; a shot on him fills the level's kid meter. "
              "Written by scripts/gen-npcs.py.",
              {"walkSpeed": 0.9, "runSpeed": 3.0, "attackRange": 20, "listenRange": 20, "eyeHeight": 1.05,
               "factionNum": 1, "standWatch": True, "walkStepTime": 0.4, "runStepTime": 0.28},
              {"initialHitPoints": 40, "dieSound": "clip:death", "painSnds": ["clip:pain_2"]}, agent={"radius": 0.3, "height": 1.2}, total_mass=30, tag="kid")
    return doc


def golfcar():
    """A vehicle of primitives: no model, no animation, no sight; its wheels turn on its first child's
    second child."""
    body = {"type": "MeshRenderer", "mesh": "cube"}

    def mat(c):
        return [{"shader": "Standard", "colors": {"_Color": c}}]

    objs = [{"id": "golfcar", "name": "GolfCar",
             "components": [{"type": "NavMeshAgent", "radius": 0.8, "height": 1.6, "speed": 3.0},
                            {"type": "AI", "golfcar": True, "walkSpeed": 3.0, "runSpeed": 6.0, "factionNum": 1,
                             "eyeHeight": 1.2},
                            {"type": "CharacterDamage", "initialHitPoints": 500, "robot": True},
                            {"type": "NPCAttack"},
                            {"type": "AudioSource", "playOnEnable": False, "spatialBlend": 1, "maxDistance": 50}]},
            {"id": "frame", "name": "Frame", "parent": "golfcar"},
            {"id": "chassis", "name": "Chassis", "parent": "frame", "layer": BODY_LAYER, "tag": "Metal",
             "transform": {"position": [0, 0.45, 0], "scale": [1.2, 0.35, 2.2]},
             "components": [dict(body, materials=mat([0.92, 0.92, 0.88])),
                            {"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": True, "mass": 300},
                            {"type": "LocationDamage", "AIComponent": "#golfcar"}]},
            {"id": "wheels", "name": "Wheels", "parent": "frame", "active": False}]
    # The wheels roll as the car moves and the front pair steers into its turns: each is a unit
    # cylinder on its side, its axle along its own y, with a hub bar on both faces to show it turn.
    for i, (x, z) in enumerate([(-0.6, 0.75), (0.6, 0.75), (-0.6, -0.75), (0.6, -0.75)]):
        objs.append({"id": "wheel%d" % i, "name": "Wheel%d" % i, "parent": "wheels",
                     "transform": {"position": [x, 0.25, z], "rotation": [0, 0, 90], "scale": [0.5, 0.12, 0.5]},
                     "components": [{"type": "MeshRenderer", "mesh": "cylinder", "materials": mat([0.1, 0.1, 0.1])}]})
        for side, y in (("Out", 0.52), ("In", -0.52)):
            objs.append({"id": "hub%d%s" % (i, side), "name": "Hub", "parent": "wheel%d" % i,
                         "transform": {"position": [0, y, 0], "scale": [0.85, 0.05, 0.16]},
                         "components": [dict(body, materials=mat([0.75, 0.75, 0.72]))]})
    objs += [
        {"id": "seat", "name": "Seat", "parent": "frame", "transform": {"position": [0, 0.8, -0.2],
                                                                          "scale": [1.1, 0.2, 0.7]},
         "components": [dict(body, materials=mat([0.2, 0.35, 0.6]))]},
        {"id": "roof", "name": "Roof", "parent": "frame", "transform": {"position": [0, 1.75, -0.1],
                                                                          "scale": [1.25, 0.06, 1.6]},
         "components": [dict(body, materials=mat([0.92, 0.92, 0.88]))]},
    ]
    for i, z in enumerate([0.6, -0.8]):
        for j, x in enumerate([-0.55, 0.55]):
            objs.append({"id": "post%d%d" % (i, j), "name": "Post", "parent": "frame",
                         "transform": {"position": [x, 1.2, z], "scale": [0.05, 1.0, 0.05]},
                         "components": [dict(body, materials=mat([0.3, 0.3, 0.32]))]})
    return {"comment": "The golf car: a vehicle NPC built from primitives that drives where it is sent. Written by "
                       "scripts/gen-npcs.py.", "objects": objs}


def main():
    args = sys.argv[1:]
    folder = os.path.join(ROOT, "content", "templates", "npc")
    if args:
        if len(args) != 2 or args[0] != "--out":
            sys.exit("usage: scripts/gen-npcs.py [--out DIR]")
        folder = os.path.join(args[1], "templates", "npc")
    os.makedirs(folder, exist_ok=True)
    docs = {"zombie": zombie("zombie"), "zombie2": zombie("zombie2"), "zombie3": zombie("zombie3"),
            "robot": robot(), "vorna": vorna(), "soldier": soldier(), "tarvik": tarvik(), "kid": kid(),
            "golfcar": golfcar()}
    for name, doc in docs.items():
        with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as f:
            f.write(encode(doc) + "\n")


if __name__ == "__main__":
    main()
