#!/bin/sh
# Says which of the tools named (node, npm, chromium) are missing, and fails if any is:
# the server's tests are never skipped for want of them.
missing=""
for tool in "$@"; do
  case "$tool" in
    node)
      if ! command -v node >/dev/null 2>&1; then
        missing="$missing
  node: Node.js 20 or later (Debian: apt-get install nodejs)"
      elif ! node -e 'process.exit(Number(process.versions.node.split(".")[0]) >= 20 ? 0 : 1)'; then
        missing="$missing
  node: Node.js 20 or later; this one is $(node --version)"
      fi ;;
    npm)
      command -v npm >/dev/null 2>&1 || missing="$missing
  npm: the Node.js package manager (Debian: apt-get install npm)" ;;
    chromium)
      if [ -n "$CHROMIUM" ]; then
        [ -x "$CHROMIUM" ] || missing="$missing
  chromium: CHROMIUM=$CHROMIUM is not a program"
      elif ! command -v chromium >/dev/null 2>&1 && ! command -v chromium-browser >/dev/null 2>&1; then
        missing="$missing
  chromium: for the browser test (Debian: apt-get install chromium; or set CHROMIUM to its path)"
      fi ;;
    *) echo "need.sh: no check for $tool" >&2; exit 2 ;;
  esac
done
if [ -n "$missing" ]; then
  echo "Missing for the game server:$missing" >&2
  exit 1
fi
