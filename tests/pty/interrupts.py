#!/usr/bin/env python3
"""Interrupts on a terminal and on piped input.

- Ctrl+C stops a long type check at once with "{Interrupted!}", and the
  session keeps what it had before the command.
- 100 interrupts at random moments during loads, by Ctrl+C and by kill -INT,
  each answered at most once (exactly once while the load still runs), and
  none carried into the command typed next.
- Keys typed while Tarn works are read by the next prompt.
- With piped input, a SIGINT at the prompt does not end Tarn."""
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

from tarnpty import CTRL_C, PROMPT, Failure, Tarn, run

INTERRUPTED = b"{Interrupted!}"


def compositions(n):
    return " . ".join(["p"] * n)


def write_scripts(d):
    def write(name, text):
        with open(os.path.join(d, name), "w") as f:
            f.write(text)

    # Each composition doubles the type of r's list elements as a tree, and
    # unifying two of them takes seconds (it walks both as trees): a long
    # phase that must stay interruptible.  The comments in front make the
    # parse take a while too.
    comments = "".join("-- %06d a comment line that makes the parse last a little\n" % i for i in range(60000))
    write("Slow.hs", "module Slow where\n" + comments + "p x = (x, x)\n"
          "r x = const x [(%s) x, (%s) x]\n" % (compositions(27), compositions(27)))
    write("Quick.hs", "module Quick where\nquick = 'q'\n")
    write("A.hs", "module A where\naval :: Char\naval = 'a'\n")


def main(tarn):
    d = tempfile.mkdtemp()
    write_scripts(d)
    t = Tarn(tarn, cwd=d)
    try:
        t.expect(PROMPT)

        # A long type check stops at Ctrl+C; the scripts read before it stay.
        t.command(b":load A.hs", b"Type checking", prompt=b"A> ")
        for command in (b":also Slow.hs", b":reload"):
            t.mark()
            t.send(command + b"\r")
            t.expect(b"Type checking", 10)
            time.sleep(0.3)
            sent = time.time()
            t.send(CTRL_C)
            t.expect(INTERRUPTED, 4)
            t.expect(b"A> ", 4)
            if time.time() - sent > 3:
                raise Failure("%s took %.1f s to stop" % (command.decode(), time.time() - sent))
            t.command(b":type aval", b"aval :: Char", prompt=b"A> ")
            t.command(b":names *val", b"aval", prompt=b"A> ")
            if b"(1 names listed)" not in t.out:
                raise Failure("after an interrupted %s: %s" % (command.decode(), t.out.decode("latin-1")))
        t.command(b":load", b"session for:")

        # Interrupts at random moments, during long loads and around the end
        # of short ones, by the terminal's Ctrl+C and by kill -INT; and a few
        # at the idle prompt.  The line typed next must be run.
        rng = random.Random(int(os.environ.get("TARN_TEST_SEED", "8")))
        for i in range(100):
            kind = rng.choice(["slow", "slow", "quick", "idle"])
            t.mark()
            if kind != "idle":
                name = b"Slow.hs" if kind == "slow" else b"Quick.hs"
                t.send(b":load " + name + b"\r")
                t.expect(b"Reading file", 5)
                time.sleep(rng.uniform(0, 0.12) if kind == "slow" else rng.uniform(0, 0.02))
            if rng.random() < 0.5:
                t.send(CTRL_C)
            else:
                t.kill(signal.SIGINT)
            t.send(b":type 'x'\r")
            t.expect(b"'x' :: Char", 5)
            t.expect_after(b"'x' :: Char", b"> ", 5)
            answers = t.out.count(INTERRUPTED)
            after = t.out.split(b"'x' :: Char")[0].rsplit(b":type 'x'", 1)[-1]
            if answers > 1 or INTERRUPTED in after or (kind != "quick" and answers != 1):
                raise Failure("interrupt %d (%s) was answered %d times:\n%s"
                              % (i, kind, answers, t.out.decode("latin-1")))
            if kind == "quick":
                t.command(b":load", b"session for:")

        # Keys typed while a load runs are kept for the next prompt.
        t.mark()
        t.send(b":load Quick.hs\r:type 'k'\r")
        t.expect(b"'k' :: Char", 5)
        t.send(b":q\r")
        t.expect(b"[Leaving Tarn]")
        if t.wait() != 0:
            raise Failure("tarn ended with status %d" % t.proc.returncode)
    finally:
        t.close()

    # Piped input: an interrupt at the prompt is not the end of input.
    p = subprocess.Popen([tarn], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         env={k: v for k, v in os.environ.items() if k not in ("TARNFLAGS", "TARNHOME")})
    try:
        os.set_blocking(p.stdout.fileno(), False)
        got = b""

        def wait_for(marker, timeout=10):
            nonlocal got
            deadline = time.time() + timeout
            while marker not in got:
                if time.time() > deadline or p.poll() is not None:
                    chunk = p.stdout.read() or b""
                    got += chunk
                    if marker in got:
                        return
                    raise Failure("piped: waiting for %r, tarn %s; got:\n%s"
                                  % (marker, "ended" if p.poll() is not None else "silent", got.decode("latin-1")))
                time.sleep(0.02)
                got += p.stdout.read() or b""

        p.stdin.write(b":type 'a'\n")
        p.stdin.flush()
        wait_for(b"'a' :: Char")
        wait_for(PROMPT)
        time.sleep(0.1)
        p.send_signal(signal.SIGINT)
        wait_for(INTERRUPTED)
        p.stdin.write(b":type 'b'\n")
        p.stdin.flush()
        wait_for(b"'b' :: Char")
        p.stdin.close()
        wait_for(b"[Leaving Tarn]")
        if p.wait(5) != 0:
            raise Failure("piped: tarn ended with status %d" % p.returncode)
    finally:
        if p.poll() is None:
            p.kill()
    print("interrupts on a terminal and on piped input: passed")


if __name__ == "__main__":
    run(main)
