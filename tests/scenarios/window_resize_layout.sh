#!/usr/bin/env bash
# The real binary in windows of four shapes under Xvfb: 9:16 and 9:21, which the
# picture fills, a landscape one (bars left and right, the picture at 9:16) and a very
# tall one (bars above and below, the picture at 9:21). Each shot is black outside the
# picture and a full frame inside it, and the main screen's panels and buttons sit
# where they do in the shot of a window of the picture's own shape.
set -euo pipefail
bin="$1"
src="$2"
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing (scripts/setup installs it)" >&2
  exit 1
fi
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
for size in 540x960 540x1260 720x405 400x1000; do
  xvfb-run -a -s "-screen 0 720x1280x24" "$bin" --window "$size" --seconds 4 --screenshot "$tmp/$size.png" \
    --data-dir "$tmp/data-$size"
done
python3 "$src/tests/support/letterbox_check.py" "$tmp/540x960.png"
python3 "$src/tests/support/letterbox_check.py" "$tmp/540x1260.png"
python3 "$src/tests/support/letterbox_check.py" "$tmp/720x405.png" "$tmp/540x960.png"
python3 "$src/tests/support/letterbox_check.py" "$tmp/400x1000.png" "$tmp/540x1260.png"
