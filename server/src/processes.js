// Whether a process of an earlier server still runs: a pid with its start time from /proc, so
// that a pid used again by another process is not taken for the game.
import fs from 'node:fs/promises';
import { setTimeout as sleep } from 'node:timers/promises';

export async function processStart(pid) {
  try {
    const stat = await fs.readFile(`/proc/${pid}/stat`, 'utf8');
    // The name in parentheses may hold blanks; the fields after it do not.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return Number(fields[19]);
  } catch {
    return null;
  }
}

async function alive(pid, start) {
  // Without its start time the game had ended before its pid was written down.
  if (!Number.isInteger(pid) || pid <= 0 || !Number.isFinite(start) || start === 0) return false;
  const now = await processStart(pid);
  if (now === null) return false;
  // A zombie has ended its work: only its parent's wait is missing.
  const state = await fs.readFile(`/proc/${pid}/stat`, 'utf8').catch(() => '');
  if (state.slice(state.lastIndexOf(')') + 2).startsWith('Z')) return false;
  return now === start;
}

// True once the process is gone (or was never there); false if it outlives `ms`.
export async function waitGone(pid, start, ms) {
  const until = Date.now() + ms;
  while (await alive(pid, start)) {
    if (Date.now() > until) return false;
    await sleep(100);
  }
  return true;
}

// The processes working anywhere inside `dir` (a game moves between its start directory's
// folders); those of other users, which /proc does not show, are not seen.
export async function processesIn(dir) {
  const root = await fs.realpath(dir).catch(() => dir);
  const found = [];
  for (const name of await fs.readdir('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const cwd = await fs.readlink(`/proc/${name}/cwd`).catch(() => null);
    if (cwd && (cwd === root || cwd.startsWith(`${root}/`))) found.push(Number(name));
  }
  return found;
}
