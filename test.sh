#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh --for test build -DBUILD_TESTING=ON -DFRAMES_WERROR=ON
ctest --test-dir build --output-on-failure -j "$(nproc)"
