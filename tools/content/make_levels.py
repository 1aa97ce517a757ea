#!/usr/bin/env python3
"""Writes assets/data/gamedata/levels.csv: the 60 career levels and their ball formations.

The CSV is the source designers edit; running this again overwrites those edits, so use it only to
re-cut the whole career. Formation positions are in formation-local units (one ball diameter) with
the formation's origin on the foot spot and +x towards the foot cushion (see assets/data/README.md).
Levels are (rule, balls, shot limit, points target, pocket points, blocked pockets, designer note).
"""
import math
import os
import random
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tablecsv import write_table  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "data", "gamedata", "levels.csv")

SPACING = 1.02  # racked balls a hair apart, so they never start in contact
ROW = SPACING * math.sqrt(3.0) / 2.0
CUE_START = (-22.286, 0.0)  # the head spot, 15.6 units behind the foot spot
OBJECT_BALLS = [1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15]  # every ball but the black


def fmt(v):
    r = round(v, 3)  # Python rounds halves to even
    if r == 0:
        r = 0.0
    s = f"{r:.3f}".rstrip("0").rstrip(".")
    return s


def formation(balls):
    """balls: list of (number, x, z); the cue ball comes first."""
    entries = [f"Ball ({n})|{fmt(x)},0.5,{fmt(z)}|1|0" for n, x, z in balls]
    return "#".join(entries)


def with_cue(objects, cue=CUE_START):
    return [(0, cue[0], cue[1])] + objects


def rack(row_counts, numbers, apex_x=0.0):
    """Rows grow along +x from the apex; each row is centred on z = 0."""
    spots = []
    for r, count in enumerate(row_counts):
        for j in range(count):
            spots.append((apex_x + r * ROW, (j - (count - 1) / 2.0) * SPACING))
    assert len(spots) == len(numbers)
    return [(n, x, z) for n, (x, z) in zip(numbers, spots)]


STANDARD_RACKS = [
    [1, 9, 2, 3, 8, 10, 11, 4, 12, 5, 6, 13, 7, 14, 15],
    [9, 1, 10, 2, 8, 11, 3, 12, 4, 13, 14, 5, 15, 6, 7],
    [2, 11, 3, 12, 8, 4, 5, 13, 6, 14, 7, 15, 1, 9, 10],
    [10, 2, 9, 3, 8, 1, 12, 4, 11, 5, 14, 6, 13, 7, 15],
]


def standard(variant):
    return with_cue(rack([1, 2, 3, 4, 5], STANDARD_RACKS[variant % len(STANDARD_RACKS)]))


def triangle(rows, apex_x=0.0):
    counts = list(range(1, rows + 1))
    return with_cue(rack(counts, OBJECT_BALLS[: sum(counts)], apex_x))


def rack14(apex_x=0.0):
    """A full five-row rack with the black's spot left open: fourteen balls, no black."""
    spots = rack([1, 2, 3, 4, 5], list(range(15)), apex_x)
    spots = [s for s in spots if s[0] != 4]  # position 4 is the middle of the third row
    return with_cue([(n, x, z) for n, (_, x, z) in zip(OBJECT_BALLS, spots)])


def diamond():
    return with_cue(rack([1, 2, 3, 2, 1], OBJECT_BALLS[:9]))


def line(count, start_x=-6.0, step=2.5, z=0.0):
    return with_cue([(OBJECT_BALLS[i], start_x + i * step, z) for i in range(count)])


# Pocket centres in formation units: corners at x = -33.357 and 11.071, sides at x = -11.143, z = +-11.143.
POCKET_CENTRES = [(px, pz) for px in (-33.357, -11.143, 11.071) for pz in (-11.143, 11.143)]


