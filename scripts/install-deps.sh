#!/usr/bin/env bash
# Installs the Debian packages the game needs, and with --with-tests also what the
# test suite needs. Idempotent: each package is checked with dpkg first, apt-get runs
# (update once, --no-install-recommends) only for what is missing.
set -euo pipefail

with_tests=0
for arg in "$@"; do
  case "$arg" in
    --with-tests) with_tests=1 ;;
    *) echo "usage: $0 [--with-tests]" >&2; exit 2 ;;
  esac
done

# Build tools and the core libraries.
packages=(
  cmake ninja-build g++ pkg-config lame
  nlohmann-json3-dev libssl-dev libenet-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
# Qt 6 for the window, sound and network layers; the brush font and CJK fallbacks.
packages+=(
  qt6-base-dev qt6-multimedia-dev qt6-svg-dev libqt6svg6
  qt6-qpa-plugins libgl-dev
  gstreamer1.0-plugins-good gstreamer1.0-plugins-base
  fonts-arphic-ukai fonts-noto-cjk
)
# The external engine the computer levels play through when it is installed; without it
# the built-in opponent plays every level.
packages+=(fairy-stockfish)
# The tests' window, clipboard, namespace and accessibility-bus tools, clang for the sanitizer build, and lld,
# which the build links with when it is there.
if [ "$with_tests" = 1 ]; then
  packages+=(xvfb xauth xdotool imagemagick xclip clang-format clang libclang-rt-14-dev iproute2 lld
             dbus-daemon at-spi2-core)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  case "$status" in
    *"install ok installed"*) ;;
    *) missing+=("$p") ;;
  esac
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
