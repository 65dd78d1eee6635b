// Waiting for what must come, never for a time: a loaded machine of two cores runs the game
// under the sanitizers, so a wait gives up only after a long time.
import { setTimeout as sleep } from 'node:timers/promises';

export const WAIT_MS = 60000;

export async function waitUntil(what, check, ms = WAIT_MS) {
  const until = Date.now() + ms;
  for (;;) {
    const got = await check();
    if (got) return got;
    if (Date.now() > until) throw new Error(`gave up waiting for ${what}`);
    await sleep(20);
  }
}
