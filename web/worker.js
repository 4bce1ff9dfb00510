// The interpreter's worker.  It loads the module of the chosen profile,
// gives it the library scripts at Tarn's home (/tarn/lib) and the user's
// files in its working directory (/files), and runs it.  The module's
// console (console/web.cpp) calls the `tarnDevice` below to wait for and
// read what the user types, and to pass on a break; this side sends the
// page what the interpreter writes, applies the page's changes to the
// user's files, and tells the page about files that a program changed.
import { BREAK, COLUMNS, Ring, SEQUENCE } from './channel.js';

const HOME = '/tarn';
const FILES = '/files';
const OUTPUT_INTERVAL_MS = 30;  // while a program runs, what it wrote is sent this often

// The events the device answers (console/web.cpp has the same bits).
const INPUT_WAITING = 1;
const BREAK_ASKED = 2;
const RESIZED = 4;

let tarn = null;      // the module
let control, keys, mail;
let output = [];
let lastOutput = 0;
let sequenceSeen = -1;
let columnsSeen = 0;
let idle = false;     // the interpreter waits for input and has said so
let busySince = 0;
let keysRead = 0;     // bytes taken from the key ring, and
let breaksTaken = 0;  // break requests taken: the page knows from them what its idle message answers
const known = new Map();  // user file name -> modification time last seen

function post(message, transfer) {
  self.postMessage(message, transfer || []);
}

function sendOutput() {
  lastOutput = performance.now();
  if (output.length === 0) return;
  const data = Uint8Array.from(output);
  output = [];
  post({ type: 'output', data }, [data.buffer]);
}

// ---------------------------------------------------------------- files

const userPath = (name) => `${FILES}/${name}`;

function modified(path) {
  return tarn.FS.stat(path).mtime.getTime();
}

// The user's files are the plain files directly in /files; a program that
// writes, replaces or removes one has the page's copy follow.
function noticeFileChanges() {
  const FS = tarn.FS;
  const seen = new Set();
  for (const name of FS.readdir(FILES)) {
    if (name === '.' || name === '..') continue;
    const path = userPath(name);
    if (!FS.isFile(FS.stat(path).mode)) continue;
    seen.add(name);
    const time = modified(path);
    if (known.get(name) === time) continue;
    known.set(name, time);
    const data = FS.readFile(path);
    post({ type: 'file', name, data }, [data.buffer]);
  }
  for (const name of [...known.keys()]) {
    if (seen.has(name)) continue;
    known.delete(name);
    post({ type: 'removed', name });
  }
}

function writeUserFile(name, data) {
  tarn.FS.writeFile(userPath(name), data);
  known.set(name, modified(userPath(name)));
}

// Mail from the page: a line of JSON, then `length` bytes for a write.
const letter = { header: [], change: null, data: null, filled: 0 };

function apply(change, data) {
  const FS = tarn.FS;
  try {
    if (change.op === 'write') {
      writeUserFile(change.name, data);
    } else if (change.op === 'remove') {
      FS.unlink(userPath(change.name));
      known.delete(change.name);
    } else if (change.op === 'rename') {
      FS.rename(userPath(change.from), userPath(change.to));
      known.delete(change.from);
      known.set(change.to, modified(userPath(change.to)));
    }
  } catch (e) {
    post({ type: 'fileError', change, message: String(e) });
  }
}

function takeMail() {
  if (mail.waiting === 0) return;
  for (let byte; (byte = mail.read()) >= 0;) {
    if (letter.change) {
      letter.data[letter.filled++] = byte;
    } else if (byte !== 10) {
      letter.header.push(byte);
      continue;
    } else {
      letter.change = JSON.parse(new TextDecoder().decode(Uint8Array.from(letter.header)));
      letter.header = [];
      letter.data = new Uint8Array(letter.change.length || 0);
      letter.filled = 0;
    }
    if (letter.filled === letter.data.length) {
      apply(letter.change, letter.data);
      letter.change = null;
    }
  }
  post({ type: 'mailRead' });
}

// ---------------------------------------------------------------- the device

function events() {
  let found = 0;
  if (keys.waiting > 0) found |= INPUT_WAITING;
  const breaks = Atomics.exchange(control, BREAK, 0);
  if (breaks > 0) {
    breaksTaken += breaks;
    found |= BREAK_ASKED;
  }
  const columns = Atomics.load(control, COLUMNS);
  if (columns !== columnsSeen) {
    columnsSeen = columns;
    found |= RESIZED;
  }
  return found;
}

// The interpreter is about to sleep until the user does something: the
// page learns what it waits for, how long the work since it last waited
// took, and what the work did to the user's files.
function becomeIdle(forProgram) {
  noticeFileChanges();
  sendOutput();
  if (!idle) post({ type: 'idle', forProgram: !!forProgram, busyMs: performance.now() - busySince, keysRead, breaksTaken });
  idle = true;
}

