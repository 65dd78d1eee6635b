// A player's start directory: made from the game's data template, with the score table
// linked to the one all players share.
import fs from 'node:fs/promises';
import path from 'node:path';

import { playerDir, sharedScoreFile } from './names.js';

// The score file's header as the game writes it: record type 0x8007, version 1, little-endian.
export const SCORE_HEADER = Buffer.from([0x07, 0x80, 0x01, 0x00]);
// From players/NAME/ to scores/score.dat: the data directory can be moved whole.
const SCORE_LINK = path.join('..', '..', 'scores', 'score.dat');

// Files only where they are missing, as `make play` fills play/: what a player's games
// wrote is never replaced.
async function copyMissing(from, to) {
  await fs.mkdir(to, { recursive: true });
  for (const entry of await fs.readdir(from, { withFileTypes: true })) {
    const source = path.join(from, entry.name);
    const target = path.join(to, entry.name);
    if (entry.isDirectory()) {
      await copyMissing(source, target);
    } else if (entry.isFile()) {
      try {
        await fs.copyFile(source, target, fs.constants.COPYFILE_EXCL);
      } catch (err) {
        if (err.code !== 'EEXIST') throw err;
      }
    }
  }
}

// The shared table starts with its header, so that no game ever finds it empty: two games
// that both saw it empty would each write a header.
export async function ensureSharedScores(dataDir) {
  const file = sharedScoreFile(dataDir);
  await fs.mkdir(path.dirname(file), { recursive: true });
  try {
    await fs.writeFile(file, SCORE_HEADER, { flag: 'wx', mode: 0o644 });
  } catch (err) {
    if (err.code !== 'EEXIST') throw err;
  }
  return file;
}

async function linkScores(dir, log) {
  const link = path.join(dir, 'score.dat');
  let stat = null;
  try {
    stat = await fs.lstat(link);
  } catch (err) {
    if (err.code !== 'ENOENT') throw err;
  }
  if (stat && stat.isSymbolicLink()) {
    if ((await fs.readlink(link)) === SCORE_LINK) return;
    await fs.unlink(link);
  } else if (stat) {
    // A table of the player's own from before the server: theirs, never thrown away.
    log(`${link} is a file of its own, not the shared table: left as it is`);
    return;
  }
  await fs.symlink(SCORE_LINK, link);
}

export async function prepareStartDir({ dataDir, template }, name, log = () => {}) {
  const dir = playerDir(dataDir, name);
  await copyMissing(template, dir);
  await ensureSharedScores(dataDir);
  await linkScores(dir, log);
  return dir;
}
