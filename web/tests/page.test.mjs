// The page in headless Chromium, used as a person uses it: keys typed into
// the console and the editor, buttons clicked.  The hooks on window.tarn
// are used to wait for the interpreter and to read the console's text.
//
//   node --test web/tests/        (after bash scripts/web.sh has built the site)
//
// Pictures of the page go to build-web/pictures/ (TARN_PICTURES).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { openPage, openSite, sourceRoot } from './site.mjs';

const pictures = process.env.TARN_PICTURES || path.join(sourceRoot, 'build-web/pictures');
const TIMEOUT = { timeout: 60000 };
let site;

before(async () => {
  site = await openSite();
});
after(async () => {
  await site.close();
});

const screen = (page) => page.evaluate(() => window.tarn.screenText());
const idle = (page) => page.evaluate(() => window.tarn.idle());
const lastLines = async (page, n) => (await screen(page)).split('\n').slice(-n);

async function reload(page) {
  await page.reload();
  await page.waitForFunction(() => window.tarn !== undefined);
  await page.evaluate(() => window.tarn.ready);
}

// Keys into the console, pressed one by one; "\n" is Enter.
async function typeInConsole(page, text) {
  await page.click('#console');
  await page.keyboard.type(text);
  return idle(page);
}

// Waits until the console shows `text` in the error colour (ANSI red).
const showsInRed = (page, text) => page.waitForFunction((t) => [...document.querySelectorAll('#console .xterm-rows span')]
  .filter((s) => /\bxterm-fg-1\b/.test(s.className)).map((s) => s.textContent).join('').includes(t), text);

test('the prompt appears within 3 s of opening the page', TIMEOUT, async () => {
  const started = Date.now();
  const { page, context, problems } = await openPage(site);
  const elapsed = Date.now() - started;
  assert.ok(elapsed < 3000, `the first prompt took ${elapsed} ms`);
  assert.deepEqual(await lastLines(page, 2), ['Type :? for help', 'Prelude>']);
  assert.deepEqual(problems, []);
  await context.close();
});

test('Stop pressed while the interpreter starts leaves it to start', TIMEOUT, async () => {
  const context = await site.browser.newContext();
  const page = await context.newPage();
  await page.goto(site.url);
  await page.waitForFunction(() => window.tarn !== undefined);
  await page.evaluate(() => window.tarn.interrupt());
  await page.evaluate(() => window.tarn.ready);
  assert.deepEqual(await lastLines(page, 2), ['Type :? for help', 'Prelude>']);
  await context.close();
});

test('expressions are evaluated, and errors come in the error colour', TIMEOUT, async () => {
  const { page, context } = await openPage(site);
  const cases = [
    ['sum [1..100]', ['5050']],
    ['putStrLn (reverse "olleh") >> print (2 ^ 10)', ['hello', '1024', '']],
    ['undefinedName', ['ERROR: Undefined variable "undefinedName"']],
    [':!ls', ['ERROR:', 'Cannot execute: ls', '']],
  ];
  for (const [line, output] of cases) {
    await typeInConsole(page, `${line}\n`);
    assert.deepEqual(await lastLines(page, output.length + 2), [`Prelude> ${line}`, ...output, 'Prelude>'], line);
  }
  await showsInRed(page, 'ERROR: Undefined variable "undefinedName"');
  await showsInRed(page, 'Cannot execute: ls');
  await context.close();
});

test('a script written in the editor loads and runs', TIMEOUT, async () => {
  const { page, context } = await openPage(site);
  await page.click('#new');
  await page.fill('#ask-input', 'Squares.hs');
  await page.keyboard.press('Enter');
  await page.click('#editor .cm-content');
  await page.keyboard.type('module Main where\nsquare :: Int -> Int\nsquare x = x * x\nmain = print (map square [1..5])\n');
  await page.click('#load');
  await idle(page);
  assert.match(await screen(page), /Reading file "\/files\/Squares.hs":/);
  await page.click('#run');
  await idle(page);
  assert.deepEqual(await lastLines(page, 4), ['Main> main', '[1,4,9,16,25]', '', 'Main>']);
  // A change in the editor is what Run main runs next.
  await page.click('#editor .cm-content');
  await page.keyboard.press('Control+End');
  await page.keyboard.type('double :: Int -> Int\ndouble x = x + x\n');
  await page.click('#run');
  await idle(page);
  await typeInConsole(page, 'double 21\n');
  assert.deepEqual(await lastLines(page, 3), ['Main> double 21', '42', 'Main>']);
  await context.close();
});

