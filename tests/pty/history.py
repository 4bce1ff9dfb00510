#!/usr/bin/env python3
"""The history of entered lines is kept between sessions in
$XDG_STATE_HOME/tarn/history: written when a session ends (also when the
terminal hangs up), the 15 most recent lines, the directories made 0700 and
the file 0600; read at start, where lines the editor could not hold or
could not have typed are skipped.  A garbled file, or one that cannot be
used, changes nothing that Tarn prints.  Piped sessions neither read nor
write it."""
import os
import shutil
import signal
import stat
import subprocess
import tempfile

from tarnpty import CTRL_D, PROMPT, UP, Failure, Tarn, run

LIMIT = 15


def history_path(state):
    return os.path.join(state, "tarn", "history")


def read_lines(path):
    with open(path, "rb") as f:
        return f.read().decode("latin-1").split("\n")[:-1]


def start(tarn, state, env=None, cwd=None):
    t = Tarn(tarn, state=state, env=env, cwd=cwd)
    t.ready()
    return t


def leave(t, key=CTRL_D):
    t.send(key)
    status = t.wait()
    t.close()
    if status != 0:
        raise Failure("tarn ended with status %s" % status)


def check_recall(t, cases, what):
    """For each (n, line): after n presses of Up in all, the line shown."""
    pressed = 0
    for ups, want in cases:
        t.send(UP * (ups - pressed))
        pressed = ups
        t.settle(0.2)
        rows = t.rows()
        y = t.cursor()[0]
        top = max(i for i in range(y + 1) if rows[i].startswith(PROMPT.decode()))
        got = "".join(rows[top:y + 1])[len(PROMPT):]
        if got != want:
            raise Failure("%s, %d presses of Up recall %r, not %r:\n%s" % (what, ups, got, want, t.dump()))
    t.send(b"\x1b")  # Escape empties the line; Enter on it gives a fresh prompt
    t.settle(0.1)
    t.mark()
    t.send(b"\r")
    t.expect(PROMPT)
    t.settle(0.1)


def startup_output(tarn, state, env=None):
    t = start(tarn, state, env)
    out = t.total
    leave(t)
    return out


def main(tarn):
    work = tempfile.mkdtemp(prefix="tarn-history-")
    try:
        # A first session: the directories are made, the file written with
        # the 15 most recent lines, the last one entered (":q") included.
        state = os.path.join(work, "new", "state")
        clean = startup_output(tarn, os.path.join(work, "clean"))
        t = start(tarn, state)
        entered = ["%d+0" % n for n in range(1, 18)]
        for line in entered:
            t.command(line.encode(), b"\r\n" + line[:-2].encode() + b"\r\n")
        leave(t, b":q\r")
        path = history_path(state)
        if read_lines(path) != (entered + [":q"])[-LIMIT:]:
            raise Failure("the history file holds %r" % read_lines(path))
        for p, mode in [(path, 0o600), (os.path.dirname(path), 0o700), (state, 0o700)]:
            if stat.S_IMODE(os.stat(p).st_mode) != mode:
                raise Failure("%s has mode %o, not %o" % (p, stat.S_IMODE(os.stat(p).st_mode), mode))

        # The next session recalls them, most recent first, and no further
        # back than the 15 kept.
        t = start(tarn, state)
        check_recall(t, [(1, ":q"), (2, "17+0"), (LIMIT, "4+0"), (LIMIT + 3, "4+0")], "in the next session")
        t.command(UP * 2, b"\r\n17\r\n")
        leave(t)
        if read_lines(path)[-2:] != [":q", "17+0"]:
            raise Failure("the second session's line was not added: %r" % read_lines(path))

        # A garbled file: only the lines the editor could have produced are
        # read, and Tarn prints exactly what it prints without a file.
        garbled = os.path.join(work, "garbled")
        os.makedirs(os.path.join(garbled, "tarn"))
        with open(history_path(garbled), "wb") as f:
            f.write(b"\x00\xff\x01 binary\n" + b"x" * 161 + b"\ngood 1\nbell \x07 in it\n\n"
                    + b"y" * 160 + b"\ngood 2\r\nlast, unended")
        if startup_output(tarn, garbled) != clean:
            raise Failure("a garbled history file changed what tarn prints at start")
        t = start(tarn, garbled)
        check_recall(t, [(1, "last, unended"), (2, "good 2"), (3, "y" * 160), (4, "good 1"), (5, "good 1")],
                     "from the garbled file")
        leave(t)

        # Places where no history can be kept: Tarn starts and ends as usual
        # and says nothing about it.
        unusable = []
        a_file = os.path.join(work, "a file")
        open(a_file, "w").close()
        unusable.append(("a state directory that is a file", a_file))
        dir_history = os.path.join(work, "dir-history")
        os.makedirs(history_path(dir_history))
        unusable.append(("a history that is a directory", dir_history))
        fifo = os.path.join(work, "fifo")
        os.makedirs(os.path.join(fifo, "tarn"))
        os.mkfifo(history_path(fifo))
        unusable.append(("a history that is a named pipe", fifo))
        for what, place in unusable:
            t = start(tarn, place)
            t.command(b"1+1", b"\r\n2\r\n")
            out = t.total
            leave(t, b":q\r")
            if not out.startswith(clean.split(PROMPT)[0]) or b"ERROR" in t.total or b"\r\n[Leaving Tarn]\r\n" not in t.total:
                raise Failure("with %s tarn printed:\n%s" % (what, t.total.decode("latin-1")))
        if not stat.S_ISFIFO(os.stat(history_path(fifo)).st_mode):
            raise Failure("the named pipe was replaced")

        # A relative XDG_STATE_HOME is ignored: the history goes to
        # ~/.local/state/tarn/history.
        home = os.path.join(work, "home")
        os.makedirs(home)
        t = start(tarn, "relative/state", env={"HOME": home}, cwd=work)
        t.command(b"2*3", b"\r\n6\r\n")
        leave(t)
        if read_lines(history_path(os.path.join(home, ".local", "state"))) != ["2*3"]:
            raise Failure("no history in ~/.local/state with a relative XDG_STATE_HOME")
        if os.path.exists(os.path.join(work, "relative")):
            raise Failure("a relative XDG_STATE_HOME was used")

        # The terminal hangs up (its window is closed): the history is saved.
        hangup = os.path.join(work, "hangup")
        t = start(tarn, hangup)
        t.command(b"7*6", b"\r\n42\r\n")
        t.send(b"half typ")
        t.settle(0.2)
        t.kill(signal.SIGHUP)
        t.wait()
        t.close()
        if read_lines(history_path(hangup)) != ["7*6"]:
            raise Failure("after a hangup the history holds %r" % read_lines(history_path(hangup)))

        # A piped session neither reads nor writes it.
        piped = os.path.join(work, "piped")
        env = dict(os.environ, XDG_STATE_HOME=piped)
        env.pop("TARNFLAGS", None)
        subprocess.run([tarn], input=b"1+1\n", capture_output=True, env=env, timeout=60, check=True)
        if os.path.exists(piped):
            raise Failure("a piped session made %s" % piped)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("the history kept between sessions: passed")


if __name__ == "__main__":
    run(main)
