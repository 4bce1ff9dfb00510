// Serves the page's folder on 127.0.0.1 with the two headers that make it
// cross-origin isolated, which the memory shared between the page and the
// interpreter's worker needs.
//
//   node web/serve.mjs [FOLDER] [PORT]     (defaults: build-web/site, 8000)
//
// Port 0 takes any free port.  The address is printed once it listens.
import http from 'node:http';
import fs from 'node:fs/promises';
import path from 'node:path';

const root = path.resolve(process.argv[2] || 'build-web/site');
const port = Number(process.argv[3] ?? 8000);

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.hs': 'text/plain; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};

const isolation = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
  'Cross-Origin-Resource-Policy': 'same-origin',
  'Cache-Control': 'no-cache',
};

function refuse(response, status, text) {
  response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', ...isolation });
  response.end(`${text}\n`);
}

const server = http.createServer(async (request, response) => {
  if (request.method !== 'GET' && request.method !== 'HEAD') return refuse(response, 405, 'Only GET and HEAD');
  let wanted;
  try {
    wanted = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch {
    return refuse(response, 400, 'Bad address');
  }
  if (wanted.endsWith('/')) wanted += 'index.html';
  const file = path.join(root, path.normalize(wanted));
  if (file !== root && !file.startsWith(root + path.sep)) return refuse(response, 403, 'Outside the site');
  try {
    const data = await fs.readFile(file);
    response.writeHead(200, {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Content-Length': data.length,
      ...isolation,
    });
    response.end(request.method === 'HEAD' ? undefined : data);
  } catch {
    refuse(response, 404, 'Not found');
  }
});

server.listen(port, '127.0.0.1', () => {
  console.log(`Tarn is at http://127.0.0.1:${server.address().port}/ (serving ${root})`);
});