test('a program reads a line typed in the console', TIMEOUT, async () => {
  const { page, context } = await openPage(site);
  await page.click('#file-list button:text("Main.hs")');
  await page.click('#load');
  await idle(page);
  await page.click('#run');
  assert.equal((await idle(page)).forProgram, true);
  assert.match(await page.textContent('#status'), /Waiting for input/);
  await typeInConsole(page, 'Ada\n');
  assert.deepEqual(await lastLines(page, 4), ['What is your name? Ada', 'Hello, Ada!', '', 'Main>']);
  // getContents reads the lines as they are typed, up to Ctrl+D.
  await typeInConsole(page, 'interact (unlines . map reverse . lines)\nstressed\n');
  assert.deepEqual(await lastLines(page, 2), ['stressed', 'desserts']);
  await page.keyboard.press('Control+D');
  await idle(page);
  assert.deepEqual(await lastLines(page, 5), ['stressed', 'desserts', '', '', 'Main>']);
  await context.close();
});

test('a running program is interrupted by Ctrl+C and by Stop, and the session goes on', TIMEOUT, async () => {
  const { page, context } = await openPage(site);
  const forever = 'length (cycle [1])';
  for (const stop of [() => page.keyboard.press('Control+C'), () => page.click('#stop')]) {
    await page.click('#console');
    await page.keyboard.type(`${forever}\n`);
    await page.waitForFunction(() => document.getElementById('status').textContent === 'Running…');
    await page.waitForTimeout(300);
    await stop();
    await idle(page);
    assert.deepEqual(await lastLines(page, 4), [`Prelude> ${forever}`, '{Interrupted!}', '', 'Prelude>']);
    await typeInConsole(page, '6 * 7\n');
    assert.deepEqual(await lastLines(page, 2), ['42', 'Prelude>']);
  }
  // A program waiting for a line is interrupted the same way.
  await typeInConsole(page, 'getLine\n');
  await page.click('#stop');
  await idle(page);
  assert.deepEqual(await lastLines(page, 5), ['Prelude> getLine', '', '{Interrupted!}', '', 'Prelude>']);
  await context.close();
});

test('the user\'s files outlast a reload, with those a program writes', TIMEOUT, async () => {
  const { page, context } = await openPage(site);
  await page.evaluate(() => window.tarn.writeFile('Kept.hs', 'kept :: String\nkept = "still here"\n'));
  await typeInConsole(page, 'writeFile "notes.txt" "written by a program"\n');
  await page.waitForSelector('#file-list button:text("notes.txt")');
  await reload(page);
  const names = await page.$$eval('#file-list button', (buttons) => buttons.map((b) => b.textContent));
  assert.deepEqual(names, ['Kept.hs', 'Main.hs', 'notes.txt']);
  await typeInConsole(page, ':load Kept.hs\n');
  await typeInConsole(page, 'kept\n');
  assert.deepEqual(await lastLines(page, 2), ['"still here"', 'Main>']);
  await typeInConsole(page, 'readFile "notes.txt" >>= putStrLn\n');
  assert.deepEqual(await lastLines(page, 4),
    ['Main> readFile "notes.txt" >>= putStrLn', 'written by a program', '', 'Main>']);
  await page.click('#file-list button:text("notes.txt")');
  assert.equal(await page.textContent('#editor .cm-content'), 'written by a program');
  await context.close();
});

test('files are made, renamed, uploaded, downloaded and deleted, and the interpreter follows', TIMEOUT, async () => {
  const { page, context } = await openPage(site);
  // The list, once it is what is expected.
  const listed = (expected) => page.waitForFunction((e) => [...document.querySelectorAll('#file-list button')]
    .map((b) => b.textContent).join() === e.join(), expected);
  await page.click('#new');
  await page.fill('#ask-input', 'Main.hs');
  await page.keyboard.press('Enter');
  assert.match(await page.textContent('#ask-problem'), /There is a file called Main.hs already/);
  await page.fill('#ask-input', 'Two.hs');
  await page.keyboard.press('Enter');
  await page.click('#editor .cm-content');
  await page.keyboard.type('two :: Int\ntwo = 2\n');
  await page.click('#rename');
  await page.fill('#ask-input', 'Deux.hs');
  await page.click('#ask-ok');
  await listed(['Deux.hs', 'Main.hs']);
  await typeInConsole(page, ':load Deux.hs\n');
  await typeInConsole(page, 'two\n');
  assert.deepEqual(await lastLines(page, 2), ['2', 'Main>']);

  const chooser = page.waitForEvent('filechooser');
  await page.click('#upload');
  await (await chooser).setFiles({ name: 'data.txt', mimeType: 'text/plain', buffer: Buffer.from('uploaded\n') });
  await page.waitForSelector('#file-list button:text("data.txt")');
  await typeInConsole(page, 'readFile "data.txt" >>= putStr\n');
  assert.deepEqual(await lastLines(page, 3), ['uploaded', '', 'Main>']);

  await page.click('#file-list button:text("Deux.hs")');
  const download = page.waitForEvent('download');
  await page.click('#download');
  const saved = await (await download).path();
  assert.equal(fs.readFileSync(saved, 'utf8'), 'two :: Int\ntwo = 2\n');

  await page.click('#delete');
  assert.match(await page.textContent('#ask-question'), /Delete Deux.hs\? This cannot be undone./);
  await page.click('#ask-ok');
  await listed(['data.txt', 'Main.hs']);
  await typeInConsole(page, ':reload\n');
  assert.deepEqual(await lastLines(page, 2), ['ERROR "/files/Deux.hs": Unable to open file "/files/Deux.hs"', 'Prelude>']);
  await context.close();
});

