#!/usr/bin/env python3
"""Resizing the terminal while a line is edited draws the prompt and the
line again in their place: no copy of an earlier picture of the line is
left, nothing printed before it is erased, and the cursor stays at the
edit position.  First a short line, resized five times; then a line that
wraps, made narrower and wider with the cursor on its second row and on its
first, and a resize to half the width, where the cursor's column alone
cannot tell how the terminal laid the line out."""
from tarnpty import END, ESC, HOME, LEFT, PROMPT, RIGHT, Failure, LineModel, Tarn, check_line, run, type_keys

ABOVE = "Type :? for help"  # the row above the first prompt


def resize(t, m, cols, what):
    t.resize(24, cols)
    m.width = cols
    t.settle(0.2)
    check_line(t, m, what, above=ABOVE)


def main(tarn):
    t = Tarn(tarn, rows=24, cols=80)
    try:
        t.ready()
        m = LineModel(80)
        type_keys(t, m, [b"a", b"b", b"c"], above=ABOVE)
        for n, cols in enumerate([70, 80, 60, 100, 80]):
            resize(t, m, cols, "resize %d, to %d columns, of the line %r" % (n + 1, cols, m.text))
        copies = [r for r in t.rows() if r.startswith(PROMPT.decode())]
        if copies != [PROMPT.decode() + "abc"]:
            raise Failure("after five resizes the screen shows %d copies of the prompt line:\n%s"
                          % (len(copies), t.dump()))

        # A line of 110 characters, the cursor on its second row.
        type_keys(t, m, [ESC], above=ABOVE)  # Escape empties the line
        line = ':type "' + "".join(chr(ord("a") + i % 26) for i in range(101)) + '"'
        type_keys(t, m, [c.encode() for c in line] + [LEFT] * 12, above=ABOVE)
        for cols in [50, 120, 80, 45, 90]:
            resize(t, m, cols, "the resize to %d columns with the cursor at offset %d" % (cols, m.pos))
            type_keys(t, m, [b"X"], "typing after the resize to %d columns" % cols, above=ABOVE)
        # The cursor on the first row, the line's end on the third.
        type_keys(t, m, [HOME] + [RIGHT] * 20, above=ABOVE)
        for cols in [40, 100]:
            resize(t, m, cols, "the resize to %d columns with the cursor on the first row" % cols)
        # 100 columns to 50 with the cursor at offset 110: column 10 either
        # way, on the second row or on the third.
        type_keys(t, m, [END] + [LEFT] * (len(m.text) + len(PROMPT) - 110), above=ABOVE)
        resize(t, m, 50, "the resize from 100 columns to 50")
        # The line sent is the line shown.
        t.command(b"", b" :: String")
        answer = t.out.decode("latin-1").replace("\r\n", "")
        if m.text[len(':type '):] not in answer:
            raise Failure("the line sent differs from the one shown:\n%s\nexpected %r" % (answer, m.text))
    finally:
        t.close()
    print("resizing the terminal while a line is edited: passed")


if __name__ == "__main__":
    run(main)
