#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Analysis benchmark: the whole `frames --analyze` process against two peers on one matrix.

Usage (from the project folder, after `scripts/setup.sh --for bench build`):
    bench/analysis_bench.py [--reps N] [--build DIR] [--sizes 10,32,100]

For square lattices of n x n joints (horizontal and vertical members and one diagonal a cell; a
truss on a pin and a roller, and a frame fixed at one corner and pinned at the other) it times,
side by side in one run, interleaved, N times each:
  frames   the whole `frames --analyze --json` process (wall time, peak RSS);
  numpy    numpy.linalg.matrix_rank on the dense equilibrium matrix (the call alone), where the
           dense matrix takes at most 2 GiB;
  linbox   the whole process of LinBox's sparse elimination modulo a prime (wall time, peak RSS).
It checks that the three ranks agree, and reports medians, the ratios the targets name and the
growth of each time with size (the slope of log time against log joints).

Then the explanation's cost: on the 316 x 316 lattices (99,856 joints) and on the same truss
without its roller (unstable, so that the rank in general position must be found), the whole
`frames --analyze --json` process beside the exact verdict alone (bench/exact_verdict: reading,
the matrix and the exact rank, without the toolkit's start), wall time and peak RSS.

Then sketches that no band fits, where the elimination's ordering decides fill: a frame whose
10,000 members meet at one joint, a hinged star of 50,000 members, and trusses of random
members (twice as many as joints) over 10,000 and 100,000 joints: the whole `frames --analyze
--json` process (wall time, peak RSS, the rank or the refusal) beside LinBox's (up to 10,000
joints; it is given 120 s).
"""

import argparse
import json
import math
import os
import random
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sketches  # noqa: E402

NUMPY_RANK = r"""
import sys, time, numpy
with open(sys.argv[1]) as f:
    rows, cols, n = map(int, f.readline().split())
    data = numpy.loadtxt(f, dtype=numpy.int64, ndmin=2)
a = numpy.zeros((rows, cols))
a[data[:, 0], data[:, 1]] = data[:, 2]
start = time.perf_counter()
rank = numpy.linalg.matrix_rank(a)
print(rank, time.perf_counter() - start)
"""


def lattice(n, kind):
    joints, members = sketches.lattice_parts(n)
    if kind == "truss":
        supports = [{"joint": 0, "type": "pin"},
                    {"joint": n - 1, "type": "roller", "normal": [0, 1]}]
    else:
        supports = [{"joint": 0, "type": "fixed"}, {"joint": n - 1, "type": "pin"}]
    return {"format": "frames-sketch", "version": 1, "kind": kind, "joints": joints,
            "members": members, "supports": supports}


def star(members, hinged):
    """A frame of members from one joint to each point of a 200-wide block, fixed (or pinned
    and hinged) at the centre."""
    joints = [{"x": 0, "y": 0}] + [{"x": i % 200 + 1, "y": i // 200 + 1} for i in range(members)]
    return {"format": "frames-sketch", "version": 1, "kind": "frame", "joints": joints,
            "members": [{"a": 0, "b": i + 1} for i in range(members)],
            "supports": [{"joint": 0, "type": "pin" if hinged else "fixed"}],
            "hinges": [0] if hinged else []}


def random_truss(joints, members, seed=1):
    """Distinct random points of a 1,000-step square joined by distinct random members."""
    generator = random.Random(seed)
    points = set()
    while len(points) < joints:
        points.add((generator.randrange(1000), generator.randrange(1000)))
    pairs = set()
    while len(pairs) < members:
        a, b = generator.randrange(joints), generator.randrange(joints)
        if a != b:
            pairs.add((min(a, b), max(a, b)))
    return {"format": "frames-sketch", "version": 1, "kind": "truss",
            "joints": [{"x": x, "y": y} for x, y in sorted(points)],
            "members": [{"a": a, "b": b} for a, b in sorted(pairs)],
            "supports": [{"joint": 0, "type": "pin"}, {"joint": 1, "type": "pin"}]}


def run_measured(command, refusable=False, timeout=None):
    """Wall seconds, peak RSS in MiB and standard output, from the child's own accounting; with
    refusable, exit status 2 gives standard error in place of the output; past timeout, None."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    killer = threading.Timer(timeout, process.kill) if timeout else None
    if killer:
        killer.start()
    # Both pipes are read at once, so that a full one cannot stall the child.
    err = []
    reader = threading.Thread(target=lambda: err.append(process.stderr.read()))
    reader.start()
    out = process.stdout.read()
    reader.join()
    err = err[0]
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    if killer:
        killer.cancel()
        if os.WIFSIGNALED(status):
            return wall, float("nan"), None
    status = os.waitstatus_to_exitcode(status)
    if status == 2 and refusable:
        return wall, usage.ru_maxrss / 1024.0, err.decode()
    if status != 0:
        sys.exit("%s failed: %s" % (command[0], err.decode()))
    return wall, usage.ru_maxrss / 1024.0, out.decode()


