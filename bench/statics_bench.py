#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Statics benchmark: the whole `frames --analyze --json` process beside SciPy's sparse LU.

Usage (from the project folder, after `scripts/setup.sh --for bench build`):
    bench/statics_bench.py [--reps N] [--build DIR] [--before DIR] [--warren 1000,10000,30000]
                           [--lattice 16,32] [--stray 30,50] [--influence 1000]
                           [--check 1000]

Statically determinate Warren trusses of the given numbers of joints, a load of 10 kN down on
every inner bottom joint: the whole process (start, reading the file, the exact solution, the
output; wall time and peak RSS) beside scipy.sparse.linalg.spsolve on the same equilibrium
matrix (the call alone), and the largest relative difference of the axial forces.

Indeterminate lattice trusses of n x n joints (EA = 1; irrational diagonals, so approximate),
a load on every top joint: the whole process with the loads beside the rank-only process of the
same sketch without them, and SciPy's stiffness solve (K u = f, the call alone) as the oracle of
the forces. Interleaved, N times each; medians, and the growth with size (the slope of log time
against log joints). With --before, the same processes of an earlier build (another release,
say) run interleaved with these: its whole process on the Warren trusses, its rank-only process
on the lattices, and the ratios to them.

The loaded lattices again with one stray joint (of no member and no support): the whole process
with it beside the same lattice without it (and, with --before, the earlier build's with it).

Every bar's influence line of the Warren trusses of --influence joints, over the bottom chord:
the whole process with them beside the same truss's forces-only process (and the earlier
build's).

A class's answers marked: --check answers files (every bar's force of a 101-joint Warren truss,
one in five of them wrong) marked in one `frames --check --json` process, beside one
`frames --analyze --json` process of the truss.
"""

import argparse
import re
import json
import math
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sketches  # noqa: E402

import numpy
import scipy.sparse
import scipy.sparse.linalg


def warren(n):
    bottom = (n + 1) // 2
    top = n - bottom
    joints = [{"x": 2 * i, "y": 0} for i in range(bottom)]
    joints += [{"x": 2 * i + 1, "y": 2} for i in range(top)]
    members = [{"a": i, "b": i + 1} for i in range(bottom - 1)]
    members += [{"a": bottom + i, "b": bottom + i + 1} for i in range(top - 1)]
    for i in range(top):
        members.append({"a": i, "b": bottom + i})
        if i + 1 < bottom:
            members.append({"a": bottom + i, "b": i + 1})
    supports = [{"joint": 0, "type": "pin"}, {"joint": bottom - 1, "type": "roller", "normal": [0, 1]}]
    loads = [{"joint": i, "y": -10} for i in range(1, bottom - 1)]
    return joints, members, supports, loads


def lattice(n):
    joints, members = sketches.lattice_parts(n, crossed=True)
    supports = [{"joint": 0, "type": "pin"}, {"joint": n - 1, "type": "pin"}]
    loads = [{"joint": (n - 1) * n + x, "y": -10, "x": 1} for x in range(n)]
    return joints, members, supports, loads


def write(path, joints, members, supports, loads):
    sketch = {"format": "frames-sketch", "version": 2 if loads else 1, "kind": "truss",
              "joints": joints, "members": members, "supports": supports}
    if loads:
        sketch["loads"] = loads
    with open(path, "w") as f:
        json.dump(sketch, f)


def process_timed(argv, output=os.devnull, statuses=(0,)):
    """The process's wall time, from its spawn to its end, its output to the file named. Spawned
    directly (vfork and exec): a fork of this Python, NumPy and SciPy loaded, and a shell between
    would cost more than the smallest process they start (10 ms against 1.5 for /bin/true,
    measured)."""
    with open(output, "wb") as out:
        start = time.perf_counter()
        pid = os.posix_spawn(argv[0], argv, os.environ,
                             file_actions=[(os.POSIX_SPAWN_DUP2, out.fileno(), 1)])
        _, status, _ = os.wait4(pid, 0)
        elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) not in statuses:
        sys.exit(f"{argv[:2]} failed")
    return elapsed


def frames_timed(program, path):
    """The whole `--analyze --json` process's wall time, and its line."""
    elapsed = process_timed([program, "--analyze", "--json", path], path + ".out")
    with open(path + ".out") as f:
        line = json.loads(f.readline())
    return elapsed, line