def scatter(count, seed, x_range=(-30.0, 9.5), z_limit=9.3, gap=1.8):
    """Balls spread over the bed, at least `gap` diameters apart, clear of the cue ball and the pocket mouths."""
    rnd = random.Random(seed)
    placed = []
    cue = CUE_START
    while len(placed) < count:
        x = rnd.uniform(*x_range)
        z = rnd.uniform(-z_limit, z_limit)
        if math.hypot(x - cue[0], z - cue[1]) < 3.0:
            continue
        if any(math.hypot(x - px, z - pz) < 3.0 for px, pz in POCKET_CENTRES):
            continue
        if all(math.hypot(x - px, z - pz) >= gap for px, pz in placed):
            placed.append((x, z))
    return with_cue([(OBJECT_BALLS[i], x, z) for i, (x, z) in enumerate(placed)])


def clusters(sizes, centres):
    """Small racks of 1, 3 or 6 balls at the given centres."""
    shapes = {1: [1], 2: [2], 3: [1, 2], 4: [1, 2, 1], 6: [1, 2, 3]}
    objects, k = [], 0
    for size, (cx, cz) in zip(sizes, centres):
        counts = shapes[size]
        for r, c in enumerate(counts):
            for j in range(c):
                objects.append((OBJECT_BALLS[k], cx + r * ROW, cz + (j - (c - 1) / 2.0) * SPACING))
                k += 1
    return with_cue(objects)


def pockets(corners, sides):
    """Points per pocket 1..6: 1, 3, 4, 6 are the corners, 2 and 5 the side pockets."""
    return f"{corners}|{sides}|{corners}|{corners}|{sides}|{corners}"


CASINOS = [
    # table, opponent cues (cycled), skill per level, opponent maximum levels
    dict(table=0, cues=["cue_starter"], skill=[1] * 12,
         max_level=[2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6]),
    dict(table=1, cues=["cue_oak", "cue_birch"], skill=[1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2],
         max_level=[6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12]),
    dict(table=2, cues=["cue_maple", "cue_cobalt"], skill=[2] * 12,
         max_level=[12, 13, 13, 14, 15, 15, 16, 17, 17, 18, 19, 20]),
    dict(table=1, cues=["cue_walnut", "cue_jade"], skill=[2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3],
         max_level=[20, 21, 22, 23, 24, 25, 25, 26, 27, 28, 29, 30]),
    dict(table=2, cues=["cue_ruby", "cue_tempest", "cue_monarch"], skill=[3] * 12,
         max_level=[30, 31, 32, 33, 35, 36, 37, 38, 40, 41, 43, 45]),
]

CUE_ORDER = ["cue_starter", "cue_oak", "cue_birch", "cue_maple", "cue_cobalt", "cue_walnut", "cue_jade",
             "cue_ember", "cue_ebony", "cue_ruby", "cue_tempest", "cue_onyx", "cue_monarch", "cue_aurora"]

S, O, P, N = "Standard", "Solo", "Simple", "NoGuideLine"

