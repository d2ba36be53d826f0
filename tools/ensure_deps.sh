#!/usr/bin/env bash
# Installs the Debian packages that building (and, with "test", testing)
# needs. Installs them itself when it can (root, or password-less sudo);
# otherwise prints the exact apt-get line and fails.
set -euo pipefail

# Mesa's EGL, GLX and DRI drivers give SDL's renderer its OpenGL, also headless.
build_pkgs=(cmake make g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libegl-mesa0 libglx-mesa0 libgl1-mesa-dri)
# dpkg-dev builds the Debian package (dpkg-buildflags, dpkg-shlibdeps); the
# rest check what the install and the package ship, and ccache makes the
# test run's repeated builds (plain, sanitized, package) cheap.
package_pkgs=(dpkg-dev)
test_pkgs=(libgtest-dev ccache xvfb xdotool openbox wmctrl imagemagick x11-utils clang libclang-rt-14-dev valgrind
  "${package_pkgs[@]}" desktop-file-utils appstream man-db lintian)

# The asset generators and the screenshot and sound tools under tools/ run
# in Debian's own Python.
asset_pkgs=(python3-minimal python3-pil python3-numpy vorbis-tools fonts-eurofurence xvfb xdotool)

pkgs=("${build_pkgs[@]}")
case "${1:-}" in
  test) pkgs+=("${test_pkgs[@]}") ;;
  package) pkgs+=("${package_pkgs[@]}") ;;
  assets) pkgs+=("${asset_pkgs[@]}") ;;
esac

missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo_cmd=(sudo)
else
  echo "Missing packages. Install them with:"
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
