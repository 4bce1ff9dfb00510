#!/usr/bin/env python3
"""Runs the command of a desktop entry as a desktop does when files are
opened with it: the Exec value read as a string, split into words by the
entry's own quoting, the field codes filled in.
    desktop_exec.py ENTRY [FILE...]
Exits with the command's status."""
import subprocess
import sys

STRING_ESCAPES = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}
QUOTED_ESCAPES = '"`$\\'


def exec_value(entry):
    with open(entry, encoding="utf-8") as f:
        for line in f:
            if line.startswith("Exec="):
                return line[len("Exec="):].rstrip("\n")
    sys.exit("%s: no Exec key" % entry)


def unescape_string(value):
    out, i = [], 0
    while i < len(value):
        if value[i] == "\\" and i + 1 < len(value) and value[i + 1] in STRING_ESCAPES:
            out.append(STRING_ESCAPES[value[i + 1]])
            i += 2
        else:
            out.append(value[i])
            i += 1
    return "".join(out)


def words(command, files):
    """The argument vector; a word that is exactly %F or %f stands for the files."""
    argv, word, quoted, field, i = [], [], False, None, 0
    while i < len(command):
        c = command[i]
        if quoted:
            if c == "\\" and i + 1 < len(command) and command[i + 1] in QUOTED_ESCAPES:
                word.append(command[i + 1])
                i += 1
            elif c == "%" and command[i + 1:i + 2] == "%":
                word.append("%")  # as desktops read it, before any quoting
                i += 1
            elif c == '"':
                quoted = False
            else:
                word.append(c)
        elif c == '"':
            quoted = True
            word.append("")
        elif c == " ":
            if word:
                argv.append("".join(word) if field is None else field)
            word, field = [], None
        elif c == "%" and i + 1 < len(command):
            code = command[i + 1]
            i += 1
            if code == "%":
                word.append("%")
            elif code in "Ff":
                field = files
                word.append("")
            # other field codes are dropped
        else:
            word.append(c)
        i += 1
    if quoted:
        sys.exit("unterminated quote in Exec")
    if word:
        argv.append("".join(word) if field is None else field)
    flat = []
    for w in argv:
        flat.extend(w if isinstance(w, list) else [w])
    return flat


def main():
    entry, files = sys.argv[1], sys.argv[2:]
    argv = words(unescape_string(exec_value(entry)), files)
    sys.exit(subprocess.run(argv, stdin=subprocess.DEVNULL).returncode)


main()
