#!/usr/bin/env python3
"""Writes the menu scenes and the pause panel template.

    scripts/gen-menus.py             # rewrites content/scenes/{Main,Menu,Levels,...}.json and
                                     # content/templates/pausemenu.json
    scripts/gen-menus.py --out DIR   # writes the same files under DIR/scenes and DIR/templates

The screens share one palette and one button style; the object names are stable (docs/menus.md
lists them, and scripts click them by name). Edit this file and run it again rather than editing
the JSON by hand; both are committed, and scripts/check-generated (a test) checks that they agree.
The map scenes (park, housefirst, house1, super, gym, mansion) are hand-owned data, not written here.
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gamedata  # noqa: E402
from scenejson import encode, output_folders  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "content", "scenes")
TEMPLATES = os.path.join(ROOT, "content", "templates")

# ---- palette ----------------------------------------------------------------------------------
BACKDROP = [0.06, 0.08, 0.15, 1]
BACKDROP_TINT = [0.16, 0.2, 0.34, 1]
PANEL = [0.11, 0.14, 0.25, 0.94]
PANEL_EDGE = [0.98, 0.6, 0.14, 1]
ACCENT = [0.98, 0.6, 0.14, 1]
SECOND = [0.16, 0.62, 0.6, 1]
QUIET = [0.26, 0.3, 0.44, 1]
DANGER = [0.82, 0.24, 0.22, 1]
TEXT = [1, 1, 1, 1]
TEXT_DIM = [0.74, 0.78, 0.88, 1]
TEXT_DARK = [0.08, 0.08, 0.12, 1]
LOCK = [0.07, 0.08, 0.14, 1]
ON = [0.3, 0.85, 0.38, 1]
OFF = [0.36, 0.38, 0.46, 1]

# Canvas.scaleMode fitReference: the whole 1280 x 720 design stays on screen at any aspect ratio
# (4:3 tablets get room above and below it, phones at the sides), so nothing is cut off.
FIT_REFERENCE = 2

# The maps and the shop come from content/data, which the game's code reads too.
try:
    _MAPS = gamedata.load_maps()
    SHOP = gamedata.load_shop()
except gamedata.DataError as e:
    sys.exit(str(e))
# What each map looks like on its cards: (title, texture, tint).
MAPS = [(m["title"], m["texture"], m["tint"]) for m in _MAPS]
LEVEL_SCENES = [m["levelSelect"] for m in _MAPS]
# The menu's operation for each map number (the menu's code binds them in this order).
MAP_OPERATIONS = ["House", "Office", "Supermarket", "PizzaHouse", "aMuseum", "aUrbancity"]


class Scene:
    """Collects objects; ids are unique within a file."""

    def __init__(self, comment):
        self.comment = comment
        self.objects = []
        self.ids = set()

    def add(self, oid, name, parent=None, components=None, active=True, **extra):
        assert oid not in self.ids, oid
        self.ids.add(oid)
        o = {"id": oid, "name": name}
        if parent is not None:
            o["parent"] = parent
        if not active:
            o["active"] = False
        o.update(extra)
        if components:
            o["components"] = components
        self.objects.append(o)
        return oid

    def write(self, path, settings=None):
        data = {"comment": self.comment}
        if settings:
            data["settings"] = settings
        data["objects"] = self.objects
        with open(path, "w", encoding="utf-8") as f:
            f.write(encode(data) + "\n")


# ---- UI pieces ----------------------------------------------------------------------------------

def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "UiRect", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=0):
    return {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [-2 * inset, -2 * inset]}


def image(color, sprite=None, raycast=True, **extra):
    c = {"type": "UiImage", "color": color}
    if sprite:
        c["sprite"] = "sprite:" + sprite
    if not raycast:
        c["raycastTarget"] = False
    c.update(extra)
    return c


def text(value, size=28, color=TEXT, align=4):
    return {"type": "UiText", "text": value, "fontSize": size, "alignment": align, "color": color,
            "raycastTarget": False}


def canvas(scene, oid="canvas", name="Canvas", sort=0, active=True):
    return scene.add(oid, name, components=[
        {"type": "Canvas", "scaleMode": FIT_REFERENCE, "referenceResolution": [1280, 720], "sortOrder": sort},
        {"type": "UiRect"}], active=active)


def label(scene, oid, name, parent, value, pos=(0, 0), size=(400, 50), font=28, color=TEXT, align=4,
          anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return scene.add(oid, name, parent, [rect(pos, size, anchor, pivot), text(value, font, color, align)])


def button(scene, oid, name, parent, caption, target, operation, pos=(0, 0), size=(260, 96), color=ACCENT,
           font=30, anchor=(0.5, 0.5), pivot=(0.5, 0.5), caption_color=TEXT_DARK, active=True):
    """The one button style: a filled rounded-looking slab with a darker base line and a label."""
    scene.add(oid, name, parent, [
        rect(pos, size, anchor, pivot),
        image(color),
        {"type": "UiButton", "target": "#" + target, "onClick": operation,
         "highlightedColor": [1, 0.95, 0.85, 1], "pressedColor": [0.8, 0.75, 0.7, 1]}], active=active)
    scene.add(oid + "_base", name + "Base", oid, [
        rect((0, 0), (0, 6), (0, 0), (0.5, 0), (1, 0)), image([0, 0, 0, 0.28], raycast=False)])
    scene.add(oid + "_label", name + "Label", oid, [stretch(6), text(caption, font, caption_color)])
    return oid


def panel(scene, oid, name, parent, pos=(0, 0), size=(600, 400), color=PANEL, active=True, edge=True):
    scene.add(oid, name, parent, [rect(pos, size), image(color)], active=active)
    if edge:
        scene.add(oid + "_edge", name + "Edge", oid, [
            rect((0, 0), (0, 5), (0, 1), (0.5, 1), (1, 1)), image(PANEL_EDGE, raycast=False)])
    return oid


def backdrop(scene, parent, sprite="fabric", tint=BACKDROP_TINT, oid="background", name="Background"):
    """A full-screen textured backdrop with a darkening wash and a vignette band at the bottom."""
    scene.add(oid, name, parent, [stretch(), image(tint, sprite, raycast=False)])
    scene.add(oid + "_wash", name + "Wash", parent, [stretch(), image([0.04, 0.05, 0.11, 0.78], raycast=False)])
    scene.add(oid + "_band", name + "Band", parent, [
        rect((0, 0), (0, 150), (0, 0), (0.5, 0), (1, 0)), image([0, 0, 0, 0.35], raycast=False)])


def title(scene, parent, value, sub=None):
    # Below the menu banner (320 x 50 at the top centre).
    label(scene, "title", "Title", parent, value, (0, -58), (900, 64), 48, TEXT, 4, (0.5, 1), (0.5, 1))
    if sub:
        label(scene, "subtitle", "Subtitle", parent, sub, (0, -120), (900, 32), 22, TEXT_DIM, 4, (0.5, 1), (0.5, 1))


def camera(scene, color=BACKDROP):
    scene.add("camera", "Main Camera", tag="MainCamera", components=[
        {"type": "Camera", "backgroundColor": color}])


def music(scene):
    """The kept menu music with its four choices (three loops and silence)."""
    tracks = []
    scene.add("music", "Music", components=[
        {"type": "Music"},
        {"type": "SelectMus", "Tracks": ["#track1", "#track2", "#track3"], "noaudio": "#noaudio"}])
    for i in range(3):
        tracks.append(scene.add("track%d" % (i + 1), "Track%d" % (i + 1), "music", [
            {"type": "AudioSource", "clip": "clip:music_menu_%d" % (i + 1), "volume": 0.7, "loop": True}],
            active=False))
    scene.add("noaudio", "NoMusic", "music", active=False)
    scene.add("quitter", "AppQuit", components=[{"type": "appquit"}])


def rate_prompt(scene, parent, menu):
    p = panel(scene, "rateobj", "RatePrompt", parent, (0, 0), (640, 340), active=False)
    label(scene, "rate_title", "RateTitle", p, "ENJOYING ESCAPADE?", (0, 110), (580, 60), 38)
    label(scene, "rate_text", "RateText", p, "A rating helps us make more maps.", (0, 45), (580, 40), 24, TEXT_DIM)
    button(scene, "rate_yes", "RateButton", p, "RATE NOW", menu, "Menu.aRatetouch", (-150, -80), (260, 96))
    button(scene, "rate_no", "NoRateButton", p, "LATER", menu, "Menu.anorate", (150, -80), (260, 96), QUIET,
           caption_color=TEXT)


def settings_page(scene, parent, owner):
    """The settings page (GameSettings on `owner`'s panel), hidden until opened. The settings run down
    the left half in compact rows (ROW_STEP apart, the last one ending 42 units above the panel's
    foot), the key list and DONE on the right half; a new setting is one more row."""
    p = panel(scene, "settings", "SettingsPage", parent, (0, 0), (1200, 640), [0.1, 0.12, 0.22, 1], active=False)
    scene.objects[-2]["components"].append({
        "type": "GameSettings", "masterText": "#set_master_value", "musicText": "#set_music_value",
        "effectsText": "#set_effects_value", "sensitivityText": "#set_sensitivity_value",
        "invertYText": "#set_invert_value", "fieldOfViewText": "#set_fov_value",
        "renderScaleText": "#set_scale_value", "fullscreenText": "#set_fullscreen_value", "vhsText": "#set_vhs_value",
        "trackText": "#set_track_value", "bindingsText": "#set_bindings"})
    scene.add("settings_closer", "SettingsCloser", p, [{"type": "MenuPanel", "panel": "#settings"}])
    label(scene, "set_title", "SettingsTitle", p, "SETTINGS", (0, 280), (600, 60), 42)
    row_step, row_height = 52, 46
    rows = [("master", "MASTER VOLUME", "Master"), ("music", "MUSIC VOLUME", "Music"),
            ("effects", "EFFECTS VOLUME", "Effects"), ("sensitivity", "MOUSE SENSITIVITY", "Sensitivity"),
            ("fov", "FIELD OF VIEW", "FieldOfView"), ("scale", "RENDER SCALE", "RenderScale")]
    y = 214
    for key, caption, op in rows:
        label(scene, "set_%s_label" % key, "Settings%sLabel" % op, p, caption, (-570, y), (300, row_height), 24,
              TEXT_DIM, 3, pivot=(0, 0.5))
        button(scene, "set_%s_down" % key, "Settings%sDown" % op, p, "-", "settings", "GameSettings.%sDown" % op,
               (-230, y), (80, row_height), QUIET, 36, caption_color=TEXT)
        label(scene, "set_%s_value" % key, "Settings%sValue" % op, p, "", (-130, y), (110, row_height), 28)
        button(scene, "set_%s_up" % key, "Settings%sUp" % op, p, "+", "settings", "GameSettings.%sUp" % op,
               (-30, y), (80, row_height), QUIET, 36, caption_color=TEXT)
        y -= row_step
    toggles = [("invert", "INVERT Y", "ToggleInvertY", "SettingsInvertY"),
               ("fullscreen", "FULLSCREEN", "ToggleFullscreen", "SettingsFullscreen"),
               ("vhs", "TAPE LOOK", "ToggleVhs", "SettingsVhs"),
               ("track", "MENU MUSIC", "NextTrack", "SettingsTrack")]
    for key, caption, op, name in toggles:
        label(scene, "set_%s_label" % key, name + "Label", p, caption, (-570, y), (300, row_height), 24, TEXT_DIM, 3,
              pivot=(0, 0.5))
        button(scene, "set_%s_button" % key, name + "Button", p, "", "settings", "GameSettings." + op, (-130, y),
               (280, row_height), QUIET, 26, caption_color=TEXT)
        # The value is the button's own caption.
        scene.add("set_%s_value" % key, name + "Value", "set_%s_button" % key, [stretch(4), text("", 26, TEXT)])
        y -= row_step
    assert y + row_step - row_height / 2 >= -320 + 40, "the settings rows run off the page"
    label(scene, "set_keys_title", "SettingsKeysTitle", p, "KEYS", (300, 210), (520, 50), 26, TEXT_DIM)
    label(scene, "set_bindings", "SettingsBindings", p, "", (300, -10), (520, 360), 16, TEXT, 0)
    button(scene, "set_close", "SettingsCloseButton", p, "DONE", "settings_closer", "MenuPanel.Hide", (300, -262),
           (300, 84))
    return p


def check_mark(scene, oid, name, parent, on, pos):
    """A square mark: green tick when on, grey cross when off."""
    scene.add(oid, name, parent, [rect(pos, (44, 44)), image(ON if on else OFF, raycast=False)])
    scene.add(oid + "_glyph", name + "Glyph", oid, [stretch(), text("ON" if on else "OFF", 15, TEXT_DARK)])


# ---- scenes -------------------------------------------------------------------------------------

def main_scene():
    s = Scene("The start screen: the title, play, settings and rate. Written by scripts/gen-menus.py.")
    camera(s)
    c = canvas(s)
    backdrop(s, c, "fabric")
    s.add("menu", "MenuController", components=[{"type": "Menu", "rateobj": "#rateobj"}])
    label(s, "logo", "Logo", c, "ESCAPADE", (0, 170), (1000, 140), 110, ACCENT)
    label(s, "tagline", "Tagline", c, "grab the cash · beat the clock · get out", (0, 80), (900, 44), 28, TEXT_DIM)
    button(s, "play", "PlayButton", c, "PLAY", "menu", "Menu.Menu1", (0, -40), (380, 120), font=48)
    s.add("settings_opener", "SettingsOpener", c, [{"type": "MenuPanel", "panel": "#settings"}])
    button(s, "settings_button", "SettingsButton", c, "SETTINGS", "settings_opener", "MenuPanel.Show", (-200, -190),
           (300, 96), SECOND, caption_color=TEXT)
    button(s, "rate_button", "RateUsButton", c, "RATE US", "menu", "Menu.aRate2", (200, -190), (300, 96), SECOND,
           caption_color=TEXT)
    label(s, "version", "VersionText", c, "v0.1", (-20, 16), (200, 30), 18, TEXT_DIM, 5, (1, 0), (1, 0))
    rate_prompt(s, c, "menu")
    settings_page(s, c, "settings")
    music(s)
    # The first scene the game loads starts the advert services.
    s.add("adsinit", "AdsInit", components=[{"type": "adsinit"}])
    s.write(os.path.join(SCENES, "Main.json"))


def menu_scene():
    s = Scene("Map and mode choice: six maps, non-stop and survival, the enemy options, the shop and the gold "
              "video. Written by scripts/gen-menus.py.")
    camera(s)
    c = canvas(s)
    backdrop(s, c, "tiles")
    s.add("menu", "MenuController", components=[
        {"type": "Menu", "rateobj": "#rateobj"},
        {"type": "Maps", "UnlockNonstopmode": "#nonstop_lock", "Easycheck": "#zombie_on", "Easycheck2": "#zombie_off",
         "Easyrobotcheck": "#robot_on", "Easyrobotcheck2": "#robot_off", "Easyvornacheck": "#vorna_on",
         "Easyvornacheck2": "#vorna_off"}])
    s.add("shop_opener", "ShopOpener", components=[{"type": "OpenScene", "scene": "Weapons"}])
    title(s, c, "CHOOSE A MAP", "ten days on every map · day 10 is free mode")
    button(s, "back", "BackButton", c, "BACK", "menu", "Menu.BackMain", (24, -24), (170, 84), QUIET,
           anchor=(0, 1), pivot=(0, 1), caption_color=TEXT)
    button(s, "shop", "ShopButton", c, "SHOP", "shop_opener", "OpenScene.Open", (-24, -24), (170, 84), SECOND,
           anchor=(1, 1), pivot=(1, 1), caption_color=TEXT)
    button(s, "gold_video", "GoldVideoButton", c, "+1000 GOLD", "menu", "Menu.ShowRewardedAdGold", (-210, -24),
           (240, 84), ACCENT, 26, anchor=(1, 1), pivot=(1, 1))
    for i, (name, tex, tint) in enumerate(MAPS):
        col, row = i % 3, i // 3
        x, y = (col - 1) * 360, 82 - row * 180
        oid = "map%d" % i
        s.add(oid, "Map%dButton" % i, c, [
            rect((x, y), (340, 160)), image(tint, tex),
            {"type": "UiButton", "target": "#menu", "onClick": "Menu." + MAP_OPERATIONS[i],
             "highlightedColor": [1, 0.95, 0.85, 1], "pressedColor": [0.8, 0.75, 0.7, 1]}])
        s.add(oid + "_shade", "Map%dShade" % i, oid, [
            rect((0, 0), (0, 56), (0, 0), (0.5, 0), (1, 0)), image([0.03, 0.04, 0.1, 0.78], raycast=False)])
        s.add(oid + "_label", "Map%dLabel" % i, oid, [
            rect((0, 4), (0, 50), (0, 0), (0.5, 0), (1, 0)), text(name, 28)])
        s.add(oid + "_days", "Map%dDays" % i, oid, [
            rect((-10, -8), (200, 30), (1, 1), (1, 1)), text("DAYS %d-%d" % (10 * i + 1, 10 * i + 10), 18, TEXT, 5)])
    # Modes, bottom left.
    button(s, "nonstop", "NonStopButton", c, "NON-STOP", "menu", "Menu.NonStop", (-475, -250), (250, 100), ACCENT)
    # Over the button, not inside it (a click on a button's child is the button's click).
    s.add("nonstop_lock", "NonStopLock", c, [rect((-475, -250), (250, 100)), image(LOCK)])
    s.add("nonstop_lock_label", "NonStopLockLabel", "nonstop_lock", [stretch(4), text("LOCKED\nopens at day 60", 22, TEXT_DIM)])
    button(s, "survival", "SurvivalButton", c, "SURVIVAL", "menu", "Menu.aSurvivalMode", (-205, -250), (250, 100),
           DANGER, caption_color=TEXT)
    # Enemy options, bottom right: a toggle with its two marks.
    for i, (key, caption, op) in enumerate([("zombie", "ZOMBIES", "EasyMode"), ("robot", "ROBOTS", "aRobotMode"),
                                            ("vorna", "VORNA", "aVornaMode")]):
        x = 85 + i * 215
        oid = button(s, key, caption.capitalize() + "Option", c, caption, "menu", "Menu." + op, (x, -250), (200, 100),
                     QUIET, 26, caption_color=TEXT)
        s.objects[-1]["components"][0]["anchoredPosition"] = [20, 0]  # the label leaves room for the mark
        check_mark(s, key + "_on", caption.capitalize() + "On", oid, True, (-70, 0))
        check_mark(s, key + "_off", caption.capitalize() + "Off", oid, False, (-70, 0))
    label(s, "options_title", "OptionsTitle", c, "ENEMIES IN STORY DAYS", (300, -188), (640, 30), 20, TEXT_DIM)
    label(s, "modes_title", "ModesTitle", c, "MODES", (-340, -188), (520, 30), 20, TEXT_DIM)
    rate_prompt(s, c, "menu")
    music(s)
    s.write(os.path.join(SCENES, "Menu.json"))


def level_scene(m):
    name, tex, tint = MAPS[m]
    scene_name = LEVEL_SCENES[m]
    s = Scene("Level select of map %d (%s): ten days in a carousel, the locked ones covered. Written by "
              "scripts/gen-menus.py." % (m, name.lower()))
    camera(s)
    c = canvas(s)
    backdrop(s, c, tex, [tint[0] * 0.45, tint[1] * 0.45, tint[2] * 0.45, 1])
    covers = ["#lock%d" % k for k in range(10)]
    s.add("menu", "MenuController", components=[
        {"type": "Menu"},
        {"type": "Levels", **{"Button0%d" % k: covers[k] for k in range(10)}}])
    s.add("shop_opener", "ShopOpener", components=[{"type": "OpenScene", "scene": "Weapons"}])
    title(s, c, name, "pick a day · swipe or use the arrows")
    button(s, "back", "BackButton", c, "BACK", "menu", "Menu.BackMap", (24, -24), (170, 84), QUIET,
           anchor=(0, 1), pivot=(0, 1), caption_color=TEXT)
    button(s, "shop", "ShopButton", c, "SHOP", "shop_opener", "OpenScene.Open", (-24, -24), (170, 84), SECOND,
           anchor=(1, 1), pivot=(1, 1), caption_color=TEXT)
    thumbs = ["#thumb%d" % k for k in range(10)]
    s.add("slider", "LevelCarousel", components=[
        {"type": "SliderMenu", "YourCanvas": "#canvas", "SlidesInView": 3, "Enable_Show_ScrollBar": True,
         "HorizontalScrollBar": "#scrollbar", "ShowButtons": True, "Background": "sprite:" + tex,
         "ScrollContent": "#content", "LevelThumbnails": thumbs, "Element_Width": 340, "Element_Height": 400,
         "Element_Margin": 30, "Element_Scale": 1.12, "Transition_In": 0.18, "Transition_Out": 0.18}])
    s.add("viewport", "CarouselViewport", c, [
        rect((0, -20), (1200, 470)),
        {"type": "ScrollContent", "content": "#content", "horizontal": True, "vertical": False,
         "scrollbar": "#scrollbar", "dragTarget": "#slider", "onDrag": "SliderMenu.ContentDrag"}])
    s.add("content", "CarouselContent", "viewport", [rect((0, 0), (4800, 400), pivot=(0.125, 0.5))])
    for k in range(10):
        level = 10 * m + k + 1
        free = level % 10 == 0
        oid = "thumb%d" % k
        # The thumbnail holds the button and, drawn over it (not inside it, where a click would
        # still reach the button), its lock cover.
        s.add(oid, "Button 0%d" % k, "content", [rect((400 * (k + 1) + 200, 0), (340, 400), (0, 0.5))])
        s.add(oid + "_button", "Level%02dButton" % level, oid, [
            stretch(), image(tint, tex),
            {"type": "UiButton", "target": "#menu", "onClick": "Menu.Level%02d" % level,
             "highlightedColor": [1, 0.95, 0.85, 1], "pressedColor": [0.8, 0.75, 0.7, 1]}])
        s.add(oid + "_shade", "Level%02dShade" % level, oid, [
            rect((0, 0), (0, 150), (0, 0), (0.5, 0), (1, 0)), image([0.03, 0.04, 0.1, 0.8], raycast=False)])
        s.add(oid + "_day", "Level%02dLabel" % level, oid, [
            rect((0, 80), (0, 60), (0, 0), (0.5, 0), (1, 0)), text("DAY %d" % (k + 1), 44)])
        # What the day asks: its target and its clock, as the level sets them (a free-mode day has none).
        target, clock = level * 200 + 500, level * 5 + 300
        s.add(oid + "_what", "Level%02dKind" % level, oid, [
            rect((0, 30), (0, 40), (0, 0), (0.5, 0), (1, 0)),
            text("FREE MODE" if free else "%d GOLD IN %d:%02d" % (target, clock // 60, clock % 60), 24,
                 ACCENT if free else TEXT_DIM)])
        # A locked day still says which day it is, under a padlock.
        lock = s.add("lock%d" % k, "Level%02dLock" % level, oid, [stretch(), image(LOCK)])
        s.add(lock + "_day", "Level%02dLockDay" % level, lock, [
            rect((0, -40), (0, 60), (0, 1), (0.5, 1), (1, 1)), text("DAY %d" % (k + 1), 40, TEXT_DIM)])
        s.add(lock + "_shackle", "Level%02dLockShackle" % level, lock, [
            rect((0, 40), (74, 74)), image(TEXT_DIM, "ring", raycast=False)])
        s.add(lock + "_body", "Level%02dLockBody" % level, lock, [
            rect((0, -10), (96, 72)), image(TEXT_DIM, raycast=False)])
        s.add(lock + "_keyhole", "Level%02dLockKeyhole" % level, lock + "_body", [
            rect((0, 4), (16, 26)), image(LOCK, raycast=False)])
        s.add("lock%d_label" % k, "Level%02dLockLabel" % level, lock, [
            rect((0, 50), (0, 40), (0, 0), (0.5, 0), (1, 0)), text("LOCKED", 26, TEXT_DIM)])
    # The arrows sit either side of the scroll bar, clear of the cards.
    button(s, "prev", "PreviousButton", c, "<", "slider", "SliderMenu.PreviousButton", (-390, 47), (110, 78), QUIET,
           44, anchor=(0.5, 0), pivot=(0.5, 0.5), caption_color=TEXT)
    button(s, "next", "NextButton", c, ">", "slider", "SliderMenu.NextButton", (390, 47), (110, 78), QUIET, 44,
           anchor=(0.5, 0), pivot=(0.5, 0.5), caption_color=TEXT)
    s.add("scrollbar", "CarouselScrollbar", c, [
        rect((0, 40), (600, 14), (0.5, 0), (0.5, 0)), image([1, 1, 1, 0.15]),
        {"type": "Scrollbar", "value": 0, "size": 0.1, "handleRect": "#scroll_handle"}])
    s.add("scroll_handle", "CarouselScrollHandle", "scrollbar", [stretch(), image(ACCENT)])
    music(s)
    s.write(os.path.join(SCENES, scene_name + ".json"))


def shop_cards(page):
    """The cards of a shop page, weapon by weapon: (label, choose op, lock field, buy op, price,
    ammo (key, step, price) or None, damage (key, step, price) or None)."""
    cards = []
    for w in SHOP["pages"][page]["weapons"]:
        bought = w["price"] > 0
        ups = [(w[k]["key"], w[k]["step"], w[k]["price"]) if k in w else None for k in ("ammo", "damage")]
        cards.append((w["label"], w["name"], w["name"] + "lock" if bought else None,
                      "Buy" + w["name"] if bought else None, w["price"], ups[0], ups[1]))
    return cards


def shop_scene(second):
    kind = "MenuWeapons2" if second else "MenuWeapons"
    items = shop_cards(1 if second else 0)
    s = Scene(("The second shop page: close-combat and thrown weapons; choosing one starts the stored level."
               if second else "The first shop page: the firearms; choosing one opens the second page.")
              + " Written by scripts/gen-menus.py.")
    camera(s)
    c = canvas(s)
    backdrop(s, c, "brick" if second else "checker")
    fields = {"cash": "clip:cash", "GoldText": "#gold", "NotEnoughGold": "#not_enough", "denied": "clip:click_dry"}
    s.add("shop", "Shop", components=[{"type": kind}, {"type": "AudioSource", "playOnEnable": False}])
    s.add("back_opener", "BackOpener", components=[{"type": "OpenScene", "scene": "Weapons" if second else "Menu"}])
    title(s, c, "ARMORY · SIDEARMS" if second else "ARMORY · GUNS")
    button(s, "back", "BackButton", c, "BACK", "back_opener", "OpenScene.Open", (24, -24), (170, 84), QUIET,
           anchor=(0, 1), pivot=(0, 1), caption_color=TEXT)
    s.add("gold_box", "GoldBox", c, [rect((-24, -24), (300, 84), (1, 1), (1, 1)), image(PANEL)])
    s.add("gold", "GoldText", "gold_box", [stretch(6), text("Gold: 0", 32, ACCENT)])
    if second:
        # In the free places of the second row: what SELECT will start.
        panel(s, "next_box", "NextBox", c, (310, -180), (600, 255))
        label(s, "next_hint", "NextHint", "next_box", "PICK A SIDEARM TO START", (0, 60), (560, 40), 24, TEXT_DIM)
        s.add("next_level", "NextLevelText", "next_box", [rect((0, -10), (560, 60)), text("", 34, ACCENT),
                                                          {"type": "NextLevelText"}])
        label(s, "next_note", "NextNote", "next_box", "unspent gold does not carry into the level", (0, -80),
              (560, 36), 18, TEXT_DIM)
    soldier = SHOP["soldier"]
    cards = list(items) + [(soldier["label"], None, None, "Buy" + soldier["name"], soldier["price"], None, None)]
    for i, (caption, choose, lock, buy, price, ammo, damage) in enumerate(cards):
        col, row = i % 4, i // 4
        x, y = (col - 1.5) * 310, 88 - row * 270
        oid = "card%d" % i
        key = choose or "Soldier"
        panel(s, oid, key + "Card", c, (x, y), (290, 255))
        label(s, oid + "_name", key + "Name", oid, caption, (0, 96), (270, 44), 32, TEXT)
        if choose is None:  # the soldier: his two looks
            off = s.add(oid + "_off", "SoldierOff", oid, [stretch(), image([0, 0, 0, 0], raycast=False)])
            label(s, oid + "_off_text", "SoldierOffText", off, "A soldier who\nfights at your side", (0, 25),
                  (270, 80), 22, TEXT_DIM)
            button(s, "buy_soldier", "BuySoldierButton", off, "HIRE  %d" % price, "shop", kind + "." + buy,
                   (0, -80), (250, 80))
            on = s.add(oid + "_on", "SoldierOn", oid, [stretch(), image([0.2, 0.5, 0.3, 0.35], raycast=False)],
                       active=False)
            label(s, oid + "_on_text", "SoldierOnText", on, "✓ HIRED", (0, -10), (270, 60), 36, ON)
            fields["SoldierOn"] = "#" + on
            fields["SoldierOff"] = "#" + off
            continue
        y_read = 48
        if ammo:
            rid = label(s, oid + "_ammo", ammo[0] + "Text", oid, "Ammo +0", (0, y_read), (270, 34), 22, TEXT_DIM)
            fields[ammo[0] + "Text"] = "#" + rid
            y_read -= 30
        if damage:
            rid = label(s, oid + "_damage", damage[0] + "Text", oid, "Damage +0", (0, y_read), (270, 34), 22,
                        TEXT_DIM)
            fields[damage[0] + "Text"] = "#" + rid
        ups = [u for u in (ammo, damage) if u]
        width = 270 if len(ups) == 1 else 132
        for j, (ukey, step, uprice) in enumerate(ups):
            ux = 0 if len(ups) == 1 else (-69 if j == 0 else 69)
            what = "AMMO" if ukey.endswith("Ammo") else "DMG"
            button(s, oid + "_up%d" % j, ukey + "Button", oid, "%s +%d\n%d" % (what, step, uprice), "shop",
                   "%s.%s" % (kind, ukey), (ux, -35), (width, 70), SECOND, 20, caption_color=TEXT)
        button(s, oid + "_choose", choose + "Button", oid, "SELECT", "shop", "%s.%s" % (kind, choose),
               (0, -100), (270, 56), ACCENT, 26)
        if lock:
            lid = s.add(oid + "_lock", lock, oid, [stretch(), image(LOCK)])
            label(s, oid + "_lock_name", lock + "Name", lid, caption, (0, 96), (270, 44), 32, TEXT)
            label(s, oid + "_lock_text", lock + "Text", lid, "LOCKED", (0, 40), (270, 40), 24, TEXT_DIM)
            button(s, oid + "_buy", buy + "Button", lid, "BUY  %d" % price, "shop", "%s.%s" % (kind, buy), (0, -60),
                   (250, 84))
            fields[lock] = "#" + lid
    # Over the cards for a moment when a button asks for more gold than there is.
    # It takes no clicks, so the buttons under it answer at once.
    s.add("not_enough", "NotEnoughGold", c, [rect((0, 0), (560, 110)), image(DANGER, raycast=False)], active=False)
    s.add("not_enough_text", "NotEnoughGoldText", "not_enough", [stretch(), text("NOT ENOUGH GOLD", 40, TEXT)])
    s.objects[[o["id"] for o in s.objects].index("shop")]["components"][0].update(fields)
    music(s)
    s.write(os.path.join(SCENES, ("Weapons2" if second else "Weapons") + ".json"))


def loading_scene():
    s = Scene("The loading screen: waits 2 s, then opens the stored map (or the menu). Written by "
              "scripts/gen-menus.py.")
    camera(s)
    c = canvas(s)
    backdrop(s, c, "noise")
    s.add("loader", "Loader", components=[
        {"type": "Loading"},
        {"type": "LoadingProgress", "bar": "#bar_fill", "dots": ["#dot%d" % i for i in range(8)], "duration": 2}])
    label(s, "loading_title", "LoadingTitle", c, "LOADING", (0, 120), (800, 90), 72, TEXT)
    s.add("spinner", "Spinner", c, [rect((0, -10), (140, 140))])
    import math
    for i in range(8):
        a = math.pi / 2 - i * math.pi / 4
        s.add("dot%d" % i, "SpinnerDot%d" % i, "spinner", [
            rect((math.cos(a) * 52, math.sin(a) * 52), (26, 26)), image(ACCENT, "disc", raycast=False)])
    s.add("bar", "ProgressBar", c, [rect((0, -140), (640, 22)), image([1, 1, 1, 0.15], raycast=False)])
    s.add("bar_fill", "ProgressFill", "bar", [stretch(), image(ACCENT, raycast=False, fillMethod=1, fillAmount=0)])
    label(s, "tip", "LoadingTip", c, "Tip: money in drawers adds up fast. Check every room.", (0, 60), (1100, 40),
          24, TEXT_DIM, anchor=(0.5, 0), pivot=(0.5, 0))
    s.write(os.path.join(SCENES, "Loading.json"))


def pause_template():
    """The pause panel every level includes: content/templates/pausemenu.json. Its child "PauseMenu" (the
    player's `pausemenu`) stays hidden until the player pauses; its sibling "InterstitialAds" is active from
    the level's start, so the first pause already has an interstitial to show."""
    s = Scene("The pause panel of a level (Menugraphicspause, the child PauseMenu) with its settings page, hidden "
              "until the player pauses, and the level's interstitials. Written by scripts/gen-menus.py.")
    s.add("root", "PauseLayer")
    s.add("interstitials", "InterstitialAds", "root", [{"type": "InterstitialAds"}])
    s.add("pause", "PauseMenu", "root", components=[
        {"type": "Canvas", "scaleMode": FIT_REFERENCE, "referenceResolution": [1280, 720], "sortOrder": 50},
        {"type": "UiRect"},
        {"type": "Menugraphicspause", "check1": "#check_low", "check2": "#check_medium", "check3": "#check_high",
         "noback": "#noback", "main": "#main", "interstitialAds": "#interstitials"}], active=False)
    s.add("dim", "PauseDim", "pause", [stretch(), image([0, 0, 0, 0.62])])
    m = panel(s, "main", "PausePanel", "pause", (0, 0), (760, 620))
    label(s, "pause_title", "PauseTitle", m, "PAUSED", (0, 262), (600, 70), 56)
    button(s, "continue", "ContinueButton", m, "CONTINUE", "pause", "Menugraphicspause.Continue", (0, 170), (440, 96),
           font=36)
    button(s, "restart", "RestartButton", m, "RESTART", "pause", "Menugraphicspause.Reset", (-115, 62), (210, 90),
           SECOND, caption_color=TEXT)
    button(s, "leave", "MenuButton", m, "MENU", "pause", "Menugraphicspause.Sure", (115, 62), (210, 90), SECOND,
           caption_color=TEXT)
    label(s, "quality_title", "QualityTitle", m, "GRAPHICS", (0, -20), (400, 36), 22, TEXT_DIM)
    for i, (q, op) in enumerate([("low", "Low"), ("medium", "Medium"), ("high", "High")]):
        x = (i - 1) * 200
        b = button(s, "quality_" + q, "Quality%sButton" % op, m, op.upper(), "pause", "Menugraphicspause." + op,
                   (x, -80), (180, 80), QUIET, 26, caption_color=TEXT)
        s.add("check_" + q, "Quality%sCheck" % op, b, [rect((0, 0), (0, 6), (0, 1), (0.5, 1), (1, 1)),
                                                       image(ON, raycast=False)], active=False)
    s.add("settings_opener", "SettingsOpener", m, [{"type": "MenuPanel", "panel": "#settings"}])
    button(s, "settings_button", "SettingsButton", m, "SETTINGS", "settings_opener", "MenuPanel.Show", (-115, -175),
           (210, 80), QUIET, 26, caption_color=TEXT)
    button(s, "quit", "QuitButton", m, "QUIT GAME", "pause", "Menugraphicspause.Exit", (115, -175), (210, 80), DANGER,
           26, caption_color=TEXT)
    for i, (caption, op) in enumerate([("PRIVACY", "Privacy"), ("RATE", "Rate"), ("MORE GAMES", "More")]):
        button(s, "link_" + op.lower(), op + "Button", m, caption, "pause", "Menugraphicspause." + op,
               ((i - 1) * 200, -262), (180, 64), [0.2, 0.24, 0.36, 1], 20, caption_color=TEXT_DIM)
    n = panel(s, "noback", "LeavePanel", "pause", (0, 0), (640, 320), active=False)
    label(s, "noback_title", "LeaveTitle", n, "LEAVE THIS LEVEL?", (0, 90), (600, 60), 40)
    label(s, "noback_text", "LeaveText", n, "The gold of this run is lost.", (0, 35), (600, 40), 24, TEXT_DIM)
    button(s, "yes", "YesButton", n, "LEAVE", "pause", "Menugraphicspause.Yes", (-150, -80), (260, 96), DANGER,
           caption_color=TEXT)
    button(s, "no", "NoButton", n, "STAY", "pause", "Menugraphicspause.No", (150, -80), (260, 96))
    settings_page(s, "pause", "settings")
    s.write(os.path.join(TEMPLATES, "pausemenu.json"))


def level_music_template():
    """The music of a level: content/templates/levelmusic.json. The same choice as the menus' ("MusicTrack"),
    so the settings page's music button changes it in a level too."""
    s = Scene("A level's music: three loops and silence, chosen by the stored \"MusicTrack\". Written by "
              "scripts/gen-menus.py.")
    s.add("music", "LevelMusic", components=[
        {"type": "SelectMus", "Tracks": ["#track1", "#track2", "#track3"], "noaudio": "#noaudio"}])
    for i in range(3):
        s.add("track%d" % (i + 1), "Track%d" % (i + 1), "music", [
            {"type": "AudioSource", "clip": "clip:music_menu_%d" % (i + 1), "volume": 0.45, "loop": True}],
            active=False)
    s.add("noaudio", "NoMusic", "music", active=False)
    s.write(os.path.join(TEMPLATES, "levelmusic.json"))


def main():
    global SCENES, TEMPLATES
    SCENES, TEMPLATES = output_folders(ROOT, "usage: scripts/gen-menus.py [--out DIR]")
    main_scene()
    menu_scene()
    for m in range(6):
        level_scene(m)
    shop_scene(False)
    shop_scene(True)
    loading_scene()
    pause_template()
    level_music_template()


if __name__ == "__main__":
    main()
