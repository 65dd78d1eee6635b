// Player names: the one check between what a client sends and any path.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { accountFile, playerDir, validName } from '../src/names.js';

test('a name is 1 to 20 of letters, digits, "_" and "-"; paths are made only from such names', () => {
  const cases = [
    ['a', true], ['Ann-Marie_2', true], ['x'.repeat(20), true], ['-', true],
    ['', false], ['x'.repeat(21), false], ['../etc', false], ['..', false], ['.', false], ['a/b', false],
    ['a\\b', false], ['a b', false], ['Ännie', false], ['a\n', false], ['a\0', false], [42, false],
    [null, false], [undefined, false], [['Ann'], false], [{ toString: () => 'Ann' }, false],
  ];
  for (const [name, valid] of cases) {
    assert.equal(validName(name), valid, JSON.stringify(name));
    if (valid) assert.equal(playerDir('/data', name), `/data/players/${name}`);
    else assert.throws(() => playerDir('/data', name), /not a player name/, String(name));
  }
  assert.equal(accountFile('/data', 'AnN'), '/data/accounts/ann.json');
});
