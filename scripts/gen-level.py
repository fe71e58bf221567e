#!/usr/bin/env python3
"""Writes the templates every map's level run is made of.

    scripts/gen-level.py             # rewrites content/templates/{levelHud,levelExit,cash,...}.json
    scripts/gen-level.py --out DIR   # writes the same files under DIR/templates

levelHud is the level's head-up display and referee: the clock (with the level controller on it),
the score and target read-outs, the health bar with the food and drink plates, the pee bar, the
slow-motion icons, the survival Vorna count, the reload and pause buttons, the breath meter, the
mission title, the exit hint, the cash pop-up and the win and lose panels. Everything sits away from
the touch controls (the move stick at the lower left, the buttons at the lower right). levelExit is
the exit gate with its zone; cash a bundle of money; the two wave read-outs are what a WaveManager
makes. The object names are stable: scripts click and read them by name (docs/level.md).

It shares the menus' palette and button style (scripts/gen-menus.py). Edit this file and run it
again rather than editing the JSON by hand; scripts/check-generated checks that they agree.
"""

import importlib.util
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TEMPLATES = os.path.join(ROOT, "content", "templates")

_spec = importlib.util.spec_from_file_location("gen_menus", os.path.join(ROOT, "scripts", "gen-menus.py"))
menus = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(menus)

Scene, rect, stretch, image, text, button, panel = (menus.Scene, menus.rect, menus.stretch, menus.image, menus.text,
                                                      menus.button, menus.panel)
ACCENT, SECOND, QUIET, DANGER, TEXT, TEXT_DIM = (menus.ACCENT, menus.SECOND, menus.QUIET, menus.DANGER, menus.TEXT,
                                                 menus.TEXT_DIM)

# The overlay's own colours: dark plates behind everything that must read over bright ground.
PLATE = [0.03, 0.04, 0.08, 0.62]
HEALTH = [0.36, 0.86, 0.36, 1]
HEALTH_CHIP = [0.86, 0.22, 0.22, 1]
FOOD_CHIP_COLOR = [0.93, 0.56, 0.16, 1]
DRINK_CHIP_COLOR = [0.22, 0.56, 0.95, 1]
PEE = [0.98, 0.88, 0.22, 1]
GOLD = [1, 0.86, 0.3, 1]
CLOCK = [1, 1, 1, 1]

# The layout rule. The HUD is drawn for a screen 720 units high and grows and shrinks with the
# screen's height: the canvas matches the height, screen texts size their fonts from it, and screen
# texts and plates move in the same units (referenceOffset, referenceHeight). Everything hangs from
# one of three points on the top edge, the left corner, the middle or the right corner, so a wider
# screen only moves the three groups apart. A group's width is kept so that all three fit side by
# side on a 5:4 screen (900 units): the left group ends 344 units in, the middle one is 240 wide,
# the right one ends 324 units in. The lower corners stay free for the touch stick (left) and the
# touch buttons (right); the panels and hints sit in the middle, above the sights, and the mission
# title (600 wide) clears the stick and, from 16:10 on, the touch buttons.
REFERENCE_HEIGHT = 720
EDGE = 16  # units between the screen's edge and the HUD
SIDES = {"L": (0, (0, 1)), "C": (0.5, (0.5, 1)), "R": (1, (1, 1))}


