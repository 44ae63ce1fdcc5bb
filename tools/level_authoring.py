#!/usr/bin/env python3
"""Writes the runner's module and level assets (assets/modules, assets/levels).

Modules are authored below as compact tables; levels are lists of module ids.
Each level's endgamePosition/endgameRotation is computed from the chain of road
shapes it shows, so the endgame land sits just past the end of the track.
Run from the repository root:  python3 tools/level_authoring.py
"""
import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
SLOTS, SPAWN = 8, 2  # the scene's platformNumberTarget and playerSpawnOffsetPlatform

# End of each road shape in its own space: (x, y, z, yaw change in degrees).
R90, R45 = 28.64789, 57.29578
SHAPE_END = {
    "None": (0, 0, 45, 0), "Straight": (0, 0, 45, 0),
    "Left90": (-R90, 0, R90, -90), "Right90": (R90, 0, R90, 90),
    "Left45": (-16.78155, 0, 40.51423, -45), "Right45": (16.78155, 0, 40.51423, 45),
    "Up": (0, 6, 45, 0), "Down": (0, -6, 45, 0),
}


def item(kind, s, x):
    return {"dynamicObjectType": kind, "onPath": {"s": s, "x": x}, "objectLocalScale": [1, 1, 1]}


def monster(kind, s, x):
    return {"monsterOnRoadType": kind, "onPath": {"s": s, "x": x}, "monsterLocalScale": [1, 1, 1]}


def line(kind, x, s0, count, gap=2.5):
    return [item(kind, s0 + i * gap, x) for i in range(count)]


def module(mid, plane="Straight", left="None", right="None", full="None", jump=False, jumpDistance=2,
           items=None, monsters=None):
    m = {"kind": "module", "version": 1, "id": mid, "planeType": plane,
         "staticObjectLeft1": left, "staticObjectRight1": right, "staticFullRoad1": full,
         "hasJumpPad": jump, "jumpDistance": jumpDistance,
         "dynamicObjectDatas": items or []}
    if monsters:
        m["monsterOnRoadDatas"] = monsters
    return m


