// The websocket protocol against a stand-in game: who may type, what the game is started
// with, attaching, watching, and the limits.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import WebSocket from 'ws';

import { Client } from './support/client.js';
import { withServer } from './support/server.js';
import { waitUntil } from './support/wait.js';

const read = (file) => (fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : '');
const hex = (text) => Buffer.from(text).toString('hex');

async function play(url, name, size) {
  const client = await new Client(url).login(name, 'pw', size);
  await client.waitText('FAKE GAME READY');
  return client;
}

test('the game is started with no arguments, TERM and its start directory', () =>
  withServer({}, async ({ url, config }) => {
    // What the server's own environment holds stays with the server.
    process.env.MORVANE_SEED = '1';
    const client = await play(url, 'Ann', { cols: 100, rows: 30 });
    delete process.env.MORVANE_SEED;
    const dir = path.join(config.dataDir, 'players', 'Ann');
    const started = JSON.parse(read(path.join(dir, 'started.json')));
    assert.deepEqual(started.argv, []);
    // node-pty adds PWD, the start directory; nothing of the server's own environment passes.
    assert.deepEqual(started.env, { TERM: 'xterm-256color', PWD: dir });
    assert.equal(fs.realpathSync(started.cwd), fs.realpathSync(dir));
    assert.deepEqual([started.cols, started.rows], [100, 30]);
    assert.equal(fs.readlinkSync(path.join(dir, 'score.dat')), '../../scores/score.dat');
    await client.close();
  }));

test('keys reach the game; a resize is passed on and one below 80x25 is refused', () =>
  withServer({}, async ({ url }) => {
    const client = await play(url, 'Ann');
    await client.keys('hj');
    await client.waitText(`[${hex('hj')}]`);
    await client.send({ type: 'resize', cols: 90, rows: 26 });
    await client.waitText('[size 90x26]');
    await client.send({ type: 'resize', cols: 79, rows: 40 });
    const notice = await client.waitMessage('notice');
    assert.match(notice.text, /80x25/);
    await client.keys('k');
    await client.waitText(`[${hex('k')}]`);
    assert.doesNotMatch(await client.screen(), /size 79x40/);
    await client.close();
  }));

test('a terminal smaller than 80x25 is refused before the game starts', () =>
  withServer({}, async ({ url, config }) => {
    for (const size of [{ cols: 79, rows: 25 }, { cols: 80, rows: 24 }, { cols: '80', rows: 25 }, { cols: 80.5, rows: 25 }]) {
      const client = await new Client(url).login('Ann', 'pw', size);
      assert.equal(await client.closed, 4003);
      assert.match(client.messages.find((m) => m.type === 'error').text, /80x25|whole numbers/);
    }
    assert.equal(fs.existsSync(path.join(config.dataDir, 'players', 'Ann')), false);
  }));

test('a terminal larger than the limit gets a game of the largest size', () =>
  withServer({}, async ({ url, config }) => {
    const client = await play(url, 'Ann', { cols: 1000, rows: 30 });
    const started = JSON.parse(read(path.join(config.dataDir, 'players', 'Ann', 'started.json')));
    assert.deepEqual([started.cols, started.rows], [255, 30]);
    assert.deepEqual(client.messages.find((m) => m.type === 'resize'), { type: 'resize', cols: 255, rows: 30 });
    await client.close();
  }));

test('a second login attaches to the game under way and the first is let go', () =>
  withServer({}, async ({ url, games, config }) => {
    const first = await play(url, 'Ann');
    await first.keys('a');
    await first.waitText(`[${hex('a')}]`);
    const pid = games.get('Ann').pid;
    // The name in another case is the same player.
    const second = await new Client(url).login('ANN', 'pw');
    const screen = await second.waitMessage('screen');
    assert.match(screen.data, /FAKE GAME READY/);
    assert.equal(await first.closed, 4001);
    assert.equal(games.get('Ann').pid, pid);
    await second.keys('b');
    await second.waitText(`[${hex('b')}]`);
    assert.equal(read(path.join(config.dataDir, 'players', 'Ann', 'keys.log')), 'ab');
    assert.equal(read(path.join(config.dataDir, 'players', 'Ann', 'hangup')), '');
    await second.close();
  }));

test('a watcher starts from the current screen and its keys never reach the game', () =>
  withServer({}, async ({ url, config }) => {
    const player = await play(url, 'Ann');
    await player.keys('x');
    await player.waitText(`[${hex('x')}]`);
    const watcher = await new Client(url).watch('Ann');
    await watcher.waitText(`FAKE GAME READY`);
    await watcher.waitText(`[${hex('x')}]`);
    await watcher.keys('SECRET');
    await watcher.send({ type: 'resize', cols: 120, rows: 40 });
    await watcher.send({ type: 'login', name: 'Ann', password: 'pw', cols: 80, rows: 25 });
    // The player's next key has come through, and the watcher sees it too.
    await player.keys('y');
    await watcher.waitText(`[${hex('y')}]`);
    assert.equal(read(path.join(config.dataDir, 'players', 'Ann', 'keys.log')), 'xy');
    assert.doesNotMatch(await watcher.screen(), /size 120x40/);
    await watcher.close();
    // A watcher leaving is no hang-up.
    await player.keys('z');
    await player.waitText(`[${hex('z')}]`);
    assert.equal(read(path.join(config.dataDir, 'players', 'Ann', 'hangup')), '');
    await player.close();
  }));

