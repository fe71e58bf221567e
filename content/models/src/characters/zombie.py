"""Zombie, the first look: a green-skinned man in a torn blue shirt and jeans, hunched."""

from escmodels import clips, humanoid
from escmodels import materials as M

PREVIEW = {"poses": [("walk", 0.25), ("shoot", 0.5), ("die", 1.0), ("crawling", 0.25)]}


def build():
    body = humanoid.Proportions(height=1.76, hunch=0.04, arm=0.024, chest_width=0.19)
    look = humanoid.Look(skin=M.pal("skin_zombie"), shirt=M.pal("cloth_blue"), pants=M.pal("denim"),
                         hair=M.pal("hair_black"), hair_style="short", sleeves="short",
                         texture="rotten", torn=True, eyes=M.pal("eye_zombie"), eye_glow=True)
    humanoid.character(body, look, clips.ZOMBIE)
