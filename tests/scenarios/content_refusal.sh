#!/usr/bin/env bash
# The real binary and its content: broken content stops the game before it starts
# (exit 1, the checker's lines on stderr), no content at all does too, the checker
# takes a folder, and content beside the program is found before the source tree.
set -euo pipefail
bin="$1"
src="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

expect_status() {  # status, then the command
  local want="$1"; shift
  set +e; "$@" >"$tmp/out" 2>"$tmp/err"; local got=$?; set -e
  if [ "$got" != "$want" ]; then
    echo "FAIL: $* exited $got, wanted $want"; cat "$tmp/out" "$tmp/err"; exit 1
  fi
}

cp -r "$src/assets" "$tmp/broken"
printf '\x00\xff{ not json' >"$tmp/broken/fx/sparks.json"

# The shipped content is clean.
expect_status 0 "$bin" --check-content "$src/assets"
# A folder given to the checker is the folder checked.
expect_status 1 "$bin" --check-content "$tmp/broken"
grep -q "^fx/sparks.json : not valid JSON$" "$tmp/out"
grep -q "^content check: 1 error$" "$tmp/out"
# The game does not start on it: it prints why and exits 1, writing no save.
expect_status 1 "$bin" --assets "$tmp/broken" --headless --autoplay --levels 3 --data-dir "$tmp/data"
grep -q "fx/sparks.json : not valid JSON" "$tmp/err"
[ ! -e "$tmp/data/prefs.sqlite" ]
# No content anywhere: the same refusal, naming where it looked.
expect_status 1 env PETLOOM_ASSETS_DIR="$tmp/nowhere" "$bin" --headless --autoplay --levels 3 --data-dir "$tmp/data"
grep -q "no game content in $tmp/nowhere" "$tmp/err"
# --assets naming a folder that is not the game's content: the checker's lines, exit 1,
# for a start as for a check, naming the option rather than places never searched.
mkdir -p "$tmp/not-content/config"
printf '{"unrelated": true}' >"$tmp/not-content/notes.json"
expect_status 1 "$bin" --assets "$tmp/not-content" --headless --autoplay --levels 3 --data-dir "$tmp/data"
grep -q "no game content in $tmp/not-content" "$tmp/err"
grep -q -- "--assets is not the game's content" "$tmp/err"
! grep -q "looked in" "$tmp/err"
[ ! -e "$tmp/data/prefs.sqlite" ]
expect_status 1 "$bin" --assets "$tmp/not-content" --check-content
grep -q "^content check: 1 error$" "$tmp/out"
# A folder with a configuration file but not the rest: every missing file is named.
printf '{}' >"$tmp/not-content/config/GameConfigsSO.json"
expect_status 1 "$bin" --assets "$tmp/not-content" --check-content
grep -q "^config/pets.json .*file missing$" "$tmp/out"
grep -q "^content check: [0-9]* errors$" "$tmp/out"
# A folder that does not exist is refused on the command line.
set +e; "$bin" --assets "$tmp/nowhere" --check-content >"$tmp/out" 2>"$tmp/err"; status=$?; set -e
[ "$status" != 0 ] && grep -q -- "--assets" "$tmp/err"

# A copy of the program with content beside it reads that content, not the source tree's.
mkdir -p "$tmp/bin"
cp "$bin" "$tmp/bin/petloom"
cp -r "$tmp/broken" "$tmp/bin/assets"
expect_status 1 "$tmp/bin/petloom" --check-content
grep -q "^fx/sparks.json : not valid JSON$" "$tmp/out"
# ... and an installed layout, <exe dir>/../share/games/petloom, as well.
mkdir -p "$tmp/usr/bin" "$tmp/usr/share/games"
cp "$bin" "$tmp/usr/bin/petloom"
cp -r "$tmp/broken" "$tmp/usr/share/games/petloom"
expect_status 1 "$tmp/usr/bin/petloom" --check-content
grep -q "^fx/sparks.json : not valid JSON$" "$tmp/out"
# --assets wins over what lies beside the program.
expect_status 0 "$tmp/bin/petloom" --assets "$src/assets" --check-content
echo "content refusal and lookup: ok"
