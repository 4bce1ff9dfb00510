#!/usr/bin/env python3
"""The terminal is in its normal mode after every way Tarn can end while it
reads a line on the raw terminal: ":q", each signal that ends it (which
still ends it, by that signal), and a closed output pipe (which ends it
quietly, not by SIGPIPE).  A stop gives the shell a normal terminal too,
and after it Tarn goes on reading."""
import os
import signal
import subprocess
import tempfile
import time

from tarnpty import PROMPT, Failure, Tarn, check_normal_modes, run, signal_name

ENDING = [signal.SIGHUP, signal.SIGQUIT, signal.SIGABRT, signal.SIGUSR1, signal.SIGSEGV, signal.SIGUSR2,
          signal.SIGALRM, signal.SIGTERM]


def at_prompt(tarn, **kw):
    t = Tarn(tarn, **kw)
    t.expect(PROMPT)
    t.settle(0.1)
    return t


def main(tarn):
    t = at_prompt(tarn)
    try:
        t.send(b"abc")  # half a line typed: the editor is in raw mode
        t.settle(0.1)
        t.send(b"\x1b")  # Escape empties the line
        t.settle(0.1)
        t.send(b":q\r")
        if t.wait() != 0:
            raise Failure(":q ended with %s" % signal_name(t.proc.returncode))
        check_normal_modes(t.slave, ":q")
    finally:
        t.close()

    for sig in ENDING:
        t = at_prompt(tarn)
        try:
            t.send(b"1 + ")
            t.settle(0.1)
            t.kill(sig)
            status = t.wait()
            # Under AddressSanitizer a SIGSEGV goes on to the sanitizer's
            # own handler, which reports it and exits.
            reported = status > 0 and b"AddressSanitizer" in t.total
            if status != -sig and not reported:
                raise Failure("%s ended tarn with %s" % (sig.name, signal_name(status)))
            check_normal_modes(t.slave, sig.name)
        finally:
            t.close()

    # Stopped at the prompt under a shell with job control, which reports
    # the modes it gets back and then brings tarn to the foreground again:
    # the line being typed is still there afterwards.
    d = tempfile.mkdtemp()
    modes = os.path.join(d, "modes")
    script = 'set -m; "$0"; stty -a > "$1.part"; mv "$1.part" "$1"; fg'
    t = Tarn(tarn, argv=["bash", "-c", script, tarn, modes])
    try:
        t.expect(PROMPT)
        t.settle(0.1)
        t.send(b":type 'c")
        t.settle(0.1)
        with open("/proc/%d/task/%d/children" % (t.proc.pid, t.proc.pid)) as f:
            pid = int(f.read().split()[0])
        os.kill(pid, signal.SIGTSTP)
        deadline = time.time() + 5
        while not os.path.exists(modes):
            if time.time() > deadline:
                raise Failure("SIGTSTP did not stop tarn")
            time.sleep(0.02)
        with open(modes) as f:
            words = f.read().replace(";", " ").split()
        if not all(flag in words for flag in ("icanon", "echo", "isig")):
            raise Failure("the shell got the terminal from a stopped tarn in raw mode:\n%s" % " ".join(words))
        t.mark()
        t.expect(b"'c")  # drawn again once continued
        t.send(b"'\r")
        t.expect(b"'c' :: Char")
    finally:
        t.close()

    # The output piped into `head -n 14`, which leaves after the banner: the
    # next writes find the pipe closed.
    head = subprocess.Popen(["head", "-n", "14"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    t = Tarn(tarn, stdout=head.stdin)
    head.stdin.close()
    try:
        shown = head.stdout.read()
        head.wait()
        if shown.count(b"\n") != 14:
            raise Failure("head showed:\n%s" % shown.decode("latin-1"))
        for _ in range(2):
            if t.proc.poll() is None:
                t.send(b":?\r")
                time.sleep(0.3)
        status = t.wait()
        if status != 1:
            raise Failure("a closed output pipe ended tarn with %s" % signal_name(status))
        said = t.total.decode("latin-1").replace(":?", "").strip()
        if any(c.isalpha() for c in said.replace("[J", "")):
            raise Failure("tarn did not end quietly; the terminal shows:\n%s" % said)
        check_normal_modes(t.slave, "a closed output pipe")
    finally:
        t.close()
    print("the terminal is restored after :q, %d signals, a stop and a closed pipe: passed" % len(ENDING))


if __name__ == "__main__":
    run(main)
