#!/usr/bin/env bash
# The real binary, headless, with the bot for three pvp battles: it quits by itself,
# standard output holds exactly one well-formed line per battle, the ranking moves by
# a win's or a loss's step each time, and a second run with the same seed prints the
# same bytes.
set -euo pipefail
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
for run in 1 2; do
  "$bin" --headless --autoplay --battle pvp --battles 3 --seed 5 --data-dir "$tmp/data$run" >"$tmp/out$run" 2>"$tmp/err$run"
done
cmp "$tmp/out1" "$tmp/out2"
python3 - "$tmp/out1" <<'PY'
import json, re, sys
text = open(sys.argv[1]).read()
lines = text.splitlines()
assert text.endswith("\n") and len(lines) == 3, repr(text)
rank = 9399
for line in lines:
    assert re.fullmatch(r'\{"battle": "pvp", "result": "(won|lost)", "turns": \d+, "frames": \d+, "ranking": \d+\}',
                        line), line
    rec = json.loads(line)
    assert rec["turns"] > 0 and rec["frames"] > 0, line
    step = rank - rec["ranking"] if rec["result"] == "won" else rec["ranking"] - rank
    lo = 20 if rec["result"] == "won" else 10
    assert lo <= step <= 44, (line, rank)
    rank = rec["ranking"]
print("battle lines:", *lines, sep="\n  ")
PY
