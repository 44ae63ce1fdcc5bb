#!/usr/bin/env bash
# The real binary on a data folder it cannot fully use: a read-only folder, a file
# where the folder should be, a file where PetData should be, and a full disk. Each
# time the bot plays its levels to the end (exit 0), the game says once that
# progress cannot be saved (or where it saves instead), and what was saved before
# is still there afterwards. The read-only folder and the full disk need a mount of
# their own when run as root (root writes through permissions); without one those
# two parts are skipped, and the test says so.
set -euo pipefail
bin="$1"
tmp="$(mktemp -d)"
trap 'umount -q "$tmp/disk" 2>/dev/null || true; chmod -R u+w "$tmp" 2>/dev/null || true; rm -rf "$tmp"' EXIT
export TMPDIR="$tmp/tmp"  # where the game falls back to; never the machine's own
mkdir -p "$TMPDIR"
skipped=()

fail() { echo "FAIL: $*"; exit 1; }

# play NAME DATA_DIR [SEED]: two bot levels, both finished, exit 0; stdout in NAME.out, stderr in NAME.err.
play() {
  local name="$1" data="$2" seed="${3:-5}"
  set +e
  "${runner[@]}" "$bin" --headless --autoplay --levels 2 --seed "$seed" --data-dir "$data" \
    >"$tmp/$name.out" 2>"$tmp/$name.err"
  local code=$?
  set -e
  [ "$code" = 0 ] || { cat "$tmp/$name.err"; fail "$name: exit status $code"; }
  [ "$(grep -c '"result": "finished"' "$tmp/$name.out")" = 2 ] || { cat "$tmp/$name.out"; fail "$name: levels not finished"; }
}
first_level() { sed -n '1s/.*"level": \([0-9]*\).*/\1/p' "$tmp/$1.out"; }
# said_once NAME TEXT: TEXT is on exactly one line of NAME's log, and nothing else about saving is.
said_once() {
  local n
  n="$(grep -c -- "$2" "$tmp/$1.err" || true)"
  [ "$n" = 1 ] || { cat "$tmp/$1.err"; fail "$1: '$2' said $n times, wanted once"; }
  n="$(grep -c -e 'could not be saved' -e 'files: cannot' -e 'prefs: progress' "$tmp/$1.err" || true)"
  [ "$n" -le 1 ] || { grep -e 'could not be saved' -e 'files: cannot' -e 'prefs: progress' "$tmp/$1.err"; fail "$1: more than one line about saving"; }
}
# The stored progress: every preference and every save file, with the preference
# database's integrity check first.
snapshot() {
  python3 - "$1" <<'EOF'
import json, os, sqlite3, sys
d = sys.argv[1]
db = sqlite3.connect("file:" + os.path.join(d, "prefs.sqlite") + "?mode=ro", uri=True)
print(db.execute("PRAGMA integrity_check").fetchone()[0])
for key, value in db.execute("SELECT key, value FROM prefs ORDER BY key"):
    print(key, value)
for folder in ("PetData", "BADGES"):
    for name in sorted(os.listdir(os.path.join(d, folder))):
        if name.startswith(".") or ".bak" in name or ".corrupt" in name:
            continue
        with open(os.path.join(d, folder, name)) as f:
            print(folder, name, json.dumps(json.load(f), sort_keys=True))
EOF
}

runner=()
# Progress to keep: two levels played on a folder that works.
play seed "$tmp/data"
played="$(snapshot "$tmp/data")"
[ "$(head -1 <<<"$played")" = ok ] || fail "the store does not pass its check"

# ---- A read-only data folder ---------------------------------------------------------
if [ "$(id -u)" != 0 ]; then
  chmod -R a-w "$tmp/data"
  runner=()
elif unshare -m true 2>/dev/null; then
  runner=(unshare -m sh -c 'mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" && exec "$@"' "$tmp/data")
else
  runner=(skip)
fi
if [ "${runner[0]:-}" != skip ]; then
  play readonly "$tmp/data"
  said_once readonly "progress cannot be saved"
  [ "$(first_level readonly)" = 3 ] || fail "read-only: the stored level was not read"
  chmod -R u+w "$tmp/data"
  [ "$(snapshot "$tmp/data")" = "$played" ] || fail "read-only: the stored progress changed"
else
  skipped+=("read-only folder (no mount namespace)")
fi
runner=()

# ---- A file where the data folder should be --------------------------------------------
printf 'not a folder' >"$tmp/plain"
play plain_file "$tmp/plain"
said_once plain_file "cannot use data folder '$tmp/plain'"
[ "$(cat "$tmp/plain")" = "not a folder" ] || fail "the file in the folder's place was changed"
fallback="$TMPDIR/petloom-$(id -u)"
[ -f "$fallback/prefs.sqlite" ] || fail "nothing was saved in the fallback folder $fallback"

# ---- A file where PetData should be ----------------------------------------------------
cp -r "$tmp/data" "$tmp/nopets"
rm -rf "$tmp/nopets/PetData"
printf 'someone else\n' >"$tmp/nopets/PetData"
play no_pet_folder "$tmp/nopets"
said_once no_pet_folder "cannot create folder '$tmp/nopets/PetData'"
[ "$(cat "$tmp/nopets/PetData")" = "someone else" ] || fail "the file in PetData's place was changed"
# The preferences still save: the next start goes on from the level reached.
play no_pet_folder_again "$tmp/nopets"
[ "$(first_level no_pet_folder_again)" = 5 ] || fail "PetData in the way: the preferences were not saved"

# ---- A full disk ------------------------------------------------------------------------
if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
  mkdir -p "$tmp/disk"
  # One mount namespace for the whole part: a small disk, progress saved on it, the
  # disk filled, two more levels played, then space freed.
  unshare -m bash -s "$bin" "$tmp" <<'EOF' || fail "full disk: see above"
set -euo pipefail
bin="$1"; tmp="$2"
mount -t tmpfs -o size=16m tmpfs "$tmp/disk"
run() { "$bin" --headless --autoplay --levels 2 --seed "$2" --data-dir "$tmp/disk/data" >"$tmp/$1.out" 2>"$tmp/$1.err"; }
run full_seed 5 || { cat "$tmp/full_seed.err"; exit 1; }
cp -r "$tmp/disk/data" "$tmp/full_before"
dd if=/dev/zero of="$tmp/disk/filler" bs=64k 2>/dev/null || true
run full 6 || { echo "full disk: the game stopped"; cat "$tmp/full.err"; exit 1; }
rm -f "$tmp/disk/filler"
cp -r "$tmp/disk/data" "$tmp/full_after"
run full_freed 7 || { cat "$tmp/full_freed.err"; exit 1; }
EOF
  [ "$(grep -c '"result": "finished"' "$tmp/full.out")" = 2 ] || { cat "$tmp/full.out"; fail "full disk: levels not finished"; }
  said_once full "progress cannot be saved"
  [ "$(snapshot "$tmp/full_after")" = "$(snapshot "$tmp/full_before")" ] || fail "full disk: stored progress changed"
  [ "$(first_level full_freed)" = 3 ] || fail "full disk: the level saved before the disk filled was lost"
else
  skipped+=("full disk (needs root and a mount namespace)")
fi

for s in "${skipped[@]}"; do echo "skipped: $s"; done
echo "data folder bad input: ok"
