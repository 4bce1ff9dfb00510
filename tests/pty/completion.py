#!/usr/bin/env python3
"""Tab at the prompt completes the word before the cursor: a name the
evaluation module has in scope (its own, the prelude's and what it imports,
values, constructors, type constructors, classes and module qualifiers), a
name a module exports after its qualifier, a colon command, a module name
after :module, and a file name after the commands that take files (only
directories after :cd).  One candidate completes, several complete as far
as they agree and a second Tab lists them below the line, then the prompt
and the line again; none rings the bell.  A line that a program reads
completes nothing."""
import os
import shutil
import tempfile
import time

from tarnpty import CTRL_U, TAB, Failure, LineModel, Tarn, check_line, run, type_keys

PROMPT = b"Main> "
SCRIPT = """module Main where
import List
data Colour = Crimson | Cyan | Amber deriving Show
fooBar = 1
fooBaz = 2
quux = 3
"""

# What is typed (a Tab stands for itself) and the line the Tabs leave.
COMPLETED = [
    ("quu\t", "quux"),
    ("Cri\t", "Crimson"),
    ("Colo\t", "Colour"),
    ("Functo\t", "Functor"),
    ("List.sortB\t", "List.sortBy"),
    ("map List.inser\t", "map List.insert"),
    ("fooB\t", "fooBa"),
    ("x Li\t fooB\tr", "x List fooBar"),
    (":ty\t", ":type"),
    (":i fooBa\t", ":i fooBa"),
    (":m Mai\t", ":m Main"),
    (":load su\t", ":load sub/"),
    (":l sub/Oth\t", ":l sub/Oth"),
    (":also Col\t", ":also Colours.hs"),
    (':load "sub/w\t', ':load "sub/with space.hs'),
    (":cd sub/d\t", ":cd sub/dir"),
]
# What is typed before two Tabs, the line the first leaves, and the
# candidates the second lists.
LISTED = [
    ("fooB", "fooBa", "fooBar  fooBaz"),
    (":load sub/", ":load sub/", "Oth2.hs   Other.hs  data.txt  dir/      dir2/"),
    (":cd sub/", ":cd sub/dir", "dir/   dir2/"),
]


def keys_of(text):
    return [c.encode() for c in text]


def clear_line(t):
    t.send(CTRL_U)
    check_line(t, LineModel(80, PROMPT), "Ctrl+U")


def main(tarn):
    work = tempfile.mkdtemp(prefix="tarn-completion-")
    with open(os.path.join(work, "Colours.hs"), "w") as f:
        f.write(SCRIPT)
    os.makedirs(os.path.join(work, "sub", "dir"))
    os.makedirs(os.path.join(work, "sub", "dir2"))
    for name in ["Other.hs", "Oth2.hs", "with space.hs", "data.txt", ".hidden.hs"]:
        open(os.path.join(work, "sub", name), "w").close()
    t = Tarn(tarn, args=["Colours.hs"], cwd=work, rows=40, cols=80)
    try:
        t.ready(PROMPT)
        for typed, line in COMPLETED:
            clear_line(t)
            m = LineModel(80, PROMPT)
            for k in keys_of(typed):
                t.send(k)
            m.text, m.pos = line, len(line)
            check_line(t, m, "typing %r" % typed)

        for typed, completed, listing in LISTED:
            clear_line(t)
            m = LineModel(80, PROMPT)
            type_keys(t, m, keys_of(typed))
            t.mark()
            t.send(TAB)
            t.send(TAB)
            line = PROMPT.decode() + completed
            deadline = time.time() + 2
            while True:
                rows = t.rows()
                y, x = t.cursor()
                if y >= 2 and rows[y - 2:y + 1] == [line, listing, line] and x == len(line):
                    break
                if time.time() > deadline:
                    raise Failure("two Tabs after %r do not list %r below the line:\n%s" % (typed, listing, t.dump()))
                t._read(0.01)
            if b"\a" in t.out:
                raise Failure("Tab after %r rang the bell" % typed)

        # Nothing to complete: the bell, and the line as it was.
        clear_line(t)
        t.mark()
        m = LineModel(80, PROMPT)
        type_keys(t, m, keys_of("zzz"))
        t.send(TAB)
        t.expect(b"\a")
        check_line(t, m, "a Tab with nothing to complete")
        t.send(b"\r")
        t.expect(b'Undefined variable "zzz"')

        # The completed line is the line read.
        clear_line(t)
        t.send(b"fooB\tz\t + quu\t")
        t.command(b"", b"\r\n5\r\n", prompt=PROMPT)

        # A program's input completes nothing: the Tab is ignored, no bell.
        t.command(b"getLine >>= putStrLn . reverse", b"reverse", prompt=b"")
        t.mark()
        t.send(b"fooB\tr\r")
        t.expect(b"\r\nrBoof\r\n")
        t.expect(PROMPT)
        if b"\a" in t.out:
            raise Failure("Tab in a program's input rang the bell")
    finally:
        t.close()
        shutil.rmtree(work, ignore_errors=True)
    print("Tab completion at the prompt: passed")


if __name__ == "__main__":
    run(main)
