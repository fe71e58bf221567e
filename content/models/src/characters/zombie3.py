"""Zombie, the third look: a heavy-set worker in a cap, a yellow work shirt and brown trousers."""

from escmodels import clips, humanoid
from escmodels import materials as M

PREVIEW = {"poses": [("walk", 0.25), ("shoot", 0.5)]}


def build():
    body = humanoid.Proportions(height=1.8, hunch=0.05, belly=0.05, chest_width=0.23, arm=0.034,
                                leg=0.05, shoulder=0.11)
    look = humanoid.Look(skin=M.pal("skin_zombie_dark"), shirt=M.pal("cloth_yellow"),
                         pants=M.pal("cloth_brown"), hair_style="cap", hat=M.pal("cloth_red"),
                         sleeves="short", texture="rotten", torn=True, eyes=M.pal("eye_zombie"),
                         eye_glow=True, extras=[humanoid.belt, humanoid.boots])
    humanoid.character(body, look, clips.ZOMBIE)