class Box:
    """A box of the layout: `side` is the edge it hangs from ("L" the left corner, "C" the middle,
    "R" the right corner), `x` how far its near side lies from that edge (for "C", its centre from
    the middle), `y` how far its top lies below the top edge, all in units of a 720-line screen."""

    def __init__(self, side, x, y, w, h):
        self.side, self.x, self.y, self.w, self.h = side, x, y, w, h

    @property
    def point(self):
        """The screen point it hangs from, in fractions of the screen (origin at the bottom left)."""
        return (SIDES[self.side][0], 1)

    def left(self):
        """Its left side, in units from the point."""
        return {"L": self.x, "C": self.x - self.w / 2, "R": -self.x - self.w}[self.side]

    def ui_rect(self):
        anchor = SIDES[self.side][1]
        return rect((self.left() + self.w * anchor[0], -self.y), (self.w, self.h), anchor, anchor)

    def inset(self):
        """[x, y, w, h] from the point, y up, for a screen image."""
        return [self.left(), -(self.y + self.h), self.w, self.h]

    def text_point(self, align, pad=8):
        """Where a text in the box hangs (units from the point, y up) and its text anchor: the
        middle of the box's row, at its left, centre or right with `pad` units inside."""
        x = {"left": self.left() + pad, "center": self.left() + self.w / 2, "right": self.left() + self.w - pad}[align]
        return [x, -(self.y + self.h / 2)], {"left": 3, "center": 4, "right": 5}[align]

    def beside(self, gap, w):
        """A box of width `w` after this one, away from its edge, `gap` units apart, on the same row."""
        if self.side == "L":
            return Box("L", self.x + self.w + gap, self.y, w, self.h)
        if self.side == "R":
            return Box("R", self.x + self.w + gap, self.y, w, self.h)
        raise ValueError("boxes hang beside each other from a corner")


def screen_text(anchor, font=None, color=None, offset=(0, 0)):
    """A screen text: its reader places and sizes it from the screen each frame; `offset` moves it
    on in layout units. A soft shadow keeps it readable where it leaves its plate."""
    c = {"type": "ScreenText", "anchor": anchor, "effect": 1, "effectDistance": 1.5}
    if anchor % 3:
        c["alignment"] = anchor % 3  # lines centred under a centred point, right-aligned to a right one
    if color:
        c["color"] = color
    if offset != (0, 0):
        c["referenceOffset"] = [round(v, 2) for v in offset]
    return c


def readout_fields(box, font):
    """A read-out's own fields for a text on `box`: it hangs from the box's point of the screen."""
    point = box.point
    return {"horizontalOffset": point[0], "verticalOffset": point[1], "fontScale": font}


def screen_plate(scene, oid, name, parent, box, active=True):
    """A dark plate behind screen texts, itself a screen image (screen texts and images are drawn
    under the canvases, by depth) that follows the layout's units. Its tint is halved (a screen
    image doubles its tint)."""
    tint = [c / 2 for c in PLATE]
    point = box.point
    return scene.add(oid, name, parent, [{"type": "ScreenImage", "texture": "tex:white", "color": tint,
                                          "pixelInset": box.inset(), "referenceHeight": REFERENCE_HEIGHT}],
                     active=active, transform={"position": [point[0], point[1], -2]})


def chip(hud, oid, name, parent, caption, color, box):
    hud.add(oid, name, parent, [box.ui_rect(), image(color, raycast=False)])
    hud.add(oid + "_label", name + "Label", oid, [stretch(2), text(caption, 15, menus.TEXT_DARK)])


def bar(hud, oid, name, parent, box, fill_color):
    """A bar on a plate: its FIRST child is the fill (the readers set its amount)."""
    hud.add(oid, name, parent, [box.ui_rect(), image(PLATE, raycast=False)])
    hud.add(oid + "_fill", name + "Fill", oid,
            [stretch(4), image(fill_color, raycast=False, fillMethod=1, fillOrigin=0, fillAmount=1)])
    hud.add(oid + "_outline", name + "Outline", oid,
            [rect((0, 0), (0, 2), (0, 0), (0.5, 0), (1, 0)), image([1, 1, 1, 0.35], raycast=False)])


def result_row(hud, prefix, panel_name, parent, caption, y):
    hud.add(prefix + "_label", panel_name + caption.title() + "Label", parent,
            [rect((-150, y), (240, 44)), text(caption, 26, TEXT_DIM, 3)])
    return hud.add(prefix + "_value", panel_name + caption.title() + "Value", parent,
                   [rect((120, y), (260, 44)), text("", 30, TEXT, 5)])


