#!/usr/bin/env bash
# Plays the real game in a real X window: starts Xvfb, sends real key
# presses with xdotool and checks screenshots of the intro, of play, of the
# game-over panel, of the restart, of a pause and of a night scene with its
# stars.
# Usage: e2e_xvfb.sh BONKHEAD_BINARY SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/game_window.sh"

source_game_frame "$1" "$2"
rm -f "$WORK/data/bh.dat"
printf '\x07\x00\x00\x00' >"$WORK/data/bh.dat"  # a best score of 7

cd "$WORK"
# x11 only: without it SDL quietly falls back to its offscreen driver when
# the display cannot be reached, and the test would wait for a window that
# never comes.
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$BIN" >"$WORK/out.txt" 2>"$WORK/err.txt" &
GAME_PID=$!

# A loaded machine (the rest of the suite runs beside this test) can take
# many seconds to bring the window up.
game_window "$GAME_PID" ||
  fail "no window titled Bonkhead with its icon on $DISPLAY: $(cat "$WORK/out.txt" "$WORK/err.txt" "$WORK/xvfb.txt"; xdotool search --name . 2>&1 | head -n3)"

shot() { import -window "$WID" "$SHOTS/$1.png"; }
# "r,g,b" of one pixel of a screenshot.
pixel() { convert "$SHOTS/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
# Number of pure white pixels in a region WxH+X+Y.
white_count() {
  convert "$SHOTS/$1.png" -crop "$2" +repage -fill black +opaque white -fill white -opaque white \
    -format "%[fx:int(mean*w*h+0.5)]" info:
}
# Whether the sky shows at (x, y): a star is one pixel, so one of three
# neighbours showing a sky colour is enough.
sky_at() {
  local i
  for i in 0 1 2; do
    case "$(pixel "$1" $(($2 + i)) "$3")" in 153,204,255 | 59,89,152) return 0 ;; esac
  done
  return 1
}
sky_of() {
  local p x
  for x in 2 4 6; do  # a star may sit on one of them
    p=$(pixel "$1" $x 2)
    case "$p" in
      153,204,255) echo day; return ;;
      59,89,152) echo night; return ;;
    esac
  done
  echo "other:$p"
}

geom=$(xdotool getwindowgeometry "$WID" | awk '/Geometry/ {print $2}')
[ "$geom" = "1280x720" ] || fail "window is $geom, not 1280x720"

# The mouse is free outside play: a pointer sent outside the window gets
# there. (Held in flight: e2e_openbox.sh, where a run is kept flying.)
pointer_after_move() {
  xdotool mousemove 1919 1079
  sleep 0.3
  xdotool getmouselocation | awk '{print $1 "," $2}'
}
sleep 1
free="x:1919,y:1079"
[ "$(pointer_after_move)" = "$free" ] || fail "the mouse is held on the intro"
echo "mouse: free on the intro"

shot intro
sky=$(sky_of intro)
case "$sky" in day | night) ;; *) fail "intro sky is $sky" ;; esac
# The credits box: black at alpha 192 over the sky.
box=$(pixel intro 330 40)
sky_at intro 330 40 && fail "no credits box on the intro"
echo "intro: $sky sky, credits box $box"

key space
sleep 0.5
shot play
# Without flapping the face falls to the ground and dies; the panel slides
# in, 32 pixels a frame, and rests at y 124..383 in a 720-high window:
# (500, 380) is its dark background near its bottom, (500, 390) sky below
# it, and its score column is white text. However long a loaded machine
# takes for the fall and the slide, the panel must come to rest there:
# watched until it does (no sliding position meets all three), or until
# the game is plainly stuck.
panel_at_rest() {
  shot dead
  panel=$(pixel dead 500 380)
  case "$panel" in 153,204,255 | 59,89,152) return 1 ;; esac
  sky_at dead 500 390 && [ "$(white_count dead 180x90+385+145)" -gt 50 ]
}
deadline=$((SECONDS + 120))
until panel_at_rest; do
  [ "$SECONDS" -lt "$deadline" ] ||
    fail "no game-over panel at rest (y 124..383) with its score text: pixel at (500,380) $panel"
  sleep 0.2
done
echo "game over: panel pixel $panel"

# The restart brings a new run that waits for its first press: the start
# prompt on the ground strip, the face hovering. Watched until the prompt
# shows; then, however long the wait, the face stays up (it would have
# landed within a second) and the panel does not come back.
# White pixels of the start prompt on the ground strip: the score "00" has
# some 900, the prompt many more.
ready_prompt() {
  shot ready
  [ "$(white_count ready 1280x144+0+576)" -gt 3000 ]
}
key space
deadline=$((SECONDS + 60))
until ready_prompt; do
  [ "$SECONDS" -lt "$deadline" ] || fail "no start prompt after the restart"
  sleep 0.2
