#!/usr/bin/env bash
# A recorded session replays to the same trace, byte for byte: a headless bot run,
# a windowed session with pointer input and typing replayed headless, and a session
# whose connectivity probe was answered, replayed where the network refuses. A
# recording without its end line (a killed session) plays to its last whole frame,
# says so once and exits 0. A damaged recording or one from another version is
# refused with one message naming the file and line, exit status 2, and nothing played.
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

# The probe answered online by a server of our own; replayed with no server and an
# address that refuses, the recorded answer comes at its frame and the trace is the same.
cat >"$tmp/serve.py" <<'PY'
import http.server, sys
class Ok(http.server.BaseHTTPRequestHandler):
    def do_HEAD(self):
        self.send_response(200); self.send_header("Content-Length", "0"); self.end_headers()
    def log_message(self, *args): pass
server = http.server.HTTPServer(("127.0.0.1", 0), Ok)
open(sys.argv[1], "w").write(str(server.server_address[1]))
server.serve_forever()
PY
python3 "$tmp/serve.py" "$tmp/port" &
server=$!
trap 'kill $server 2>/dev/null || true; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do [[ -s "$tmp/port" ]] && break; sleep 0.05; done
port="$(cat "$tmp/port")"
# (In a window, at real time, so the answer surely comes within the run.)
xvfb-run -a -s "-screen 0 720x1280x24" "$bin" --demo no-internet --seconds 4 --seed 2 --data-dir "$tmp/p1" \
  --probe-url "http://127.0.0.1:$port/" --trace "$tmp/probe.jsonl" --record "$tmp/probe.replay" 2>/dev/null
kill $server
grep -q '^probe 0 online$' "$tmp/probe.replay"
if grep -q '"type":"NoInternetConnect"' "$tmp/probe.jsonl"; then echo "the online probe raised the popup" >&2; exit 1; fi
"$bin" --headless --replay "$tmp/probe.replay" --data-dir "$tmp/p2" --probe-url "http://127.0.0.1:$port/" \
  --trace "$tmp/probe2.jsonl" 2>/dev/null
cmp "$tmp/probe.jsonl" "$tmp/probe2.jsonl"
# Asked again instead, the refusal would have raised the popup.
xvfb-run -a -s "-screen 0 720x1280x24" "$bin" --demo no-internet --seconds 4 --seed 2 --data-dir "$tmp/p3" --probe-url "http://127.0.0.1:$port/" \
  --trace "$tmp/probe3.jsonl" 2>/dev/null
grep -q '"type":"NoInternetConnect"' "$tmp/probe3.jsonl"

# A killed session: no end line, the last line cut. It plays its whole frames, says so
# once naming the file and line, exits 0, and its trace is the recorded one up to there.
size=$(stat -c %s "$tmp/bot.replay")
head -c $(( size * 2 / 3 )) "$tmp/bot.replay" >"$tmp/killed.replay"
"$bin" --headless --replay "$tmp/killed.replay" --data-dir "$tmp/k1" --trace "$tmp/killed.jsonl" >/dev/null \
  2>"$tmp/killed.err"
test "$(grep -c "replay $tmp/killed.replay:[0-9]*: the recording ends early" "$tmp/killed.err")" -eq 1
played=$(grep -o 'playing its [0-9]* whole frames' "$tmp/killed.err" | grep -o '[0-9]*')
python3 - "$tmp/bot.jsonl" "$tmp/killed.jsonl" "$played" <<'PY'
import json, sys
full, cut, frames = open(sys.argv[1]).read().splitlines(), open(sys.argv[2]).read().splitlines(), int(sys.argv[3])
assert 0 < frames and cut, "nothing was played"
# Every line before the last played frames is the recording's; the rest is its close.
played = [l for l in cut if json.loads(l)["frame"] < frames - 1]
assert played and played == full[:len(played)], "the played frames trace differently"
assert cut[:len(played)] == played and all(json.loads(l)["frame"] >= frames - 1 for l in cut[len(played):])
PY
# A damaged line before the cut is still refused.
sed '5s/.*/frame x/' "$tmp/killed.replay" >"$tmp/killed_bad.replay"
set +e
"$bin" --headless --replay "$tmp/killed_bad.replay" --data-dir "$tmp/k2" >/dev/null 2>"$tmp/killed_bad.err"
code=$?
set -e
test $code -eq 2
grep -q "replay $tmp/killed_bad.replay:5: bad frame line" "$tmp/killed_bad.err"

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
head -c 40 "$good" >"$tmp/cut.replay"
check_refused "cut before its first frame" "$tmp/cut.replay" "replay $tmp/cut.replay:"
sed '1s/ [^ ]*$/ 0.0.1/' "$good" >"$tmp/old.replay"
check_refused "other version" "$tmp/old.replay" "replay $tmp/old.replay:1: recorded by petloom 0.0.1"
sed '4s/.*/frame x/' "$good" >"$tmp/line.replay"
check_refused "bad line" "$tmp/line.replay" "replay $tmp/line.replay:4: bad frame line"
check_refused "missing" "$tmp/none.replay" "replay $tmp/none.replay: no such file"
echo "bot: $(wc -l <"$tmp/bot.jsonl") trace lines; window: $(wc -l <"$tmp/win.jsonl") trace lines; probe: $(wc -l <"$tmp/probe.jsonl") trace lines; identical on replay; a killed recording played $played frames"
