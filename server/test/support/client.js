// A websocket client of the server as a page would be, with the screen it is shown kept in a
// headless terminal.
import headless from '@xterm/headless';
import WebSocket from 'ws';

import { waitUntil, WAIT_MS } from './wait.js';

const { Terminal } = headless;

export class Client {
  constructor(url, { cols = 80, rows = 25 } = {}) {
    this.messages = [];
    this.term = new Terminal({ cols, rows, scrollback: 0, allowProposedApi: true });
    this.closeCode = null;
    this.ws = new WebSocket(`${url.replace(/^http/, 'ws')}/ws`);
    this.opened = new Promise((resolve, reject) => {
      this.ws.once('open', resolve);
      this.ws.once('error', reject);
    });
    this.ws.on('error', () => {});
    this.ws.on('message', (data) => {
      const msg = JSON.parse(data.toString());
      this.messages.push(msg);
      if (msg.type === 'output') this.term.write(msg.data);
      if (msg.type === 'screen') {
        this.term.reset();
        this.term.resize(msg.cols, msg.rows);
        this.term.write(msg.data);
      }
      if (msg.type === 'resize') this.term.resize(msg.cols, msg.rows);
    });
    this.closed = new Promise((resolve) => {
      this.ws.on('close', (code) => {
        this.closeCode = code;
        resolve(code);
      });
    });
  }

  async send(message) {
    await this.opened;
    this.ws.send(typeof message === 'string' ? message : JSON.stringify(message));
  }

  async login(name, password, size = {}) {
    await this.send({ type: 'login', name, password, cols: 80, rows: 25, ...size });
    return this;
  }

  async watch(name) {
    await this.send({ type: 'watch', name });
    return this;
  }

  keys(data) {
    return this.send({ type: 'input', data });
  }

  // The screen as text, every row padded to the width; the headless terminal is caught up first.
  screen() {
    return new Promise((resolve) => {
      this.term.write('', () => {
        const buffer = this.term.buffer.active;
        const rows = [];
        for (let y = 0; y < this.term.rows; y++) rows.push(buffer.getLine(y)?.translateToString(false) ?? '');
        resolve(rows.join('\n'));
      });
    });
  }

  async waitText(text, ms = WAIT_MS) {
    try {
      await waitUntil(`"${text}" on the screen`, async () => (await this.screen()).includes(text), ms);
    } catch (err) {
      err.message += `\n${await this.screen()}`;
      throw err;
    }
  }

  waitMessage(type, ms = WAIT_MS) {
    return waitUntil(`a message "${type}"`, () => this.messages.find((m) => m.type === type), ms);
  }

  close() {
    this.ws.close();
    return this.closed;
  }
}
