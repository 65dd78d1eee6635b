// The pages and the read-only answers of the front page: games in progress, scores, files.
import fs from 'node:fs';
import fsp from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';
import { pipeline } from 'node:stream/promises';

import { SERVER_DIR } from './config.js';
import { sharedScoreFile } from './names.js';
import { findPlayerFile, KINDS, listAllFiles } from './playerfiles.js';
import { readScores } from './scores.js';

const XTERM = path.join(SERVER_DIR, 'node_modules', '@xterm', 'xterm');
// Every file the server hands out as a page, by its address: no address makes a path.
const STATIC = {
  '/': [path.join(SERVER_DIR, 'public', 'index.html'), 'text/html; charset=utf-8'],
  '/app.js': [path.join(SERVER_DIR, 'public', 'app.js'), 'text/javascript; charset=utf-8'],
  '/terminal.js': [path.join(SERVER_DIR, 'public', 'terminal.js'), 'text/javascript; charset=utf-8'],
  '/front.js': [path.join(SERVER_DIR, 'public', 'front.js'), 'text/javascript; charset=utf-8'],
  '/style.css': [path.join(SERVER_DIR, 'public', 'style.css'), 'text/css; charset=utf-8'],
  '/xterm.js': [path.join(XTERM, 'lib', 'xterm.js'), 'text/javascript; charset=utf-8'],
  '/xterm.css': [path.join(XTERM, 'css', 'xterm.css'), 'text/css; charset=utf-8'],
};

// xterm.js writes its own style elements, hence the inline styles.
const HEADERS = {
  'Content-Security-Policy':
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; " +
    "connect-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'none'",
  'X-Content-Type-Options': 'nosniff',
  'X-Frame-Options': 'DENY',
  'Referrer-Policy': 'no-referrer',
};

function reply(res, status, type, body, extra = {}) {
  res.writeHead(status, { ...HEADERS, 'Content-Type': type, 'Content-Length': Buffer.byteLength(body), ...extra });
  res.end(body);
}

function json(res, value) {
  reply(res, 200, 'application/json; charset=utf-8', JSON.stringify(value), { 'Cache-Control': 'no-store' });
}

function fail(res, status, text) {
  reply(res, status, 'text/plain; charset=utf-8', `${text}\n`);
}

// The score file is read again only when it changed.
function scoreReader(file) {
  let seen = null;
  let table = null;
  return async () => {
    const stat = await fsp.stat(file).catch(() => null);
    const key = stat ? `${stat.size}:${stat.mtimeMs}:${stat.ino}` : 'none';
    if (key !== seen) {
      table = await readScores(file);
      seen = key;
    }
    return table;
  };
}

// An ASCII name for old browsers beside the exact one.
function disposition(name) {
  const plain = name.replace(/[^A-Za-z0-9._-]/g, '_');
  return `attachment; filename="${plain}"; filename*=UTF-8''${encodeURIComponent(name)}`;
}

async function sendPlayerFile(res, dataDir, parts) {
  let names;
  try {
    names = parts.map(decodeURIComponent);
  } catch {
    return fail(res, 400, 'Bad address');
  }
  const [name, kind, file] = names;
  const found = await findPlayerFile(dataDir, name, kind, file);
  if (!found) return fail(res, 404, 'No such file');
  // Not through a link put there after the listing.
  let handle;
  try {
    handle = await fsp.open(found, fs.constants.O_RDONLY | fs.constants.O_NOFOLLOW);
  } catch {
    return fail(res, 404, 'No such file');
  }
  try {
    const stat = await handle.stat();
    if (!stat.isFile()) return fail(res, 404, 'No such file');
    const { type, download } = KINDS[kind];
    res.writeHead(200, {
      ...HEADERS,
      'Content-Type': type,
      'Content-Length': stat.size,
      'Cache-Control': 'no-cache',
      ...(download ? { 'Content-Disposition': disposition(file) } : {}),
    });
    await pipeline(handle.createReadStream({ autoClose: false, end: Math.max(stat.size - 1, 0) }), res);
  } finally {
    await handle.close();
  }
}

export function createHttpServer({ config, games, log }) {
  const pages = new Map();
  for (const [address, [file, type]] of Object.entries(STATIC)) pages.set(address, [fs.readFileSync(file), type]);
  const scores = scoreReader(sharedScoreFile(config.dataDir));

  async function route(req, res) {
    if (req.method !== 'GET' && req.method !== 'HEAD') return fail(res, 405, 'Only GET');
    const { pathname } = new URL(req.url, 'http://x');
    const page = pages.get(pathname);
    if (page) return reply(res, 200, page[1], page[0], { 'Cache-Control': 'no-cache' });
    if (pathname === '/api/games') return json(res, { games: games.list(), max: config.maxGames });
    if (pathname === '/api/scores') return json(res, await scores());
    if (pathname === '/api/files') return json(res, { players: await listAllFiles(config.dataDir) });
    const parts = pathname.split('/').slice(1);
    if (parts.length === 4 && parts[0] === 'files') return sendPlayerFile(res, config.dataDir, parts.slice(1));
    return fail(res, 404, 'Not found');
  }

  return http.createServer((req, res) => {
    route(req, res).catch((err) => {
      log(`${req.method} ${req.url}: ${err.stack}`);
      if (!res.headersSent) fail(res, 500, 'Server error');
      else res.destroy();
    });
  });
}