MODULES = [
    # Every level opens here: the runner starts three quarters along it, so it holds only
    # a short line of coins just ahead of the start.
    module("m_start", items=line("Money", 0, 38.5, 3)),
    module("m_straight_meat", items=line("Meat", 0, 5, 6) + line("Meat", -2, 28, 5)),
    module("m_straight_fish", items=line("Fish", 2, 5, 6) + line("Fish", -2, 26, 6)),
    module("m_straight_pig", items=line("Pig", -2, 5, 5) + line("Pig", 2, 26, 6)),
    module("m_straight_mixed", items=line("Meat", -2, 5, 4) + line("Fish", 0, 5, 4) + line("Pig", 2, 5, 4)
           + line("Money", 0, 30, 5)),
    module("m_left90_food", "Left90", items=line("Meat", -1.5, 6, 5) + line("Fish", 1.5, 26, 5)),
    module("m_right90_food", "Right90", items=line("Pig", 1.5, 6, 5) + line("Meat", -1.5, 26, 5)),
    module("m_left45_food", "Left45", items=line("Fish", 0, 6, 6) + line("Money", -2, 30, 4)),
    module("m_right45_food", "Right45", items=line("Meat", 0, 6, 6) + line("Money", 2, 30, 4)),
    module("m_up_food", "Up", items=line("Meat", -2, 5, 5) + line("Pig", 2, 25, 6)),
    module("m_down_food", "Down", items=line("Fish", 2, 5, 5) + line("Meat", -2, 25, 6)),
    module("m_half_barrier", left="Barrier", items=line("Meat", 2, 8, 8) + line("Money", -2, 32, 3)),
    module("m_half_pillar", right="Pillar", items=line("Fish", -2, 8, 8) + line("Money", 2, 32, 3)),
    module("m_half_hammer", left="Hammer", right="None", items=line("Pig", 2, 8, 8)),
    module("m_half_glove", left="None", right="PunchGlove", items=line("Meat", -2, 8, 8)),
    module("m_half_spin", left="SpinBarrier", right="Barrier2",
           items=line("Money", 0, 6, 5) + line("Fish", 0, 30, 5)),
    module("m_full_saw", full="Saw", items=line("Meat", -2, 4, 6) + line("Meat", 2, 30, 5)),
    module("m_full_chop", full="BarrierChop", items=line("Pig", 0, 4, 6) + line("Fish", 0, 30, 5)),
    module("m_full_spin", full="BarrierSpin", items=line("Fish", -2, 4, 6) + line("Meat", 2, 30, 5)),
    module("m_gate_food", full="GateFood", items=line("Meat", 0, 5, 6) + line("Pig", 0, 28, 6)),
    module("m_gate_damage", full="GateDamage", items=line("Meat", -2, 26, 7) + line("Fish", 2, 26, 7)),
    module("m_gate_health", full="GateHealth", items=line("Pig", -2, 26, 7) + line("Meat", 2, 26, 7)),
    module("m_gate_split", left="GateDamage", right="GateHealth",
           items=line("Meat", -2, 27, 6) + line("Fish", 2, 27, 6)),
    module("m_jumppad", jump=True, jumpDistance=1, items=line("Money", 0, 6, 6) + line("Meat", 0, 24, 5)),
    module("m_money_keys_magnet", items=[item("Magnet", 6, 0)] + line("Money", -2, 10, 8) + line("Money", 2, 10, 8)
           + [item("Key", 36, 0)]),
    module("m_pieces", items=line("AttackPiece", -2, 6, 6) + line("HealthPiece", 2, 6, 6)),
    module("m_obstacle_field", items=[item("Barrier", 12, -2), item("Pillar", 24, 2), item("Barrier2", 36, -2)]
           + line("Meat", 2, 6, 4) + line("Fish", -2, 20, 4) + line("Pig", 2, 32, 4)),
    module("m_bats", items=line("Meat", 2, 6, 8), monsters=[monster("Bat1", 22, -2)]),
    module("m_bats_strong", items=line("Fish", -2, 6, 8), monsters=[monster("Bat2", 18, 2), monster("Bat3", 34, 2)]),
    module("m_worms", items=line("Pig", 0, 6, 4) + line("Money", 0, 30, 4),
           monsters=[monster("Worm1", 20, -2.5), monster("Worm2", 20, 2.5)]),
    module("m_spiders", items=line("Meat", -2, 6, 6) + line("Meat", 2, 30, 4),
           monsters=[monster("Spider1", 18, 2), monster("Spider2", 32, -2)]),
    module("m_spiders_strong", items=line("Fish", 0, 6, 6),
           monsters=[monster("Spider3", 24, -2.5), monster("Worm3", 36, 2.5)]),
    module("m_runout", items=line("Money", 0, 8, 8)),
    # Flown over from the jump pad before it: a hazard field, its only pickups past the landing.
    module("m_jump_over", full="BarrierChop",
           items=[item("Barrier2", 10, -2), item("Barrier2", 10, 2), item("Pillar", 33, 0)]
           + [item("Money", 43.4, 0), item("Money", 44.6, 0)]),
    module("m_magnet_coins", items=[item("Magnet", 5, 0)] + line("Money", -3, 12, 6) + line("Money", 0, 12, 6)
           + line("Money", 3, 12, 6) + line("Meat", 0, 32, 4)),
    module("m_key_glove", right="PunchGlove",
           items=line("Money", -2, 8, 5) + [item("Key", 22.5, -2)] + line("Pig", -2, 30, 5)),
    module("m_coin_slalom", items=[item("Barrier", 12, -2)] + line("Money", 2, 8, 4)
           + [item("BarrierSpin", 24, 2)] + line("Money", -2, 20, 4)
           + [item("Pillar", 36, -2)] + line("Money", 2, 32, 4)),
    module("m_saw_key", full="Saw", items=line("Fish", 0, 4, 5) + [item("Key", 36, 0)] + line("Money", 0, 39, 2)),
    module("m_pillar_pair_magnet", left="Pillar", right="Barrier",
           items=line("Meat", 0, 4, 5) + [item("Magnet", 30, 0)] + line("Money", -2, 33, 4) + line("Money", 2, 33, 4)),
]

FOOD = ["m_straight_meat", "m_straight_fish", "m_straight_pig", "m_straight_mixed"]
TURNS = ["m_left90_food", "m_right90_food", "m_left45_food", "m_right45_food"]
SLOPES = ["m_up_food", "m_down_food"]
OBSTACLES = ["m_half_barrier", "m_half_pillar", "m_half_hammer", "m_half_glove", "m_half_spin", "m_obstacle_field"]
FULL = ["m_full_saw", "m_full_chop", "m_full_spin"]
GATES = ["m_gate_food", "m_gate_damage", "m_gate_health", "m_gate_split"]
MONSTERS = ["m_bats", "m_bats_strong", "m_worms", "m_spiders", "m_spiders_strong"]
EXTRA = ["m_money_keys_magnet", "m_pieces", "m_magnet_coins", "m_coin_slalom"]
KEYS = ["m_key_glove", "m_saw_key", "m_money_keys_magnet"]
HARD = ["m_coin_slalom", "m_pillar_pair_magnet", "m_saw_key", "m_key_glove"]
JUMP = ["m_jumppad", "m_jump_over"]  # a pad and the field it throws the runner over, always together

