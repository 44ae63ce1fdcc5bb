#!/usr/bin/env bash
# The real binary, headless, with the bot through three levels and a trace: every
# finished level raises StartEndgame once, the cart reaches the finish (coins fly
# from the cart), a claim pays (coins fly from a claim button) and the claimed money
# is written before the restart; the printed money is the money stored then.
set -euo pipefail
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$bin" --headless --autoplay --levels 3 --seed 1 --data-dir "$tmp/data" --trace "$tmp/t.jsonl" >"$tmp/out" 2>"$tmp/err"
python3 - "$tmp/t.jsonl" "$tmp/out" <<'PY'
import json, sys
trace = [json.loads(l) for l in open(sys.argv[1])]
lines = [json.loads(l) for l in open(sys.argv[2])]
assert len(lines) == 3, lines
def kind(e, record, typ):
    return e.get("kind") == "event" and e.get("record") == record and e.get("type") == typ
# Split the trace into runs at each restart.
runs, cur = [], []
for e in trace:
    cur.append(e)
    if kind(e, "IngameEvent", "RestartGame"):
        runs.append(cur)
        cur = []
# The first pet's confirm restarts the level before the first run: no run there.
while runs and not any(kind(e, "IngameEvent", "StartGame") for e in runs[0]):
    runs.pop(0)
finished = [l for l in lines if l["result"] == "finished"]
assert finished, "the bot finished no level"
for n, run in enumerate(runs[:len(lines)]):
    line = lines[n]
    starts = [e for e in run if kind(e, "IngameEvent", "StartEndgame")]
    if line["result"] == "lost":
        assert not starts, (n, "a lost run reached the land")
        continue
    assert len(starts) == 1, (n, len(starts))
    at = run.index(starts[0])
    after = run[at:]
    finish = [i for i, e in enumerate(after) if kind(e, "HUDEvent", "ClaimUpdateMoney3D")]
    claim = [i for i, e in enumerate(after) if kind(e, "HUDEvent", "ClaimUpdateMoneyUI")]
    assert len(finish) == 1, (n, "the finish", len(finish))
    assert len(claim) == 1 and claim[0] > finish[0], (n, "one claim after the finish")
    # The claim's money is stored before its display event, and before the restart.
    coin = [e for e in after[:claim[0]] if e.get("kind") == "pref" and e.get("key") == "coin"]
    assert coin, (n, "no money written for the claim")
    last = [e for e in run if e.get("kind") == "pref" and e.get("key") == "coin"][-1]
    assert last["value"] == line["money"], (n, last, line)
    assert run[-1]["record"] == "IngameEvent" and run.index(last) < len(run) - 1
print("land runs:", *[json.dumps(l) for l in lines], sep="\n  ")
PY