test(':edit and :find open the file in the editor at the line', TIMEOUT, async () => {
  const { page, context } = await openPage(site);
  await page.evaluate(() => window.tarn.writeFile('Broken.hs', 'module Main where\n\nmain = putStrLn (1 + )\n'));
  await typeInConsole(page, ':load Broken.hs\n');
  assert.match(await screen(page), /ERROR "\/files\/Broken.hs" \(line 3\)/);
  await typeInConsole(page, ':edit\n');
  assert.equal(await page.textContent('#editor-name'), 'Broken.hs');
  assert.equal(await page.textContent('#editor .cm-activeLine'), 'main = putStrLn (1 + )');
  assert.ok(await page.evaluate(() => document.activeElement.closest('#editor') !== null), 'the editor has the focus');
  await typeInConsole(page, ':find map\n');
  assert.equal(await page.textContent('#editor-name'), '/tarn/lib/Prelude.hs (library script, read-only)');
  assert.match(await page.textContent('#editor .cm-activeLine'), /^map /);
  await typeInConsole(page, ':edit New.hs\n');
  assert.equal(await page.textContent('#editor-name'), 'New.hs');
  await page.waitForSelector('#file-list button:text("New.hs")');
  await context.close();
});

test('the line editor recalls, edits and completes lines', TIMEOUT, async () => {
  const { page, context } = await openPage(site);
  await typeInConsole(page, '1 + 2\n');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('5');
  await page.keyboard.press('Home');
  await page.keyboard.type('10 * ');
  await page.keyboard.press('Enter');
  await idle(page);
  assert.deepEqual(await lastLines(page, 3), ['Prelude> 10 * 1 + 5', '15', 'Prelude>']);
  await page.keyboard.type('putSt');
  await page.keyboard.press('Tab');  // as far as putStr and putStrLn agree
  await page.keyboard.type('Ln "done"\n');
  await idle(page);
  assert.deepEqual(await lastLines(page, 4), ['Prelude> putStrLn "done"', 'done', '', 'Prelude>']);
  await context.close();
});

test('the keyboard alone reaches the console, the editor, the files and the buttons', TIMEOUT, async () => {
  const { page, context } = await openPage(site);
  const focusIn = (selector) => page.evaluate((s) => document.activeElement.closest(s) !== null, selector);
  await page.keyboard.press('Alt+E');
  assert.ok(await focusIn('#editor'));
  await page.keyboard.press('Alt+F');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Main.hs');
  await page.keyboard.press('Enter');
  assert.equal(await page.textContent('#editor-name'), 'Main.hs');
  await page.keyboard.press('Alt+C');
  assert.ok(await focusIn('#console'));
  // Tab indents in the editor; after Escape it leaves.
  await page.keyboard.press('Alt+E');
  await page.keyboard.press('Escape');
  await page.keyboard.press('Tab');
  assert.ok(await focusIn('#console'));
  await page.keyboard.press('Alt+C');
  await page.keyboard.press('Alt+L');
  await idle(page);
  assert.match(await screen(page), /Main>$/);
  // Tab from the top of the page goes through the buttons in order.
  await page.focus('#load');
  const order = [];
  for (let i = 0; i < 4; i++) {
    await page.keyboard.press('Tab');
    order.push(await page.evaluate(() => document.activeElement.id));
  }
  assert.deepEqual(order, ['reload', 'run', 'stop', 'profile']);
  for (const id of ['load', 'reload', 'run', 'stop', 'new', 'save']) {
    assert.match(await page.getAttribute(`#${id}`, 'title'), /\((Alt|Ctrl)\+[A-Z]/, `${id} shows its shortcut`);
  }
  await context.close();
});

test('Ctrl+Shift+C copies what is selected in the console', TIMEOUT, async () => {
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 800 } });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const { page } = await openPage(site, { context });
  await typeInConsole(page, 'words "copy me"\n');
  // Drag across the answer.
  const box = await page.locator('#console .xterm-rows > div', { hasText: /^\["copy","me"\]/ }).boundingBox();
  await page.mouse.move(box.x + 1, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width - 2, box.y + box.height / 2, { steps: 5 });
  await page.mouse.up();
  await page.keyboard.press('Control+Shift+C');
  assert.equal((await page.evaluate(() => navigator.clipboard.readText())).trimEnd(), '["copy","me"]');
  await context.close();
});

