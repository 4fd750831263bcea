#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Instructions of the game's start up to its first window frame shown, counted by callgrind.

Run under a display, for example
`xvfb-run -a -s "-screen 0 1280x720x24" tools/measure_first_frame.py --before /tmp/old`.
Runs velora windowed (muted, a fresh profile) under callgrind until its first frame is shown
and reports the instructions of the game's process (work the game puts off to the frames after
the first is not counted). By default Mesa's on-disk shader cache starts empty, as on
a first launch; `--warm` runs once to fill a cache and reports the second run. With `--before
DIR` (once or more) it measures those builds (DIR/bin/velora) too, in the same run.
Instruction counts do not swing with the machine's load, so figures from one run compare.
"""
import argparse
import os
import pathlib
import re
import subprocess
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent


def run_once(binary, cache, work):
    """Instructions of one windowed run to its first frame, and the frames it says it ran."""
    data = tempfile.mkdtemp(dir=work)
    env = dict(os.environ, MESA_SHADER_CACHE_DIR=str(cache))
    run = subprocess.run(
        ["valgrind", "--tool=callgrind", f"--callgrind-out-file={work}/callgrind.%p",
         str(binary), "--seconds", "0.001", "--mute", "--data-dir", data],
        env=env, capture_output=True, text=True, check=False)
    # The game's own process is the first valgrind names; a child it forks reports after it.
    main_pid = re.search(r"==(\d+)==", run.stderr)
    collected = dict(re.findall(r"==(\d+)== Collected : (\d+)", run.stderr))
    frames = re.search(r"ran (\d+) frames", run.stdout)
    if run.returncode != 0 or not main_pid or main_pid.group(1) not in collected or not frames:
        raise SystemExit(f"{binary}: the run failed (exit {run.returncode})\n{run.stderr[-2000:]}")
    return int(collected[main_pid.group(1)]), int(frames.group(1))


def measure(binary, warm):
    with tempfile.TemporaryDirectory(prefix="velora-first-frame-") as work:
        cache = pathlib.Path(work) / "mesa-shader-cache"
        cache.mkdir()
        if warm:
            run_once(binary, cache, work)
        return run_once(binary, cache, work)


def build_name(folder):
    """The commit a build folder was made from, when it keeps one in COMMIT, else its name."""
    commit = folder / "COMMIT"
    return commit.read_text().split()[0] if commit.exists() else folder.name


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=str(ROOT / "build/bin/velora"))
    parser.add_argument("--before", action="append", default=[],
                        help="build folder (with bin/velora) to measure beside; may be repeated")
    parser.add_argument("--warm", action="store_true",
                        help="a shader cache filled by a run before, not an empty one")
    args = parser.parse_args()

    builds = [(build_name(pathlib.Path(d)), pathlib.Path(d) / "bin/velora") for d in args.before]
    builds.append(("now", pathlib.Path(args.binary)))
    cache = "warm" if args.warm else "cold"
    for name, binary in builds:
        instructions, frames = measure(binary, args.warm)
        print(f"{name}: {instructions / 1e9:.3f} G instructions to {frames} window frame(s), "
              f"{cache} shader cache", flush=True)


if __name__ == "__main__":
    main()
