#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Frame rate and CPU cost of the windowed game during an endless ride with the built-in rider.

Run under a display large enough for the window, for example
`xvfb-run -a -s "-screen 0 1920x1080x24" tools/measure_fps.py --all`.
Drives a velora binary through the automation protocol one frame at a time and reports the
median and 5th-percentile frames per second over the measured seconds, and the process's CPU
time (all threads, the software renderer's included) per frame. `--all` measures the four
highways by day and by night at 1280x720 and 1920x1080; with `--before DIR` (once or more) it
measures those builds too, run for run interleaved with this one, so all see the same machine
load.
"""
import argparse
import json
import os
import pathlib
import statistics
import subprocess
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
TICK = os.sysconf("SC_CLK_TCK")


def process_cpu(pid):
    """User plus system seconds the process has used so far."""
    fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def measure(binary, window, environment, night, seconds, quality=None, memory_mb=None,
            shot=None):
    with tempfile.TemporaryDirectory() as data:
        game = subprocess.Popen(
            [str(binary), "--automation", "--autoplay", "--mode", "endless", "--mute",
             "--offline", "--seed", "1", "--window", window, "--data-dir", data,
             "--environment", str(environment)]
            + (["--night"] if night else [])
            + (["--memory-mb", str(memory_mb)] if memory_mb else []),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

        def send(**request):
            game.stdin.write(json.dumps(request) + "\n")
            game.stdin.flush()
            reply = json.loads(game.stdout.readline())
            if not reply["ok"]:
                raise SystemExit(f"velora: {reply['error']} (for {request})")
            return reply

        if quality is not None:  # the settings' choice, read when the ride's scene loads
            send(cmd="prefs_set", key="QualitySetting", type="int", value=quality)
        while send(cmd="advance", seconds=1)["scene"] != 3:
            pass
        # A game without a display rides headless at an exact 60 fps: nothing to measure.
        game.stdin.write(json.dumps({"cmd": "screenshot", "file": f"{data}/window.png"}) + "\n")
        game.stdin.flush()
        if not json.loads(game.stdout.readline())["ok"]:
            game.kill()
            raise SystemExit("velora opened no window: run this under a display, e.g. xvfb-run")
        for _ in range(8):  # through the intro to the start signal
            send(cmd="advance", seconds=1)
        deltas, last = [], send(cmd="advance", frames=1)["realtime"]
        cpu = process_cpu(game.pid)
        while sum(deltas) < seconds:
            now = send(cmd="advance", frames=1)["realtime"]
            deltas.append(now - last)
            last = now
        cpu = process_cpu(game.pid) - cpu
        level = send(cmd="device")["quality"]
        if shot:
            send(cmd="screenshot", file=str(pathlib.Path(shot).resolve()))
        send(cmd="quit")
        game.wait()

    fps = sorted(1 / d for d in deltas if d > 0)
    return {"frames": len(deltas), "seconds": sum(deltas), "quality": level,
            "median": statistics.median(fps), "p5": fps[int(len(fps) * 0.05)],
            "cpu_ms": 1000 * cpu / len(deltas)}


def cell(r):
    return f"{r['median']:.1f} / {r['p5']:.1f} / {r['cpu_ms']:.0f}"


def build_name(folder):
    """The commit a build folder was made from, when it keeps one in COMMIT, else its name."""
    commit = folder / "COMMIT"
    return commit.read_text().split()[0] if commit.exists() else folder.name


def measure_all(args):
    builds = [(build_name(pathlib.Path(d)), pathlib.Path(d) / "bin/velora")
              for d in args.before or []]
    builds.append(("now", ROOT / "build/bin/velora"))
    print(f"median fps / 5th percentile fps / process CPU ms per frame, quality "
          f"{args.quality if args.quality is not None else 'by memory'}, "
          f"{args.seconds:.0f} s each, load average {os.getloadavg()[0]:.1f} at the start")
    print("| highway | size | " + " | ".join(name for name, _ in builds) + " |")
    print("|---|---|" + "---|" * len(builds))
    for window in ("1280x720", "1920x1080"):
        for environment in (1, 2, 3, 4):
            for night in (False, True):
                results = [measure(binary, window, environment, night, args.seconds,
                                   args.quality, args.memory_mb) for _, binary in builds]
                name = f"{environment} {'night' if night else 'day'}"
                print(f"| {name} | {window} | " + " | ".join(cell(r) for r in results) + " |",
                      flush=True)
    print(f"load average {os.getloadavg()[0]:.1f} at the end")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--memory-mb", type=int, help="1024 gives quality 0; the default, 2")
    parser.add_argument("--quality", type=int, choices=(0, 1, 2),
                        help="the level chosen in the settings (beats --memory-mb)")
    parser.add_argument("--window", default="1280x720")
    parser.add_argument("--environment", type=int, default=1, help="1..4")
    parser.add_argument("--night", action="store_true")
    parser.add_argument("--shot", help="PNG to write at the end of the measurement")
    parser.add_argument("--binary", default=str(ROOT / "build/bin/velora"))
    parser.add_argument("--all", action="store_true",
                        help="every highway by day and night at 1280x720 and 1920x1080")
    parser.add_argument("--before", action="append",
                        help="build folder (with bin/velora) to measure beside; may be repeated")
    args = parser.parse_args()

    if args.all:
        measure_all(args)
        return
    r = measure(args.binary, args.window, args.environment, args.night, args.seconds,
                args.quality, args.memory_mb, args.shot)
    print(f"{r['frames']} frames over {r['seconds']:.1f} s at {args.window}, quality "
          f"{r['quality']}: median {r['median']:.1f} fps, 5th percentile {r['p5']:.1f} fps, "
          f"process CPU {r['cpu_ms']:.1f} ms per frame")


if __name__ == "__main__":
    main()
