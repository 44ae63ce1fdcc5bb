#!/usr/bin/env bash
# The real binary, headless, with the bot for five levels: the analytics outbox in the
# data folder holds the run's events with their parameters, in order: each run starts
# with "start_level_<stored index>" (0 first, one more after each finish), each claim
# reports the money total the bot ended the level with, the milestones reached are in
# both outboxes, and every line is {"t","name","params"}. The trace holds the same events.
set -euo pipefail
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$bin" --headless --autoplay --levels 5 --seed 1 --data-dir "$tmp/data" --trace "$tmp/t.jsonl" >"$tmp/out" 2>"$tmp/err"
python3 - "$tmp/data" "$tmp/out" "$tmp/t.jsonl" <<'PY'
import json, sys
data, out, trace = sys.argv[1:]
levels = [json.loads(l) for l in open(out)]
assert len(levels) == 5, "the bot did not play five levels"
def read(name):
    lines = []
    for raw in open(f"{data}/{name}"):
        rec = json.loads(raw)
        assert list(rec) == ["t", "name", "params"], raw
        assert isinstance(rec["t"], (int, float)) and rec["t"] > 0, raw
        assert all(isinstance(v, int) for v in rec["params"].values()), raw
        lines.append(rec)
    return lines
events = read("analytics_outbox.jsonl")
attribution = read("attribution_outbox.jsonl")
names = [e["name"] for e in events]

# One start per level, with the stored index: 0, then +1 after each finish.
starts = [n for n in names if n.startswith("start_level_")]
expected, index = [], 0
for rec in levels:
    expected.append(f"start_level_{index}")
    if rec["result"] == "finished": index += 1
    else: assert f"lost_level_{index}" in names
assert starts == expected, (starts, expected)

# Each finished level's claim reports the stored total, which is what the bot saw at its end.
incomes = [e["params"]["money"] for e in events if e["name"] == "money_income"]
finished = [rec["money"] for rec in levels if rec["result"] == "finished"]
assert incomes == finished, (incomes, finished)
assert all(list(e["params"]) == ["money"] for e in events if e["name"] == "money_income")

# Milestones for the levels reached, in both outboxes; nothing else goes to attribution.
reached = {2, 4, 9, 14} & set(range(1, index + 1))
milestones = [f"af_pass_level_{n}" for n in sorted(reached)]
assert [n for n in names if n.startswith("af_pass_level_")] == milestones, names
assert [e["name"] for e in attribution] == milestones, attribution
assert all(e["params"] == {} for e in attribution)

# Battle events: each trainer result has its generic twin right after it.
for i, n in enumerate(names):
    if n.startswith(("Win_Battle_Trainer_ID_", "Lose_Battle_Trainer_ID_")):
        assert names[i + 1] == n.split("_ID_")[0], names[i:i + 2]
known = {"select_character_ads", "wheel_ads", "unlock_time_eggs", "X2_food_ads", "speed_ads", "upgrade_monster_ads",
         "upgrade_monster_attack_ads", "upgrade_monster_health_ads", "rw_buy_3_key", "rw_get_skin", "money_income",
         "iap_monster", "rw_choose_monster_start", "iap_noads", "buy_shop", "buy_shop_ads",
         "claim_daily_reward_day_1", "claim_daily_reward_day_3", "claim_daily_reward_day_7", "Win_Battle_Trainer",
         "Win_Battle_Pet", "Lose_Battle_Trainer", "Lose_Battle_Pet", "X3_Damage", "Revive_Battle", "XX_Battle"}
for n in names:
    assert (n in known or n.startswith(("start_level_", "lost_level_", "af_pass_level_", "Win_Battle_Trainer_ID_",
                                        "Lose_Battle_Trainer_ID_"))), f"unknown event {n}"
for e in events:
    if e["name"] in ("unlock_time_eggs", "upgrade_monster_ads", "upgrade_monster_attack_ads", "upgrade_monster_health_ads"):
        assert list(e["params"]) == ["monster_id"] and e["params"]["monster_id"] >= 0, e

# The trace carries the same events, service by service.
traced = [json.loads(l) for l in open(trace)]
traced = [(l["service"], l["name"], l["params"]) for l in traced if l["kind"] == "analytics"]
assert [(n, p) for s, n, p in traced if s == "analytics"] == [(e["name"], e["params"]) for e in events]
assert [n for s, n, p in traced if s == "attribution"] == milestones
print(f"{len(events)} analytics events, {len(attribution)} attribution events; levels reached {index}")
PY
