// Players' character dumps (morgue/) and recordings (records/), listed and served read-only.
// A file is reached only by a player name that passes the check and a file name that is one
// of the names the listing itself found there: nothing a client sends becomes a path by itself.
import fs from 'node:fs/promises';
import path from 'node:path';

import { playerDir, validName } from './names.js';

export const KINDS = Object.freeze({
  morgue: { pattern: /\.txt$/, type: 'text/plain; charset=utf-8', download: false },
  records: { pattern: /\.(mrr|cast)$/, type: 'application/octet-stream', download: true },
});

// Names the game writes: the character's name, a date and a time. A name with a slash, a
// control character or a leading dot is never listed.
function listable(name, kind) {
  return KINDS[kind].pattern.test(name) && !name.startsWith('.') && !/[/\\\x00-\x1f\x7f]/.test(name);
}

async function regularFiles(dir, kind) {
  let entries;
  try {
    entries = await fs.readdir(dir, { withFileTypes: true });
  } catch (err) {
    if (err.code === 'ENOENT' || err.code === 'ENOTDIR') return [];
    throw err;
  }
  return entries
    .filter((e) => e.isFile() && listable(e.name, kind))
    .map((e) => e.name)
    .sort()
    .reverse();
}

export async function listPlayerFiles(dataDir, name) {
  const dir = playerDir(dataDir, name);
  const out = {};
  for (const kind of Object.keys(KINDS)) out[kind] = await regularFiles(path.join(dir, kind), kind);
  return out;
}

// Every player with a dump or a recording, by name.
export async function listAllFiles(dataDir) {
  let names;
  try {
    names = (await fs.readdir(path.join(dataDir, 'players'), { withFileTypes: true }))
      .filter((e) => e.isDirectory() && validName(e.name))
      .map((e) => e.name)
      .sort((a, b) => a.localeCompare(b));
  } catch (err) {
    if (err.code === 'ENOENT') return [];
    throw err;
  }
  const out = [];
  for (const name of names) {
    const files = await listPlayerFiles(dataDir, name);
    if (Object.values(files).some((list) => list.length)) out.push({ name, ...files });
  }
  return out;
}

// The path of a listed file, or null: the kind must be known, the player name valid, and the
// file name exactly one the listing gives.
export async function findPlayerFile(dataDir, name, kind, file) {
  if (!Object.hasOwn(KINDS, kind) || !validName(name) || typeof file !== 'string') return null;
  const dir = path.join(playerDir(dataDir, name), kind);
  const listed = await regularFiles(dir, kind);
  return listed.includes(file) ? path.join(dir, file) : null;
}
