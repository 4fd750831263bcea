#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Repeated fault injection against the real binary, local only and bounded:

  kills      a game writing its profile is killed with SIGKILL at a random moment; on the next
             start every write it acknowledged must be in the profile
  assets     one asset file of a copy of assets/ is mutated; an autoplay ride must end with 0
             or with exit code 2 and one line naming the file, never a crash or a hang
  protocol   mutated protocol lines; every line gets exactly one JSON reply, never a crash
  profiles   a profile (and its write-ahead log) is damaged between two launches; the game
             starts and ends cleanly, and every value it no longer has is in a kept-aside copy
  server     a configuration server on 127.0.0.1 answers badly (trickles, floods, garbage,
             deep nesting, hangs); the game exits within a few seconds of quit
  diskfull   the data folder is a small tmpfs (root only) filled during play; every write the
             game acknowledged is there afterwards, and refused writes are answered ok:false

  tools/fault_injection.py [--kills N] [--mutations N] [--lines N] [--profiles N]
                           [--servers N] [--disks N] [--seed S] [--bin PATH]

Prints the figures and exits 1 when anything was lost or crashed.
"""
import argparse
import glob
import http.server
import json
import os
import random
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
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
    def __init__(self, binary, data, assets=ASSETS, extra=(), offline=True):
        self.p = subprocess.Popen(
            [binary, "--headless", "--automation", "--offline" if offline else "--online", "--seed",
             "1", "--data-dir", data, "--assets", assets, *extra],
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
        # A whole ride (menus, garage hand-over, ride, results) uses what the loaders let in.
        try:
            run = subprocess.run([binary, "--headless", "--autoplay", "--mode", "career", "--level",
                                  "1", "--offline", "--assets", copy, "--data-dir", data],
                                 capture_output=True, timeout=120)
        except subprocess.TimeoutExpired:
            run = subprocess.CompletedProcess([], "hung", b"", b"")
        lines = [l for l in run.stderr.decode("utf-8", "replace").splitlines() if l.startswith("velora: ")]
        if run.returncode == 2 and len(lines) == 1 and os.path.basename(name) in lines[0]:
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
                reply = game.reply()
                if "ok" not in reply:
                    raise RuntimeError("a reply without ok")
                if reply["ok"] and b"quit" in line:
                    break  # a mutated line that still says quit ends the session, as it should
            game.quit()
        except Exception as e:
            crashes += 1
            print("protocol crash: %s (last line %r)" % (e, line[:200]), file=sys.stderr)
            game.p.kill()
            game.p.wait()
    return {"fuzzed lines": sent, "protocol crashes": crashes}


def damage(path, rng, ways):
    """Damages one file in place the ways a disk or an editor does; says how."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    how = rng.choice(ways)
    if how == "truncate" and data:
        data = data[:rng.randrange(len(data))]
    elif how == "header":
        for _ in range(rng.randint(1, 8)):
            data[rng.randrange(min(100, len(data)))] = rng.randrange(256)
    elif how == "flip" and data:
        for _ in range(rng.randint(1, 16)):
            data[rng.randrange(len(data))] ^= 1 << rng.randrange(8)
    elif how == "garbage":
        data = bytearray(rng.getrandbits(8) for _ in range(rng.randint(1, 8192)))
    elif how == "empty":
        data = bytearray()
    elif how == "zeros" and data:
        at = rng.randrange(len(data))
        data[at:at + 4096] = bytes(min(4096, len(data) - at))
    with open(path, "wb") as f:
        f.write(data)
    return how


