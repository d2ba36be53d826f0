#!/usr/bin/env bash
# The installed game in a real X window: installs the build into a scratch
# DESTDIR with prefix /usr, starts the installed binary from an unrelated
# empty folder under Xvfb, and checks that the window carries the desktop
# entry's class and an icon, that a played and quit game keeps its best score
# under XDG_DATA_HOME, and that nothing under the install or the starting
# folder changed. A second start checks that a class the player set wins.
# Usage: e2e_install.sh BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/game_window.sh"

BUILD=$(readlink -f "$1")
APP_ID=io.github.bonkhead.Bonkhead
WORK=$(mktemp -d /tmp/bonkhead-install-e2e-XXXXXX)
trap cleanup EXIT

DEST=$WORK/dest
DESTDIR=$DEST cmake --install "$BUILD" --prefix /usr >"$WORK/install.txt" 2>&1 ||
  fail "install: $(cat "$WORK/install.txt")"
BIN=""
for b in "$DEST/usr/bin/bonkhead" "$DEST/usr/games/bonkhead"; do [ -x "$b" ] && BIN=$b; done
[ -n "$BIN" ] || fail "no installed game under $DEST/usr: $(cd "$DEST" && find . -type f | head)"
[ ! -e "$DEST/usr/share/bonkhead/bh.dat" ] && [ ! -e "$DEST/usr/share/games/bonkhead/bh.dat" ] ||
  fail "the install ships a score file"

START=$WORK/start
mkdir -p "$START" "$WORK/home"
export HOME=$WORK/home XDG_DATA_HOME=$WORK/xdg XDG_CONFIG_HOME=$WORK/config
unset BONKHEAD_DATA_DIR SDL_VIDEO_X11_WMCLASS SDL_VIDEO_WAYLAND_WMCLASS
SCORE=$XDG_DATA_HOME/bonkhead/bh.dat

# Every file and folder with size, time and inode: any write shows.
listing() { (cd "$1" && find . -printf '%p %y %s %T@ %i %m\n' | sort); }
listing "$DEST" >"$WORK/dest.before"
listing "$START" >"$WORK/start.before"

start_xvfb

# Starts the installed game from $START (x11 only, so a lost display fails
# instead of running offscreen) and sets WID to its window.
start_game() {
  (cd "$START" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$@" "$BIN") \
    >"$WORK/out.txt" 2>"$WORK/err.txt" &
  GAME_PID=$!
  game_window "$GAME_PID" ||
    fail "no window titled Bonkhead with its icon on $DISPLAY: $(cat "$WORK/out.txt" "$WORK/err.txt")"
}

# Escape, then the exit status, which must be 0 with nothing on standard error.
quit_game() {
  xdotool key --window "$WID" Escape
  for _ in $(seq 100); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not quit on Escape"
  local status=0
  wait "$GAME_PID" || status=$?
  GAME_PID=""
  [ "$status" -eq 0 ] || fail "exit status $status: $(cat "$WORK/out.txt"; head -c 4000 "$WORK/err.txt")"
  [ ! -s "$WORK/err.txt" ] || fail "the game wrote to standard error: $(cat "$WORK/err.txt")"
}

start_game
class=$(xprop -id "$WID" WM_CLASS)
[ "$class" = "WM_CLASS(STRING) = \"$APP_ID\", \"$APP_ID\"" ] || fail "window class: $class"
icon=$(xprop -id "$WID" _NET_WM_ICON)
[[ "$icon" == *"Icon (128 x 128)"* ]] || fail "window icon: $(head -c 300 <<<"$icon")"
echo "window: $class; icon 128 x 128"

# A whole run: start, fall to the ground, the game-over panel, quit.
sleep 1
xdotool key --window "$WID" space
sleep 3
quit_game
want="WARNING:  Could not read from data file '$SCORE' 
Created file '$SCORE'"
[ "$(cat "$WORK/out.txt")" = "$want" ] || fail "standard output: $(cat "$WORK/out.txt")"
[ "$(od -An -tx1 "$SCORE" | tr -d ' ')" = 00000000 ] || fail "score file: $(od -An -tx1 "$SCORE")"
[ "$(stat -c %a "$XDG_DATA_HOME/bonkhead")" = 700 ] || fail "score folder mode $(stat -c %a "$XDG_DATA_HOME/bonkhead")"
[ -z "$(ls -A "$HOME")" ] || fail "the game wrote into HOME although XDG_DATA_HOME is set: $(ls -A "$HOME")"
echo "score: $SCORE holds 0"

# The player's own class wins; the best score is read back without a word.
printf '\x2a\x00\x00\x00' >"$SCORE"
start_game SDL_VIDEO_X11_WMCLASS=my.Own.Class
class=$(xprop -id "$WID" WM_CLASS)
[[ "$class" == *'"my.Own.Class"' ]] || fail "the player's class was not kept: $class"
quit_game
[ ! -s "$WORK/out.txt" ] || fail "standard output: $(cat "$WORK/out.txt")"
[ "$(od -An -tx1 "$SCORE" | tr -d ' ')" = 2a000000 ] || fail "score file: $(od -An -tx1 "$SCORE")"
echo "player's class kept: $class; best score 42 kept"

diff "$WORK/dest.before" <(listing "$DEST") >"$WORK/dest.diff" || fail "the install changed: $(cat "$WORK/dest.diff")"
diff "$WORK/start.before" <(listing "$START") >"$WORK/start.diff" ||
  fail "the starting folder changed: $(cat "$WORK/start.diff")"
echo "nothing written under $DEST nor in $START"
echo "1 passed, 0 failed"
