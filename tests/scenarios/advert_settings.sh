#!/usr/bin/env bash
# The real binary, headless, on the services demo's advert buttons: with the shipped
# advert settings a rewarded advert plays to its end at time scale 1 and grants once;
# with a copy of the assets whose network never fills, the same press finds no advert
# and grants nothing; and the same seed gives the same advert trace.
set -euo pipefail
bin="$1"
src="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
printf '1.6 click DemoHUD/Adverts/WatchAdvert\n3.0 click DemoHUD/Adverts/WatchAdvert\n' > "$tmp/press.txt"
run() {  # trace-file [assets-dir]
  local assets="${2:-$src/assets}"
  rm -rf "$tmp/data"
  PETLOOM_ASSETS_DIR="$assets" "$bin" --headless --demo services --seed 5 --seconds 9 \
    --script "$tmp/press.txt" --data-dir "$tmp/data" --trace "$1" >/dev/null
}
run "$tmp/a.jsonl"
run "$tmp/b.jsonl"
cp -r "$src/assets" "$tmp/assets"
python3 - "$tmp/assets/config/ads.json" <<'PY'
import json, sys
p = sys.argv[1]
s = json.load(open(p))
s["network"]["fillRate"] = 0
json.dump(s, open(p, "w"))
PY
run "$tmp/c.jsonl" "$tmp/assets"
python3 - "$tmp/a.jsonl" "$tmp/b.jsonl" "$tmp/c.jsonl" <<'PY'
import json, sys
def ads(path):
    out = []
    for l in open(path):
        j = json.loads(l)
        if j["kind"] in ("ads", "demo.ads"):
            out.append((j["kind"], j.get("placement", ""), j["event"]))
    return out
a, b, c = (ads(p) for p in sys.argv[1:])
# The second press lands while the advert is on screen (its card takes every touch).
assert a == [("ads", "rewarded", "shown"), ("ads", "rewarded", "rewarded"), ("demo.ads", "", "rewarded"),
             ("ads", "rewarded", "ended")], a
assert a == b, (a, b)
assert c == [("demo.ads", "", "no advert ready")] * 2, c
print("adverts:", len(a), "events; unfilled network:", len(c), "presses without an advert")
PY
