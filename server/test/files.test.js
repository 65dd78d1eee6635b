// Players' dumps and recordings over HTTP: listed, served read-only, and nothing else.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { withServer } from './support/server.js';

function place(dataDir, name, file, content) {
  const target = path.join(dataDir, 'players', name, file);
  fs.mkdirSync(path.dirname(target), { recursive: true });
  fs.writeFileSync(target, content);
  return target;
}

test('dumps are shown as text and recordings are downloads, listed by player', () =>
  withServer({}, async ({ url, config }) => {
    place(config.dataDir, 'Ann', 'morgue/Annika-20270101-101500.txt', 'Annika the adventurer\n');
    place(config.dataDir, 'Ann', 'records/Annika-20270101-101500.mrr', Buffer.from([0, 1, 2, 255]));
    place(config.dataDir, 'Ann', 'records/Annika-20270102-090000.cast', '{"version": 2}\n');
    place(config.dataDir, 'Bob', 'morgue/Bob the Bold-20270103-120000.txt', 'Bob\n');
    fs.mkdirSync(path.join(config.dataDir, 'players', 'Cy'), { recursive: true });
    const { players } = await (await fetch(`${url}/api/files`)).json();
    assert.deepEqual(players, [
      { name: 'Ann', morgue: ['Annika-20270101-101500.txt'], records: ['Annika-20270102-090000.cast', 'Annika-20270101-101500.mrr'] },
      { name: 'Bob', morgue: ['Bob the Bold-20270103-120000.txt'], records: [] },
    ]);
    const dump = await fetch(`${url}/files/Ann/morgue/Annika-20270101-101500.txt`);
    assert.equal(dump.headers.get('content-type'), 'text/plain; charset=utf-8');
    assert.equal(dump.headers.get('content-disposition'), null);
    assert.equal(await dump.text(), 'Annika the adventurer\n');
    const spaced = await fetch(`${url}/files/Bob/morgue/${encodeURIComponent('Bob the Bold-20270103-120000.txt')}`);
    assert.equal(await spaced.text(), 'Bob\n');
    const record = await fetch(`${url}/files/Ann/records/Annika-20270101-101500.mrr`);
    assert.match(record.headers.get('content-disposition'), /^attachment; filename="Annika-20270101-101500\.mrr"/);
    assert.deepEqual([...new Uint8Array(await record.arrayBuffer())], [0, 1, 2, 255]);
  }));

test('no address reaches a file outside the listed ones', () =>
  withServer({}, async ({ url, config }) => {
    place(config.dataDir, 'Ann', 'morgue/Ann-20270101-101500.txt', 'dump');
    place(config.dataDir, 'Ann', 'morvane/save/Ann.sav', 'save');
    place(config.dataDir, 'Ann', 'morgue/notes.sav', 'not a dump');
    fs.symlinkSync('/etc/passwd', path.join(config.dataDir, 'players', 'Ann', 'morgue', 'passwd.txt'));
    fs.symlinkSync('../morvane/save/Ann.sav', path.join(config.dataDir, 'players', 'Ann', 'morgue', 'save.txt'));
    const refused = [
      '/files/Ann/morgue/passwd.txt',
      '/files/Ann/morgue/save.txt',
      '/files/Ann/morgue/notes.sav',
      '/files/Ann/morvane/save',
      '/files/Ann/morgue/..%2fmorvane%2fsave%2fAnn.sav',
      '/files/..%2fplayers%2fAnn/morgue/Ann-20270101-101500.txt',
      '/files/%2e%2e/morgue/Ann-20270101-101500.txt',
      '/files/Ann/morgue/%E0%A4%A',
      '/files/Ann/constructor/x',
      '/files/Ann/morgue/Ann-20270101-101500.txt/x',
      '/../../etc/passwd',
      '/accounts/ann.json',
    ];
    for (const address of refused) {
      const res = await fetch(`${url}${address}`);
      assert.ok(res.status === 404 || res.status === 400, `${address}: ${res.status}`);
      assert.doesNotMatch(await res.text(), /root:|save/, address);
    }
    const { players } = await (await fetch(`${url}/api/files`)).json();
    assert.deepEqual(players, [{ name: 'Ann', morgue: ['Ann-20270101-101500.txt'], records: [] }]);
    assert.equal((await fetch(`${url}/files/Ann/morgue/Ann-20270101-101500.txt`, { method: 'POST' })).status, 405);
  }));
