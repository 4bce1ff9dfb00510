#!/usr/bin/env python3
"""Programs and commands that wait for the terminal, a FIFO or a command.

- isEOF on the terminal waits for the next line, which the next read gets
  whole, or for Ctrl+D on an empty line, which is the end of the program's
  input but not of the session.
- readFile and openFile of a FIFO that nobody writes, and writeFile to one
  that nobody reads, wait until Ctrl+C ends them with "{Interrupted!}";
  with a writer or a reader at the other end they go through.
- A shell command gets the terminal in its normal modes and reads what is
  typed to it; Ctrl+C ends the command, not Tarn, which warns of the
  command's status and edits lines again on the raw terminal.  In a
  program, the Ctrl+C that ended `system`'s command ends the program too."""
import os
import tempfile
import threading
import time

from tarnpty import BACKSPACE, CTRL_C, CTRL_D, Failure, Tarn, check_normal_modes, run

PROMPT = b"Waits> "
INTERRUPTED = b"{Interrupted!}"

SCRIPT = """module Waits where
import IO
import System

peek :: IO ()
peek = isEOF >>= \\e -> if e then putStrLn "at the end" else getLine >>= \\l -> print (e, l)

count :: Int -> IO Int
count n = isEOF >>= \\e -> if e then return n else getLine >> count (n + 1)

opened :: FilePath -> IO ()
opened f = openFile f ReadMode >>= hGetContents >>= putStr

shellThenMore :: IO ()
shellThenMore = system "sleep 30" >>= print >> putStrLn "after the command"
"""


def interrupted(t, line, what):
    """Types the line, which must wait; Ctrl+C then ends it at once."""
    t.mark()
    t.send(line + b"\r")
    t.expect(line)
    t.settle(0.3)
    if PROMPT in t.out.split(line, 1)[1]:
        raise Failure("%s did not wait:\n%s" % (what, t.out.decode("latin-1")))
    start = time.time()
    t.send(CTRL_C)
    t.expect(INTERRUPTED, timeout=5)
    t.expect_after(INTERRUPTED, PROMPT, timeout=5)
    if time.time() - start > 3:
        raise Failure("%s took %.1f s to be interrupted" % (what, time.time() - start))


def quietly(t, line):
    """Types a line that prints nothing and waits for the next prompt."""
    t.mark()
    t.send(line + b"\r")
    t.expect_after(line, PROMPT)


def other_end(path, mode, data=b""):
    """Opens the FIFO's other end in a thread, as another program would."""
    got = []

    def work():
        if mode == "w":
            with open(path, "wb") as f:
                f.write(data)
        else:
            with open(path, "rb") as f:
                got.append(f.read())

    thread = threading.Thread(target=work, daemon=True)
    thread.start()
    return thread, got


def main(tarn):
    d = tempfile.mkdtemp()
    with open(os.path.join(d, "Waits.hs"), "w") as f:
        f.write(SCRIPT)
    fifo = os.path.join(d, "fifo")
    os.mkfifo(fifo)
    t = Tarn(tarn, args=["Waits.hs"], cwd=d)
    try:
        t.expect(PROMPT)

        # isEOF waits for a line; the read after it gets the whole line.
        t.mark()
        t.send(b"peek\r")
        t.settle(0.3)
        if b"False" in t.out or b"at the end" in t.out:
            raise Failure("isEOF answered before a line was typed:\n" + t.out.decode("latin-1"))
        t.send(b"hello\r")
        t.expect(b'(False,"hello")')
        t.expect_after(b'(False,"hello")', PROMPT)
        # Ctrl+D on an empty line ends the program's input, not the session.
        t.mark()
        t.send(b"peek\r")
        t.settle(0.2)
        t.send(CTRL_D)
        t.expect(b"at the end")
        t.expect_after(b"at the end", PROMPT)
        t.mark()
        t.send(b"count 0 >>= print\r")
        for line in (b"one\r", b"two\r"):
            t.settle(0.1)
            t.send(line)
        t.settle(0.1)
        t.send(CTRL_D)
        t.expect(b"\r\n2\r\n")
        t.expect_after(b"\r\n2\r\n", PROMPT)

        # FIFOs with nobody at the other end wait, and Ctrl+C ends the wait.
        interrupted(t, b'readFile "fifo" >>= putStr', "readFile of a FIFO")
        interrupted(t, b'opened "fifo"', "openFile of a FIFO")
        interrupted(t, b'writeFile "fifo" "lost"', "writeFile to a FIFO")
        thread, _ = other_end(fifo, "w", b"through the FIFO\n")
        t.command(b'readFile "fifo" >>= putStr', b"through the FIFO", prompt=PROMPT)
        thread.join(5)
        thread, got = other_end(fifo, "r")
        quietly(t, b'writeFile "fifo" "written\\n"')
        thread.join(5)
        if got != [b"written\n"]:
            raise Failure("the FIFO's reader got %r" % got)

        # A shell command has the terminal in its normal modes and reads
        # what is typed to it.
        quietly(t, b":!stty -a > modes")
        with open(os.path.join(d, "modes")) as f:
            words = f.read().replace(";", " ").split()
        if not all(flag in words for flag in ("icanon", "echo", "isig", "icrnl")):
            raise Failure("the shell command got the terminal in raw mode:\n" + " ".join(words))
        t.mark()
        t.send(b':!read x; echo "got $x"\r')
        t.settle(0.3)
        t.send(b"typed to the command\r")
        t.expect(b"got typed to the command")
        t.expect_after(b"got typed to the command", PROMPT)

        # Ctrl+C is the command's: it ends the command, and Tarn warns of
        # its status, is not interrupted, and edits lines as before.
        t.mark()
        t.send(b":!sleep 30\r")
        t.settle(0.3)
        t.send(CTRL_C)
        t.expect(b"Warning: Shell escape terminated abnormally", timeout=5)
        t.expect_after(b"abnormally", PROMPT)
        if INTERRUPTED in t.out:
            raise Failure("Ctrl+C for the shell command interrupted Tarn:\n" + t.out.decode("latin-1"))
        t.command(b":type 'q" + BACKSPACE + b"x'", b"'x' :: Char", prompt=PROMPT)

        # In a program the Ctrl+C that ended the command ends the program.
        t.mark()
        t.send(b"shellThenMore\r")
        t.settle(0.3)
        t.send(CTRL_C)
        t.expect(INTERRUPTED, timeout=5)
        t.expect_after(INTERRUPTED, PROMPT)
        if b"after the command" in t.out:
            raise Failure("the program went on after its command was interrupted:\n" + t.out.decode("latin-1"))

        t.send(b":q\r")
        if t.wait() != 0:
            raise Failure(":q ended with status %s" % t.proc.returncode)
        check_normal_modes(t.slave, "after the commands")
    finally:
        t.close()


if __name__ == "__main__":
    run(main)