def profiles(binary, rounds, rng, work):
    crashes = silent = kept = flipped = 0
    data = os.path.join(work, "profiles")
    for round_ in range(rounds):
        shutil.rmtree(data, ignore_errors=True)
        game = Game(binary, data)
        game.send({"cmd": "advance", "frames": 1})
        written = {"d%d" % i: rng.randrange(1 << 30) for i in range(rng.randint(1, 60))}
        for key, value in written.items():
            game.send({"cmd": "prefs_set", "key": key, "type": "int", "value": value})
        last = key
        # Half the time the write-ahead log is left behind by a kill, and damaged instead.
        wal = os.path.join(data, "profile.db-wal")
        if rng.random() < 0.5:
            game.p.send_signal(signal.SIGKILL)
            game.p.wait()
        else:
            game.quit()
        target = wal if os.path.exists(wal) and os.path.getsize(wal) and rng.random() < 0.5 \
            else os.path.join(data, "profile.db")
        # A log cut short is what a write killed half way leaves, not damage.
        how = damage(target, rng, ["header", "flip", "garbage", "zeros"] if target == wal else
                     ["truncate", "header", "flip", "garbage", "empty", "zeros"])
        try:
            check = Game(binary, data)
            after = {k: v["value"] for k, v in check.send({"cmd": "prefs"})["prefs"].items()}
            code = check.quit()
        except Exception as e:
            code = "no reply: %s" % e
        if code != 0:
            crashes += 1
            print("profile crash (%s of %s): %s" % (how, os.path.basename(target), code), file=sys.stderr)
            shutil.copytree(data, os.path.join(work, "profile-crash-%d" % round_))
            continue
        aside = glob.glob(os.path.join(data, "profile.db.corrupt-*"))
        with open(os.path.join(data, "velora.log"), encoding="utf-8", errors="replace") as f:
            logged = any("profile" in l and ("[warning]" in l or "[error]" in l) for l in f)
        # A log garbled at its end is what a killed write leaves, and only the last write was
        # in flight then; damage to a log may cost that one write without a word.
        if target == wal:
            written.pop(last)
        if aside or logged:
            kept += 1
        elif any(after.get(k) != v for k, v in written.items()):
            changed = {k: (v, after.get(k)) for k, v in written.items() if after.get(k) != v}
            # SQLite keeps no checksum over a record: a flipped bit inside a stored number
            # reads back as another number, and nothing can tell.
            if how == "flip" and all(isinstance(b, int) for _, b in changed.values()):
                flipped += 1
                continue
            silent += 1
            print("profile values lost without a word (%s of %s): %s" % (
                how, os.path.basename(target), str(changed)[:200]), file=sys.stderr)
            shutil.copytree(data, os.path.join(work, "profile-silent-%d" % round_))
    return {"damaged profiles": rounds, "kept aside or logged": kept,
            "a stored number flipped in place": flipped, "lost silently": silent,
            "profile crashes": crashes}


class HostileConfig(http.server.BaseHTTPRequestHandler):
    """A configuration server that answers in one bad way, chosen per server."""
    way = "trickle"

    def log_message(self, *args):
        pass

    def do_GET(self):
        way = self.way
        try:
            if way == "hang":
                time.sleep(60)
                return
            if way == "close":
                self.connection.shutdown(2)
                return
            self.send_response(302 if way == "redirect" else 200)
            if way == "redirect":
                self.send_header("Location", self.path)
            if way == "huge-header":
                self.send_header("X-Pad", "x" * 200000)
            if way == "endless":
                self.send_header("Transfer-Encoding", "chunked")
            else:
                self.send_header("Content-Length", "100000")
            self.end_headers()
            body = {"deep": b"[" * 100000, "garbage": os.urandom(5000), "numbers":
                    b'{"a": 1e400, "b": ' + b"9" * 400 + b'}', "not-object": b"[true]"}.get(way)
            if body is not None:
                self.wfile.write(body)
                return
            deadline = time.time() + 60
            while time.time() < deadline:
                if way == "endless":
                    self.wfile.write(b"1000\r\n" + b" " * 4096 + b"\r\n")
                else:
                    self.wfile.write(b" ")
                self.wfile.flush()
                time.sleep(0.001 if way == "endless" else 1)
        except OSError:
            pass