def slope(points):
    xs = [math.log(x) for x, _ in points]
    ys = [math.log(y) for _, y in points]
    mx, my = statistics.mean(xs), statistics.mean(ys)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--write":
        with open(sys.argv[3], "w") as f:
            name = sys.argv[2]
            json.dump(UNBANDED[name][0]() if name in UNBANDED else EXPLAINED[name](), f)
        return
    parser = argparse.ArgumentParser()
    parser.add_argument("--reps", type=int, default=5)
    parser.add_argument("--build", default="build")
    parser.add_argument("--sizes", default="10,32,100")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    frames = os.path.join(build, "frames")
    export = os.path.join(build, "bench", "equilibrium_export")
    linbox = os.path.join(build, "bench", "linbox_rank")
    if not os.path.exists(linbox):
        sys.exit("no %s: install the benchmark's packages (scripts/setup.sh --for bench)" % linbox)
    sizes = [int(s) for s in args.sizes.split(",")]
    scratch = tempfile.mkdtemp(prefix="frames-analysis-bench-")
    results = {}
    for kind in ("truss", "frame"):
        for n in sizes:
            sketch = os.path.join(scratch, "%s-%d.frames" % (kind, n))
            with open(sketch, "w") as f:
                json.dump(lattice(n, kind), f)
            matrix = os.path.join(scratch, "%s-%d.txt" % (kind, n))
            with open(matrix, "w") as f:
                subprocess.run([export, sketch], stdout=f, check=True)
            with open(matrix) as f:
                rows, cols, _ = map(int, f.readline().split())
            dense = rows * cols * 8 <= 2 << 30
            figures = {"frames": [], "frames_mib": [], "numpy": [], "linbox": [], "linbox_mib": []}
            ranks = set()
            for _ in range(args.reps):
                wall, mib, out = run_measured([frames, "--analyze", "--json", sketch])
                figures["frames"].append(wall)
                figures["frames_mib"].append(mib)
                ranks.add(("frames", json.loads(out)["rank"]))
                wall, mib, out = run_measured([linbox, matrix])
                figures["linbox"].append(wall)
                figures["linbox_mib"].append(mib)
                ranks.add(("linbox", int(out)))
                if dense:
                    _, _, out = run_measured(["/usr/bin/python3", "-c", NUMPY_RANK, matrix])
                    rank, seconds = out.split()
                    figures["numpy"].append(float(seconds))
                    ranks.add(("numpy", int(rank)))
            if len({rank for _, rank in ranks}) != 1:
                sys.exit("the ranks disagree for %s %d: %s" % (kind, n, sorted(ranks)))
            medians = {k: statistics.median(v) for k, v in figures.items() if v}
            results[(kind, n)] = medians
            print("%-5s %4d×%-4d joints %6d  matrix %6d × %-6d rank %6d   frames %8.3f s %7.1f MiB"
                  "   numpy %s   linbox %8.3f s %7.1f MiB" % (
                      kind, n, n, n * n, rows, cols, next(iter(ranks))[1], medians["frames"],
                      medians["frames_mib"],
                      "%8.3f s" % medians["numpy"] if "numpy" in medians else "   (too big)",
                      medians["linbox"], medians["linbox_mib"]), flush=True)
    print()
    for kind in ("truss", "frame"):
        for n in sizes:
            m = results[(kind, n)]
            line = "%-5s %6d joints: frames / linbox %.3f" % (kind, n * n, m["frames"] / m["linbox"])
            if "numpy" in m:
                line += ", frames / numpy %.4f" % (m["frames"] / m["numpy"])
            print(line)
        if len(sizes) > 1:
            for peer in ("frames", "linbox", "numpy"):
                points = [(n * n, results[(kind, n)][peer]) for n in sizes
                          if peer in results[(kind, n)]]
                if len(points) > 1:
                    print("%-5s slope of log time on log joints, %s: %.2f" % (kind, peer, slope(points)))

    print()
    explanation_cost(args, frames, os.path.join(build, "bench", "exact_verdict"), scratch)
    print()
    unbanded(args, frames, export, linbox, scratch)


