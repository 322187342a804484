#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The command line without a display: --analyze on the example sketches and on refused files,
--json, --help, --version, and the one-line message where no display can be opened.

Usage: cli_test.py FRAMES EXAMPLES_DIR
"""

import json
import os
import subprocess
import sys
import tempfile

frames, examples = sys.argv[1], sys.argv[2]
# No display at all: these must not need one.
env = {k: v for k, v in os.environ.items()
       if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
failures = []
passed = 0


def run(*args):
    return subprocess.run([frames, *args], env=env, capture_output=True, text=True, timeout=60)


def check(name, actual, expected):
    global passed
    if actual == expected:
        passed += 1
    else:
        failures.append(name)
        print("FAIL %s:\n  expected %r\n  actual   %r" % (name, expected, actual))


# s and k of the examples, worked out by hand: the stability window's truss stands (its open
# panel is held by the two rollers, its right part by the link); three parallel rollers let the
# triangle slide sideways.
expected = {
    "worked-truss.frames": dict(kind="truss", joints=14, members=22, reactions=6, conditions=0,
                                degree=0, rank=28, selfStress=0, mechanisms=0),
    "simple-beam.frames": dict(kind="frame", joints=2, members=1, reactions=3, conditions=0,
                               degree=0, rank=6, selfStress=0, mechanisms=0),
    "three-hinged-portal.frames": dict(kind="frame", joints=5, members=4, reactions=4,
                                       conditions=1, degree=0, rank=16, selfStress=0,
                                       mechanisms=0),
    "folding-truss.frames": dict(kind="truss", joints=3, members=3, reactions=3, conditions=0,
                                 degree=0, rank=5, selfStress=1, mechanisms=1),
}
paths = [os.path.join(examples, name) for name in sorted(expected)]
result = run("--analyze", "--json", *paths)
check("examples: status", result.returncode, 0)
check("examples: nothing on standard error", result.stderr, "")
lines = [json.loads(line) for line in result.stdout.splitlines()]
check("examples: one line a file", [line["file"] for line in lines], paths)
for line in lines:
    name = os.path.basename(line.pop("file"))
    check("examples: " + name, line, expected[name])

with tempfile.TemporaryDirectory() as scratch:
    bad = os.path.join(scratch, "bad.frames")
    with open(bad, "w") as f:
        f.write('{"format": "frames-sketch", "version": 7}')
    missing = os.path.join(scratch, "missing.frames")
    good = os.path.join(examples, "folding-truss.frames")
    result = run("--analyze", bad, good, missing)
    check("refused: status", result.returncode, 2)
    check("refused: one English line each, path as given", result.stderr.splitlines(), [
        bad + ": made by a newer version of frames (sketch version 7; this one reads version 2)",
        missing + ": No such file or directory",
    ])
    check("refused: the others still analysed", result.stdout,
          good + ": خرپا؛ j = 3، m = 3، r = 3، n = 0؛ rank = 5، s = 1، k = 1؛ سازه ناپایدار است و "
          "1 سازوکار دارد. شمارش‌ها برای پایداری کافی است، ولی چیدمان اعضا و تکیه‌گاه‌ها اجازهٔ "
          "حرکت می‌دهد.\n")

with tempfile.TemporaryDirectory() as scratch:
    good = os.path.join(examples, "folding-truss.frames")
    with open(good, "rb") as f:
        sketch = f.read()
    # Names are the file system's bytes: one that is not UTF-8 opens, and a control character
    # in a name is quoted so that each file stays one line.
    odd = os.path.join(scratch.encode(), b"bad\xff\xfe.frames")
    newline = os.path.join(scratch, "two\nlines.frames")
    for path in (odd, newline):
        with open(path, "wb") as f:
            f.write(sketch)
    result = subprocess.run([frames.encode(), b"--analyze", odd, newline.encode()], env=env,
                            capture_output=True, timeout=60)
    lines = result.stdout.decode().splitlines()
    check("odd names: status", result.returncode, 0)
    check("odd names: one line each", len(lines), 2)
    check("odd names: quoted where needed", [line.split(": ")[0] for line in lines],
          [json.dumps(os.path.join(scratch, "bad\ufffd\ufffd.frames"), ensure_ascii=False),
           json.dumps(newline, ensure_ascii=False)])
    fifo = os.path.join(scratch, "pipe.frames")
    os.mkfifo(fifo)
    result = run("--analyze", fifo, "/dev/zero")
    check("not regular files: refused without waiting", (result.returncode, result.stderr),
          (2, fifo + ": not a regular file\n/dev/zero: not a regular file\n"))
    # Results that cannot be written are a failure, not a silent success.
    with open("/dev/full", "w") as full:
        result = subprocess.run([frames, "--analyze", good], env=env, stdout=full,
                                stderr=subprocess.PIPE, text=True, timeout=60)
    check("standard output full", (result.returncode, result.stderr),
          (1, "frames: cannot write the results: No space left on device\n"))
    result = subprocess.run(["/bin/sh", "-c", 'exec >&-; exec "$0" --analyze "$1"', frames, good],
                            env=env, stderr=subprocess.PIPE, text=True, timeout=60)
    check("standard output closed", (result.returncode, result.stderr),
          (1, "frames: cannot write the results: Bad file descriptor\n"))

result = run("--analyze")
check("--analyze without a file", (result.returncode, result.stderr),
      (1, "frames: --analyze needs at least one FILE\n"))
result = run("--help")
check("--help", (result.returncode, result.stdout.split("\n")[0].endswith("[options] [FILE...]")),
      (0, True))
result = run("--version")
check("--version", (result.returncode, result.stdout.startswith("frames ")), (0, True))
result = run("--bogus")
check("an unknown option is named, display or none", (result.returncode, result.stderr),
      (1, "frames: Unknown option 'bogus'.\n"))
result = run()
check("no display: status 1 and one line", (result.returncode, result.stderr.count("\n")), (1, 1))
check("no display: the line", result.stderr.startswith("frames: cannot open a display"), True)

print("%d passed, %d failed" % (passed, len(failures)))
sys.exit(1 if failures else 0)
