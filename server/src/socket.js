// The websocket between the page and the server. Every message is JSON text:
//   page -> server  {type:"login", name, password, cols, rows}   play (a new name registers)
//                   {type:"watch", name}                         watch a game in progress
//                   {type:"input", data}                         keys, from the player only
//                   {type:"resize", cols, rows}                  the player's terminal changed
//   server -> page  {type:"playing", name, registered}  {type:"watching", name}
//                   {type:"screen", cols, rows, data}            the current screen, to start from
//                   {type:"output", data}  {type:"resize", cols, rows}
//                   {type:"notice", text}  {type:"error", text}  {type:"exit", code, signal}
import { WebSocketServer } from 'ws';

import { GameLimitError } from './games.js';
import { Bucket } from './limits.js';
import { validName } from './names.js';

// Close codes of our own (4000-4999 are free for applications).
export const CLOSE = Object.freeze({ refused: 4003, takenOver: 4001, idle: 4008, slow: 4013 });

class Connection {
  constructor(ws, { config, games, accounts, log }) {
    this.ws = ws;
    this.config = config;
    this.games = games;
    this.accounts = accounts;
    this.log = log;
    this.role = 'new';
    this.game = null;
    this.holding = null;
    this.dropped = 0;
    this.keys = new Bucket(config.inputPerSecond, config.inputBurst);
    this.bytes = new Bucket(config.inputBytesPerSecond, config.inputBytesBurst);
    this.loginTimer = setTimeout(() => this.refuse('No login in time.'), config.loginSeconds * 1000);
    ws.on('message', (data, isBinary) => this.message(data, isBinary));
    ws.on('close', () => this.closed());
    // Too large a message, a broken frame: ws closes the socket itself and says why here.
    ws.on('error', (err) => this.log(`websocket: ${err.message}`));
  }

  send(message) {
    if (this.ws.readyState === this.ws.OPEN) this.ws.send(JSON.stringify(message));
  }

  // Output of the game, held back while the current screen is being made for this client.
  output(message) {
    if (this.holding) {
      this.holding.push([message]);
      return;
    }
    if (this.ws.readyState !== this.ws.OPEN) return;
    if (this.ws.bufferedAmount > this.config.maxBuffered) {
      this.close(CLOSE.slow, 'too slow to follow the game');
      return;
    }
    this.ws.send(message);
  }

  close(code, reason) {
    this.ws.close(code, reason);
  }

  refuse(text) {
    this.send({ type: 'error', text });
    this.close(CLOSE.refused, 'refused');
  }

  message(data, isBinary) {
    let msg = null;
    if (!isBinary) {
      try {
        msg = JSON.parse(data.toString('utf8'));
      } catch {
        msg = null;
      }
    }
    if (!msg || typeof msg !== 'object' || typeof msg.type !== 'string') {
      this.refuse('Not a message of this server.');
      return;
    }
    if (this.role === 'new' && msg.type === 'login') this.login(msg);
    else if (this.role === 'new' && msg.type === 'watch') this.watch(msg);
    else if (msg.type === 'input') this.input(msg);
    else if (msg.type === 'resize') this.resize(msg);
    else if (this.role === 'new') this.refuse('Log in or choose a game to watch first.');
  }

  // A terminal below the game's least size is refused; one above the limit gets the limit.
  sizeOf(msg) {
    const { minCols, minRows, maxCols, maxRows } = this.config;
    if (!Number.isInteger(msg.cols) || !Number.isInteger(msg.rows)) return null;
    if (msg.cols < minCols || msg.rows < minRows) return null;
    return [Math.min(msg.cols, maxCols), Math.min(msg.rows, maxRows)];
  }

  sizeRefusal(msg) {
    const { minCols, minRows } = this.config;
    if (!Number.isInteger(msg.cols) || !Number.isInteger(msg.rows)) return 'A terminal size is two whole numbers.';
    return `The game needs a terminal of at least ${minCols}x${minRows}; this one is ${msg.cols}x${msg.rows}.`;
  }

  // The page makes its terminal the size the game got.
  tellSize(msg, [cols, rows]) {
    if (cols !== msg.cols || rows !== msg.rows) this.send({ type: 'resize', cols, rows });
  }

