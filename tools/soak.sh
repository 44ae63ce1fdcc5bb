#!/usr/bin/env bash
# The soak: the whole game played by the bot for a long time, twice over.
#   1. The sanitizer build (the dev preset: Debug with AddressSanitizer and UBSan) plays
#      LEVELS levels (default 500) on a fresh data folder. Any sanitizer report stops
#      it (halt_on_error) and fails the soak, as does a non-zero exit or a level count
#      short of LEVELS.
#   2. The release build plays SHORT (default 50) and then LEVELS levels, each on a fresh
#      data folder, under /usr/bin/time -v; both peak resident sizes are printed and the
#      soak fails when the long run's peak is more than GROWTH_PERCENT (default 5) above
#      the short run's.
# Prints "sanitizer_levels=N sanitizer_seconds=S", then
# "rss_short_kb=A rss_long_kb=B grew=yes|no", then "soak: ok" or "soak: FAILED (...)".
#
#   tools/soak.sh [--levels N] [--short N] [--seed S] [--jobs J] [--keep DIR]
# --keep DIR keeps the data folders, outputs and sanitizer logs in DIR.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
levels=500 short=50 seed=1 jobs=3 keep="" growth="${GROWTH_PERCENT:-5}"
while [ $# -gt 0 ]; do
  case "$1" in
    --levels) levels="$2"; shift 2 ;;
    --short) short="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    *) echo "usage: $0 [--levels N] [--short N] [--seed S] [--jobs J] [--keep DIR]" >&2; exit 2 ;;
  esac
done

if [ -n "$keep" ]; then
  work="$keep"
  mkdir -p "$work"
else
  work="$(mktemp -d "${TMPDIR:-/tmp}/petloom-soak-XXXXXX")"
  trap 'rm -rf "$work"' EXIT
fi
problems=()

build() {
  cmake --preset "$1" -S "$root" >/dev/null && cmake --build "$root/build/$1" -j "$jobs" --target petloom >/dev/null
}

# The bot prints one JSON line per level played.
levels_played() { grep -c '^{' "$1" 2>/dev/null; }

# ---------------------------------------------------------------- 1. sanitizers
if ! build dev; then
  echo "soak: FAILED (the sanitizer build did not build)"
  exit 1
fi
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:log_path=$work/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$work/ubsan"
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
mkdir -p "$work/sanitized"
start=$(date +%s.%N)
# A copy runs, so a rebuild during the soak cannot change the binary under it.
cp "$root/build/dev/petloom" "$work/petloom-sanitized"
"$work/petloom-sanitized" --headless --autoplay --levels "$levels" --seed "$seed" --data-dir "$work/sanitized" \
  >"$work/sanitized.out" 2>"$work/sanitized.err"
code=$?
seconds=$(echo "$(date +%s.%N) - $start" | bc)
played=$(levels_played "$work/sanitized.out")
echo "sanitizer_levels=$played sanitizer_seconds=$(printf '%.1f' "$seconds") exit=$code"
reports=$(cat "$work"/asan.* "$work"/ubsan.* 2>/dev/null; grep -E 'runtime error:|AddressSanitizer|LeakSanitizer' "$work/sanitized.err")
if [ -n "$reports" ]; then
  echo "$reports" | head -40 >&2
  problems+=("sanitizer report")
fi
[ "$code" -eq 0 ] || problems+=("sanitizer build exited $code")
[ "$played" -ge "$levels" ] || problems+=("sanitizer build played $played of $levels levels")
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

# ---------------------------------------------------------------- 2. peak memory
if ! build release; then
  echo "soak: FAILED (the release build did not build)"
  exit 1
fi
cp "$root/build/release/petloom" "$work/petloom-release"
# Plays N levels; the peak resident size in kB goes to $work/rss-N.
peak_kb() {
  local n="$1" dir="$work/release-$1"
  mkdir -p "$dir"
  /usr/bin/time -v -o "$work/time-$n.txt" "$work/petloom-release" --headless --autoplay --levels "$n" \
    --seed "$seed" --data-dir "$dir" >"$work/release-$n.out" 2>"$work/release-$n.err"
  local status=$?
  [ "$status" -eq 0 ] || problems+=("release build exited $status at $n levels")
  local got
  got=$(levels_played "$work/release-$n.out")
  [ "$got" -ge "$n" ] || problems+=("release build played $got of $n levels")
  sed -n 's/.*Maximum resident set size (kbytes): *//p' "$work/time-$n.txt" >"$work/rss-$n"
}
peak_kb "$short"
peak_kb "$levels"
rss_short=$(cat "$work/rss-$short")
rss_long=$(cat "$work/rss-$levels")
grew=no
if [ -z "$rss_short" ] || [ -z "$rss_long" ]; then
  problems+=("no peak memory measured")
elif [ "$rss_long" -gt $((rss_short + rss_short * growth / 100)) ]; then
  grew=yes
  problems+=("peak memory grew from ${rss_short} kB to ${rss_long} kB")
fi
echo "rss_short_kb=$rss_short rss_long_kb=$rss_long short_levels=$short long_levels=$levels grew=$grew"

if [ ${#problems[@]} -eq 0 ]; then
  echo "soak: ok"
  exit 0
fi
IFS='; '
echo "soak: FAILED (${problems[*]})"
exit 1
