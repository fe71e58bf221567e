"""Tarvik: the big scripted man bullets only stagger. Bald and bearded, a white vest, cargo trousers
and boots."""

from escmodels import clips, humanoid
from escmodels import materials as M

PREVIEW = {"poses": [("gshot", 0.3), ("walk", 0.25)]}


def build():
    body = humanoid.Proportions(height=1.86, shoulder=0.115, chest_width=0.235, chest_depth=0.14,
                                belly=0.035, arm=0.037, leg=0.052)
    look = humanoid.Look(skin=M.pal("skin_mid"), shirt=M.pal("cloth_white"),
                         pants=M.pal("cloth_olive"), hair=M.pal("hair_black"), hair_style="bald",
                         sleeves="none", extras=[humanoid.beard, humanoid.belt, humanoid.boots])
    humanoid.character(body, look, clips.NPC)
