// node src/main.js: the game server, set up from the environment (see the README).
import { fromEnv } from './config.js';
import { startServer } from './server.js';

function log(text) {
  console.log(`${new Date().toISOString()} ${text}`);
}

let server;
try {
  server = await startServer(fromEnv(), { log });
} catch (err) {
  console.error(`morvane server: ${err.message}`);
  process.exit(1);
}
console.log(`morvane server listening on ${server.url}`);

// Told to stop, the server hangs up every game and waits until each has saved.
let stopping = false;
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.on(signal, async () => {
    if (stopping) return;
    stopping = true;
    log(`${signal}: hanging up ${server.games.games.size} games`);
    await server.close();
    log('all games ended');
    process.exit(0);
  });
}
