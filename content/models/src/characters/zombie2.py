"""Zombie, the second look: a pale woman in a torn red dress, long hair, bare feet."""

from escmodels import clips, humanoid
from escmodels import materials as M

PREVIEW = {"poses": [("walk", 0.25), ("shoot", 0.5)]}


def build():
    body = humanoid.Proportions(height=1.66, hunch=0.03, shoulder=0.095, hip=0.055,
                                chest_width=0.19, waist=0.8, arm=0.028, leg=0.044)
    look = humanoid.Look(skin=M.pal("skin_zombie_pale"), shirt=M.pal("cloth_red"),
                         pants=M.pal("skin_zombie_pale"), shoes=M.pal("skin_zombie_dark"),
                         hair=M.pal("hair_brown"), hair_style="long", sleeves="none",
                         skirt=True, skirt_color=M.pal("cloth_red"), texture="rotten", torn=True,
                         eyes=M.pal("eye_zombie"), eye_glow=True)
    humanoid.character(body, look, clips.ZOMBIE)
