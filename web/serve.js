// Serves the built page: node web/serve.js ROOT [--port N] [--lan]
// Only files directly under ROOT are served (no folders, no paths out of it), gzipped when the browser
// takes it. Listens on 127.0.0.1 unless --lan is given, which opens it to the local network (phones).
'use strict';
const http = require('http');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const args = process.argv.slice(2);
const root = path.resolve(args[0] || '.');
let port = 8024, lan = false;
for (let i = 1; i < args.length; ++i) {
  if (args[i] === '--port' && i + 1 < args.length) port = parseInt(args[++i], 10);
  else if (args[i] === '--lan') lan = true;
  else { console.error('usage: serve.js ROOT [--port N] [--lan]'); process.exit(2); }
}
if (!(port >= 0 && port < 65536)) { console.error('serve.js: --port takes 0..65535'); process.exit(2); }

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};
const gzipped = new Map();  // file -> { mtimeMs, body }

function send(res, status, text) {
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
  res.end(text + '\n');
}

const server = http.createServer((req, res) => {
  if (req.method !== 'GET' && req.method !== 'HEAD') return send(res, 405, 'GET only');
  let name;
  try { name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, ''); }
  catch (e) { return send(res, 400, 'bad path'); }
  if (name === '') name = 'korvane-drive.html';
  // One plain file name of a kind we serve: nothing with a separator, nothing hidden.
  if (!/^[A-Za-z0-9_][A-Za-z0-9_.-]*$/.test(name) || !TYPES[path.extname(name)]) return send(res, 404, 'not found');
  const file = path.join(root, name);
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) return send(res, 404, 'not found');
    const headers = { 'Content-Type': TYPES[path.extname(name)], 'Cache-Control': 'no-cache',
                      'X-Raw-Length': String(st.size) };  // the page's loading bar counts the unpacked bytes
    const wantsGzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    if (!wantsGzip) {
      headers['Content-Length'] = st.size;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') return res.end();
      return fs.createReadStream(file).pipe(res);
    }
    const cached = gzipped.get(file);
    const reply = (body) => {
      headers['Content-Encoding'] = 'gzip';
      headers['Content-Length'] = body.length;
      headers['Vary'] = 'Accept-Encoding';
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    };
    if (cached && cached.mtimeMs === st.mtimeMs) return reply(cached.body);
    fs.readFile(file, (readErr, raw) => {
      if (readErr) return send(res, 500, 'cannot read');
      const body = zlib.gzipSync(raw, { level: 9 });
      gzipped.set(file, { mtimeMs: st.mtimeMs, body });
      reply(body);
    });
  });
});

server.listen(port, lan ? '0.0.0.0' : '127.0.0.1', () => {
  const at = server.address().port;
  const urls = [`http://127.0.0.1:${at}/korvane-drive.html`];
  if (lan) {
    for (const list of Object.values(os.networkInterfaces()))
      for (const a of list || []) if (a.family === 'IPv4' && !a.internal) urls.push(`http://${a.address}:${at}/korvane-drive.html`);
  }
  console.log('Korvane Drive is served at:');
  for (const u of urls) console.log('  ' + u);
  if (!lan) console.log('(only on this machine; scripts/web --lan serves it to phones on the same network)');
  if (process.send) process.send({ port: at });
});
