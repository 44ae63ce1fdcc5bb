#!/usr/bin/env bash
# The real binary starting on a data folder where a killed run left temporary files
# behind: it removes those (and only those) once it holds the folder, says how many in
# one line, and plays on.
set -euo pipefail
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
data="$tmp/data"
mkdir -p "$data/PetData" "$data/BADGES"
echo '{"currentLevelPet":1}' >"$data/PetData/Pets0"
echo 'half' >"$data/PetData/.Pets0.tmp-4242-3"
echo 'half' >"$data/PetData/.Pets0.bak.tmp-4242-4"
echo 'half' >"$data/BADGES/.BADGES.tmp-4242-5"
echo 'mine' >"$data/PetData/.notes"
ln -s "$tmp/elsewhere" "$data/PetData/.Pets1.tmp-4242-6"

"$bin" --headless --frames 5 --seed 3 --data-dir "$data" >"$tmp/out.log" 2>"$tmp/err.log" ||
  { echo "the start failed:"; cat "$tmp/err.log"; exit 1; }
for f in PetData/.Pets0.tmp-4242-3 PetData/.Pets0.bak.tmp-4242-4 BADGES/.BADGES.tmp-4242-5; do
  [ ! -e "$data/$f" ] || { echo "$f was left"; exit 1; }
done
[ -e "$data/PetData/.notes" ] || { echo "a file of another name was removed"; exit 1; }
[ -L "$data/PetData/.Pets1.tmp-4242-6" ] || { echo "a link was removed"; exit 1; }
[ "$(grep -c 'removed 3 temporary file' "$tmp/err.log")" -eq 1 ] ||
  { echo "no single line with the count:"; cat "$tmp/err.log"; exit 1; }
echo "leftover temporary files removed at start"
