#!/usr/bin/env bash
# The real binary, twice on one data folder: the second copy refuses to start with
# exit status 1, and killing the first leaves no lock behind.
set -euo pipefail
bin="$1"
tmp="$(mktemp -d)"
first=""
trap '[ -n "$first" ] && kill -9 "$first" 2>/dev/null; rm -rf "$tmp"' EXIT
"$bin" --headless --seconds 100000 --seed 7 --data-dir "$tmp/data" >"$tmp/first.log" 2>&1 &
first=$!
# Wait until the first copy has opened its store (it holds the lock by then).
for _ in $(seq 1 200); do
  [ -e "$tmp/data/prefs.sqlite" ] && break
  sleep 0.05
done
[ -e "$tmp/data/prefs.sqlite" ] || { echo "first copy never opened its store"; cat "$tmp/first.log"; exit 1; }

set +e
"$bin" --headless --seconds 1 --data-dir "$tmp/data" >"$tmp/second.log" 2>&1
code=$?
set -e
[ "$code" -eq 1 ] || { echo "second copy exited $code, expected 1"; cat "$tmp/second.log"; exit 1; }
grep -q "already running with the data folder '$tmp/data'" "$tmp/second.log" ||
  { echo "second copy did not say why:"; cat "$tmp/second.log"; exit 1; }

kill -9 "$first"
wait "$first" 2>/dev/null || true
first=""
"$bin" --headless --seconds 1 --data-dir "$tmp/data" >"$tmp/third.log" 2>&1 ||
  { echo "a start after the kill failed:"; cat "$tmp/third.log"; exit 1; }
echo "second copy refused; start after kill -9 ran"
