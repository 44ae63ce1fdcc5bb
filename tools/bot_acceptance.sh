#!/usr/bin/env bash
# The whole-game bot's acceptance run: the release build plays LEVELS levels (100)
# headless from a fresh data folder with SEED (1), twice, and the run passes when
#   - the game exits 0 both times and the two outputs are the same bytes,
#   - every level line is "finished" or "lost" (none "stuck"),
#   - its summary says it won at least half of the trainer nests,
#     raised at least ten pets by two levels or more, and had no stuck level.
# Prints the figures and the wall time of the first run; exit status 0 on a pass,
# 1 on a failed goal, 2 when the game cannot be built or run.
#   tools/bot_acceptance.sh [--no-build] [LEVELS [SEED]]
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build=1
if [[ "${1:-}" == "--no-build" ]]; then build=0; shift; fi
levels="${1:-100}"
seed="${2:-1}"
bin="$root/build/release/petloom"
if (( build )); then
  (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release -j3 >/dev/null) || {
    echo "bot_acceptance: the release build failed" >&2
    exit 2
  }
fi
[[ -x "$bin" ]] || { echo "bot_acceptance: no release binary at $bin" >&2; exit 2; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

status=()
for run in 1 2; do
  start=$(date +%s%N)
  "$bin" --headless --autoplay --levels "$levels" --seed "$seed" --data-dir "$tmp/data$run" \
    >"$tmp/out$run" 2>"$tmp/err$run"
  status+=($?)
  end=$(date +%s%N)
  [[ $run == 1 ]] && wall_ms=$(( (end - start) / 1000000 ))
done

python3 - "$tmp/out1" "$tmp/err1" "$levels" "${status[0]}" "${status[1]}" "$wall_ms" \
  "$(cmp -s "$tmp/out1" "$tmp/out2" && echo same || echo differ)" <<'PY'
import json, re, sys
out, err, levels, st1, st2, wall_ms, same = sys.argv[1:]
levels = int(levels)
lines = [json.loads(l) for l in open(out) if l.strip()]
results = [l.get("result") for l in lines]
text = open(err).read()
m = re.search(r"^bot summary: levels (\d+), nests won (\d+) of (\d+), pets raised by two levels or more (\d+) of (\d+), stuck levels (\d+)$", text, re.M)
fails = []
if st1 != "0" or st2 != "0":
    fails.append(f"exit status {st1} and {st2}")
if same != "same":
    fails.append("the second run printed different bytes")
if len(lines) != levels:
    fails.append(f"{len(lines)} lines for {levels} levels")
stuck_lines = [l for l in lines if l.get("result") == "stuck"]
for l in stuck_lines:
    fails.append("stuck: " + json.dumps(l))
if not m:
    fails.append("no summary on standard error")
    print("\n".join(text.splitlines()[-5:]))
else:
    played, won, nests, raised, pets, stuck = map(int, m.groups())
    print(f"levels {played}: nests won {won} of {nests}, pets raised by two levels or more {raised} of {pets}, "
          f"stuck levels {stuck}, finished {results.count('finished')}, lost {results.count('lost')}, "
          f"wall {int(wall_ms) / 1000:.1f} s (first run)")
    if won * 2 < nests:
        fails.append(f"nests won {won} of {nests}: fewer than half")
    if raised < 10:
        fails.append(f"pets raised by two levels: {raised}, fewer than ten")
    if stuck:
        fails.append(f"{stuck} stuck level(s)")
for f in fails:
    print("FAIL:", f)
print("PASS" if not fails else "FAILED")
sys.exit(1 if fails else 0)
PY
