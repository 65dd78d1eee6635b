// The games in progress: at most one per player and a configured number in all.
import fs from 'node:fs/promises';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { Game } from './game.js';
import { accountKey, pidFile } from './names.js';
import { processesIn, processStart } from './processes.js';
import { prepareStartDir } from './startdir.js';

export class GameLimitError extends Error {}

export class Games {
  constructor(config, { spawn, log = () => {} }) {
    this.config = config;
    this.spawn = spawn;
    this.log = log;
    this.games = new Map();
    this.queue = new Map();
    const every = Math.min(5000, Math.max(100, config.idleSeconds * 500));
    this.idleTimer = setInterval(() => this.hangUpIdle(), every);
    this.idleTimer.unref();
  }

  get(name) {
    return this.games.get(accountKey(name)) ?? null;
  }

  list() {
    return [...this.games.values()]
      .filter((game) => game.state === 'running')
      .map((game) => game.status())
      .sort((a, b) => a.name.localeCompare(b.name));
  }

  // One start or attach at a time per name, so that two logins cannot start two games.
  serial(name, work) {
    const key = accountKey(name);
    const before = this.queue.get(key) ?? Promise.resolve();
    const now = before.then(work, work);
    const tail = now.catch(() => {});
    this.queue.set(key, tail);
    tail.then(() => {
      if (this.queue.get(key) === tail) this.queue.delete(key);
    });
    return now;
  }

  // Attaches the player to the game under way, or starts one. Resolves to the game.
  play(name, client, cols, rows) {
    return this.serial(name, async () => {
      let game = this.get(name);
      if (game && game.state !== 'running') {
        await game.exited;
        game = null;
      }
      if (game) {
        game.attachPlayer(client);
        game.resize(client, cols, rows);
        return game;
      }
      if (this.games.size >= this.config.maxGames) {
        throw new GameLimitError(`All ${this.config.maxGames} places are taken: try again later.`);
      }
      const dir = await prepareStartDir(this.config, name, this.log);
      await this.settleEarlierGame(dir);
      game = new Game({
        name,
        dir,
        binary: this.config.game,
        cols,
        rows,
        spawn: this.spawn,
        hangupMs: this.config.hangupSeconds * 1000,
      });
      this.games.set(accountKey(name), game);
      game.attachPlayer(client, { fresh: true });
      await this.writePid(name, game.pid);
      game.on('exit', ({ code, signal }) => {
        this.games.delete(accountKey(name));
        fs.rm(pidFile(this.config.dataDir, name), { force: true }).catch(() => {});
        this.log(`game of ${name} ended (status ${code}${signal ? `, signal ${signal}` : ''})`);
      });
      this.log(`game of ${name} started (pid ${game.pid}, ${cols}x${rows})`);
      return game;
    });
  }

  async writePid(name, pid) {
    const file = pidFile(this.config.dataDir, name);
    await fs.mkdir(path.dirname(file), { recursive: true });
    await fs.writeFile(file, `${pid} ${(await processStart(pid)) ?? ''}\n`);
  }

  // A game of an earlier server may still be saving after its hang-up: it is waited for.
  // A lock that no game holds any more was left by a crash; a player here cannot remove it
  // by hand as the game asks, so it goes before the next start.
  async settleEarlierGame(dir) {
    const until = Date.now() + this.config.hangupSeconds * 1000;
    while ((await processesIn(dir)).length) {
      if (Date.now() > until) throw new GameLimitError('Your earlier game is still saving: try again in a moment.');
      await sleep(100);
    }
    const lock = path.join(dir, 'running.mrv');
    try {
      await fs.unlink(lock);
      this.log(`removed the lock ${lock} that no game held`);
    } catch (err) {
      if (err.code !== 'ENOENT') throw err;
    }
  }

  watch(name, client) {
    const game = this.get(name);
    if (!game || game.state !== 'running') return null;
    if (game.watchers.size >= this.config.maxWatchers) return null;
    game.attachWatcher(client);
    return game;
  }

  hangUpIdle() {
    const limit = this.config.idleSeconds * 1000;
    for (const game of this.games.values()) {
      if (game.state === 'running' && Date.now() - game.lastInput > limit) {
        game.hangup('No key for too long: the game is saved and closed.');
      }
    }
  }

  // Every game hangs up and saves; resolves once all have ended.
  async shutdown() {
    clearInterval(this.idleTimer);
    await Promise.all([...this.games.values()].map((game) => game.hangup('The server is stopping.')));
  }
}
