// Player names, and the only way from a name to a path: every path made from something a
// client sent goes through validName first.
import path from 'node:path';

const NAME = /^[A-Za-z0-9_-]{1,20}$/;

export function validName(name) {
  return typeof name === 'string' && NAME.test(name);
}

function checked(name) {
  if (!validName(name)) throw new Error(`not a player name: ${JSON.stringify(name)}`);
  return name;
}

// Names are unique whatever their case, so that no player can pass for another.
export function accountKey(name) {
  return checked(name).toLowerCase();
}

export function accountFile(dataDir, name) {
  return path.join(dataDir, 'accounts', `${accountKey(name)}.json`);
}

export function playerDir(dataDir, name) {
  return path.join(dataDir, 'players', checked(name));
}

export function pidFile(dataDir, name) {
  return path.join(dataDir, 'run', `${accountKey(name)}.pid`);
}

export function sharedScoreFile(dataDir) {
  return path.join(dataDir, 'scores', 'score.dat');
}
