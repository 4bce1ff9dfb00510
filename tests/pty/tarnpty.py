"""Runs tarn on a pseudo-terminal of a fixed size, as a person at a terminal
would, and reads the screen back through a terminal emulator (pyte).

Tarn is the session leader with the pty as its controlling terminal, so
Ctrl+C typed while it works reaches it as SIGINT from the terminal, and a
resize reaches it as SIGWINCH.  The test keeps the slave side open, so that
after tarn has ended `stty` can report the mode tarn left the terminal in.
The emulator answers when tarn asks where the cursor is, as a terminal
does.  Each session keeps its history in a temporary directory of its own
(XDG_STATE_HOME), never in the user's."""
import fcntl
import os
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import termios
import time

import pyte

UP, DOWN, RIGHT, LEFT = b"\x1b[A", b"\x1b[B", b"\x1b[C", b"\x1b[D"
HOME, END, DELETE, INSERT = b"\x1b[H", b"\x1b[F", b"\x1b[3~", b"\x1b[2~"
CTRL_C, CTRL_D, ESC, BACKSPACE = b"\x03", b"\x04", b"\x1b", b"\x7f"
CTRL_A, CTRL_E, CTRL_K, CTRL_L, CTRL_U, TAB = b"\x01", b"\x05", b"\x0b", b"\x0c", b"\x15", b"\t"
PROMPT = b"Prelude> "


class Failure(Exception):
    pass


def set_size(fd, rows, cols):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))


def terminal_modes(fd):
    """The words of `stty -a` for the terminal open on fd."""
    out = subprocess.run(["stty", "-a"], stdin=fd, capture_output=True, text=True, check=True).stdout
    return out.replace(";", " ").split()


def check_normal_modes(fd, what):
    words = terminal_modes(fd)
    for flag in ("icanon", "echo", "isig", "icrnl"):
        if flag not in words:
            raise Failure("%s: the terminal was left without %s:\n%s" % (what, flag, " ".join(words)))


class AnsweringScreen(pyte.Screen):
    """A screen whose answers to the program's questions (where the cursor
    is) go back to the program, through the pty's master side."""

    def __init__(self, cols, rows, master):
        super().__init__(cols, rows)
        self.master = master

    def write_process_input(self, data):
        os.write(self.master, data.encode("latin-1"))


class Tarn:
    def __init__(self, tarn, args=(), rows=24, cols=80, cwd=None, stdout=None, env=None, argv=None, state=None):
        self.master, self.slave = os.openpty()
        set_size(self.slave, rows, cols)
        self.screen = AnsweringScreen(cols, rows, self.master)
        self.stream = pyte.Stream(self.screen)
        self.out = b""      # everything read since the last mark
        self.total = b""    # everything read
        environment = dict(os.environ)
        for name in ("TARNFLAGS", "TARNHOME"):
            environment.pop(name, None)
        environment["TERM"] = "xterm"
        # The history file: in the directory given, else in one made for
        # this session alone.
        self.own_state = None if state else tempfile.mkdtemp(prefix="tarn-state-")
        environment["XDG_STATE_HOME"] = state or self.own_state
        environment.update(env or {})
        slave = self.slave

        def controlling_terminal():
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.proc = subprocess.Popen(
            argv or [tarn] + list(args), stdin=slave, stdout=stdout if stdout is not None else slave, stderr=slave,
            cwd=cwd, env=environment, start_new_session=True, preexec_fn=controlling_terminal)

    # ------------------------------------------------------------ reading

    def _read(self, timeout):
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.master, 65536)
        except OSError:
            return False
        self.out += data
        self.total += data
        self.stream.feed(data.decode("latin-1"))
        return True

    def expect(self, marker, timeout=10):
        """Reads until marker appears in the output since the last mark."""
        deadline = time.time() + timeout
        while marker not in self.out:
            left = deadline - time.time()
            if left <= 0:
                raise Failure("timed out waiting for %r; got:\n%s" % (marker, self.out.decode("latin-1")))
            if not self._read(min(left, 0.5)) and self.proc.poll() is not None and not self._read(0):
                raise Failure("tarn ended (status %s) before %r; got:\n%s"
                              % (self.proc.returncode, marker, self.out.decode("latin-1")))

    def ready(self, prompt=PROMPT):
        """Waits for the first prompt and for the output to end."""
        self.expect(prompt)
        self.settle()

    def settle(self, quiet=0.15, timeout=5):
        """Reads until nothing more comes for `quiet` seconds."""
        deadline = time.time() + timeout
        while time.time() < deadline and self._read(quiet):
            pass

    def mark(self):
        self.out = b""

    # ------------------------------------------------------------ writing

    def send(self, data):
        os.write(self.master, data)

    def command(self, line, answer, timeout=10, prompt=PROMPT):
        """Types a line and waits for the answer and then the next prompt."""
        self.mark()
        self.send(line + b"\r")
        self.expect(answer, timeout)
        self.expect_after(answer, prompt, timeout)

    def expect_after(self, first, marker, timeout=10):
        """Reads until marker appears after the first occurrence of `first`."""
        deadline = time.time() + timeout
        while marker not in self.out.split(first, 1)[-1]:
            left = deadline - time.time()
            if left <= 0:
                raise Failure("timed out waiting for %r after %r; got:\n%s"
                              % (marker, first, self.out.decode("latin-1")))
            if not self._read(min(left, 0.5)) and self.proc.poll() is not None and not self._read(0):
                raise Failure("tarn ended (status %s) before %r; got:\n%s"
                              % (self.proc.returncode, marker, self.out.decode("latin-1")))

    def resize(self, rows, cols):
        self.screen.resize(rows, cols)
        set_size(self.master, rows, cols)

    # ------------------------------------------------------------ the end

    def wait(self, timeout=10):
        deadline = time.time() + timeout
        while self.proc.poll() is None:
            if time.time() > deadline:
                self.proc.kill()
                raise Failure("tarn did not end; output:\n%s" % self.out.decode("latin-1"))
            self._read(0.1)
        self.settle(0.05, 1)
        return self.proc.returncode

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        os.close(self.master)
        os.close(self.slave)
        if self.own_state:
            shutil.rmtree(self.own_state, ignore_errors=True)

    def kill(self, sig):
        os.kill(self.proc.pid, sig)

    # ------------------------------------------------------------ the screen

    def rows(self):
        return [self.screen.display[i].rstrip() for i in range(self.screen.lines)]

    def cursor(self):
        return self.screen.cursor.y, self.screen.cursor.x

    def dump(self):
        lines = ["%2d|%s|" % (i, r) for i, r in enumerate(self.rows())]
        return "\n".join(lines) + "\ncursor at row %d, column %d" % self.cursor()


