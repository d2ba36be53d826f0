#!/usr/bin/env bash
# Checks of what "cmake --install" and the package ship.
# Usage:
#   install_check.sh layout SOURCE_DIR       every file in its place, in both
#                                            layouts and after a move (the man page
#                                            naming the moved data); no score file;
#                                            no raw cpack package of an ordinary build
#   install_check.sh desktop FILE            desktop-file-validate, silent
#   install_check.sh metainfo FILE           appstreamcli validate --pedantic
#                                            --no-net, nothing reported but what
#                                            is argued below, and what the
#                                            validator lets pass but a software
#                                            centre needs
#   install_check.sh man FILE                man --warnings, silent
#   install_check.sh agree BINARY VERSION SOURCE_DIR
#                                            the game, the build, the desktop entry,
#                                            the metainfo and the changelog agree
set -euo pipefail

fail() {
  echo "FAIL: $*"
  exit 1
}

# Runs a command that must succeed without a word on either stream.
silent() {
  local out
  out=$("$@" 2>&1) || fail "$* failed: $out"
  [ -z "$out" ] || fail "$* complained: $out"
}

# The game's data files as the tree has them, relative to data/.
data_files() {
  (cd "$1/data" && find gfx sfx music fonts icons -type f ! -name 'bh.dat*' | sort)
}

# Configures a copy of the tree in which a play has left a best score (and
# the temporary file of its save) and installs it without building: a stand-in
# executable is enough to see where every file goes.
# Usage: install_copy COPY BUILD DESTDIR PREFIX [cmake options]
install_copy() {
  local copy=$1 build=$2 dest=$3 prefix=$4
  shift 4
  cmake -S "$copy" -B "$build" -DBONKHEAD_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr/local "$@" >"$build.log" 2>&1 ||
    fail "configure $*: $(cat "$build.log")"
  if [[ " $* " == *" -DBONKHEAD_DEBIAN_LAYOUT=ON "* ]]; then
    cmake --build "$build" --target bonkhead_debian_docs >>"$build.log" 2>&1 || fail "Debian docs: $(cat "$build.log")"
  fi
  printf '#!/bin/sh\n' >"$build/bonkhead"
  chmod 755 "$build/bonkhead"
  DESTDIR="$dest" cmake --install "$build" --prefix "$prefix" >>"$build.log" 2>&1 || fail "install: $(cat "$build.log")"
}

# The path from the game to its data, as configure computed it.
data_relative() {
  sed -n 's/^-- Game: .* (\(.*\) from the game)$/\1/p' "$1.log"
}

# Compares the installed files with the expected list, both sorted.
same_files() {
  local root=$1 expected=$2 what=$3
  diff <(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) <(sort "$expected") ||
    fail "$what: installed files differ from the expected ones (< installed, > expected)"
}

