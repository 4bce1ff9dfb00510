// The memory that the page and the interpreter's worker share.  While the
// interpreter works or waits for input it never returns to the worker's
// event loop, so a message posted to the worker would wait until it ends:
// everything the page has to tell a running interpreter goes through here
// instead, and the worker sleeps on it with Atomics.wait.
//
//   control  Int32Array: the sequence number that the page moves on (and
//            wakes the worker with) after every change below, the count of
//            break requests not yet taken, and the width of the console in
//            columns
//   keys     the bytes the user typed, as the console sends them
//   mail     changes to the user's files: for each, a line of JSON, then
//            the file's bytes when it has any

export const SEQUENCE = 0;
export const BREAK = 1;
export const COLUMNS = 2;
const CONTROL_WORDS = 4;

const KEY_ROOM = 64 * 1024;
const MAIL_ROOM = 1024 * 1024;

export function makeChannel() {
  return {
    control: new SharedArrayBuffer(CONTROL_WORDS * 4),
    keys: new SharedArrayBuffer(8 + KEY_ROOM),
    mail: new SharedArrayBuffer(8 + MAIL_ROOM),
  };
}

// A ring of bytes with one writer and one reader.  `head` is where the
// reader takes the next byte, `tail` where the writer puts the next one;
// one byte stays free, so that a full ring is not taken for an empty one.
export class Ring {
  constructor(buffer) {
    this.index = new Int32Array(buffer, 0, 2);
    this.bytes = new Uint8Array(buffer, 8);
  }

  get waiting() {
    const size = this.bytes.length;
    return (Atomics.load(this.index, 1) - Atomics.load(this.index, 0) + size) % size;
  }

  get room() {
    return this.bytes.length - 1 - this.waiting;
  }

  // Writes as much of `data` as fits and answers how much that was.
  write(data) {
    const size = this.bytes.length;
    const n = Math.min(data.length, this.room);
    let tail = Atomics.load(this.index, 1);
    for (let i = 0; i < n; i++) {
      this.bytes[tail] = data[i];
      tail = (tail + 1) % size;
    }
    Atomics.store(this.index, 1, tail);
    return n;
  }

  // The next byte, or -1 when there is none.
  read() {
    const head = Atomics.load(this.index, 0);
    if (head === Atomics.load(this.index, 1)) return -1;
    const byte = this.bytes[head];
    Atomics.store(this.index, 0, (head + 1) % this.bytes.length);
    return byte;
  }

  // Everything waiting.
  readAll() {
    const out = new Uint8Array(this.waiting);
    for (let i = 0; i < out.length; i++) out[i] = this.read();
    return out;
  }
}
