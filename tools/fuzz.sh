#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, build/fuzz) and runs each for the given time,
# at most three at once, then reports per target: executions, corpus size and whether
# the run was clean.
#   tools/fuzz.sh [seconds] [target ...]     default 600 s, every target
# Each target's corpus is build/fuzz/corpus/<name> (kept between runs), seeded from
# tests/fuzz/corpus/<name> and from the shipped content the target reads. Logs go to
# build/fuzz/logs/<name>.log, anything found to build/fuzz/artifacts/<name>/.
# Exit status 1 when any target found something or did not run.
set -u
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-600}
shift || true
jobs=3
build=$root/build/fuzz

if [[ ! -f $build/build.ninja ]]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPETLOOM_FUZZ=ON \
    -DPETLOOM_TESTS=OFF -DPETLOOM_BENCH=OFF >/dev/null || exit 1
fi
cmake --build "$build" --target fuzzers -j"$jobs" >"$build/fuzz_build.log" 2>&1 || {
  tail -20 "$build/fuzz_build.log" >&2
  exit 1
}

if [[ $# -gt 0 ]]; then
  targets=("$@")
else
  mapfile -t targets < <(find "$build" -maxdepth 1 -type f -executable -name 'fuzz_*' -printf '%f\n' | sort)
fi

# The shipped files a target starts from, beside its own seeds.
shipped_seeds() {
  local a=$root/assets
  case $1 in
    fuzz_catalogue_*) echo "$a/config/${1#fuzz_catalogue_}.json" ;;
    fuzz_mission_list) echo "$a/config/MissionDailySO.json" ;;
    fuzz_land_settings) echo "$a/scenes/EndgameLand.json" ;;
    fuzz_land_pets) echo "$a/scenes/LandPets.json" ;;
    fuzz_nest_rules) echo "$a/config/nests.json" ;;
    fuzz_shop_grid) echo "$a/config/shop_screen.json" ;;
    fuzz_battle_content) echo "$a/config/trainers.json" ;;
    fuzz_pet_looks) echo "$a/config/pet_looks.json" ;;
    fuzz_level) ls "$a"/levels/*.json | head -20 ;;
    fuzz_module) ls "$a"/modules/*.json | head -20 ;;
  esac
}

run_one() {
  local name=$1
  local corpus=$build/corpus/${name#fuzz_}
  local seeds=$build/seeds/${name#fuzz_}
  local art=$build/artifacts/${name#fuzz_}
  mkdir -p "$corpus" "$seeds" "$art" "$build/logs"
  local f
  for f in $(shipped_seeds "$name"); do [[ -f $f ]] && cp "$f" "$seeds/"; done
  local own=$root/tests/fuzz/corpus/${name#fuzz_}
  local dirs=("$corpus" "$seeds")
  [[ -d $own ]] && dirs+=("$own")
  (cd "$build" && "./$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$art/" "${dirs[@]}") >"$build/logs/$name.log" 2>&1
  echo $? >"$build/logs/$name.status"
}

export -f run_one shipped_seeds
export build root seconds
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

failed=0
printf '%-32s %12s %8s  %s\n' target executions corpus result
for name in "${targets[@]}"; do
  log=$build/logs/$name.log
  status=$(cat "$build/logs/$name.status" 2>/dev/null || echo 1)
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" 2>/dev/null | awk '{print $2}' | tail -1)
  units=$(find "$build/corpus/${name#fuzz_}" -type f 2>/dev/null | wc -l)
  if [[ $status == 0 ]]; then
    result=clean
  else
    failed=1
    why=$(grep -m1 -E '==ERROR|runtime error|deadly signal|ALARM|out-of-memory|Timeout' "$log" | cut -c1-120)
    art=$(grep -m1 -o 'Test unit written to [^ ]*' "$log" | awk '{print $NF}')
    result="FOUND (exit $status): ${why:-see $log} ${art}"
  fi
  printf '%-32s %12s %8s  %s\n' "$name" "${execs:-?}" "$units" "$result"
done
exit $failed