def servers(binary, rounds, rng, work):
    ways = ["trickle", "hang", "close", "redirect", "huge-header", "endless", "deep", "garbage",
            "numbers", "not-object"]
    slow = crashes = 0
    data = os.path.join(work, "servers")
    for round_ in range(rounds):
        way = ways[round_ % len(ways)]
        handler = type("Handler", (HostileConfig,), {"way": way})
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        server.daemon_threads = True
        threading.Thread(target=server.serve_forever, daemon=True).start()
        url = "http://127.0.0.1:%d/config" % server.server_address[1]
        shutil.rmtree(data, ignore_errors=True)
        try:
            game = Game(binary, data, extra=("--remote-config-url", url), offline=False)
            game.send({"cmd": "prefs_set", "key": "IsFirsttime", "type": "int", "value": 1})
            for _ in range(rng.randint(1, 40)):
                game.send({"cmd": "advance", "frames": 10})
                time.sleep(0.02)  # real time for the worker to be inside the exchange
            started = time.time()
            game.send_raw(json.dumps({"cmd": "quit"}).encode())
            code = game.p.wait(timeout=30)
            if time.time() - started > 3:
                slow += 1
                print("exit held %.1f s by a server that answers '%s'" % (time.time() - started, way),
                      file=sys.stderr)
            if code != 0:
                raise RuntimeError("exit code %s" % code)
        except Exception as e:
            crashes += 1
            print("server crash (%s): %s" % (way, e), file=sys.stderr)
            game.p.kill()
            game.p.wait()
        finally:
            server.shutdown()
            server.server_close()
    return {"hostile servers": rounds, "exits held over 3 s": slow, "server crashes": crashes}


def diskfull(binary, rounds, rng, work):
    if os.geteuid() != 0:
        return {"full disks": 0}
    lost = refused = acked = crashes = 0
    data = os.path.join(work, "disk")
    for round_ in range(rounds):
        os.makedirs(data, exist_ok=True)
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%dk" % rng.choice([256, 512, 1024]),
                        "tmpfs", data], check=True)
        try:
            with open(os.path.join(data, "filler"), "wb") as f:
                f.write(b"f" * 65536)
            game = Game(binary, data)
            game.send({"cmd": "advance", "frames": 1})
            expected = {}  # the last acknowledged value of each key; a refused write keeps it
            for n in range(rng.randint(100, 600)):
                key, value = "f%d" % rng.randrange(400), "v" * rng.randint(1, 4096) + str(n)
                reply = game.send({"cmd": "prefs_set", "key": key, "type": "string", "value": value})
                if reply.get("ok"):
                    acked += 1
                    expected[key] = value
                else:
                    refused += 1
                if n % 50 == 0:
                    game.send({"cmd": "advance", "frames": 5})
            if game.quit() != 0:
                raise RuntimeError("exit code not 0")
            os.remove(os.path.join(data, "filler"))
            check = Game(binary, data)
            after = {k: v["value"] for k, v in check.send({"cmd": "prefs"})["prefs"].items()}
            check.quit()
            lost += sum(1 for k, v in expected.items() if after.get(k) != v)
        except Exception as e:
            crashes += 1
            print("full disk crash: %s" % e, file=sys.stderr)
        finally:
            subprocess.run(["umount", "-l", data])
    return {"full disks": rounds, "writes acknowledged on a full disk": acked,
            "refused with ok:false": refused, "lost on a full disk": lost, "disk crashes": crashes}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--kills", type=int, default=50)
    parser.add_argument("--mutations", type=int, default=100)
    parser.add_argument("--lines", type=int, default=5000)
    parser.add_argument("--profiles", type=int, default=50)
    parser.add_argument("--servers", type=int, default=10)
    parser.add_argument("--disks", type=int, default=3)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--bin", default=os.path.join(ROOT, "build/bin/velora"))
    args = parser.parse_args()
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="velora-faults-")
    started = time.time()
    figures = {}
    for stage, size in ((kills, args.kills), (assets, args.mutations), (protocol, args.lines),
                        (profiles, args.profiles), (servers, args.servers), (diskfull, args.disks)):
        begun = time.time()
        figures.update(stage(args.bin, size, rng, work))
        figures["seconds " + stage.__name__] = round(time.time() - begun)
    figures["seconds"] = round(time.time() - started)
    print(json.dumps(figures, indent=1))
    bad = sum(figures.get(k, 0) for k in (
        "lost", "asset crashes", "protocol crashes", "lost silently", "profile crashes",
        "exits held over 3 s", "server crashes", "lost on a full disk", "disk crashes"))
    if bad == 0:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print("inputs kept in " + work, file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