def frames_peak(program, path):
    """The process's peak memory in MiB, in a run of its own under GNU time: a child of this
    Python would count the pages of the Python it was forked from (NumPy and SciPy loaded)."""
    report = path + ".rss"
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report, program, "--analyze", "--json", path],
                   stdout=subprocess.DEVNULL, check=True)
    with open(report) as f:
        return int(f.read().split()[-1]) / 1024


def equilibrium(joints, members, supports):
    """A as frames defines it: a bar's column is its force over length, joints' x and y rows."""
    rows, cols, vals = [], [], []
    for c, m in enumerate(members):
        a, b = joints[m["a"]], joints[m["b"]]
        dx, dy = b["x"] - a["x"], b["y"] - a["y"]
        for r, v in ((2 * m["a"], dx), (2 * m["a"] + 1, dy), (2 * m["b"], -dx), (2 * m["b"] + 1, -dy)):
            if v:
                rows.append(r), cols.append(c), vals.append(float(v))
    c = len(members)
    for s in supports:
        j = s["joint"]
        if s["type"] == "roller":
            nx, ny = s.get("normal", [0, 1])
            for r, v in ((2 * j, nx), (2 * j + 1, ny)):
                if v:
                    rows.append(r), cols.append(c), vals.append(float(v))
            c += 1
        else:
            rows += [2 * j, 2 * j + 1]
            cols += [c, c + 1]
            vals += [1.0, 1.0]
            c += 2
    return scipy.sparse.csc_matrix((vals, (rows, cols)), shape=(2 * len(joints), c))


def loads_vector(joints, loads):
    f = numpy.zeros(2 * len(joints))
    for load in loads:
        f[2 * load["joint"]] += load.get("x", 0)
        f[2 * load["joint"] + 1] += load.get("y", 0)
    return f


def scipy_determinate(joints, members, supports, loads):
    a = equilibrium(joints, members, supports)
    f = loads_vector(joints, loads)
    start = time.perf_counter()
    t = scipy.sparse.linalg.spsolve(a, -f)
    elapsed = time.perf_counter() - start
    lengths = numpy.array([math.hypot(joints[m["b"]]["x"] - joints[m["a"]]["x"],
                                      joints[m["b"]]["y"] - joints[m["a"]]["y"]) for m in members])
    return elapsed, t[: len(members)] * lengths


def scipy_stiffness(joints, members, supports, loads):
    n = 2 * len(joints)
    rows, cols, vals = [], [], []
    geometry = []
    for m in members:
        a, b = joints[m["a"]], joints[m["b"]]
        dx, dy = b["x"] - a["x"], b["y"] - a["y"]
        length = math.hypot(dx, dy)
        c, s = dx / length, dy / length
        k = 1.0 / length
        block = numpy.array([[c * c, c * s], [c * s, s * s]]) * k
        dofs = [2 * m["a"], 2 * m["a"] + 1, 2 * m["b"], 2 * m["b"] + 1]
        full = numpy.block([[block, -block], [-block, block]])
        for i in range(4):
            for j in range(4):
                rows.append(dofs[i]), cols.append(dofs[j]), vals.append(full[i, j])
        geometry.append((dofs, c, s, k))
    k = scipy.sparse.csc_matrix((vals, (rows, cols)), shape=(n, n))
    fixed = set()
    for s in supports:
        fixed |= {2 * s["joint"], 2 * s["joint"] + 1}
    free = numpy.array(sorted(set(range(n)) - fixed))
    f = loads_vector(joints, loads)
    reduced = k[free][:, free].tocsc()
    start = time.perf_counter()
    u_free = scipy.sparse.linalg.spsolve(reduced, f[free])
    elapsed = time.perf_counter() - start
    u = numpy.zeros(n)
    u[free] = u_free
    forces = numpy.array([k_ * (c * (u[d[2]] - u[d[0]]) + s * (u[d[3]] - u[d[1]]))
                          for d, c, s, k_ in geometry])
    return elapsed, forces


