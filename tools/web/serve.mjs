// A small static file server for the web build, on the loopback address
// only. `node tools/web/serve.mjs [FOLDER] [PORT]` prints the address to
// open; the end-to-end tests start it on a free port through serve().
//
// Whatever a request asks for, the server answers and goes on serving: only
// regular files whose real place (symbolic links followed) lies inside the
// folder are sent; anything else, or a file that cannot be opened or read,
// gets an error status.
import {createServer} from 'node:http';
import {constants, realpathSync} from 'node:fs';
import {open, realpath} from 'node:fs/promises';
import {extname, join, resolve, sep} from 'node:path';
import {kEncodings} from './compress.mjs';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ttf': 'font/ttf',
};

// Sent with every answer: the browser takes each file as the type we say.
const kCommon = {'X-Content-Type-Options': 'nosniff'};

// What an error opening or reading a file is answered with.
function statusOf(err) {
  if (err && (err.code === 'ENOENT' || err.code === 'ENOTDIR' || err.code === 'ELOOP')) return 404;
  if (err && (err.code === 'EACCES' || err.code === 'EPERM')) return 403;
  return 500;
}

const kReasons = {400: 'bad address', 403: 'forbidden', 404: 'not found', 500: 'cannot read it'};

function fail(res, status) {
  if (res.headersSent) {
    res.destroy();  // cut short: the browser sees a broken answer, never a whole one
    return;
  }
  res.writeHead(status, {...kCommon, 'Content-Type': 'text/plain'}).end(kReasons[status]);
}

// Opens a regular file whose real location is inside the folder: {handle,
// info}, or {status} to answer with.
async function openInside(root, asked) {
  const inside = (p) => p === root || p.startsWith(root + sep);
  if (!inside(asked)) return {status: 403};
  let file;
  try {
    file = await realpath(asked);
  } catch (err) {
    return {status: statusOf(err)};
  }
  if (!inside(file)) return {status: 403};
  let handle;
  try {
    // O_NONBLOCK: a pipe planted in the folder must not hold a request open.
    handle = await open(file, constants.O_RDONLY | constants.O_NONBLOCK | constants.O_NOFOLLOW);
  } catch (err) {
    return {status: statusOf(err)};
  }
  try {
    const info = await handle.stat();
    if (info.isFile()) return {handle, info};
    await handle.close();
    return {status: 404};
  } catch (err) {
    await handle.close();
    return {status: statusOf(err)};
  }
}

async function answer(root, req, res) {
  let path;
  try {
    path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  } catch {
    fail(res, 400);
    return;
  }
  if (path.endsWith('/')) path += 'index.html';
  // Nothing outside the folder, whatever the address says or a link points at.
  const asked = resolve(join(root, path));
  let found = await openInside(root, asked);
  if (!found.handle) {
    fail(res, found.status);
    return;
  }
  // A file the build compressed beside it (X.br, X.gz: tools/web/compress.mjs)
  // is sent as it is, the smallest the client takes.
  let encoding = null;
  const takes = req.headers['accept-encoding'] || '';
  for (const [name, suffix] of kEncodings) {
    if (!new RegExp(`\\b${name}\\b`).test(takes)) continue;
    const packed = await openInside(root, asked + suffix);
    if (packed.handle) {
      await found.handle.close();
      found = packed;
      encoding = name;
      break;
    }
  }
  const {handle, info} = found;
  res.writeHead(200, {
    ...kCommon,
    'Content-Type': kTypes[extname(asked)] || 'application/octet-stream',
    'Content-Length': info.size,
    'Cache-Control': 'no-cache',
    'Vary': 'Accept-Encoding',
    ...(encoding ? {'Content-Encoding': encoding} : {}),
  });
  if (req.method === 'HEAD') {
    await handle.close();
    res.end();
    return;
  }
  const stream = handle.createReadStream();  // closes the handle at its end or error
  stream.on('error', () => fail(res, 500));
  stream.pipe(res);
}

export function serve(folder, port = 0, host = '127.0.0.1') {
  const root = realpathSync(resolve(folder));
  const server = createServer((req, res) => {
    answer(root, req, res).catch(() => fail(res, 500));
  });
  return new Promise((done, failed) => {
    server.once('error', failed);
    server.listen(port, host, () => done(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const folder = process.argv[2] || 'build/web';
  const port = Number(process.argv[3] || 8080);
  serve(folder, port).then((server) => {
    const {port: p} = server.address();
    console.log(`Freefall Groove is served at http://127.0.0.1:${p}/ (Ctrl+C stops it)`);
  }, (err) => {
    console.error(`cannot serve ${folder} on port ${port}: ${err.message}`);
    process.exit(1);
  });
}
