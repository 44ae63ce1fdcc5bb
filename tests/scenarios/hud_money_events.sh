#!/usr/bin/env bash
# The real binary, headless, with the bot for five levels: every write of the stored
# money is followed, at most a frame later (the return from a battle), by a HUD event
# that lets the counter catch up, so the counter never shows an old total for long.
set -euo pipefail
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$bin" --headless --autoplay --levels 5 --seed 1 --data-dir "$tmp/data" --trace "$tmp/t.jsonl" >"$tmp/out" 2>/dev/null
python3 - "$tmp/t.jsonl" "$tmp/out" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
assert len(open(sys.argv[2]).read().splitlines()) == 5, "the bot did not finish five levels"
money_events = {"UpdateMoneyInstantly", "UpdateMoneySlowly", "ClaimUpdateMoneyUI", "ClaimUpdateMoney3D"}
writes = [i for i, l in enumerate(lines) if l["kind"] == "pref" and l["key"] == "coin"]
assert len(writes) >= 10, f"only {len(writes)} money writes in five levels"
for i in writes:
    frame = lines[i]["frame"]
    shown = next((l for l in lines[i + 1:] if l["kind"] == "event" and l.get("record") == "HUDEvent"
                  and l["type"] in money_events), None)
    assert shown is not None, f"money written at frame {frame} ({lines[i]['value']}) is never shown"
    assert shown["frame"] - frame <= 1, f"money written at frame {frame} is shown only at frame {shown['frame']}"
claims = [l for l in lines if l["kind"] == "event" and l.get("record") == "HUDEvent" and l["type"].startswith("Claim")]
assert claims, "no coins flew to the counter in five levels"
print(f"{len(writes)} money writes, each shown; {len(claims)} claims")
PY
