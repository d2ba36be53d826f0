#!/usr/bin/env bash
# The settings through the real game in a real X window: M, S, F and the
# volume keys pressed with xdotool land in data/prefs.cfg at once, and a run started with -m
# leaves the saved music and effects alone. Screenshots of the notes go to BONKHEAD_SHOTS when set.
# Usage: e2e_settings.sh BONKHEAD_BINARY SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/game_window.sh"

source_game_frame "$1" "$2"
PREFS=$WORK/data/prefs.cfg
cd "$WORK"

shot() { import -window "$WID" "$SHOTS/$1.png"; }
geometry() { xdotool getwindowgeometry "$WID" | awk '/Geometry/ {print $2}'; }

saved() { grep -qx "$1" "$PREFS" 2>/dev/null; }
sized() { [ "$(geometry)" = "$1" ]; }

quit_game() {
  key Escape
  for _ in $(seq 300); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not quit on Escape"
  wait "$GAME_PID" && status=0 || status=$?
  GAME_PID=""
  [ "$status" -eq 0 ] || fail "exit status $status: $(cat "$WORK/out.txt" "$WORK/err.txt")"
  [ ! -s "$WORK/err.txt" ] || fail "the game wrote to standard error: $(cat "$WORK/err.txt")"
}

start_game
sized 1280x720 || fail "first start in a $(geometry) window"
key m
eventually saved "music = off" || fail "M was not saved: $(cat "$PREFS" 2>&1)"
shot note-music
key s
eventually saved "sounds = off" || fail "S was not saved: $(cat "$PREFS")"
shot note-sounds
# Minus and plus of the main row and of the keypad, and '=' for plus.
key minus
eventually saved "music_volume = 90" && saved "effects_volume = 90" || fail "minus was not saved: $(cat "$PREFS")"
key minus
key KP_Subtract
eventually saved "music_volume = 70" && saved "effects_volume = 70" || fail "keypad minus was not saved: $(cat "$PREFS")"
shot note-volume
key KP_Add
eventually saved "music_volume = 80" && saved "effects_volume = 80" || fail "keypad plus was not saved: $(cat "$PREFS")"
key equal
eventually saved "music_volume = 90" && saved "effects_volume = 90" || fail "'=' was not saved: $(cat "$PREFS")"
key f
eventually saved "fullscreen = on" || fail "F was not saved: $(cat "$PREFS")"
key g
eventually saved "mouse_capture = off" || fail "G was not saved: $(cat "$PREFS")"
# Xvfb runs no window manager to carry out the switch: the game covers the
# screen itself (e2e_window.sh checks how).
shot note-fullscreen
quit_game
echo "M, S, volume, F, G saved: $(grep -v '^#' "$PREFS" | paste -sd' ')"

printf 'music = on\nsounds = on\nfullscreen = on\n' >"$PREFS"
cp "$PREFS" "$WORK/before"
start_game -m
sleep 1
cmp -s "$PREFS" "$WORK/before" || fail "-m rewrote the file: $(cat "$PREFS")"
key f
eventually saved "fullscreen = off" || fail "F in a -m run was not saved: $(cat "$PREFS")"
saved "music = on" && saved "sounds = on" || fail "-m saved its silence: $(cat "$PREFS")"
quit_game
echo "-m: the saved music and effects kept"
echo "1 passed, 0 failed"
