#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The command line without a display: --analyze on the example sketches and on refused files,
--json, --help, --version, and the one-line message where no display can be opened.

Usage: cli_test.py FRAMES EXAMPLES_DIR
"""

from fractions import Fraction
import json
import math
import os
import re
import subprocess
import sys
import tempfile

frames, examples = sys.argv[1], sys.argv[2]
# No display at all: these must not need one.
env = {k: v for k, v in os.environ.items()
       if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
failures = []
passed = 0



def isle(text):
    """A number or formula inside a Persian line: a left-to-right island."""
    return "\u2066" + text + "\u2069"


def outside_islands(line):
    """The digits, signs, strokes and Latin letters of a Persian line that stand outside every
    isolate (the text after the file's name)."""
    depth, found = 0, ""
    for c in line:
        if c == "\u2066":
            depth += 1
        elif c == "\u2069":
            depth -= 1
        elif depth == 0 and (c.isascii() and (c.isalnum() or c in "-/")):
            found += c
    return found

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
# In general position each stands and is determinate; the triangle's one mechanism moves it
# whole: its roller turned a quarter stops it, and with one bar gone nothing is redundant.
stands = dict(generic=dict(selfStress=0, mechanisms=0), rigidBodyMechanisms=0)
expected = {
    "worked-truss.frames": dict(kind="truss", joints=14, members=22, reactions=6, conditions=0,
                                degree=0, rank=28, selfStress=0, mechanisms=0, **stands),
    "simple-beam.frames": dict(kind="frame", joints=2, members=1, reactions=3, conditions=0,
                               degree=0, rank=6, selfStress=0, mechanisms=0, **stands),
    "three-hinged-portal.frames": dict(kind="frame", joints=5, members=4, reactions=4,
                                       conditions=1, degree=0, rank=16, selfStress=0,
                                       mechanisms=0, **stands),
    "folding-truss.frames": dict(kind="truss", joints=3, members=3, reactions=3, conditions=0,
                                 degree=0, rank=5, selfStress=1, mechanisms=1,
                                 generic=dict(selfStress=0, mechanisms=0), rigidBodyMechanisms=1,
                                 reactionLines=dict(joints=[0, 1, 2], parallel=True),
                                 stabilize=[dict(support=dict(joint=0, type="roller", normal=[1, 0]))],
                                 removable=[dict(member=0)]),
    # Loaded: by the method of joints, 10 kN at each inner bottom joint of four 3 m panels, 4 m
    # deep; "reactions" is still their count r, the supports' forces are "reactionForces".
    "pratt-truss.frames": dict(
        kind="truss", joints=8, members=13, reactions=3, conditions=0, degree=0, rank=16,
        selfStress=0, mechanisms=0, **stands, solution="exact", exact=True,
        reactionForces=[dict(support=0, joint=0, x="0", y="15"),
                        dict(support=1, joint=4, x="0", y="15")],
        forces=None, displacementsPer="EA", displacements=None),
}
pratt_axial = ["45/4", "45/4", "45/4", "45/4", "-15", "-15", "-75/4", "-75/4", "10", "0", "10",
               "25/4", "25/4"]
paths = [os.path.join(examples, name) for name in sorted(expected)]
result = run("--analyze", "--json", *paths)
check("examples: status", result.returncode, 0)
check("examples: nothing on standard error", result.stderr, "")
lines = [json.loads(line) for line in result.stdout.splitlines()]
check("examples: one line a file", [line["file"] for line in lines], paths)
for line in lines:
    name = os.path.basename(line.pop("file"))
    if "forces" in line:
        forces = line.pop("forces")
        check("examples: " + name + ": axial forces", [f["axial"] for f in forces], pratt_axial)
        check("examples: " + name + ": a bar's ends", forces[6],
              dict(member=6, a=0, b=5, xa="45/4", ya="15", xb="-45/4", yb="-15", axial="-75/4"))
        line["forces"] = None
        # Mid-span's sag by virtual work, independently: Σ N n L / EA with n the forces of a
        # unit load there, L of the 3-4-5 panels.
        with open(os.path.join(examples, name)) as f:
            sketch = json.load(f)
        sketch["loads"] = [dict(joint=2, y=-1)]
        with tempfile.NamedTemporaryFile("w", suffix=".frames") as unit:
            json.dump(sketch, unit)
            unit.flush()
            virtual = json.loads(run("--analyze", "--json", unit.name).stdout)["forces"]
        joints = sketch["joints"]
        length = [Fraction(math.isqrt((joints[m["b"]]["x"] - joints[m["a"]]["x"]) ** 2 +
                                      (joints[m["b"]]["y"] - joints[m["a"]]["y"]) ** 2))
                  for m in sketch["members"]]
        sag = sum(Fraction(f["axial"]) * Fraction(n["axial"]) * l
                  for f, n, l in zip(forces, virtual, length))
        moves = line.pop("displacements")
        check("examples: " + name + ": mid-span's sag by virtual work", moves[2],
              dict(joint=2, x="135/2", y=str(-sag)))
        line["displacements"] = None
    check("examples: " + name, line, expected[name])

# The same in Persian lines, each beginning with the file's name, exact values with decimals.
pratt = os.path.join(examples, "pratt-truss.frames")
# Every number, sign, stroke and Latin symbol in the Persian text is an island; the JSON has
# none of the isolates.
result = run("--analyze", *paths)
check("islands: every number of every example's text",
      [line for line in result.stdout.splitlines() if outside_islands(line.split(": ", 1)[1])], [])
check("islands: none in the JSON", "\u2066" in run("--analyze", "--json", *paths).stdout, False)

result = run("--analyze", pratt)
text = result.stdout.splitlines()
check("loads in text: every line names the file", all(l.startswith(pratt + ": ") for l in text), True)
check("loads in text: a line for the summary, the general position, the heading, 2 reactions, "
      "13 members, the displacements' heading, the farthest joint and 8 joints", len(text), 28)
check("loads in text: the general position",
      text[1], pratt + ": در وضع عمومی (گره‌ها و نرمال غلتک‌ها جابه‌جا): " + isle("s = 0") + "، " +
      isle("k = 0") + ". شمارش، وضع "
      "عمومی و وضع رسم‌شده هم‌داستان‌اند.")
check("loads in text: an end post",
      text[5 + 6], pratt + ": عضو " + isle("6") + " (گره " + isle("0") + " ← گره " + isle("5") +
      "): نیروی محوری = " + isle("-75/4 (≈ -18.75) kN"))
check("loads in text: a joint's displacements over EA",
      text[20 + 2], pratt + ": گره " + isle("2") + ": " + isle("u = 135/(2EA) (≈ 67.5/EA)") + "، " +
      isle("v = -2195/(8EA) (≈ -274.375/EA)"))
check("loads in text: the joint that moves farthest", text[19],
      pratt + ": بیشترین جابه‌جایی در گره " + isle("2") + ": " + isle("u = 135/(2EA) (≈ 67.5/EA)") +
      "، " + isle("v = -2195/(8EA) (≈ -274.375/EA)"))

# A prop that settles: its cantilever (L = 2 m, EI = 1000 kN·m²) follows it down, pulled by
# 3EIΔ/L³ = 15/4 kN; in metres, as the JSON says.
with tempfile.TemporaryDirectory() as scratch:
    prop = os.path.join(scratch, "prop.frames")
    with open(prop, "w") as f:
        json.dump(dict(format="frames-sketch", version=3, kind="frame",
                       joints=[dict(x=0, y=0), dict(x=2, y=0)], members=[dict(a=0, b=1)],
                       supports=[dict(joint=0, type="fixed"),
                                 dict(joint=1, type="roller", settlement="-1/100")],
                       stiffness=[dict(member=0, EI=1000)]), f)
    line = json.loads(run("--analyze", "--json", prop).stdout)
    check("a settlement: the prop's pull and the tip's move",
          (line["reactionForces"][1]["y"], line["displacementsPer"], line["displacements"][1]),
          ("-15/4", "metre", dict(joint=1, x="0", y="-1/100", rotation="-3/400")))
    # Without a stiffness the settlement is in metres all the same, the default stiffness said.
    with open(prop) as f:
        sketch = json.load(f)
    del sketch["stiffness"]
    with open(prop, "w") as f:
        json.dump(sketch, f)
    text = run("--analyze", prop).stdout.splitlines()
    check("a settlement without stiffness: in metres, on the default stiffness",
          [l.split(": ", 1)[1] for l in text if "جابه‌جایی گره‌ها" in l],
          ["جابه‌جایی گره‌ها (دقیق؛ با سختی پیش‌فرض " + isle("EI = 1 kN·m²") + " و " + isle("EA") +
           " صلب):"])

# Influence lines of a beam 8 m long on four members: its pin's reaction, a triangle from 1,
# and a train of two 10 kN axles 2 m apart over it, largest with both by the pin.
with tempfile.TemporaryDirectory() as scratch:
    beam = os.path.join(scratch, "beam.frames")
    with open(beam, "w") as f:
        json.dump(dict(format="frames-sketch", version=3, kind="frame",
                       joints=[dict(x=2 * i, y=0) for i in range(5)],
                       members=[dict(a=i, b=i + 1) for i in range(4)],
                       supports=[dict(joint=0, type="pin"), dict(joint=4, type="roller")],
                       influence=[dict(response=dict(support=0, component="y"),
                                       path=[0, 1, 2, 3, 4],
                                       train=dict(loads=[10, 10], spacings=[2]))]), f)
    line = json.loads(run("--analyze", "--json", beam).stdout)["influence"][0]
    check("an influence line's ordinates and its train's largest",
          ([o["value"] for o in line["ordinates"]], line["largest"]),
          (["1", "3/4", "1/2", "1/4", "0"], dict(value="35/2", at="2", reversed=False)))
    text = run("--analyze", beam).stdout.splitlines()
    check("an influence line in text, every number an island",
          [l for l in text if "خط تأثیر" in l and outside_islands(l.split(": ", 1)[1])], [])
    # Hinged at mid-span, the beam folds: the first joint of the path the unit load moves it at.
    with open(beam) as f:
        hinged = json.load(f)
    hinged["hinges"] = [2]
    with open(beam, "w") as f:
        json.dump(hinged, f)
    text = run("--analyze", beam).stdout.splitlines()
    check("no influence line on a mechanism, and which one the path's load moves",
          [l.split(": ", 1)[1] for l in text if "خط تأثیری ندارد" in l],
          ["بار واحد در گره \u20661\u2069 سازوکار \u20661\u2069 را به حرکت درمی‌آورد: "
           "سازه خط تأثیری ندارد."])

with tempfile.TemporaryDirectory() as scratch:
    bad = os.path.join(scratch, "bad.frames")
    with open(bad, "w") as f:
        f.write('{"format": "frames-sketch", "version": 7}')
    missing = os.path.join(scratch, "missing.frames")
    good = os.path.join(examples, "folding-truss.frames")
    result = run("--analyze", bad, good, missing)
    check("refused: status", result.returncode, 2)
    check("refused: one English line each, path as given", result.stderr.splitlines(), [
        bad + ": made by a newer version of frames (sketch version 7; this one reads version 3)",
        missing + ": No such file or directory",
    ])
    check("refused: the others still analysed", result.stdout.splitlines(), [good + ": " + line for line in [
        "خرپا؛ " + "، ".join(isle(c) for c in ("j = 3", "m = 3", "r = 3", "n = 0")) + "؛ " +
        "، ".join(isle(c) for c in ("rank = 5", "s = 1", "k = 1")) + "؛ سازه ناپایدار است و " +
        isle("1") + " سازوکار "
        "دارد. شمارش‌ها برای پایداری کافی است، ولی سازه همان‌گونه که رسم شده حرکت می‌کند.",
        "در وضع عمومی (گره‌ها و نرمال غلتک‌ها جابه‌جا): " + isle("s = 0") + "، " + isle("k = 0") +
        ". تفاوت وضع رسم‌شده با وضع "
        "عمومی از هندسه است: واکنش‌ها یا اعضایی موازی، هم‌خط یا هم‌رس‌اند. واکنش‌های "
        "تکیه‌گاه‌های گره‌های " + isle("0") + "، " + isle("1") + " و " + isle("2") + " موازی‌اند.",
        "این سازوکار کل سازه را چون یک جسم صلب حرکت می‌دهد: تکیه‌گاه‌ها بسنده نیستند.",
        "برای پایداری سازه بیفزایید: تکیه‌گاه غلتکی با نرمال (" + isle("1") + "، " + isle("0") +
        ") در گره " + isle("0") + ".",
        "برای معین شدن سازه، بی‌آنکه سازوکاری پدید آید: برداشتن عضو " + isle("0") + "."]])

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
    names = [json.dumps(os.path.join(scratch, "bad\ufffd\ufffd.frames"), ensure_ascii=False),
             json.dumps(newline, ensure_ascii=False)]
    check("odd names: five lines each, quoted where needed", [line.split(": ")[0] for line in lines],
          [names[0]] * 5 + [names[1]] * 5)
    fifo = os.path.join(scratch, "pipe.frames")
    os.mkfifo(fifo)
    # A FIFO is a pipe: read, not waited on where nothing writes to it, it is empty; a device
    # is no file.
    result = run("--analyze", fifo, "/dev/zero")
    check("a writerless FIFO and a device: refused without waiting",
          (result.returncode, result.stderr),
          (2, fifo + ": the file is empty\n/dev/zero: not a regular file\n"))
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

# A load on a mechanism: no solution, the mechanism named; a beam tied between two pins, its EA
# rigid: the limit of a stiff tie, which takes nothing, the moment M = 2 carried by M / L.
with tempfile.TemporaryDirectory() as scratch:
    beam = ('{"format": "frames-sketch", "version": 2, "kind": "frame", "joints": '
            '[{"x": 0, "y": 0}, {"x": 4, "y": 0}], "members": [{"a": 0, "b": 1}], ')
    sliding = os.path.join(scratch, "sliding.frames")
    with open(sliding, "w") as f:
        f.write(beam + '"supports": [{"joint": 0, "type": "roller"}, {"joint": 1, "type": '
                '"roller"}], "loads": [{"joint": 1, "x": 5}]}')
    tied = os.path.join(scratch, "tied.frames")
    with open(tied, "w") as f:
        f.write(beam + '"supports": [{"joint": 0, "type": "pin"}, {"joint": 1, "type": '
                '"pin"}], "loads": [{"joint": 1, "m": 2}]}')
    result = run("--analyze", "--json", sliding, tied)
    line, tie = [json.loads(text) for text in result.stdout.splitlines()]
    check("a load on a mechanism", (line["solution"], line["exact"], line["movedBy"],
                                    "forces" in line), ("none", True, 0, False))
    check("a rigid tie", (result.returncode, result.stderr, tie["solution"],
                          [r["y"] for r in tie["reactionForces"]], tie["forces"][0]["axial"]),
          (0, "", "exact", ["1/2", "-1/2"], "0"))

# Forces past 64-bit fractions are written in full, as the method of joints gives them: P to
# the right at the apex of a right triangle pulls both legs with P and pushes the hypotenuse
# with P√2.
with tempfile.TemporaryDirectory() as scratch:
    big = os.path.join(scratch, "big.frames")
    p = "123456789012345678901/7"
    with open(big, "w") as f:
        f.write('{"format": "frames-sketch", "version": 2, "kind": "truss", "joints": '
                '[{"x": 0, "y": 0}, {"x": 1, "y": 0}, {"x": 0, "y": 1}], "members": '
                '[{"a": 0, "b": 1}, {"a": 0, "b": 2}, {"a": 1, "b": 2}], "supports": '
                '[{"joint": 0, "type": "pin"}, {"joint": 1, "type": "roller"}], '
                '"loads": [{"joint": 2, "x": "%s"}]}' % p)
    line = json.loads(run("--analyze", "--json", big).stdout)
    check("forces past 64 bits", [f["axial"] for f in line["forces"]],
          [p, p, "-123456789012345678901\u221a2/7"])

# "-" is the standard input, and a pipe named as a shell's <(…) names it is read as a file is,
# within the same limit; a device is still no file.
pratt = os.path.join(examples, "pratt-truss.frames")
with open(pratt, "rb") as f:
    pratt_text = f.read()
result = subprocess.run([frames, "--analyze", "--json", "-"], env=env, input=pratt_text,
                        capture_output=True, timeout=60)
line = json.loads(result.stdout)
check("standard input", (result.returncode, line["file"], line["rank"], line["exact"]),
      (0, "-", 16, True))
reading, writing = os.pipe()
with subprocess.Popen([frames, "--analyze", "--json", "/dev/fd/%d" % reading], env=env,
                      pass_fds=(reading,), stdout=subprocess.PIPE, stderr=subprocess.PIPE) as p:
    os.close(reading)
    os.write(writing, pratt_text)
    os.close(writing)
    out, err = p.communicate(timeout=60)
check("a pipe named on the command line", (p.returncode, json.loads(out)["joints"], err),
      (0, 8, b""))
result = subprocess.run([frames, "--analyze", "-"], env=env, input=b" " * ((64 << 20) + 1),
                        capture_output=True, timeout=60)
check("a pipe past the limit", (result.returncode, result.stderr),
      (2, b"-: larger than 64 MiB\n"))
with open("/dev/null", "rb") as null:
    result = subprocess.run([frames, "--analyze", "-"], env=env, stdin=null,
                            capture_output=True, text=True, timeout=60)
check("a device as the standard input", (result.returncode, result.stderr),
      (2, "-: not a regular file\n"))

# A joint held by five bars to five pins, four of their lengths irrational of distinct roots
# (√2, √5, √13, √17): its forces are approximate, and the line says they are not exact.
with tempfile.TemporaryDirectory() as scratch:
    fan = os.path.join(scratch, "fan.frames")
    ends = [(1, 1), (2, 1), (3, 2), (4, 1), (0, 2)]
    with open(fan, "w") as f:
        json.dump({"format": "frames-sketch", "version": 2, "kind": "truss",
                   "joints": [{"x": 0, "y": 0}] + [{"x": x, "y": y} for x, y in ends],
                   "members": [{"a": 0, "b": i + 1} for i in range(len(ends))],
                   "supports": [{"joint": i + 1, "type": "pin"} for i in range(len(ends))],
                   "loads": [{"joint": 0, "x": 1}]}, f)
    line = json.loads(run("--analyze", "--json", fan).stdout)
    check("approximate forces are not exact", (line["reactions"], line["solution"], line["exact"]),
          (10, "approximate", False))
    # Their error is bounded: each value has only its certain digits (twelve here, trailing zeros
    # kept), the vertical spoke's pin no horizontal reaction, and the text says so.
    check("approximate forces are proven", line["proven"], True)
    check("a proven value keeps its certain digits", line["forces"][0]["axial"], "-0.244431703880")
    check("a value within its bound of zero is 0", line["reactionForces"][4]["x"], "0")
    check("the text says the digits are certain",
          run("--analyze", fan).stdout.splitlines()[3].endswith(
              "(تقریبی: طول برخی اعضای نامعین گویا نیست؛ تنها رقم‌های قطعی نوشته شده‌اند):"), True)
    # A frame too large for the proofs: its digits are said to be unproven.
    frame = os.path.join(scratch, "frame.frames")
    n = 16
    index = lambda x, y: y * n + x
    members = [(index(x, y), index(x + 1, y)) for y in range(n) for x in range(n - 1)]
    members += [(index(x, y), index(x, y + 1)) for y in range(n - 1) for x in range(n)]
    members += [(index(x, y), index(x + 1, y + 1)) for y in range(n - 1) for x in range(n - 1)]
    with open(frame, "w") as f:
        json.dump({"format": "frames-sketch", "version": 2, "kind": "frame",
                   "joints": [{"x": x, "y": y} for y in range(n) for x in range(n)],
                   "members": [{"a": a, "b": b} for a, b in members],
                   "supports": [{"joint": 0, "type": "fixed"}, {"joint": n - 1, "type": "pin"}],
                   "loads": [{"joint": n * n - 1, "x": 1, "y": -2}],
                   "stiffness": [{"member": i, "EA": 1000, "EI": 1} for i in range(len(members))]}, f)
    line = json.loads(run("--analyze", "--json", frame).stdout)
    check("a frame past the proofs: not proven", (line["exact"], line["proven"]), (False, False))
    check("the text says its digits are not proven",
          "درستی همهٔ رقم‌ها اثبات نشده است" in run("--analyze", frame).stdout, True)

# Two bars in one line at a joint nothing else holds: the JSON names them with the joint.
with tempfile.TemporaryDirectory() as scratch:
    split = os.path.join(scratch, "split.frames")
    with open(split, "w") as f:
        json.dump({"format": "frames-sketch", "version": 1, "kind": "truss",
                   "joints": [{"x": 0, "y": 0}, {"x": 4, "y": 0}, {"x": 2, "y": 3}, {"x": 2, "y": 0}],
                   "members": [{"a": 0, "b": 3}, {"a": 3, "b": 1}, {"a": 1, "b": 2}, {"a": 2, "b": 0}],
                   "supports": [{"joint": 0, "type": "pin"}, {"joint": 1, "type": "pin"}]}, f)
    line = json.loads(run("--analyze", "--json", split).stdout)
    check("members in one line", line.get("collinearMembers"), [dict(joint=3, members=[0, 1])])

# --check: a student's answers to the Pratt truss marked. Its forces by hand: the bottom chord
# 45/4, the hangers at the third points 10 (member 8 from joint 1 up to joint 5), reactions 15.
with tempfile.TemporaryDirectory() as scratch:
    pratt = os.path.abspath(os.path.join(examples, "pratt-truss.frames"))
    def answers(name, content, sketch=None):
        path = os.path.join(scratch, name)
        top = {"format": "frames-answers", "version": 1}
        if sketch:
            top["sketch"] = sketch
        top.update(content)
        with open(path, "w") as f:
            json.dump(top, f, ensure_ascii=False)
        return path
    os.symlink(pratt, os.path.join(scratch, "pratt.frames"))
    flipped = answers("flipped.answers", {
        "reactions": [{"support": 0, "y": 15}],
        "forces": [{"member": 0, "axial": "۱۱٫۲۵"}, {"member": 8, "axial": -10},
                   {"member": 6, "axial": -19}]}, sketch="pratt.frames")
    result = run("--check", flipped)
    lines = result.stdout.splitlines()
    check("--check: status 3 where an answer is not right", result.returncode, 3)
    check("--check: a line an answer, the broken equation and the count", len(lines), 6)
    check("--check: each line after the file's name",
          all(line.startswith(flipped + ": ") for line in lines), True)
    check("--check: the verdicts", [line.split(" — ")[-1] for line in lines[:4]],
          ["درست", "درست", "اندازه درست است، علامت نادرست",
           "درست، ولی با کمتر از سه رقم معنادار"])
    check("--check: the first broken equation, at joint 1",
          isle("ΣFy = -20 kN") in lines[4] and "گره " + isle("1") in lines[4], True)
    # A coarse answer is not counted right.
    check("--check: the count", lines[5].endswith(isle("2") + " پاسخ از " + isle("4") +
                                                  " پاسخ درست است."), True)
    check("--check: numbers stay in their islands",
          [outside_islands(line[len(flipped) + 2:]) for line in lines], [""] * 6)
    result = run("--check", "--json", flipped)
    line = json.loads(result.stdout)
    check("--check --json", (result.returncode, line["file"], line["sketch"], line["right"],
                             line["of"], line["firstBroken"]),
          (3, flipped, os.path.join(scratch, "pratt.frames"), 2, 4,
           {"joint": 1, "equation": "Fy", "residual": "-20"}))
    check("--check --json: each answer", line["answers"][1],
          {"what": {"member": 0, "quantity": "axial"}, "given": "۱۱٫۲۵", "verdict": "right"})
    # A class marked in one command against the sketch given after the answers: one line each,
    # a refused file named on the error output and the rest marked.
    right = answers("right.answers", {"forces": [{"member": 11, "axial": "25/4"}],
                                      "displacements": [{"joint": 2, "y": "-274.4"}]})
    broken = answers("broken.answers", {"forces": [{"member": 0, "axal": 1}]})
    unnamed = answers("unnamed.answers", {"forces": [{"member": 0, "axial": 1}]})
    result = run("--check", "--json", right, broken, flipped, pratt)
    marked = [json.loads(text) for text in result.stdout.splitlines()]
    check("--check of a class: status 2 where a file is refused", result.returncode, 2)
    check("--check of a class: a line each, the sketch given",
          [(m["file"], m["sketch"], m["right"], m["of"]) for m in marked],
          [(right, pratt, 2, 2), (flipped, pratt, 2, 4)])
    check("--check of a class: the refusal", result.stderr,
          broken + ': forces[0]: unknown key "axal"\n')
    result = run("--check", right, pratt)
    check("--check: every answer right", (result.returncode, result.stderr), (0, ""))
    result = run("--check", unnamed)
    check("--check: no sketch named", (result.returncode, result.stderr),
          (2, unnamed + ': no sketch: name it after the answers, or as the file\'s "sketch"\n'))
    result = run("--check", answers("missing.answers", {}, sketch="none.frames"))
    check("--check: a sketch that is not there", (result.returncode,
                                                  "the sketch " in result.stderr), (2, True))
    # The sketch from the standard input, among the answers.
    with open(pratt) as sketch:
        result = subprocess.run([frames, "--check", "--json", right, "-"], stdin=sketch, env=env,
                                capture_output=True, text=True, timeout=60)
    check("--check: the sketch from the standard input",
          (result.returncode, json.loads(result.stdout)["sketch"]), (0, "-"))
    result = run("--check", "--json", right, pratt, pratt)
    check("--check: two sketches", (result.returncode, pratt + ": a second sketch" in
                                    result.stderr), (2, True))

# --report: the report to hand in, drawn without a display. Read back: A4 pages, every word at
# 7 pt or more, the Pratt truss's forces (by hand: chords 45/4 and -15, end posts -75/4,
# hangers 10, diagonals 25/4) and each page's footer.
with tempfile.TemporaryDirectory() as scratch:
    out = os.path.join(scratch, "report.pdf")
    pratt = os.path.join(examples, "pratt-truss.frames")
    # Without a display or a session's runtime folder, as on a build machine: nothing said.
    result = subprocess.run([frames, "--report", out, pratt], capture_output=True, text=True,
                            timeout=60, env={k: v for k, v in env.items()
                                             if k != "XDG_RUNTIME_DIR"})
    check("--report: status 0, the file written, nothing said",
          (result.returncode, os.path.exists(out), result.stderr), (0, True, ""))
    info = subprocess.run(["pdfinfo", out], capture_output=True, text=True).stdout
    pages = int(info.split("Pages:")[1].split()[0])
    check("--report: A4", "595 x 842 pts (A4)" in info, True)
    words = subprocess.run(["pdftotext", "-bbox", out, "-"], capture_output=True,
                           text=True).stdout
    found = [(float(m.group(2)) - float(m.group(1)), m.group(3)) for m in re.finditer(
        r'yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)<', words)]
    bare = [text.strip("\u2066\u2067\u2068\u2069\u200e") for _, text in found]
    check("--report: every word at 7 pt or more", [w for h, w in found if h < 7], [])
    check("--report: the forces", all(v in bare for v in ("45/4", "-15", "-75/4", "10", "25/4")),
          True)
    check("--report: each page's footer", bare.count("pratt-truss.frames"), pages + 1)
    # Rendered as a PDF reader draws it: every page has ink on its paper.
    inked = []
    for page in range(1, pages + 1):
        picture = subprocess.run(["pdftoppm", "-f", str(page), "-l", str(page), "-r", "20",
                                  "-gray", out], capture_output=True).stdout
        header = picture.split(b"\n", 3)  # P5, width height, 255, the pixels
        inked.append(header[0] == b"P5" and sum(1 for p in header[3] if p < 128) > 100)
    check("--report: every page drawn", inked, [True] * pages)
    result = run("--report", out, os.path.join(scratch, "none.frames"))
    check("--report: a sketch that is not there", (result.returncode,
                                                   "none.frames: " in result.stderr), (2, True))
    result = run("--report", out)
    check("--report without a sketch", result.returncode, 1)

result = run("--check")
check("--check without a file", (result.returncode, result.stderr),
      (1, "frames: --check needs at least one FILE\n"))

result = run("--analyze")
check("--analyze without a file", (result.returncode, result.stderr),
      (1, "frames: --analyze needs at least one FILE\n"))
result = run("--help")
check("--help", (result.returncode, result.stdout.split("\n")[0].endswith("[options] [FILE...]")),
      (0, True))
result = run("--version")
check("--version", (result.returncode, result.stdout.startswith("frames ")), (0, True))
# Answered by the program alone: the windows' module is not even loaded.
for word in ("--help", "--version"):
    result = subprocess.run([frames, word], env=dict(env, LD_DEBUG="files"), capture_output=True,
                            text=True, timeout=60)
    check(word + " without the windows", (result.returncode, "frames-window" in result.stderr),
          (0, False))
# Installed into a prefix of its own, the program finds its modules there, beside itself.
with tempfile.TemporaryDirectory() as prefix:
    installed = subprocess.run(["cmake", "--install", os.path.dirname(frames), "--prefix", prefix],
                               capture_output=True, text=True, timeout=120)
    check("installed into a prefix", installed.returncode, 0)
    program = os.path.join(prefix, "bin", "frames")
    result = subprocess.run([program, "--help-all"], env=dict(env, LD_DEBUG="files"),
                            capture_output=True, text=True, timeout=60)
    loaded = [line.split("file=")[1].split()[0] for line in result.stderr.splitlines()
              if "frames-window.so" in line and "dynamically loaded by" in line]
    # Under the prefix's library folder, whatever it is named (lib, or lib/<triplet> in Debian).
    check("the installed program loads its own windows' module",
          (result.returncode, "--qmljsdebugger" in result.stdout,
           [os.path.normpath(path).startswith(prefix + "/lib") and
            path.endswith("/frames/frames-window.so") for path in loaded]),
          (0, True, [True]))

result = run("--bogus")
check("an unknown option is named, display or none", (result.returncode, result.stderr),
      (1, "frames: Unknown option 'bogus'.\n"))
result = run()
check("no display: status 1 and one line", (result.returncode, result.stderr.count("\n")), (1, 1))
check("no display: the line", result.stderr.startswith("frames: cannot open a display"), True)

print("%d passed, %d failed" % (passed, len(failures)))
sys.exit(1 if failures else 0)
