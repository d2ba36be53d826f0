# Sourced by the end-to-end scripts: their common frame (Xvfb, clean-up,
# failure) and a way to find the game's window on $DISPLAY.
#
# SDL may replace the window it first maps when the renderer needs another
# visual, so the first window titled Bonkhead can vanish a moment later; on
# a loaded machine a probe can land in between. The game sets its icon only
# after the renderer exists, on the window that stays, so that window is the
# one with the icon.
# Usage: game_window GAME_PID; sets WID, or returns 1 after 60 s or when the
# game ends first.
game_window() {
  local id deadline=$((SECONDS + 60))
  WID=""
  while [ "$SECONDS" -lt "$deadline" ]; do
    for id in $(xdotool search --name '^Bonkhead$' 2>/dev/null || true); do
      # Whole output: head would close the pipe on xprop (SIGPIPE under pipefail).
      if [[ "$(xprop -id "$id" _NET_WM_ICON 2>/dev/null || true)" == *"Icon ("* ]]; then
        WID=$id
        return 0
      fi
    done
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# The rest is the end-to-end scripts' common frame: each sets WORK (its
# scratch folder) and the PIDs it starts, and traps cleanup on exit.
XVFB_PID=""
GAME_PID=""
OPENBOX_PID=""

cleanup() {
  [ -n "$OPENBOX_PID" ] && kill "$OPENBOX_PID" 2>/dev/null || true
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}

fail() {
  echo "FAIL: $*"
  exit 1
}

# Xvfb picks a free display itself (-displayfd): a lock file in /tmp does not
# show a server that another mount namespace runs on the same abstract
# socket. -noreset keeps the server from resetting when a probe such as
# xdpyinfo disconnects, so the game never connects into a reset. The screen
# is 1920 x 1080 unless SCREEN says another size (WxH). Exports DISPLAY.
start_xvfb() {
  exec 3>"$WORK/display"
  Xvfb -displayfd 3 -noreset -screen 0 "${SCREEN:-1920x1080}x24" -nolisten tcp >"$WORK/xvfb.txt" 2>&1 &
  XVFB_PID=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
  [ -s "$WORK/display" ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.txt")"
  export DISPLAY=":$(head -n1 "$WORK/display")"
  xdpyinfo >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer: $(cat "$WORK/xvfb.txt")"
}

# openbox on $DISPLAY, running before it returns: the game's window must
# meet a window manager that is already there. Stopped by cleanup.
start_openbox() {
  openbox --sm-disable >"$WORK/openbox.txt" 2>&1 &
  OPENBOX_PID=$!
  for _ in $(seq 300); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
  wmctrl -m >/dev/null 2>&1 || fail "openbox did not start: $(cat "$WORK/openbox.txt")"
}

# The frame of a script that plays the source-tree game: BIN and SRC from
# its two arguments, a scratch WORK (SHOTS, where screenshots go, defaults
# to it) cleaned up on exit, Xvfb started, and a copy of data/ in WORK
# without the best score and the settings a player may have left in it.
# Usage: source_game_frame BONKHEAD_BINARY SOURCE_DIR
source_game_frame() {
  BIN=$(readlink -f "$1")
  SRC=$(readlink -f "$2")
  WORK=$(mktemp -d /tmp/bonkhead-e2e-XXXXXX)
  SHOTS=${BONKHEAD_SHOTS:-$WORK}
  trap cleanup EXIT
  start_xvfb
  cp -r "$SRC/data" "$WORK/data"
  rm -f "$WORK/data/bh.dat" "$WORK/data/prefs.cfg"
}

# The game started with the given options, its output in WORK; sets
# GAME_PID and WID. A script that starts it otherwise defines its own.
start_game() {
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$BIN" "$@" >"$WORK/out.txt" 2>"$WORK/err.txt" &
  GAME_PID=$!
  game_window "$GAME_PID" || fail "no window titled Bonkhead: $(cat "$WORK/out.txt" "$WORK/err.txt")"
}

# A key pressed in the game's window.
key() { xdotool key --window "$WID" "$1"; }

# Waits (on a loaded machine, up to a minute) until the command succeeds.
eventually() {
  local deadline=$((SECONDS + 60))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended: $(cat "$WORK/out.txt" "$WORK/err.txt")"
    sleep 0.1
  done
}
