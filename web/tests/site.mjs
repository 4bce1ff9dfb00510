// What the page's tests and its benchmark share: the site served by
// web/serve.mjs on a free port, and headless Chromium (the `chromium` on
// PATH, or TARN_CHROMIUM) driven by Playwright.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceRoot = path.resolve(here, '../..');
export const siteFolder = process.env.TARN_SITE || path.join(sourceRoot, 'build-web/site');

function findChromium() {
  if (process.env.TARN_CHROMIUM) return process.env.TARN_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error('No chromium on PATH: install Debian\'s chromium (scripts/install-deps.sh does) or set TARN_CHROMIUM');
}

function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(sourceRoot, 'web/serve.mjs'), siteFolder, '0'], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    server.on('error', reject);
    // The server goes with its parent, however that ends.
    process.on('exit', () => server.kill());
    server.stdout.setEncoding('utf8');
    server.stdout.on('data', (text) => {
      const found = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
      if (found) resolve({ server, url: found[0] });
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
}

export async function openSite() {
  if (!fs.existsSync(path.join(siteFolder, 'index.html'))) {
    throw new Error(`${siteFolder} has no page: build it first (bash scripts/web.sh builds it)`);
  }
  const { server, url } = await serve();
  const browser = await chromium.launch({
    executablePath: findChromium(),
    // No connections but to the page's own server.
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  return {
    url,
    browser,
    close: async () => {
      await browser.close();
      server.kill();
    },
  };
}

// A page of the site in a browser context of its own (its own storage),
// with the interpreter at its first prompt.
export async function openPage(site, { context = null, viewport = { width: 1280, height: 800 } } = {}) {
  const ctx = context || await site.browser.newContext({ viewport });
  const page = await ctx.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  await page.goto(site.url);
  await page.waitForFunction(() => window.tarn !== undefined);
  await page.evaluate(() => window.tarn.ready);
  return { page, context: ctx, problems };
}
