// The shared high-score table, read as the game reads it: a four-byte header, then records
// of 308 bytes, each with a check value; records that fail it are counted, not shown.
import fs from 'node:fs/promises';

import { SCORE_HEADER } from './startdir.js';

const RECORD = 308;
const CHECK_AT = 264;
const CHECK_SEED = 0x4d52560b;
// The text fields: offset and width, each ended inside its width.
const TEXTS = { name: [0, 21], title: [21, 31], place: [52, 11], killer: [63, 201] };

function checkValue(image) {
  let h = CHECK_SEED;
  for (let k = 0; k < RECORD; k++) {
    if (k >= CHECK_AT && k < CHECK_AT + 4) continue;
    h = (((h << 5) >>> 0) + (h >>> 27) + image[k]) >>> 0;
  }
  return h;
}

function text(image, [at, width]) {
  const field = image.subarray(at, at + width - 1);
  const end = field.indexOf(0);
  return field.subarray(0, end < 0 ? field.length : end).toString('latin1');
}

function decode(image) {
  const record = {};
  for (const [key, field] of Object.entries(TEXTS)) record[key] = text(image, field);
  return Object.assign(record, {
    checksum: image.readUInt32LE(264),
    score: image.readInt32LE(268),
    when: image.readUInt32LE(272),
    money: image.readUInt32LE(276),
    moves: image.readUInt32LE(280),
    dungeons: image.readUInt16LE(290),
    levels: image.readUInt16LE(292),
    kills: image.readUInt16LE(294),
    level: image.readUInt8(304),
  });
}

// Higher score first, then more turns, then the later game; ties keep the file's order.
function compare(a, b) {
  return b.score - a.score || b.moves - a.moves || b.when - a.when;
}

// { games: ranked valid records, ignored }; a file that is no score table holds none.
export function parseScores(bytes) {
  const out = { games: [], ignored: 0 };
  if (bytes.length < SCORE_HEADER.length || !bytes.subarray(0, 4).equals(SCORE_HEADER)) return out;
  let at = SCORE_HEADER.length;
  for (; bytes.length - at >= RECORD; at += RECORD) {
    const image = bytes.subarray(at, at + RECORD);
    const record = decode(image);
    if (record.checksum === checkValue(image)) out.games.push(record);
    else out.ignored++;
  }
  if (at < bytes.length) out.ignored++;
  out.games.sort(compare);
  out.games.forEach((record, k) => {
    record.rank = k + 1;
    delete record.checksum;
  });
  return out;
}

export async function readScores(file, limit = 100) {
  let bytes;
  try {
    bytes = await fs.readFile(file);
  } catch (err) {
    if (err.code === 'ENOENT') return { games: [], ignored: 0, total: 0 };
    throw err;
  }
  const table = parseScores(bytes);
  return { games: table.games.slice(0, limit), ignored: table.ignored, total: table.games.length };
}
