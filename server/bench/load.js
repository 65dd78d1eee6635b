// The load benchmark (not a test): N players over loopback, each sending a key every 200 ms
// for two minutes; then the server is killed, and every game must have saved and be taken up
// by a new server. Reports processor time and memory of the server and of the games, and
// the time from a key to the screen's answer.
//   node bench/load.js [--players 100] [--seconds 120] [--interval 200] [--json FILE]
// MORVANE_GAME and MORVANE_TEMPLATE name the (optimised) game, as `make bench-serve` does.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { parseArgs } from 'node:util';

import { processStart, waitGone } from '../src/processes.js';
import { realGame, spawnServer, tempDir } from '../test/support/server.js';
import { cpuSeconds, memory } from './procstat.js';
import { gamePid, Player } from './player.js';

const { values: opts } = parseArgs({
  options: {
    players: { type: 'string', default: '100' },
    seconds: { type: 'string', default: '120' },
    interval: { type: 'string', default: '200' },
    json: { type: 'string' },
  },
});
const PLAYERS = Number(opts.players);
const SECONDS = Number(opts.seconds);
const INTERVAL = Number(opts.interval);

const { game, template } = realGame();
const dataDir = tempDir('morvane-bench-');
const env = {
  MORVANE_SERVER_DATA: dataDir,
  MORVANE_GAME: game,
  MORVANE_TEMPLATE: template,
  MORVANE_MAX_GAMES: String(PLAYERS),
  MORVANE_MAX_SOCKETS: String(PLAYERS * 2 + 10),
};
const names = Array.from({ length: PLAYERS }, (_, k) => `P${String(k + 1).padStart(3, '0')}`);

const say = (text) => console.log(`[${new Date().toISOString().slice(11, 19)}] ${text}`);

