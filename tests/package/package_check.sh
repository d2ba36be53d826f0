#!/usr/bin/env bash
# Builds the Debian package from the tree (tools/build_deb.sh), checks what it
# holds and runs lintian on it as an unprivileged user, as Debian does, at
# its strictest (pedantic and experimental tags too): any tag it shows fails.
# What the package keeps as it is, it says so in its lintian overrides, each
# with why (dist/bonkhead.lintian-overrides); those lintian does not show.
# Usage: package_check.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
SRC=$(readlink -f "$1")
BUILD=$2
WORK=$(mktemp -d /tmp/bonkhead-package-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

bash "$SRC/tools/build_deb.sh" "$BUILD" >"$WORK/build.txt" 2>&1 || fail "package build: $(tail -n 40 "$WORK/build.txt")"
debs=("$BUILD"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package in $BUILD, found: ${debs[*]}"
deb="$WORK/$(basename "${debs[0]}")"
cp "${debs[0]}" "$deb"

# What the package must say and hold.
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is '$(dpkg-deb -f "$deb" Section)'"
version=$(dpkg-deb -f "$deb" Version)
[[ "$(head -n1 "$SRC/dist/changelog")" == "bonkhead ($version) "* ]] || fail "version $version is not the changelog's latest"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libc6; do
  [[ "$depends" == *"$lib "* ]] || fail "no dependency on $lib: $depends"
done
dpkg-deb -c "$deb" | awk '{print $NF}' >"$WORK/files.txt"
for f in ./usr/games/bonkhead ./usr/share/games/bonkhead/gfx/face1.png ./usr/share/man/man6/bonkhead.6.gz \
  ./usr/share/doc/bonkhead/copyright ./usr/share/doc/bonkhead/changelog.gz \
  ./usr/share/applications/io.github.bonkhead.Bonkhead.desktop ./usr/share/lintian/overrides/bonkhead; do
  grep -qxF "$f" "$WORK/files.txt" || fail "the package lacks $f"
done
! grep -q 'bh\.dat' "$WORK/files.txt" || fail "the package holds a score file"

# lintian refuses nothing to root, but it is meant for a normal user: run it
# as nobody, with a home it may write, on a copy nobody can read.
mkdir "$WORK/home"
chmod 755 "$WORK"
chmod 644 "$deb"
lint=(lintian --pedantic --display-experimental --display-info --fail-on error,warning,info,pedantic,experimental
  --tag-display-limit 0 "$deb")
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$WORK/home"
  lint=(runuser -u nobody -- env HOME="$WORK/home" "${lint[@]}")
else
  lint=(env HOME="$WORK/home" "${lint[@]}")
fi
out=$("${lint[@]}" 2>&1) || fail "lintian found tags: $out"
[ -z "$out" ] || fail "lintian says: $out"
echo "package OK: $(basename "$deb")"
