#!/usr/bin/env bash
# A recorded session replays to the same trace, byte for byte: a headless bot run,
# and a windowed session with pointer input and typing replayed headless. A damaged
# recording or one from another version is refused with one message naming the file
# and line, exit status 2, and nothing played.
set -euo pipefail
bin="$1"
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing (scripts/setup installs it)" >&2
  exit 1
fi
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# The bot, headless: recorded, then replayed into a fresh data folder.
"$bin" --headless --autoplay --levels 1 --seed 5 --seconds 20 --data-dir "$tmp/d1" \
  --trace "$tmp/bot.jsonl" --record "$tmp/bot.replay" >"$tmp/bot.out"
"$bin" --headless --replay "$tmp/bot.replay" --data-dir "$tmp/d2" --trace "$tmp/bot2.jsonl" >"$tmp/bot2.out"
test -s "$tmp/bot.jsonl"
cmp "$tmp/bot.jsonl" "$tmp/bot2.jsonl"
cmp "$tmp/bot.out" "$tmp/bot2.out"
grep -q '"kind":"pref"' "$tmp/bot.jsonl"

# A window session by script at real times: the first pet chosen and confirmed, a run
# started and steered, text typed and Escape pressed; recorded, then replayed headless.
cat >"$tmp/taps.txt" <<'TAPS'
5 press 540 610
5.1 release 540 610
5.6 press 540 310
5.7 release 540 310
6.6 press 540 1300
6.9 move 640 1300
7.3 release 640 1300
7.5 text hi
8 key escape
TAPS
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
xvfb-run -a -s "-screen 0 720x1280x24" "$bin" --seconds 10 --seed 9 --data-dir "$tmp/d3" \
  --script "$tmp/taps.txt" --trace "$tmp/win.jsonl" --record "$tmp/win.replay" 2>"$tmp/win.err"
"$bin" --headless --replay "$tmp/win.replay" --data-dir "$tmp/d4" --trace "$tmp/win2.jsonl" 2>"$tmp/win2.err"
grep -q '^i down -1 270 305$' "$tmp/win.replay"
grep -q '^b screen 540 960$' "$tmp/win.replay"
grep -q '"type":"StartGame"' "$tmp/win.jsonl"
grep -q '"key":"current_pet_follow"' "$tmp/win.jsonl"
cmp "$tmp/win.jsonl" "$tmp/win2.jsonl"
# The same recording played in a window, with live input ignored.
xvfb-run -a -s "-screen 0 720x1280x24" "$bin" --replay "$tmp/win.replay" --data-dir "$tmp/d6" \
  --trace "$tmp/win3.jsonl" 2>"$tmp/win3.err"
cmp "$tmp/win.jsonl" "$tmp/win3.jsonl"

# A recording that cannot be written warns once and the game plays on.
"$bin" --headless --frames 200 --seed 1 --data-dir "$tmp/d7" --record /dev/full 2>"$tmp/full.err"
test "$(grep -c 'recording stopped, the game goes on' "$tmp/full.err")" -eq 1
"$bin" --headless --frames 20 --seed 1 --data-dir "$tmp/d8" --record "$tmp/no/such/dir.replay" 2>"$tmp/nodir.err"
grep -q "this session is not recorded" "$tmp/nodir.err"

# Bad recordings: one message naming the file (and line), status 2, no trace written.
good="$tmp/bot.replay"
check_refused() {  # name, file, expected text
  set +e
  "$bin" --headless --replay "$2" --data-dir "$tmp/d5" --trace "$tmp/bad.jsonl" >/dev/null 2>"$tmp/bad.err"
  local code=$?
  set -e
  if [[ $code -ne 2 ]]; then echo "$1: exit $code, wanted 2" >&2; cat "$tmp/bad.err" >&2; exit 1; fi
  if ! grep -qF "$3" "$tmp/bad.err"; then echo "$1: no '$3' in:" >&2; cat "$tmp/bad.err" >&2; exit 1; fi
  if [[ -e "$tmp/bad.jsonl" ]]; then echo "$1: a trace was written" >&2; exit 1; fi
}
head -c $(( $(stat -c %s "$good") / 2 )) "$good" >"$tmp/cut.replay"
check_refused "truncated" "$tmp/cut.replay" "replay $tmp/cut.replay:"
sed '1s/ [^ ]*$/ 0.0.1/' "$good" >"$tmp/old.replay"
check_refused "other version" "$tmp/old.replay" "replay $tmp/old.replay:1: recorded by petloom 0.0.1"
sed '4s/.*/frame x/' "$good" >"$tmp/line.replay"
check_refused "bad line" "$tmp/line.replay" "replay $tmp/line.replay:4: bad frame line"
check_refused "missing" "$tmp/none.replay" "replay $tmp/none.replay: no such file"
echo "bot: $(wc -l <"$tmp/bot.jsonl") trace lines; window: $(wc -l <"$tmp/win.jsonl") trace lines; identical on replay"