# The first ten teach one thing each; every level ends on the run-out module.
LEVELS = [
    ["m_straight_meat", "m_straight_fish", "m_gate_food", "m_straight_pig", "m_straight_mixed", "m_runout"],
    ["m_straight_meat", "m_half_barrier", "m_straight_fish", "m_half_pillar", "m_straight_mixed", "m_runout"],
    ["m_straight_meat", "m_bats", "m_straight_pig", "m_half_barrier", "m_bats", "m_runout"],
    ["m_straight_fish", "m_left90_food", "m_jumppad", "m_jump_over", "m_right90_food", "m_runout"],
    ["m_straight_meat", "m_gate_health", "m_straight_pig", "m_gate_damage", "m_pieces", "m_runout"],
    ["m_straight_mixed", "m_full_saw", "m_key_glove", "m_straight_fish", "m_half_hammer", "m_runout"],
    ["m_straight_meat", "m_worms", "m_left45_food", "m_half_pillar", "m_worms", "m_runout"],
    ["m_straight_pig", "m_up_food", "m_half_barrier", "m_down_food", "m_money_keys_magnet", "m_runout"],
    ["m_straight_meat", "m_spiders", "m_right45_food", "m_full_chop", "m_spiders", "m_runout"],
    ["m_straight_mixed", "m_gate_split", "m_bats_strong", "m_left90_food", "m_full_spin", "m_worms", "m_runout"],
]


def random_level(index, rng):
    """Later levels: more hazards the higher the index, never two monster modules in a row.
    Every third level carries a key, every other one a jump pad over a hazard field."""
    hazard = min(0.35 + 0.02 * (index - 10), 0.75)
    count = 6 if index < 18 else 7
    mods = [rng.choice(FOOD)]
    if index % 2 == 0:
        mods += JUMP  # the pad at index 1: its landing is well before the end of the track
    if index % 3 == 0:
        mods.append(rng.choice(KEYS))
    while len(mods) < count - 1:
        r = rng.random()
        last = mods[-1]
        if r < hazard / 2 and last not in MONSTERS:
            mods.append(rng.choice(MONSTERS))
        elif r < hazard:
            mods.append(rng.choice(OBSTACLES + FULL + (HARD if index >= 20 else [])))
        elif r < hazard + 0.12:
            mods.append(rng.choice(GATES))
        elif r < hazard + 0.3:
            mods.append(rng.choice(TURNS + SLOPES))
        else:
            mods.append(rng.choice(FOOD + EXTRA))
    # A jump pad never sits on the last run module (it would throw the runner off the track).
    mods.append("m_runout")
    return mods


def endgame_pose(mods):
    """End of the last shown module, 12 further along its heading, first module at the origin."""
    shown = mods[:min(len(mods), SLOTS - SPAWN)]
    x = y = z = 0.0
    yaw = 0.0
    for mid in shown:
        plane = next(m["planeType"] for m in MODULES if m["id"] == mid)
        ex, ey, ez, dyaw = SHAPE_END[plane]
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        x += c * ex + s * ez
        z += -s * ex + c * ez
        y += ey
        yaw += dyaw
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    x += s * 12
    z += c * 12
    half = math.radians(yaw) / 2
    return [round(x, 4), round(y, 4), round(z, 4)], [0, round(math.sin(half), 6), 0, round(math.cos(half), 6)]


def main():
    os.makedirs(os.path.join(ROOT, "modules"), exist_ok=True)
    os.makedirs(os.path.join(ROOT, "levels"), exist_ok=True)
    for m in MODULES:
        with open(os.path.join(ROOT, "modules", m["id"] + ".json"), "w") as f:
            json.dump(m, f, indent=1)
            f.write("\n")
    rng = random.Random(7)
    levels = list(LEVELS)
    while len(levels) < 30:
        levels.append(random_level(len(levels), rng))
    ids = []
    for i, mods in enumerate(levels):
        # Whatever lies on a level's first module before the runner's start is behind it
        # or taken at once: the tables name a food module there, the start module replaces it.
        mods = ["m_start"] + mods[1:]
        lid = "level_%03d" % i
        ids.append(lid)
        pos, rot = endgame_pose(mods)
        level = {"kind": "level", "version": 1, "id": lid, "moduleSOs": mods,
                 "endgamePosition": pos, "endgameRotation": rot}
        with open(os.path.join(ROOT, "levels", lid + ".json"), "w") as f:
            json.dump(level, f, indent=1)
            f.write("\n")
    print("wrote %d modules and %d levels (config/GameConfigsSO.json lists the level ids: %s .. %s)"
          % (len(MODULES), len(ids), ids[0], ids[-1]))


if __name__ == "__main__":
    main()
