// The page: the console (xterm.js) with the interpreter behind it in a
// worker, the editor, the list of the user's files, the buttons, and the
// hooks that tests use (window.tarn).
import { Terminal } from './vendor/xterm/xterm.mjs';
import { FitAddon } from './vendor/xterm/addon-fit.mjs';
import { BREAK, COLUMNS, Ring, SEQUENCE, makeChannel } from './channel.js';
import { Editor } from './editor.js';
import { nameProblem, openStore } from './files.js';

const PROFILES = { standard: 'tarn-web.js', large: 'tarn-web-large.js' };
const SAVE_DELAY_MS = 800;  // the editor saves this long after the last change
const CTRL_C = 3;
const ENTER = 13;
const CLEAR_LINE = '\x01\x0b';  // Ctrl+A, Ctrl+K: the line editor forgets what is typed

const $ = (id) => document.getElementById(id);
const encoder = new TextEncoder();
const ui = {
  status: $('status'), message: $('message'), list: $('file-list'), editorName: $('editor-name'),
  profile: $('profile'), upload: $('upload-input'), dialog: $('ask'),
};

function say(text) {
  ui.status.textContent = text;
}

// A problem the user should know about, in plain words; cleared by the next.
function complain(text) {
  ui.message.textContent = text;
  ui.message.hidden = !text;
}

// ---------------------------------------------------------------- the console

const themeColours = ['#000000', '#af0000', '#00af00', '#afaf00', '#0000af', '#af00af', '#00afaf', '#ffffff'];
const brightColours = ['#000000', '#ff0000', '#00ff00', '#ffff00', '#0000ff', '#ff00ff', '#00ffff', '#ffffff'];
const names = ['black', 'red', 'green', 'yellow', 'blue', 'magenta', 'cyan', 'white'];
const theme = { background: '#ffffff', foreground: '#000000', cursor: '#000000', selectionBackground: '#b4d2ff' };
names.forEach((n, i) => {
  theme[n] = themeColours[i];
  theme[`bright${n[0].toUpperCase()}${n.slice(1)}`] = brightColours[i];
});

const terminal = new Terminal({
  theme, scrollback: 5000, cursorBlink: true,
  // A terminal's driver turns each line feed into a carriage return and a
  // line feed on the way out; xterm.js does it here.
  convertEol: true,
  fontFamily: '"DejaVu Sans Mono", Menlo, Consolas, "Liberation Mono", monospace', fontSize: 15,
});
const fit = new FitAddon();
terminal.loadAddon(fit);
terminal.open($('console'));
terminal.textarea.setAttribute('aria-label', 'Console');

// The console's text, the scroll-back included, as it is seen: a wrapped
// row joined to the one before it, and no blanks at the ends of lines.
function screenText() {
  const buffer = terminal.buffer.active;
  const rows = [];
  for (let i = 0; i < buffer.length; i++) {
    const line = buffer.getLine(i);
    const text = line.translateToString(false);
    if (line.isWrapped && rows.length > 0) rows[rows.length - 1] += text;
    else rows.push(text);
  }
  const lines = rows.map((row) => row.trimEnd());
  while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
  return lines.join('\n');
}

// ---------------------------------------------------------------- the interpreter

let interpreter = null;
let whenReady;
const ready = new Promise((resolve) => { whenReady = resolve; });
// The interpreter's last word that it waits, once it has taken everything
// sent to it (null while it has not), and who waits for the next.
let lastIdle = null;
const idleWaiters = [];

function idle() {
  return lastIdle ? Promise.resolve(lastIdle) : new Promise((resolve) => idleWaiters.push(resolve));
}

class Interpreter {
  constructor(profile) {
    this.channel = makeChannel();
    this.control = new Int32Array(this.channel.control);
    this.keys = new Ring(this.channel.keys);
    this.mail = new Ring(this.channel.mail);
    this.pendingKeys = [];
    this.pendingMail = [];
    this.keysWritten = 0;
    this.breaksRequested = 0;
    this.atPrompt = false;
    this.started = false;  // it has shown its first prompt
    this.ended = false;
    Atomics.store(this.control, COLUMNS, terminal.cols);
    this.worker = new Worker('worker.js', { type: 'module' });
    this.worker.onmessage = ({ data }) => this.receive(data);
    this.worker.onerror = (e) => this.end(`The interpreter could not start: ${e.message || 'its worker failed'}.`);
    const list = [...files].map(([name, data]) => ({ name, data }));
    this.worker.postMessage({ type: 'start', module: PROFILES[profile], channel: this.channel, files: list });
    say('Starting…');
  }

