#!/usr/bin/env python3
"""Checks the shipped table CSVs under assets/data: format, kinds, cross-references, formations and economy.

Usage: tools/content/check_content.py [assets/data]. Prints one line per problem; exit status 1 if any.
"""
import math
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tablecsv import KINDS, read_table, split_cells  # noqa: E402

# Table geometry: bed 31.1 x 15.6 with the long axis on X, cloth top at y = 0, ball radius 0.35.
BED_X, BED_Z, RADIUS = 31.1 / 2, 15.6 / 2, 0.35
# Formation frame: origin on the foot spot, one local unit = one ball diameter, no turn.
FRAME_ORIGIN, FRAME_SCALE = (7.8, 0.0, 0.0), 2 * RADIUS
# Pocket centres on the bed's corners and the middle of its long rails; balls start clear of their mouths.
POCKET_CENTRES = [(px, pz) for px in (-BED_X, 0.0, BED_X) for pz in (-BED_Z, BED_Z)]
POCKET_CLEARANCE = 1.4
POCKETS = range(1, 7)
RULES = ("Standard", "Solo", "Simple", "NoGuideLine")
RARITIES = ("default", "common", "rare", "legendary")
MAX_CUE_STATS_LEVEL = 10
MAX_BALL_VELOCITY = 168.0
START_GOLD, START_GEMS = 250, 50
BOOSTER_IDS = ("chalk_default", "chalk", "chalk_pro", "chalk_master", "ghost_shot", "glove", "undo",
               "extra_moves", "extra_balls")

SCHEMA = {
    "gamedata/boosters": {c: "FloatType" for c in ("pack1_amount", "pack1_chips", "pack2_amount", "pack2_chips",
                                                   "pack3_amount", "pack3_chips")},
    "gamedata/bundles": dict(bundle_name="StringType", bundle_sprite="StringType", chips="IntType",
                             chalk="IntType", undo="IntType", ghost_shot="IntType", glove="IntType",
                             cue_id="StringType", sale="StringType", order="IntType", offer_type="StringType",
                             first_stage="IntType", repeat_rate="IntType", expire_minutes="IntType"),
    "gamedata/casinos": {c: "FloatType" for c in ("stages", "cost_per_stage", "total_cost", "xp_per_stage",
                                                  "xp_all_stages")},
    "gamedata/configs": dict(first_stage="IntType", repeat_rate="IntType", expire_stage="IntType"),
    "gamedata/cue_stats": {c: "FloatType" for c in ("max_level", "base_power", "base_aim", "base_time",
                                                    "base_extra_moves", "inc_power ", "inc_aim ", "inc_time",
                                                    "inc_extra_moves")},
    "gamedata/cues": dict(rarity="StringType", casino="StringType", casino_level="IntType", xp_level="IntType",
                          cost_bets="IntType", cost_bills="IntType", unlock_level="IntType"),
    "gamedata/cues_progression": dict(cards_required="IntType", upgrade_coin_cost="IntType"),
    "gamedata/currencies": dict(currency="StringType", amount="IntType"),
    "gamedata/gameplay_costs": dict(percent="FloatType"),
    "gamedata/level_progression": dict(xp_required="IntType", xp_total="IntType", xp_since_last_casino="IntType",
                                       mode_to_unlock="StringType"),
    "gamedata/levels": dict(next_level="BoolType", tutorial_step="IntType", table="IntType", shots="IntType",
                            points="IntType", blocked_holes="StringType", points_per_hole="StringType",
                            rule="StringType", ai_level="IntType", cue_id="StringType", ai_cue="IntType",
                            ai_max_level="IntType", formation="StringType"),
    "gamedata/rewarded": dict(timer="IntType", reward_type="StringType", amount="FloatType",
                              reward_entry_fee="FloatType"),
    "playerdata/cues": dict(Purchased="BoolType", Equipped="BoolType", Level="IntType", Cards="IntType"),
    "playerdata/itens": dict(Quantity="IntType"),
    "playerdata/notifications": {},
    "playerdata/stats": {},
    "catalogue/chalks": dict(name="StringType", impulse="FloatType", ball_distance="FloatType",
                             preview_white_ball_distance="FloatType", preview_other_ball_distance="FloatType"),
    "catalogue/exchange_cards": dict(gives="StringType", price="IntType"),
    "catalogue/career_cards": dict(time_limit="IntType", forbidden_holes="StringType",
                                   reduce_shots_on_valid_move="BoolType"),
}

