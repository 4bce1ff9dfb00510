#!/usr/bin/env python3
"""Evaluation in the console window of tarn-gui, headless.

- A session of evaluations (numbers, derived Show of records and infix
  constructors, the built-in printer, statistics, I/O, program errors,
  the show-function and overloading errors, the repeat string, :type)
  leaves on the console exactly what the terminal prints for the same
  lines, with each typed line echoed after its prompt.
- Ctrl+Break while an evaluation runs (a loop in constant space, a loop
  that collects, an infinite list being printed, a program waiting for a
  line in getLine) goes through the Stop
  command of the main window: "{Interrupted!}" once, its message box, the
  statistics line when +s is on, and the prompt back.  The keys typed
  during the evaluation are read by that prompt, and the script is still
  loaded: its names have their types and evaluate.

    evaluation.py TARN_GUI TARN"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

COLUMNS = 80
BUFFER_ROWS = 50  # the console keeps twice its 25 screen rows
PROMPT = "Shapes> "
# The loops to interrupt, shared with the terminal's interrupt test.
LOOPS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pty", "Loop.hs")

SCRIPT = """module Shapes where

import Loop

infixr 5 :^:

data Shape = Circle Float | Rect { width :: Int, height :: Int }
             deriving (Eq, Show)

data Tree = Leaf | Tree :^: Tree deriving Show

area :: Shape -> Float
area (Circle r) = 3 * r * r
area (Rect w h) = fromIntegral (w * h)