def end_panel(hud, oid, name, title, subtitle, won):
    """An end-of-level panel: a dim over the level, a card with the results and its buttons. The win
    panel offers the next day; the lose panel only retries or leaves. The card fits a 5:4 screen."""
    prefix = oid
    hud.add(oid, name, "hud", [stretch(), image([0, 0, 0, 0.55])], active=False)
    card = panel(hud, oid + "_card", name + "Card", oid, size=(680, 470))
    hud.add(oid + "_title", name + "Title", card, [rect((0, 175), (620, 70)), text(title, 54, ACCENT if won else DANGER)])
    hud.add(oid + "_subtitle", name + "Subtitle", card, [rect((0, 122), (620, 40)), text(subtitle, 24, TEXT_DIM)])
    kills = result_row(hud, prefix + "_kills", name, card, "KILLS", 62)
    gold = result_row(hud, prefix + "_gold", name, card, "GOLD", 14)
    time = result_row(hud, prefix + "_time", name, card, "TIME", -34)
    hud.objects[[o["id"] for o in hud.objects].index(oid)]["components"].append(
        {"type": "Final", "pause": "#pause_button", "Kills": "#" + kills, "Gold": "#" + gold, "TimeText": "#" + time,
         "Dinocounter": "#clock", "interstitialAds": "#interstitials"})
    cap = "Win" if won else "Lose"
    if won:
        button(hud, oid + "_menu", cap + "MenuButton", card, "MENU", oid, "Final.BackMenu", pos=(-220, -160),
               size=(190, 84), color=QUIET, caption_color=TEXT)
        button(hud, oid + "_retry", cap + "RetryButton", card, "RETRY", oid, "Final.Retry", pos=(-15, -160),
               size=(190, 84), color=SECOND, caption_color=TEXT)
        button(hud, oid + "_next", cap + "NextButton", card, "NEXT DAY", oid, "Final.NextLevel", pos=(210, -160),
               size=(220, 84))
    else:
        button(hud, oid + "_menu", cap + "MenuButton", card, "MENU", oid, "Final.BackMenu", pos=(-125, -160),
               size=(220, 84), color=QUIET, caption_color=TEXT)
        button(hud, oid + "_retry", cap + "RetryButton", card, "TRY AGAIN", oid, "Final.Retry", pos=(125, -160),
               size=(220, 84))


# Where each read-out sits (boxes of the layout; the vitals' and waves' read-outs are templates of
# their own, written below, and take their places from here).
HP_CHIP = Box("L", EDGE, 14, 56, 34)
HP_BAR = HP_CHIP.beside(6, 200)
HP_PLATE = HP_BAR.beside(6, 60)
FOOD_CHIP = Box("L", EDGE, 56, 56, 28)
FOOD_PLATE = FOOD_CHIP.beside(6, 72)
DRINK_CHIP = Box("L", EDGE, 92, 56, 28)
DRINK_PLATE = DRINK_CHIP.beside(6, 72)
PEE_CHIP = Box("L", EDGE, 128, 56, 20)
PEE_BAR = PEE_CHIP.beside(6, 160)
KILL_PLATE = Box("L", EDGE, 158, 260, 32)  # survival only, under the vitals
CLOCK_PLATE = Box("C", 0, 12, 200, 42)
BREATH_BAR = Box("C", 0, 64, 220, 16)
VORNA_LIFE = Box("C", 0, 108, 240, 18)
PAUSE = Box("R", EDGE, 12, 72, 72)
SCORE_PLATE = PAUSE.beside(6, 230)
SCORE_PLATE.h = 84
GOLD_ROW = Box("R", SCORE_PLATE.x, 12, 230, 34)
TARGET_ROW = Box("R", SCORE_PLATE.x, 44, 230, 48)
SLOWMO = Box("R", EDGE, 104, 150, 34)
RELOAD = SLOWMO.beside(8, 124)
VORNAS = Box("R", EDGE, 146, 150, 38)


