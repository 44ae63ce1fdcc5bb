#!/usr/bin/env bash
# The real binary, headless, with the bot fighting three arena fights in a row: it
# quits by itself, standard output holds one well-formed line per fight, and a second
# run with the same seed prints the same bytes.
set -euo pipefail
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
for run in 1 2; do
  "$bin" --headless --autoplay --arena 3 --seed 1 --data-dir "$tmp/data$run" >"$tmp/out$run" 2>"$tmp/err$run"
done
cmp "$tmp/out1" "$tmp/out2"
python3 - "$tmp/out1" <<'PY'
import json, re, sys
text = open(sys.argv[1]).read()
lines = text.splitlines()
assert text.endswith("\n") and len(lines) == 3, repr(text)
for line in lines:
    assert re.fullmatch(r'\{"arena": \d+, "result": "(won|lost|none)", "frames": \d+, "money": \d+\}', line), line
    rec = json.loads(line)
    assert list(rec) == ["arena", "result", "frames", "money"], line
# A won fight raises the arena level by one; any other leaves it.
recs = [json.loads(l) for l in lines]
for a, b in zip(recs, recs[1:]):
    assert b["arena"] == a["arena"] + (1 if a["result"] == "won" else 0), recs
    assert b["money"] >= a["money"], recs
print("arena lines:", *lines, sep="\n  ")
PY
