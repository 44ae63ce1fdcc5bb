#!/usr/bin/env bash
# The real binary, headless, with the bot for three levels: it quits by itself,
# standard output holds exactly one well-formed line per level, and a second run
# with the same seed prints the same bytes.
set -euo pipefail
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
for run in 1 2; do
  "$bin" --headless --autoplay --levels 3 --seed 1 --data-dir "$tmp/data$run" >"$tmp/out$run" 2>"$tmp/err$run"
done
cmp "$tmp/out1" "$tmp/out2"
python3 - "$tmp/out1" <<'PY'
import json, re, sys
text = open(sys.argv[1]).read()
lines = text.splitlines()
assert text.endswith("\n") and len(lines) == 3, repr(text)
keys = ["level", "result", "frames", "items", "coins", "keys", "fed", "battles", "keys_left", "money"]
for n, line in enumerate(lines):
    rec = json.loads(line)
    # Every third level begins with an arena visit: its line tells how the fight went.
    arena = rec["level"] % 3 == 0
    assert list(rec) == (keys[:-1] + ["arena", "money"] if arena else keys), line
    if arena:
        assert rec.pop("arena") in ("won", "lost", "none"), line
    assert rec["result"] in ("finished", "lost"), line
    for k in keys:
        if k != "result":
            assert isinstance(rec[k], int) and rec[k] >= 0 or k == "coins", line
    assert rec["frames"] > 0, line
    assert re.fullmatch(r'\{"level": \d+, "result": "(finished|lost)", "frames": \d+, "items": \d+, '
                        r'"coins": -?\d+, "keys": -?\d+, "fed": \d+, "battles": \d+, "keys_left": \d+(, "arena": "(won|lost|none)")?, "money": \d+\}', line), line
# Levels go up after a finish and stay after a loss.
levels = [json.loads(l)["level"] for l in lines]
results = [json.loads(l)["result"] for l in lines]
assert levels[0] == 1, levels
for i in range(1, 3):
    assert levels[i] == levels[i - 1] + (1 if results[i - 1] == "finished" else 0), (levels, results)
print("bot lines:", *lines, sep="\n  ")
PY
