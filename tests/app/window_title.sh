#!/bin/sh
# Opens the game's real window on a virtual display and finds it among the
# display's windows by its title, the game's name, while the game plays.
set -eu
binary=$1

for tool in xvfb-run xwininfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing (Debian packages xvfb, x11-utils): tools/setup-debian installs it" >&2
    exit 1
  fi
done
# Inside the display: the window is looked for as long as the game runs.
xvfb-run -a -s "-screen 0 1024x1024x24" sh -c '
  "$1" --until 3 >/dev/null &
  game=$!
  seen=""
  while kill -0 "$game" 2>/dev/null; do
    windows=$(xwininfo -root -tree)
    case "$windows" in *"\"Pedimora\": "*) wait "$game"; exit 0 ;; esac
    case "$windows" in *" 0 children."*) ;; *) seen=$windows ;; esac  # the last with a window
    sleep 0.1
  done
  echo "no window titled \"Pedimora\" while the game ran; the windows were:"
  echo "$seen"
  exit 1
' window_title "$binary"
echo "the window is titled Pedimora"
