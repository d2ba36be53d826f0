#!/usr/bin/env bash
# Builds the Debian package in its own build folder: the Debian layout under
# /usr, Debian's own compiler and linker flags (hardening included), no tests.
# Usage: tools/build_deb.sh [build-dir]   (default build-deb/)
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$src/build-deb}"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Full hardening: also bind now, so the whole GOT is read-only.
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DBONKHEAD_DEBIAN_LAYOUT=ON -DBONKHEAD_TESTS=OFF -DBONKHEAD_WERROR="${WERROR:-OFF}"
cmake --build "$build" -j "$jobs"
# Only this build's package stays beside it.
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)
