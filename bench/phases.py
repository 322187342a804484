#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Where the start-up time goes, phase by phase, for frames and the floor program.

Usage (as root, from the project folder, after a build; needs perf and xtrace, which
`scripts/setup.sh --for bench` installs):
    dbus-run-session -- bench/phases.py [--reps N] [--build DIR] [LABEL=PROGRAM ...]

Under its own Xvfb (no window manager) it runs the programs interleaved, N times each (frames
and the floor program unless others are named), and reports:
- from perf record, with uprobes on landmarks in the programs and in Qt, fontconfig and xcb, the
  median time of each phase from exec to the first image sent to the display, and how much of it
  the main thread spent off the processor (from the scheduler's switches), then the off-processor
  time by what the thread waited in (futex: another thread, such as Qt's X event reader bringing
  a reply; poll: the X socket; folio: a file's page read from disk; preempted);
- from perf stat, the medians of processor time, page faults and context switches of all threads
  from exec until the program is ended, just after its first paint (work the program starts right
  after that paint is partly counted);
- from one run through xtrace, the X requests, replies and bytes up to the first image.
Each run ends right after the first paint, as bench/firstpaint sees it. The probes are removed at
the end.
"""

import argparse
import collections
import os
import re
import statistics
import subprocess
import sys

import display as display_server

LIB = "/usr/lib/x86_64-linux-gnu/"
GROUP = "startup"
# (event, library, symbol, at return)
LANDMARKS = [
    ("app_in", "libQt6Widgets.so.6", "_ZN12QApplicationC2ERiPPci", False),
    ("app_out", "libQt6Widgets.so.6", "_ZN12QApplicationC2ERiPPci", True),
    ("xconnect", "libxcb.so.1", "xcb_connect", False),
    ("fcload_in", "libfontconfig.so.1", "FcInitLoadConfigAndFonts", False),
    ("fcload_out", "libfontconfig.so.1", "FcInitLoadConfigAndFonts", True),
    ("populate_in", "libQt6Gui.so.6", "_ZN19QFontconfigDatabase20populateFontDatabaseEv", False),
    ("populate_out", "libQt6Gui.so.6", "_ZN19QFontconfigDatabase20populateFontDatabaseEv", True),
    ("show", "libQt6Widgets.so.6", "_ZN7QWidget10setVisibleEb", False),
    ("create", "libQt6XcbQpa.so.6", "_ZN10QXcbWindow6createEv", False),
    ("map", "libxcb.so.1", "xcb_map_window", False),
    ("paint_in", "libQt6Widgets.so.6", "_ZN21QWidgetRepaintManager13paintAndFlushEv", False),
    ("image", "libxcb-shm.so.0", "xcb_shm_put_image", False),
]
# Consecutive phases: from each landmark's first hit to the next one's.
PHASES = [("exec", "main", "loading and linking the libraries, static constructors"),
          ("main", "app_in", "main() before the application object"),
          ("app_in", "xconnect", "QApplication: platform plugin loaded"),
          ("xconnect", "app_out", "QApplication: X connection, screens, input set up"),
          ("app_out", "show", "the program's own start-up: fonts, windows"),
          ("show", "create", "show(): window prepared"),
          ("create", "map", "native window created, its properties set"),
          ("map", "paint_in", "until the paint begins"),
          ("paint_in", "image", "painting, up to the image sent")]
SPANS = [("fcload", "fontconfig reads its configuration"),
         ("populate", "Qt lists the fonts")]


def symbol_address(path, symbol):
    # The libraries' exported symbols, then the programs' own table (main is not exported).
    for table in (["-D"], []):
        out = subprocess.run(["nm", *table, "--defined-only", path], capture_output=True,
                             text=True).stdout
        for line in out.splitlines():
            fields = line.split()
            if len(fields) == 3 and fields[2].split("@")[0] == symbol:
                return int(fields[0], 16)
    raise SystemExit(f"phases: no {symbol} in {path}")


def add_probe(event, path, symbol, at_return):
    probe = f"{GROUP}:{event}=0x{symbol_address(path, symbol):x}" + ("%return" if at_return else "")
    subprocess.run(["perf", "probe", "-q", "-x", path, "--add", probe], check=True)


def remove_probes():
    subprocess.run(["perf", "probe", "-q", "-d", f"{GROUP}:*"], capture_output=True)


def first_paint(measure, command, env):
    subprocess.run([measure, "-k", "-a", "--", *command], env=env, capture_output=True,
                   timeout=120, check=True)


def parse_record(path, program):
    """The landmarks' first times and the main thread's off-processor spans, in ms from exec."""
    out = subprocess.run(["perf", "script", "-i", path, "-F", "comm,tid,time,event,trace,ip,sym"],
                         capture_output=True, text=True).stdout
    exec_at, main, first, off, left = None, None, {}, [], None
    for block in out.split("\n\n"):
        lines = block.strip("\n").splitlines()
        m = lines and re.match(r"\s*.+?\s+(\d+)\s+([\d.]+):\s+(\S+):\s*(.*)", lines[0])
        if not m:
            continue
        tid, t, event, rest = int(m[1]), float(m[2]) * 1000, m[3].split(":")[-1], m[4]
        event = event.removesuffix("__return")
        if exec_at is None:
            if event == "sched_process_exec" and rest.startswith(f"filename={program} "):
                exec_at, main = t, int(re.search(r" pid=(\d+)", rest)[1])
            continue
        if event == "sched_switch":
            if int(re.search(r"prev_pid=(\d+)", rest)[1]) == main:
                frames = [f.split()[1] for f in lines[1:] if len(f.split()) > 1]
                waited = next((f for f in frames if "schedule" not in f), "?")
                left = (t, re.search(r"prev_state=(\S+)", rest)[1], waited)
            if int(re.search(r"next_pid=(\d+)", rest)[1]) == main and left:
                off.append((left[0] - exec_at, t - exec_at, left[1], left[2]))
                left = None
        elif tid == main:
            first.setdefault("main" if event.startswith("main_") else event, t - exec_at)
    first["exec"] = 0.0
    return first, off


def reason(state, waited):
    if state == "R":
        return "preempted"
    for word in ("futex", "poll", "folio", "select"):
        if word in waited:
            return word
    return waited


def offcpu(off, start, end):
    return sum(max(0.0, min(end, b) - max(start, a)) for a, b, _, _ in off)


def xtrace_counts(path):
    requests = replies = up = down = icon = 0
    with open(path, errors="replace") as f:
        for line in f:
            m = re.match(r"\d+:([<>]):[0-9a-f]{4}:\s*(\d+): (.*)", line)
            if not m:
                continue
            size, rest = int(m[2]), m[3]
            if m[1] == "<":
                requests, up = requests + 1, up + size
                if "ChangeProperty" in rest and "_NET_WM_ICON" in rest:
                    icon += size
                if "PutImage" in rest:
                    break
            elif rest.startswith("Reply"):
                replies, down = replies + 1, down + size
    return {"requests": requests, "replies": replies, "bytes sent": up, "bytes received": down,
            "of which _NET_WM_ICON": icon}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--reps", type=int, default=10)
    parser.add_argument("--build", default="build")
    parser.add_argument("programs", nargs="*", metavar="LABEL=PROGRAM")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    programs = dict(p.split("=", 1) for p in args.programs) or {
        "floor": os.path.join(build, "bench", "floor"), "frames": os.path.join(build, "frames")}
    programs = {label: os.path.abspath(path) for label, path in programs.items()}
    measure = os.path.join(build, "bench", "firstpaint")
    xvfb, display, env = display_server.start("frames-phases-")
    scratch = env["XDG_RUNTIME_DIR"]
    phases = {label: collections.defaultdict(list) for label in programs}
    waits = {label: collections.Counter() for label in programs}
    stats = {label: collections.defaultdict(list) for label in programs}
    xcounts = {}
    remove_probes()
    try:
        for label, path in programs.items():
            add_probe(f"main_{label}", path, "main", False)
        for event, library, symbol, at_return in LANDMARKS:
            add_probe(event, LIB + library, symbol, at_return)
        for rep in range(args.reps + 1):  # the first round warms the caches and is dropped
            for label, path in programs.items():
                data = os.path.join(scratch, f"{label}.data")
                first_paint(measure, ["perf", "record", "-q", "-a", "-g", "-e", f"{GROUP}:*",
                                      "-e", "sched:sched_process_exec", "-e",
                                      "sched:sched_switch", "-o", data, path], env)
                stat = os.path.join(scratch, f"{label}.stat")
                first_paint(measure, ["perf", "stat", "-x", ",", "-o", stat, "-e",
                                      "task-clock,page-faults,context-switches", path], env)
                if rep == 0:
                    continue
                first, off = parse_record(data, path)
                last = first["image"]
                for start, end, _ in PHASES:
                    phases[label][(start, end)].append(
                        (first[end] - first[start], offcpu(off, first[start], first[end])))
                for span, _ in SPANS:
                    a, b = first[span + "_in"], first[span + "_out"]
                    phases[label][span].append((b - a, offcpu(off, a, b)))
                phases[label]["total"].append((last, offcpu(off, 0, last)))
                for a, b, state, waited in off:
                    if b <= last:
                        waits[label][reason(state, waited)] += (b - a) / args.reps
                with open(stat) as f:
                    for line in f:
                        fields = line.strip().split(",")
                        if len(fields) > 2 and not line.startswith("#"):
                            stats[label][fields[2]].append(float(fields[0]))
        for label, path in programs.items():
            log = os.path.join(scratch, f"{label}.xtrace")
            fake = ":" + str(int(display) + 100)  # xtrace's own display, passed on to the real one
            first_paint(measure, ["xtrace", "-n", "-d", ":" + display, "-D", fake, "-o", log, "--",
                                  path], env)
            xcounts[label] = xtrace_counts(log)
    finally:
        remove_probes()
        display_server.stop(xvfb)

    labels = list(programs)
    width = 12
    print(f"{args.reps} interleaved runs each; medians in ms (off: of it off the processor)")
    print(f"{'phase':<58}" + "".join(f"{label:>{width}}{'off':>7}" for label in labels))
    rows = [((start, end), f"{start} -> {end}: {what}") for start, end, what in PHASES]
    rows += [(span, f"  within: {what}") for span, what in SPANS]
    rows.append(("total", "exec -> first image"))
    for key, name in rows:
        cells = ""
        for label in labels:
            runs = phases[label][key]
            cells += f"{statistics.median(r[0] for r in runs):>{width}.2f}"
            cells += f"{statistics.median(r[1] for r in runs):>7.2f}"
        print(f"{name[:57]:<58}{cells}")
    print("\noff the processor up to the first image, by what the main thread waited in (ms)")
    for what in sorted({w for label in labels for w in waits[label]},
                       key=lambda w: -max(waits[label][w] for label in labels))[:8]:
        print(f"  {what:<56}" + "".join(f"{waits[label][what]:>{width}.2f}{'':7}"
                                        for label in labels))
    print("\nperf stat, all threads, exec until the program is ended just after its first paint "
          "(medians)")
    for event in ("task-clock", "page-faults", "context-switches"):
        print(f"  {event:<56}" + "".join(
            f"{statistics.median(stats[label][event]):>{width}.1f}{'':7}" for label in labels))
    print("\nX protocol to the first image (one run through xtrace)")
    for key in xcounts[labels[0]]:
        print(f"  {key:<56}" + "".join(f"{xcounts[label][key]:>{width}}{'':7}"
                                        for label in labels))
    return 0


if __name__ == "__main__":
    sys.exit(main())
