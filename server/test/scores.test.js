// The shared high-score table: the front page reads the file the games write through each
// start directory's link, and ranks it as the game itself does.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { parseScores } from '../src/scores.js';
import { Client } from './support/client.js';
import { createCharacter, KeySender } from './support/game-keys.js';
import { scoreFile } from './support/score-records.js';
import { realGame, withServer } from './support/server.js';

const GAMES = [
  { name: 'Bo', score: 90, moves: 500, when: 1000000000 },
  { name: 'Mirelund', score: 40, moves: 300, when: 1000000100, killer: 'a giant spider' },
  { name: 'Cy', score: 1000, moves: 1, when: 1000000200, edited: true },
  { name: 'mirelund', score: 20, moves: 200, when: 1000000300 },
  { name: 'Cy', score: 5, moves: 9, when: 1000000400 },
  // Ties: more turns first, then the later game.
  { name: 'Tie', score: 20, moves: 200, when: 1000000500 },
  { name: 'Tied', score: 20, moves: 250, when: 1000000600 },
];

test('records that fail their check value or were cut short are counted, not shown', () => {
  const table = parseScores(scoreFile(GAMES, Buffer.alloc(100)));
  assert.equal(table.ignored, 2);
  assert.deepEqual(
    table.games.map((g) => [g.rank, g.score, g.name]),
    [[1, 90, 'Bo'], [2, 40, 'Mirelund'], [3, 20, 'Tied'], [4, 20, 'Tie'], [5, 20, 'mirelund'], [6, 5, 'Cy']],
  );
  assert.equal(table.games[1].killer, 'a giant spider');
  assert.deepEqual(parseScores(Buffer.from('an old board of another version')), { games: [], ignored: 0 });
});

test('the front page shows the shared table as the game shows it', async () => {
  await withServer(realGame(), async ({ url, games, config }) => {
    fs.writeFileSync(path.join(config.dataDir, 'scores', 'score.dat'), scoreFile(GAMES, Buffer.alloc(100)));
    const client = await new Client(url).login('Mia', 'pw');
    const keys = new KeySender(() => games.get('Mia')?.pid, (data) => client.keys(data));
    const wait = (text) => client.waitText(text);
    // A name of no game in the table: its own list stays empty and the best fit on one page.
    await createCharacter(keys, wait, 'Quinn');
    for (const [question, key] of [
      [null, 'Q'],
      ['Really quit (y/N)?', 'y'],
      ['Do you want to save (Y/n)?', 'n'],
      ['Do you want to see your stuff (Y/n)?', 'n'],
      ['Someone is cheating with the score file. 2 records have', ' '],
    ]) {
      if (question) await wait(question);
      await keys.send(key);
    }
    await wait('This game has been played a total of 6 times.');
    const shown = (await client.screen())
      .split('\n')
      .map((line) => /^\s*(\d+)\s+(\d+) (\S+) the Adventurer/.exec(line))
      .filter(Boolean)
      .map((m) => [Number(m[1]), Number(m[2]), m[3]]);
    const page = await (await fetch(`${url}/api/scores`)).json();
    const best = page.games.map((g) => [g.rank, g.score, g.name]);
    // The game lists its best few, then the worst game, with their places in the table.
    assert.ok(shown.length >= 3, `the game's table:\n${await client.screen()}`);
    assert.deepEqual(shown, [...best.slice(0, shown.length - 1), best.at(-1)]);
    assert.equal(page.ignored, 2);
    await keys.send(' ');
    await client.closed;
  });
});
