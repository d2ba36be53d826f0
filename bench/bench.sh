#!/usr/bin/env bash
# The frame-cost benchmark (make bench): the real game and the floor
# program side by side in one Xvfb (Mesa's software GL), at 1280 x 720 and
# 1920 x 1080, by day and by night, on the intro and in play, several
# rounds, the best of each case kept. Prints one table: share of one core,
# frames a second, CPU time per frame, resident memory, and the ratios of
# the game's share and time per frame to the one-blend floor's of the same
# size (the same at 60 frames a second; the second holds when a busy
# machine drops frames), and the memory over the clear floor's. Then the
# press-to-present latency and the share of missed refreshes
# (bench/latency.sh). A tool, not a test: no case fails.
# Usage: bench.sh BUILD_DIR SOURCE_DIR
# BENCH_ROUNDS (3), BENCH_SECONDS (5, each measure) and BENCH_WARMUP (2)
# change the run's length; BENCH_SIZES ("1280x720 1920x1080") the sizes.
set -euo pipefail
. "$(dirname "$0")/../tests/e2e/game_window.sh"

BUILD=$(readlink -f "$1")
SRC=$(readlink -f "$2")
ROUNDS=${BENCH_ROUNDS:-3}
SECONDS_EACH=${BENCH_SECONDS:-5}
WARMUP=${BENCH_WARMUP:-2}
GAME=$BUILD/bonkhead
FLOOR=$BUILD/bench/bonkhead_floor
COUNTER=$BUILD/bench/libbench_present_counter.so
read -r -a SIZES <<<"$(echo "${BENCH_SIZES:-1280x720 1920x1080}" | tr x , )"
SIZES=("${SIZES[@]//,/ }")
WORK=$(mktemp -d /tmp/bonkhead-bench-XXXXXX)
FLOOR_PID=""
trap 'kill "$FLOOR_PID" 2>/dev/null || true; cleanup' EXIT

start_xvfb
cp -r "$SRC/data" "$WORK/data"
rm -f "$WORK/data/bh.dat" "$WORK/data/prefs.cfg"  # a player's own best and settings
cd "$WORK"
TICK=$(getconf CLK_TCK)

# The live present count of the program running (0 before its first).
frames_now() {
  local n
  n=$(od -An -t d8 -N8 "$WORK/frames" 2>/dev/null | tr -d ' ')
  echo "${n:-0}"
}

# CPU time (clock ticks, all threads), the live present count and the
# resident memory (kB) of process $1, on one line.
sample() {
  local stat rss
  stat=$(cut -d')' -f2- "/proc/$1/stat")
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$1/status")
  echo "$(echo "$stat" | awk '{print $12 + $13}') $(frames_now) $rss $(date +%s.%N)"
}

# Measures a running process ($1) for SECONDS_EACH after WARMUP seconds;
# prints "cpu-percent fps memory-MiB cpu-ms-per-frame".
measure() {
  local a b
  sleep "$WARMUP"
  a=$(sample "$1")
  sleep "$SECONDS_EACH"
  b=$(sample "$1")
  echo "$a $b" | awk -v tick="$TICK" '{
    wall = $8 - $4
    frames = $6 - $2
    printf "%.1f %.1f %.0f %.2f\n", 100 * ($5 - $1) / tick / wall, frames / wall, $7 / 1024,
      (frames > 0 ? 1000 * ($5 - $1) / tick / frames : 0)
  }'
}

# The game started with seed $1 (window size $2 x $3), its window in WID.
# The game keeps its window's size in its settings: each run starts from
# none, so a run at one size never opens at the last run's size.
start_game() {
  rm -f "$WORK/frames" "$WORK/data/prefs.cfg"
  BONKHEAD_SEED=$1 BONKHEAD_AUTOPILOT=1 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    BONKHEAD_PRESENT_LIVE="$WORK/frames" LD_PRELOAD="$COUNTER" "$GAME" >"$WORK/out.txt" 2>&1 &
  GAME_PID=$!
  game_window "$GAME_PID" || fail "the game's window did not come: $(cat "$WORK/out.txt")"
  if [ "$2 $3" != "1280 720" ]; then
    xdotool windowsize "$WID" "$2" "$3"
    # The change is polled at the top of a frame: a few frames later the
    # new run has been made.
    wait_frames 5
  fi
  local geometry
  geometry=$(xdotool getwindowgeometry "$WID" | awk '/Geometry:/ {print $2}')
  [ "$geometry" = "${2}x$3" ] || fail "the game's window is $geometry, not ${2}x$3"
}

# Waits until the running program has presented $1 more frames.
wait_frames() {
  local from
  from=$(frames_now)
  while [ "$(frames_now)" -lt "$((from + $1))" ]; do
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended: $(cat "$WORK/out.txt")"
    sleep 0.05
  done
}

stop_game() {
  kill "$GAME_PID" 2>/dev/null || true
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=""
}

# "day" or "night", from the sky in the window's top-left corner.
sky() {
  case $(import -window "$WID" -crop 1x1+2+2 -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n1) in
    "#99CCFF") echo day ;;
    "#3B5998") echo night ;;
    *) echo other ;;
  esac
}

# A seed that starts the game at size $1 x $2 in time of day $3. The window
# size change starts a new run, which may turn day to night, so the seed is
# found by looking.
declare -A SEED
find_seeds() {
  local s t
  for s in $(seq 1 40); do
    start_game "$s" "$1" "$2"
    wait_frames 2
    t=$(sky)
    stop_game
    [ -z "${SEED[$1x$2-$t]:-}" ] && SEED[$1x$2-$t]=$s
    [ -n "${SEED[$1x$2-day]:-}" ] && [ -n "${SEED[$1x$2-night]:-}" ] && return 0
  done
  fail "no seed gives both day and night at $1 x $2"
}