test('closing the page hangs up the game, which ends and leaves the list', () =>
  withServer({}, async ({ url, games, config }) => {
    const player = await play(url, 'Ann');
    const watcher = await new Client(url).watch('Ann');
    await watcher.waitMessage('screen');
    assert.deepEqual(games.list().map((g) => g.name), ['Ann']);
    await player.close();
    await watcher.waitMessage('exit');
    assert.equal(read(path.join(config.dataDir, 'players', 'Ann', 'hangup')), 'SIGHUP');
    await waitUntil('the game to leave the list', () => games.list().length === 0);
  }));

test('names that are no names are refused and make no path', () =>
  withServer({}, async ({ url, config }) => {
    for (const name of ['../escape', '..', 'a/b', '', 'x'.repeat(21), 'Ann ', 'Ännie', 42, null]) {
      const player = await new Client(url).login(name, 'pw');
      assert.equal(await player.closed, 4003, `login as ${JSON.stringify(name)}`);
      const watcher = await new Client(url).watch(name);
      assert.equal(await watcher.closed, 4003, `watching ${JSON.stringify(name)}`);
    }
    assert.deepEqual(fs.readdirSync(config.dataDir).sort(), ['scores']);
    assert.equal(fs.existsSync(path.join(path.dirname(config.dataDir), 'escape')), false);
  }));

test('a message over the size limit closes the socket and the server goes on', () =>
  withServer({}, async ({ url, config }) => {
    const player = await play(url, 'Ann');
    await player.send(JSON.stringify({ type: 'input', data: 'q'.repeat(10 * 1024 * 1024) }));
    assert.equal(await player.closed, 1009);
    assert.equal(read(path.join(config.dataDir, 'players', 'Ann', 'keys.log')), '');
    const again = await play(url, 'Ann');
    await again.keys('k');
    await again.waitText(`[${hex('k')}]`);
    await again.close();
  }));

test('keys over the rate are dropped and the player is told', () =>
  withServer({ inputPerSecond: 1, inputBurst: 5 }, async ({ url, config }) => {
    const player = await play(url, 'Ann');
    for (let k = 0; k < 40; k++) await player.keys(String.fromCharCode(97 + (k % 26)));
    const notice = await player.waitMessage('notice');
    assert.match(notice.text, /too fast/);
    await player.close();
    const keys = read(path.join(config.dataDir, 'players', 'Ann', 'keys.log'));
    // The burst and what the rate refilled while the keys were sent; never all forty.
    assert.ok(keys.length >= 5 && keys.length < 40, `${keys.length} keys reached the game`);
  }));

test('a game without keys for the idle time is hung up', () =>
  withServer({ idleSeconds: 1 }, async ({ url, config }) => {
    const player = await play(url, 'Ann');
    const notice = await player.waitMessage('notice');
    assert.match(notice.text, /No key for too long/);
    await player.waitMessage('exit');
    assert.equal(read(path.join(config.dataDir, 'players', 'Ann', 'hangup')), 'SIGHUP');
  }));

test('no more games than the maximum run at once', () =>
  withServer({ maxGames: 1 }, async ({ url }) => {
    const ann = await play(url, 'Ann');
    const bob = await new Client(url).login('Bob', 'pw');
    assert.equal(await bob.closed, 4003);
    assert.match(bob.messages.find((m) => m.type === 'error').text, /All 1 places are taken/);
    await ann.close();
  }));

test('a socket that neither logs in nor watches is closed; so is one from another site', () =>
  withServer({ loginSeconds: 1 }, async ({ url }) => {
    const idle = new Client(url);
    await idle.opened;
    assert.equal(await idle.closed, 4003);
    const status = await new Promise((resolve) => {
      const ws = new WebSocket(`${url.replace(/^http/, 'ws')}/ws`, { origin: 'http://elsewhere.example' });
      ws.on('unexpected-response', (req, res) => resolve(res.statusCode));
      ws.on('open', () => resolve('open'));
      ws.on('error', () => {});
    });
    assert.equal(status, 403);
  }));

test('a login while the last game still saves waits for it; a lock no game holds goes', () =>
  withServer({}, async ({ url, games, config }) => {
    const dir = path.join(config.dataDir, 'players', 'Ann');
    const player = await play(url, 'Ann');
    const pid = games.get('Ann').pid;
    // The page reloaded: the old game is still saving when the new login comes.
    await player.close();
    const next = await play(url, 'Ann');
    const other = games.get('Ann').pid;
    assert.notEqual(other, pid);
    assert.equal(read(path.join(dir, 'events.log')), `start ${pid}\nexit ${pid}\nstart ${other}\n`);
    await next.close();
    await waitUntil('the game to end', () => games.list().length === 0);

    fs.writeFileSync(path.join(dir, 'running.mrv'), '');
    const third = await play(url, 'Ann');
    assert.equal(fs.existsSync(path.join(dir, 'running.mrv')), false);
    await third.close();
  }));
