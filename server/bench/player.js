// One simulated player: logs in, makes a character, then rests a turn with every key and
// measures how long each key takes to come back as output.
import fs from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { Client } from '../test/support/client.js';
import { createCharacter, KeySender } from '../test/support/game-keys.js';

export function gamePid(dataDir, name) {
  try {
    return Number(fs.readFileSync(path.join(dataDir, 'run', `${name.toLowerCase()}.pid`), 'utf8').split(' ')[0]);
  } catch {
    return 0;
  }
}

export class Player {
  constructor(url, dataDir, name) {
    this.name = name;
    this.dataDir = dataDir;
    this.client = new Client(url);
    this.keys = new KeySender(() => gamePid(dataDir, name), (data) => this.client.keys(data));
    this.latencies = [];
    this.unanswered = 0;
    this.outputs = 0;
    this.waiter = null;
    this.client.ws.on('message', () => {
      this.outputs++;
      if (this.waiter) this.waiter();
    });
  }

  async start() {
    await this.client.login(this.name, `pw-${this.name}`);
    await createCharacter(this.keys, (text) => this.client.waitText(text), this.name);
  }

  // The next message after now, or false after `ms`.
  answer(ms) {
    return new Promise((resolve) => {
      const timer = setTimeout(() => {
        this.waiter = null;
        resolve(false);
      }, ms);
      this.waiter = () => {
        clearTimeout(timer);
        this.waiter = null;
        resolve(true);
      };
    });
  }

  // A key every `interval` ms until `until`; a key not yet answered holds the next one back.
  async play(until, interval) {
    while (Date.now() < until) {
      const next = Date.now() + interval;
      const screen = await this.client.screen();
      const key = /\(more\)/.test(screen) ? ' ' : '.';
      const sent = performance.now();
      const answered = this.answer(10000);
      await this.client.keys(key);
      if (await answered) this.latencies.push(performance.now() - sent);
      else this.unanswered++;
      await sleep(Math.max(0, next - Date.now()));
    }
  }

  // After a restart: the same character, offered again from its save.
  async resume() {
    const steps = [
      ['[continue]', ' '],
      ['What is your name?', `${this.name}\r`],
      ["Hey, you've an unfinished game! Continue it (Y/n)?", '\r'],
      [`${this.name}, Welcome back.`, ' '],
    ];
    await this.client.login(this.name, `pw-${this.name}`);
    for (const [question, key] of steps) {
      await this.client.waitText(question);
      await this.keys.send(key);
    }
    await this.client.waitText('Moves:');
  }
}
