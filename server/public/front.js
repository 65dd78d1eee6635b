// The front page's lists: games in progress, the high scores, players' dumps and recordings.
// Everything from the server is set as text, never as markup.
function cell(row, text, className) {
  const td = row.insertCell();
  td.textContent = text ?? '';
  if (className) td.className = className;
  return td;
}

function idleText(seconds) {
  if (seconds < 60) return `${seconds} s`;
  if (seconds < 3600) return `${Math.floor(seconds / 60)} min`;
  return `${Math.floor(seconds / 3600)} h ${Math.floor((seconds % 3600) / 60)} min`;
}

async function getJson(address) {
  const res = await fetch(address, { cache: 'no-store' });
  if (!res.ok) throw new Error(`${address}: ${res.status}`);
  return res.json();
}

export async function showGames(watch) {
  const { games } = await getJson('/api/games');
  const body = document.getElementById('games-list');
  body.replaceChildren();
  for (const game of games) {
    const row = body.insertRow();
    cell(row, game.name);
    cell(row, game.level, 'number');
    cell(row, game.place);
    cell(row, idleText(game.idle), 'number');
    cell(row, game.watchers, 'number');
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = 'Watch';
    button.dataset.name = game.name;
    button.addEventListener('click', () => watch(game.name));
    row.insertCell().append(button);
  }
  document.getElementById('games-none').hidden = games.length > 0;
}

export async function showScores() {
  const table = await getJson('/api/scores');
  const body = document.getElementById('scores-list');
  body.replaceChildren();
  for (const game of table.games) {
    const row = body.insertRow();
    cell(row, game.rank, 'number');
    cell(row, game.score, 'number');
    cell(row, `${game.name} ${game.title}`.trim());
    cell(row, game.level, 'number');
    cell(row, game.moves, 'number');
    cell(row, game.killer);
    cell(row, new Date(game.when * 1000).toLocaleString());
  }
  const notes = [];
  if (table.total === 0) notes.push('No character has died yet.');
  if (table.total > table.games.length) notes.push(`The best ${table.games.length} of ${table.total} games.`);
  if (table.ignored) notes.push(`${table.ignored} edited or damaged records are left out.`);
  document.getElementById('scores-note').textContent = notes.join(' ');
}

function fileLink(player, kind, file) {
  const a = document.createElement('a');
  a.href = `/files/${encodeURIComponent(player)}/${kind}/${encodeURIComponent(file)}`;
  a.textContent = file;
  if (kind === 'records') a.download = file;
  return a;
}

export async function showFiles() {
  const { players } = await getJson('/api/files');
  const list = document.getElementById('files-list');
  list.replaceChildren();
  for (const player of players) {
    const item = document.createElement('li');
    const who = document.createElement('strong');
    who.textContent = player.name;
    item.append(who);
    for (const [kind, label] of [['morgue', 'dumps'], ['records', 'recordings']]) {
      if (!player[kind].length) continue;
      item.append(` ${label}: `);
      player[kind].forEach((file, k) => {
        if (k) item.append(', ');
        item.append(fileLink(player.name, kind, file));
      });
    }
    list.append(item);
  }
  document.getElementById('files-none').hidden = players.length > 0;
}