def level_hud():
    hud = Scene("The level's head-up display and referee, the same on every map. The scene gives the "
                "level controller (on Clock) the player's weapons and the exit, and the player the "
                "objects it drives. Written by scripts/gen-level.py.")
    hud.add("hud", "HUD", components=[
        {"type": "Canvas", "referenceResolution": [1280, REFERENCE_HEIGHT], "matchWidthOrHeight": 1, "sortOrder": 10},
        {"type": "UiRect"}])
    hud.add("interstitials", "Interstitials", "hud", [{"type": "InterstitialAds"}])

    # The clock at the top middle, on a plate; the level controller lives on it and shows the plate
    # only while the clock runs (survival and free mode have no clock).
    screen_plate(hud, "clock_plate", "ClockPlate", "hud", CLOCK_PLATE)
    at, anchor = CLOCK_PLATE.text_point("center")
    hud.add("clock", "Clock", "hud", [
        screen_text(anchor, offset=at),
        dict({"type": "DinosaurCount", "lose": "#lose", "win": "#win", "begin": "#begin", "clockPlate": "#clock_plate",
              "textColor": CLOCK}, **readout_fields(CLOCK_PLATE, 0.044))])

    # Score and target at the top right, left of the pause button, on one plate.
    screen_plate(hud, "score_plate", "ScorePlate", "hud", SCORE_PLATE)
    at, anchor = GOLD_ROW.text_point("right", 10)
    hud.add("gold_text", "GoldText", "hud", [
        screen_text(anchor, offset=at), dict({"type": "GoldText", "textColor": GOLD}, **readout_fields(GOLD_ROW, 0.038))])
    at, anchor = TARGET_ROW.text_point("right", 10)
    hud.add("target_text", "TargetText", "hud", [
        screen_text(anchor, offset=at),
        dict({"type": "Goldtext2", "textColor": TEXT_DIM}, **readout_fields(TARGET_ROW, 0.026))])
    pause = button(hud, "pause_button", "PauseButton", "hud", "II", "pause_button", "HudButton.Press",
                   pos=PAUSE.ui_rect()["anchoredPosition"], size=(PAUSE.w, PAUSE.h), anchor=(1, 1), pivot=(1, 1),
                   color=QUIET, font=34, caption_color=TEXT)
    hud.objects[[o["id"] for o in hud.objects].index(pause)]["components"].append(
        {"type": "HudButton", "input": "pause"})

    # Health, food, drink and pee at the top left: chips, bars and plates. The numbers are the
    # player's read-outs (levelHealthReadout, levelHungerReadout, levelThirstReadout) on the plates.
    chip(hud, "health_bar_chip", "HealthBarChip", "hud", "HP", HEALTH_CHIP, HP_CHIP)
    bar(hud, "health_bar", "HealthBar", "hud", HP_BAR, HEALTH)
    screen_plate(hud, "health_plate", "HealthPlate", "hud", HP_PLATE)
    chip(hud, "food_chip", "FoodChip", "hud", "FOOD", FOOD_CHIP_COLOR, FOOD_CHIP)
    screen_plate(hud, "food_plate", "FoodPlate", "hud", FOOD_PLATE)
    chip(hud, "drink_chip", "DrinkChip", "hud", "DRINK", DRINK_CHIP_COLOR, DRINK_CHIP)
    screen_plate(hud, "drink_plate", "DrinkPlate", "hud", DRINK_PLATE)
    chip(hud, "pee_bar_chip", "PeeBarChip", "hud", "PEE", PEE, PEE_CHIP)
    bar(hud, "pee_bar", "PeeBar", "hud", PEE_BAR, PEE)

    # Slow motion (one of the two icons shows), the reload button beside it, and the survival count
    # of Vornas under them: the right group's second and third rows.
    for oid, name, caption, color, shown in (("bullet_on", "BulletOn", "SLOW-MO ON", [0.3, 0.9, 1, 1], False),
                                             ("bullet_off", "BulletOff", "SLOW-MO", [0.5, 0.52, 0.6, 1], True)):
        hud.add(oid, name, "hud", [SLOWMO.ui_rect(), image(PLATE, raycast=False)], active=shown)
        hud.add(oid + "_label", name + "Label", oid, [stretch(2), text(caption, 18, color)])
    reload_button = button(hud, "reload_button", "ReloadButton", "hud", "RELOAD", "reload_button", "HudButton.Press",
                           pos=RELOAD.ui_rect()["anchoredPosition"], size=(RELOAD.w, RELOAD.h), anchor=(1, 1),
                           pivot=(1, 1), color=QUIET, font=18, caption_color=TEXT)
    hud.objects[[o["id"] for o in hud.objects].index(reload_button)]["components"].append(
        {"type": "HudButton", "input": "reload"})
    hud.add("vornas", "Vornas", "hud", [VORNAS.ui_rect(), image(PLATE, raycast=False)], active=False)
    hud.add("vornas_count", "VornasCount", "vornas", [rect((34, 0), (70, 38)), text("x0", 26, TEXT, 5)])
    hud.add("vornas_label", "VornasLabel", "vornas", [rect((-34, 0), (76, 38)), text("VORNA", 16, DANGER, 3)])

    # The breath meter under the clock, shown while the player is under water.
    hud.add("breath", "BreathMeter", "hud", [{"type": "BreathMeter", "bar": "#breath_bar"}])
    hud.add("breath_bar", "BreathBar", "hud", [BREATH_BAR.ui_rect(), image(PLATE, raycast=False)], active=False)
    hud.add("breath_fill", "BreathFill", "breath_bar",
            [stretch(3), image([0.55, 0.85, 1, 1], raycast=False, fillMethod=1, fillOrigin=0, fillAmount=1)])
    hud.add("breath_label", "BreathLabel", "breath_bar", [rect((0, -19), (200, 20)), text("BREATH", 15, TEXT_DIM)])

    # Vorna's life under the breath meter, shown while one is out (her AI fills its first child).
    hud.add("vorna_life", "VornaLife", "hud", [VORNA_LIFE.ui_rect(), image(PLATE, raycast=False)], active=False)
    hud.add("vorna_life_fill", "VornaLifeFill", "vorna_life",
            [stretch(3), image(DANGER, raycast=False, fillMethod=1, fillOrigin=0, fillAmount=1)])
    hud.add("vorna_life_label", "VornaLifeLabel", "vorna_life", [rect((0, -20), (200, 20)), text("VORNA", 15, DANGER)])

    # In the middle, above the sights: the exit hint, the cash pop-up ("+50"; its first child's
    # first child holds the text) and the mission title, shown by the level controller at the start
    # and gone after four seconds. The survival warm-up reads below the sights.
    hud.add("exit_hint", "ExitHint", "hud", [rect((0, 140), (640, 54)), image(PLATE, raycast=False)], active=False)
    hud.add("exit_hint_text", "ExitHintText", "exit_hint",
            [stretch(4), text("TARGET REACHED! GET TO THE GREEN EXIT", 26, [0.45, 1, 0.45, 1])])
    # Over the exit hint, under Vorna's life: the lost kid's hint, shown for ten seconds as the player
    # walks past the spot where he went missing (on the screen, so it reads from wherever he comes;
    # below the sights the touch controls take the width).
    hud.add("kid_hint", "KidHint", "hud", [rect((0, 190), (640, 40)), image(PLATE, raycast=False)], active=False)
    hud.add("kid_hint_text", "KidHintText", "kid_hint",
            [stretch(3), text("A KID IS LOST HERE. TAKE HIM TO THE GREEN LIGHT", 22, [0.5, 1.0, 0.55, 1])])
    hud.add("cash_popup", "CashPopup", "hud", [rect((0, 80), (220, 60)), {"type": "delay", "bodyStayTime": 1}],
            active=False)
    hud.add("cash_popup_frame", "CashPopupFrame", "cash_popup", [stretch()])
    hud.add("cash_popup_text", "CashPopupText", "cash_popup_frame", [stretch(), text("+50", 44, GOLD)])
    hud.add("begin", "Begin", "hud", [rect((0, 60), (600, 160)), image([0.11, 0.14, 0.25, 0.9], raycast=False),
                                      {"type": "delay", "bodyStayTime": 4}], active=False)
    hud.add("begin_frame", "BeginFrame", "begin", [stretch(10)])
    hud.add("begin_title", "BeginTitle", "begin_frame", [stretch(), text("", 30, TEXT)])
    hud.add("begin_edge", "BeginEdge", "begin",
            [rect((0, 0), (0, 5), (0, 1), (0.5, 1), (1, 1)), image(menus.PANEL_EDGE, raycast=False)])

    end_panel(hud, "win", "Win", "YOU ESCAPED!", "The money is yours.", True)
    end_panel(hud, "lose", "Lose", "CAUGHT!", "Out of time, or out of luck.", False)
    return hud


