#!/usr/bin/env python3
"""The editor on a terminal: Tarn waits for it and lends it the terminal in
its normal modes, and gets the terminal back in a sane state however the
editor leaves it.

- A stand-in editor that reads a line typed on the terminal gets it (Tarn
  does not read while the editor runs), finds the terminal in its normal
  modes, then leaves it in raw mode without echo and in red.  The next
  prompt is drawn in the normal colours, the line editor works, a second
  editor finds the normal modes again, and ":q" leaves them behind.
- An editor killed while it has the terminal in raw mode is reported, and
  the terminal is sane afterwards.
- Ctrl+C and Ctrl+\\ typed while the editor waits end the editor, not Tarn,
  and do not interrupt the next command; the loaded script is still there."""
import os
import stat
import tempfile

from tarnpty import BACKSPACE, CTRL_C, PROMPT, Failure, Tarn, check_normal_modes, run

CTRL_BACKSLASH = b"\x1c"


def write(d, name, text, executable=False):
    path = os.path.join(d, name)
    with open(path, "w") as f:
        f.write(text)
    if executable:
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)
    return path


def modes_in(path):
    with open(path) as f:
        return f.read().replace(";", " ").split()


def check_prompt_colours(t):
    """The prompt on the cursor's row is drawn in the default colours."""
    y, _ = t.cursor()
    start = t.rows()[y].rfind(PROMPT.decode().rstrip())
    if start < 0:
        raise Failure("no prompt on the cursor's row:\n%s" % t.dump())
    for x in range(start, start + len(PROMPT) - 1):
        cell = t.screen.buffer[y][x]
        if cell.fg != "default" or cell.bg != "default":
            raise Failure("the prompt after the editor is drawn in %s on %s:\n%s" % (cell.fg, cell.bg, t.dump()))


def main(tarn):
    d = tempfile.mkdtemp()
    # Started as "reader FILE": records the modes it finds and the line
    # typed to it, then leaves the terminal in a mess.
    reader = write(d, "reader", """#!/bin/sh
ulimit -c 0
n=$(ls "$0".modes.* 2>/dev/null | wc -l)
stty -a > "$0.modes.$n"
printf 'EDITING %s\\n' "$1"
read line
printf '%s\\n' "$line" > "$0.typed"
stty raw -echo
printf '\\033[31;44mRED '
""", executable=True)
    killer = write(d, "killer", "#!/bin/sh\nstty raw -echo\nprintf '\\033[1;35m'\nkill -KILL $$\n", executable=True)
    write(d, "Keep.hs", "module Keep where\nkeep :: Int\nkeep = 42\n")

    t = Tarn(tarn, cwd=d, env={"EDITOR": reader})
    try:
        t.expect(PROMPT)
        t.mark()
        t.send(b":edit notes.txt\r")
        t.expect(b"EDITING notes.txt")
        t.send(b"typed while editing\r")
        t.expect_after(b"RED", PROMPT)
        t.settle(0.1)
        with open(reader + ".typed") as f:
            if f.read() != "typed while editing\n":
                raise Failure("the editor did not get the line typed to it")
        words = modes_in(reader + ".modes.0")
        if not all(flag in words for flag in ("icanon", "echo", "isig", "icrnl")):
            raise Failure("the editor got the terminal in raw mode:\n%s" % " ".join(words))
        check_prompt_colours(t)

        # The line editor works as before: Backspace edits the line.
        t.command(b":type 'q" + BACKSPACE + b"x'", b"'x' :: Char")

        # A second editor finds the normal modes, not those the first left.
        t.mark()
        t.send(b":edit\r")
        t.expect(b"EDITING notes.txt")
        t.send(b"again\r")
        t.expect_after(b"RED", PROMPT)
        words = modes_in(reader + ".modes.1")
        if "-icanon" in words or "-echo" in words:
            raise Failure("the second editor got the modes the first one left:\n%s" % " ".join(words))

        # Killed in raw mode.
        t.command(b":set -E" + killer.encode(), b"killer")
        t.command(b":edit", b"was ended by signal 9 (Killed)")
        check_prompt_colours(t)

        # The keys that end programs, typed while the editor waits for a line.
        t.command(b":load Keep.hs", b"Keep.hs\r\n", prompt=b"Keep> ")
        t.command(b":set -E" + reader.encode(), b"reader", prompt=b"Keep> ")
        for key, ending in ((CTRL_C, b"signal 2"), (CTRL_BACKSLASH, b"signal 3")):
            t.mark()
            t.send(b":edit\r")
            t.expect(b"EDITING")
            t.send(key)
            t.expect(ending)
            t.expect_after(ending, b"Keep> ")
            if b"{Interrupted!}" in t.out:
                raise Failure("a key meant for the editor interrupted Tarn:\n%s" % t.out.decode("latin-1"))
        t.command(b"keep", b"42", prompt=b"Keep> ")
        if b"{Interrupted!}" in t.out:
            raise Failure("a key typed to the editor interrupted the next command")

        t.send(b":q\r")
        if t.wait() != 0:
            raise Failure(":q after the editors ended with status %s" % t.proc.returncode)
        check_normal_modes(t.slave, "after the editors")
    finally:
        t.close()


if __name__ == "__main__":
    run(main)