  async login(msg) {
    this.role = 'joining';
    clearTimeout(this.loginTimer);
    const size = this.sizeOf(msg);
    if (!size) {
      this.refuse(this.sizeRefusal(msg));
      return;
    }
    try {
      const account = await this.accounts.login(msg.name, msg.password);
      if (!account.ok) {
        this.refuse(account.reason);
        return;
      }
      if (this.role === 'gone') return;
      this.send({ type: 'playing', name: account.name, registered: account.registered });
      this.tellSize(msg, size);
      this.role = 'player';
      this.game = await this.games.play(account.name, this, ...size);
      if (this.role === 'gone') this.game.detach(this);
    } catch (err) {
      if (!(err instanceof GameLimitError)) this.log(`login of ${msg.name}: ${err.stack}`);
      this.refuse(err instanceof GameLimitError ? err.message : 'The game could not be started.');
    }
  }

  watch(msg) {
    clearTimeout(this.loginTimer);
    if (!validName(msg.name)) {
      this.refuse('No such player.');
      return;
    }
    this.role = 'watcher';
    this.send({ type: 'watching', name: msg.name });
    this.game = this.games.watch(msg.name, this);
    if (!this.game) this.refuse(`No game of ${msg.name} is in progress that can be watched.`);
  }

  input(msg) {
    // A watcher's keys go nowhere, whatever they say.
    if (this.role !== 'player' || !this.game) {
      this.dropped++;
      return;
    }
    if (typeof msg.data !== 'string' || msg.data.length === 0 || msg.data.length > this.config.maxInput) {
      this.refuse('Keys come as a short text.');
      return;
    }
    const bytes = Buffer.byteLength(msg.data, 'utf8');
    if (!this.keys.take(1) || !this.bytes.take(bytes)) {
      this.dropped++;
      if (this.dropped === 1 || this.dropped % 100 === 0) {
        this.send({ type: 'notice', text: 'Keys are coming too fast: some were dropped.' });
      }
      return;
    }
    this.game.input(this, msg.data);
  }

  resize(msg) {
    if (this.role !== 'player' || !this.game) return;
    const size = this.sizeOf(msg);
    if (!size) {
      this.send({ type: 'notice', text: `${this.sizeRefusal(msg)} The game keeps its size.` });
      this.send({ type: 'resize', cols: this.game.cols, rows: this.game.rows });
      return;
    }
    this.tellSize(msg, size);
    this.game.resize(this, ...size);
  }

  closed() {
    clearTimeout(this.loginTimer);
    const game = this.game;
    this.role = 'gone';
    this.game = null;
    if (game) game.detach(this);
  }
}

function sameOrigin(req) {
  const origin = req.headers.origin;
  if (origin === undefined) return true;
  try {
    return new URL(origin).host === req.headers.host;
  } catch {
    return false;
  }
}

export function attachSockets(server, context) {
  const { config } = context;
  const wss = new WebSocketServer({
    noServer: true,
    maxPayload: config.maxMessage,
    perMessageDeflate: false,
  });
  server.on('upgrade', (req, socket, head) => {
    const refuse = (status, text) => {
      socket.end(`HTTP/1.1 ${status} ${text}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
    };
    if (new URL(req.url, 'http://x').pathname !== '/ws') return refuse(404, 'Not Found');
    // A page of another site must not play in the name of a logged-in player's browser.
    if (!sameOrigin(req)) return refuse(403, 'Forbidden');
    if (wss.clients.size >= config.maxSockets) return refuse(503, 'Service Unavailable');
    wss.handleUpgrade(req, socket, head, (ws) => {
      ws.alive = true;
      ws.on('pong', () => {
        ws.alive = true;
      });
      new Connection(ws, context);
    });
  });
  // A browser gone without a word (a network cut) is found by the missing answer to a ping,
  // and ends as a closed tab does.
  const heartbeat = setInterval(() => {
    for (const ws of wss.clients) {
      if (!ws.alive) ws.terminate();
      ws.alive = false;
      ws.ping();
    }
  }, 30000);
  heartbeat.unref();
  wss.on('close', () => clearInterval(heartbeat));
  return wss;
}
