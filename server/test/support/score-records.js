// Score records written byte by byte as the game stores them, for tables made in a test.
export const HEADER = Buffer.from([0x07, 0x80, 0x01, 0x00]);

export function scoreRecord({ name, score, moves, when, level = 7, killer = 'a troll', edited = false }) {
  const rec = Buffer.alloc(308);
  rec.write(name, 0, 'latin1');
  rec.write('the Adventurer', 21, 'latin1');
  rec.write('Local', 52, 'latin1');
  rec.write(killer, 63, 'latin1');
  rec.writeInt32LE(score, 268);
  rec.writeUInt32LE(when, 272);
  rec.writeUInt32LE(moves, 280);
  rec[304] = level;
  rec[305] = 1; // male
  // From a fixed seed, each byte but the check value's own, added to the value turned left by 5.
  let h = 0x4d52560b;
  for (let k = 0; k < rec.length; k++) {
    if (k < 264 || k >= 268) h = (((h << 5) >>> 0) + (h >>> 27) + rec[k]) >>> 0;
  }
  rec.writeUInt32LE(h, 264);
  if (edited) rec[268] = 0x7f;
  return rec;
}

export function scoreFile(records, tail = Buffer.alloc(0)) {
  return Buffer.concat([HEADER, ...records.map(scoreRecord), tail]);
}
