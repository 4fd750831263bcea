#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Repeated fault injection against the real binary, local only and bounded:

  kills      a game writing its profile is killed with SIGKILL at a random moment; on the next
             start every write it acknowledged must be in the profile
  assets     one asset file of a copy of assets/ is mutated; start-up must end with 0 or with
             exit code 2 and one line naming the file, never a crash
  protocol   mutated protocol lines; every line gets exactly one JSON reply, never a crash

  tools/fault_injection.py [--kills N] [--mutations N] [--lines N] [--seed S] [--bin PATH]

Prints the figures and exits 1 when anything was lost or crashed.
"""
import argparse
import json
import os
import random
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
HOSTILE = ["1e400", "-1", "2147483648", "-2147483649", "9" * 40, "1.5", "null", "true", '""',
           "[]", "{}", '"\\ud800"', "[" * 300, "\xff", "0", "1e30", '"' + "x" * 3000 + '"']


def mutate(data, rng, text):
    data = bytearray(data)
    for _ in range(rng.randint(1, 4)):
        at = rng.randint(0, len(data))
        op = rng.randrange(6 if text else 4)
        if op == 0 and data:
            data[rng.randrange(len(data))] ^= 1 << rng.randrange(8)
        elif op == 1:
            del data[at:at + rng.randint(1, 32)]
        elif op == 2:
            del data[at:]
        elif op == 3 and len(data) > 4:
            where = rng.randrange(min(len(data) - 4, 64) if rng.random() < 0.5 else len(data) - 4)
            data[where:where + 4] = rng.choice([b"\xff\xff\xff\xff", b"\x00\x00\x00\x80", b"\x00\x00\x00\x00"])
        elif op == 4:
            data[at:at] = rng.choice(HOSTILE).encode("utf-8", "surrogateescape")
        elif op == 5:
            digits = [i for i, c in enumerate(data) if 48 <= c <= 57]
            if digits:
                i = rng.choice(digits)
                data[i:i + 1] = rng.choice(HOSTILE[:6] + ["1e9", "100000000"]).encode()
    return bytes(data)


class Game:
    def __init__(self, binary, data, assets=ASSETS, extra=()):
        self.p = subprocess.Popen(
            [binary, "--headless", "--automation", "--offline", "--seed", "1", "--data-dir", data,
             "--assets", assets, *extra],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.pending = b""

    def send_raw(self, line):
        self.p.stdin.write(line + b"\n")
        self.p.stdin.flush()

    def reply(self, timeout=30):
        # Our own buffer: a buffered reader may hold lines that select() no longer sees.
        deadline = time.time() + timeout
        while b"\n" not in self.pending:
            ready, _, _ = select.select([self.p.stdout], [], [], max(0, deadline - time.time()))
            if not ready:
                raise RuntimeError("no reply in %s s" % timeout)
            chunk = os.read(self.p.stdout.fileno(), 65536)
            if not chunk:
                raise RuntimeError("the game ended (code %s)" % self.p.wait())
            self.pending += chunk
        line, self.pending = self.pending.split(b"\n", 1)
        return json.loads(line)

    def send(self, request):
        self.send_raw(json.dumps(request).encode())
        return self.reply()

    def quit(self):
        try:
            self.send({"cmd": "quit"})
        except Exception:
            pass
        return self.p.wait(timeout=30)


def kills(binary, rounds, rng, work):
    lost = acked = 0
    data = os.path.join(work, "kills")
    shutil.rmtree(data, ignore_errors=True)
    before = {}  # the profile as the last check read it
    for _ in range(rounds):
        game = Game(binary, data)
        game.send({"cmd": "advance", "frames": 1})
        sent = [("k%d" % rng.randrange(300), rng.randrange(1 << 30)) for _ in range(rng.randint(20, 300))]
        for key, value in sent:
            game.send_raw(json.dumps({"cmd": "prefs_set", "key": key, "type": "int", "value": value}).encode())
        # Read some of the replies, then kill with the rest in flight: every write whose ok
        # was read must be kept; a later write of the same key may have replaced it.
        readable = rng.randint(0, len(sent))
        allowed = {}
        for i, (key, value) in enumerate(sent[:readable]):
            if game.reply().get("ok"):
                acked += 1
                allowed[key] = {value} | {v for k, v in sent[i + 1:] if k == key}
        for key, value in sent[readable:]:
            allowed.setdefault(key, {before.get(key)}).add(value)
        game.p.send_signal(signal.SIGKILL)
        game.p.wait()
        check = Game(binary, data)
        after = {k: v["value"] for k, v in check.send({"cmd": "prefs"})["prefs"].items() if k.startswith("k")}
        check.quit()
        for key in set(before) | set(allowed):
            if after.get(key) not in allowed.get(key, {before.get(key)}):
                lost += 1
        before = after
    return {"kills": rounds, "acknowledged writes": acked, "lost": lost}


def assets(binary, rounds, rng, work):
    files = []
    for base, _, names in os.walk(ASSETS):
        files += [os.path.relpath(os.path.join(base, n), ASSETS) for n in names
                  if n.endswith(".json") or n.endswith(".wav")]
    crashes = refused = 0
    copy = os.path.join(work, "assets")
    for round_ in range(rounds):
        shutil.rmtree(copy, ignore_errors=True)
        shutil.copytree(ASSETS, copy)
        name = rng.choice(files)
        path = os.path.join(copy, name)
        with open(path, "rb") as f:
            original = f.read()
        with open(path, "wb") as f:
            f.write(mutate(original, rng, name.endswith(".json")))
        data = os.path.join(work, "assets-data")
        shutil.rmtree(data, ignore_errors=True)
        run = subprocess.run([binary, "--headless", "--seconds", "1", "--offline", "--assets", copy,
                              "--data-dir", data], capture_output=True, timeout=120)
        lines = [l for l in run.stderr.decode("utf-8", "replace").splitlines() if l.startswith("velora: ")]
        if run.returncode == 2 and len(lines) == 1:
            refused += 1
        elif run.returncode != 0:
            crashes += 1
            print("asset crash: %s -> %s" % (name, run.returncode), file=sys.stderr)
            keep = os.path.join(work, "asset-crash-%d-%s" % (round_, os.path.basename(name)))
            shutil.copy(path, keep)
    return {"asset mutations": rounds, "refused with exit 2": refused, "asset crashes": crashes}


def protocol(binary, lines, rng, work):
    seeds = [l[2:].encode() for l in open(os.path.join(ROOT, "docs/automation.md"), encoding="utf-8")
             .read().splitlines() if l.startswith("> ")]
    crashes = sent = 0
    data = os.path.join(work, "protocol")
    while sent < lines:
        shutil.rmtree(data, ignore_errors=True)
        game = Game(binary, data)
        try:
            for _ in range(min(500, lines - sent)):
                line = mutate(rng.choice(seeds), rng, True).replace(b"\n", b" ")
                if b"advance" in line and rng.random() < 0.9:
                    line = b'{"cmd":"advance","frames":%d}' % rng.randint(0, 30)
                game.send_raw(line)
                sent += 1
                if "ok" not in game.reply():
                    raise RuntimeError("a reply without ok")
            game.quit()
        except Exception as e:
            crashes += 1
            print("protocol crash: %s (last line %r)" % (e, line[:200]), file=sys.stderr)
            game.p.kill()
            game.p.wait()
    return {"fuzzed lines": sent, "protocol crashes": crashes}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--kills", type=int, default=50)
    parser.add_argument("--mutations", type=int, default=100)
    parser.add_argument("--lines", type=int, default=5000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--bin", default=os.path.join(ROOT, "build/bin/velora"))
    args = parser.parse_args()
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="velora-faults-")
    started = time.time()
    figures = {}
    figures.update(kills(args.bin, args.kills, rng, work))
    figures.update(assets(args.bin, args.mutations, rng, work))
    figures.update(protocol(args.bin, args.lines, rng, work))
    figures["seconds"] = round(time.time() - started)
    print(json.dumps(figures, indent=1))
    bad = figures["lost"] + figures["asset crashes"] + figures["protocol crashes"]
    if bad == 0:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print("inputs kept in " + work, file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
