// Servers for tests: in this process, on a port of its own and a data directory of its own.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { DEFAULTS } from '../../src/config.js';
import { startServer } from '../../src/server.js';
import { fakeGame } from './fake-game.js';
import { waitUntil } from './wait.js';

const MAIN = fileURLToPath(new URL('../../src/main.js', import.meta.url));

export function tempDir(prefix = 'morvane-data-') {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

// The template a stand-in game needs: only the file the server checks for.
function fakeTemplate() {
  const dir = tempDir('morvane-template-');
  fs.writeFileSync(path.join(dir, 'outworld.map'), 'map');
  fs.mkdirSync(path.join(dir, 'help'));
  fs.writeFileSync(path.join(dir, 'help', 'manual.txt'), 'help');
  return dir;
}

// The real game, as `make test` names it; a test that needs it fails when it is missing.
export function realGame() {
  const top = fileURLToPath(new URL('../../..', import.meta.url));
  const game = process.env.MORVANE_GAME ?? path.join(top, 'build', 'morvane');
  const template = process.env.MORVANE_TEMPLATE ?? path.join(top, 'build', 'data');
  if (!fs.existsSync(game) || !fs.existsSync(path.join(template, 'outworld.map'))) {
    throw new Error(`the game is not built: no ${game} or ${template}/outworld.map (make test builds it)`);
  }
  return { game, template };
}

export function testConfig(overrides = {}) {
  const game = overrides.game ? {} : { game: fakeGame(), template: fakeTemplate() };
  return { ...DEFAULTS, port: 0, dataDir: tempDir(), hangupSeconds: 30, ...game, ...overrides };
}

const quiet = () => {};

export async function withServer(overrides, run, { spawn: spawnPty } = {}) {
  const config = testConfig(overrides);
  const server = await startServer(config, { log: quiet, ...(spawnPty ? { spawn: spawnPty } : {}) });
  try {
    return await run({ ...server, config });
  } finally {
    await server.close();
  }
}

// The server as its own process, for what only a process can show: its end and its refusals.
export function spawnServer(env) {
  const child = spawn(process.execPath, [MAIN], {
    env: { ...process.env, PORT: '0', ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let out = '';
  let err = '';
  child.stdout.on('data', (d) => {
    out += d;
  });
  child.stderr.on('data', (d) => {
    err += d;
  });
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  return {
    child,
    exited,
    output: () => out,
    errors: () => err,
    async url() {
      const found = await waitUntil('the server to listen', () => /listening on (\S+)/.exec(out) ?? (child.exitCode !== null && 'exit'));
      if (found === 'exit') throw new Error(`the server ended: ${err}`);
      return found[1];
    },
  };
}