function becomeBusy() {
  if (!idle) return;
  idle = false;
  busySince = performance.now();
}

const device = {
  wait(timeoutMs, forProgram) {
    sendOutput();
    for (;;) {
      const sequence = Atomics.load(control, SEQUENCE);
      sequenceSeen = sequence;
      takeMail();
      const found = events();
      if (found !== 0 || timeoutMs === 0) {
        if (found & (INPUT_WAITING | BREAK_ASKED)) becomeBusy();
        return found;
      }
      if (timeoutMs < 0) becomeIdle(forProgram);
      const woke = Atomics.wait(control, SEQUENCE, sequence, timeoutMs < 0 ? Infinity : timeoutMs);
      if (woke === 'timed-out') return events();
    }
  },

  read() {
    const byte = keys.read();
    if (byte >= 0) keysRead++;
    return byte;
  },

  // Called every few hundred reductions: only a change of the sequence
  // number, or output waiting, makes it do more than one load.
  pump() {
    if (output.length > 0 && performance.now() - lastOutput > OUTPUT_INTERVAL_MS) sendOutput();
    const sequence = Atomics.load(control, SEQUENCE);
    if (sequence === sequenceSeen) return 0;
    sequenceSeen = sequence;
    takeMail();
    return events() & ~INPUT_WAITING;  // keys wait for the next read
  },

  columns() {
    return Atomics.load(control, COLUMNS) || 80;
  },

  // :edit and :find.  A user's file opens for editing; any other (a
  // library script) is shown as it is, read-only.
  edit(file, line) {
    const FS = tarn.FS;
    noticeFileChanges();
    if (file === '') {
      post({ type: 'edit', line });
      return;
    }
    const path = absolute(file);
    const inFiles = path.startsWith(`${FILES}/`) && !path.slice(FILES.length + 1).includes('/');
    let data = null;
    try {
      if (FS.isFile(FS.stat(path).mode)) data = FS.readFile(path);
    } catch (e) {
      data = null;
    }
    if (inFiles) {
      // A new file, as an editor would make it, joins the user's files.
      const name = path.slice(FILES.length + 1);
      if (!data) FS.writeFile(path, new Uint8Array(0));
      noticeFileChanges();
      post({ type: 'edit', name, line });
    } else {
      post({ type: 'edit', path, line, data });
    }
  },
};

function absolute(file) {
  const parts = [];
  const full = file.startsWith('/') ? file : `${tarn.FS.cwd()}/${file}`;
  for (const part of full.split('/')) {
    if (part === '' || part === '.') continue;
    if (part === '..') parts.pop();
    else parts.push(part);
  }
  return `/${parts.join('/')}`;
}

// ---------------------------------------------------------------- start

async function libraryScripts() {
  const names = await (await fetch('lib/index.json')).json();
  return Promise.all(
    names.map(async (name) => ({ name, data: new Uint8Array(await (await fetch(`lib/${name}`)).arrayBuffer()) })),
  );
}

async function start({ module, channel, files }) {
  control = new Int32Array(channel.control);
  keys = new Ring(channel.keys);
  mail = new Ring(channel.mail);
  columnsSeen = Atomics.load(control, COLUMNS);
  const [{ default: createTarn }, library] = await Promise.all([import(`./${module}`), libraryScripts()]);
  tarn = await createTarn({
    stdin: () => null,
    stdout: (byte) => output.push(byte),
    stderr: (byte) => output.push(byte),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    tarnDevice: device,
    preRun: [
      (m) => {
        m.FS.mkdirTree(`${HOME}/lib`);
        for (const { name, data } of library) m.FS.writeFile(`${HOME}/lib/${name}`, data);
        m.FS.mkdirTree(FILES);
        for (const { name, data } of files) {
          m.FS.writeFile(userPath(name), data);
          known.set(name, m.FS.stat(userPath(name)).mtime.getTime());
        }
        m.FS.chdir(FILES);
        m.ENV.TARNHOME = HOME;
      },
    ],
    onExit: (status) => {
      sendOutput();
      post({ type: 'exit', status });
    },
  });
  busySince = performance.now();
  try {
    tarn.callMain([]);
  } catch (e) {
    sendOutput();
    if (!(e && e.name === 'ExitStatus')) post({ type: 'crash', message: String(e && e.message ? e.message : e) });
  }
}

self.onmessage = ({ data }) => {
  if (data.type !== 'start') return;
  start(data).catch((e) => post({ type: 'crash', message: String(e && e.message ? e.message : e) }));
};
