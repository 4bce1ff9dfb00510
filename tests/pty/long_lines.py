#!/usr/bin/env python3
"""Lines longer than the terminal is wide: after every key the screen must
show the prompt and the line wrapped at the width, nothing else below it,
and the cursor at the place of the edit position, also when a move crosses
a row boundary and after the terminal is resized in the middle of a line."""
import time

from tarnpty import (BACKSPACE, DELETE, END, HOME, LEFT, PROMPT, RIGHT, Failure, Tarn, run)


class Model:
    """What the line editor should show: the line and the edit position."""

    def __init__(self, width):
        self.text = ""
        self.pos = 0
        self.width = width

    def key(self, k):
        if k == HOME:
            self.pos = 0
        elif k == END:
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
        else:
            c = k.decode()
            self.text = self.text[:self.pos] + c + self.text[self.pos:]
            self.pos += 1

    def rows(self):
        whole = PROMPT.decode() + self.text
        w = self.width
        rows = [whole[i:i + w] for i in range(0, len(whole), w)]
        if len(whole) % w == 0:
            rows.append("")  # the cursor waits at the start of the next row
        return rows

    def cursor(self):
        offset = len(PROMPT) + self.pos
        return offset // self.width, offset % self.width


def shown_right(t, model):
    y, x = t.cursor()
    want_rows = model.rows()
    want_y, want_x = model.cursor()
    top = y - want_y  # the row the prompt stands on, if the cursor is right
    if top < 0 or x != want_x:
        return False
    rows = t.rows()
    return rows[top:top + len(want_rows)] == [r.rstrip() for r in want_rows] and not any(rows[top + len(want_rows):])


def check(t, model, what, timeout=2):
    """Waits until the screen shows the model, or fails after the timeout."""
    deadline = time.time() + timeout
    while not shown_right(t, model):
        if time.time() > deadline:
            raise Failure("after %s the screen is wrong; expected the line %r with the cursor at offset %d.\n%s"
                          % (what, model.text, model.pos, t.dump()))
        t._read(0.01)


def main(tarn):
    t = Tarn(tarn, rows=24, cols=80)
    try:
        t.expect(PROMPT)
        t.settle()
        m = Model(80)
        # A line of 100 characters: ':type "' and a string.
        line = ':type "' + "".join(chr(ord("a") + i % 26) for i in range(91)) + '"'
        for c in line:
            t.send(c.encode())
            m.key(c.encode())
        check(t, m, "typing 100 characters")
        # The fault as first seen: Home, Right a few times, Delete, new text.
        keys = [HOME] + [RIGHT] * 8 + [DELETE, b"X", b"Y"]
        # Moves across the row boundary both ways, and edits next to it.
        keys += [END] + [LEFT] * 30 + [b"Z"] + [RIGHT] * 3 + [BACKSPACE] + [LEFT] * 5 + [DELETE]
        keys += [HOME] + [RIGHT] * 75 + [b"W", BACKSPACE, BACKSPACE]
        for k in keys:
            t.send(k)
            m.key(k)
            check(t, m, "key %r" % k)
        # Resized to 50 columns in the middle of the line: the line is drawn
        # afresh at the new width, and moves go on crossing rows.
        t.resize(24, 50)
        m.width = 50
        t.settle(0.2)
        check(t, m, "the resize to 50 columns")
        for k in [HOME] + [RIGHT] * 45 + [b"Q"] + [END] + [LEFT] * 60 + [DELETE, b"R"]:
            t.send(k)
            m.key(k)
            check(t, m, "key %r at 50 columns" % k)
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
        m = Model(80)
        line = ':type "' + "x" * (80 - len(PROMPT) - 8) + '"'
        for c in line:
            t.send(c.encode())
            m.key(c.encode())
        check(t, m, "a line that fills its row")
        t.send(BACKSPACE)
        m.key(BACKSPACE)
        check(t, m, "Backspace at the end of a full row")
        t.send(b'"')
        m.key(b'"')
        check(t, m, "a full row again")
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
