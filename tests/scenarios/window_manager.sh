#!/usr/bin/env bash
# The real binary in a window under a real window manager (openbox on Xvfb, driven by
# xdotool, as a player's desktop would be):
#   - F11 and Alt+Enter each go fullscreen, the picture letterboxed in the middle of the
#     landscape screen, and back to the window's own size;
#   - a resize by the window manager lays the picture out again (letterboxed) and is the
#     size the next start opens with (WINDOW_SIZE);
#   - a focus change to another window pauses and mutes the game but is no trip to the
#     background: no welcome-back advert follows it; minimising and restoring is, and
#     the app-open advert shows on the return;
#   - the window manager's close (Alt+F4) quits at once with status 0.
# Skipped (77) when openbox, xdotool or xmessage is missing (scripts/setup installs them).
# With ImageMagick's import the windowed, fullscreen and resized pictures are checked
# too (PETLOOM_WM_SHOTS=DIR keeps them).
# Every wait polls with a time-out; a failure prints the game's log.
set -euo pipefail
bin="$1"
src="$2"
for tool in xvfb-run openbox xdotool xmessage xprop; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing (scripts/setup installs it)"
    exit 77
  fi
done
if [ -z "${PETLOOM_UNDER_WM:-}" ]; then
  exec env PETLOOM_UNDER_WM=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

tmp="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
log="$tmp/game.log"
fail() {
  echo "FAIL: $*"
  echo "--- the game's log (last 40 lines):"
  tail -40 "$log" 2>/dev/null || true
  exit 1
}
# wait_for SECONDS WHAT COMMAND...: polls COMMAND every 0.1 s until it succeeds.
wait_for() {
  local seconds="$1" what="$2"
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out after ${seconds} s waiting for $what"
    sleep 0.1
  done
}
# How many lines of the log hold TEXT exactly as a substring.
count() { grep -cF -- "$1" "$log" || true; }
# Waits until the log holds TEXT at least N times.
logged() { [ "$(count "$1")" -ge "$2" ]; }
wait_log() {
  local text="$1" n="${2:-1}"
  wait_for 60 "\"$text\" (x$n) in the log" logged "$text" "$n"
}
game_window() { xdotool search --name '^Petloom$' 2>/dev/null | head -1; }
has_game_window() { [ -n "$(game_window)" ]; }
gone() { ! kill -0 "$1" 2>/dev/null; }
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
size_is() { xdotool getwindowgeometry "$win" | grep -q "Geometry: $1\$"; }
shot() {  # the game's window, when a screenshot tool is there; checked for its bars
  command -v import >/dev/null || return 0
  import -window "$win" "$tmp/$1.png"
  [ -z "${PETLOOM_WM_SHOTS:-}" ] || cp "$tmp/$1.png" "$PETLOOM_WM_SHOTS/"
  python3 "$src/tests/support/letterbox_check.py" "$tmp/$1.png" || fail "the $1 screenshot"
}

openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
wait_for 20 "the window manager" wm_up

start_game() {
  : >"$log"
  "$bin" --data-dir "$tmp/data" --seconds 180 --trace "$tmp/trace-$1" --debug-log "${@:2}" >/dev/null 2>"$log" &
  game=$!
  pids+=("$game")
  wait_for 60 "the game's window" has_game_window
  win="$(game_window)"
  wait_log "first frame on screen"
}

start_game 1 --window 540x960
wait_log "window: 540x960, the picture 540x960 at 0,0"
wait_log "Start request Open App Ads"  # the main screen is up; the welcome-back advert loads
sleep 1                                # (within its 1.2 s delay) and the screen settles
shot windowed

# Fullscreen and back, by F11 and by Alt+Enter: letterboxed, then the window's own size.
fullscreen="window: 1280x1024 fullscreen, the picture 576x1024 at 352,0"
windowed="window: 540x960, the picture 540x960 at 0,0"
n=0
for keys in F11 alt+Return; do
  n=$((n + 1))
  xdotool windowactivate --sync "$win"
  xdotool key "$keys"
  wait_log "$fullscreen" "$n"
  if [ "$n" -eq 1 ]; then
    sleep 0.5  # a few frames drawn at the new size
    shot fullscreen
  fi
  xdotool key "$keys"
  wait_log "$windowed" "$((n + 1))"
  wait_for 20 "the window back at 540x960 after $keys" size_is 540x960
done

# A resize by the window manager: letterboxed (wider than 9:16: bars left and right).
xdotool windowsize "$win" 720 900
wait_log "window: 720x900, the picture 506x900 at 107,0"
sleep 0.5
shot resized

# Another window takes the focus: paused, but not in the background.
lost="$(count "window: focus lost")"
gained="$(count "window: focus gained")"
xmessage -name other "another window" &
pids+=($!)
wait_log "window: focus lost" "$((lost + 1))"
xdotool windowactivate --sync "$win"
wait_log "window: focus gained" "$((gained + 1))"
sleep 1  # room for a wrongly shown advert to appear
[ "$(count "Displayed app open ad")" -eq 0 ] || fail "a focus change counted as leaving the game"
[ "$(count "window: minimised")" -eq 0 ] || fail "a focus change was taken for minimising"

# Minimised and restored: the advert service sees the trip and the welcome-back advert shows.
xdotool windowminimize --sync "$win"
wait_log "window: minimised: the game goes to the background"
xdotool windowactivate --sync "$win"
wait_log "window: restored: the game is back from the background"
wait_log "Displayed app open ad"

# The window manager's close quits at once and keeps the size the player gave.
xdotool windowactivate --sync "$win"
xdotool key alt+F4
wait_for 30 "the game to quit on Alt+F4" gone "$game"
wait "$game" || fail "the game ended with status $? on Alt+F4"
grep -qF "window: closed at 720x900" "$log" || fail "the resized size was not kept"
# The trace (written out at the end) holds the one welcome-back advert.
[ "$(grep -c '"placement":"app_open","event":"shown"' "$tmp/trace-1")" -eq 1 ] ||
  fail "the trace should show one app-open advert: $(grep app_open "$tmp/trace-1" || true)"

# The next start opens at the remembered size.
start_game 2
wait_log "window: 720x900, the picture 506x900 at 107,0"
wait_for 20 "the window at its remembered 720x900" size_is 720x900
xdotool windowactivate --sync "$win"
xdotool key alt+F4
wait_for 30 "the second game to quit" gone "$game"
echo "window manager: fullscreen by F11 and Alt+Enter, resize kept, focus and minimise told apart: ok"
