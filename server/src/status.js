// The character's level and place, read off the game's status line
// ("NAME TITLE (lvl 3)" on the left, "DUNGEON Lvl:2 LEVEL NAME" on the right).
const STATUS = /\(lvl (\d+)\)\s+(\S.*\bLvl:-?\d+.*?)\s*$/;

export function readStatus(buffer, rows) {
  // From the bottom up: the status line sits below the map, whatever the terminal's height.
  for (let y = rows - 1; y >= 0; y--) {
    const line = buffer.getLine(y)?.translateToString(true) ?? '';
    const found = STATUS.exec(line);
    if (found) return { level: Number(found[1]), place: found[2] };
  }
  return { level: null, place: null };
}
