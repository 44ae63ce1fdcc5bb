#!/usr/bin/env bash
# The real binary in a window under Xvfb: after the splash the main scene is drawn,
# and the screenshot is a full frame, not a blank one.
set -euo pipefail
bin="$1"
src="$2"
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing (scripts/setup installs it)" >&2
  exit 1
fi
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# The GL driver and the X libraries keep a few allocations to the end of the process.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
xvfb-run -a -s "-screen 0 720x1280x24" "$bin" --seconds 4 --screenshot "$tmp/s.png" \
  --data-dir "$tmp/data" --trace "$tmp/t.jsonl"
test -s "$tmp/s.png"
grep -q '"scene.done","scene":"GameplayScene"' "$tmp/t.jsonl"
# The main scene has ground, road, figures and trees: far more colours than a sky alone (about 20).
python3 "$src/tests/support/png_stats.py" "$tmp/s.png" 150
