#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages frames needs (quiet when they are all there), then configures and
# builds into a build folder.
#   scripts/setup.sh [--for run|test|ci|bench] [BUILD_DIR [CMAKE_ARGS...]]
# run: building and running the program; test: that and what the tests use; ci: that and what
# only CI's extra stages use (clang for fuzzing, the packaging tools, a Wayland compositor);
# bench: the tests' packages, the analysis benchmark's peers (NumPy on OpenBLAS, LinBox), the
# start-up breakdown's tracers (perf, xtrace) and GNU time (a process's own peak memory).
# With BUILD_DIR "-" nothing is built.
set -euo pipefail
cd "$(dirname "$0")/.."

purpose=run
if [ "${1:-}" = --for ]; then
    purpose=$2
    shift 2
fi
run_packages=(
    cmake g++ make pkg-config qt6-base-dev qt6-svg-dev libgl-dev fonts-dejavu-core
    nlohmann-json3-dev libsimdjson-dev libgmp-dev libeigen3-dev fonts-wine qt6-translations-l10n
)
test_packages=(
    libgtest-dev libx11-dev valgrind clang-format fonts-noto-core
    xvfb openbox xdotool x11-utils xclip imagemagick python3 librsvg2-bin poppler-utils
    dbus at-spi2-core python3-pyatspi
)
ci_packages=(
    clang libclang-rt-dev desktop-file-utils appstream lintian dpkg-dev debhelper weston
    qt6-wayland
)
bench_packages=(
    python3-numpy python3-scipy libopenblas0-pthread liblinbox-dev libntl-dev libiml-dev libflint-dev
    linux-perf xtrace time
)
case $purpose in
run) packages=("${run_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
ci) packages=("${run_packages[@]}" "${test_packages[@]}" "${ci_packages[@]}") ;;
bench) packages=("${run_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}") ;;
*) echo "usage: scripts/setup.sh [--for run|test|ci|bench] [BUILD_DIR [CMAKE_ARGS...]]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    # Another package manager may hold the lock for a while (an unattended upgrade): wait for
    # it, as apt says while it waits, rather than fail at once.
    wait_lock=(-o DPkg::Lock::Timeout=300)
    if command -v fuser >/dev/null &&
       fuser /var/lib/dpkg/lock-frontend /var/lib/apt/lists/lock >/dev/null 2>&1; then
        echo "Another package manager holds the lock: waiting for it, up to 5 minutes"
    fi
    "${sudo[@]}" apt-get "${wait_lock[@]}" update -qq
    "${sudo[@]}" apt-get "${wait_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

build=${1:-build}
shift || true
[ "$build" != - ] || exit 0
if [ "$purpose" = run ]; then
    set -- -DBUILD_TESTING=OFF "$@"
fi
mkdir -p "$build"
log="$build/setup.log"
echo "Building in $build (the log is $log)"
if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" &&
       cmake --build "$build" -j "$(nproc)"; } >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "Building in $build failed; the whole log is $log" >&2
    exit 1
fi
