// The page's server answers every request and keeps serving: links out of
// the folder, pipes, folders, vanished and unreadable files get an error
// status, every answer says nosniff, and a file the build compressed is sent
// as the smallest copy the client takes. Needs no web build (it serves a
// folder of its own).
import {execFileSync, spawn} from 'node:child_process';
import {get} from 'node:http';
import {chmodSync, mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {serve} from '../../tools/web/serve.mjs';

function expect(ok, message) {
  if (!ok) throw new Error(message);
}

// As root nothing is unreadable: the unreadable file is served by a copy of
// this test that has given up root first.
if (process.env.GROOVE_SERVE_AS_NOBODY) {
  process.setgid(65534);
  process.setuid(65534);
  const server = await serve(process.env.GROOVE_SERVE_AS_NOBODY, 0);
  console.log(server.address().port);
} else {
  const root = mkdtempSync(join(tmpdir(), 'groove-serve-'));
  chmodSync(root, 0o755);
  const site = join(root, 'site');
  mkdirSync(site);
  mkdirSync(join(root, 'etcdir'));
  writeFileSync(join(root, 'etcdir', 'passwd'), 'secret');
  writeFileSync(join(site, 'index.html'), '<!doctype html><title>x</title>');
  // A file with its compressed copies beside it, as the build writes them.
  writeFileSync(join(site, 'game.wasm'), 'plain');
  writeFileSync(join(site, 'game.wasm.gz'), 'gzipped');
  writeFileSync(join(site, 'game.wasm.br'), 'brotli');
  writeFileSync(join(site, 'only.js'), 'plain');
  writeFileSync(join(site, 'only.js.gz'), 'gzipped');
  writeFileSync(join(site, 'locked.js'), 'x');
  chmodSync(join(site, 'locked.js'), 0o000);
  mkdirSync(join(site, 'folder.js'));
  symlinkSync(join(root, 'etcdir'), join(site, 'etcdir'));
  symlinkSync(join(root, 'etcdir', 'passwd'), join(site, 'passwd'));
  symlinkSync('index.html', join(site, 'home.html'));  // a link that stays inside is fine
  execFileSync('mkfifo', [join(site, 'pipe.js')]);

  const ask = async (port, path, method = 'GET') => {
    const r = await fetch(`http://127.0.0.1:${port}${path}`, {method});
    const body = await r.text();
    return {status: r.status, body, nosniff: r.headers.get('x-content-type-options') === 'nosniff'};
  };
  let failed = false;
  const server = await serve(site, 0);
  try {
    const port = server.address().port;
    const cases = [
      ['/', 200], ['/index.html', 200], ['/home.html', 200], ['/etcdir/passwd', 403],
      ['/passwd', 403], ['/..%2fetcdir/passwd', 403], ['/pipe.js', 404], ['/folder.js', 404],
      ['/missing.js', 404], ['/%zz', 400],
    ];
    for (const [path, want] of cases) {
      const got = await ask(port, path);
      expect(got.status === want, `${path}: ${got.status}, not ${want}`);
      expect(got.nosniff, `${path}: no nosniff`);
      expect(!got.body.includes('secret'), `${path} gave out a file outside the folder`);
    }
    // The smallest copy the client takes, sent as it is, with its encoding.
    const encodings = [
      ['/game.wasm', 'gzip, deflate, br', 'br', 'brotli'], ['/game.wasm', 'gzip', 'gzip', 'gzipped'],
      ['/game.wasm', '', null, 'plain'], ['/only.js', 'gzip, br', 'gzip', 'gzipped'],
      ['/only.js', 'br', null, 'plain'],
    ];
    for (const [path, takes, encoding, body] of encodings) {
      const got = await new Promise((done, failed) => {
        get({host: '127.0.0.1', port, path, headers: {'Accept-Encoding': takes}}, (res) => {
          let text = '';
          res.on('data', (d) => { text += d; });
          res.on('end', () => done({encoding: res.headers['content-encoding'] || null, text,
                                    type: res.headers['content-type']}));
        }).on('error', failed);
      });
      expect(got.encoding === encoding && got.text === body,
             `${path} taking "${takes}": ${JSON.stringify(got)}`);
      expect(got.type === (path.endsWith('.js') ? 'text/javascript; charset=utf-8' : 'application/wasm'),
             `${path} taking "${takes}" is sent as ${got.type}`);
    }
    // Unreadable to an ordinary user: a copy of the server run as one.
    if (process.getuid() === 0) {
      const child = spawn(process.execPath, [fileURLToPath(import.meta.url)],
                          {env: {...process.env, GROOVE_SERVE_AS_NOBODY: site}});
      try {
        const port2 = await new Promise((done, fail) => {
          child.stdout.once('data', (d) => done(Number(String(d).trim())));
          child.once('exit', (code) => fail(new Error(`the server as nobody ended with ${code}`)));
        });
        expect((await ask(port2, '/locked.js')).status === 403, 'an unreadable file: not 403');
        expect((await ask(port2, '/index.html')).status === 200, 'the server as nobody stopped');
      } finally {
        child.kill();
      }
    } else {
      expect((await ask(port, '/locked.js')).status === 403, 'an unreadable file: not 403');
    }
    expect((await ask(port, '/index.html')).status === 200, 'the server stopped serving');
    console.log('serve: passed');
  } catch (e) {
    failed = true;
    console.error(`serve: FAILED: ${e.stack || e}`);
  } finally {
    server.close();
    rmSync(root, {recursive: true, force: true});
  }
  process.exit(failed ? 1 : 0);
}