# (rule, formation, shots, points target, points per pocket, blocked pockets, designer note)
LEVELS = [
    # Dockside: first pots, then the three rules with a guide line, points and a first blocked pair.
    (O, line(3), 0, 0, None, None, "Solo: three balls in a row, pot them all"),
    (O, scatter(4, 2), 0, 0, None, None, "Solo: four balls spread out"),
    (P, triangle(3), 0, 0, None, None, "Simple: first match against the computer, clear the table first"),
    (O, scatter(6, 4), 0, 60, pockets(10, 10), None, "Solo: points, 10 a pocket, reach 60"),
    (P, triangle(3), 0, 0, None, "2|5", "Simple: the side pockets are blocked"),
    (O, scatter(6, 6), 10, 0, None, None, "Solo: six balls in ten shots; wins the Oak cue"),
    (S, standard(0), 0, 0, None, None, "Standard: first eight-ball match, solids against stripes"),
    (P, triangle(4), 0, 40, pockets(10, 20), None, "Simple: points race to 40, side pockets pay double"),
    (O, scatter(6, 9), 10, 0, None, "1|4", "Solo: six balls in ten shots, two corners blocked"),
    (S, standard(1), 0, 0, None, None, "Standard"),
    (P, diamond(), 0, 0, None, "5", "Simple: one side pocket blocked"),
    (S, standard(2), 0, 0, None, None, "Standard: Dockside final; wins the Birch cue"),
    # Copper Club: no aim guide (NoGuideLine) joins; the computer plays at skill 2.
    (N, triangle(3), 0, 0, None, None, "NoGuideLine: no aim guide, a small rack"),
    (O, scatter(8, 14), 0, 120, pockets(10, 20), None, "Solo: points to 120, side pockets pay 20"),
    (S, standard(3), 0, 0, None, None, "Standard"),
    (N, diamond(), 0, 0, None, None, "NoGuideLine: nine-ball diamond"),
    (P, triangle(4), 0, 50, pockets(10, 30), None, "Simple: points race to 50, sides pay 30"),
    (O, scatter(8, 18), 12, 0, None, "2|5", "Solo: eight balls in twelve shots, sides blocked"),
    (S, standard(0), 10, 0, None, "2|5", "Standard: sides blocked, win within ten visits"),
    (N, triangle(4), 0, 0, None, "3", "NoGuideLine: one corner blocked"),
    (O, scatter(8, 21), 9, 110, pockets(10, 30), None, "Solo: 110 points in nine shots, use the sides"),
    (P, clusters([3, 3, 4], [(-16.0, -4.0), (-16.0, 4.0), (2.0, 0.0)]), 0, 0, None, "1|6",
     "Simple: three clusters, two head corners blocked"),
    (N, triangle(4, apex_x=-1.0), 0, 60, pockets(10, 20), None, "NoGuideLine: points race to 60"),
    (S, standard(1), 0, 0, None, None, "Standard: Copper Club final; wins the Cobalt cue"),
    # Emerald Room: every rule and modifier, mixed.
    (S, standard(2), 0, 0, None, None, "Standard"),
    (N, triangle(4), 0, 60, pockets(10, 20), "2", "NoGuideLine: points race to 60 with a side blocked"),
    (O, scatter(10, 27), 14, 0, None, "1|4", "Solo: ten balls in fourteen shots, two corners blocked"),
    (P, rack14(), 0, 0, None, None, "Simple: fourteen balls, clear the table first"),
    (S, standard(3), 9, 0, None, "2|5", "Standard: sides blocked, win within nine visits"),
    (O, scatter(10, 30), 9, 150, pockets(10, 50), None, "Solo: 150 points in nine shots, sides pay 50"),
    (N, clusters([6, 6], [(-14.0, 0.0), (2.0, 0.0)]), 0, 0, None, "2|5", "NoGuideLine: two racks, sides blocked"),
    (S, standard(0), 0, 0, None, None, "Standard"),
    (P, triangle(4), 0, 60, pockets(20, 10), None, "Simple: points race to 60, corners pay double"),
    (O, scatter(12, 34), 16, 0, None, "3|6", "Solo: twelve balls in sixteen shots, two corners blocked"),
    (N, rack14(), 0, 0, None, None, "NoGuideLine: fourteen balls"),
    (S, standard(1), 0, 0, None, None, "Standard: Emerald Room final; wins the Jade cue"),
    # Velvet Palace: skill 3 arrives; tighter limits.
    (S, standard(2), 0, 0, None, None, "Standard"),
    (N, triangle(4), 0, 70, pockets(10, 30), "3|6", "NoGuideLine: points race to 70, two corners blocked"),
    (O, scatter(14, 39), 18, 0, None, "2|5", "Solo: fourteen balls in eighteen shots, sides blocked"),
    (P, rack14(), 0, 80, pockets(10, 30), "1", "Simple: points race to 80, one corner blocked"),
    (S, standard(3), 8, 0, None, "2|5", "Standard: sides blocked, win within eight visits"),
    (N, clusters([3, 4, 3, 4], [(-17.0, -5.0), (-17.0, 5.0), (0.0, -5.0), (0.0, 5.0)]), 0, 0, None, None,
     "NoGuideLine: four clusters"),
    (O, scatter(12, 43), 11, 200, pockets(20, 40), None, "Solo: 200 points in eleven shots"),
    (P, rack14(), 0, 0, None, "2|5", "Simple: fourteen balls, sides blocked"),
    (S, standard(0), 0, 0, None, None, "Standard"),
    (N, rack14(), 0, 90, pockets(10, 20), None, "NoGuideLine: points race to 90"),
    (O, scatter(14, 47), 17, 0, None, "1|3", "Solo: fourteen balls in seventeen shots, two corners blocked"),
    (S, standard(1), 0, 0, None, None, "Standard: Velvet Palace final; wins the Ruby cue"),
    # Summit Lounge: the strongest opponents and the hardest set-ups.
    (S, standard(2), 0, 0, None, None, "Standard"),
    (N, rack14(), 8, 0, None, "2|5", "NoGuideLine: fourteen balls, sides blocked, eight visits"),
    (O, scatter(14, 51), 9, 220, pockets(10, 50), None, "Solo: 220 points in nine shots, sides pay 50"),
    (P, rack14(), 0, 90, pockets(10, 30), "3|4", "Simple: points race to 90, foot corners blocked"),
    (S, standard(3), 8, 0, None, "2|5", "Standard: sides blocked, win within eight visits"),
    (N, rack14(), 0, 100, pockets(20, 40), None, "NoGuideLine: points race to 100"),
    (O, scatter(14, 55), 17, 0, None, "1|4|5", "Solo: fourteen balls in seventeen shots, three pockets blocked"),
    (P, clusters([6, 4, 4], [(-15.0, 0.0), (0.0, -5.0), (0.0, 5.0)]), 0, 0, None, "1|6",
     "Simple: three clusters, head corners blocked"),
    (S, standard(0), 7, 0, None, "1|6", "Standard: head corners blocked, win within seven visits"),
    (N, rack14(), 7, 0, None, "2|5", "NoGuideLine: fourteen balls, sides blocked, seven visits"),
    (O, scatter(12, 59), 11, 240, pockets(20, 50), "3|4", "Solo: 240 points in eleven shots, foot corners blocked"),
    (S, standard(1), 0, 0, None, None, "Standard: Summit Lounge final, the last level; wins the Aurora cue"),
]