  wake() {
    Atomics.add(this.control, SEQUENCE, 1);
    Atomics.notify(this.control, SEQUENCE);
  }

  // Keys that do not fit the ring yet wait here for the interpreter to
  // take some; so does mail.
  sendKeys(bytes) {
    this.atPrompt = false;
    lastIdle = null;
    this.pendingKeys.push(bytes);
    this.flush();
  }

  sendMail(change, data = new Uint8Array(0)) {
    const header = encoder.encode(`${JSON.stringify({ ...change, length: data.length })}\n`);
    this.pendingMail.push(header, data);
    this.flush();
  }

  flush() {
    for (const [ring, queue, counted] of [[this.keys, this.pendingKeys, true], [this.mail, this.pendingMail, false]]) {
      while (queue.length > 0) {
        const n = ring.write(queue[0]);
        if (counted) this.keysWritten += n;
        if (n < queue[0].length) {
          queue[0] = queue[0].subarray(n);
          break;
        }
        queue.shift();
      }
    }
    this.wake();
  }

  // A break before the first prompt would stop the prelude from loading,
  // which ends the interpreter: there is nothing to interrupt yet.
  requestBreak() {
    if (!this.started) return;
    lastIdle = null;
    this.breaksRequested++;
    Atomics.add(this.control, BREAK, 1);
    this.wake();
  }

  resize(columns) {
    Atomics.store(this.control, COLUMNS, columns);
    this.wake();
  }

  receive(m) {
    switch (m.type) {
      case 'output': terminal.write(m.data); break;
      case 'idle': this.becameIdle(m); break;
      case 'mailRead': this.flush(); break;
      case 'file': fileFromProgram(m.name, m.data); break;
      case 'removed': fileRemovedByProgram(m.name); break;
      case 'fileError': complain(`The interpreter could not change ${m.change.name || m.change.from}: ${m.message}`); break;
      case 'edit': openForEdit(m); break;
      case 'exit': this.end('Tarn has ended.'); break;
      case 'crash': this.end(`The interpreter stopped: ${m.message}`); break;
      default: break;
    }
  }

  becameIdle({ forProgram, busyMs, keysRead, breaksTaken }) {
    this.flush();
    const settled = keysRead === this.keysWritten && this.pendingKeys.length === 0
      && breaksTaken === this.breaksRequested;
    if (!settled) return;
    this.atPrompt = !forProgram;
    this.started = true;
    say(forProgram ? 'Waiting for input: type a line in the console' : 'Ready');
    if (!forProgram) whenReady();
    lastIdle = { forProgram, busyMs };
    for (const w of idleWaiters.splice(0)) w(lastIdle);
  }

  end(text) {
    if (this.ended) return;
    this.ended = true;
    this.worker.terminate();
    // Once what the interpreter wrote last is on the screen.
    terminal.write('', () => {
      const newLine = terminal.buffer.active.cursorX > 0 ? '\r\n' : '';
      terminal.write(`${newLine}${text} Press Enter to start it again.\r\n`);
    });
    say(text);
  }

  stop() {
    this.ended = true;
    this.worker.terminate();
  }
}

function startInterpreter() {
  lastIdle = null;
  interpreter = new Interpreter(ui.profile.value);
}

// What is typed into the console goes to the interpreter as the bytes a
// terminal sends; Ctrl+C is the break.  After the interpreter has ended,
// Enter starts it again.
function typed(text) {
  if (interpreter.ended) {
    if (text.includes('\r')) startInterpreter();
    return;
  }
  const bytes = encoder.encode(text);
  if (bytes.includes(CTRL_C)) interpreter.requestBreak();
  const keys = bytes.filter((b) => b !== CTRL_C);
  if (keys.length > 0) interpreter.sendKeys(keys);
  if (keys.includes(ENTER)) say('Running…');
}

