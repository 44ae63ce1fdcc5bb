#!/usr/bin/env bash
# --stats: the bot plays two levels headless; at exit standard error has the frame
# report, the trace its "stats" line with the same figures, and standard output still
# holds only the bot's level lines.
set -euo pipefail
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$bin" --headless --autoplay --levels 2 --seed 3 --stats --data-dir "$tmp/data" --trace "$tmp/t.jsonl" \
  >"$tmp/out.txt" 2>"$tmp/err.txt"
grep -E '^stats: ' "$tmp/err.txt"
python3 - "$tmp/out.txt" "$tmp/err.txt" "$tmp/t.jsonl" <<'PY'
import json, re, sys
out = [json.loads(l) for l in open(sys.argv[1])]
assert [o["level"] for o in out] == [1, 2], out
err = open(sys.argv[2]).read()
lines = [json.loads(l) for l in open(sys.argv[3])]
stats = [l for l in lines if l["kind"] == "stats"]
assert len(stats) == 1, stats
s = stats[0]
frames = int(re.search(r"^stats: (\d+) frames", err, re.M).group(1))
assert frames == s["frames"] and frames > 100, (frames, s)
# Headless nothing is drawn.
assert s["draw_calls_max"] == 0 and s["instances_max"] == 0, s
assert 0 < s["frame_ms_median"] <= s["frame_ms_p90"] <= s["frame_ms_p99"] <= s["frame_ms_max"], s
# Two levels end, so the second one's frames are counted.
assert 0 < s["steady_frames"] < frames, s
assert "heap allocations after the first level: %d in %d frames" % (s["allocations"], s["steady_frames"]) in err, err
# The second level's fight scenes load: those frames are counted apart from the rest.
assert s["frames_loading"] > 0 and s["frames_loading"] + s["frames_not_loading"] == s["steady_frames"], s
assert s["allocations_loading"] + s["allocations_not_loading"] == s["allocations"], s
assert "in the %d frames that load no scene: %d (" % (s["frames_not_loading"], s["allocations_not_loading"]) in err, err
assert "in the %d that build a scene: %d (" % (s["frames_loading"], s["allocations_loading"]) in err, err
assert s["peak_kb"] > 1000 and s["speed"] > 0, s
PY
# Without the flag there is no report.
"$bin" --headless --frames 5 --data-dir "$tmp/data" 2>"$tmp/quiet.txt" >/dev/null
! grep -q '^stats: ' "$tmp/quiet.txt"
