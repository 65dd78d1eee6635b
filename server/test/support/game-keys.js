// Playing the real game: it drops keys typed ahead of a question, so a key is sent only once
// the game has read the ones before and sleeps until the next comes (seen in /proc), and a
// test then waits for what the key must show, never for a time.
import fs from 'node:fs';

import { waitUntil } from './wait.js';

// The calls that wait for the terminal without a time limit, by architecture.
const CALLS = {
  x64: { read: 0, poll: 7, select: 23, pselect6: 270, ppoll: 271 },
  arm64: { read: 63, pselect6: 72, ppoll: 73 },
}[process.arch];

function waitsForKey(pid) {
  let words;
  try {
    words = fs.readFileSync(`/proc/${pid}/syscall`, 'utf8').trim().split(' ');
  } catch {
    return false;
  }
  if (!CALLS || !/^\d+$/.test(words[0])) return !CALLS;
  const nr = Number(words[0]);
  const arg = words.slice(1).map((w) => BigInt(w));
  if (nr === CALLS.read) return arg[0] === 0n;
  if (nr === CALLS.poll) return BigInt.asIntN(32, arg[2]) < 0n;
  if (nr === CALLS.ppoll) return arg[2] === 0n;
  if (nr === CALLS.select || nr === CALLS.pselect6) return arg[4] === 0n;
  return false;
}

function sleeps(pid) {
  try {
    return Number(/voluntary_ctxt_switches:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
  } catch {
    return -1;
  }
}

// Sends keys to the game whose pid `pid()` gives, through `send(keys)`.
export class KeySender {
  constructor(pid, send) {
    this.pid = pid;
    this.sendKeys = send;
    this.sleepsAtSend = -1;
  }

  async reading() {
    await waitUntil('the game to wait for a key', () => {
      const pid = this.pid();
      return pid && waitsForKey(pid) && (this.sleepsAtSend < 0 || sleeps(pid) > this.sleepsAtSend);
    });
  }

  async send(keys) {
    await this.reading();
    this.sleepsAtSend = sleeps(this.pid());
    await this.sendKeys(keys);
  }
}

// The quickest way through character creation, as the game's own terminal tests take it: a
// name, male, the random path, the description closed, the default title.
export const CREATION = [
  ['[continue]', ' '],
  ['What is your name?', null],
  ['(m)ale or (f)emale', 'm'],
  ['What will it be?', 'b'],
  ['[ Description ]', 'q'],
  ['(more)', ' '],
  ['What is your title?', '\r'],
];

// Plays from the title to the map; `waitText(text)` waits for the text on the screen.
export async function createCharacter(keys, waitText, name) {
  for (const [question, key] of CREATION) {
    await waitText(question);
    await keys.send(key ?? `${name}\r`);
  }
  await waitText('Moves:');
}