def level_exit():
    gate = Scene("The level exit: a green gate, hidden by its zone before the first frame and shown by "
                 "the level controller once the gold target is reached. Walking in wins the level. "
                 "Written by scripts/gen-level.py.")

    def box(oid, name, parent, pos, scale, color, emissive=False):
        mat = {"shader": "Standard", "colors": {"_Color": color}}
        if emissive:
            mat["colors"]["_Color"] = [min(1, c * 1.2) for c in color]
        gate.add(oid, name, parent, [{"type": "MeshRenderer", "mesh": "cube", "materials": [mat]}],
                 transform={"position": pos, "scale": scale})

    gate.add("exit", "Exit")
    box("post_left", "PostLeft", "exit", [-1.4, 1.5, 0], [0.3, 3, 0.3], [0.15, 0.75, 0.25])
    box("post_right", "PostRight", "exit", [1.4, 1.5, 0], [0.3, 3, 0.3], [0.15, 0.75, 0.25])
    box("lintel", "Lintel", "exit", [0, 3.1, 0], [3.1, 0.35, 0.35], [0.15, 0.75, 0.25])
    box("pad", "Pad", "exit", [0, 0.03, 0], [2.6, 0.06, 2.6], [0.35, 1, 0.45], emissive=True)
    gate.add("zone", "ExitZone", "exit", [
        {"type": "BoxCollider", "size": [2.6, 3, 2.6], "center": [0, 1.5, 0], "isTrigger": True},
        {"type": "detectexit"}])
    return gate


