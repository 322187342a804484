#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs frames as a user would get it and checks it on the desktop:
#   the installed tree (desktop entry, AppStream metainfo) validates; the Debian package builds
#   from debian/ with dpkg-buildpackage (its tests run, but the display tests) and lintian finds
#   no error or warning; the package installs with apt-get, its program shows
#   the main menu on X11, and the package is removed again; the program shows its main menu
#   under a headless Wayland compositor too.
# Usage: tests/install/package_test.sh BUILD_DIR   (root, or sudo for apt-get)
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
menu_title="برنامه محاسبه درجه نامعینی قاب"
scratch=$(mktemp -d)
pids=()
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
installed=false
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    # A failed check must not leave the package installed on the machine.
    if $installed; then
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get remove -y -qq frames >/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL $*"; exit 1; }
# wait_for SECONDS COMMAND...: polls until the command succeeds.
wait_for() {
    local until=$((SECONDS + $1)); shift
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $until ] || return 1
        sleep 0.2
    done
}

echo "== installed tree"
DESTDIR="$scratch/stage" cmake --install "$build" --prefix /usr >/dev/null
desktop-file-validate "$scratch"/stage/usr/share/applications/*.desktop
appstreamcli validate-tree --no-net "$scratch/stage"
python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' \
    "$scratch/stage/usr/share/mime/packages/org.example.frames.xml" || fail "no sketch file type"
grep -q '^MimeType=application/x-frames-sketch;$' "$scratch"/stage/usr/share/applications/*.desktop ||
    fail "the desktop entry does not name the sketch file type"
for size in 16x16 24x24 32x32 48x48 256x256 scalable; do
    ls "$scratch"/stage/usr/share/icons/hicolor/$size/apps/org.example.frames.* >/dev/null ||
        fail "no $size icon"
    ls "$scratch"/stage/usr/share/icons/hicolor/$size/mimetypes/application-x-frames-sketch.* \
        >/dev/null || fail "no $size icon for sketch files"
done
grep -q '<icon name="application-x-frames-sketch"/>' \
    "$scratch/stage/usr/share/mime/packages/org.example.frames.xml" ||
    fail "the sketch file type names no icon"

echo "== Debian package, built from its source as a Debian reviewer would"
mkdir -p "$scratch/source/frames"
git -C "$here/../.." ls-files -z | (cd "$here/../.." && xargs -0 cp --parents -t "$scratch/source/frames")
(cd "$scratch/source/frames" && DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc -b \
    >"$scratch/dpkg-buildpackage.log" 2>&1) || { tail -n 40 "$scratch/dpkg-buildpackage.log"; fail "dpkg-buildpackage"; }
deb=$(ls "$scratch"/source/frames_*_amd64.deb)
lintian --fail-on error,warning "$scratch"/source/frames_*_amd64.changes >"$scratch/lintian.log" 2>&1 ||
    lintian_failed=true
grep -v 'running with root privileges' "$scratch/lintian.log" || true
[ -z "${lintian_failed:-}" ] || fail "lintian"
dpkg-deb -f "$deb" Depends | grep -q 'fonts-wine' || fail "the package does not depend on fonts-wine"

echo "== installed with apt-get, started on X11"
installed=true
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "$deb" >/dev/null
# The windows and printing are modules of their own, loaded from the places the installed
# program names.
windows=$(dpkg -L frames | grep '/frames/frames-window\.so$') || fail "the package has no window module"
grep -qF "$windows" /usr/bin/frames || fail "the installed program does not look for $windows"
module=$(dpkg -L frames | grep '/frames/frames-print\.so$') || fail "the package has no printing module"
grep -qF "$module" "$windows" || fail "the installed windows do not look for $module"
! ldd /usr/bin/frames | grep -q libQt6 || fail "the installed program links the toolkit itself"
Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$scratch/display" >/dev/null 2>&1 &
pids+=($!)
wait_for 10 test -s "$scratch/display" || fail "Xvfb did not start"
export DISPLAY=":$(cat "$scratch/display")"
XDG_RUNTIME_DIR=$scratch QT_QPA_PLATFORM=xcb /usr/bin/frames >/dev/null 2>&1 &
pids+=($!)
wait_for 15 xdotool search --onlyvisible --name "^$menu_title\$" ||
    fail "the installed program showed no main menu"
# The desktop matches the window to its entry by WM_CLASS's class and StartupWMClass.
window=$(xdotool search --onlyvisible --name "^$menu_title\$" | head -n 1)
class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
grep -qx "StartupWMClass=$class" /usr/share/applications/org.example.frames.desktop ||
    fail "WM_CLASS class '$class' is not the entry's StartupWMClass"
kill "${pids[-1]}"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get remove -y -qq frames >/dev/null
installed=false
[ ! -e /usr/bin/frames ] || fail "the package was not removed"

echo "== Wayland"
runtime="$scratch/wayland"
mkdir -m 700 "$runtime"
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --use-pixman --socket=frames-test \
    --idle-time=0 --debug --width=800 --height=600 >"$scratch/weston.log" 2>&1 &
pids+=($!)
wait_for 10 test -S "$runtime/frames-test" || fail "weston did not start"
XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=frames-test QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
    "$build/frames" >/dev/null 2>"$scratch/frames.log" &
pids+=($!)
wait_for 15 grep -q "xdg_toplevel@[0-9]*\.set_title(\"$menu_title\")" "$scratch/frames.log" ||
    fail "no main menu window on Wayland"
grep -q 'xdg_toplevel@[0-9]*\.set_app_id("org.example.frames")' "$scratch/frames.log" ||
    fail "the window's app_id is not the desktop entry's name"
sleep 1 # let the first frame reach the compositor before the screenshot
mkdir -p "$build/screenshots"
(cd "$build/screenshots" && rm -f wayland-screenshot-*.png &&
    XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=frames-test timeout 10 weston-screenshooter &&
    mv wayland-screenshot-*.png wayland-menu.png) || fail "no screenshot through the compositor"
echo "1 passed, 0 failed"