"""

# Each line's output fits one console row, so that the terminal's output
# and the window's rows line up without wrapping.
SESSION = [
    "1 + 2",
    "(32767 + 1 :: Int, div (-7) 2, mod (-7) 2, quot (-7) 2, rem (-7) 2)",
    "product [1 .. 25] :: Integer",
    "(1.5 * 2.25 :: Float, 0.5 + 0.25 :: Double)",
    "[Circle 1.5, Rect {width = 2, height = -3}]",
    "(Leaf :^: Leaf :^: Leaf, Just (-3))",
    ":set -u",
    "([Just (-3), Nothing], \"ab\")",
    ":set +u",
    ":set +s",
    "sum [1 .. 10]",
    ":set -s",
    "putStrLn \"hello\" >> putStr \"world\"",
    "area (Circle 1.0)",
    "$$ + 1",
    "head [] :: Int",
    "[1, 2, 1 `div` 0] :: [Int]",
    "map",
    "show",
    ":type area",
    ":set +t",
    "Just 'x'",
    ":set -t",
]


class Failure(Exception):
    pass


def render(text):
    """The rows a console of COLUMNS columns shows for text: a backspace
    moves back without erasing, a line feed starts a new row, a character
    in the last column ends its row."""
    rows, row, column = [], [], 0
    for ch in text:
        if ch == "\n":
            rows.append("".join(row).rstrip(" "))
            row, column = [], 0
        elif ch == "\b":
            column = max(column - 1, 0)
        else:
            if column < len(row):
                row[column] = ch
            else:
                row.append(ch)
            column += 1
            if column == COLUMNS:
                rows.append("".join(row).rstrip(" "))
                row, column = [], 0
    rows.append("".join(row).rstrip(" "))
    return rows


def run_gui(gui, d, keys, name):
    """Runs tarn-gui on the script with keys typed; returns its console rows
    and its standard error."""
    screen = os.path.join(d, name + ".txt")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", TARN_KEYS=keys, TARN_SCREENTEXT=screen)
    try:
        p = subprocess.run([gui, "Shapes.hs"], cwd=d, env=env, stdin=subprocess.DEVNULL,
                           capture_output=True, timeout=50)
    except subprocess.TimeoutExpired:
        raise Failure("%s: tarn-gui did not end within 50 s" % name)
    err = p.stderr.decode("latin-1")
    if p.returncode != 0:
        raise Failure("%s: tarn-gui exited with status %d\n%s" % (name, p.returncode, err))
    with open(screen, encoding="latin-1") as f:
        rows = f.read().split("\n")
    if rows and rows[-1] == "":
        rows.pop()  # the file's own last newline
    return rows, err


def same_as_terminal(gui, tarn, d):
    lines = SESSION + [":q"]
    term = subprocess.run([tarn, "Shapes.hs"], cwd=d, input="".join(l + "\n" for l in lines).encode(),
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=50).stdout.decode("latin-1")
    # The terminal does not echo piped lines; the window shows each typed
    # line after its prompt.
    parts = term.split(PROMPT)
    if len(parts) != len(lines) + 1:
        raise Failure("the terminal showed %d prompts for %d lines:\n%s" % (len(parts) - 1, len(lines), term))
    echoed = parts[0] + "".join(PROMPT + line + "\n" + rest for line, rest in zip(lines, parts[1:]))
    expected = render(echoed)
    got, _ = run_gui(gui, d, "\\n".join(lines) + "\\n", "session")
    if len(got) == BUFFER_ROWS:
        expected = expected[-BUFFER_ROWS:]  # the rows above have scrolled out of the buffer
    if got != expected:
        diff = [("%3d  terminal: %s\n     window:   %s" % (i + 1, e, g))
                for i, (e, g) in enumerate(zip(expected + [""] * len(got), got + [""] * len(expected)))
                if e != g][:10]
        raise Failure("the window's console differs from the terminal:\n" + "\n".join(diff))
    # The session did what it says: a few of its answers.
    for want in ["15511210043330985984000000", "(3.375,0.75)",
                 "[Circle 1.5,Rect{width = 2,height = -3}]", "([Just (-3), Nothing], \"ab\")",
                 "hello", "world", "Program error: Prelude.head: empty list", "Just 'x' :: Maybe Char"]:
        if not any(want in row for row in got):
            raise Failure("the session's console lacks %r:\n%s" % (want, "\n".join(got)))


def interrupted(gui, d):
    keys = "\\n".join([
        "naturals", "\\B:type spin",
        "spin 1", "\\Bnaturals !! 3",
        ":set +s", "churn 0", "\\B:set -s",
        "filter even (take 6 naturals)",
        "getLine >>= putStrLn", "\\B1 + 2",
        ":q",
    ]) + "\\n"
    rows, err = run_gui(gui, d, keys, "interrupted")
    if err.count("[message box] Tarn: Interrupted!") != 4:
        raise Failure("expected four \"Interrupted!\" boxes, standard error has:\n" + err)
    text = "\n".join(rows)
    flat = "".join(rows)  # "{Interrupted!}" may be cut by the end of a row
    if flat.count("{Interrupted!}") != 4:
        raise Failure("expected four interruptions on the console:\n" + text)
    # The infinite list was printed for a while and stopped in the middle.
    if not re.search(r"\d,\d+,?\{Interrupted!\}", flat):
        raise Failure("the printed list does not end where it was interrupted:\n" + text)
    expected_tail = [
        "",
        "Shapes> :type spin",
        "spin :: Int -> Int",
        "Shapes> spin 1",
        "{Interrupted!}",
        "",
        "Shapes> naturals !! 3",
        "4",
        "Shapes> :set +s",
        "Shapes> churn 0",
        "{Interrupted!}",
        "",
        None,  # the statistics line of the interrupted evaluation
        "Shapes> :set -s",
        "Shapes> filter even (take 6 naturals)",
        "[2,4,6]",
        "Shapes> getLine >>= putStrLn",
        "{Interrupted!}",
        "",
        "Shapes> 1 + 2",
        "3",
        "Shapes> :q",
        "[Leaving Tarn]",
        "",
    ]
    tail = rows[-len(expected_tail):]
    for want, got in zip(expected_tail, tail):
        if want is None:
            if not re.fullmatch(r"\(\d+ reductions, \d+ cells(, \d+ garbage collections?)?\)", got):
                raise Failure("no statistics line after the interruption: %r\n%s" % (got, text))
        elif got != want:
            raise Failure("after the interruptions, %r where %r was expected:\n%s" % (got, want, text))


def main():
    gui, tarn = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, "Shapes.hs"), "w") as f:
            f.write(SCRIPT)
        shutil.copy(LOOPS, os.path.join(d, "Loop.hs"))
        failures = []
        for test in (same_as_terminal, interrupted):
            try:
                if test is same_as_terminal:
                    test(gui, tarn, d)
                else:
                    test(gui, d)
                print("ok   %s" % test.__name__)
            except Failure as e:
                failures.append(test.__name__)
                print("FAIL %s: %s" % (test.__name__, e))
        print("%d passed, %d failed" % (2 - len(failures), len(failures)))
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
