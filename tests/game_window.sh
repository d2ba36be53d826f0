# Sourced by the end-to-end scripts: finds the game's window on $DISPLAY.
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
