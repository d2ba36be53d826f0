#!/usr/bin/env bash
# The window under a window manager (openbox) on a 2560 x 1440 screen: it
# opens where it was left, start after start, with the size of its inside
# kept; maximised (2560 x 1421 or so, the title bar takes the rest) it
# plays the 1280 x 720 world twice as large rather than a huge world at
# 1x. Screenshots go to BONKHEAD_SHOTS when set.
# Usage: e2e_openbox_place.sh BONKHEAD_BINARY SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/game_window.sh"

SCREEN=2560x1440 source_game_frame "$1" "$2"
PREFS=$WORK/data/prefs.cfg
start_openbox
cd "$WORK"

# The inside of the window, as WxH+X+Y on the screen.
geometry() { xwininfo -id "$WID" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width/ {w=$NF} /Height/ {h=$NF} END {print w "x" h "+" x "+" y}'; }
quit_game() {
  key q
  for _ in $(seq 300); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not quit on Q"
  wait "$GAME_PID" || fail "exit status $?: $(cat "$WORK/out.txt")"
  GAME_PID=""
}
# Waits until the window has stopped moving (the window manager places it
# a moment after it shows) and prints where it is.
settled() {
  local last="" now
  for _ in $(seq 100); do
    now=$(geometry)
    [ "$now" = "$last" ] && break
    last=$now
    sleep 0.3
  done
  echo "$last"
}
near() { # near A B: the two places within 2 px of each other
  local a=${1#*+} b=${2#*+}
  awk -v ax="${a%+*}" -v ay="${a#*+}" -v bx="${b%+*}" -v by="${b#*+}" \
    'BEGIN { dx = ax - bx; dy = ay - by; exit !(dx <= 2 && dx >= -2 && dy <= 2 && dy >= -2) }'
}

# The first start: the window moved and made smaller by the player.
start_game
settled >/dev/null
xdotool windowsize "$WID" 1000 600
xdotool windowmove "$WID" 300 200
sleep 1
left=$(settled)
case $left in 1000x600+*) ;; *) fail "the window was not resized: $left" ;; esac
quit_game
grep -qx 'window_size = 1000x600' "$PREFS" || fail "the inside's size not kept: $(cat "$PREFS")"
echo "left at $left"

# Ten starts: each opens where the last was left, without a creep.
for i in $(seq 10); do
  start_game
  at=$(settled)
  case $at in 1000x600+*) ;; *) fail "start $i opened at another size: $at" ;; esac
  near "$at" "$left" || fail "start $i opened at $at, left at $left"
  quit_game
done
echo "ten starts, all within 2 px of $left"

# Maximised: the world's scale is 2, so the intro's face is drawn 128
# pixels wide (its 64 at scale 1 would leave half as many face pixels).
start_game
wmctrl -i -r "$WID" -b add,maximized_vert,maximized_horz
for _ in $(seq 100); do [ "$(settled)" != "${left%%+*}+${left#*+}" ] && break; sleep 0.2; done
max=$(settled)
w=${max%%x*}
h=${max#*x}; h=${h%%+*}
[ "$w" -eq 2560 ] && [ "$h" -lt 1440 ] && [ "$h" -ge 1280 ] || fail "not maximised below a title bar: $max"
sleep 1
import -window "$WID" "$SHOTS/maximised.png"
# The face's yellow (red and green high, blue low) at the window's centre.
face=$(convert "$SHOTS/maximised.png" -crop "400x400+$((w / 2 - 200))+$((h / 2 - 200))" +repage \
  -fx "r > 0.8 && g > 0.6 && b < 0.4" -format "%[fx:int(mean*w*h+0.5)]" info:)
[ "$face" -gt 4000 ] || fail "the face is small at $max: $face face pixels (scale 1?)"
quit_game
echo "maximised at $max: scale 2 ($face face pixels)"
echo "1 passed, 0 failed"
