#!/usr/bin/env bash
# The game kill test's checks catch what they are for. A stand-in for the game sleeps
# until killed; on its last start (one level, which the test waits for) it
# plants one fault in the data folder, or none, and exits. The folder starts with a
# small saved game: money 50, level 5, pet 3 at level 3, adverts removed by purchase 1.
# Each fault must fail the test with its kind; no fault, or a damaged pet file beside a
# good .bak (the loader recovers it), must pass.
set -euo pipefail
bin="$1"
kill_test="$(dirname "$bin")/petloom_kill_test"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

cat >"$tmp/stand_in" <<'PY'
#!/usr/bin/env python3
import os, sqlite3, sys, time
args = sys.argv[1:]
data, trace = args[args.index("--data-dir") + 1], args[args.index("--trace") + 1]
if args[args.index("--levels") + 1] != "1":
    time.sleep(100)  # a round that is killed; the last run plays one level
fault = os.environ["FAULT"]
db = sqlite3.connect(os.path.join(data, "prefs.sqlite"))
pet = os.path.join(data, "PetData", "Pets3")
def put(key, value):
    db.execute("INSERT OR REPLACE INTO prefs VALUES (?, ?, ?)", (key, 1 if isinstance(value, str) else 0, value))
if fault == "money_fell": put("coin", 49)
if fault == "money_untraced": put("coin", 60)
if fault == "level_back": put("level", 4)
if fault == "purchase_lost": put("STORE_TX_STATE_1", 1)
if fault == "grant_torn": db.execute("DELETE FROM prefs WHERE key = 'ADS_REMOVE'")
if fault == "granted_twice":
    open(trace, "w").write('{"frame":1,"time":0.0,"kind":"pref","key":"STORE_TX_STATE_1","value":2}\n')
db.commit()
db.close()
if fault == "pet_level_lost":
    open(pet, "w").write(open(pet).read().replace('"currentLevelPet":3', '"currentLevelPet":2'))
if fault in ("save_unreadable", "recovered"):
    if fault == "recovered": os.rename(pet, pet + ".bak")
    open(pet, "w").write('{"currentLevelPet":3,"isPetU')
if fault == "prefs_integrity":
    with open(os.path.join(data, "prefs.sqlite"), "r+b") as f:
        f.seek(4096)
        f.write(b"\xff" * 4096)
PY
chmod +x "$tmp/stand_in"

# The saved game every case starts from.
start_folder() {
  rm -rf "$tmp/k"
  mkdir -p "$tmp/k/data/PetData"
  python3 - "$tmp/k/data" <<'PY'
import os, sqlite3, sys
data = sys.argv[1]
db = sqlite3.connect(os.path.join(data, "prefs.sqlite"))
db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID")
rows = {"coin": 50, "level": 5, "STORE_TX_NEXT": 2, "STORE_TX_PRODUCT_1": "game.corvane.petloom.removeads",
        "STORE_TX_STATE_1": 3, "ADS_REMOVE": 1}
for i in range(200):  # a second page of rows, for damage that the file's header does not show
    rows[f"filler_{i:03}"] = i
for k, v in rows.items():
    db.execute("INSERT INTO prefs VALUES (?, ?, ?)", (k, 1 if isinstance(v, str) else 0, v))
db.commit()
db.close()
open(os.path.join(data, "PetData", "Pets3"), "w").write(
    '{"currentLevelPet":3,"currentLevelHealthPet":1,"currentLevelAttackPet":3,"isPetUnlock":true,'
    '"currentFoodHave":[],"currentAttackPieceHave":[],"currentHealthPiece":[],"eggOpenTime":""}')
PY
}

failed=0
# fault | expected exit | what the summary line must hold
while IFS='|' read -r fault code expect; do
  start_folder
  set +e
  FAULT="$fault" "$kill_test" --mode game --kills 1 --seed 1 --buy-every 0 --max-delay-us 200000 \
    --binary "$tmp/stand_in" --dir "$tmp/k" >"$tmp/out" 2>"$tmp/err"
  got=$?
  set -e
  if [ "$got" -ne "$code" ] || ! grep -q -- "$expect" "$tmp/out"; then
    echo "fault $fault: exit $got (wanted $code), summary: $(cat "$tmp/out")" >&2
    sed -n 1,5p "$tmp/err" >&2
    failed=1
  fi
done <<'TABLE'
none|0|kills=1 checks_failed=0
recovered|0|checks_failed=0.*read_from_backup=1
money_fell|1|money_fell=
money_untraced|1|money_untraced=
level_back|1|level_back=
pet_level_lost|1|pet_level_lost=
save_unreadable|1|save_unreadable=
purchase_lost|1|purchase_lost=
granted_twice|1|granted_twice=
grant_torn|1|grant_torn=
prefs_integrity|1|prefs_integrity=
TABLE
exit "$failed"
