// The server's settings, from the environment, with the limits that keep one machine safe.
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const SERVER_DIR = path.resolve(here, '..');
const TOP = path.resolve(SERVER_DIR, '..');

export const DEFAULTS = Object.freeze({
  host: '127.0.0.1',
  port: 8080,
  allowRemote: false,
  game: path.join(TOP, 'build', 'morvane'),
  template: path.join(TOP, 'build', 'data'),
  dataDir: path.join(TOP, 'server-data'),
  maxGames: 100,
  maxSockets: 1000,
  maxWatchers: 50,
  // A websocket message: a login, a resize or a paste of keys.
  maxMessage: 16 * 1024,
  maxInput: 4096,
  // Keys: a token bucket of messages and one of bytes. Key repeat stays well below it.
  inputPerSecond: 60,
  inputBurst: 120,
  inputBytesPerSecond: 4096,
  inputBytesBurst: 8192,
  idleSeconds: 30 * 60,
  loginSeconds: 30,
  hangupSeconds: 60,
  // What a client may leave unread before it is dropped.
  maxBuffered: 1024 * 1024,
  minCols: 80,
  minRows: 25,
  maxCols: 255,
  maxRows: 100,
  loginFailures: 5,
  loginLockSeconds: 60,
});

const NUMBERS = {
  PORT: 'port',
  MORVANE_MAX_GAMES: 'maxGames',
  MORVANE_MAX_SOCKETS: 'maxSockets',
  MORVANE_MAX_WATCHERS: 'maxWatchers',
  MORVANE_IDLE_SECONDS: 'idleSeconds',
  MORVANE_LOGIN_SECONDS: 'loginSeconds',
  MORVANE_HANGUP_SECONDS: 'hangupSeconds',
  MORVANE_INPUT_PER_SECOND: 'inputPerSecond',
  MORVANE_INPUT_BURST: 'inputBurst',
};

const PATHS = {
  MORVANE_GAME: 'game',
  MORVANE_TEMPLATE: 'template',
  MORVANE_SERVER_DATA: 'dataDir',
};

function number(name, text) {
  if (!/^\d+$/.test(text)) throw new Error(`${name} must be a whole number, not "${text}"`);
  return Number(text);
}

// Settings from an environment; unknown variables are left alone.
export function fromEnv(env = process.env) {
  const config = { ...DEFAULTS };
  if (env.HOST) config.host = env.HOST;
  for (const [name, key] of Object.entries(NUMBERS)) {
    if (env[name] !== undefined && env[name] !== '') config[key] = number(name, env[name]);
  }
  for (const [name, key] of Object.entries(PATHS)) {
    if (env[name]) config[key] = path.resolve(env[name]);
  }
  config.allowRemote = env.MORVANE_ALLOW_REMOTE === '1';
  return config;
}

export function isLoopback(host) {
  if (host === 'localhost') return true;
  const bare = host.replace(/^\[(.*)\]$/, '$1');
  if (net.isIPv4(bare)) return bare.split('.')[0] === '127';
  if (net.isIPv6(bare)) return bare === '::1' || /^::ffff:127\./i.test(bare);
  return false;
}

// Throws on a setting that cannot work or that would open the server to the network unasked.
export function check(config) {
  if (!config.allowRemote && !isLoopback(config.host)) {
    throw new Error(
      `HOST=${config.host} is not a loopback address: the server listens only on this machine ` +
        'unless MORVANE_ALLOW_REMOTE=1 says otherwise',
    );
  }
  if (config.port > 65535) throw new Error(`PORT=${config.port} is no port`);
  if (config.maxGames < 1) throw new Error('MORVANE_MAX_GAMES must be at least 1');
  return config;
}
