// A small static file server for the web build, on the loopback address
// only. `node tools/web/serve.mjs [FOLDER] [PORT]` prints the address to
// open; the end-to-end tests start it on a free port through serve().
import {createServer} from 'node:http';
import {createReadStream, statSync} from 'node:fs';
import {extname, join, resolve, sep} from 'node:path';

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

export function serve(folder, port = 0, host = '127.0.0.1') {
  const root = resolve(folder);
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end('bad address');
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = resolve(join(root, path));
    // Nothing outside the folder, whatever the address says.
    if (file !== root && !file.startsWith(root + sep)) {
      res.writeHead(403).end('forbidden');
      return;
    }
    let info;
    try {
      info = statSync(file);
    } catch {
      info = null;
    }
    if (!info || !info.isFile()) {
      res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
      return;
    }
    // A file built compressed beside it (X.gz) is sent as it is, to a
    // client that takes gzip.
    let sent = file, encoding = null;
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      try {
        const packed = statSync(file + '.gz');
        if (packed.isFile()) [sent, info, encoding] = [file + '.gz', packed, 'gzip'];
      } catch {}
    }
    res.writeHead(200, {
      'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
      'Content-Length': info.size,
      'Cache-Control': 'no-cache',
      'Vary': 'Accept-Encoding',
      ...(encoding ? {'Content-Encoding': encoding} : {}),
    });
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    createReadStream(sent).pipe(res);
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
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
