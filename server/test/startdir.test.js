// A player's start directory: the template's files where missing, the shared score table linked.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { prepareStartDir, SCORE_HEADER } from '../src/startdir.js';
import { tempDir } from './support/server.js';

function template() {
  const dir = tempDir('template-');
  fs.writeFileSync(path.join(dir, 'outworld.map'), 'new map');
  fs.mkdirSync(path.join(dir, 'help'));
  fs.writeFileSync(path.join(dir, 'help', 'a.txt'), 'new help');
  fs.writeFileSync(path.join(dir, 'help', 'b.txt'), 'b');
  return dir;
}

test('the template fills in what is missing and never replaces what the player has', async () => {
  const config = { dataDir: tempDir(), template: template() };
  const dir = path.join(config.dataDir, 'players', 'Ann');
  fs.mkdirSync(path.join(dir, 'help'), { recursive: true });
  fs.writeFileSync(path.join(dir, 'outworld.map'), 'old map');
  fs.writeFileSync(path.join(dir, 'help', 'a.txt'), 'old help');
  assert.equal(await prepareStartDir(config, 'Ann'), dir);
  assert.equal(fs.readFileSync(path.join(dir, 'outworld.map'), 'utf8'), 'old map');
  assert.equal(fs.readFileSync(path.join(dir, 'help', 'a.txt'), 'utf8'), 'old help');
  assert.equal(fs.readFileSync(path.join(dir, 'help', 'b.txt'), 'utf8'), 'b');
});

test('every start directory links the one score table, which starts with its header', async () => {
  const config = { dataDir: tempDir(), template: template() };
  const ann = await prepareStartDir(config, 'Ann');
  const bob = await prepareStartDir(config, 'Bob');
  const shared = path.join(config.dataDir, 'scores', 'score.dat');
  assert.deepEqual(fs.readFileSync(shared), SCORE_HEADER);
  fs.appendFileSync(path.join(ann, 'score.dat'), 'x');
  assert.equal(fs.readFileSync(path.join(bob, 'score.dat')).length, 5);
  // A link gone wrong is made again; the table already there stays.
  fs.unlinkSync(path.join(bob, 'score.dat'));
  fs.symlinkSync('/etc/passwd', path.join(bob, 'score.dat'));
  await prepareStartDir(config, 'Bob');
  assert.equal(fs.realpathSync(path.join(bob, 'score.dat')), fs.realpathSync(shared));
  assert.equal(fs.readFileSync(shared).length, 5);
});

test("a score table of the player's own is left alone", async () => {
  const config = { dataDir: tempDir(), template: template() };
  const dir = path.join(config.dataDir, 'players', 'Ann');
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'score.dat'), 'mine');
  const said = [];
  await prepareStartDir(config, 'Ann', (text) => said.push(text));
  assert.equal(fs.readFileSync(path.join(dir, 'score.dat'), 'utf8'), 'mine');
  assert.match(said.join(), /left as it is/);
});
