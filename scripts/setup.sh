#!/usr/bin/env bash
# Installs the Debian packages frames needs (quiet when they are all there), then configures and
# builds into a build folder. Usage: scripts/setup.sh [BUILD_DIR [CMAKE_ARGS...]]
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    cmake g++ make pkg-config libx11-dev valgrind
    qt6-base-dev qt6-svg-dev libgl-dev libgtest-dev
    fonts-wine fonts-noto-core
    clang libclang-rt-dev clang-format
    xvfb openbox xdotool x11-utils xclip imagemagick python3
    dbus at-spi2-core python3-pyatspi
    desktop-file-utils appstream lintian dpkg-dev weston qt6-wayland
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

build=${1:-build}
shift || true
mkdir -p "$build"
log="$build/setup.log"
if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" &&
       cmake --build "$build" -j "$(nproc)"; } >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "Building in $build failed; the whole log is $log" >&2
    exit 1
fi
