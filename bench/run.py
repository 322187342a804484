#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up and memory benchmark of frames against the floor program.

Usage (from the project folder, after a build):
    dbus-run-session -- bench/run.py [--reps N] [--build DIR]

Under its own Xvfb (no window manager) it runs build/frames and build/bench/floor interleaved
(A B A B ...), N times each, and reports the medians of: exec to the first map and the first
painted frame of a top-level window, then RSS, PSS and private dirty memory after it settles;
and, counted once each under callgrind, the instructions executed from exec to the first paint.
Each figure is also given as the ratio frames / floor.
"""

import argparse
import os
import re
import statistics
import subprocess
import sys

import display as display_server

FIGURES = ["map_ms", "paint_ms", "rss_kib", "pss_kib", "dirty_kib"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--reps", type=int, default=10)
    parser.add_argument("--build", default="build")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    programs = {"floor": [os.path.join(build, "bench", "floor")],
                "frames": [os.path.join(build, "frames")]}
    measure = os.path.join(build, "bench", "firstpaint")
    xvfb, _, env = display_server.start("frames-bench-")
    scratch = env["XDG_RUNTIME_DIR"]
    results = {name: {f: [] for f in FIGURES} for name in programs}
    try:
        for rep in range(args.reps + 1):  # the first round warms the caches and is dropped
            for name, command in programs.items():
                out = subprocess.run([measure, "--", *command], env=env, capture_output=True,
                                     text=True, timeout=120, check=True).stdout.split()
                if rep > 0:
                    for figure, value in zip(FIGURES, out):
                        results[name][figure].append(float(value))
        instructions = {}
        for name, command in programs.items():
            log = os.path.join(scratch, name + ".callgrind.log")
            subprocess.run([measure, "-k", "--", "valgrind", "--tool=callgrind",
                            "--callgrind-out-file=/dev/null", f"--log-file={log}", *command],
                           env=env, capture_output=True, timeout=600, check=True)
            with open(log) as f:
                instructions[name] = int(re.search(r"Collected : (\d+)", f.read()).group(1))
    finally:
        display_server.stop(xvfb)

    print(f"{args.reps} interleaved runs each; medians")
    print(f"{'figure':<24}{'floor':>12}{'frames':>12}{'ratio':>8}")
    rows = [(f, statistics.median(results["floor"][f]), statistics.median(results["frames"][f]))
            for f in FIGURES]
    rows.append(("instructions to paint", instructions["floor"], instructions["frames"]))
    for figure, floor, frames in rows:
        print(f"{figure:<24}{floor:>12.1f}{frames:>12.1f}{frames / floor:>8.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
