#!/usr/bin/env bash
# A start that fails where there is a display says why in a message box as
# well as on standard output: a game started from a menu has no terminal.
# The printed lines stay as they were; the game ends, status 1, once the box
# is closed.
# Usage: e2e_start_failure.sh BONKHEAD_BINARY SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/game_window.sh"
source_game_frame "$1" "$2"

BONKHEAD_DATA_DIR="$WORK/missing" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$BIN" \
  >"$WORK/out.txt" 2>"$WORK/err.txt" </dev/null &
GAME_PID=$!

BOX=""
deadline=$((SECONDS + 60))
while [ -z "$BOX" ] && [ "$SECONDS" -lt "$deadline" ]; do
  # By its name in the window tree: SDL names the box in UTF-8 only, which
  # xdotool's name search does not read.
  BOX=$(xwininfo -root -tree | awk '/"Bonkhead could not start"/ {print $1; exit}')
  [ -n "$BOX" ] && break
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended without a message box: $(cat "$WORK/out.txt" "$WORK/err.txt")"
  sleep 0.1
done
[ -n "$BOX" ] || fail "no message box after 60 s: $(cat "$WORK/out.txt" "$WORK/err.txt")"

want="ERROR:  No game data in '$WORK/missing/' (BONKHEAD_DATA_DIR)
ERROR:  Could not find the game data; set BONKHEAD_DATA_DIR to its folder
ERROR:  Could not find the game's folders"
[ "$(cat "$WORK/out.txt")" = "$want" ] || fail "the printed lines changed: $(cat "$WORK/out.txt")"
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while its box was up"

# The box's one button answers Return.
xdotool key --window "$BOX" Return 2>/dev/null
status=0
for _ in $(seq 300); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
wait "$GAME_PID" || status=$?
GAME_PID=""
[ "$status" -eq 1 ] || fail "status $status after the box was closed, not 1"
[ "$(cat "$WORK/out.txt")" = "$want" ] || fail "the printed lines changed: $(cat "$WORK/out.txt")"
echo "PASS: the failed start's reason in a message box and on standard output"
