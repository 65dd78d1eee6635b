// Accounts: a new name is registered by its first login; the password is kept only as a
// salted scrypt hash, one file per account.
import crypto from 'node:crypto';
import fs from 'node:fs/promises';
import path from 'node:path';
import { promisify } from 'node:util';

import { accountFile, accountKey, validName } from './names.js';

const scrypt = promisify(crypto.scrypt);
const COST = Object.freeze({ N: 16384, r: 8, p: 1 });
const KEY_BYTES = 64;
export const MAX_PASSWORD = 128;

export function validPassword(password) {
  return typeof password === 'string' && password.length >= 1 && password.length <= MAX_PASSWORD;
}

async function hash(password, salt, cost) {
  return scrypt(password, salt, KEY_BYTES, { ...cost, maxmem: 64 * 1024 * 1024 });
}

async function readAccount(file) {
  try {
    return JSON.parse(await fs.readFile(file, 'utf8'));
  } catch (err) {
    if (err.code === 'ENOENT') return null;
    throw err;
  }
}

// Written whole beside its place and linked in: two first logins of one name cannot both
// register, and a crash never leaves half an account.
async function createAccount(file, record) {
  await fs.mkdir(path.dirname(file), { recursive: true });
  const temp = `${file}.${process.pid}.${crypto.randomBytes(6).toString('hex')}.tmp`;
  await fs.writeFile(temp, JSON.stringify(record), { mode: 0o600 });
  try {
    await fs.link(temp, file);
    return true;
  } catch (err) {
    if (err.code === 'EEXIST') return false;
    throw err;
  } finally {
    await fs.rm(temp, { force: true });
  }
}

export class Accounts {
  constructor(dataDir, { failures = 5, lockSeconds = 60, now = Date.now } = {}) {
    this.dataDir = dataDir;
    this.maxFailures = failures;
    this.lockMs = lockSeconds * 1000;
    this.now = now;
    this.failed = new Map();
  }

  // { ok: true, name, registered } with the name as first registered, or { ok: false, reason }.
  async login(name, password) {
    if (!validName(name)) return { ok: false, reason: 'A name is 1 to 20 letters, digits, "_" or "-".' };
    if (!validPassword(password)) {
      return { ok: false, reason: `A password is 1 to ${MAX_PASSWORD} characters.` };
    }
    const key = accountKey(name);
    const lock = this.failed.get(key);
    if (lock && lock.until > this.now()) {
      return { ok: false, reason: 'Too many wrong passwords for this name: try again in a minute.' };
    }
    const file = accountFile(this.dataDir, name);
    let account = await readAccount(file);
    if (!account) {
      const salt = crypto.randomBytes(16);
      const record = {
        name,
        salt: salt.toString('base64'),
        hash: (await hash(password, salt, COST)).toString('base64'),
        cost: COST,
        created: new Date(this.now()).toISOString(),
      };
      if (await createAccount(file, record)) return { ok: true, name, registered: true };
      account = await readAccount(file);
    }
    const expected = Buffer.from(account.hash, 'base64');
    const got = await hash(password, Buffer.from(account.salt, 'base64'), account.cost);
    if (got.length === expected.length && crypto.timingSafeEqual(got, expected)) {
      this.failed.delete(key);
      if (!validName(account.name)) throw new Error(`account file ${file} holds no player name`);
      return { ok: true, name: account.name, registered: false };
    }
    const expired = lock && lock.until !== 0 && lock.until <= this.now();
    const count = (lock && !expired ? lock.count : 0) + 1;
    this.failed.delete(key);
    // Bounded, so that tries on many names cannot fill memory: the oldest go first.
    if (this.failed.size >= 10000) this.failed.delete(this.failed.keys().next().value);
    this.failed.set(key, { count, until: count >= this.maxFailures ? this.now() + this.lockMs : 0 });
    return { ok: false, reason: 'Wrong password for this name (or the name is taken).' };
  }
}
