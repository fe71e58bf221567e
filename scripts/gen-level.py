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
FOOD_CHIP = [0.93, 0.56, 0.16, 1]
DRINK_CHIP = [0.22, 0.56, 0.95, 1]
PEE = [0.98, 0.88, 0.22, 1]
GOLD = [1, 0.86, 0.3, 1]
CLOCK = [1, 1, 1, 1]
TOP_LEFT = (0, 1)
TOP_RIGHT = (1, 1)
TOP = (0.5, 1)


def screen_text(anchor, font=None, color=None):
    """A screen text: its reader places and sizes it from the screen each frame. A soft shadow keeps
    it readable where it leaves its plate."""
    c = {"type": "ScreenText", "anchor": anchor, "effect": 1, "effectDistance": 1.5}
    if anchor in (1, 2):
        c["alignment"] = anchor  # lines centred under a centred point, right-aligned to a right one
    if color:
        c["color"] = color
    return c


def screen_plate(scene, oid, name, parent, point, inset, active=True):
    """A dark plate behind screen texts, itself a screen image (screen texts and images are drawn
    under the canvases, by depth): `point` in fractions of the screen, `inset` [x, y, w, h] pixels
    from it, y up. Its tint is halved (a screen image doubles its tint)."""
    tint = [c / 2 for c in PLATE]
    return scene.add(oid, name, parent, [{"type": "ScreenImage", "texture": "tex:white", "color": tint,
                                          "pixelInset": inset}],
                     active=active, transform={"position": [point[0], point[1], -2]})


def chip(hud, oid, name, parent, caption, color, pos, size):
    hud.add(oid, name, parent, [rect(pos, size, TOP_LEFT, TOP_LEFT), image(color, raycast=False)])
    hud.add(oid + "_label", name + "Label", oid, [stretch(2), text(caption, 15, menus.TEXT_DARK)])


def bar(hud, oid, name, parent, pos, size, fill_color, caption, chip_color, chip_width=64):
    """A bar with a plate behind it: its FIRST child is the fill (the readers set its amount), then a
    chip with the caption to its left."""
    hud.add(oid, name, parent, [rect(pos, size, TOP_LEFT, TOP_LEFT), image(PLATE, raycast=False)])
    hud.add(oid + "_fill", name + "Fill", oid,
            [stretch(4), image(fill_color, raycast=False, fillMethod=1, fillOrigin=0, fillAmount=1)])
    hud.add(oid + "_outline", name + "Outline", oid,
            [rect((0, 0), (0, 2), (0, 0), (0.5, 0), (1, 0)), image([1, 1, 1, 0.35], raycast=False)])
    chip(hud, oid + "_chip", name + "Chip", parent, caption, chip_color, (pos[0] - chip_width - 6, pos[1]),
         (chip_width, size[1]))


def result_row(hud, prefix, panel_name, parent, caption, y):
    hud.add(prefix + "_label", panel_name + caption.title() + "Label", parent,
            [rect((-150, y), (240, 44)), text(caption, 26, TEXT_DIM, 3)])
    return hud.add(prefix + "_value", panel_name + caption.title() + "Value", parent,
                   [rect((120, y), (260, 44)), text("", 30, TEXT, 5)])