done
sleep 2
shot restart
sky_at restart 500 360 || fail "the panel came back: the new run did not wait for the player"
[ "$(white_count restart 1280x144+0+576)" -gt 3000 ] || fail "the start prompt went away by itself"
[ "$(pointer_after_move)" = "$free" ] || fail "the mouse is held in get-ready"
echo "restart: a new run that waits, the mouse free"

# P pauses the waiting run (its face cannot land, so nothing races the
# key): the sign's white text shows over the dimmed scene, nothing moves,
# the mouse is free. P again resumes.
# Two shots half a second apart are the same and the mouse is free: the run
# is paused. $1 names the shots, $2 says when, for the failure.
expect_paused() {
  shot "$1"
  sleep 0.5
  shot "$1-later"
  local moved
  moved=$(compare -metric AE "$SHOTS/$1.png" "$SHOTS/$1-later.png" null: 2>&1 || true)
  [ "$moved" = 0 ] || fail "$moved pixels changed $2: not paused"
  [ "$(pointer_after_move)" = "$free" ] || fail "the mouse is not free $2"
}
# Key $1 resumes the run: the sign goes and the scene moves again.
resume_with() {
  key "$1"
  sleep 0.5
  shot resumed
  local moved
  moved=$(compare -metric AE "$SHOTS/$2-later.png" "$SHOTS/resumed.png" null: 2>&1 || true)
  [ "$moved" != 0 ] || fail "the run did not go on after $1"
}

key p
sleep 0.5
expect_paused paused "while paused"
# In the sky: the score digits on the ground are white too, and so are the
# stars at night (some 700, dimmed by the pause); the sign's text has 4800.
[ "$(white_count paused 1280x576+0+0)" -gt 2500 ] || fail "no pause sign"
resume_with p paused
echo "pause: sign shown, scene still, mouse free; P resumed"

# Hidden (unmapped, as a minimised window is), the game pauses and stays
# paused when the window is back and has the focus again; space resumes
# it. R first: a new run that waits, so the face is surely alive.
key r
xdotool windowunmap --sync "$WID"
sleep 0.5
xdotool windowmap --sync "$WID"
xdotool windowfocus --sync "$WID"
sleep 0.5
expect_paused back "after the window came back"
resume_with space back
echo "hidden: paused, still paused when back; space resumed"

# Reset until the scene is a night scene (one chance in four per reset),
# then count the stars in a corner of the sky no other layer reaches.
night=""
for _ in $(seq 60); do
  key r
  sleep 0.25
  shot scene
  if [ "$(sky_of scene)" = night ]; then night=yes; break; fi
done
[ -n "$night" ] || fail "no night scene in 60 resets"
stars=$(white_count scene 300x300+0+0)
[ "$stars" -gt 20 ] || fail "night sky shows only $stars white stars"
echo "night: $stars white stars in the top-left 300x300"
for _ in $(seq 60); do
  key r
  sleep 0.25
  shot scene
  [ "$(sky_of scene)" = day ] && break
done
[ "$(sky_of scene)" = day ] || fail "no day scene in 60 resets"
[ "$(white_count scene 300x300+0+0)" -eq 0 ] || fail "stars in a day sky"
echo "day: no stars"

# Escape pauses the waiting run that R left, and resumes it once paused (no
# stray Escape loses a run).
key Escape
sleep 0.5
kill -0 "$GAME_PID" 2>/dev/null || fail "Escape quit a live run"
expect_paused escaped "after Escape"
key Escape
sleep 0.5
kill -0 "$GAME_PID" 2>/dev/null || fail "Escape while paused quit"
# Paused again, the pause menu's "Quit", picked with Up (round from
# "Resume") and Enter, quits.
key p
sleep 0.5  # the pause's first frame is drawn before the shots compare
expect_paused menu "after P"
key Up
key Return
for _ in $(seq 50); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$GAME_PID" 2>/dev/null; then fail "the pause menu's Quit did not quit"; fi
wait "$GAME_PID" && status=0 || status=$?
GAME_PID=""
[ "$status" -eq 0 ] || fail "exit status $status; standard error: $(head -c 4000 "$WORK/err.txt")"
[ ! -s "$WORK/err.txt" ] || fail "the game wrote to standard error: $(cat "$WORK/err.txt")"
size=$(stat -c %s "$WORK/data/bh.dat")
[ "$size" -eq 4 ] || fail "score file is $size bytes"
echo "quit: status 0, score file kept ($(od -An -tx1 "$WORK/data/bh.dat"))"
echo "1 passed, 0 failed"
