#!/usr/bin/env bash
# Runs some of the unit tests in a real X window (Xvfb) instead of SDL's
# offscreen driver, which has no relative mouse mode: the tests that need
# one skip themselves there.
# Usage: x11_gtest.sh TEST_BINARY GTEST_FILTER
set -euo pipefail
. "$(dirname "$0")/game_window.sh"
WORK=$(mktemp -d /tmp/bonkhead-x11-XXXXXX)
trap cleanup EXIT
start_xvfb
out=$(SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$1" --gtest_filter="$2" 2>&1) || fail "$out"
echo "$out" | tail -n 3
# A test that skipped here proves nothing.
if grep -q "SKIPPED" <<<"$out"; then fail "skipped in a real window: $(grep SKIPPED <<<"$out")"; fi
