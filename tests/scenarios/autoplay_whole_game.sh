#!/usr/bin/env bash
# The real binary, headless, with the bot through twelve levels of the whole game:
# it feeds nests (the follower nest too, so the first following pet levels and the
# bot then picks another follower), wins battles in the land, plays a pvp battle
# from the main screen (the ranking is written), uses the doubling and the exchange
# shops (the doubling advert's event, the cart's conversion), claims a finished daily mission,
# ends every level, and closes with its summary on standard error.
set -euo pipefail
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$bin" --headless --autoplay --levels 12 --seed 1 --data-dir "$tmp/data" --trace "$tmp/t.jsonl" >"$tmp/out" 2>"$tmp/err"
python3 - "$tmp/out" "$tmp/err" "$tmp/t.jsonl" "$tmp/data/PetData/Pets0" <<'PY'
import json, re, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
assert len(lines) == 12, lines
assert all(l["result"] in ("finished", "lost") for l in lines), lines
fed = sum(l["fed"] for l in lines)
battles = sum(l["battles"] for l in lines)
assert fed > 0, "the bot fed no nest"
assert battles > 0, "the bot won no battle"
trace = [json.loads(l) for l in open(sys.argv[3])]
def pref(key_re, value):
    return [e for e in trace if e.get("kind") == "pref" and re.fullmatch(key_re, e.get("key", "")) and e.get("value") == value]
assert pref(r"DAILY_MISSION_CLAIMED_\d+", 1), "no mission claimed"
assert [e for e in trace if e.get("kind") == "pref" and e.get("key") == "PVP_RANKING"], "no pvp battle"
# The first follower reached its last feeding level in the follower nest, and the
# bot chose another owned follower to raise.
first = json.load(open(sys.argv[4]))
assert first["currentLevelPet"] >= 2, first
follows = [e["value"] for e in trace if e.get("kind") == "pref" and e.get("key") == "current_pet_follow"]
assert any(v != 0 for v in follows), follows
err = open(sys.argv[2]).read()
assert [e for e in trace if e.get("kind") == "analytics" and e.get("name") == "X2_food_ads"], "no doubling"
assert "PlayerCartController: converting" in err, "no exchange"
m = re.search(r"^bot summary: levels (\d+), nests won (\d+) of (\d+), pets raised by two levels or more (\d+) of (\d+), stuck levels (\d+)$", err, re.M)
assert m, err[-2000:]
assert int(m.group(1)) == 12 and int(m.group(6)) == 0, m.group(0)
assert int(m.group(2)) >= 1 and int(m.group(4)) >= 1, m.group(0)
print(f"12 levels: fed {fed}, battles won {battles};", m.group(0))
PY
