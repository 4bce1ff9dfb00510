#!/usr/bin/env python3
"""Drives tarn on a pseudo-terminal, as a person at a terminal would: the line
editor's keys, the history (a line abandoned by Ctrl+C included), Ctrl+C at
the prompt and Ctrl+D to leave.  Checks what appears and that the terminal
is back in its normal mode afterwards."""
import os
import pty
import select
import shutil
import sys
import tempfile
import time

UP, LEFT, HOME, END, DELETE = b"\x1b[A", b"\x1b[D", b"\x1b[H", b"\x1b[F", b"\x1b[3~"


def main(tarn):
    state = tempfile.mkdtemp(prefix="tarn-state-")  # the history file, never the user's
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.pop("TARNFLAGS", None)
        os.environ["TERM"] = "xterm"
        os.environ["XDG_STATE_HOME"] = state
        # stty reports the terminal's mode once tarn has left.
        os.execv("/bin/sh", ["sh", "-c", '"$0"; echo "[status $?]"; stty -a', tarn])
    out = b""

    def read_until(marker, timeout=10):
        nonlocal out
        deadline = time.time() + timeout
        while marker not in out:
            left = deadline - time.time()
            if left <= 0:
                raise SystemExit("timed out waiting for %r; got:\n%s" % (marker, out.decode("latin-1")))
            ready, _, _ = select.select([fd], [], [], left)
            if ready:
                try:
                    out += os.read(fd, 4096)
                except OSError:
                    raise SystemExit("tarn ended before %r appeared; got:\n%s" % (marker, out.decode("latin-1")))

    def send(data, marker):
        nonlocal out
        out = b""
        os.write(fd, data)
        read_until(marker)

    read_until(b"Prelude> ")
    # Typed with a mistake, mended with Home, End, Left and Delete.
    send(b":x?" + HOME + b"\x1b[C" + DELETE + END + b"\r", b"LIST OF COMMANDS")
    read_until(b"Prelude> ")
    # Up recalls the line just entered.
    send(UP + b"\r", b":quit               exit Tarn interpreter")
    read_until(b"Prelude> ")
    # Backspace at the end of a line, then a whole word erased by Escape.
    send(b":gcx\x7f\r", b"Garbage collection recovered")
    read_until(b"Prelude> ")
    send(b"rubbish\x1b", b"")
    time.sleep(0.2)
    send(b":?\r", b"LIST OF COMMANDS")
    read_until(b"Prelude> ")
    # Ctrl+C at the prompt interrupts and gives a new prompt; the line it
    # abandoned goes into the history.
    send(b"abc\x03", b"{Interrupted!}")
    read_until(b"Prelude> ")
    send(UP + b"\r", b'Undefined variable "abc"')
    read_until(b"Prelude> ")
    # Ctrl+D on an empty line leaves; the terminal must be in its normal mode.
    send(b"\x04", b"[Leaving Tarn]")
    read_until(b"[status 0]")
    deadline = time.time() + 10
    while time.time() < deadline:  # the rest of stty's report, up to the end
        ready, _, _ = select.select([fd], [], [], 1)
        if not ready:
            continue
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            break
        if not chunk:
            break
        out += chunk
    modes = out.decode("latin-1").split()
    for flag in ("icanon", "echo", "isig"):
        if flag not in modes:
            raise SystemExit("terminal left without %s:\n%s" % (flag, out.decode("latin-1")))
    os.waitpid(pid, 0)
    shutil.rmtree(state, ignore_errors=True)
    print("line editor on a terminal: passed")


if __name__ == "__main__":
    main(sys.argv[1])
