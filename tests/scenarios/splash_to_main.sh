#!/usr/bin/env bash
# The real binary, headless: the splash fills its bar and hands over to the main scene.
set -euo pipefail
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$bin" --headless --seconds 5 --seed 7 --data-dir "$tmp/data" --trace "$tmp/t.jsonl"
python3 - "$tmp/t.jsonl" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
done = [l["scene"] for l in lines if l["kind"] == "scene.done"]
assert done[:2] == ["SplashScene", "GameplayScene"], done
main = next(l for l in lines if l["kind"] == "scene.done" and l["scene"] == "GameplayScene")
# The splash waits at least its load time (1.5 s) and the bar's 25 steps of 0.02 s.
assert main["frame"] >= 90, main
print("splash -> main at frame", main["frame"])
PY