def without_roller(sketch):
    sketch["supports"] = sketch["supports"][:1]
    return sketch


EXPLAINED = {
    "truss": lambda: lattice(316, "truss"),
    "frame": lambda: lattice(316, "frame"),
    "truss without its roller": lambda: without_roller(lattice(316, "truss")),
}


def explanation_cost(args, frames, verdict, scratch):
    for name in EXPLAINED:
        path = os.path.join(scratch, "explained.frames")
        subprocess.run([sys.executable, os.path.abspath(__file__), "--write", name, path],
                       check=True)
        whole, alone, whole_mib, alone_mib = [], [], [], []
        for _ in range(args.reps):
            wall, mib, out = run_measured([frames, "--analyze", "--json", path])
            whole.append(wall)
            whole_mib.append(mib)
            line = json.loads(out)
            wall, mib, out = run_measured([verdict, path])
            alone.append(wall)
            alone_mib.append(mib)
            if int(out.split()[0]) != line["rank"]:
                sys.exit("the exact ranks disagree for %s" % name)
        a, b = statistics.median(whole), statistics.median(alone)
        print("explained %-26s frames --analyze %7.3f s %7.1f MiB   exact verdict alone %7.3f s "
              "%7.1f MiB   ratio %.2f   generic s %d k %d" % (
                  name, a, max(whole_mib), b, max(alone_mib), a / b,
                  line["generic"]["selfStress"], line["generic"]["mechanisms"]), flush=True)


UNBANDED = {
    "star of 10,000 members": (lambda: star(10000, False), True),
    "hinged star of 50,000 members": (lambda: star(50000, True), True),
    "random truss, 10,000 joints": (lambda: random_truss(10000, 20000), True),
    "random truss, 100,000 joints": (lambda: random_truss(100000, 200000), False),
}


def unbanded(args, frames, export, linbox, scratch):
    for name, (_, with_linbox) in UNBANDED.items():
        sketch = os.path.join(scratch, "unbanded.frames")
        # Written by a process of its own: a child's peak memory counts its parent's pages
        # until it starts the measured program, so this one stays small.
        subprocess.run([sys.executable, os.path.abspath(__file__), "--write", name, sketch],
                       check=True)
        walls, mibs, answer = [], [], None
        for _ in range(args.reps):
            wall, mib, out = run_measured([frames, "--analyze", "--json", sketch], refusable=True)
            walls.append(wall)
            mibs.append(mib)
            answer = ("rank %d" % json.loads(out)["rank"]) if out.startswith("{") else out.strip()
        line = "%-30s frames %8.3f s %7.1f MiB  %s" % (
            name, statistics.median(walls), max(mibs), answer.replace(sketch + ": ", ""))
        if with_linbox:
            matrix = os.path.join(scratch, "unbanded.txt")
            with open(matrix, "w") as f:
                subprocess.run([export, sketch], stdout=f, check=True)
            wall, mib, out = run_measured([linbox, matrix], timeout=120)
            line += "   linbox %s" % ("%8.3f s %7.1f MiB rank %s" % (wall, mib, out.strip())
                                      if out is not None else "did not finish in 120 s")
        print(line, flush=True)


if __name__ == "__main__":
    main()