def cash():
    bundle = Scene("A bundle of cash: 50 gold on the park, 100 on the other maps, taken by the player's "
                   "body. Free mode removes it. Written by scripts/gen-level.py.")
    # its pick-up sits on a layer the use action and the NPCs' sight pass through, so it never
    # hides the drawer it lies in from the use action
    bundle.add("cash", "Cash", layer=2, components=[
        {"type": "SphereCollider", "radius": 0.7, "center": [0, 0.5, 0], "isTrigger": True},
        {"type": "CashPickup"},
        {"type": "wave", "money": True, "moneybase": True}])
    bundle.add("notes", "Notes", "cash", [
        {"type": "MeshRenderer", "mesh": "cube",
         "materials": [{"shader": "Standard", "colors": {"_Color": [0.35, 0.75, 0.35]}, "textures": {"_MainTex": "tex:fabric"}}]}],
        transform={"position": [0, 0.35, 0], "rotation": [0, 25, 0], "scale": [0.5, 0.22, 0.3]})
    bundle.add("band", "Band", "notes", [
        {"type": "MeshRenderer", "mesh": "cube", "materials": [{"shader": "Standard", "colors": {"_Color": GOLD[:3]}}]}],
        transform={"scale": [0.2, 1.05, 1.05]})
    return bundle


def page():
    """The level's page: a sheet of lined paper that pageposition lays flat at one of the map's three
    spots (its own x and y lie along the floor, its z up or down). It shows in the dark (unlit) and the
    use action takes it: its collider is a trigger on a layer the use ray meets, thick enough to aim at."""
    sheet = Scene("The level's page, hidden at one of the map's three spots and taken with the use action "
                  "(\"Page\" = 1). Written by scripts/gen-level.py.")
    sheet.add("page", "Page", tag="Usable", components=[
        {"type": "BoxCollider", "size": [0.34, 0.42, 0.16], "isTrigger": True},
        {"type": "pageposition"},
        {"type": "PagePickup", "pickupSound": "clip:drawer_close"}])
    sheet.add("paper", "Paper", "page", [
        {"type": "MeshRenderer", "mesh": "cube", "materials": [{"shader": "Unlit", "colors": {"_Color": [0.93, 0.9, 0.8]}}]}],
        transform={"scale": [0.21, 0.297, 0.004]})
    for i in range(6):  # handwriting: dark lines across the sheet, proud of both faces
        sheet.add("line%d" % i, "Line", "page", [
            {"type": "MeshRenderer", "mesh": "cube", "materials": [{"shader": "Unlit", "colors": {"_Color": [0.2, 0.2, 0.3]}}]}],
            transform={"position": [-0.01 * (i % 2), 0.1 - 0.04 * i, 0], "scale": [0.16 - 0.02 * (i % 3), 0.006, 0.006]})
    return sheet


