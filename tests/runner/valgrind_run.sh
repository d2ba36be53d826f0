#!/usr/bin/env bash
# A short headless game under valgrind: no invalid read or write, no use of
# uninitialised memory and no definite leak from the game's own code. Mesa's
# own one-time allocations are suppressed (tests/runner/valgrind.supp).
# Usage: valgrind_run.sh BONKHEAD_BINARY TEST_BINARY SOURCE_DIR [GTEST_FILTER]
set -euo pipefail
BIN=$(readlink -f "$1")
TESTS=$(readlink -f "$2")
SRC=$(readlink -f "$3")
FILTER=${4:-}
WORK=$(mktemp -d /tmp/bonkhead-valgrind-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
VG=(valgrind --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite
    --show-leak-kinds=definite --keep-debuginfo=yes --num-callers=40
    --suppressions="$SRC/tests/runner/valgrind.supp")

# The real game: start-up, the intro's frames and a normal shutdown on SIGTERM.
cp -r "$SRC/data" "$WORK/data"
rm -f "$WORK/data/bh.dat" "$WORK/data/prefs.cfg"
status=0
(cd "$WORK" && timeout --preserve-status -s TERM 12 "${VG[@]}" "$BIN" -m >"$WORK/out.txt" 2>"$WORK/vg.txt") || status=$?
grep -E "ERROR SUMMARY|definitely lost" "$WORK/vg.txt" || true
if [ "$status" -ne 0 ]; then
  cat "$WORK/vg.txt"
  echo "FAIL: the game under valgrind ended with status $status"
  exit 1
fi
[ "$(stat -c %s "$WORK/data/bh.dat")" -eq 4 ] || { echo "FAIL: no score file written"; exit 1; }

# Whole runs driven through the real frame functions: play, death, panel, restart.
if [ -n "$FILTER" ]; then
  status=0
  (cd "$SRC" && "${VG[@]}" "$TESTS" --gtest_filter="$FILTER" >"$WORK/tests.txt" 2>"$WORK/vg2.txt") || status=$?
  grep -E "ERROR SUMMARY|definitely lost" "$WORK/vg2.txt" || true
  tail -n 3 "$WORK/tests.txt"
  if [ "$status" -ne 0 ]; then
    cat "$WORK/vg2.txt" | tail -n 80
    echo "FAIL: the whole-run tests under valgrind ended with status $status"
    exit 1
  fi
fi
echo "valgrind: clean"