terminal.onData(typed);

// Ctrl+C is the break, so copying and pasting take Shift as well, as in
// the terminal emulators of the desktop.
terminal.attachCustomKeyEventHandler((e) => {
  if (e.type !== 'keydown' || !e.ctrlKey || !e.shiftKey || e.altKey) return true;
  if (e.code === 'KeyC' && terminal.hasSelection()) {
    navigator.clipboard.writeText(terminal.getSelection()).catch(() => complain('The browser did not let the page copy.'));
    return false;
  }
  if (e.code === 'KeyV') {
    navigator.clipboard.readText().then((text) => terminal.paste(text)).catch(() => complain('The browser did not let the page paste: try Ctrl+V.'));
    return false;
  }
  return true;
});

// A command of the buttons abandons whatever runs (a program, or a line
// half typed) and is typed at the prompt.
function command(text) {
  if (interpreter.ended) startInterpreter();
  else if (!interpreter.atPrompt) interpreter.requestBreak();
  typed(`${CLEAR_LINE}${text}\r`);
  terminal.focus();
}

function fitConsole() {
  fit.fit();
  if (interpreter) interpreter.resize(terminal.cols);
}
new ResizeObserver(fitConsole).observe($('console'));

// ---------------------------------------------------------------- the user's files

const store = await openStore();
const files = new Map();  // name -> bytes, as in the store
for (const { name, data } of await store.all()) files.set(name, new Uint8Array(data));
if (!store.lasting) complain(`Your browser keeps no files for this page (${store.reason}): they last until the page is closed.`);

const WELCOME = 'Main.hs';
if (files.size === 0 && !localStorage.getItem('tarn.welcomed')) {
  const text = 'module Main where\n\n-- Load this file (Alt+L), then run it (Alt+M).\nmain :: IO ()\nmain = do\n'
    + '  putStr "What is your name? "\n  name <- getLine\n  putStrLn ("Hello, " ++ name ++ "!")\n';
  files.set(WELCOME, encoder.encode(text));
  await store.put(WELCOME, files.get(WELCOME));
}
localStorage.setItem('tarn.welcomed', '1');

const sortedNames = () => [...files.keys()].sort((a, b) => a.localeCompare(b));

function showList() {
  ui.list.replaceChildren(...sortedNames().map((name) => {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = name;
    button.title = `Open ${name} in the editor`;
    if (open && open.name === name) button.setAttribute('aria-current', 'true');
    button.addEventListener('click', () => openUserFile(name));
    item.append(button);
    return item;
  }));
}

async function keepFile(name, data, { tellInterpreter }) {
  files.set(name, data);
  await store.put(name, data);
  if (tellInterpreter) interpreter.sendMail({ op: 'write', name }, data);
  showList();
}

function fileFromProgram(name, data) {
  keepFile(name, data, { tellInterpreter: false });
  if (open && open.name === name && !dirty) showFile(name, 0);
}

function fileRemovedByProgram(name) {
  files.delete(name);
  store.remove(name);
  if (open && open.name === name) closeEditor();
  showList();
}

// ---------------------------------------------------------------- the editor

let open = null;  // { name } for a user's file, { path } for a library script
let dirty = false;
let saveTimer = 0;

const editor = new Editor($('editor'), {
  onChange: () => {
    dirty = true;
    showTitle();
    clearTimeout(saveTimer);
    saveTimer = setTimeout(save, SAVE_DELAY_MS);
  },
  onSave: () => save(),
});

const isScript = (name) => /\.l?hs$/i.test(name);

function showTitle() {
  if (!open) ui.editorName.textContent = 'no file open';
  else if (open.name) ui.editorName.textContent = `${open.name}${dirty ? ' (not saved yet)' : ''}`;
  else ui.editorName.textContent = `${open.path} (library script, read-only)`;
}

async function save() {
  clearTimeout(saveTimer);
  if (!open || !open.name || !dirty) return;
  dirty = false;
  showTitle();
  await keepFile(open.name, encoder.encode(editor.text), { tellInterpreter: true });
}

