// A static server for the built page, on a free port of the loopback. As a
// real host would, it sends the files gzip-compressed to a browser that
// takes that, and lets the browser keep them, asking each time whether
// they are still the same (an unchanged file costs no download).
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
  '.png': 'image/png', '.ico': 'image/png'};
// PNG files are compressed already.
const COMPRESSED = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest', '.svg']);

function serve(root) {
  // Each file compressed once, while it stays the same.
  const packed = new Map();
  const gzipOf = (file, stat) => {
    const key = `${file}:${stat.mtimeMs}:${stat.size}`;
    if (!packed.has(key)) packed.set(key, zlib.gzipSync(fs.readFileSync(file), {level: 9}));
    return packed.get(key);
  };
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const ext = path.extname(file);
    const stat = fs.statSync(file);
    const tag = `"${stat.size}-${Math.floor(stat.mtimeMs)}"`;
    const headers = {'Content-Type': TYPES[ext] || 'application/octet-stream', 'Cache-Control': 'no-cache',
      'ETag': tag, 'Vary': 'Accept-Encoding'};
    if (req.headers['if-none-match'] === tag) {
      res.writeHead(304, headers);
      res.end();
      return;
    }
    if (COMPRESSED.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      const body = gzipOf(file, stat);
      res.writeHead(200, {...headers, 'Content-Encoding': 'gzip', 'Content-Length': body.length});
      sent(name, body.length);
      res.end(body);
      return;
    }
    res.writeHead(200, headers);
    sent(name, stat.size);
    fs.createReadStream(file).pipe(res);
  });
  // The bodies sent, in bytes: what the visits so far downloaded, in all
  // and by file.
  server.bytesSent = 0;
  server.sentByFile = new Map();
  const sent = (name, bytes) => {
    server.bytesSent += bytes;
    server.sentByFile.set(name, (server.sentByFile.get(name) || 0) + bytes);
  };
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The built page served for the tests of one file: the server starts before
// them and stops after them; `site.base` is the page's address meanwhile.
function serveForTests(root) {
  const {before, after} = require('node:test');
  const assert = require('node:assert');
  const site = {base: null, server: null};
  before(async () => {
    assert.ok(fs.existsSync(path.join(root, 'qor.wasm')), `no web build in ${root}: run scripts/build-web`);
    site.server = await serve(root);
    site.base = `http://127.0.0.1:${site.server.address().port}/`;
  });
  after(() => site.server && site.server.close());
  return site;
}

module.exports = {serve, serveForTests};
