#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program with FRAMES_FULL_DISK naming a folder on a 64 KiB file system of its own
# (a tmpfs in a mount namespace of its own), for the tests of writing where no space is left.
# Needs root for the mount; elsewhere the test is skipped (77).
# Usage: full-disk.sh PROGRAM [ARGUMENTS...]
set -eu
[ "$(id -u)" -eq 0 ] && unshare --mount true 2>/dev/null || exit 77
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
FRAMES_FULL_DISK=$scratch unshare --mount sh -c \
    'mount --make-rprivate / && mount -t tmpfs -o size=64k none "$FRAMES_FULL_DISK" && exec "$@"' \
    full-disk "$@"