function decoded(data) {
  try {
    return { text: new TextDecoder('utf-8', { fatal: true }).decode(data), ok: true };
  } catch (e) {
    return { text: new TextDecoder('utf-8').decode(data), ok: false };
  }
}

function showFile(name, line) {
  const { text, ok } = decoded(files.get(name));
  open = { name };
  dirty = false;
  editor.show(text, { editable: ok, script: isScript(name) });
  if (!ok) complain(`${name} is not UTF-8 text: it is shown read-only. Download it to look at it elsewhere.`);
  if (line > 0) editor.goToLine(line);
  showTitle();
  showList();
}

async function openUserFile(name, line = 0) {
  await save();
  showFile(name, line);
  editor.focus();
}

function closeEditor() {
  open = null;
  dirty = false;
  editor.show('', { editable: false, script: false });
  showTitle();
  showList();
}

// :edit and :find.
async function openForEdit({ name, path, line, data }) {
  if (name) {
    await openUserFile(name, line);
  } else if (path && data) {
    await save();
    open = { path };
    dirty = false;
    editor.show(decoded(data).text, { editable: false, script: isScript(path) });
    if (line > 0) editor.goToLine(line);
    showTitle();
    showList();
    editor.focus();
  } else if (path) {
    complain(`There is no file ${path} to open.`);
  } else {
    editor.focus();
  }
}

// ---------------------------------------------------------------- asking

// Asks for a name (with `value`) or for a yes (without): the answer, or
// null when the user cancels.  `check` says what is wrong with a name.
function ask(question, { value = null, check = () => null } = {}) {
  const d = ui.dialog;
  $('ask-question').textContent = question;
  const input = $('ask-input');
  input.hidden = value === null;
  input.value = value ?? '';
  $('ask-problem').textContent = '';
  d.showModal();
  if (value !== null) input.select();
  return new Promise((resolve) => {
    const answer = (e) => {
      e.preventDefault();
      const problem = value === null ? null : check(input.value.trim());
      if (problem) {
        $('ask-problem').textContent = problem;
        return;
      }
      finish(value === null ? 'yes' : input.value.trim());
    };
    const finish = (result) => {
      d.removeEventListener('submit', answer);
      d.removeEventListener('cancel', cancel);
      $('ask-cancel').removeEventListener('click', cancel);
      d.close();
      resolve(result);
    };
    const cancel = (e) => {
      e.preventDefault();
      finish(null);
    };
    d.addEventListener('submit', answer);
    d.addEventListener('cancel', cancel);
    $('ask-cancel').addEventListener('click', cancel);
  });
}

const others = (except) => sortedNames().filter((n) => n !== except);

function freshName() {
  for (let i = 1; ; i++) {
    const name = i === 1 ? 'Untitled.hs' : `Untitled${i}.hs`;
    if (!files.has(name)) return name;
  }
}

async function newFile() {
  const name = await ask('Name of the new file:', { value: freshName(), check: (n) => nameProblem(n, others()) });
  if (!name) return;
  await keepFile(name, new Uint8Array(0), { tellInterpreter: true });
  await openUserFile(name);
}

function needUserFile(action) {
  if (open && open.name) return true;
  complain(`Open one of your files first, to ${action} it.`);
  return false;
}

async function renameFile() {
  if (!needUserFile('rename')) return;
  await save();
  const from = open.name;
  const to = await ask(`New name for ${from}:`, { value: from, check: (n) => nameProblem(n, others(from)) });
  if (!to || to === from) return;
  await store.rename(from, to);
  files.set(to, files.get(from));
  files.delete(from);
  interpreter.sendMail({ op: 'rename', from, to });
  open = { name: to };
  showTitle();
  showList();
}

async function deleteFile() {
  if (!needUserFile('delete')) return;
  const name = open.name;
  if (!(await ask(`Delete ${name}? This cannot be undone.`))) return;
  clearTimeout(saveTimer);
  files.delete(name);
  await store.remove(name);
  interpreter.sendMail({ op: 'remove', name });
  closeEditor();
}