problems = []


def problem(where, text):
    problems.append(f"{where}: {text}")


def round_half_even(x):
    return int(round(x))  # Python's round takes halves to the even neighbour


def parse(kind, text):
    t = text.strip(" \t")
    if kind in ("IntType", "LongType"):
        if not re.fullmatch(r"[+-]?\d+", t):
            raise ValueError
        v = int(t)
        bits = 31 if kind == "IntType" else 63
        if not -(1 << bits) <= v < (1 << bits):
            raise ValueError
        return v
    if kind == "FloatType":
        if not re.fullmatch(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?", t):
            raise ValueError
        v = float(t)
        if not math.isfinite(v):
            raise ValueError
        return v
    if kind == "BoolType":
        if t.lower() in ("true", "1"):
            return True
        if t.lower() in ("false", "0"):
            return False
        raise ValueError
    return text


def load(root, name):
    path = os.path.join(root, name + ".csv")
    if not os.path.exists(path):
        problem(name, "file missing")
        return {}
    with open(path, encoding="utf-8") as f:
        raw = f.read()
    if "\r" in raw:
        problem(name, "carriage return in the file (use plain line feeds)")
    try:
        columns, kinds, entries = read_table(path)
    except ValueError as e:
        problem(name, str(e))
        return {}
    if len(columns) != len(kinds):
        problem(name, f"{len(columns)} column names but {len(kinds)} kinds")
    for kind in kinds:
        if kind not in KINDS:
            problem(name, f"unknown kind {kind!r}")
    for number, line in enumerate(raw.split("\n")[2:], 3):
        if line and len(split_cells(line[2:] if line.startswith("||") else line)) != len(columns) + 1:
            problem(name, f"line {number} does not have one cell per column")
    kind_of = dict(zip(columns, kinds))
    for column, kind in SCHEMA.get(name, {}).items():
        if column not in kind_of:
            problem(name, f"column {column!r} missing")
        elif kind_of[column] != kind:
            problem(name, f"column {column!r} is {kind_of[column]}, readers ask for {kind}")
    table, seen = {}, set()
    for entry, values in entries:
        if entry in seen:
            problem(name, f"entry {entry!r} appears twice")
        seen.add(entry)
        row = {}
        for column, text in values.items():
            try:
                row[column] = parse(kind_of.get(column, "StringType"), text)
            except ValueError:
                problem(name, f"{entry}/{column}: {text!r} is not a {kind_of.get(column)}")
        table[entry] = row
    return table


def cue_power(level):
    return 0.063 * min(max(level, 0.0), 10.0) + 0.21


def stats_at(row, level):
    """Stats of a rarity at a cue level (the player's level L uses stat level L - 1)."""
    n = min(level, round_half_even(row.get("max_level", 0)))
    if n <= 0:
        n = 0
    return {k: row.get("base_" + k, 0) + row.get(inc, 0) * n
            for k, inc in (("power", "inc_power "), ("aim", "inc_aim "), ("time", "inc_time"),
                           ("extra_moves", "inc_extra_moves"))}


def check_formation(where, text, rule):
    balls = []
    for part in text.split("#"):
        fields = part.split("|")
        if len(fields) < 3:
            problem(where, f"formation entry {part!r} has fewer than 3 fields")
            return
        m = re.fullmatch(r"Ball \((\d+)\)", fields[0])
        if not m:
            problem(where, f"formation entry {fields[0]!r} is not a ball template")
            continue
        try:
            x, y, z = (float(v) for v in fields[1].split(","))
            scale = float(fields[2])
        except ValueError:
            problem(where, f"formation entry {part!r} has a bad number")
            continue
        balls.append((int(m.group(1)), x, y, z, scale))
    numbers = [b[0] for b in balls]
    if not balls or numbers[0] != 0:
        problem(where, "the cue ball (Ball (0)) must be the first entry")
    if len(set(numbers)) != len(numbers):
        problem(where, "a ball number appears twice")
    if any(not 0 <= n <= 15 for n in numbers):
        problem(where, "ball numbers must be 0 to 15")
    objects = [n for n in numbers if n != 0]
    if rule == "Standard" and sorted(objects) != list(range(1, 16)):
        problem(where, "Standard needs the fifteen object balls 1 to 15")
    if rule != "Standard" and 8 in objects:
        problem(where, "the black is only racked for Standard")
    if len(objects) < 3:
        problem(where, "fewer than three object balls")
    for n, x, y, z, scale in balls:
        if scale != 1:
            problem(where, f"Ball ({n}) is scaled {scale}")
        if abs(y * FRAME_SCALE + FRAME_ORIGIN[1] - RADIUS) > 1e-6:
            problem(where, f"Ball ({n}) does not rest on the cloth (local y {y})")
        wx, wz = FRAME_ORIGIN[0] + x * FRAME_SCALE, FRAME_ORIGIN[2] + z * FRAME_SCALE
        if abs(wx) > BED_X - RADIUS or abs(wz) > BED_Z - RADIUS:
            problem(where, f"Ball ({n}) at ({wx:.2f}, {wz:.2f}) is off the bed")
        elif any(math.hypot(wx - px, wz - pz) < POCKET_CLEARANCE for px, pz in POCKET_CENTRES):
            problem(where, f"Ball ({n}) at ({wx:.2f}, {wz:.2f}) starts in a pocket's mouth")
    for i in range(len(balls)):
        for j in range(i + 1, len(balls)):
            d = math.hypot(balls[i][1] - balls[j][1], balls[i][3] - balls[j][3])
            if d < 1.0 + 1e-6:
                problem(where, f"Ball ({balls[i][0]}) and Ball ({balls[j][0]}) overlap (distance {d:.3f})")
    return len(objects)


def pocket_list(where, text, column):
    try:
        values = [int(p) for p in text.split("|")]
    except ValueError:
        problem(where, f"{column} {text!r} is not numbers separated by '|'")
        return []
    return values


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets",
                                                                 "data")
    t = {name: load(root, name) for name in SCHEMA}
    levels, casinos, cues = t["gamedata/levels"], t["gamedata/casinos"], t["gamedata/cues"]
    cue_stats, boosters = t["gamedata/cue_stats"], t["gamedata/boosters"]
    cue_ids = list(cues)

    # Casinos and their level ranges (each casino starts where the previous one ended; the last takes the rest).
    level_ids = list(levels)
    if level_ids != [str(i + 1) for i in range(len(level_ids))]:
        problem("levels", "entries must be 1, 2, 3, ... in career order")
    owner, start = {}, 0
    names = list(casinos)
    for i, cid in enumerate(names):
        c = casinos[cid]
        stages = round_half_even(c.get("stages", 0))
        end = start + stages
        if i == len(names) - 1 or end > len(level_ids):
            end = len(level_ids)
        if stages <= 0 or end <= start:
            problem(f"casinos/{cid}", "owns no level")
        for j in range(start, end):
            owner[j] = cid
        start = end
        cost = round_half_even(c.get("cost_per_stage", 0))
        reward = round_half_even(c.get("cost_per_stage", 0) * 1.5)
        if cost <= 0 or c.get("xp_per_stage", 0) <= 0:
            problem(f"casinos/{cid}", "stake and experience must be positive")
        if reward <= cost:
            problem(f"casinos/{cid}", "the prize must exceed the stake")
    if sum(round_half_even(c.get("stages", 0)) for c in casinos.values()) != len(level_ids):
        problem("casinos", f"stages add up to {sum(c.get('stages', 0) for c in casinos.values())}, "
                f"but there are {len(level_ids)} levels")
    if sorted(owner) != list(range(len(level_ids))):
        problem("casinos", "the level ranges leave levels without a casino")
    stakes = [casinos[c].get("cost_per_stage", 0) for c in names]
    if stakes != sorted(stakes) or len(set(stakes)) != len(stakes):
        problem("casinos", "stakes must rise from casino to casino")
    xps = [casinos[c].get("xp_per_stage", 0) for c in names]
    if xps != sorted(xps) or len(set(xps)) != len(xps):
        problem("casinos", "experience per level must rise from casino to casino")
    if stakes and START_GOLD < 5 * stakes[0]:
        problem("casinos", f"the starting {START_GOLD} gold must cover at least five first-casino stakes")
    if len(casinos) < 5 or len(level_ids) < 60:
        problem("casinos", "the career needs at least 5 casinos and 60 levels")

    # Levels.
    rules_used = set()
    for lid, row in levels.items():
        where = f"levels/{lid}"
        rule = row.get("rule")
        rules_used.add(rule)
        if rule not in RULES:
            problem(where, f"rule {rule!r} is not one of {RULES}")
        for column in ("table", "shots", "points", "ai_level", "ai_cue", "ai_max_level", "formation", "cue_id"):
            if column not in row:
                problem(where, f"{column} is missing")
        if not 0 <= row.get("table", 0) <= 2:
            problem(where, "table must be 0, 1 or 2 (the catalogue's three tables)")
        if row.get("shots", 0) < 0 or row.get("points", 0) < 0:
            problem(where, "shots and points can't be negative")
        if not 1 <= row.get("ai_level", 0) <= 3:
            problem(where, "ai_level must be 1 to 3")
        if row.get("ai_max_level", 0) < 1:
            problem(where, "ai_max_level must be at least 1")
        if row.get("cue_id") not in cues:
            problem(where, f"cue_id {row.get('cue_id')!r} is not a cue")
        elif row.get("ai_cue") != cue_ids.index(row["cue_id"]) + 1:
            problem(where, "ai_cue must be the position (from 1) of cue_id in cues")
        blocked = pocket_list(where, row["blocked_holes"], "blocked_holes") if "blocked_holes" in row else []
        if any(p not in POCKETS for p in blocked) or len(set(blocked)) != len(blocked):
            problem(where, f"blocked pockets {blocked} must be distinct numbers 1 to 6")
        if len(blocked) > 3:
            problem(where, "at most three pockets may be blocked")
        per_pocket = pocket_list(where, row["points_per_hole"], "points_per_hole") if "points_per_hole" in row else []
        points = row.get("points", 0)
        if points > 0:
            if rule == "Standard":
                problem(where, "Standard adds no pocket points; a points target never ends it")
            if len(per_pocket) != 6 or any(p <= 0 for p in per_pocket):
                problem(where, "a points level needs six positive pocket points")
        elif per_pocket:
            problem(where, "pocket points without a points target are never shown")
        count = check_formation(where, row.get("formation", ""), rule) or 0
        if points > 0 and len(per_pocket) == 6:
            open_points = [p for i, p in enumerate(per_pocket) if i + 1 not in blocked]
            best = max(open_points) if open_points else 0
            if count * best < points:
                problem(where, f"target {points} is out of reach with {count} balls")
            shots = row.get("shots", 0)
            if rule == "Solo" and shots > 0 and shots * best < points:
                problem(where, f"target {points} is out of reach in {shots} shots")
            if rule != "Solo" and (count // 2) * best < points:
                problem(where, f"target {points} needs more than half of the {count} balls")
        if row.get("next_level") is not (lid != level_ids[-1]):
            problem(where, "next_level is true for every level but the last")
    if rules_used != set(RULES):
        problem("levels", f"rules used {sorted(r for r in rules_used if r)}, all four are needed")
    for cid in names:
        own = [int(lid) for j, lid in enumerate(level_ids) if owner.get(j) == cid]
        skills = [levels[str(i)].get("ai_level", 0) for i in own]
        if skills != sorted(skills):
            problem(f"casinos/{cid}", "the computer's skill falls within the casino")

    # The catalogue's career cards: one per level; forbidden pockets only where the level blocks none.
    cards = t["catalogue/career_cards"]
    if list(cards) != level_ids:
        problem("catalogue/career_cards", "one card per level, in the order of levels")
    for lid, card in cards.items():
        where = f"catalogue/career_cards/{lid}"
        if card.get("time_limit", 0) < 0:
            problem(where, "time_limit can't be negative")
        if "forbidden_holes" in card:
            forbidden = pocket_list(where, card["forbidden_holes"], "forbidden_holes")
            if any(p not in POCKETS for p in forbidden) or len(set(forbidden)) != len(forbidden):
                problem(where, f"forbidden pockets {forbidden} must be distinct numbers 1 to 6")
            if "blocked_holes" in levels.get(lid, {}):
                problem(where, "the level blocks pockets, which overrides forbidden ones")
            if levels.get(lid, {}).get("points", 0) > 0:
                problem(where, "forbidden pockets hide their points labels; keep them off points levels")
        if card.get("reduce_shots_on_valid_move") and levels.get(lid, {}).get("shots", 0) <= 0:
            problem(where, "counting every shot needs a shot limit")

    # Prices, amounts and rewards are never negative (a negative charge would pay the player).
    for name, table in t.items():
        for entry, row in table.items():
            for column, value in row.items():
                if isinstance(value, (int, float)) and not isinstance(value, bool) and value < 0:
                    problem(f"{name}/{entry}", f"{column} is negative; leave a cell empty for 'none'")

    # Cues and their stats.
    for rarity in RARITIES:
        if rarity not in cue_stats:
            problem("cue_stats", f"rarity {rarity!r} missing")
    for rarity, row in cue_stats.items():
        top = round_half_even(row.get("max_level", 0))
        if not 1 <= top <= MAX_CUE_STATS_LEVEL:
            problem(f"cue_stats/{rarity}", f"max_level must be 1 to {MAX_CUE_STATS_LEVEL}")
        s = stats_at(row, top - 1)
        if s["power"] > 10 + 1e-6 or s["aim"] > 10 + 1e-6:
            problem(f"cue_stats/{rarity}", "power and aim above 10 at the top level are wasted")
        if any(v < 0 for v in row.values()):
            problem(f"cue_stats/{rarity}", "negative stat")
    if "default" in cue_stats:
        speed = MAX_BALL_VELOCITY * cue_power(stats_at(cue_stats["default"], 0)["power"])
        if not 82 <= speed <= 110:
            problem("cue_stats/default", f"the starter's full stroke is {speed:.1f} u/s, not a real break (82-110)")
    chalks = t["catalogue/chalks"]
    impulses = [row.get("impulse", 0) for row in chalks.values()]
    if "legendary" in cue_stats and impulses:
        top = round_half_even(cue_stats["legendary"].get("max_level", 0))
        speed = MAX_BALL_VELOCITY * cue_power(stats_at(cue_stats["legendary"], top - 1)["power"])
        if speed * impulses[-1] < MAX_BALL_VELOCITY:
            problem("cue_stats/legendary", f"the best cue tops out at {speed:.1f} u/s and never reaches the cap")
    progression = t["gamedata/cues_progression"]
    top_level = max((round_half_even(r.get("max_level", 0)) for r in cue_stats.values()), default=0)
    for level in range(1, top_level + 1):
        if progression.get(str(level), {}).get("cards_required", 0) <= 0:
            problem("cues_progression", f"level {level} needs a positive cards_required")
    if len(cues) < 12:
        problem("cues", "at least twelve cues")
    rarities = {row.get("rarity") for row in cues.values()}
    if not {"default", "common", "rare", "legendary"} <= rarities:
        problem("cues", "every rarity needs cues")
    for cid, row in cues.items():
        where = f"cues/{cid}"
        if row.get("rarity") not in cue_stats:
            problem(where, f"rarity {row.get('rarity')!r} has no cue_stats row")
        casino = row.get("casino", "")
        if casino and casino not in casinos:
            problem(where, f"casino {casino!r} is not a casino")
        lvl = row.get("casino_level", -1)
        if "casino_level" in row:
            if not 1 <= lvl <= len(level_ids):
                problem(where, "casino_level must be a career level (leave it empty for none)")
            elif owner.get(lvl - 1) != casino:
                problem(where, f"career level {lvl} belongs to {owner.get(lvl - 1)}, not {casino}")
        for price in ("cost_bets", "cost_bills"):
            if price in row and row[price] <= 0:
                problem(where, f"{price} must be positive (leave it empty when not for sale)")
        buyable = row.get("cost_bets", -1) > 0 or row.get("cost_bills", -1) > 0
        if row.get("rarity") != "default" and lvl < 1 and not buyable:
            problem(where, "no way to unlock it but cards: give it a price or a career level")
        if lvl >= 1 and buyable:
            problem(where, "a career cue shows its level lock, never its price")
        unlock = row.get("unlock_level", 1)
        if not 1 <= unlock <= round_half_even(cue_stats.get(row.get("rarity"), {}).get("max_level", 1)):
            problem(where, "unlock_level must lie within the rarity's levels")
    for price in ("cost_bets", "cost_bills"):
        priced = [r[price] for r in cues.values() if price in r]
        if priced != sorted(priced):
            problem("cues", f"{price} must rise along the collection, so later cues stay goals")
    starters = [c for c, r in cues.items() if r.get("rarity") == "default"]
    if len(starters) != 1:
        problem("cues", "exactly one starter cue (rarity default)")
    for cid in names:
        if not any(r.get("casino") == cid for r in cues.values()):
            problem(f"casinos/{cid}", "no cue to win cards of")

    # Items and packs.
    for bid in BOOSTER_IDS:
        if bid not in boosters:
            problem("boosters", f"item {bid!r} has no row")
    for bid, row in boosters.items():
        last_unit = None
        for n in range(1, 100):
            a, p = row.get(f"pack{n}_amount"), row.get(f"pack{n}_chips")
            if a is None or p is None:
                break
            if a <= 0 or p <= 0:
                problem(f"boosters/{bid}", f"pack{n} needs a positive amount and price")
                continue
            unit = p / a
            if last_unit is not None and unit > last_unit:
                problem(f"boosters/{bid}", f"pack{n} costs more per unit than the smaller pack")
            last_unit = unit
    chalk_ids = list(chalks)
    if not chalk_ids or chalk_ids[0] != "chalk_default" or len(chalk_ids) < 4:
        problem("catalogue/chalks", "the default chalk first, then at least three better ones")
    for column in ("impulse", "ball_distance", "preview_white_ball_distance", "preview_other_ball_distance"):
        values = [row.get(column, 0) for row in chalks.values()]
        if not values or values[0] != 1 or values != sorted(values) or len(set(values)) != len(values):
            problem("catalogue/chalks", f"{column}: 1 for the default chalk, rising to the strongest (last)")
    for cid, row in chalks.items():
        if cid not in boosters:
            problem(f"catalogue/chalks/{cid}", "no row in boosters")
        if not row.get("name", "").startswith("CHALK-"):
            problem(f"catalogue/chalks/{cid}", "chalk names start with CHALK-")
    chalk_prices = [boosters.get(c, {}).get("pack1_chips", 0) / max(boosters.get(c, {}).get("pack1_amount", 1), 1)
                    for c in chalk_ids[1:]]
    if chalk_prices != sorted(chalk_prices):
        problem("boosters", "a stronger chalk must not be cheaper")

    bundles = t["gamedata/bundles"]
    for bid, row in bundles.items():
        where = f"bundles/{bid}"
        if row.get("sale") not in ("common", "popular", "best_value", "offer"):
            problem(where, f"sale {row.get('sale')!r} is not a known badge")
        if row.get("cue_id") and row["cue_id"] not in cues:
            problem(where, f"cue_id {row['cue_id']!r} is not a cue")
        if any(row.get(c, 0) < 0 for c in ("chips", "chalk", "undo", "ghost_shot", "glove")):
            problem(where, "negative amount")
        if row.get("chips", 0) <= 0:
            problem(where, "a bundle gives gold")
        if row.get("offer_type") == "offer":
            if row.get("first_stage", -1) < 0 or row.get("repeat_rate", 0) <= 0 or row.get("expire_minutes", 0) < 0:
                problem(where, "an offer needs first_stage >= 0, repeat_rate > 0 and expire_minutes >= 0")
    if not any(r.get("offer_type") != "offer" for r in bundles.values()):
        problem("bundles", "the store needs at least one bundle that is not a timed offer")

    for pid, row in t["gamedata/currencies"].items():
        if row.get("currency") not in ("chips", "bills") or row.get("amount", 0) <= 0:
            problem(f"currencies/{pid}", "currency chips or bills, and a positive amount")
    costs = t["gamedata/gameplay_costs"]
    for entry in ("extra-balls", "continue"):
        if not 0 < costs.get(entry, {}).get("percent", 0) <= 2:
            problem(f"gameplay_costs/{entry}", "percent must be above 0 and at most 2")
    rewarded = t["gamedata/rewarded"]
    for kind in ("all", "booster_random"):
        if not any(r.get("reward_type") == kind for r in rewarded.values()):
            problem("rewarded", f"no {kind!r} button")
    for rid, row in rewarded.items():
        if row.get("timer", 0) < 0 or row.get("amount", 1) <= 0 or row.get("reward_entry_fee", 1) <= 0:
            problem(f"rewarded/{rid}", "timer >= 0 and positive multipliers")
    review = t["gamedata/configs"].get("app-review")
    if not review or review.get("repeat_rate", 0) <= 0:
        problem("configs", "app-review needs a positive repeat_rate")

    # Exchange cards: gems buy 90 gold each, gold buys ceil(gold / 110) gems. No round trip may pay,
    # however the cards are combined, so each gold card must pay at most 90 gold per gem it gives.
    exchanges = t["catalogue/exchange_cards"]
    for eid, row in exchanges.items():
        price = row.get("price", 0)
        if row.get("gives") not in ("chips", "bills") or price <= 0:
            problem(f"catalogue/exchange_cards/{eid}", "gives chips or bills for a positive price")
        elif row["gives"] == "bills" and math.ceil(price / 110) * 90 >= price:
            problem(f"catalogue/exchange_cards/{eid}", f"{price} gold buys {math.ceil(price / 110)} gems, "
                    f"worth {math.ceil(price / 110) * 90} gold again")
    if not {r.get("gives") for r in exchanges.values()} >= {"chips", "bills"}:
        problem("catalogue/exchange_cards", "cards both ways")

    # Player tables: one row per cue, in catalogue order; the starter owned and equipped.
    player = t["playerdata/cues"]
    if list(player) != cue_ids:
        problem("playerdata/cues", "rows must list every cue in the order of gamedata/cues")
    equipped = [c for c, r in player.items() if r.get("Equipped")]
    if equipped != starters:
        problem("playerdata/cues", "exactly the starter cue is equipped")
    for cid, row in player.items():
        owned = row.get("Purchased", False)
        if owned != (cid in starters):
            problem(f"playerdata/cues/{cid}", "only the starter is owned at first")
        if owned and row.get("Level", 0) != cues.get(cid, {}).get("unlock_level", 1):
            problem(f"playerdata/cues/{cid}", "an owned cue starts at its unlock_level")
        if row.get("Cards", 0) != 0:
            problem(f"playerdata/cues/{cid}", "no cards at first")

    for line in problems:
        print(line)
    print(f"{len(problems)} problem(s) in {root}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
