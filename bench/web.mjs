// The programs of bench/programs evaluated in the web page (headless
// Chromium, build-web/site) beside the native interpreter, in both
// profiles: the time of one evaluation of `main` at the prompt, and the
// ratio of the two.
//
//   node bench/web.mjs [native-build-dir] [runs]     (defaults: build, 5)
//
// Every evaluation follows a fresh :load, so that no program finds the
// values of a previous run already computed.  In the page the time is the
// one the interpreter's worker measures from taking the line "main" to
// waiting at the next prompt (window.tarn.idle).  Natively it comes from
// two sessions at a pipe, one that loads the program and evaluates main 10
// times and one that only loads it 10 times: the difference over 10.  Each
// figure is the median of the runs.  Beside them: tarn-run's wall time for
// the whole program, start-up included, and the time from opening the page
// to its first prompt.  This is a measuring command, not a test: it checks
// only that the page printed what tarn-run prints.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { openPage, openSite, sourceRoot } from '../web/tests/site.mjs';

const build = path.resolve(process.argv[2] || path.join(sourceRoot, 'build'));
const runs = Number(process.argv[3] || 5);
const REPEATS = 10;
const programs = path.join(sourceRoot, 'bench/programs');

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor((xs.length - 1) / 2)];

function run(command, args, input) {
  const started = process.hrtime.bigint();
  const result = spawnSync(command, args, { input, stdio: ['pipe', 'pipe', 'pipe'] });
  return {
    ms: Number(process.hrtime.bigint() - started) / 1e6,
    failed: result.status !== 0,
    output: result.stdout.toString(),
  };
}

function native(profile, file) {
  const suffix = profile === 'large' ? '-large' : '';
  const tarn = path.join(build, `tarn${suffix}`);
  const tarnRun = path.join(build, `tarn-run${suffix}`);
  const load = `:load ${file}\n`;
  const perMain = [];
  const wall = [];
  for (let i = 0; i < runs; i++) {
    const evaluating = run(tarn, [], `${load}main\n`.repeat(REPEATS)).ms;
    const loading = run(tarn, [], load.repeat(REPEATS)).ms;
    perMain.push((evaluating - loading) / REPEATS);
    wall.push(run(tarnRun, [file], '').ms);
  }
  return { perMain: median(perMain), wall: median(wall), ...run(tarnRun, [file], '') };
}

async function inPage(site, profile, name, text) {
  const { page, context } = await openPage(site);
  if (profile === 'large') {
    await page.selectOption('#profile', 'large');
    await page.evaluate(() => window.tarn.idle());
  }
  await page.evaluate(([n, t]) => window.tarn.writeFile(n, t), [name, text]);
  const times = [];
  let output = null;
  for (let i = 0; i < runs; i++) {
    await page.evaluate((n) => window.tarn.type(`:load ${n}\n`), name);
    const before = (await page.evaluate(() => window.tarn.screenText())).split('\n').length;
    times.push((await page.evaluate(() => window.tarn.type('main\n'))).busyMs);
    // What the evaluation printed: from the line after "main" to the prompt.
    const lines = (await page.evaluate(() => window.tarn.screenText())).split('\n').slice(before, -1);
    output ??= lines.join('\n');
  }
  await context.close();
  return { perMain: median(times), output };
}

async function startUp(site) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const started = Date.now();
    const { context } = await openPage(site);
    times.push(Date.now() - started);
    await context.close();
  }
  return median(times);
}

for (const program of ['tarn', 'tarn-run', 'tarn-large', 'tarn-run-large']) {
  if (!fs.existsSync(path.join(build, program))) {
    console.error(`bench: build ${program} first (cmake --build ${build})`);
    process.exit(2);
  }
}
const site = await openSite();
const fmt = (x) => x.toFixed(1).padStart(9);
console.log(`${'program'.padEnd(11)} ${'profile'.padEnd(8)} ${'tarn ms'.padStart(9)} ${'page ms'.padStart(9)}`
  + ` ${'ratio'.padStart(6)} ${'tarn-run'.padStart(9)}`);
let worst = 0;
for (const file of fs.readdirSync(programs).filter((f) => f.endsWith('.hs')).sort()) {
  const text = fs.readFileSync(path.join(programs, file), 'utf8');
  for (const profile of ['standard', 'large']) {
    const n = native(profile, path.join(programs, file));
    const p = await inPage(site, profile, file, text);
    if (!p.output.startsWith(n.output.trimEnd())) {
      console.error(`bench: ${file} printed in the page:\n${p.output}\nand with tarn-run:\n${n.output}`);
      process.exitCode = 1;
    }
    const ratio = p.perMain / n.perMain;
    worst = Math.max(worst, ratio);
    console.log(`${path.basename(file, '.hs').padEnd(11)} ${profile.padEnd(8)} ${fmt(n.perMain)} ${fmt(p.perMain)}`
      + ` ${ratio.toFixed(2).padStart(6)} ${fmt(n.wall)}${n.failed ? '  (the program fails: ' + p.output.split('\n').find((l) => l.startsWith('ERROR')) + ')' : ''}`);
  }
}
console.log(`(ms for one main at the prompt; ratio = page / native, at most ${worst.toFixed(2)};`
  + ` tarn-run ms: the whole run with start-up; the page's first prompt: ${await startUp(site)} ms)`);
await site.close();
