// The user's files, kept in the browser's own storage (IndexedDB) so that
// they outlast a reload: one record per file, its name and its bytes.
// Where the browser refuses that storage (some private windows do), the
// files live in memory for this visit only, and `lasting` says so.

const DATABASE = 'tarn';
const STORE = 'files';

function request(r) {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

function openDatabase() {
  const r = indexedDB.open(DATABASE, 1);
  r.onupgradeneeded = () => r.result.createObjectStore(STORE, { keyPath: 'name' });
  return request(r);
}

class LastingStore {
  constructor(db) {
    this.db = db;
    this.lasting = true;
  }

  async run(mode, act) {
    const t = this.db.transaction(STORE, mode);
    const result = await request(act(t.objectStore(STORE)));
    await new Promise((resolve, reject) => {
      t.oncomplete = resolve;
      t.onerror = () => reject(t.error);
      t.onabort = () => reject(t.error);
    });
    return result;
  }

  async all() {
    return this.run('readonly', (s) => s.getAll());
  }

  async put(name, data) {
    await this.run('readwrite', (s) => s.put({ name, data }));
  }

  async remove(name) {
    await this.run('readwrite', (s) => s.delete(name));
  }

  async rename(from, to) {
    const t = this.db.transaction(STORE, 'readwrite');
    const s = t.objectStore(STORE);
    const record = await request(s.get(from));
    s.delete(from);
    s.put({ name: to, data: record ? record.data : new Uint8Array(0) });
    await new Promise((resolve, reject) => {
      t.oncomplete = resolve;
      t.onerror = () => reject(t.error);
    });
  }
}

class PassingStore {
  constructor(reason) {
    this.files = new Map();
    this.lasting = false;
    this.reason = reason;
  }

  async all() {
    return [...this.files].map(([name, data]) => ({ name, data }));
  }

  async put(name, data) {
    this.files.set(name, data);
  }

  async remove(name) {
    this.files.delete(name);
  }

  async rename(from, to) {
    this.files.set(to, this.files.get(from) || new Uint8Array(0));
    this.files.delete(from);
  }
}

export async function openStore() {
  try {
    return new LastingStore(await openDatabase());
  } catch (e) {
    return new PassingStore(String(e && e.message ? e.message : e));
  }
}

// What a file may be called: a name of its own in the one folder, which
// Tarn's commands can take as a word.
export function nameProblem(name, existing) {
  if (name === '') return 'A file needs a name.';
  if (name.includes('/') || name.includes('\\')) return 'A name cannot hold "/" or "\\": the files have no folders.';
  if (name.startsWith('.')) return 'A name cannot begin with ".".';
  if (/[\u0000-\u001f"]/.test(name)) return 'A name cannot hold control characters or double quotes.';
  if (name.length > 100) return 'That name is too long (at most 100 characters).';
  if (existing.includes(name)) return `There is a file called ${name} already.`;
  return null;
}
