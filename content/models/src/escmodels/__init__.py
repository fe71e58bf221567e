"""Shared code for the game's models, authored as Blender scripts.

Only glb.py and sourcehash.py are plain Python (the stale-model check uses them without Blender);
every other module needs Blender's bpy.
"""