declare -A BEST_CPU BEST_FPS BEST_MEM BEST_MSF DIED
keep() {
  echo "  $*" >&2
  # A measure cut short (the program gone) gives no figures to keep.
  [ $# -eq 5 ] || return 0
  local key=$1 cpu=$2 fps=$3 mem=$4 msf=$5
  if [ -z "${BEST_MSF[$key]:-}" ] || awk -v a="$msf" -v b="${BEST_MSF[$key]}" 'BEGIN {exit !(a < b)}'; then
    BEST_MSF[$key]=$msf
  fi
  if [ -z "${BEST_CPU[$key]:-}" ] || awk -v a="$cpu" -v b="${BEST_CPU[$key]}" 'BEGIN {exit !(a < b)}'; then
    BEST_CPU[$key]=$cpu
  fi
  if [ -z "${BEST_FPS[$key]:-}" ] || awk -v a="$fps" -v b="${BEST_FPS[$key]}" 'BEGIN {exit !(a > b)}'; then
    BEST_FPS[$key]=$fps
  fi
  if [ -z "${BEST_MEM[$key]:-}" ] || [ "$mem" -lt "${BEST_MEM[$key]}" ]; then BEST_MEM[$key]=$mem; fi
}

run_floor() {
  rm -f "$WORK/frames"
  SDL_VIDEODRIVER=x11 BONKHEAD_PRESENT_LIVE="$WORK/frames" LD_PRELOAD="$COUNTER" "$FLOOR" "$1" "$2" "$3" &
  FLOOR_PID=$!
  # shellcheck disable=SC2046
  keep "floor-$1 $2x$3" $(measure "$FLOOR_PID")
  kill "$FLOOR_PID"
  wait "$FLOOR_PID" 2>/dev/null || true
  FLOOR_PID=""
}

# One process: the intro measured, then space pressed and play measured.
run_game() {
  local w=$1 h=$2 t=$3
  start_game "${SEED[${w}x$h-$t]}" "$w" "$h"
  # shellcheck disable=SC2046
  keep "intro-$t ${w}x$h" $(measure "$GAME_PID")
  xdotool key --window "$WID" space
  # The first pair of pipes comes some 250 frames into play and reaches
  # the face 160 frames later: play is measured with pipes on the screen.
  wait_frames 300
  # shellcheck disable=SC2046
  keep "play-$t ${w}x$h" $(measure "$GAME_PID")
  # A pipe may hide the corner: only the other sky's colour tells.
  case "$t $(sky)" in
    "day night" | "night day") echo "warning: the ${w}x$h $t run ended in the other time of day" >&2 ;;
  esac
  grep -q 'AUTOPILOT:  the face died' "$WORK/out.txt" && DIED["play-$t ${w}x$h"]=1
  stop_game
}

for size in "${SIZES[@]}"; do
  # shellcheck disable=SC2086
  find_seeds $size
done
for round in $(seq "$ROUNDS"); do
  echo "round $round of $ROUNDS" >&2
  for size in "${SIZES[@]}"; do
    # shellcheck disable=SC2086
    set -- $size
    run_floor clear "$1" "$2"
    run_floor blend "$1" "$2"
    run_game "$1" "$2" day
    run_game "$1" "$2" night
  done
done

echo "Best of $ROUNDS rounds of ${SECONDS_EACH} s; load at the end: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
echo
echo "| case | size | CPU (% of a core) | frames/s | CPU ms/frame | memory (MiB) | CPU / one-blend floor | ms/frame / one-blend floor | memory - clear floor (MiB) |"
echo "|---|---|---|---|---|---|---|---|---|"
for size in "${SIZES[@]}"; do
  # shellcheck disable=SC2086
  set -- $size
  s="$1x$2"
  for c in floor-clear floor-blend intro-day intro-night play-day play-night; do
    k="$c $s"
    note=""
    [ -n "${DIED[$k]:-}" ] && note=" (the face died)"
    if [ -z "${BEST_CPU[$k]:-}" ]; then
      echo "| $c | $1 x $2 | no measure | | | | | | |"
      continue
    fi
    awk -v c="$c$note" -v s="$1 x $2" -v cpu="${BEST_CPU[$k]}" -v fps="${BEST_FPS[$k]}" -v mem="${BEST_MEM[$k]}" \
      -v msf="${BEST_MSF[$k]}" -v fcpu="${BEST_CPU[floor-blend $s]:-0}" -v fmsf="${BEST_MSF[floor-blend $s]:-0}" \
      -v fmem="${BEST_MEM[floor-clear $s]:-0}" 'BEGIN {
        printf "| %s | %s | %.1f | %.1f | %.2f | %d | %.2f | %.2f | %+d |\n", c, s, cpu, fps, msf, mem,
          (fcpu > 0 ? cpu / fcpu : 0), (fmsf > 0 ? msf / fmsf : 0), mem - fmem
      }'
  done
done

# Beside the frame cost, what a player feels: how soon a press shows, and
# the refreshes no frame made, on a faked display whose vsync waits, in the
# same Xvfb (bench/latency.sh; LATENCY_* change its runs).
echo
echo "Press to present, and refreshes missed, on a faked display whose presents come back at each refresh:"
echo
bash "$SRC/bench/latency.sh" "$BUILD" "$SRC"
