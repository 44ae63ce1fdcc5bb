#!/usr/bin/env python3
"""Frame cost of each screen of one windowed run.

Run the game with PETLOOM_FRAME_TIMES=FILE (one line per frame: number, work in ms,
draw calls, instances, process CPU ms) and --trace TRACE, then:

    tools/screen_frames.py FILE [TRACE] [--skip N]

The trace cuts the run into screens: the runner (StartGame to StartEndgame), the land
(StartEndgame to the next scene loaded on top), and every additive scene (a battle, the
arena) from when it is done loading to when it unloads. Without a trace the whole run
is one screen. The first N frames of each screen (default 30: loading, first uploads)
are left out. Prints frames, work median / P90 / P99 in ms, the frame rate the median
allows, draw calls (median, most) and the process's CPU time a frame (median: all
threads, the software rasteriser's too; less swayed by a busy machine than the work).
"""
import json
import sys


def percentile(values, p):
    s = sorted(values)
    return s[min(len(s) - 1, int(p * len(s)))] if s else 0.0


def read_frames(path):
    frames = {}
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 4:
                cpu = float(parts[4]) if len(parts) > 4 else 0.0
                frames[int(parts[0])] = (float(parts[1]), int(parts[2]), int(parts[3]), cpu)
    return frames


def read_screens(trace_path, last_frame):
    # (name, first frame, end frame exclusive); trace frames count from 0, the file's from 1.
    screens = []
    runner = land = None
    top = None
    with open(trace_path) as f:
        for line in f:
            try:
                r = json.loads(line)
            except ValueError:
                continue
            frame = r.get("frame", 0) + 1
            kind = r.get("kind")
            if kind == "event" and r.get("type") == "StartGame":
                runner = frame
            elif kind == "event" and r.get("type") == "StartEndgame":
                if runner is not None:
                    screens.append(("runner", runner, frame))
                runner = None
                land = frame
            elif kind == "scene.load" and r.get("mode") == "additive":
                if land is not None:
                    screens.append(("land", land, frame))
                    land = None
            elif kind == "scene.done" and r.get("scene") not in ("SplashScene", "GameplayScene"):
                top = (r.get("scene"), frame)
            elif kind == "scene.unload" and top and r.get("scene") == top[0]:
                screens.append((top[0], top[1], frame))
                top = None
    end = last_frame + 1
    if runner is not None:
        screens.append(("runner", runner, end))
    if land is not None:
        screens.append(("land", land, end))
    if top:
        screens.append((top[0], top[1], end))
    return screens


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    skip = 30
    if "--skip" in argv:
        skip = int(argv[argv.index("--skip") + 1])
        args.remove(str(skip))
    if not args:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    frames = read_frames(args[0])
    if not frames:
        print("no frames in", args[0], file=sys.stderr)
        return 1
    last = max(frames)
    screens = read_screens(args[1], last) if len(args) > 1 else [("run", 1, last + 1)]
    for name, first, end in screens:
        rows = [frames[i] for i in range(first + skip, end) if i in frames]
        if not rows:
            print(f"{name}: too short ({end - first} frames)")
            continue
        work = [r[0] for r in rows]
        calls = [r[1] for r in rows]
        cpu = [r[3] for r in rows]
        median = percentile(work, 0.5)
        print(f"{name}: {len(rows)} frames, work median {median:.1f} ms (P90 {percentile(work, 0.9):.1f}, "
              f"P99 {percentile(work, 0.99):.1f}) = {1000.0 / max(median, 1e-3):.0f} fps; "
              f"draw calls median {percentile(calls, 0.5)}, most {max(calls)}; CPU {percentile(cpu, 0.5):.1f} ms a frame")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