def end_panel(hud, oid, name, title, subtitle, won):
    """An end-of-level panel: a dim over the level, a card with the results and its buttons. The win
    panel offers the next day; the lose panel only retries or leaves."""
    prefix = oid
    hud.add(oid, name, "hud", [stretch(), image([0, 0, 0, 0.55])], active=False)
    card = panel(hud, oid + "_card", name + "Card", oid, size=(700, 500))
    hud.add(oid + "_title", name + "Title", card, [rect((0, 190), (640, 70)), text(title, 54, ACCENT if won else DANGER)])
    hud.add(oid + "_subtitle", name + "Subtitle", card, [rect((0, 135), (640, 40)), text(subtitle, 24, TEXT_DIM)])
    kills = result_row(hud, prefix + "_kills", name, card, "KILLS", 70)
    gold = result_row(hud, prefix + "_gold", name, card, "GOLD", 20)
    time = result_row(hud, prefix + "_time", name, card, "TIME", -30)
    hud.objects[[o["id"] for o in hud.objects].index(oid)]["components"].append(
        {"type": "Final", "pause": "#pause_button", "Kills": "#" + kills, "Gold": "#" + gold, "TimeText": "#" + time,
         "Dinocounter": "#clock", "interstitialAds": "#interstitials"})
    cap = "Win" if won else "Lose"
    if won:
        button(hud, oid + "_menu", cap + "MenuButton", card, "MENU", oid, "Final.BackMenu", pos=(-225, -165),
               size=(190, 88), color=QUIET, caption_color=TEXT)
        button(hud, oid + "_retry", cap + "RetryButton", card, "RETRY", oid, "Final.Retry", pos=(-15, -165),
               size=(190, 88), color=SECOND, caption_color=TEXT)
        button(hud, oid + "_next", cap + "NextButton", card, "NEXT DAY", oid, "Final.NextLevel", pos=(215, -165),
               size=(230, 88))
    else:
        button(hud, oid + "_menu", cap + "MenuButton", card, "MENU", oid, "Final.BackMenu", pos=(-130, -165),
               size=(230, 88), color=QUIET, caption_color=TEXT)
        button(hud, oid + "_retry", cap + "RetryButton", card, "TRY AGAIN", oid, "Final.Retry", pos=(130, -165),
               size=(230, 88))