function percentile(sorted, p) {
  if (!sorted.length) return NaN;
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

// Runs `work` on every item, at most `width` at a time.
async function eachLimited(items, width, work) {
  const queue = [...items];
  await Promise.all(
    Array.from({ length: width }, async () => {
      while (queue.length) await work(queue.shift());
    }),
  );
}

function measure(serverPid, pids) {
  const games = pids.map((pid) => ({ cpu: cpuSeconds(pid), mem: memory(pid) }));
  return { server: { cpu: cpuSeconds(serverPid), mem: memory(serverPid) }, games };
}

const mib = (kib) => (kib / 1024).toFixed(1);

say(`${PLAYERS} players, a key every ${INTERVAL} ms for ${SECONDS} s, ${os.availableParallelism()} cores; data in ${dataDir}`);
const first = spawnServer(env);
const url = await first.url();
const players = names.map((name) => new Player(url, dataDir, name));

const t0 = Date.now();
await eachLimited(players, 20, (p) => p.start());
say(`${PLAYERS} characters made in ${((Date.now() - t0) / 1000).toFixed(1)} s`);
const pids = names.map((name) => gamePid(dataDir, name));

const before = measure(first.child.pid, pids);
const until = Date.now() + SECONDS * 1000;
// The players' keys are spread over the interval, as people's would be.
const peak = { server: 0, games: 0, gamesRss: 0 };
const sampler = setInterval(() => {
  const now = measure(first.child.pid, pids);
  peak.server = Math.max(peak.server, now.server.mem?.rss ?? 0);
  peak.games = Math.max(peak.games, now.games.reduce((sum, g) => sum + (g.mem?.pss ?? 0), 0));
  peak.gamesRss = Math.max(peak.gamesRss, now.games.reduce((sum, g) => sum + (g.mem?.rss ?? 0), 0));
}, 2000);
await Promise.all(
  players.map(async (p, k) => {
    await sleep((k * INTERVAL) / PLAYERS);
    await p.play(until, INTERVAL);
  }),
);
clearInterval(sampler);
const after = measure(first.child.pid, pids);
const elapsed = SECONDS + 0;

const latencies = players.flatMap((p) => p.latencies).sort((a, b) => a - b);
const unanswered = players.reduce((sum, p) => sum + p.unanswered, 0);
const serverCpu = after.server.cpu - before.server.cpu;
const gameCpu = after.games.reduce((sum, g, k) => sum + (g.cpu - before.games[k].cpu), 0);
const gamePss = after.games.reduce((sum, g) => sum + (g.mem?.pss ?? 0), 0);
const gameRss = after.games.reduce((sum, g) => sum + (g.mem?.rss ?? 0), 0);
const alive = after.games.filter((g) => g.mem).length;

// The server killed outright: each game must get its hang-up and save.
const starts = await Promise.all(pids.map((pid) => processStart(pid)));
first.child.kill('SIGKILL');
await first.exited;
const gone = await Promise.all(pids.map((pid, k) => waitGone(pid, starts[k], 120000)));
const saved = names.filter((name) => {
  const dir = path.join(dataDir, 'players', name);
  return fs.existsSync(path.join(dir, 'morvane', 'save', `${name}.sav`)) && !fs.existsSync(path.join(dir, 'running.mrv'));
});

say(`server killed: ${gone.filter(Boolean).length} games ended, ${saved.length} saved`);

const second = spawnServer(env);
const url2 = await second.url();
let resumed = 0;
const failures = [];
await eachLimited(names, 20, async (name) => {
  const p = new Player(url2, dataDir, name);
  try {
    await p.resume();
    resumed++;
  } catch (err) {
    failures.push(`${name}: ${err.message.split('\n')[0]}`);
  }
  await p.client.close();
});
second.child.kill('SIGTERM');
await second.exited;

const report = {
  players: PLAYERS,
  seconds: elapsed,
  intervalMs: INTERVAL,
  cores: os.availableParallelism(),
  keys: latencies.length,
  unanswered,
  latencyMs: {
    median: percentile(latencies, 50),
    p90: percentile(latencies, 90),
    p99: percentile(latencies, 99),
    max: latencies.at(-1),
  },
  server: {
    cpuPercent: (serverCpu / elapsed) * 100,
    rssMiB: Number(mib(after.server.mem.rss)),
    peakRssMiB: Number(mib(peak.server)),
  },
  games: {
    alive,
    cpuPercentEach: (gameCpu / elapsed / PLAYERS) * 100,
    cpuPercentAll: (gameCpu / elapsed) * 100,
    pssMiBEach: Number(mib(gamePss / PLAYERS)),
    rssMiBEach: Number(mib(gameRss / PLAYERS)),
    pssMiBAll: Number(mib(gamePss)),
    peakPssMiBAll: Number(mib(peak.games)),
    rssMiBAll: Number(mib(gameRss)),
  },
  totalMiB: Number(mib(after.server.mem.rss + gamePss)),
  perGameMiB: Number(mib((after.server.mem.rss + gamePss) / PLAYERS)),
  afterKill: { ended: gone.filter(Boolean).length, saved: saved.length, resumed, failures },
};

say('results');
console.log(`  keys answered        ${report.keys} (unanswered ${unanswered})`);
console.log(
  `  key to screen        median ${report.latencyMs.median.toFixed(2)} ms, p90 ${report.latencyMs.p90.toFixed(2)} ms, ` +
    `p99 ${report.latencyMs.p99.toFixed(2)} ms, max ${report.latencyMs.max.toFixed(2)} ms`,
);
console.log(
  `  server               ${report.server.cpuPercent.toFixed(1)} % of a core, ${report.server.rssMiB} MiB resident ` +
    `(peak ${report.server.peakRssMiB} MiB)`,
);
console.log(
  `  games (${alive} alive)     ${report.games.cpuPercentEach.toFixed(2)} % of a core each (${report.games.cpuPercentAll.toFixed(1)} % in all), ` +
    `${report.games.pssMiBEach} MiB each proportional (${report.games.rssMiBEach} MiB resident)`,
);
console.log(
  `  memory in all        ${report.totalMiB} MiB (server resident + games proportional; games' own resident sum ` +
    `${report.games.rssMiBAll} MiB), ${report.perGameMiB} MiB a game`,
);
console.log(
  `  server killed        ${report.afterKill.ended}/${PLAYERS} games ended, ${report.afterKill.saved} saved, ` +
    `${report.afterKill.resumed} taken up again by the next server`,
);
for (const failure of failures) console.log(`    ${failure}`);
if (opts.json) fs.writeFileSync(opts.json, `${JSON.stringify(report, null, 2)}\n`);
if (!process.env.BENCH_KEEP) fs.rmSync(dataDir, { recursive: true, force: true });
process.exit(0);
