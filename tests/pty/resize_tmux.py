#!/usr/bin/env python3
"""Resizing the terminal while a line is edited, in tmux.  Unlike the
emulator of the other tests, tmux lays wrapped text out afresh at the new
width and moves the cursor with it; the prompt and the line must still be
drawn again in their place, once, with nothing stale above or below and
the cursor at the edit position."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from tarnpty import HOME, LEFT, RIGHT, Failure, LineModel, run

ABOVE = "Type :? for help"
RESIZE_WAIT = 1.0  # seconds
KEYS = {LEFT: "Left", RIGHT: "Right", HOME: "Home"}  # as tmux names them


class Tmux:
    def __init__(self, tarn, rows, cols):
        self.dir = tempfile.mkdtemp(prefix="tarn-tmux-")
        self.socket = os.path.join(self.dir, "socket")
        self.rows = rows
        command = "env -u TARNFLAGS -u TARNHOME XDG_STATE_HOME=%s %s; sleep 60" % (self.dir, tarn)
        self.tmux("-f", "/dev/null", "new-session", "-d", "-x", str(cols), "-y", str(rows), command)

    def tmux(self, *args):
        environment = {k: v for k, v in os.environ.items() if k != "TMUX"}  # also when the tests run in tmux
        return subprocess.run(["tmux", "-S", self.socket] + list(args), capture_output=True, text=True,
                              check=True, env=environment).stdout

    def send(self, key):
        if key in KEYS:
            self.tmux("send-keys", KEYS[key])
        else:
            self.tmux("send-keys", "-l", key.decode())

    def resize(self, cols):
        """tmux lays its own picture out at the new width at once, but tells
        the program a little later; the picture is looked at once the
        program has had time to draw it again."""
        self.tmux("resize-window", "-x", str(cols), "-y", str(self.rows))
        time.sleep(RESIZE_WAIT)

    def screen(self):
        rows = self.tmux("capture-pane", "-p").split("\n")[:self.rows]
        x, y = self.tmux("display", "-p", "#{cursor_x} #{cursor_y}").split()
        return [r.rstrip() for r in rows], int(y), int(x)

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)
        shutil.rmtree(self.dir, ignore_errors=True)


def shown(screen, m):
    rows, y, x = screen
    want_y, want_x = m.cursor()
    top = y - want_y
    want = [r.rstrip() for r in m.rows()]
    return (x == want_x and top > 0 and rows[top - 1] == ABOVE and rows[top:top + len(want)] == want
            and not any(rows[top + len(want):]))


def check(t, m, what, timeout=3):
    deadline = time.time() + timeout
    while True:
        screen = t.screen()
        if shown(screen, m):
            return
        if time.time() > deadline:
            rows, y, x = screen
            raise Failure("in tmux, after %s the screen is wrong; expected %r with the cursor at offset %d:\n%s\n"
                          "cursor at row %d, column %d" % (what, m.text, m.pos, "\n".join(
                              "%2d|%s|" % (i, r) for i, r in enumerate(rows)), y, x))
        time.sleep(0.05)


def main(tarn):
    t = Tmux(tarn, rows=20, cols=80)
    try:
        m = LineModel(80)
        check(t, m, "the start")
        line = ':type "' + "".join(chr(ord("a") + i % 26) for i in range(101)) + '"'
        for k in [c.encode() for c in line] + [LEFT] * 12:
            t.send(k)
            m.key(k)
        check(t, m, "typing a line of 110 characters")
        for cols in [50, 120, 80, 45, 90]:
            t.resize(cols)
            m.width = cols
            check(t, m, "the resize to %d columns with the cursor at offset %d" % (cols, m.pos))
        for k in [HOME] + [RIGHT] * 20:
            t.send(k)
            m.key(k)
        check(t, m, "moving to the first row")
        for cols in [40, 100]:
            t.resize(cols)
            m.width = cols
            check(t, m, "the resize to %d columns with the cursor on the first row" % cols)
    finally:
        t.close()
    print("resizing the terminal while a line is edited, in tmux: passed")


if __name__ == "__main__":
    if shutil.which("tmux") is None:
        sys.exit("tmux is not installed")
    run(main)