def level_hud():
    hud = Scene("The level's head-up display and referee, the same on every map. The scene gives the "
                "level controller (on Clock) the player's weapons and the exit, and the player the "
                "objects it drives. Written by scripts/gen-level.py.")
    hud.add("hud", "HUD", components=[
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1, "sortOrder": 10},
        {"type": "UiRect"}])
    hud.add("interstitials", "Interstitials", "hud", [{"type": "InterstitialAds"}])

    # The clock at the top centre, on a plate; the level controller lives on it.
    screen_plate(hud, "clock_plate", "ClockPlate", "hud", (0.5, 1), [-125, -56, 250, 44])
    hud.add("clock", "Clock", "hud", [
        screen_text(1),
        {"type": "DinosaurCount", "lose": "#lose", "win": "#win", "begin": "#begin", "textColor": CLOCK,
         "horizontalOffset": 0.5, "verticalOffset": 0.972, "fontScale": 0.044}])

    # Score and target at the top right, left of the pause button.
    screen_plate(hud, "score_plate", "ScorePlate", "hud", (1, 1), [-396, -104, 300, 92])
    hud.add("gold_text", "GoldText", "hud", [
        screen_text(2), {"type": "GoldText", "textColor": GOLD, "horizontalOffset": 0.915, "verticalOffset": 0.972,
                         "fontScale": 0.038}])
    hud.add("target_text", "TargetText", "hud", [
        screen_text(2), {"type": "Goldtext2", "textColor": TEXT_DIM, "horizontalOffset": 0.915,
                         "verticalOffset": 0.925, "fontScale": 0.026}])
    pause = button(hud, "pause_button", "PauseButton", "hud", "II", "pause_button", "HudButton.Press",
                   pos=(-16, -12), size=(72, 72), anchor=TOP_RIGHT, pivot=TOP_RIGHT, color=QUIET, font=34,
                   caption_color=TEXT)
    hud.objects[[o["id"] for o in hud.objects].index(pause)]["components"].append(
        {"type": "HudButton", "input": "pause"})

    # Health, food, drink and pee at the top left: chips, plates and bars. The numbers are the
    # player's read-outs (healthReadout, hungerReadout, thirstReadout), placed over the plates.
    bar(hud, "health_bar", "HealthBar", "hud", (90, -14), (300, 36), HEALTH, "HP", HEALTH_CHIP)
    screen_plate(hud, "health_plate", "HealthPlate", "hud", (0, 1), [396, -50, 80, 36])
    screen_plate(hud, "food_plate", "FoodPlate", "hud", (0, 1), [90, -88, 96, 30])
    chip(hud, "food_chip", "FoodChip", "hud", "FOOD", FOOD_CHIP, (20, -58), (64, 30))
    screen_plate(hud, "drink_plate", "DrinkPlate", "hud", (0, 1), [90, -124, 96, 30])
    chip(hud, "drink_chip", "DrinkChip", "hud", "DRINK", DRINK_CHIP, (20, -94), (64, 30))
    bar(hud, "pee_bar", "PeeBar", "hud", (90, -130), (160, 22), PEE, "PEE", PEE)

    # Slow motion: one of the two icons shows; the survival count of Vornas.
    for oid, name, caption, color, shown in (("bullet_on", "BulletOn", "SLOW-MO ON", [0.3, 0.9, 1, 1], False),
                                             ("bullet_off", "BulletOff", "SLOW-MO", [0.5, 0.52, 0.6, 1], True)):
        hud.add(oid, name, "hud", [rect((-16, -116), (150, 34), TOP_RIGHT, TOP_RIGHT), image(PLATE, raycast=False)],
                active=shown)
        hud.add(oid + "_label", name + "Label", oid, [stretch(2), text(caption, 18, color)])
    hud.add("vornas", "Vornas", "hud", [rect((-16, -158), (150, 40), TOP_RIGHT, TOP_RIGHT), image(PLATE, raycast=False)],
            active=False)
    hud.add("vornas_count", "VornasCount", "vornas", [rect((30, 0), (80, 40)), text("x0", 28, TEXT, 5)])
    hud.add("vornas_label", "VornasLabel", "vornas", [rect((-30, 0), (80, 40)), text("VORNA", 16, DANGER, 3)])

    # The reload button beside the slow-motion icon, above the touch buttons' arc.
    reload_button = button(hud, "reload_button", "ReloadButton", "hud", "RELOAD", "reload_button", "HudButton.Press",
                           pos=(-176, -112), size=(130, 42), anchor=TOP_RIGHT, pivot=TOP_RIGHT, color=QUIET, font=20,
                           caption_color=TEXT)
    hud.objects[[o["id"] for o in hud.objects].index(reload_button)]["components"].append(
        {"type": "HudButton", "input": "reload"})

    # The breath meter under the clock, shown while the player is under water.
    hud.add("breath", "BreathMeter", "hud", [{"type": "BreathMeter", "bar": "#breath_bar"}])
    hud.add("breath_bar", "BreathBar", "hud", [rect((0, -66), (260, 18), TOP, TOP), image(PLATE, raycast=False)],
            active=False)
    hud.add("breath_fill", "BreathFill", "breath_bar",
            [stretch(3), image([0.55, 0.85, 1, 1], raycast=False, fillMethod=1, fillOrigin=0, fillAmount=1)])
    hud.add("breath_label", "BreathLabel", "breath_bar", [rect((0, -20), (200, 22)), text("BREATH", 16, TEXT_DIM)])

    # Vorna's life under the clock, shown while one is out (her AI fills its first child).
    hud.add("vorna_life", "VornaLife", "hud", [rect((0, -96), (320, 20), TOP, TOP), image(PLATE, raycast=False)],
            active=False)
    hud.add("vorna_life_fill", "VornaLifeFill", "vorna_life",
            [stretch(3), image(DANGER, raycast=False, fillMethod=1, fillOrigin=0, fillAmount=1)])
    hud.add("vorna_life_label", "VornaLifeLabel", "vorna_life", [rect((0, -20), (200, 22)), text("VORNA", 16, DANGER)])

    # The exit hint and the cash pop-up ("+50"; its first child's first child holds the text).
    hud.add("exit_hint", "ExitHint", "hud", [rect((0, 170), (640, 54)), image(PLATE, raycast=False)], active=False)
    hud.add("exit_hint_text", "ExitHintText", "exit_hint",
            [stretch(4), text("TARGET REACHED! GET TO THE GREEN EXIT", 26, [0.45, 1, 0.45, 1])])
    hud.add("cash_popup", "CashPopup", "hud", [rect((0, 110), (220, 60)), {"type": "delay", "bodyStayTime": 1}],
            active=False)
    hud.add("cash_popup_frame", "CashPopupFrame", "cash_popup", [stretch()])
    hud.add("cash_popup_text", "CashPopupText", "cash_popup_frame", [stretch(), text("+50", 44, GOLD)])

    # The mission title: shown by the level controller at the start, gone after four seconds.
    hud.add("begin", "Begin", "hud", [rect((0, 40), (820, 230)), image([0.11, 0.14, 0.25, 0.9], raycast=False),
                                      {"type": "delay", "bodyStayTime": 4}], active=False)
    hud.add("begin_frame", "BeginFrame", "begin", [stretch(14)])
    hud.add("begin_title", "BeginTitle", "begin_frame", [stretch(), text("", 40, TEXT)])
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
    bundle.add("cash", "Cash", components=[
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


def wave_readout(oid, name, component, position, anchor, font, color):
    """A wave read-out: the main text and, as its child, a dark copy two pixels down-right that keeps
    it readable over bright ground (entry 1 of the manager's list of texts)."""
    r = Scene("The %s a WaveManager makes at start. Written by scripts/gen-level.py." % name)
    fields = {"horizontalOffset": position[0], "verticalOffset": position[1], "fontScale": font}
    extra = {"verticalOffsetAmt": position[1]} if component == "WarmupText" else {}
    r.add(oid, name, components=[screen_text(anchor), dict({"type": component, "textColor": color}, **fields, **extra)])
    shadow = dict(fields, horizontalOffset=position[0] + 0.0016, verticalOffset=position[1] - 0.003)
    if component == "WarmupText":
        shadow["verticalOffsetAmt"] = shadow["verticalOffset"]
    r.add(oid + "_shadow", name + "Shadow", oid, [screen_text(anchor), dict({"type": component, "textColor": [0, 0, 0, 0.8]},
                                                                            **shadow)],
          transform={"position": [0, 0, -1]})
    if component == "WaveText":
        screen_plate(r, oid + "_plate", name + "Plate", oid, (1, 1), [-396, -140, 300, 34])
    return r


def vital_readout(oid, name, component, position, font):
    """A vital's number for the overlay's plates (no prefix: the chip names it), with a dark copy two
    pixels down-right as its child (entry 1 of the player's list, which mirrors the number)."""
    r = Scene("The level's %s, on its plate at the top left. Written by scripts/gen-level.py." % name)
    fields = {"prefix": "", "horizontalOffset": position[0], "verticalOffset": position[1], "fontScale": font}
    r.add(oid, name, components=[screen_text(0), dict({"type": component}, **fields)])
    r.add(oid + "_shadow", name + "Shadow", oid,
          [screen_text(0), dict({"type": component, "textColor": [0, 0, 0, 0.85]}, **dict(fields, horizontalOffset=position[0] + 0.0016,
                                                                          verticalOffset=position[1] - 0.003))],
          transform={"position": [0, 0, -1]})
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
    vital_readout("health", "HealthReadout", "HealthReadout", (0.315, 0.972), 0.04).write(
        os.path.join(TEMPLATES, "levelHealthReadout.json"))
    vital_readout("hunger", "HungerReadout", "HungerReadout", (0.078, 0.915), 0.034).write(
        os.path.join(TEMPLATES, "levelHungerReadout.json"))
    vital_readout("thirst", "ThirstReadout", "ThirstReadout", (0.078, 0.865), 0.034).write(
        os.path.join(TEMPLATES, "levelThirstReadout.json"))
    wave_readout("kills", "KillReadout", "WaveText", (0.915, 0.86), 2, 0.032, [1, 0.45, 0.35, 1]).write(
        os.path.join(TEMPLATES, "waveReadout.json"))
    wave_readout("warmup", "WarmupReadout", "WarmupText", (0.5, 0.66), 1, 0.06, [1, 0.85, 0.3, 1]).write(
        os.path.join(TEMPLATES, "warmupReadout.json"))


if __name__ == "__main__":
    main()
