#!/usr/bin/env bash
# The real binary, headless, with the bot for two levels starting from five stored
# keys: after the first level's land it opens the chests through the popup (three
# keys, as many as the key slots), so that level's line shows the two keys left plus
# any picked up on the road; a second run with the same seed prints the same bytes.
set -euo pipefail
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
for run in 1 2; do
  # One frame makes the preference store; then the keys are put in it.
  "$bin" --headless --frames 1 --data-dir "$tmp/data$run" >/dev/null 2>&1
  python3 - "$tmp/data$run/prefs.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT OR REPLACE INTO prefs (key, type, value) VALUES ('player_key', 0, 5)")
db.commit()
PY
  "$bin" --headless --autoplay --levels 2 --seed 3 --data-dir "$tmp/data$run" >"$tmp/out$run" 2>"$tmp/err$run"
done
cmp "$tmp/out1" "$tmp/out2"
python3 - "$tmp/out1" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
assert len(lines) == 2, lines
first = lines[0]
assert list(first)[-2:] == ["keys_left", "money"], first
if first["result"] == "finished":
    assert first["keys_left"] == 5 - 3 + first["keys"], first
else:
    assert first["keys_left"] == 5 + first["keys"], first
print("bot lines:", *lines, sep="\n  ")
PY
