#!/usr/bin/env python3
"""Lines longer than the terminal is wide: after every key the screen must
show the prompt and the line wrapped at the width, nothing else below it,
and the cursor at the place of the edit position, also when a move crosses
a row boundary and after the terminal is resized in the middle of a line."""
from tarnpty import (BACKSPACE, DELETE, END, HOME, LEFT, PROMPT, RIGHT, Failure, LineModel, Tarn,
                     check_line, run, type_keys)


def main(tarn):
    t = Tarn(tarn, rows=24, cols=80)
    try:
        t.ready()
        m = LineModel(80)
        # A line of 100 characters: ':type "' and a string.
        line = ':type "' + "".join(chr(ord("a") + i % 26) for i in range(91)) + '"'
        for c in line:
            t.send(c.encode())
            m.key(c.encode())
        check_line(t, m, "typing 100 characters")
        # The fault as first seen: Home, Right a few times, Delete, new text.
        keys = [HOME] + [RIGHT] * 8 + [DELETE, b"X", b"Y"]
        # Moves across the row boundary both ways, and edits next to it.
        keys += [END] + [LEFT] * 30 + [b"Z"] + [RIGHT] * 3 + [BACKSPACE] + [LEFT] * 5 + [DELETE]
        keys += [HOME] + [RIGHT] * 75 + [b"W", BACKSPACE, BACKSPACE]
        type_keys(t, m, keys)
        # Resized to 50 columns in the middle of the line: the line is drawn
        # again at the new width, and moves go on crossing rows.
        t.resize(24, 50)
        m.width = 50
        t.settle(0.2)
        check_line(t, m, "the resize to 50 columns")
        type_keys(t, m, [HOME] + [RIGHT] * 45 + [b"Q"] + [END] + [LEFT] * 60 + [DELETE, b"R"], "a key at 50 columns")
        # The line sent is the line shown.
        t.command(b"", b" :: String")
        answer = t.out.decode("latin-1")
        if m.text[len(':type '):] not in answer.replace("\r\n", ""):
            raise Failure("the line sent differs from the one shown:\n%s\nexpected %r" % (answer, m.text))

        # A line that ends exactly at the right margin: the cursor waits at
        # the start of the next row, and the answer follows with no blank row.
        t.resize(24, 80)
        t.mark()
        t.send(b"\x1b")  # Escape empties the line
        t.settle(0.2)
        m = LineModel(80)
        line = ':type "' + "x" * (80 - len(PROMPT) - 8) + '"'
        for c in line:
            t.send(c.encode())
            m.key(c.encode())
        check_line(t, m, "a line that fills its row")
        t.send(BACKSPACE)
        m.key(BACKSPACE)
        check_line(t, m, "Backspace at the end of a full row")
        t.send(b'"')
        m.key(b'"')
        check_line(t, m, "a full row again")
        t.command(b"", b" :: String")
        t.settle()
        rows = t.rows()
        y = max(i for i, r in enumerate(rows) if r == PROMPT.decode() + line)
        if not rows[y + 1].startswith('"xxx'):
            raise Failure("the answer to a line that filled its row is not on the next row:\n%s" % t.dump())
    finally:
        t.close()
    print("long lines on an 80-column terminal, resized to 50: passed")


if __name__ == "__main__":
    run(main)
