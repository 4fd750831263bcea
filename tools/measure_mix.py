#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Levels of the sound a player hears during an endless ride, rendered by OpenAL Soft to a file.

Run under a display, for example `xvfb-run -a -s "-screen 0 1280x720x24" tools/measure_mix.py`.
OpenAL Soft's wave writer stands in for the sound card (ALSOFT_CONF names a configuration whose
[wave] file is the output). The windowed game rides with the built-in rider, driven through the
automation protocol, three times: the whole mix, the music alone (effects slider at -80) and
the effects alone (music slider at -80). Every near-miss whoosh (the rider's, and one the tool
asks for every 5 s through the bike's BikeSound.NearMiss) is stamped with the length the file
had when its event came, so its peak can be found in the file. Reports, per render, the
level of each second (RMS and peak, dBFS) and the clipped samples; how far the effects (the
engine and wind, mostly) stand above or below the music; and how far each whoosh rises above
the mix just before it.
"""
import argparse
import array
import json
import math
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
RATE = 44100
CHANNELS = 2
FULL_SCALE = 32767
CALL_EVERY = 5  # seconds between the whooshes the tool asks for


def config(folder, output):
    path = folder / "alsoft.conf"
    path.write_text("[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\n"
                    f"frequency = {RATE}\n\n[wave]\nfile = {output}\n")
    return path


def layout(path):
    """(channels, rate, bits, offset of the samples) of a RIFF WAVE file, the extensible kind
    OpenAL Soft writes included; None while its header is not written yet."""
    head = path.read_bytes()[:512] if path.exists() else b""
    pos = 12
    fmt = None
    while head[:4] == b"RIFF" and pos + 8 <= len(head):
        kind, size = head[pos:pos + 4], int.from_bytes(head[pos + 4:pos + 8], "little")
        if kind == b"fmt ":
            fmt = (int.from_bytes(head[pos + 10:pos + 12], "little"),
                   int.from_bytes(head[pos + 12:pos + 16], "little"),
                   int.from_bytes(head[pos + 22:pos + 24], "little"))
        elif kind == b"data" and fmt:
            return (*fmt, pos + 8)
        pos += 8 + size + (size & 1)
    return None


def render(binary, seconds, seed, muted_pref):
    """Rides once; returns (samples, frame index of the start signal, frame index per whoosh)."""
    with tempfile.TemporaryDirectory(prefix="velora-mix-") as tmp:
        folder = pathlib.Path(tmp)
        output = folder / "mix.wav"
        env = dict(os.environ, ALSOFT_CONF=str(config(folder, output)), ALSOFT_DRIVERS="wave")
        game = subprocess.Popen(
            [str(binary), "--automation", "--autoplay", "--mode", "endless", "--offline",
             "--seed", str(seed), "--window", "1280x720", "--data-dir", str(folder / "data")],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=env)

        def send(**request):
            game.stdin.write(json.dumps(request) + "\n")
            game.stdin.flush()
            reply = json.loads(game.stdout.readline())
            if not reply["ok"]:
                raise SystemExit(f"velora: {reply['error']} (for {request})")
            return reply

        def written():  # frames in the file so far
            found = layout(output)
            return (output.stat().st_size - found[3]) // (2 * CHANNELS) if found else 0

        if muted_pref:
            send(cmd="prefs_set", key=muted_pref, type="float", value=-80)
        while send(cmd="advance", seconds=1)["scene"] != 3:
            pass
        started = lambda: send(cmd="inspect", component="Zun_GamePlayHandler")["fields"][
            "gameStarted"]
        while not started():
            send(cmd="advance", seconds=0.25)
        since = send(cmd="events", kind="audio")["next"]
        start, whooshes, called = written(), [], 0
        while written() - start < seconds * RATE:
            send(cmd="advance", seconds=0.1)
            if written() - start >= (called + 1) * CALL_EVERY * RATE:
                called += 1  # near misses may be rare on the first seconds: call some in
                send(cmd="call", component="BikeSound", method="NearMiss", args=[called % 2])
            reply = send(cmd="events", kind="audio", since=since)
            since = reply["next"]
            for e in reply["events"]:
                if e["action"] == "oneshot" and e["source"].endswith("/Whoosh"):
                    whooshes.append(written())
        send(cmd="quit")
        game.wait(timeout=30)
        found = layout(output)
        if not found or found[:3] != (CHANNELS, RATE, 16):
            raise SystemExit(f"{output}: not {RATE} Hz 16-bit stereo ({found})")
        samples = array.array("h")
        data = output.read_bytes()[found[3]:]
        samples.frombytes(data[:len(data) - len(data) % 2])
        if sys.byteorder == "big":
            samples.byteswap()
        return samples, start, whooshes


def db(value):
    return 20 * math.log10(value) if value > 0 else -120.0


def window_rms(samples, first, frames):
    """RMS of both channels over `frames` frames from frame `first` (clamped to the file)."""
    lo, hi = max(first, 0) * CHANNELS, min(first + frames, len(samples) // CHANNELS) * CHANNELS
    if hi <= lo:
        return 0.0
    return math.sqrt(sum(s * s for s in samples[lo:hi]) / (hi - lo)) / FULL_SCALE


def seconds_of(samples, start, seconds):
    rows = []
    for k in range(seconds):
        lo, hi = (start + k * RATE) * CHANNELS, (start + (k + 1) * RATE) * CHANNELS
        block = samples[lo:hi]
        if not block:
            break
        peak = max(abs(s) for s in block) / FULL_SCALE
        rows.append((db(window_rms(samples, start + k * RATE, RATE)), db(peak)))
    return rows


def whoosh_rise(samples, at):
    """dB by which the loudest 50 ms from 0.1 s before the stamp to 0.7 s after stands above the
    median 50 ms of the second before that."""
    step = RATE // 20
    after = max(window_rms(samples, at + k * step, step) for k in range(-2, 14))
    before = statistics.median(window_rms(samples, at - RATE + k * step, step) for k in range(-6, 14)
                               if k < -2)
    return db(after) - db(before)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=int, default=20, help="measured after the start signal")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--binary", default=str(ROOT / "build/bin/velora"))
    args = parser.parse_args()

    medians = {}
    for name, muted in (("mix", None), ("music alone", "sfxVolume"), ("effects alone",
                                                                      "MUSIC_VOLUME")):
        samples, start, whooshes = render(args.binary, args.seconds, args.seed, muted)
        rows = seconds_of(samples, start, args.seconds)
        clipped = sum(1 for s in samples[start * CHANNELS:] if abs(s) >= FULL_SCALE)
        medians[name] = statistics.median(r for r, _ in rows)
        print(f"## {name}: median RMS {medians[name]:.1f} dBFS, loudest peak "
              f"{max(p for _, p in rows):.1f} dBFS, {clipped} clipped samples")
        print("second | " + " | ".join(str(k + 1) for k in range(len(rows))))
        print("RMS dBFS | " + " | ".join(f"{r:.1f}" for r, _ in rows))
        print("peak dBFS | " + " | ".join(f"{p:.1f}" for _, p in rows))
        if name != "music alone":
            ends = len(samples) // CHANNELS - RATE  # a whoosh needs its second in the file
            rises = [whoosh_rise(samples, at) for at in whooshes if at < ends]
            print(f"near-miss whooshes: {len(rises)}, rising " +
                  (", ".join(f"{r:+.1f}" for r in rises) or "-") + " dB over the mix before")
        print()
    print(f"effects against music: {medians['effects alone'] - medians['music alone']:+.1f} dB "
          "(median RMS of each second)")


if __name__ == "__main__":
    main()
