#!/bin/sh
# Opens the game's real window on a virtual display, lets it play for two
# seconds of game time and checks that it launched its scene and drew a
# frame that a screenshot could read back.
set -eu
binary=$1
shot=$(mktemp /tmp/pedimora-window-XXXXXX.png)
trap 'rm -f "$shot"' EXIT

if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing (Debian package xvfb): tools/setup-debian installs it" >&2
  exit 1
fi
out=$(xvfb-run -a -s "-screen 0 1024x1024x24" "$binary" --until 2 --trace --screenshot "1:$shot")
echo "$out" | grep -q "^0.000 scene HelloWorld$" || { echo "no scene in the trace:"; echo "$out"; exit 1; }
[ -s "$shot" ] || { echo "no screenshot written"; exit 1; }

# A window lying on its side shows the game at 3:4 between bars, and its
# screenshot is of the game alone.
xvfb-run -a -s "-screen 0 1024x1024x24" "$binary" --until 2 --size 800x600 --screenshot "1:$shot" 2>/dev/null
file "$shot" | grep -q "PNG image data, 450 x 600" || { echo "not the game's 450x600: $(file "$shot")"; exit 1; }
echo "window opened, scene shown, screenshots written"
