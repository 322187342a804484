#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and starts frames.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh build
exec build/frames