async function uploadFiles() {
  for (const file of ui.upload.files) {
    const problem = nameProblem(file.name, []);
    if (problem) {
      complain(`${file.name} was not uploaded: ${problem}`);
      continue;
    }
    if (files.has(file.name) && !(await ask(`Replace your ${file.name} with the uploaded one?`))) continue;
    await keepFile(file.name, new Uint8Array(await file.arrayBuffer()), { tellInterpreter: true });
    if (open && open.name === file.name) showFile(file.name, 0);
  }
  ui.upload.value = '';
}

async function downloadFile() {
  if (!needUserFile('download')) return;
  await save();
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([files.get(open.name)]));
  link.download = open.name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// ---------------------------------------------------------------- buttons and keys

const quoted = (name) => (/[\s"\\]/.test(name) ? JSON.stringify(name) : name);

async function loadFile() {
  if (!needUserFile('load')) return;
  lastIdle = null;
  await save();
  command(`:load ${quoted(open.name)}`);
}

async function reload() {
  lastIdle = null;
  await save();
  command(':reload');
}

async function runMain() {
  lastIdle = null;
  await save();
  command(':reload');
  typed('main\r');
}

function stop() {
  if (!interpreter.ended) interpreter.requestBreak();
}

function changeProfile() {
  localStorage.setItem('tarn.profile', ui.profile.value);
  interpreter.stop();
  terminal.write(`\r\n[Starting Tarn again in the ${ui.profile.value} profile]\r\n`);
  startInterpreter();
  terminal.focus();
}

const actions = {
  load: loadFile, reload, run: runMain, stop, new: newFile, rename: renameFile, delete: deleteFile,
  upload: () => ui.upload.click(), download: downloadFile, save,
};
for (const [id, act] of Object.entries(actions)) {
  $(id).addEventListener('click', () => {
    complain('');
    act();
  });
}
ui.upload.addEventListener('change', uploadFiles);
ui.profile.addEventListener('change', changeProfile);

// Alt and a letter, from anywhere on the page, the console included.
const shortcuts = {
  KeyL: loadFile, KeyR: reload, KeyM: runMain, KeyS: stop, KeyN: newFile,
  KeyC: () => terminal.focus(),
  KeyE: () => editor.focus(),
  KeyF: () => (ui.list.querySelector('[aria-current]') || ui.list.querySelector('button') || $('new')).focus(),
};
window.addEventListener('keydown', (e) => {
  const act = e.altKey && !e.ctrlKey && !e.metaKey && !e.shiftKey ? shortcuts[e.code] : null;
  if (!act || ui.dialog.open) return;
  e.preventDefault();
  e.stopPropagation();
  complain('');
  act();
}, true);

window.addEventListener('beforeunload', () => save());

// ---------------------------------------------------------------- start

if (!window.crossOriginIsolated) {
  say('Cannot start');
  complain('The interpreter cannot run: this page was served without the headers '
    + '"Cross-Origin-Opener-Policy: same-origin" and "Cross-Origin-Embedder-Policy: require-corp", '
    + 'and without them the browser gives the page no memory to share with the interpreter. '
    + 'Serve it with both (Tarn\'s README says how).');
  throw new Error('not cross-origin isolated');
}
ui.profile.value = localStorage.getItem('tarn.profile') === 'large' ? 'large' : 'standard';
showList();
showTitle();
if (files.has(WELCOME) && files.size === 1) showFile(WELCOME, 0);
fit.fit();
startInterpreter();
terminal.focus();

// For tests: what a user can do and see, as functions.
window.tarn = {
  ready,
  // Types the text (a newline is Enter) and answers, as `idle` does, once
  // the interpreter has taken it.
  type: (text) => {
    typed(text.replace(/\n/g, '\r'));
    return idle();
  },
  screenText,
  writeFile: async (name, text) => {
    const problem = nameProblem(name, []);
    if (problem) throw new Error(problem);
    await keepFile(name, encoder.encode(text), { tellInterpreter: true });
    if (open && open.name === name && !dirty) showFile(name, 0);
  },
  interrupt: stop,
  // Once the interpreter has taken everything typed and waits again:
  // { forProgram, busyMs }, busyMs being how long it worked before that.
  idle,
};
