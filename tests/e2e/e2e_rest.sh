#!/usr/bin/env bash
# A game at rest costs next to nothing: the real game in a real X window,
# its CPU time (all threads) measured in one run over a stretch of play, of
# a pause and of a hidden window, and of a hidden intro; then, in a second
# game that nobody flies, of the panel at rest over the dead face. Paused,
# and on the panel at rest, it must use at most a tenth of what play used;
# hidden at most 2 % of a core. The picture stays what it was: the paused
# window drawn again after it was hidden is the same to the pixel, and a
# press on the panel at rest still restarts.
# Usage: e2e_rest.sh BONKHEAD_BINARY SOURCE_DIR PRESENT_COUNTER
set -euo pipefail
. "$(dirname "$0")/game_window.sh"

source_game_frame "$1" "$2"
COUNTER=$(readlink -f "$3")
rm -f "$WORK/data/bh.dat" "$WORK/data/prefs.cfg"
SECONDS_EACH=${REST_SECONDS:-4}
TICK=$(getconf CLK_TCK)

cd "$WORK"
BONKHEAD_SEED=1 BONKHEAD_AUTOPILOT=1 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy BONKHEAD_PRESENT_LIVE="$WORK/frames" \
  LD_PRELOAD="$COUNTER" "$BIN" >"$WORK/out.txt" 2>"$WORK/err.txt" &
GAME_PID=$!
game_window "$GAME_PID" || fail "no game window: $(cat "$WORK/out.txt" "$WORK/err.txt")"

frames_now() {
  local n
  n=$(od -An -t d8 -N8 "$WORK/frames" 2>/dev/null | tr -d ' ')
  echo "${n:-0}"
}
cpu_ticks() { cut -d')' -f2- "/proc/$GAME_PID/stat" | awk '{print $12 + $13}'; }
alive() { kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended: $(cat "$WORK/out.txt" "$WORK/err.txt")"; }

# Waits until the game has presented $1 more frames than it had, or than
# $2 when given (a count taken before what makes it draw: the frame may come
# before this is called).
wait_frames() {
  local from=${2:-$(frames_now)}
  while [ "$(frames_now)" -lt "$((from + $1))" ]; do
    alive
    sleep 0.05
  done
}

# Waits until the game has presented no frame for a whole second: it rests.
wait_rest() {
  local before after deadline=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$deadline" ]; do
    alive
    before=$(frames_now)
    sleep 1
    after=$(frames_now)
    [ "$before" = "$after" ] && return 0
  done
  fail "the game never stopped drawing ($1)"
}

# Share of one core, in percent, over SECONDS_EACH seconds.
cpu_share() {
  local a b t0 t1
  a=$(cpu_ticks)
  t0=$(date +%s.%N)
  sleep "$SECONDS_EACH"
  b=$(cpu_ticks)
  t1=$(date +%s.%N)
  awk -v a="$a" -v b="$b" -v t0="$t0" -v t1="$t1" -v tick="$TICK" 'BEGIN {printf "%.2f\n", 100 * (b - a) / tick / (t1 - t0)}'
}

shot() { import -window "$WID" "$WORK/$1.png"; }

# The intro hidden: nothing to see, nothing drawn.
wait_frames 30
xdotool windowunmap --sync "$WID"
wait_rest "hidden intro"
intro_hidden=$(cpu_share)
shown_at=$(frames_now)
xdotool windowmap --sync "$WID"
# Without a window manager nothing gives the shown window the focus back,
# and an intro without the focus stands still: the player clicks into it.
xdotool windowfocus --sync "$WID" || true
wait_frames 30 "$shown_at"

# Play: the autopilot flies the face through the gaps.
xdotool key --window "$WID" space
wait_frames 60
play=$(cpu_share)
frames_before_pause=$(frames_now)

xdotool key --window "$WID" p
wait_rest "paused"
paused=$(cpu_share)
# Taken once the pause has surely come: a frame late under load is no pause.
shot paused-before

xdotool windowunmap --sync "$WID"
wait_rest "paused and hidden"
hidden=$(cpu_share)
shown_at=$(frames_now)
xdotool windowmap --sync "$WID"
# Shown again, the paused picture is drawn again.
wait_frames 1 "$shown_at"
wait_rest "paused after being shown"
shot paused-after

[ "$(frames_now)" -gt "$frames_before_pause" ] || fail "no frame drawn after the pause"

# The panel: a game that nobody flies starts, its face falls to the ground
# and dies, the panel slides in and the face stops tilting.
kill "$GAME_PID"
wait "$GAME_PID" || true
BONKHEAD_SEED=1 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy BONKHEAD_PRESENT_LIVE="$WORK/frames" \
  LD_PRELOAD="$COUNTER" "$BIN" >"$WORK/out.txt" 2>"$WORK/err.txt" &
GAME_PID=$!
game_window "$GAME_PID" || fail "no second game window: $(cat "$WORK/out.txt" "$WORK/err.txt")"
wait_frames 30
xdotool windowfocus --sync "$WID" || true
xdotool key --window "$WID" space
wait_rest "the panel at rest"
panel=$(cpu_share)
restart_from=$(frames_now)
xdotool key --window "$WID" space
wait_frames 30 "$restart_from"

echo "CPU, % of a core over ${SECONDS_EACH} s: play $play, paused $paused, paused and hidden $hidden, hidden intro $intro_hidden, panel at rest $panel (load $(cut -d' ' -f1-3 /proc/loadavg))"
awk -v p="$panel" -v play="$play" 'BEGIN {exit !(p <= play / 10)}' || fail "the panel at rest used $panel % of a core, play $play %"
awk -v p="$paused" -v play="$play" 'BEGIN {exit !(p <= play / 10)}' || fail "paused used $paused % of a core, play $play %"
awk -v h="$hidden" 'BEGIN {exit !(h <= 2)}' || fail "paused and hidden used $hidden % of a core"
awk -v h="$intro_hidden" 'BEGIN {exit !(h <= 2)}' || fail "the hidden intro used $intro_hidden % of a core"
diff_pixels=$(compare -metric AE "$WORK/paused-before.png" "$WORK/paused-after.png" null: 2>&1 || true)
[ "$diff_pixels" = "0" ] || fail "the paused picture changed while hidden: $diff_pixels pixels"
echo "PASS"