def main():
    assert len(LEVELS) == 12 * len(CASINOS)
    columns = ["next_level", "tutorial_step", "table", "shots", "points", "blocked_holes", "points_per_hole",
               "rule", "ai_level", "cue_id", "ai_cue", "ai_max_level", "formation", "DB_IGNORE"]
    kinds = ["BoolType", "IntType", "IntType", "IntType", "IntType", "StringType", "StringType", "StringType",
             "IntType", "StringType", "IntType", "IntType", "StringType", "StringType"]
    rows = []
    for i, (rule, balls, shots, points, per_pocket, blocked, note) in enumerate(LEVELS):
        casino = CASINOS[i // 12]
        stage = i % 12
        cue = casino["cues"][stage % len(casino["cues"])]
        rows.append((str(i + 1), {
            "next_level": i + 1 < len(LEVELS),
            "table": casino["table"],
            "shots": shots,
            "points": points,
            "blocked_holes": blocked,
            "points_per_hole": per_pocket,
            "rule": rule,
            "ai_level": casino["skill"][stage],
            "cue_id": cue,
            "ai_cue": CUE_ORDER.index(cue) + 1,
            "ai_max_level": casino["max_level"][stage],
            "formation": formation(balls),
            "DB_IGNORE": note,
        }))
    write_table(OUT, columns, kinds, rows)
    print(f"wrote {len(rows)} levels to {OUT}")


if __name__ == "__main__":
    main()
