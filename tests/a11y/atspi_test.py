#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks frames through the accessibility tree (AT-SPI), as a screen reader sees it.

Run inside its own D-Bus session (dbus-run-session). Starts Xvfb, the accessibility bus and the
program; for every window checks each control's role, accessible name and on-screen extents
against the window's layout table (as LAYOUT_TABLES prints them), then computes through the
tree's own actions.
Usage: atspi_test.py PROGRAM LAYOUT_TABLES
"""

import json
import os
import re
import subprocess
import sys
import tempfile
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from xserver import start_xvfb  # noqa: E402
from gi.repository import GLib

PROGRAM = os.path.abspath(sys.argv[1])
TABLES = json.loads(subprocess.run([sys.argv[2]], capture_output=True, check=True).stdout)
ROLES = {"Button": "push button", "MaskEdit": "text", "Label": "label", "Panel": "panel",
         "Image": "image"}
started = []
problems = []


def layout(unit):
    """The rows of a window's layout table: name, geometry, text, parent."""
    return [dict(row, geometry=tuple(row["geometry"])) for row in TABLES[unit]]


def poll(what, probe, seconds=15):
    deadline = time.monotonic() + seconds
    while True:
        try:
            value = probe()
        except Exception:  # the tree can be half built while a window appears
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise RuntimeError(f"timed out waiting for {what}")
        time.sleep(0.1)


def check(what, actual, expected):
    if actual != expected:
        problems.append(f"{what}: expected {expected!r}, read {actual!r}")


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == os.path.basename(PROGRAM):
            return app
    return None


def window(app, title):
    for frame in app:
        if frame is not None and frame.name == title and frame.getState().contains(
                pyatspi.STATE_SHOWING):
            return frame
    return None


def extents(accessible):
    e = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y, e.width, e.height)


def check_window(frame, unit, link_labels=False, rows_only=False):
    rows = layout(unit)
    origin = extents(frame)[:2]
    placed = {None: origin}
    children_of = {}
    for row in rows:
        children_of.setdefault(row["parent"], []).append(row)

    def walk(accessible, parent):
        rows_here = children_of.get(parent, [])
        children = list(accessible)
        if rows_only and parent is None:
            # The sketch window's tool bar and drawing are not rows of its table; its panel sits
            # in a scroll area of its own.
            def panels(accessible):
                for child in accessible:
                    if child.getRoleName() == "panel":
                        yield child
                    elif child.getRoleName() in ("scroll pane", "filler"):
                        yield from panels(child)

            children = list(panels(accessible))
        check(f"{unit} children of {parent or 'the window'}", len(children), len(rows_here))
        for row, child in zip(rows_here, children):
            kind = re.match(r"[A-Za-z]+?(?=\d)", row["name"]).group(0)
            role = "link" if link_labels and kind == "Label" else ROLES[kind]
            where = f"{unit}.{row['name']}"
            check(f"{where} role", child.getRoleName(), role)
            l, t, w, h = row["geometry"]
            x0, y0 = placed[parent]
            x, y, width, height = extents(child)
            if kind == "Label":
                # A label sizes itself to its text; it keeps its top, height and one edge.
                check(f"{where} top", (y - y0, height), (t, h))
                if abs(width - w) > max(8, w // 16) and not link_labels:
                    problems.append(f"{where} is {width} wide, designed {w}")
            else:
                # The sketch window opens wider than designed (900) on a large screen; its
                # panel keeps to the right edge.
                shift = extents(frame)[2] - 900 if rows_only and parent is None else 0
                check(f"{where} extents", (x - x0 - shift, y - y0, width, height), (l, t, w, h))
            if kind in ("Button", "Label") and row["text"] is not None:
                check(f"{where} name", child.name, row["text"])
            if kind == "MaskEdit":
                if not child.name:
                    problems.append(f"{where} has no accessible name")
            if kind == "Image":
                if not child.name or not child.description:
                    problems.append(f"{where} lacks a name or a description")
            placed[row["name"]] = (x, y)
            walk(child, row["name"])

    walk(frame, None)


def find(frame, role, name=None):
    def search(accessible):
        for child in accessible:
            if child.getRoleName() == role and (name is None or child.name == name):
                yield child
            yield from search(child)

    return list(search(frame))


def press(frame, caption):
    button = find(frame, "push button", caption)[0]
    button.queryAction().doAction(0)


def set_text(field, text):
    field.queryEditableText().setTextContents(text)


def text_of(field):
    return field.queryText().getText(0, -1)


class TextEvents:
    """Records the text-changed events the tree announces, as a screen reader hears them."""

    def __init__(self):
        self.seen = []
        pyatspi.Registry.registerEventListener(self.record, "object:text-changed")

    def record(self, event):
        self.seen.append((event.source.name, event.type, event.any_data))

    def pump(self):
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)
        return self.seen


