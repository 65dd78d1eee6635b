// The page: the front page with its lists, or one game in the terminal view.
import { showFiles, showGames, showScores } from './front.js';
import { openSession } from './terminal.js';

const front = document.getElementById('front');
const view = document.getElementById('session');
const message = document.getElementById('session-message');
const leave = document.getElementById('leave');
let session = null;
let refresh = null;

function report(err) {
  document.getElementById('login-message').textContent = `The server did not answer: ${err.message}`;
}

function showFront() {
  view.hidden = true;
  front.hidden = false;
  Promise.all([showGames(watch), showScores(), showFiles()]).catch(report);
  refresh = setInterval(() => showGames(watch).catch(report), 5000);
}

function start(mode, name, password) {
  clearInterval(refresh);
  front.hidden = true;
  view.hidden = false;
  message.textContent = '';
  document.getElementById('session-title').textContent = mode === 'play' ? `Playing as ${name}` : `Watching ${name}`;
  leave.textContent = 'Leave';
  const element = document.getElementById('terminal');
  element.replaceChildren();
  session = openSession({
    element,
    mode,
    name,
    password,
    show: (text) => {
      message.textContent = text;
    },
    // The last screen and the reason stay until the person goes back.
    ended: () => {
      leave.textContent = 'Back to the front page';
    },
  });
}

function watch(name) {
  start('watch', name);
}

leave.addEventListener('click', () => {
  session?.close();
  session = null;
  showFront();
});

document.getElementById('login').addEventListener('submit', (event) => {
  event.preventDefault();
  const name = document.getElementById('name').value;
  const password = document.getElementById('password');
  start('play', name, password.value);
  password.value = '';
});

showFront();
