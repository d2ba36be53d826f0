#!/bin/bash
# Records the tests' replays anew, on purpose: run it after a change that is
# meant to shift the course, the physics or the scenery, and commit the new
# files with that change, saying so. Each run is played by the autopilot's
# plan at 1280 x 720 from a fixed seed, in a scratch copy of data/, and
# checked to have ended the way its name says.
#
#   tests/replays/record.sh build/bonkhead
set -euo pipefail
BIN=$(realpath "${1:?usage: record.sh path/to/bonkhead}")
HERE=$(cd "$(dirname "$0")" && pwd)
SRC=$(cd "$HERE/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp -r "$SRC/data" "$WORK/data"

# name             seed  plan            what the run must be
RUNS=(
  "day-past-ten    2     climb-after=12  12 points, dead in a pipe"
  "day-pipe        8     fall-after=2    2 points, dead in a pipe"
  "day-ground      3     fall-after=0    0 points, dead on the ground"
  "night-pipe      1     fall-after=2    2 points, dead in a pipe"
  "night-ground    5     fall-after=2    2 points, dead on the ground"
)

for line in "${RUNS[@]}"; do
  read -r name seed plan want <<<"$line"
  rm -f "$WORK/data/bh.dat" "$WORK/data/prefs.cfg" "$WORK/data/best.replay" "$WORK/data/history.txt"
  out=$(cd "$WORK" && env -u BONKHEAD_AUTOPILOT SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    BONKHEAD_SEED="$seed" BONKHEAD_AUTOPILOT_PLAN="$plan" BONKHEAD_RECORD_RUN="$WORK/$name.replay" \
    timeout 300 "$BIN" --limit-fps)
  got=$(grep '^Recorded a run of' <<<"$out" | sed 's/^Recorded a run of //')
  if [ "$got" != "$want" ]; then
    echo "$name: the run was '$got', not '$want'" >&2
    exit 1
  fi
  # The time of day is in the name; the replay's byte 32 holds it.
  tod=$(od -An -tu1 -j32 -N1 "$WORK/$name.replay" | tr -d ' ')
  case "$name" in
    day-*) [ "$tod" = 0 ] || { echo "$name: recorded at night" >&2; exit 1; } ;;
    night-*) [ "$tod" = 1 ] || { echo "$name: recorded by day" >&2; exit 1; } ;;
  esac
  cp "$WORK/$name.replay" "$HERE/$name.replay"
  echo "$name: $got"
done
