#!/usr/bin/env python3
"""Interrupting evaluations on a terminal, and programs that meet the end
of their input.

- Ctrl+C stops a loop that runs in constant space, a loop that allocates
  and collects, an infinite list being printed (by its Show instance and
  by the built-in printer) and a program waiting for a line: each time
  "{Interrupted!}" once, and the prompt back within a moment.
- With +s the interrupted evaluation still ends with its statistics line.
- Ctrl+D typed to a program that reads a line is the end of its input: it
  ends with its error report and the session reads on.
- After each of these the loaded script is still there: its names have
  their types and evaluate.
- Given a second interpreter, one that collects at every allocation, a
  Ctrl+C that arrives while a collection runs is held until the collection
  ends and then interrupts."""
import os
import re
import shutil
import sys
import tempfile
import time

from tarnpty import CTRL_C, CTRL_D, Failure, Tarn, run

INTERRUPTED = b"{Interrupted!}"
LOOP = b"Loop> "

# The script of loops, shared with the window's interrupt test.
SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Loop.hs")


def still_loaded(t, what):
    """The script survived: a :type and an evaluation of its names."""
    try:
        t.command(b":type churn", b"churn :: Int -> Int", prompt=LOOP)
        t.command(b"kept ++ show (take 3 naturals)", b'"kept[1,2,3]"', prompt=LOOP)
    except Failure as e:
        raise Failure("after %s: %s" % (what, e))


def interrupt(t, line, started, what, wait=0.4):
    """Types line, waits until its output shows `started` (and a little
    more), presses Ctrl+C and expects one "{Interrupted!}" and the prompt
    within two seconds.  Answers everything printed after the line."""
    t.mark()
    t.send(line + b"\r")
    t.expect(started, 20)
    time.sleep(wait)
    sent = time.time()
    t.send(CTRL_C)
    t.expect(INTERRUPTED, 5)
    t.expect_after(INTERRUPTED, LOOP, 5)
    if time.time() - sent > 2:
        raise Failure("%s took %.1f s to stop" % (what, time.time() - sent))
    t.settle(0.1, 1)
    if t.out.count(INTERRUPTED) != 1:
        raise Failure("%s was interrupted %d times:\n%s" % (what, t.out.count(INTERRUPTED), t.out.decode("latin-1")))
    return t.out


def start(tarn, d, timeout):
    t = Tarn(tarn, args=["Loop.hs"], cwd=d)
    t.expect(LOOP, timeout)
    return t


def main(tarn, stress=None):
    d = tempfile.mkdtemp()
    shutil.copy(SCRIPT, os.path.join(d, "Loop.hs"))

    t = start(tarn, d, 20)
    try:
        interrupt(t, b"spin 1", b"spin 1\r", "a loop in constant space")
        still_loaded(t, "a loop in constant space")

        # Printing goes on until the interruption; what was printed stays.
        out = interrupt(t, b"naturals", b"[1,2,3,", "printing an infinite list")
        printed = re.findall(rb"[0-9]+", out.split(INTERRUPTED)[0])
        if len(printed) < 100 or [int(x) for x in printed[:5]] != [1, 2, 3, 4, 5]:
            raise Failure("printing an infinite list showed:\n%s" % out[:500].decode("latin-1"))
        still_loaded(t, "printing an infinite list")
        t.command(b":set -u", b":set -u", prompt=LOOP)
        interrupt(t, b"map (* 2) naturals", b"[2, 4, 6, ", "the built-in printer on an infinite list")
        t.command(b":set +u", b":set +u", prompt=LOOP)

        # Several interrupts in a row, each answered once.
        for i in range(5):
            interrupt(t, b"cycle kept", b'"keptkept', "interrupt %d of a string" % i, wait=0.05 * i)
        still_loaded(t, "interrupts in a row")

        # Statistics follow the interruption.
        t.command(b":set +s", b":set +s", prompt=LOOP)
        out = interrupt(t, b"churn 1", b"churn 1\r", "a loop that collects")
        if not re.search(rb"\(\d+ reductions, \d+ cells, \d+ garbage collections\)\r\n", out.split(INTERRUPTED)[1]):
            raise Failure("no statistics after the interruption:\n%s" % out.decode("latin-1"))
        t.command(b":set -s", b":set -s", prompt=LOOP)
        still_loaded(t, "a loop that collects")

        # A program waiting for input.
        interrupt(t, b"getLine >>= putStrLn", b"getLine >>= putStrLn\r", "a program waiting for a line")
        still_loaded(t, "a program waiting for a line")

        # Ctrl+D: the program's input ends, not the session.
        t.mark()
        t.send(b"getLine >>= putStrLn . reverse\r")
        time.sleep(0.3)
        t.send(CTRL_D)
        t.expect(b"Program error: Illegal operation", 5)
        t.expect_after(b"Illegal operation", LOOP, 5)
        still_loaded(t, "the end of a program's input")
        t.command(b"getLine >>= putStrLn . reverse", b"getLine >>= putStrLn . reverse", prompt=b"")
        t.command(b"desserts", b"stressed", prompt=LOOP)

        t.send(b":q\r")
        t.expect(b"[Leaving Tarn]")
        if t.wait() != 0:
            raise Failure("tarn ended with status %d" % t.proc.returncode)
    finally:
        t.close()

    if stress:
        # Nearly all of this interpreter's time goes into collections.
        t = start(stress, d, 120)
        try:
            interrupt(t, b"churn 1", b"churn 1\r", "a loop under collection at every allocation", wait=1)
            t.command(b"kept", b'"kept"', timeout=60, prompt=LOOP)
        finally:
            t.close()
    print("interrupted evaluations and the end of a program's input: passed")


if __name__ == "__main__":
    run(main)
