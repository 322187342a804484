#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program with Wine's fonts hidden (an empty folder mounted over theirs, in a mount
# namespace of its own) and a bare font configuration that lists every system font with none of
# the usual preferences, so that its first match would be a math face. Needs root for the mount;
# elsewhere the test is skipped (77).
# Usage: without-tahoma.sh PROGRAM
set -eu
[ "$(id -u)" -eq 0 ] && unshare --mount true 2>/dev/null || exit 77
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cat >"$scratch/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>/usr/share/fonts</dir><cachedir>$scratch/cache</cachedir></fontconfig>
CONF
FONTCONFIG_FILE=$scratch/fonts.conf unshare --mount sh -c \
    'mount -t tmpfs none /usr/share/wine/fonts && exec "$0"' "$1"
