#!/usr/bin/env bash
# Press-to-present latency and missed refreshes (make bench runs it after the
# frame-cost table): the real game flown by its autopilot on a faked display
# whose presents come back at each refresh (the preloaded present counter),
# every press held back to a random moment within a refresh, as a player's
# comes. For each rate, on a machine as it is and beside busy loops, prints
# the median, 90th percentile and worst time from a press entering SDL's
# queue to the present that shows it, the share of presses shown at the
# first refresh after they came, and the share of refreshes that no frame
# made. A tool, not a test: no case fails.
# Usage: latency.sh BUILD_DIR SOURCE_DIR
# (The counter is preloaded into the game alone: timeout's own exit would
# write its log too.)
# LATENCY_RATES ("60 120 144"), LATENCY_SECONDS (60, each run), LATENCY_BUSY
# ("0 2", the busy loops beside the game) and LATENCY_VIDEO (the SDL video
# driver: x11 where DISPLAY is set, else offscreen) change the runs.
set -euo pipefail

BUILD=$(readlink -f "$1")
SRC=$(readlink -f "$2")
GAME=$BUILD/bonkhead
COUNTER=${LATENCY_COUNTER:-$BUILD/bench/libbench_present_counter.so}
RATES=${LATENCY_RATES:-60 120 144}
SECONDS_EACH=${LATENCY_SECONDS:-60}
BUSY=${LATENCY_BUSY:-0 2}
if [ -n "${LATENCY_VIDEO:-}" ]; then
  VIDEO=$LATENCY_VIDEO
elif [ -n "${DISPLAY:-}" ]; then
  VIDEO=x11
else
  VIDEO=offscreen
fi
WORK=$(mktemp -d /tmp/bonkhead-latency-XXXXXX)
BUSY_PIDS=()
stop_busy() {
  local p
  for p in "${BUSY_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${BUSY_PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
  BUSY_PIDS=()
}
trap 'stop_busy; rm -rf "$WORK"' EXIT

cp -r "$SRC/data" "$WORK/data"
cd "$WORK"

echo "| rate (Hz) | busy loops | presses | median (ms) | p90 (ms) | worst (ms) | at the first refresh | missed refreshes |"
echo "|---|---|---|---|---|---|---|---|"
for rate in $RATES; do
  for busy in $BUSY; do
    for _ in $(seq "$busy"); do
      (while :; do :; done) &
      BUSY_PIDS+=($!)
    done
    rm -f "$WORK/data/bh.dat" "$WORK/data/prefs.cfg" "$WORK/presses.txt"
    BONKHEAD_SEED=1 BONKHEAD_AUTOPILOT=1 BONKHEAD_FAKE_REFRESH=$rate BONKHEAD_PRESS_LOG="$WORK/presses.txt" \
      BONKHEAD_PRESENT_QUIT_AFTER=$((rate * SECONDS_EACH)) SDL_VIDEODRIVER=$VIDEO SDL_AUDIODRIVER=dummy \
      timeout -k 10 $((SECONDS_EACH * 2 + 30)) env LD_PRELOAD="$COUNTER" "$GAME" >"$WORK/out.txt" 2>&1 || true
    stop_busy
    if [ ! -s "$WORK/presses.txt" ]; then
      echo "| $rate | $busy | no measure | | | | | |"
      continue
    fi
    died=""
    grep -q 'AUTOPILOT:  the face died' "$WORK/out.txt" && died=" (the face died)"
    {
      read -r n missed refreshes
      sort -n -k1,1 | awk -v n="$n" -v missed="$missed" -v refreshes="$refreshes" -v rate="$rate" \
        -v busy="$busy$died" '
        { ms[NR] = $1; first += $2 }
        END {
          if (NR == 0) { printf "| %s | %s | 0 | | | | | |\n", rate, busy; exit }
          m = int((NR + 1) / 2); p = int(NR * 0.9 + 0.999)
          printf "| %s | %s | %d | %.1f | %.1f | %.1f | %.0f %% | %.2f %% (%d of %d) |\n", rate, busy, NR, ms[m],
            ms[p], ms[NR], 100 * first / NR, (refreshes > 0 ? 100 * missed / refreshes : 0), missed, refreshes
        }'
    } <"$WORK/presses.txt"
  done
done
