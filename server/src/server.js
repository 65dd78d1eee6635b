// The server put together: pages, websocket and games on one HTTP server.
import fs from 'node:fs/promises';
import path from 'node:path';

import pty from 'node-pty';

import { Accounts } from './accounts.js';
import { check, isLoopback } from './config.js';
import { Games } from './games.js';
import { createHttpServer } from './http.js';
import { attachSockets } from './socket.js';
import { ensureSharedScores } from './startdir.js';

async function checkGame(config) {
  try {
    await fs.access(config.game, fs.constants.X_OK);
  } catch {
    throw new Error(`no game binary at ${config.game}: build it with "make" first (or set MORVANE_GAME)`);
  }
  try {
    await fs.access(`${config.template}/outworld.map`);
  } catch {
    throw new Error(`no start directory template at ${config.template} (or set MORVANE_TEMPLATE)`);
  }
}

// Resolves once listening: { url, port, games, close() }.
export async function startServer(settings, { spawn = pty.spawn, log = console.log } = {}) {
  // The game runs in its start directory: a relative path would be taken from there.
  const config = check({
    ...settings,
    game: path.resolve(settings.game),
    template: path.resolve(settings.template),
    dataDir: path.resolve(settings.dataDir),
  });
  await checkGame(config);
  await ensureSharedScores(config.dataDir);
  const accounts = new Accounts(config.dataDir, {
    failures: config.loginFailures,
    lockSeconds: config.loginLockSeconds,
  });
  const games = new Games(config, { spawn, log });
  const server = createHttpServer({ config, games, log });
  const wss = attachSockets(server, { config, games, accounts, log });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(config.port, config.host, resolve);
  });
  const { address, port } = server.address();
  // A name such as localhost could stand for more than loopback: what was bound decides.
  if (!config.allowRemote && !isLoopback(address)) {
    server.close();
    throw new Error(`${config.host} was bound to ${address}, which is not loopback`);
  }
  const host = address.includes(':') ? `[${address}]` : address;
  let closing = null;
  return {
    url: `http://${host}:${port}`,
    port,
    games,
    close() {
      closing ??= (async () => {
        server.close();
        await games.shutdown();
        for (const ws of wss.clients) ws.terminate();
        wss.close();
        server.closeAllConnections();
      })();
      return closing;
    },
  };
}