check_layout() {
  local src=$1
  TMP=$(mktemp -d /tmp/bonkhead-install-XXXXXX)
  local tmp=$TMP
  trap 'rm -rf "$TMP"' EXIT
  mkdir "$tmp/copy"
  cp -r "$src/CMakeLists.txt" "$src/CREDITS.txt" "$src/src" "$src/dist" "$src/data" "$tmp/copy/"
  printf '\x07\x00\x00\x00' >"$tmp/copy/data/bh.dat"
  printf '\x07\x00\x00\x00' >"$tmp/copy/data/bh.dat.tmp"

  local id=io.github.bonkhead.Bonkhead sizes="16 24 32 48 64 128 256 512" s
  local common="$tmp/common.txt"
  {
    echo "share/applications/$id.desktop"
    echo "share/metainfo/$id.metainfo.xml"
    echo "share/doc/bonkhead/CREDITS.txt"
    for s in $sizes; do echo "share/icons/hicolor/${s}x$s/apps/$id.png"; done
  } >"$common"

  # Plain layout under /usr/local, then the same build moved to /opt at
  # install time: the game's path to its data holds in both.
  local prefix
  for prefix in /usr/local /opt/bonkhead; do
    install_copy "$tmp/copy" "$tmp/plain" "$tmp/plain-root$prefix" "$prefix"
    { cat "$common"; echo bin/bonkhead; echo share/man/man6/bonkhead.6
      data_files "$src" | sed 's|^|share/bonkhead/|'; } >"$tmp/expected"
    same_files "$tmp/plain-root$prefix$prefix" "$tmp/expected" "plain layout in $prefix"
    [ "$(data_relative "$tmp/plain")" = ../share/bonkhead ] || fail "plain layout: data at '$(data_relative "$tmp/plain")' from the game"
    [ -f "$tmp/plain-root$prefix$prefix/bin/../share/bonkhead/gfx/face1.png" ] || fail "plain layout in $prefix: no data beside the game"
    grep -qx "\.I $prefix/share/bonkhead" "$tmp/plain-root$prefix$prefix/share/man/man6/bonkhead.6" ||
      fail "plain layout in $prefix: the man page does not name $prefix/share/bonkhead"
  done

  # A raw cpack in an ordinary build would package that build as it is (not
  # Debian's layout): it stops and names the way that makes the package.
  local out
  if out=$(cd "$tmp/plain" && cpack -G DEB 2>&1); then fail "cpack -G DEB in an ordinary build made a package: $out"; fi
  [[ "$out" == *"make package"* ]] || fail "cpack -G DEB in an ordinary build does not name make package: $out"
  [ -z "$(find "$tmp/plain" -name '*.deb')" ] || fail "cpack -G DEB in an ordinary build left a package"

  # Debian's layout under /usr.
  install_copy "$tmp/copy" "$tmp/debian" "$tmp/debian-root" /usr -DCMAKE_INSTALL_PREFIX=/usr -DBONKHEAD_DEBIAN_LAYOUT=ON
  { cat "$common"; echo games/bonkhead; echo share/man/man6/bonkhead.6.gz
    echo share/doc/bonkhead/copyright; echo share/doc/bonkhead/changelog.gz; echo share/lintian/overrides/bonkhead
    data_files "$src" | sed 's|^|share/games/bonkhead/|'; } >"$tmp/expected"
  same_files "$tmp/debian-root/usr" "$tmp/expected" "Debian layout"
  [ "$(data_relative "$tmp/debian")" = ../share/games/bonkhead ] || fail "Debian layout: data at '$(data_relative "$tmp/debian")' from the game"
  gzip -dc "$tmp/debian-root/usr/share/man/man6/bonkhead.6.gz" | grep -q '^\.I /usr/share/games/bonkhead$' ||
    fail "Debian layout: the man page does not name /usr/share/games/bonkhead"

  # Belt and braces: no score file anywhere, whatever its folder.
  local scores
  scores=$(find "$tmp"/*-root -name 'bh.dat*')
  [ -z "$scores" ] || fail "a score file was installed: $scores"
  echo "layouts OK"
}

# Formats the page the way lintian does; groff and man print any warning on
# standard error, which must stay empty.
check_man() {
  local out
  [ -f "$1" ] || fail "no man page $1"
  out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$1" 2>&1 >/dev/null) ||
    fail "man $1 failed: $out"
  [ -z "$out" ] || fail "man $1 warns: $out"
}

# What the strictest validation reports and the metainfo keeps:
# - the app id's capital (pedantic): the id is the reverse domain name with
#   the game's own name as it is written, the form the desktop entry, the
#   icons and the window class share; a new id would be a new program to
#   every software centre that knows this one;
# - <developer> unknown (info): the tag of AppStream 1.0, which takes over
#   from <developer_name>; this validator predates it, and the metainfo
#   keeps both for old software centres and new.
METAINFO_KEPT='^(P: [^ ]+: cid-contains-uppercase-letter |I: [^ ]+: unknown-tag developer$)'

check_metainfo() {
  local file=$1 want out unargued
  out=$(appstreamcli validate --pedantic --no-net "$file" 2>&1) || fail "appstreamcli validate --pedantic $file: $out"
  unargued=$(printf '%s\n' "$out" | grep -E '^[EWIP]: ' | grep -vE "$METAINFO_KEPT" || true)
  [ -z "$unargued" ] || fail "appstreamcli reports for $file: $unargued"
  for want in '<content_rating type="oars-1.1">' '<binary>bonkhead</binary>' '<developer_name>' '<developer ' \
    '<branding>' '<release version=' '<category>Game</category>'; do
    grep -qF "$want" "$file" || fail "the metainfo lacks $want"
  done
}

check_agree() {
  local bin=$1 version=$2 src=$3 line
  # sed reads the whole output: head would leave after the first line, and
  # the game, writing its next line into a closed pipe, would die of SIGPIPE.
  line=$("$bin" --version | sed -n 1p)
  [ "$line" = "Bonkhead version $version" ] || fail "the game says '$line', the build says $version"
  line=$(grep -m1 -o '<release version="[^"]*"' "$src/dist/io.github.bonkhead.Bonkhead.metainfo.xml")
  [ "$line" = "<release version=\"$version\"" ] || fail "the metainfo's latest release is $line, the build says $version"
  line=$(head -n1 "$src/dist/changelog")
  [[ "$line" == "bonkhead ($version) "* ]] || fail "the changelog's latest entry is '$line', the build says $version"
  # The menu and the software centre file the game in the same places.
  local desktop metainfo
  desktop=$(sed -n 's/^Categories=//p' "$src/dist/io.github.bonkhead.Bonkhead.desktop" | tr ';' '\n' | sed '/^$/d')
  metainfo=$(sed -n 's|.*<category>\(.*\)</category>.*|\1|p' "$src/dist/io.github.bonkhead.Bonkhead.metainfo.xml")
  [ -n "$desktop" ] && [ "$desktop" = "$metainfo" ] || fail "categories differ: desktop '$desktop', metainfo '$metainfo'"
  # One app id names the files, the icon and the window's class.
  local id=io.github.bonkhead.Bonkhead
  grep -qx "StartupWMClass=$id" "$src/dist/$id.desktop" || fail "the desktop entry's StartupWMClass is not $id"
  grep -qx "Icon=$id" "$src/dist/$id.desktop" || fail "the desktop entry's Icon is not $id"
  grep -qF "<id>$id</id>" "$src/dist/$id.metainfo.xml" || fail "the metainfo's id is not $id"
  grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$src/dist/$id.metainfo.xml" ||
    fail "the metainfo does not launch $id.desktop"
  echo "all agree: version $version, app id $id"
}

case "${1:-}" in
  layout) check_layout "$2" ;;
  desktop) silent desktop-file-validate "$2" ;;
  metainfo) check_metainfo "$2" ;;
  man) check_man "$2" ;;
  agree) check_agree "$2" "$3" "$4" ;;
  *) fail "unknown check '${1:-}'" ;;
esac
