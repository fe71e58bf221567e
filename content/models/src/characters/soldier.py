"""Soldier: the player's companion, in camouflage with a helmet, vest and boots."""

from escmodels import clips, humanoid
from escmodels import materials as M

PREVIEW = {"poses": [("run", 0.25), ("shoot", 0.3)]}


def build():
    body = humanoid.Proportions(height=1.8, chest_width=0.22, arm=0.032)
    camo = (M.pal("cloth_olive"), M.pal("cloth_brown"), M.pal("cloth_green"), (0.2, 0.2, 0.14))
    look = humanoid.Look(skin=M.pal("skin_mid"), shirt=M.pal("cloth_olive"),
                         pants=M.pal("cloth_olive"), texture="camo", camo=camo,
                         hair_style="helmet", hat=(0.26, 0.3, 0.18), sleeves="long",
                         extras=[humanoid.vest, humanoid.belt, humanoid.boots])
    humanoid.character(body, look, clips.NPC + ["crouchidle"])
