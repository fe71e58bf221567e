"""Robot: a boxy steel machine with a glowing visor and an antenna; its attack fires from the arm."""

from escmodels import clips, humanoid
from escmodels import materials as M

PREVIEW = {"poses": [("walk", 0.25), ("shoot", 0.3)]}


def build():
    body = humanoid.Proportions(height=1.85, shoulder=0.12, chest_width=0.24, chest_depth=0.15,
                                arm=0.03, leg=0.042, head=0.13, waist=0.7)
    look = humanoid.Look(skin=M.pal("robot_dark"), shirt=M.pal("robot_body"),
                         pants=M.pal("robot_dark"), shoes=M.pal("robot_body"),
                         eyes=M.pal("robot_glow"), eye_glow=True, shape="box", texture="metal",
                         hair_style="bald", sleeves="long")
    humanoid.character(body, look, clips.NPC)
