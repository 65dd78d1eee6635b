// Where the server listens: loopback only, unless told otherwise.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { check, DEFAULTS, fromEnv, isLoopback } from '../src/config.js';
import { spawnServer, tempDir } from './support/server.js';

test('only loopback addresses pass without MORVANE_ALLOW_REMOTE', () => {
  const cases = [
    ['127.0.0.1', true], ['127.3.2.1', true], ['localhost', true], ['::1', true], ['[::1]', true],
    ['::ffff:127.0.0.1', true], ['0.0.0.0', false], ['::', false], ['192.168.1.2', false],
    ['10.0.0.1', false], ['example.com', false], ['128.0.0.1', false], ['', false],
  ];
  for (const [host, loopback] of cases) {
    assert.equal(isLoopback(host), loopback, host);
    const config = { ...DEFAULTS, host };
    if (loopback) assert.doesNotThrow(() => check(config), host);
    else assert.throws(() => check(config), /not a loopback address/, host);
    assert.doesNotThrow(() => check({ ...config, allowRemote: true }), host);
  }
});

test('settings come from the environment, and a number must be one', () => {
  const config = fromEnv({ PORT: '9000', HOST: '127.0.0.2', MORVANE_MAX_GAMES: '7', MORVANE_ALLOW_REMOTE: '1' });
  assert.deepEqual([config.port, config.host, config.maxGames, config.allowRemote], [9000, '127.0.0.2', 7, true]);
  assert.equal(fromEnv({ MORVANE_ALLOW_REMOTE: 'yes' }).allowRemote, false);
  assert.throws(() => fromEnv({ MORVANE_MAX_GAMES: '10; rm -rf /' }), /whole number/);
});

test('a server told to listen on the network refuses to start, and says why', async () => {
  const server = spawnServer({ HOST: '0.0.0.0', MORVANE_SERVER_DATA: tempDir() });
  assert.deepEqual(await server.exited, { code: 1, signal: null });
  assert.match(server.errors(), /HOST=0\.0\.0\.0 is not a loopback address/);
  assert.doesNotMatch(server.output(), /listening/);
});
