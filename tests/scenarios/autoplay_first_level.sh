#!/usr/bin/env bash
# The real binary, headless, with the bot: it starts the run, reaches the end of the
# track and stores the next level number.
set -euo pipefail
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$bin" --headless --autoplay --seed 2 --seconds 30 --data-dir "$tmp/data" --trace "$tmp/t.jsonl" >/dev/null
python3 - "$tmp/t.jsonl" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
events = [l["type"] for l in lines if l["kind"] == "event" and l.get("record") == "IngameEvent"]
assert "StartGame" in events, events
assert "StartEndgame" in events[events.index("StartGame"):], events
levels = [l["value"] for l in lines if l["kind"] == "pref" and l["key"] == "level"]
assert levels and levels[0] == 1, levels
print("events:", events[:4], "level writes:", levels[:3])
PY
