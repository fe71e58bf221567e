#!/usr/bin/env python3
"""Writes the title scenes (the selection screen and the five animated titles) and the screen-effect
showcase (the same lit room plain and through each full-screen effect).

    scripts/gen-titles.py             # rewrites content/scenes/Title*.json and content/templates/title*.json
    scripts/gen-titles.py --out DIR   # writes the same files under DIR/scenes and DIR/templates

The selection screen sits at build position 0 and the titles at 1 to 5 (content/settings.json);
the game's menus never load them: `./play --scene TitleSelect`. Object names are the ones the
title components look for ("tc", "Main Camera", "text2", "title1", "p_1", "text", ...). Edit
this file and run it again rather than editing the JSON by hand; both are committed, and
scripts/check-generated (a test) checks that they agree.
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenejson import encode, output_folders  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "content", "scenes")
TEMPLATES = os.path.join(ROOT, "content", "templates")

NIGHT = {"ambient": [0.08, 0.08, 0.14], "skyTop": [0.0, 0.0, 0.02], "skyHorizon": [0.03, 0.03, 0.09],
         "fog": {"enabled": False}}
WARM = [1.0, 0.7921569, 0.5294118, 0]
COOL = [0.4627451, 0.41960785, 1.0, 0]
TITLE_TEXT = "ESCAPADE"
STREAK_POS = (-11, 0, 0)
STREAK_ROT = (0, 0, 20)


class Scene:
    """Collects objects; ids are unique within a file."""

    def __init__(self, comment, settings=None):
        self.comment = comment
        self.settings = settings
        self.objects = []
        self.ids = set()

    def add(self, oid, name, pos=(0, 0, 0), rot=None, scale=None, parent=None, components=(), **extra):
        assert oid not in self.ids, oid
        self.ids.add(oid)
        t = {"position": list(pos)}
        if rot is not None:
            t["rotation"] = list(rot)
        if scale is not None:
            t["scale"] = list(scale)
        o = {"id": oid, "name": name, "transform": t}
        if parent is not None:
            o["parent"] = parent
        o.update(extra)
        o["components"] = list(components)
        self.objects.append(o)
        return oid

    def write(self, path):
        data = {"comment": self.comment}
        if self.settings is not None:
            data["settings"] = self.settings
        data["objects"] = self.objects
        with open(path, "w", encoding="utf-8") as f:
            f.write(encode(data) + "\n")


# ---- pieces -----------------------------------------------------------------------------------

def text3d(value, height=0.3, color=(1, 1, 1, 1), font=96, anchor=4, align=1):
    """A 3D text whose lines are `height` metres tall (a glyph pixel is 0.1 m at character size 1)."""
    return {"type": "TextMesh", "text": value, "fontSize": font, "characterSize": round(height / (font * 0.1), 5),
            "anchor": anchor, "alignment": align, "color": list(color)}


def unlit(color, mesh="cube", shader="Unlit", texture=None, shadows=1):
    m = {"shader": shader, "colors": {"_Color" if not shader.startswith("Particles") else "_TintColor": list(color)}}
    if texture:
        m["textures"] = {"_MainTex": "tex:" + texture}
    return {"type": "MeshRenderer", "mesh": mesh, "shadowMode": shadows, "receiveShadows": False, "materials": [m]}


def glow(rate=60, color=(1, 0.8, 0.5, 1), end=(1, 0.3, 0.1, 0), size=0.12, life=1.0, speed=0.6, spread=180,
         gravity=0.0, delay=0.0, texture="disc"):
    return {"type": "ParticleEmitter", "rate": rate, "startColor": list(color), "endColor": list(end),
            "startSize": size, "endSize": size * 0.2, "lifetime": life, "speed": speed, "spread": spread,
            "gravity": gravity, "startDelay": delay, "texture": texture, "maxParticles": 400}


def camera(scene, pos, rot=(0, 0, 0), extra=(), fov=55, name="Main Camera", oid="camera"):
    return scene.add(oid, name, pos, rot, tag="MainCamera",
                     components=[{"type": "Camera", "fieldOfView": fov, "backgroundColor": [0.0, 0.0, 0.03, 1]},
                                 {"type": "AudioListener"}, *extra])


def bloom(intensity=0.9, threshold=0.55):
    return {"type": "ImageEffect", "material": {"shader": "Custom/Bloom",
                                                "floats": {"_Intensity": intensity, "_Threshold": threshold}}}


def backdrop(scene, z=14, color=(0.05, 0.05, 0.12, 1)):
    """A far wall of faint tape-noise so the dark has some texture."""
    scene.add("backdrop", "Backdrop", (0, 0, z), scale=(60, 34, 1),
              components=[unlit(color, mesh="quad", texture="noise")])


def dust(scene, oid, pos, color=(0.6, 0.7, 1.0, 0.5)):
    """Slow motes drifting up through the picture."""
    scene.add(oid, "Dust", pos, rot=(-90, 0, 0),
              components=[glow(rate=12, color=color, end=(0.4, 0.4, 1.0, 0), size=0.05, life=7, speed=0.25,
                               spread=70, texture="disc")])


# ---- templates --------------------------------------------------------------------------------

def templates():
    letter = Scene("One typed letter of a title: fades in tipping upright, tips back and fades out.")
    letter.add("letter", "Letter", rot=(40, 0, 0), components=[
        text3d("A", 0.24, color=(1, 0.86, 0.55, 1)), {"type": "t_l_script"}])
    letter.write(os.path.join(TEMPLATES, "titleLetter.json"))

    def line(oid, name, width, color, rate, drag):
        s = Scene(f"A {name} of the light-lines title: a streak that wiggles and drifts.")
        s.add(oid, name, scale=(width, width, 1.6), components=[
            unlit(color, mesh="cube", shader="Particles/Additive", shadows=0),
            {"type": "Rigidbody", "mass": 1, "drag": drag, "angularDrag": 1, "useGravity": False},
            glow(rate=rate, color=color, end=(color[0], color[1], color[2], 0), size=width * 3, life=1.2, speed=0.05,
                 spread=10),
            {"type": "scene3_movement"}])
        return s

    line("line", "lines", 0.03, (1.0, 0.75, 0.4, 1), 40, 0.6).write(os.path.join(TEMPLATES, "titleLine.json"))
    line("soft", "unfocused_lines", 0.09, (0.45, 0.45, 1.0, 0.55), 18, 0.4).write(
        os.path.join(TEMPLATES, "titleSoftLine.json"))
    line("soft2", "unfocused_lines_2", 0.14, (0.8, 0.35, 1.0, 0.35), 12, 0.3).write(
        os.path.join(TEMPLATES, "titleSoftLine2.json"))

    veil = Scene("The veil of the light-lines title: a faint sheet behind the text.")
    veil.add("veil", "transparent", (0, 0, 1.5), scale=(9, 3, 1),
             components=[unlit((0.3, 0.25, 0.7, 0.35), mesh="quad", shader="Particles/Additive", texture="disc")])
    veil.write(os.path.join(TEMPLATES, "titleVeil.json"))

    for n, color in ((1, (1.0, 0.8, 0.4, 1)), (2, (0.5, 0.7, 1.0, 1)), (3, (1.0, 0.45, 0.8, 1))):
        spark = Scene("A blinking spark of the orbiting-camera title, with its point light.")
        # The spark turns its up axis to the camera, so its quad lies in its x-z plane.
        spark.add("spark", "Spark", components=[{"type": "_particle"}])
        spark.add("quad", "Glow", rot=(90, 0, 0), scale=(0.2, 0.2, 0.2), parent="spark",
                  components=[unlit(color, mesh="quad", shader="Particles/Additive", texture="disc", shadows=0)])
        spark.add("light", "Point light", parent="spark",
                  components=[{"type": "Light", "lightType": 1, "color": list(color[:3]), "intensity": 0.3,
                               "range": 3}])
        spark.write(os.path.join(TEMPLATES, f"titleSpark{n}.json"))


# ---- scenes -----------------------------------------------------------------------------------

def selection():
    s = Scene("The title selection screen: five buttons open the title scenes 1 to 5.", {"render": NIGHT})
    camera(s, (0, 0, -6), extra=[bloom(0.7, 0.6)])
    s.add("controls", "Scenes", components=[{"type": "scenes_control"}])
    s.add("name", "Name", (0, -0.6, 0), components=[text3d("TITLES", 1.3, color=(1, 0.75, 0.35, 1))])
    s.add("under", "Subtitle", (0, -1.5, 0), components=[
        text3d("LIGHT STREAKS  FLICKER  TYPING  ORBITS  LIGHT LINES", 0.28, color=(0.6, 0.65, 1, 1))])
    s.add("frame", "Frame", (0, -0.9, 1.5), scale=(6.5, 2.6, 1),
          components=[unlit((0.25, 0.25, 0.8, 0.35), mesh="quad", shader="Particles/Additive", texture="ring")])
    dust(s, "dust", (0, -4, 3))
    backdrop(s)
    s.write(os.path.join(SCENES, "TitleSelect.json"))


def streak_title():
    s = Scene("Title 1: a light streak swings through the title; the camera shakes and the title flickers.",
              {"render": NIGHT})
    camera(s, (0, 0.4, -9), extra=[{"type": "PanWM"}, bloom(1.0, 0.5)])
    s.add("text", "Title", (0, 0, 0), components=[
        text3d(TITLE_TEXT, 1.3, color=(1, 0.9, 0.7, 1), font=128), {"type": "Text_control"}])
    s.add("zone", "Title Zone", (0, 0, 0),
          components=[{"type": "BoxCollider", "isTrigger": True, "size": [7, 1.6, 2]}])
    s.add("streak", "Streak", STREAK_POS, rot=STREAK_ROT, components=[
        {"type": "Rigidbody", "mass": 1, "drag": 0.35, "angularDrag": 5, "useGravity": False,
         "freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True, "freezePositionZ": True},
        {"type": "SphereCollider", "radius": 0.2},
        {"type": "LensFlare", "brightness": 0.2, "color": COOL},
        glow(rate=200, color=(1, 0.85, 0.55, 1), end=(0.5, 0.3, 1.0, 0), size=0.18, life=0.9, speed=0.3,
             spread=180),
        {"type": "Light", "lightType": 1, "color": [1, 0.8, 0.6], "intensity": 2.5, "range": 6},
        {"type": "movement", "lf": "#streak:LensFlare", "collide_p": "#zone"}])
    s.add("core", "Core", parent="streak", scale=(0.25, 0.25, 0.25),
          components=[unlit((1, 0.95, 0.85, 1), mesh="sphere")])
    dust(s, "dust", (0, -4, 2))
    backdrop(s)
    s.write(os.path.join(SCENES, "Title1.json"))


def crossfade_title():
    s = Scene("Title 2: two texts flip and cross-fade, each change coming sooner.", {"render": NIGHT})
    camera(s, (0, 0, -6), extra=[bloom(0.6, 0.6)])
    s.add("first", "Texts", (0, 0, 0), components=[
        text3d("ESCAPADE", 0.8, color=(1, 1, 1, 1), font=128),
        {"type": "Text_control2", "text2": "STEAL THE GOLD", "text3": "BEAT THE CLOCK", "text4": "GET OUT ALIVE"}])
    s.add("second", "text2", (0, 0, 0.02), rot=(180, 0, 0), parent="first",
          components=[text3d("A HEIST AGAINST TIME", 0.8, color=(1, 1, 1, 0), font=128)])
    s.add("glowA", "Glow", (0, 0, 1.2), scale=(8, 2.2, 1),
          components=[unlit((0.5, 0.3, 0.9, 0.12), mesh="quad", shader="Particles/Additive", texture="disc")])
    dust(s, "dust", (0, -4, 2), color=(1.0, 0.7, 0.5, 0.5))
    backdrop(s, color=(0.07, 0.04, 0.1, 1))
    s.write(os.path.join(SCENES, "Title2.json"))


def typed_title():
    s = Scene("Title 3: three titles typed letter by letter, each after its own delay.", {"render": NIGHT})
    camera(s, (0, 0, -3.2), extra=[bloom(0.7, 0.55), {"type": "back_to_menu4"}])
    # The titles are shared by the three typists, so each carries all three.
    row = {"t_l": "@titleLetter", "title1": "ESCAPADE", "title2": "A HEIST AGAINST TIME",
           "title3": "STEAL  BREAK  RUN  ESCAPE"}
    s.add("t1", "title1", (-0.5, 0.6, 0), components=[{"type": "title", **row}])
    s.add("t2", "title2", (-1.36, 0.05, 0), components=[{"type": "title", **row}])
    s.add("t3", "title3", (-1.5, -0.5, 0), components=[{"type": "title", **row}])
    s.add("shelf", "Shelf Light", (0, 2.5, -1), rot=(60, 0, 0),
          components=[{"type": "Light", "lightType": 2, "color": [1, 0.8, 0.6], "intensity": 2, "range": 8,
                       "spotAngle": 70}])
    dust(s, "dust", (0, -4, 2), color=(1.0, 0.85, 0.5, 0.45))
    backdrop(s, color=(0.06, 0.05, 0.04, 1))
    s.write(os.path.join(SCENES, "Title3.json"))


def orbit_title():
    s = Scene("Title 4: the camera swings round the unfolding title while sparks blink around it.",
              {"render": NIGHT})
    camera(s, (0, 0.6, -8), extra=[{"type": "_Camera", "tc": "#tc"}, bloom(1.0, 0.5)])
    s.add("tc", "tc", (0, 0, 0))
    s.add("text", "Title", (0, 0, 0), components=[
        text3d(TITLE_TEXT, 1.1, color=(1, 0.85, 0.6, 1), font=128),
        {"type": "text_control", "text1": TITLE_TEXT, "text2": "THE GREAT ESCAPE",
         "l1": "#flare1:LensFlare", "l2": "#flare2:LensFlare"}])
    s.add("flare1", "Flare Left", (0, 0, -0.2), parent="text",
          components=[{"type": "LensFlare", "brightness": 1.0, "color": WARM}])
    s.add("flare2", "Flare Right", (0, 0, -0.2), parent="text",
          components=[{"type": "LensFlare", "brightness": 1.0, "color": COOL}])
    s.add("sparks", "Sparks", (0, 0, 0), components=[
        {"type": "particles_inst", "particle1": "@titleSpark1", "particle2": "@titleSpark2",
         "particle3": "@titleSpark3"}])
    s.add("ring", "Floor Ring", (0, -1.2, 0), rot=(90, 0, 0), scale=(6, 6, 1),
          components=[unlit((0.3, 0.25, 0.8, 0.3), mesh="quad", shader="Particles/Additive", texture="ring")])
    dust(s, "dust", (0, -4, 0))
    s.write(os.path.join(SCENES, "Title4.json"))


def lines_title():
    s = Scene("Title 5: light lines burst out and the texts stretch open; letters float around them.",
              {"render": NIGHT})
    camera(s, (0, 0, -8), extra=[bloom(1.0, 0.45), {"type": "back_to_menu4"}])
    makers = {"lines": "@titleLine", "unfocused_lines": "@titleSoftLine", "unfocused_lines_2": "@titleSoftLine2",
              "transparent": "@titleVeil"}
    for oid, name, y, words, delay_flare in (("p1", "p_1", 0.7, TITLE_TEXT, 1.2), ("p2", "p_2", -0.7,
                                                                                   "RUN  HIDE  ESCAPE", 0.0)):
        s.add(oid, name, (0, y, 0), components=[
            {"type": "lines_creator", **makers, "lf": f"#{oid}flare:LensFlare"}])
        s.add(oid + "text", "text", parent=oid, components=[
            text3d(words, 1.2 if oid == "p1" else 0.6, color=(1, 0.95, 0.85, 1), font=128)])
        s.add(oid + "flare", "Flare", (0, 0, -0.3), parent=oid,
              components=[{"type": "LensFlare", "brightness": delay_flare, "color": WARM}])
    letters = [(-5.5, 2.2, 3), (-4.2, -2.4, 4), (-3.0, 1.6, 5), (-1.6, -2.9, 3.5), (1.4, 2.9, 4.5), (2.8, -2.1, 3),
               (4.1, 1.9, 5.5), (5.4, -1.2, 4), (6.2, 2.6, 6), (-6.4, -0.8, 6)]
    for i, (x, y, z) in enumerate(letters):
        s.add(f"letter{i}", "Letter", (x, y, z), components=[
            text3d("A", 0.6, color=(0.55, 0.6, 1.0, 0.8)),
            glow(rate=6, color=(0.6, 0.6, 1, 0.6), end=(0.6, 0.6, 1, 0), size=0.06, life=2, speed=0.2),
            {"type": "tex_letter"}])
    dust(s, "dust", (0, -4, 2))
    backdrop(s)
    s.write(os.path.join(SCENES, "Title5.json"))


# ---- the screen-effect showcase -------------------------------------------------------------------

DAY = {"ambient": [0.4, 0.42, 0.48], "skyTop": [0.25, 0.45, 0.82], "skyHorizon": [0.78, 0.85, 0.93],
       "fog": {"enabled": False}}
EFFECTS = {
    "Effects": [],
    "EffectsVHS": [{"type": "PostRenderer"}],
    # The glitch with the crackle a glitching picture makes in the game (the club's broken television).
    "EffectsGlitch": [{"type": "ImageEffect", "material": {"shader": "Custom/Glitch"}},
                      {"type": "AudioSource", "clip": "clip:static_crackle", "loop": True, "volume": 0.5}],
    "EffectsNightVision": [{"type": "ImageEffect", "material": {"shader": "Custom/NightVision"}}],
    "EffectsBloom": [bloom(1.0, 0.6)],
}


def lit(color, mesh="cube", texture=None):
    m = {"shader": "Standard", "colors": {"_Color": list(color)}}
    if texture:
        m["textures"] = {"_MainTex": "tex:" + texture}
    return {"type": "MeshRenderer", "mesh": mesh, "materials": [m]}


def effect_room(name, effects):
    s = Scene(f"Screen-effect showcase: a small lit room seen through {name[7:] or 'no effect'}.",
              {"render": DAY})
    camera(s, (0, 1.6, -5.5), rot=(8, 0, 0), extra=effects, fov=60)
    s.add("sun", "Sun", (0, 8, 0), rot=(50, -30, 0),
          components=[{"type": "Light", "lightType": 0, "color": [1, 0.96, 0.88], "intensity": 1.0,
                       "shadows": True}])
    s.add("floor", "Floor", scale=(1.2, 1, 1.2), components=[lit((1, 1, 1), "plane", "checker")])
    s.add("wall", "Back Wall", (0, 2.5, 4), scale=(12, 5, 0.3), components=[lit((1, 1, 1), "cube", "brick")])
    s.add("red", "Red Cube", (-2.2, 0.6, 1), rot=(0, 30, 0), scale=(1.2, 1.2, 1.2),
          components=[lit((0.9, 0.08, 0.06))])
    s.add("green", "Green Ball", (0, 0.7, 1.5), scale=(1.4, 1.4, 1.4), components=[lit((0.1, 0.8, 0.2), "sphere")])
    s.add("blue", "Blue Drum", (2.2, 0.8, 1), components=[lit((0.15, 0.3, 0.95), "cylinder")])
    s.add("lamp", "Lamp", (0, 3.0, 2.5), scale=(0.5, 0.5, 0.5), components=[unlit((1, 0.97, 0.85, 1), "sphere")])
    s.add("strobe", "Strobe", (1.2, 2.2, 0.5),
          components=[{"type": "Light", "lightType": 1, "color": [1, 0.3, 0.8], "intensity": 3, "range": 5},
                      {"type": "strobelight", "flick": 0.12}])
    s.add("sign", "Sign", (0, 3.9, 3.8), components=[text3d("SCREEN EFFECTS", 0.5, color=(1, 0.7, 0.28, 1))])
    s.write(os.path.join(SCENES, name + ".json"))


def main():
    global SCENES, TEMPLATES
    SCENES, TEMPLATES = output_folders(ROOT, "usage: scripts/gen-titles.py [--out DIR]")
    templates()
    selection()
    streak_title()
    crossfade_title()
    typed_title()
    orbit_title()
    lines_title()
    for name, effects in EFFECTS.items():
        effect_room(name, effects)


if __name__ == "__main__":
    main()
