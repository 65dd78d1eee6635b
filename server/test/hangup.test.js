// The real game when the server goes: killed outright, the games lose their terminal and save
// as for a closed terminal; the next server offers each player the game where it was.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { processStart, waitGone } from '../src/processes.js';
import { Client } from './support/client.js';
import { createCharacter, KeySender } from './support/game-keys.js';
import { realGame, spawnServer, tempDir } from './support/server.js';
import { WAIT_MS } from './support/wait.js';

function pidOf(dataDir, account) {
  try {
    return Number(fs.readFileSync(path.join(dataDir, 'run', `${account.toLowerCase()}.pid`), 'utf8').split(' ')[0]);
  } catch {
    return 0;
  }
}

function player(url, dataDir, account) {
  const client = new Client(url);
  const keys = new KeySender(() => pidOf(dataDir, account), (data) => client.keys(data));
  return { client, keys, wait: (text) => client.waitText(text) };
}

test('a killed server leaves no game unsaved, and the next one takes each game up again', async () => {
  const { game, template } = realGame();
  const dataDir = tempDir();
  const env = { MORVANE_SERVER_DATA: dataDir, MORVANE_GAME: game, MORVANE_TEMPLATE: template };
  const dir = path.join(dataDir, 'players', 'Kim');

  const first = spawnServer(env);
  const kim = player(await first.url(), dataDir, 'Kim');
  await kim.client.login('Kim', 'pw');
  await createCharacter(kim.keys, kim.wait, 'Kimber');
  const pid = pidOf(dataDir, 'Kim');
  const start = await processStart(pid);
  first.child.kill('SIGKILL');
  await first.exited;
  assert.ok(await waitGone(pid, start, WAIT_MS), 'the game ended with its terminal');
  assert.ok(fs.existsSync(path.join(dir, 'morvane', 'save', 'Kimber.sav')), 'the game was saved');
  assert.equal(fs.existsSync(path.join(dir, 'running.mrv')), false);

  const second = spawnServer(env);
  const again = player(await second.url(), dataDir, 'Kim');
  await again.client.login('Kim', 'pw');
  await again.wait('[continue]');
  await again.keys.send(' ');
  await again.wait('What is your name?');
  await again.keys.send('Kimber\r');
  await again.wait("Hey, you've an unfinished game! Continue it (Y/n)?");
  await again.keys.send('\r');
  await again.wait('Kimber, Welcome back.');
  await again.keys.send(' ');
  await again.wait('Moves:');

  // Told to stop, the server hangs up its games and waits for their saves before it ends.
  const resumed = pidOf(dataDir, 'Kim');
  second.child.kill('SIGTERM');
  assert.deepEqual(await second.exited, { code: 0, signal: null });
  assert.equal(fs.existsSync(path.join('/proc', String(resumed))), false);
  assert.ok(fs.existsSync(path.join(dir, 'morvane', 'save', 'Kimber.sav')));
  assert.equal(fs.existsSync(path.join(dir, 'running.mrv')), false);
});
