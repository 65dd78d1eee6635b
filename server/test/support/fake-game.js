// A stand-in for the game binary: it writes down how it was started, echoes every key it
// gets (and keeps them in keys.log) and ends a moment after a hang-up as the game does;
// events.log tells when each copy started and ended.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const SCRIPT = `
const fs = require('fs');
fs.writeFileSync('started.json', JSON.stringify({
  argv: process.argv.slice(2), env: process.env, cwd: process.cwd(),
  cols: process.stdout.columns, rows: process.stdout.rows,
}));
process.stdin.setRawMode(true);
process.stdout.write('FAKE GAME READY\\r\\n');
process.stdin.on('data', (d) => {
  fs.appendFileSync('keys.log', d);
  process.stdout.write('[' + d.toString('hex') + ']');
});
process.stdout.on('resize', () => process.stdout.write('[size ' + process.stdout.columns + 'x' + process.stdout.rows + ']'));
fs.appendFileSync('events.log', 'start ' + process.pid + '\\n');
// As the game saves after its hang-up, this one takes a moment before it ends.
for (const sig of ['SIGHUP', 'SIGTERM']) process.on(sig, () => {
  fs.writeFileSync('hangup', sig);
  setTimeout(() => {
    fs.appendFileSync('events.log', 'exit ' + process.pid + '\\n');
    process.exit(0);
  }, 200);
});
`;

// The path of an executable stand-in, made once per test process.
let made = null;
export function fakeGame() {
  if (made) return made;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'morvane-fake-'));
  made = path.join(dir, 'fake-morvane');
  // Started by its absolute interpreter: the game's environment has no PATH.
  fs.writeFileSync(made, `#!${process.execPath}\n${SCRIPT}`, { mode: 0o755 });
  return made;
}