def worst(frames_line, oracle):
    axial = numpy.array([float(f["axial"]) if "√" not in f["axial"] else surd(f["axial"])
                         for f in frames_line["forces"]])
    scale = max(numpy.max(numpy.abs(oracle)), 1e-300)
    return float(numpy.max(numpy.abs(axial - oracle)) / scale)


def surd(text):
    """An exact value as the results write it: a rational, a rational times a root, or a sum of
    such ("3/4-5√2/8"), as a float."""
    total = 0.0
    for sign, term in re.findall(r"([+-]?)([^+-]+)", text):
        before, root, after = term.partition("√")
        if not root:
            numerator, _, den = before.partition("/")
            value = float(numerator) / (int(den) if den else 1)
        else:
            radicand, _, den = after.partition("/")
            value = (float(before) if before else 1.0) * math.sqrt(int(radicand)) / (int(den) if den else 1)
        total += -value if sign == "-" else value
    return total


def slope(sizes, times):
    xs, ys = [math.log(s) for s in sizes], [math.log(t) for t in times]
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--reps", type=int, default=5)
    parser.add_argument("--build", default="build")
    parser.add_argument("--before", help="an earlier build folder, timed side by side")
    parser.add_argument("--warren", default="1000,10000,30000")
    parser.add_argument("--lattice", default="16,32")
    parser.add_argument("--stray", default="30,50")
    parser.add_argument("--influence", default="1000")
    parser.add_argument("--check", type=int, default=1000)
    args = parser.parse_args()
    program = os.path.abspath(os.path.join(args.build, "frames"))
    before = os.path.abspath(os.path.join(args.before, "frames")) if args.before else None
    folder = tempfile.mkdtemp()
    print("Warren truss (determinate, exact)        frames whole process    SciPy spsolve   ratio  max rel. diff"
          + ("   before   ratio to it" if before else ""))
    sizes, times = [], []
    for n in map(int, args.warren.split(",")):
        structure = warren(n)
        path = os.path.join(folder, f"warren{n}.frames")
        write(path, *structure)
        ours, theirs, earlier = [], [], []
        memory = frames_peak(program, path)
        for _ in range(args.reps):
            elapsed, line = frames_timed(program, path)
            ours.append(elapsed)
            call, oracle = scipy_determinate(*structure)
            theirs.append(call)
            if before:
                earlier.append(frames_timed(before, path)[0])
        if line["solution"] != "exact":
            sys.exit(f"warren {n}: {line['solution']}")
        a, b = statistics.median(ours), statistics.median(theirs)
        then = f"   {statistics.median(earlier):7.3f} s  {a / statistics.median(earlier):5.2f}" if before else ""
        print(f"  {n:6d} joints                          {a:7.3f} s {memory:6.0f} MiB     {b:7.4f} s  {a / b:5.1f}   {worst(line, oracle):.1e}{then}")
        sizes.append(n), times.append(a)
    if len(sizes) > 1:
        print(f"  growth with joints: frames ~ n^{slope(sizes, times):.2f}")
    print("Lattice truss (indeterminate, approximate) frames with loads   rank only   ratio   SciPy K u = f   max rel. diff"
          + ("   before: rank only   ratio to it" if before else ""))
    for n in map(int, args.lattice.split(",")):
        joints, members, supports, loads = lattice(n)
        loaded = os.path.join(folder, f"lattice{n}.frames")
        bare = os.path.join(folder, f"lattice{n}-bare.frames")
        write(loaded, joints, members, supports, loads)
        write(bare, joints, members, supports, [])
        ours, rank_only, theirs, earlier = [], [], [], []
        memory = frames_peak(program, loaded)
        for _ in range(args.reps):
            elapsed, line = frames_timed(program, loaded)
            ours.append(elapsed)
            rank_only.append(frames_timed(program, bare)[0])
            call, oracle = scipy_stiffness(joints, members, supports, loads)
            theirs.append(call)
            if before:
                earlier.append(frames_timed(before, bare)[0])
        a, r, b = statistics.median(ours), statistics.median(rank_only), statistics.median(theirs)
        then = f"   {statistics.median(earlier):7.3f} s      {a / statistics.median(earlier):5.2f}" if before else ""
        print(f"  {n * n:6d} joints                          {a:7.3f} s {memory:6.0f} MiB  {r:7.3f} s  {a / r:5.2f}   {b:7.4f} s      {worst(line, oracle):.1e}   ({line['solution']}){then}")
    print("Lattice truss with a stray joint            frames with it        without it   ratio"
          + ("   before: with it   ratio to it" if before else ""))
    for n in map(int, args.stray.split(",")):
        joints, members, supports, loads = lattice(n)
        alone = os.path.join(folder, f"lattice{n}-alone.frames")
        stray = os.path.join(folder, f"lattice{n}-stray.frames")
        write(alone, joints, members, supports, loads)
        write(stray, joints + [{"x": n + 3, "y": n + 3}], members, supports, loads)
        ours, without, earlier = [], [], []
        memory = frames_peak(program, stray)
        for _ in range(args.reps):
            ours.append(frames_timed(program, stray)[0])
            without.append(frames_timed(program, alone)[0])
            if before:
                earlier.append(frames_timed(before, stray)[0])
        a, w = statistics.median(ours), statistics.median(without)
        then = f"   {statistics.median(earlier):7.3f} s      {a / statistics.median(earlier):5.3f}" if before else ""
        print(f"  {n * n + 1:6d} joints                          {a:7.3f} s {memory:6.0f} MiB  {w:7.3f} s  {a / w:5.2f}{then}")

    print("Warren truss, every bar's influence line    frames with them      forces only   ratio"
          + ("   before: forces only   ratio to it" if before else ""))
    for n in map(int, args.influence.split(",")):
        joints, members, supports, loads = warren(n)
        plain = os.path.join(folder, f"warren{n}-plain.frames")
        lined = os.path.join(folder, f"warren{n}-lines.frames")
        write(plain, joints, members, supports, loads)
        bottom = (n + 1) // 2
        with open(lined, "w") as f:
            json.dump({"format": "frames-sketch", "version": 3, "kind": "truss", "joints": joints,
                       "members": members, "supports": supports, "loads": loads,
                       "influence": [{"response": {"member": i}, "path": list(range(bottom))}
                                     for i in range(len(members))]}, f)
        ours, alone, earlier = [], [], []
        memory = frames_peak(program, lined)
        for _ in range(args.reps):
            ours.append(frames_timed(program, lined)[0])
            alone.append(frames_timed(program, plain)[0])
            if before:
                earlier.append(frames_timed(before, plain)[0])
        a, w = statistics.median(ours), statistics.median(alone)
        then = f"   {statistics.median(earlier):7.3f} s      {a / statistics.median(earlier):5.1f}" if before else ""
        print(f"  {n:6d} joints, {len(members)} lines              {a:7.3f} s {memory:6.0f} MiB  {w:7.3f} s  {a / w:5.1f}{then}")

    print("Answers files marked against one truss       frames --check   one --analyze   ratio")
    joints, members, supports, loads = warren(101)
    truss = os.path.join(folder, "warren101.frames")
    write(truss, joints, members, supports, loads)
    forces = frames_timed(program, truss)[1]["forces"]
    files = []
    for k in range(args.check):
        path = os.path.join(folder, f"student{k}.answers")
        given = [{"member": f["member"], "axial": f["axial"] if (k + i) % 5 else "1"}
                 for i, f in enumerate(forces)]
        with open(path, "w") as f:
            json.dump({"format": "frames-answers", "version": 1, "forces": given}, f)
        files.append(path)
    marking, analysis = [], []
    for _ in range(args.reps):
        # Status 3: some answers are not right, as they are meant not to be.
        marking.append(process_timed([program, "--check", "--json", *files, truss],
                                     statuses=(0, 3)))
        analysis.append(process_timed([program, "--analyze", "--json", truss]))
    a, w = statistics.median(marking), statistics.median(analysis)
    print(f"  {args.check:6d} files of {len(forces)} answers         {a:7.3f} s      {w:7.3f} s  {a / w:5.1f}")


if __name__ == "__main__":
    main()
