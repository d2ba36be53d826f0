#!/usr/bin/env bash
# The window in a real X server without a window manager: full screen from
# the settings and with F covers the display and the game is laid out for
# it; a window moved and resized is where it was at the next start, and a
# kept place off the screen is not used. Screenshots go to BONKHEAD_SHOTS
# when set.
# Usage: e2e_window.sh BONKHEAD_BINARY SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/game_window.sh"

source_game_frame "$1" "$2"
PREFS=$WORK/data/prefs.cfg
cd "$WORK"

shot() { import -window root "$SHOTS/$1.png"; }
geometry() { xwininfo -id "$WID" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width/ {w=$NF} /Height/ {h=$NF} END {print w "x" h "+" x "+" y}'; }
placed() { [ "$(geometry)" = "$1" ]; }
quit_game() {
  key Escape
  for _ in $(seq 300); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not quit on Escape"
  wait "$GAME_PID" || fail "exit status $?: $(cat "$WORK/out.txt")"
  GAME_PID=""
}
# The sky's colour at a point of the screen, as r,g,b.
pixel() { convert "$SHOTS/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
# The start prompt is white and lies on the ground strip, centred: white
# pixels in the strip's middle row band, left and right of the centre.
prompt_centred() {
  local n
  n=$(convert "$SHOTS/$1.png" -crop "$2x$(($3 / 5))+0+$(($3 - $3 / 5))" -threshold 97% -format "%[fx:mean]" info:)
  awk -v n="$n" 'BEGIN { exit !(n > 0.005) }'
}

# Full screen saved, no window manager: the window covers the 1920 x 1080
# screen from the first frames, and the prompt is on its ground strip.
printf 'fullscreen = on\n' >"$PREFS"
start_game
eventually placed 1920x1080+0+0 || fail "full screen from the settings: $(geometry)"
# Taken until the game has drawn at its new size: on a loaded machine its
# first frames there may come late.
prompt_shown() { shot fullscreen-saved && prompt_centred fullscreen-saved 1920 1080; }
eventually prompt_shown || fail "no prompt on the ground strip at 1920 x 1080"
# F leaves full screen: back to a window of 1280 x 720.
key f
eventually placed 1280x720+0+0 || eventually placed 1280x720+320+180 || fail "F did not leave full screen: $(geometry)"
key f
eventually placed 1920x1080+0+0 || fail "F did not cover the screen again: $(geometry)"
quit_game
echo "full screen without a window manager: covers the display"

# A window resized and moved is opened the same at the next start.
printf 'fullscreen = off\n' >"$PREFS"
start_game
xdotool windowsize "$WID" 800 600
xdotool windowmove "$WID" 50 50
eventually placed 800x600+50+50 || fail "the window did not move: $(geometry)"
quit_game
grep -qx 'window_size = 800x600' "$PREFS" || fail "size not kept: $(cat "$PREFS")"
grep -qx 'window_position = 50,50' "$PREFS" || fail "place not kept: $(cat "$PREFS")"
start_game
eventually placed 800x600+50+50 || fail "not opened where it was: $(geometry)"
quit_game
echo "window size and place kept"

# A place off the screen is not used; the size still is.
printf 'window_size = 800x600\nwindow_position = 5000,5000\n' >"$PREFS"
start_game
sleep 1
g=$(geometry)
case $g in
  800x600+*) ;;
  *) fail "kept size not used: $g" ;;
esac
x=${g#*+}; y=${x#*+}; x=${x%%+*}
[ "$x" -lt 1920 ] && [ "$y" -lt 1080 ] || fail "opened off the screen: $g"
quit_game
echo "a place off the screen is not used"
echo "1 passed, 0 failed"
