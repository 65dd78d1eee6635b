// One game: the game binary in a pseudo-terminal, its current screen kept in a headless
// terminal for those who come later, one player who types and any number of watchers.
import { EventEmitter } from 'node:events';

import headless from '@xterm/headless';
import serialize from '@xterm/addon-serialize';

import { readStatus } from './status.js';

const { Terminal } = headless;
const { SerializeAddon } = serialize;

// The only environment the game gets: the terminal type its curses needs (node-pty adds PWD,
// the start directory). Nothing of the server's own environment passes.
export const GAME_ENV = Object.freeze({ TERM: 'xterm-256color' });
// Nothing a client sends ever joins this list.
export const GAME_ARGS = Object.freeze([]);

export class Game extends EventEmitter {
  constructor({ name, dir, binary, cols, rows, spawn, hangupMs, now = Date.now }) {
    super();
    this.name = name;
    this.dir = dir;
    this.cols = cols;
    this.rows = rows;
    this.hangupMs = hangupMs;
    this.now = now;
    this.player = null;
    this.watchers = new Set();
    this.lastInput = now();
    this.started = now();
    this.state = 'running';
    this.screen = new Terminal({ cols, rows, scrollback: 0, allowProposedApi: true });
    this.serializer = new SerializeAddon();
    this.screen.loadAddon(this.serializer);
    this.exited = new Promise((resolve) => {
      this.resolveExit = resolve;
    });
    this.pty = spawn(binary, [...GAME_ARGS], {
      name: GAME_ENV.TERM,
      cols,
      rows,
      cwd: dir,
      env: { ...GAME_ENV },
    });
    this.pid = this.pty.pid;
    this.pty.onData((data) => this.output(data));
    this.pty.onExit(({ exitCode, signal }) => this.ended(exitCode, signal));
  }

  output(data) {
    this.screen.write(data);
    const message = JSON.stringify({ type: 'output', data });
    for (const client of this.clients()) client.output(message, data);
  }

  *clients() {
    if (this.player) yield this.player;
    yield* this.watchers;
  }

  // A client is shown the current screen, then everything after it: output that comes while
  // the headless terminal catches up is held back and sent behind the picture.
  show(client) {
    client.holding = [];
    this.screen.write('', () => {
      if (this.state === 'ended') return;
      client.send({
        type: 'screen',
        cols: this.cols,
        rows: this.rows,
        data: this.serializer.serialize({ scrollback: 0 }),
      });
      const held = client.holding;
      client.holding = null;
      for (const [message] of held) client.output(message);
    });
  }

  // A second login takes the game over; the first is told and let go without a hang-up.
  attachPlayer(client, { fresh = false } = {}) {
    const before = this.player;
    this.player = client;
    if (before) {
      before.send({ type: 'notice', text: 'Another login has taken over this game.' });
      before.close(4001, 'taken over');
    }
    if (!fresh) this.show(client);
  }

  attachWatcher(client) {
    this.watchers.add(client);
    this.show(client);
  }

  // The player leaving is a closed terminal: the game saves and ends.
  detach(client) {
    if (this.watchers.delete(client)) return;
    if (client === this.player) {
      this.player = null;
      this.hangup();
    }
  }

  input(client, data) {
    if (client !== this.player || this.state !== 'running') return false;
    this.lastInput = this.now();
    this.pty.write(data);
    return true;
  }

  resize(client, cols, rows) {
    if (client !== this.player || this.state !== 'running') return;
    if (cols === this.cols && rows === this.rows) return;
    this.cols = cols;
    this.rows = rows;
    this.pty.resize(cols, rows);
    this.screen.resize(cols, rows);
    for (const watcher of this.watchers) watcher.send({ type: 'resize', cols, rows });
  }

  hangup(reason) {
    if (this.state !== 'running') return this.exited;
    this.state = 'hangup';
    if (reason) for (const client of this.clients()) client.send({ type: 'notice', text: reason });
    this.signal('SIGHUP');
    // A game that does not end after its hang-up would keep its place for ever.
    this.killTimer = setTimeout(() => this.signal('SIGKILL'), this.hangupMs);
    this.killTimer.unref();
    return this.exited;
  }

  signal(name) {
    try {
      this.pty.kill(name);
    } catch (err) {
      if (err.code !== 'ESRCH') throw err;
    }
  }

  ended(code, signal) {
    this.state = 'ended';
    clearTimeout(this.killTimer);
    const message = { type: 'exit', code, signal };
    for (const client of this.clients()) {
      client.send(message);
      client.close(1000, 'game over');
    }
    this.player = null;
    this.watchers.clear();
    this.screen.dispose();
    this.resolveExit({ code, signal });
    this.emit('exit', { code, signal });
  }

  // What the front page lists: the character's level and place as its status line shows them.
  status() {
    return {
      name: this.name,
      ...readStatus(this.screen.buffer.active, this.rows),
      idle: Math.floor((this.now() - this.lastInput) / 1000),
      watchers: this.watchers.size,
      cols: this.cols,
      rows: this.rows,
    };
  }
}
