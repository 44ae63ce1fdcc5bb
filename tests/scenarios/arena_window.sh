#!/usr/bin/env bash
# The real binary opens the arena from the main screen's arena button in a window: the
# bot first plays four levels headless into a data folder (stored level 4, raised pets
# in it, as the game stores them), then the windowed game clicks the HUD's arena button
# by script; the trace shows the arena scene loaded after the main scene, and the
# screenshot is the arena drawn, not a blank frame.
set -euo pipefail
bin="$1"
src="$2"
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing (scripts/setup installs it)" >&2
  exit 1
fi
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$bin" --headless --autoplay --levels 4 --seed 1 --data-dir "$tmp/data" >"$tmp/bot.jsonl" 2>"$tmp/bot.err"
python3 - "$tmp/bot.jsonl" <<'PY'
import json, sys
recs = [json.loads(l) for l in open(sys.argv[1])]
assert [r["level"] for r in recs] == [1, 2, 3, 4], recs
# Level 3's line fought the arena, so a pet stands at level 1 or more.
assert recs[2].get("arena") in ("won", "lost"), recs[2]
PY
printf '4 click MainHUD/ArenaButton\n' >"$tmp/click.txt"
# The GL driver and the X libraries keep a few allocations to the end of the process.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
xvfb-run -a -s "-screen 0 720x1280x24" "$bin" --seconds 8 --screenshot "$tmp/arena.png" \
  --data-dir "$tmp/data" --trace "$tmp/t.jsonl" --script "$tmp/click.txt" 2>"$tmp/window.err"
test -s "$tmp/arena.png"
python3 - "$tmp/t.jsonl" <<'PY'
import json, sys
done = [json.loads(l).get("scene") for l in open(sys.argv[1]) if '"scene.done"' in l]
assert "GameplayScene" in done and "Arena-Scene" in done, done
assert done.index("Arena-Scene") > done.index("GameplayScene"), done
PY
if grep -q "did not take the click" "$tmp/window.err"; then
  echo "the arena button did not take the click" >&2
  exit 1
fi
# Board, slots, fighters and cards: far more colours than a plain backdrop.
python3 "$src/tests/support/png_stats.py" "$tmp/arena.png" 150
