"""The player's own body: seen as legs and a shadow in first person, whole in third person.

"Body" is the whole body; "Accessories" (a backpack) is a second skinned mesh on the same
skeleton that the game shows only in third person. Carries the player's movement clips
("idle2", "crouchidle", the strafes, "jump") and the fists ("punch", "uppercut", "block", "kick").
"""

from escmodels import clips, humanoid
from escmodels import materials as M

PREVIEW = {"poses": [("idle2", 0.5), ("crouchstraferight", 0.25), ("punch", 0.4), ("kick", 0.4)]}


def build():
    body = humanoid.Proportions(height=1.8, chest_width=0.215, arm=0.032)
    look = humanoid.Look(skin=M.pal("skin_light"), shirt=(0.2, 0.33, 0.28), pants=M.pal("denim"),
                         hair=M.pal("hair_brown"), hair_style="short", sleeves="long",
                         hat=(0.45, 0.3, 0.18), extras=[humanoid.belt])
    arm, dims, mats, _ = humanoid.character(body, look, clips.PLAYER)
    acc = humanoid.Parts(uv_scale=0.35)
    humanoid.backpack(acc, dims, mats)
    humanoid.bind(acc.object("Accessories"), arm)
