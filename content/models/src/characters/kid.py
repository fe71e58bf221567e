"""The kid: about 1.2 m, a big head under a cap, a striped T-shirt, shorts and trainers."""

from escmodels import clips, humanoid
from escmodels import materials as M

PREVIEW = {"poses": [("run", 0.25), ("crouchwalk", 0.25)]}


def build():
    body = humanoid.Proportions(height=1.2, head=0.19, leg_length=0.45, arm_length=0.34,
                                shoulder=0.1, chest_width=0.22, chest_depth=0.14, arm=0.034,
                                leg=0.05, neck=0.03)
    look = humanoid.Look(skin=M.pal("skin_light"), shirt=M.pal("cloth_red"),
                         pants=M.pal("cloth_blue"), shoes=M.pal("cloth_white"),
                         hair=M.pal("hair_blond"), hair_style="cap", hat=M.pal("cloth_green"),
                         sleeves="short", shorts=True, texture="stripes",
                         camo=(M.pal("cloth_red"), M.pal("cloth_white")))
    humanoid.character(body, look, clips.NPC + ["crouchidle"])
