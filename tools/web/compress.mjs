// The site's large files compressed beside them, for a server that sends a
// file so when the browser takes it (tools/web/serve.mjs does, and so can any
// static host that serves precompressed files): X.br (brotli, which browsers
// take over HTTPS and from this machine) and X.gz (gzip, which every browser
// takes), each made again when X is newer. The build runs it:
// `node tools/web/compress.mjs FOLDER FILE...`.
import {readFileSync, statSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {brotliCompressSync, constants, gzipSync} from 'node:zlib';

export const kEncodings = [
  ['br', '.br', (b) => brotliCompressSync(b, {params: {
    [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
    [constants.BROTLI_PARAM_SIZE_HINT]: b.length}})],
  ['gzip', '.gz', (b) => gzipSync(b, {level: 9})],
];

function modified(path) {
  try {
    return statSync(path).mtimeMs;
  } catch {
    return -1;
  }
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [site, ...names] = process.argv.slice(2);
  for (const name of names) {
    const path = join(site, name);
    const made = modified(path);
    if (made < 0) {
      console.error(`compress: no ${path}`);
      process.exit(1);
    }
    let bytes = null;
    for (const [, suffix, pack] of kEncodings) {
      if (modified(path + suffix) >= made) continue;
      bytes ??= readFileSync(path);
      writeFileSync(path + suffix, pack(bytes));
    }
  }
}
