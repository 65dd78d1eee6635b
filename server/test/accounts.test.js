// Accounts: registered by the first login, the password kept only as a salted scrypt hash.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { Accounts } from '../src/accounts.js';
import { tempDir } from './support/server.js';

test('the first login registers; later ones need the same password', async () => {
  const dir = tempDir();
  const accounts = new Accounts(dir);
  assert.deepEqual(await accounts.login('Ann', 'open sesame'), { ok: true, name: 'Ann', registered: true });
  assert.deepEqual(await accounts.login('Ann', 'open sesame'), { ok: true, name: 'Ann', registered: false });
  assert.equal((await accounts.login('Ann', 'open sesame!')).ok, false);
  // Another case is the same account, under the name it was registered with.
  assert.deepEqual(await accounts.login('aNN', 'open sesame'), { ok: true, name: 'Ann', registered: false });
  assert.equal((await accounts.login('ANN', 'other')).ok, false);
});

test('the password is stored as a salted scrypt hash and nowhere as text', async () => {
  const dir = tempDir();
  const accounts = new Accounts(dir);
  await accounts.login('Ann', 'open sesame');
  await accounts.login('Bob', 'open sesame');
  const files = fs.readdirSync(path.join(dir, 'accounts')).sort();
  assert.deepEqual(files, ['ann.json', 'bob.json']);
  const [ann, bob] = files.map((f) => JSON.parse(fs.readFileSync(path.join(dir, 'accounts', f), 'utf8')));
  for (const file of files) assert.doesNotMatch(fs.readFileSync(path.join(dir, 'accounts', file), 'utf8'), /sesame/);
  assert.notEqual(ann.salt, bob.salt);
  assert.notEqual(ann.hash, bob.hash);
  const again = crypto.scryptSync('open sesame', Buffer.from(ann.salt, 'base64'), 64, ann.cost);
  assert.equal(again.toString('base64'), ann.hash);
  assert.equal(fs.statSync(path.join(dir, 'accounts', 'ann.json')).mode & 0o077, 0);
});

test('two first logins of one name at once register it once', async () => {
  const accounts = new Accounts(tempDir());
  const results = await Promise.all([accounts.login('Ann', 'first'), accounts.login('Ann', 'second')]);
  assert.deepEqual(results.map((r) => r.registered === true).sort(), [false, true]);
  assert.equal(results.filter((r) => r.ok).length, 1);
});

test('wrong passwords lock the name for a while; bad names and passwords are refused', async () => {
  let now = 1000000;
  const accounts = new Accounts(tempDir(), { failures: 3, lockSeconds: 60, now: () => now });
  await accounts.login('Ann', 'right');
  for (let k = 0; k < 3; k++) assert.equal((await accounts.login('Ann', 'wrong')).ok, false);
  assert.match((await accounts.login('Ann', 'right')).reason, /Too many wrong passwords/);
  now += 61000;
  assert.equal((await accounts.login('Ann', 'right')).ok, true);
  for (const [name, password] of [['../x', 'pw'], ['Ann', ''], ['Ann', 'x'.repeat(129)], ['Ann', 42]]) {
    assert.equal((await accounts.login(name, password)).ok, false, `${name} / ${password}`);
  }
});
