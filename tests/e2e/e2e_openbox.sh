#!/usr/bin/env bash
# A run in a real window under a window manager (openbox), kept in the air
# by the game's autopilot: the mouse is held only while the run flies,
# Escape pauses it, P resumes into a run that waits for a flap, and a
# maximise or F keeps the run (its pipes, paused with the sign) instead of
# starting a new one. Escape while paused does not quit; Q does. The held
# run shows its prompt in the ground strip.
# Usage: e2e_openbox.sh BONKHEAD_BINARY SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/game_window.sh"

source_game_frame "$1" "$2"
start_openbox

cd "$WORK"
# A fixed seed: the same course every time, which the autopilot flies.
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$WORK/config" BONKHEAD_SEED=11 BONKHEAD_AUTOPILOT=1 \
  "$BIN" >"$WORK/out.txt" 2>"$WORK/err.txt" &
GAME_PID=$!
game_window "$GAME_PID" ||
  fail "no window titled Bonkhead on $DISPLAY (game $(kill -0 "$GAME_PID" 2>/dev/null && echo running || echo gone)): $(cat "$WORK/out.txt" "$WORK/err.txt" "$WORK/openbox.txt")"

shot() { import -window "$WID" "$SHOTS/ob-$1.png"; }
free="x:1919,y:1079"
pointer_after_move() {
  xdotool mousemove 1919 1079
  sleep 0.3
  xdotool getmouselocation | awk '{print $1 "," $2}'
}
# Waits (a loaded machine can lag a second or more) until the pointer is
# held in the window ($1 = held) or free ($1 = free).
wait_pointer() {
  local deadline=$((SECONDS + 20)) at
  while :; do
    at=$(pointer_after_move)
    if [ "$1" = free ]; then [ "$at" = "$free" ] && return 0; else [ "$at" != "$free" ] && return 0; fi
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}
# Two shots half a second apart are the same: nothing moves.
expect_still() {
  shot "$1"
  sleep 0.5
  shot "$1-later"
  local moved
  moved=$(compare -metric AE "$SHOTS/ob-$1.png" "$SHOTS/ob-$1-later.png" null: 2>&1 || true)
  [ "$moved" = 0 ] || fail "$moved pixels changed $2"
}
# White pixels in the sky: the pause sign's text (some 4800), against a
# few hundred stars at night.
sign_shown() {
  [ "$(convert "$SHOTS/ob-$1.png" -crop 100%x75%+0+0 +repage -fill black +opaque white -fill white -opaque white \
    -format "%[fx:int(mean*w*h+0.5)]" info:)" -gt 2500 ]
}
# Pixels of the red pipes (red well above green), counted on a quarter of
# the picture: a new run has none on screen.
pipe_pixels() {
  convert "$SHOTS/ob-$1.png" -sample 25% -fx "r - g > 0.3" -format "%[fx:int(mean*w*h+0.5)]" info:
}
# White pixels in the ground strip (the lowest fifth): the score's digits,
# or a prompt and the line of keys under it.
strip_white() {
  convert "$SHOTS/ob-$1.png" -gravity south -crop 100%x20%+0+0 +repage -fill black +opaque white -fill white \
    -opaque white -format "%[fx:int(mean*w*h+0.5)]" info:
}
alive() { kill -0 "$GAME_PID" 2>/dev/null; }
geometry() { xdotool getwindowgeometry "$WID" | awk '/Geometry/ {print $2}'; }
# Waits until the window's size is ($1 =) or is not ($1 !=) $2.
wait_geometry() {
  local deadline=$((SECONDS + 30))
  until [ "$(geometry)" "$1" "$2" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the window stayed $(geometry)"
    sleep 0.2
  done
}
# The autopilot says so if the face dies; a dead face would make every
# check below about the panel instead.
flying_still() { ! grep -q "the face died" "$WORK/out.txt"; }

sleep 1
[ "$(pointer_after_move)" = "$free" ] || fail "the mouse is held on the intro"
xdotool windowfocus --sync "$WID" || true
key space
# The pause and its resume come before the first pair reaches the face
# (some 6 s after the start): the resuming flap, which the autopilot did
# not choose, then meets open sky rather than a pipe's lip.
sleep 1.5
flying_still || fail "the autopilot died: $(cat "$WORK/out.txt")"
wait_pointer held || fail "the mouse is free in flight"
echo "flight: the mouse held"

key Escape
sleep 0.5
alive || fail "Escape quit a flying run"
expect_still escape "after Escape: not paused"
sign_shown escape || fail "no pause sign after Escape"
wait_pointer free || fail "the mouse is held while paused"
key p
sleep 0.5
expect_still held "after P resumed: the run went on without a flap"
sign_shown held-later && fail "the sign stayed after P resumed"
# The held run says so: its prompt in the ground strip, where the score was.
score_white=$(strip_white escape)
held_white=$(strip_white held)
[ "$held_white" -gt $((3 * score_white + 1000)) ] ||
  fail "no prompt in the held run's ground strip ($held_white white pixels against the score's $score_white)"
[ "$(pointer_after_move)" = "$free" ] || fail "the mouse is held before the flap"
xdotool windowfocus --sync "$WID" || true
key space
wait_pointer held || fail "the mouse is free after the flap"
# The autopilot flies on through the first pairs.
sleep 7
flying_still || fail "the autopilot died after the resume: $(cat "$WORK/out.txt")"
echo "Escape: paused; P: held still and the mouse free; space: flying, the mouse held"

pipes_before=$(shot before && pipe_pixels before)
[ "$pipes_before" -gt 500 ] || fail "no pipes in flight ($pipes_before)"
wmctrl -i -r "$WID" -b add,maximized_vert,maximized_horz
wait_geometry != 1280x720
sleep 1
expect_still max "after a maximise: not paused"
sign_shown max || fail "no pause sign after a maximise"
[ "$(pipe_pixels max)" -gt 500 ] || fail "the pipes are gone after a maximise: a new run"
echo "maximise: $(geometry), the run kept and paused"

key f
wait_geometry = 1920x1080
# F's note ("Full screen on") fades out within 1.5 s.
sleep 2
expect_still full "after F while paused: not paused"
sign_shown full || fail "no pause sign after F"
[ "$(pipe_pixels full)" -gt 500 ] || fail "the pipes are gone after F: a new run"
echo "F while paused: full screen, the run kept and paused"

# Escape while paused resumes (the held run may then go on at once, flown
# by the autopilot, or pause again as the window manager moves the focus
# after full screen): what counts is that the game lives on. Q quits.
key Escape
sleep 1
alive || fail "Escape while paused quit"
key q
for _ in $(seq 50); do alive || break; sleep 0.1; done
alive && fail "Q did not quit"
wait "$GAME_PID" && status=0 || status=$?
GAME_PID=""
[ "$status" -eq 0 ] || fail "exit status $status: $(head -c 4000 "$WORK/err.txt")"
echo "Escape while paused: no quit; Q: quit"
echo "1 passed, 0 failed"