test('the profile switch starts the interpreter again in the other profile', TIMEOUT, async () => {
  const { page, context } = await openPage(site);
  const modules = [];
  page.on('request', (r) => {
    const name = r.url().split('/').pop();
    if (name.endsWith('.wasm')) modules.push(name);
  });
  await page.selectOption('#profile', 'large');
  await page.evaluate(() => window.tarn.ready);
  await idle(page);
  assert.deepEqual(modules, ['tarn-web-large.wasm']);
  assert.match(await screen(page), /\[Starting Tarn again in the large profile\]\n[^]*Type :\? for help\nPrelude>$/);
  await reload(page);
  assert.equal(await page.inputValue('#profile'), 'large');
  assert.deepEqual(modules, ['tarn-web-large.wasm', 'tarn-web-large.wasm']);
  await context.close();
});

test('the large profile has its Int, its Double, a heap that grows, and stops deep recursion', { timeout: 120000 }, async () => {
  const { page, context, problems } = await openPage(site);
  await page.selectOption('#profile', 'large');
  await page.evaluate(() => window.tarn.ready);
  await idle(page);
  const cases = [
    ['maxBound :: Int', ['2147483647']],
    ['sqrt 2 :: Double', ['1.4142135623730951']],
    ['length [1..100000]', ['100000']],
    // Some 36 MB of pairs live at once, far beyond the heap it starts with.
    ['let xs = [1..3000000] :: [Int] in length xs + last xs', ['6000000']],
    // Recursion deeper than the worker's stack allows, through compiled
    // code and through a primitive, and the session goes on.
    ['let f :: Int -> Int; f n = 1 + f (n - 1) in f 0', ['', 'ERROR: Control stack overflow']],
    ['foldr (+) 0 [1..1000000]', ['', 'ERROR: Control stack overflow']],
    ['"still here"', ['"still here"']],
  ];
  for (const [line, output] of cases) {
    await typeInConsole(page, `${line}\n`);
    assert.deepEqual(await lastLines(page, output.length + 2), [`Prelude> ${line}`, ...output, 'Prelude>'], line);
  }
  assert.equal(await page.textContent('#status'), 'Ready');
  assert.deepEqual(problems, []);
  await context.close();
});

test(':quit ends the interpreter, and Enter starts it again', TIMEOUT, async () => {
  const { page, context } = await openPage(site);
  await page.click('#console');
  await page.keyboard.type(':quit\n');
  await page.waitForFunction(() => document.getElementById('status').textContent === 'Tarn has ended.');
  assert.deepEqual(await lastLines(page, 2), ['[Leaving Tarn]', 'Tarn has ended. Press Enter to start it again.']);
  await page.keyboard.press('Enter');
  await idle(page);
  await typeInConsole(page, '"again"\n');
  assert.deepEqual(await lastLines(page, 2), ['"again"', 'Prelude>']);
  await context.close();
});

test('served without cross-origin isolation, the page says why it cannot start', TIMEOUT, async () => {
  const context = await site.browser.newContext();
  const page = await context.newPage();
  await page.route('**/*', async (route) => {
    const response = await route.fetch();
    const headers = { ...response.headers() };
    delete headers['cross-origin-opener-policy'];
    delete headers['cross-origin-embedder-policy'];
    await route.fulfill({ response, headers });
  });
  await page.goto(site.url);
  await page.waitForSelector('#message:not([hidden])');
  assert.match(await page.textContent('#message'), /served without the headers "Cross-Origin-Opener-Policy: same-origin"/);
  assert.equal(await page.textContent('#status'), 'Cannot start');
  await context.close();
});

test('pictures of the page at common sizes', TIMEOUT, async () => {
  fs.mkdirSync(pictures, { recursive: true });
  for (const [name, viewport] of [['page', { width: 1280, height: 800 }], ['page-wide', { width: 1920, height: 1080 }],
    ['page-phone', { width: 390, height: 844 }]]) {
    const { page, context } = await openPage(site, { viewport });
    await page.click('#file-list button:text("Main.hs")');
    await page.click('#load');
    await idle(page);
    await page.click('#run');
    await idle(page);
    await typeInConsole(page, 'Ada\n');
    await typeInConsole(page, 'map (^2) [1..10]\n');
    const file = path.join(pictures, `${name}.png`);
    await page.screenshot({ path: file, fullPage: true });
    assert.ok(fs.statSync(file).size > 10000, `${file} holds a picture`);
    await context.close();
  }
});