SHADOW = (1.5, -1.5)  # a read-out's dark copy lies this many units down and to the right


def shadowed_readout(r, oid, name, component, box, align, font, color=None, extra=None, pad=8):
    """A read-out on `box` and, as its child, a dark copy a little down and to the right that keeps
    it readable over bright ground (entry 1 of its owner's list of texts, which mirrors it)."""
    at, anchor = box.text_point(align, pad)
    fields = dict(readout_fields(box, font), **(extra or {}))
    own = dict({"type": component}, **({"textColor": color} if color else {}), **fields)
    r.add(oid, name, components=[screen_text(anchor, offset=at), own])
    shadow = (at[0] + SHADOW[0], at[1] + SHADOW[1])
    r.add(oid + "_shadow", name + "Shadow", oid,
          [screen_text(anchor, offset=shadow), dict({"type": component, "textColor": [0, 0, 0, 0.85]}, **fields)],
          transform={"position": [0, 0, -1]})


def wave_readout():
    """The survival kill count, on its plate under the vitals at the top left."""
    r = Scene("The KillReadout a WaveManager makes at start. Written by scripts/gen-level.py.")
    shadowed_readout(r, "kills", "KillReadout", "WaveText", KILL_PLATE, "left", 0.032, [1, 0.45, 0.35, 1])
    screen_plate(r, "kills_plate", "KillReadoutPlate", "kills", KILL_PLATE)
    return r


def warmup_readout():
    """The survival warm-up ("ZOMBIES IN 30"), in the middle just below the sights, clear of the
    mission title above them and of the touch controls at the lower corners."""
    r = Scene("The WarmupReadout a WaveManager makes at start. Written by scripts/gen-level.py.")
    fields = {"horizontalOffset": 0.5, "verticalOffset": 0.42, "verticalOffsetAmt": 0.42, "fontScale": 0.045}
    r.add("warmup", "WarmupReadout", components=[screen_text(4), dict({"type": "WarmupText", "textColor": [1, 0.85, 0.3, 1]},
                                                                   **fields)])
    r.add("warmup_shadow", "WarmupReadoutShadow", "warmup",
          [screen_text(4, offset=SHADOW), dict({"type": "WarmupText", "textColor": [0, 0, 0, 0.8]}, **fields)],
          transform={"position": [0, 0, -1]})
    return r


def vital_readout(oid, name, component, box, font):
    """A vital's number for the overlay's plates (no prefix: the chip names it)."""
    r = Scene("The level's %s, on its plate at the top left. Written by scripts/gen-level.py." % name)
    shadowed_readout(r, oid, name, component, box, "center", font, extra={"prefix": ""})
    return r


def main():
    global TEMPLATES
    args = sys.argv[1:]
    if args:
        if len(args) != 2 or args[0] != "--out":
            sys.exit("usage: scripts/gen-level.py [--out DIR]")
        TEMPLATES = os.path.join(args[1], "templates")
    os.makedirs(TEMPLATES, exist_ok=True)
    level_hud().write(os.path.join(TEMPLATES, "levelHud.json"))
    level_exit().write(os.path.join(TEMPLATES, "levelExit.json"))
    cash().write(os.path.join(TEMPLATES, "cash.json"))
    page().write(os.path.join(TEMPLATES, "page.json"))
    vital_readout("health", "HealthReadout", "HealthReadout", HP_PLATE, 0.04).write(
        os.path.join(TEMPLATES, "levelHealthReadout.json"))
    vital_readout("hunger", "HungerReadout", "HungerReadout", FOOD_PLATE, 0.034).write(
        os.path.join(TEMPLATES, "levelHungerReadout.json"))
    vital_readout("thirst", "ThirstReadout", "ThirstReadout", DRINK_PLATE, 0.034).write(
        os.path.join(TEMPLATES, "levelThirstReadout.json"))
    wave_readout().write(os.path.join(TEMPLATES, "waveReadout.json"))
    warmup_readout().write(os.path.join(TEMPLATES, "warmupReadout.json"))

if __name__ == "__main__":
    main()