class LineModel:
    """What the line editor should show: the prompt, the line and the edit
    position, wrapped at the terminal's width."""

    def __init__(self, width, prompt=PROMPT):
        self.text = ""
        self.pos = 0
        self.width = width
        self.prompt = prompt.decode()

    def key(self, k):
        if k in (HOME, CTRL_A):
            self.pos = 0
        elif k in (END, CTRL_E):
            self.pos = len(self.text)
        elif k == LEFT:
            self.pos = max(0, self.pos - 1)
        elif k == RIGHT:
            self.pos = min(len(self.text), self.pos + 1)
        elif k == DELETE:
            self.text = self.text[:self.pos] + self.text[self.pos + 1:]
        elif k == BACKSPACE:
            if self.pos > 0:
                self.text = self.text[:self.pos - 1] + self.text[self.pos:]
                self.pos -= 1
        elif k == CTRL_U:
            self.text = self.text[self.pos:]
            self.pos = 0
        elif k == CTRL_K:
            self.text = self.text[:self.pos]
        elif k == ESC:
            self.text = ""
            self.pos = 0
        else:
            c = k.decode()
            self.text = self.text[:self.pos] + c + self.text[self.pos:]
            self.pos += len(c)

    def rows(self):
        whole = self.prompt + self.text
        w = self.width
        rows = [whole[i:i + w] for i in range(0, len(whole), w)]
        if len(whole) % w == 0:
            rows.append("")  # the cursor waits at the start of the next row
        return rows

    def cursor(self):
        offset = len(self.prompt) + self.pos
        return offset // self.width, offset % self.width


def line_shown(t, model, above=None):
    """Whether the screen shows the model's prompt and line, with the
    cursor at the edit position and nothing below; and, when `above` is
    given, that row just above the prompt, so that nothing was left of an
    earlier picture of the line and nothing before it was erased."""
    y, x = t.cursor()
    want_rows = model.rows()
    want_y, want_x = model.cursor()
    top = y - want_y  # the row the prompt stands on, if the cursor is right
    if top < 0 or x != want_x:
        return False
    rows = t.rows()
    if above is not None and (top == 0 or rows[top - 1] != above):
        return False
    return rows[top:top + len(want_rows)] == [r.rstrip() for r in want_rows] and not any(rows[top + len(want_rows):])


def check_line(t, model, what, above=None, timeout=2):
    """Waits until the screen shows the model, or fails after the timeout."""
    deadline = time.time() + timeout
    while not line_shown(t, model, above):
        if time.time() > deadline:
            raise Failure("after %s the screen is wrong; expected the line %r with the cursor at offset %d%s.\n%s"
                          % (what, model.text, model.pos, "" if above is None else " below %r" % above, t.dump()))
        t._read(0.01)


def type_keys(t, model, keys, what=None, above=None):
    """Sends keys one at a time, checking the screen after each."""
    for k in keys:
        t.send(k)
        model.key(k)
        check_line(t, model, what or "key %r" % k, above)


def run(main):
    """Runs a test's main function and turns a failure into exit status 1."""
    import sys
    try:
        main(*[os.path.abspath(a) if i == 0 else a for i, a in enumerate(sys.argv[1:])])
    except Failure as e:
        print("FAILED:", e)
        sys.exit(1)


def signal_name(status):
    return signal.Signals(-status).name if status < 0 else "status %d" % status