def main():
    scratch = tempfile.mkdtemp(prefix="frames-atspi-")
    env = dict(os.environ, XDG_RUNTIME_DIR=scratch, HOME=scratch, QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", LC_ALL="C.UTF-8")
    env["DISPLAY"] = start_xvfb(started)
    os.environ.update(DISPLAY=env["DISPLAY"])
    started.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                    env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    # The program looks for the accessibility bus once, as it starts: wait until it answers.
    poll("the accessibility bus", lambda: subprocess.run(
        ["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"], env=env, capture_output=True).returncode == 0)
    # And until the registry, which the program announces itself to, is running.
    poll("the accessibility registry", lambda: pyatspi.Registry.getDesktop(0).name is not None)
    try:
        app = None
        for _ in range(3):  # a program that missed the registry while it started is started anew
            program = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            started.append(program)
            try:
                app = poll("the program in the tree", application, seconds=10)
                break
            except RuntimeError:
                print("the program did not appear in the tree; starting it again")
                program.terminate()
                program.wait()
        if app is None:
            raise RuntimeError("the program never appeared in the tree")
        events = TextEvents()
        menu = poll("the main menu", lambda: window(app, "برنامه محاسبه درجه نامعینی قاب"))
        check_window(menu, "Unit1")
        windows = [("محاسبه درجه نامعینی قاب 2 بعدی", "محاسبه درجه نامعینی 2 بعدی", "Unit2"),
                   ("محاسبه درجه نامعینی قاب 3 بعدی", "محاسبه درجه نامعینی 3 بعدی", "Unit3"),
                   ("ارتباط با سازنده", "ارتباط با سازنده", "Unit4"),
                   ("محاسبه درجه نامعینی خرپا 2 بعدی", "محاسبه درجه نامعینی خرپا 2 بعدی", "Unit5"),
                   ("محاسبه درجه نامعینی خرپا 3 بعدی", "محاسبه درجه نامعینی خرپا 3 بعدی", "Unit6"),
                   ("بررسي پایداری بیرونی و درونی سازه", "محاسبه پایداری بیرونی و درونی", "Unit7"),
                   ("رسم و تحلیل سازه", "بی‌نام — رسم و تحلیل سازه", "Unit8")]
        for caption, title, unit in windows:
            press(menu, caption)
            frame = poll(title, lambda: window(app, title))
            poll(f"{title} laid out", lambda: extents(frame)[2] > 100)
            check_window(frame, unit, link_labels=unit == "Unit4", rows_only=unit == "Unit8")
            if unit == "Unit2":
                fields = find(frame, "text")
                check("field names", [f.name for f in fields],
                      ["عکس العمل های تکیه گاهی r", "تعداد اعضا m", "تعداد گره ها j",
                       "تعداد معادلات شرط c", "درجه نامعینی n"])
                for field, text in zip(fields, ("6", "3", "4", "0")):
                    set_text(field, text)
                poll("the result through the tree", lambda: text_of(fields[4]) == "3", 5)
                poll("the result's working through the tree", lambda: fields[4].description ==
                     "درجه نامعینی:\nn = 3m + r − 3j − c = 3×3 + 6 − 3×4 − 0 = 3", 5)
                poll("the result announced",
                     lambda: ("درجه نامعینی n", "object:text-changed:insert", "3")
                     in events.pump(), 5)
            if unit == "Unit4":
                links = find(frame, "link")
                check("link names", [link.name for link in links],
                      [os.environ["FRAMES_PARTNER_HOST"], os.environ["FRAMES_MAKER_HOST"]])
                check("link addresses", [link.description for link in links],
                      ["https://" + os.environ["FRAMES_PARTNER_HOST"],
                       "https://" + os.environ["FRAMES_MAKER_HOST"]])
            if unit == "Unit7":
                fields = find(frame, "text")
                set_text(fields[0], "5")
                fields[5].queryComponent().grabFocus()
                poll("the external verdict through the tree",
                     lambda: text_of(fields[5]) == "سازه ناپایدار بیرونی است .", 5)
            if unit == "Unit8":
                fields = {field.name: field for field in find(frame, "text")}
                set_text(fields["طول گره x"], "2")
                set_text(fields["عرض گره y"], "-1")
                press(frame, "افزودن گره")
                poll("a joint placed through the tree",
                     lambda: text_of(fields["تعداد گره‌ها j"]) == "1", 5)
                for name in ("تعداد گره‌ها j", "تعداد اعضا m", "عکس‌العمل‌های تکیه‌گاهی r",
                             "تعداد معادلات شرط c", "درجه نامعینی n", "حالت‌های خودتنش s",
                             "سازوکارها k"):
                    check(f"the sketch's field {name}", name in fields, True)
            press(frame, "برگشت")
            poll("back at the menu", lambda: window(app, "برنامه محاسبه درجه نامعینی قاب"))
    except RuntimeError as error:
        problems.append(str(error))
    finally:
        for process in reversed(started):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
    for problem in problems:
        print("FAIL", problem)
    print(f"{0 if problems else 1} passed, {1 if problems else 0} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
