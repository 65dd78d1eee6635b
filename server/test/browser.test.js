// The page in headless Chromium with the real game: register, play until the map shows, and
// a second page watching sees the same screen; closing the player's page saves the game.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { launchChromium } from './support/chromium.js';
import { createCharacter, KeySender } from './support/game-keys.js';
import { realGame, withServer } from './support/server.js';
import { waitUntil } from './support/wait.js';

// The rows the terminal shows, as text.
function screen(page) {
  return page.evaluate(() =>
    Array.from(document.querySelectorAll('#terminal .xterm-rows > div'), (row) =>
      row.textContent.replace(/\u00a0/g, ' ').trimEnd(),
    ).join('\n'),
  );
}

async function waitScreen(page, text) {
  try {
    await waitUntil(`"${text}" in the page`, async () => (await screen(page)).includes(text));
  } catch (err) {
    err.message += `\n${await screen(page)}`;
    throw err;
  }
}

// Keys as a person types them: single keys pressed, longer text typed.
async function type(page, keys) {
  const names = { ' ': 'Space', '\r': 'Enter' };
  if (names[keys]) await page.keyboard.press(names[keys]);
  else if (keys.endsWith('\r')) {
    await page.keyboard.type(keys.slice(0, -1));
    await page.keyboard.press('Enter');
  } else await page.keyboard.type(keys);
}

const moves = (text) => Number(/Moves: (\d+)/.exec(text)?.[1]);

test('a player registers and plays in the page, and a watcher sees the same screen', async () => {
  await withServer(realGame(), async ({ url, games, config }) => {
    const browser = await launchChromium();
    try {
      const player = await browser.newPage({ viewport: { width: 1000, height: 700 } });
      await player.goto(url);
      await player.fill('#name', 'Tess');
      await player.fill('#password', 'a secret');
      await player.click('#play-button');
      await waitUntil('the registration', async () =>
        /your name is registered/.test(await player.textContent('#session-message')),
      );
      const keys = new KeySender(() => games.get('Tess')?.pid, (data) => type(player, data));
      await createCharacter(keys, (text) => waitScreen(player, text), 'Tessaly');
      await waitScreen(player, 'Tessaly the adventurer (lvl 1)');

      const watcher = await (await browser.newContext()).newPage({ viewport: { width: 1000, height: 700 } });
      await watcher.goto(url);
      const row = watcher.locator('#games-list tr', { hasText: 'Tess' });
      await row.waitFor();
      assert.match(await row.innerText(), /Tess\s+1\s+Santhel Lvl:1 Town/);
      await row.locator('button').click();
      await waitScreen(watcher, 'Moves:');
      assert.equal(await screen(watcher), await screen(player));

      // A watcher's keys go nowhere: the quit question never comes.
      await watcher.click('#terminal');
      await watcher.keyboard.type('Q');
      const before = moves(await screen(player));
      await keys.send('.');
      await waitUntil('the rest', async () => moves(await screen(player)) > before);
      await waitUntil('the watcher to follow', async () => (await screen(watcher)) === (await screen(player)));
      assert.doesNotMatch(await screen(player), /Really quit/);

      // A larger window is a larger terminal for the game, and the watcher's follows.
      const { cols, rows } = games.get('Tess');
      await player.setViewportSize({ width: 1200, height: 800 });
      await waitUntil('the game to grow', () => games.get('Tess').cols > cols && games.get('Tess').rows > rows);
      await waitUntil('the watcher to grow', async () =>
        (await screen(watcher)).split('\n').length === games.get('Tess').rows,
      );

      // Closing the page is a closed terminal: the game saves and ends.
      await player.close();
      await waitUntil('the game to end', () => games.list().length === 0);
      await waitUntil('the watcher to be told', async () =>
        /has ended/.test(await watcher.textContent('#session-message')),
      );
      const save = path.join(config.dataDir, 'players', 'Tess', 'morvane', 'save', 'Tessaly.sav');
      assert.ok(fs.existsSync(save), 'the game was saved');
    } finally {
      await browser.close();
    }
  });
});
