#!/usr/bin/env bash
# Installs the Debian packages QUADRIX needs that are not installed yet: "play" for building and
# running the game, "test" for that plus everything the tests use.
set -euo pipefail

purpose=${1:-play}

play_packages=(
  g++ cmake make pkg-config
  qt6-base-dev libgl-dev qt6-qpa-plugins qt6-wayland librsvg2-bin
  fonts-ipafont-gothic fonts-ipafont-mincho
)
test_packages=(
  googletest libgtest-dev ccache
  clang libclang-rt-14-dev
  xvfb xauth openbox xdotool wmctrl x11-utils imagemagick libx11-dev
  at-spi2-core python3 python3-pyatspi dbus-daemon dbus-bin
  dpkg-dev debhelper file lintian desktop-file-utils appstream faketime weston orca strace
)

wanted=("${play_packages[@]}")
if [[ $purpose == test ]]; then
  wanted+=("${test_packages[@]}")
fi

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

# Where this script cannot install, it says what to install and stops.
cannot_install() {
  echo "$1: install these packages, then run this again: ${missing[*]}" >&2
  exit 1
}
if ! command -v apt-get >/dev/null; then
  cannot_install "apt-get is not available"
fi
as_root=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || cannot_install "not root and sudo is not available"
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
