// A game in the page: xterm.js on the websocket, as the player (keys go to the game) or as a
// watcher (the screen only).
const FONT = { fontFamily: 'monospace', fontSize: 15 };

// The size in characters that fills the element, from the size of the cells drawn.
function fittingSize(term, element) {
  const screen = term.element.querySelector('.xterm-screen');
  const cellWidth = screen.offsetWidth / term.cols;
  const cellHeight = screen.offsetHeight / term.rows;
  if (!cellWidth || !cellHeight) return { cols: term.cols, rows: term.rows };
  return {
    cols: Math.floor(element.clientWidth / cellWidth),
    rows: Math.floor(element.clientHeight / cellHeight),
  };
}

// { close() }; `show(text)` tells the person what happens, `ended()` comes once at the end.
export function openSession({ element, mode, name, password, show, ended }) {
  const playing = mode === 'play';
  const term = new window.Terminal({
    ...FONT,
    cols: 80,
    rows: 25,
    scrollback: 0,
    disableStdin: !playing,
    theme: { background: '#000000' },
  });
  term.open(element);
  let size = fittingSize(term, element);
  const scheme = location.protocol === 'https:' ? 'wss' : 'ws';
  const ws = new WebSocket(`${scheme}://${location.host}/ws`);
  let finished = false;

  const send = (message) => {
    if (ws.readyState === WebSocket.OPEN) ws.send(JSON.stringify(message));
  };
  const finish = () => {
    if (finished) return;
    finished = true;
    window.removeEventListener('resize', refit);
    ended();
  };

  if (playing) {
    term.resize(Math.max(size.cols, 1), Math.max(size.rows, 1));
    term.onData((data) => send({ type: 'input', data }));
  }
  let refitTimer = null;
  function refit() {
    clearTimeout(refitTimer);
    refitTimer = setTimeout(() => {
      const now = fittingSize(term, element);
      if (now.cols === size.cols && now.rows === size.rows) return;
      size = now;
      send({ type: 'resize', cols: now.cols, rows: now.rows });
      term.resize(now.cols, now.rows);
    }, 150);
  }
  if (playing) window.addEventListener('resize', refit);

  ws.addEventListener('open', () => {
    if (playing) send({ type: 'login', name, password, cols: size.cols, rows: size.rows });
    else send({ type: 'watch', name });
  });
  ws.addEventListener('message', (event) => {
    const msg = JSON.parse(event.data);
    switch (msg.type) {
      case 'output':
        term.write(msg.data);
        break;
      case 'screen':
        term.reset();
        term.resize(msg.cols, msg.rows);
        term.write(msg.data);
        break;
      case 'resize':
        // The size the game has: a resize refused, or the largest one the server gives.
        term.resize(msg.cols, msg.rows);
        break;
      case 'playing':
        show(msg.registered ? `Welcome, ${msg.name}: your name is registered.` : '');
        term.focus();
        break;
      case 'watching':
        show(`Watching ${msg.name}: your keys do not reach the game.`);
        break;
      case 'notice':
      case 'error':
        show(msg.text);
        break;
      case 'exit':
        show(playing ? 'The game has ended.' : 'The game you watched has ended.');
        break;
      default:
        break;
    }
  });
  ws.addEventListener('close', finish);
  return {
    close() {
      ws.close();
      term.dispose();
      finish();
    },
    get terminal() {
      return term;
    },
  };
}
