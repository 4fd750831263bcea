#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Frame rate of the windowed game during an endless ride with the built-in rider.

Run under a display (for example `xvfb-run -a -s "-screen 0 1280x720x24" tools/measure_fps.py`).
Drives build/bin/velora through the automation protocol one frame at a time and reports the
median and 5th-percentile frames per second over the measured seconds.
"""
import argparse
import json
import pathlib
import statistics
import subprocess
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--memory-mb", type=int, help="1024 gives quality 0; the default, 2")
    parser.add_argument("--window", default="1280x720")
    parser.add_argument("--environment", type=int, default=1, help="1..4")
    parser.add_argument("--night", action="store_true")
    parser.add_argument("--shot", help="PNG to write at the end of the measurement")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as data:
        game = subprocess.Popen(
            [str(ROOT / "build/bin/velora"), "--automation", "--autoplay", "--mode", "endless",
             "--mute", "--offline", "--seed", "1", "--window", args.window, "--data-dir", data,
             "--environment", str(args.environment)]
            + (["--night"] if args.night else [])
            + (["--memory-mb", str(args.memory_mb)] if args.memory_mb else []),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

        def send(**request):
            game.stdin.write(json.dumps(request) + "\n")
            game.stdin.flush()
            reply = json.loads(game.stdout.readline())
            if not reply["ok"]:
                raise SystemExit(f"velora: {reply['error']} (for {request})")
            return reply

        while send(cmd="advance", seconds=1)["scene"] != 3:
            pass
        for _ in range(8):  # through the intro to the start signal
            send(cmd="advance", seconds=1)
        deltas, last = [], send(cmd="advance", frames=1)["realtime"]
        while sum(deltas) < args.seconds:
            now = send(cmd="advance", frames=1)["realtime"]
            deltas.append(now - last)
            last = now
        quality = send(cmd="device")["quality"]
        if args.shot:
            send(cmd="screenshot", file=str(pathlib.Path(args.shot).resolve()))
        send(cmd="quit")
        game.wait()

    fps = sorted(1 / d for d in deltas if d > 0)
    p5 = fps[int(len(fps) * 0.05)]
    print(f"{len(deltas)} frames over {sum(deltas):.1f} s at {args.window}, quality {quality}: "
          f"median {statistics.median(fps):.1f} fps, 5th percentile {p5:.1f} fps")


if __name__ == "__main__":
    main()
