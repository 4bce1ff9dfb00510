#!/usr/bin/env python3
"""The keys a terminal user expects besides the arrows: Ctrl+A and Ctrl+E
(start and end of the line), Ctrl+U and Ctrl+K (delete to the start and to
the end), also on a line that wraps, and Ctrl+L, which clears the screen
and draws the prompt and the line again at the top."""
import time

from tarnpty import (CTRL_A, CTRL_E, CTRL_K, CTRL_L, CTRL_U, LEFT, RIGHT, Failure, LineModel, Tarn,
                     check_line, run, type_keys)


def keys_of(text):
    return [c.encode() for c in text]


def answer(t, expected):
    """Enter, then the answer on the row after the line."""
    t.command(b"", b"\r\n" + expected + b"\r\n")


def main(tarn):
    t = Tarn(tarn, rows=24, cols=80)
    try:
        t.ready()
        m = LineModel(80)
        type_keys(t, m, keys_of("2+3") + [CTRL_A, b"("] + [CTRL_E] + keys_of(")*2"))
        answer(t, b"10")

        # Ctrl+U deletes what is before the cursor, Ctrl+K what is after.
        m = LineModel(80)
        type_keys(t, m, keys_of("junk 6*7 + junk") + [LEFT] * 10 + [CTRL_U] + [RIGHT] * 3 + [CTRL_K])
        answer(t, b"42")

        # A line of three rows: the keys cross rows, and deleting clears the
        # rows the line no longer takes.
        m = LineModel(80)
        text = ':type "' + "".join(chr(ord("a") + i % 26) for i in range(150)) + '"'
        type_keys(t, m, keys_of(text) + [CTRL_A, CTRL_E] + [LEFT] * 40 + [CTRL_K] + keys_of('"'))
        type_keys(t, m, [LEFT] * 30 + [CTRL_U, CTRL_E, CTRL_A] + keys_of(':type "'))
        answer(t, b'"' + m.text[len(':type "'):-1].encode() + b'" :: String')

        # Ctrl+L: the screen is cleared and the prompt and the line stand on
        # its first row, the cursor where it was in the line.
        m = LineModel(80)
        type_keys(t, m, keys_of("1+2") + [LEFT])
        t.send(CTRL_L)
        deadline = time.time() + 2
        while t.cursor()[0] != 0 or any(t.rows()[1:]):
            if time.time() > deadline:
                raise Failure("Ctrl+L did not clear the screen:\n%s" % t.dump())
            t._read(0.01)
        check_line(t, m, "Ctrl+L")
        type_keys(t, m, keys_of("1"))
        answer(t, b"13")
    finally:
        t.close()
    print("Ctrl+A, Ctrl+E, Ctrl+U, Ctrl+K and Ctrl+L: passed")


if __name__ == "__main__":
    run(main)
