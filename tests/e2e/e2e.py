#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end tests of frames on a real X display with real input.

Starts its own Xvfb, the openbox window manager and the program, drives the program only from
outside with xdotool, reads field texts back through the clipboard, and ends only the processes
it started. Usage: e2e.py PROGRAM SCREENSHOT_DIR
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from xserver import start_xvfb  # noqa: E402

PROGRAM = os.path.abspath(sys.argv[1])
SHOTS = os.path.abspath(sys.argv[2])
TITLES = {
    "menu": "برنامه محاسبه درجه نامعینی قاب",
    "plane frame": "محاسبه درجه نامعینی 2 بعدی",
    "space frame": "محاسبه درجه نامعینی 3 بعدی",
    "contact": "ارتباط با سازنده",
    "plane truss": "محاسبه درجه نامعینی خرپا 2 بعدی",
    "space truss": "محاسبه درجه نامعینی خرپا 3 بعدی",
    "stability": "محاسبه پایداری بیرونی و درونی",
    "sketch": ".* — رسم و تحلیل سازه",  # after the file's name
    "error box": os.path.basename(PROGRAM).split(".")[0][:1] + os.path.basename(PROGRAM).split(".")[0][1:].lower(),
}
EXTERNALLY_DETERMINATE = "سازه معین بیرونی است ."
INTERNALLY_DETERMINATE = "سازه معین داخلی است."
EMPTY_FAILURE = "'''' is not a valid integer value."

started = []  # every process this suite started, ended by id
failures = []
env = {}


class Failed(Exception):
    pass


def start(args, **kwargs):
    kwargs.setdefault("stderr", subprocess.DEVNULL)
    process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               **kwargs)
    started.append(process)
    return process


def end(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def run(*args):
    return subprocess.run(args, env=env, capture_output=True, text=True, timeout=20)


def poll(what, probe, expected=True, seconds=10):
    """Waits for probe() to return `expected` (or anything truthy when expected is True)."""
    deadline = time.monotonic() + seconds
    value = probe()
    while not (value == expected or (expected is True and value)):
        if time.monotonic() > deadline:
            raise Failed(f"{what}: expected {expected!r}, read {value!r}")
        time.sleep(0.05)
        value = probe()
    return value


def xdotool(*args):
    return run("xdotool", *args)


def visible_window(name):
    found = xdotool("search", "--onlyvisible", "--name", f"^{TITLES[name]}$").stdout.split()
    return found[0] if found else None


def shown_windows():
    return sorted(name for name in TITLES if visible_window(name))


def wait_shown(name, alone=True):
    window = poll(f"window '{name}' shown", lambda: visible_window(name))
    if alone:
        poll(f"only '{name}' shown", shown_windows, [name])
    poll(f"window '{name}' active", lambda: xdotool("getactivewindow").stdout.strip(), window)
    return window


def key(*keys):
    xdotool("key", "--clearmodifiers", *keys)


def persian_keys(*letters):
    """Presses the keys that give these Latin letters with the layouts us and ir loaded and the
    Persian group locked, as a user typing Persian does: raw key codes through XTEST, so that
    the program gets the Persian letters and the key codes alone."""
    import ctypes
    x11, xtst = ctypes.CDLL("libX11.so.6"), ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    for f in (x11.XSync, x11.XkbLockGroup, x11.XCloseDisplay, xtst.XTestFakeKeyEvent):
        f.argtypes = None
    run("setxkbmap", "-layout", "us,ir")
    display = x11.XOpenDisplay(env["DISPLAY"].encode())
    try:
        codes = [x11.XKeysymToKeycode(ctypes.c_void_p(display),
                                      x11.XStringToKeysym(letter.encode())) for letter in letters]
        x11.XkbLockGroup(ctypes.c_void_p(display), ctypes.c_uint(0x100), ctypes.c_uint(1))
        x11.XSync(ctypes.c_void_p(display), 0)
        time.sleep(0.2)
        for code in codes:
            for down in (1, 0):
                xtst.XTestFakeKeyEvent(ctypes.c_void_p(display), ctypes.c_uint(code), down,
                                       ctypes.c_ulong(0))
                x11.XSync(ctypes.c_void_p(display), 0)
                time.sleep(0.05)
        time.sleep(0.2)
        x11.XkbLockGroup(ctypes.c_void_p(display), ctypes.c_uint(0x100), ctypes.c_uint(0))
        x11.XSync(ctypes.c_void_p(display), 0)
    finally:
        x11.XCloseDisplay(ctypes.c_void_p(display))
    run("setxkbmap", "-layout", "us")


def type_text(text):
    xdotool("type", "--delay", "20", text)


def click(window, x, y):
    xdotool("mousemove", "--window", window, str(x), str(y))
    xdotool("click", "1")


def clipboard():
    return run("xclip", "-o", "-selection", "clipboard").stdout


SENTINEL = "(nothing copied)"


def focused_text():
    """The text of the focused field, through the clipboard (select all, copy). Copying an
    empty field copies nothing, so the clipboard keeps a sentinel put there first."""
    subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=SENTINEL, env=env,
                   text=True, timeout=10)
    key("ctrl+a")
    key("ctrl+c")
    deadline = time.monotonic() + 1.5
    while clipboard() == SENTINEL and time.monotonic() < deadline:
        time.sleep(0.05)
    text = clipboard()
    return "" if text == SENTINEL else text


def expect(what, actual, expected):
    if actual != expected:
        raise Failed(f"{what}: expected {expected!r}, read {actual!r}")


def screenshot(name, window):
    os.makedirs(SHOTS, exist_ok=True)
    run("import", "-window", window, os.path.join(SHOTS, name.replace(" ", "-") + ".png"))


class Program:
    def __init__(self, *args, first="menu"):
        self.args = args
        self.first = first

    def __enter__(self):
        self.process = start([PROGRAM, *self.args], env=env)
        wait_shown(self.first)
        return self

    def __exit__(self, *exc):
        end(self.process)

    def running(self):
        return self.process.poll() is None


# ---------------------------------------------------------------------------------------------
# The cases


def case_enter_at_start_and_the_typical_request(program):
    key("Return")
    window = wait_shown("plane frame")
    for text in ("6", "Tab", "3", "Tab", "4", "Tab", "0"):
        key(text) if text == "Tab" else type_text(text)
    key("Tab")  # into n: keyboard entry selects it
    expect("n after 6, 3, 4, 0", focused_text(), "3")
    screenshot("plane frame", window)
    # The return button (154, 220; 95 x 25) shows the menu with the focus on Button1.
    click(window, 154 + 47, 220 + 12)
    wait_shown("menu")
    key("Return")
    wait_shown("plane frame")
    key("Tab")  # from the return button, which had the focus, to the clear button
    key("shift+Tab", "shift+Tab")
    expect("n kept across visits", focused_text(), "3")


def case_error_box(program):
    key("Return")
    window = wait_shown("plane frame")
    click(window, 16 + 60, 128 + 10)  # c, while m is empty
    type_text("1")
    box = wait_shown("error box", alone=False)
    screenshot("error box", box)
    key("ctrl+c")
    copied = poll("error box copied", clipboard)
    expect("error box caption", copied.splitlines()[1], TITLES["error box"])
    expect("error box message", copied.splitlines()[3], EMPTY_FAILURE)
    key("Return")
    poll("error box gone", lambda: visible_window("error box"), None)
    wait_shown("plane frame")
    # The focus is back in c: the next key goes there and fails again.
    type_text("2")
    wait_shown("error box", alone=False)
    key("Return")
    poll("error box gone", lambda: visible_window("error box"), None)
    wait_shown("plane frame")
    key("Home")
    expect("c kept what was typed", focused_text(), "12")
    if not program.running():
        raise Failed("the program ended after the error box")


def case_truss_tab_entry(program):
    key("Tab", "Tab", "Tab", "Tab", "Return")  # Button5, tab order 4
    window = wait_shown("plane truss")
    for text in ("3", "Tab", "2", "Tab", "3", "Tab"):
        key(text) if text == "Tab" else type_text(text)
    expect("plane truss n", focused_text(), "-1")
    screenshot("plane truss", window)
    key("Escape")
    key("Tab", "Tab")  # return button, clear button
    key("Return")
    key("shift+Tab", "shift+Tab")  # into n again: Ra is empty now
    wait_shown("error box", alone=False)
    key("Return")
    poll("error box gone", lambda: visible_window("error box"), None)
    wait_shown("plane truss")
    expect("cleared n", focused_text(), "")
    click(window, 217 + 47, 169 + 12)
    wait_shown("menu")
    key("Tab", "Return")  # from Button5, which opened the plane truss, to Button6
    window = wait_shown("space truss")
    for text in ("6", "Tab", "7", "Tab", "4", "Tab"):
        key(text) if text == "Tab" else type_text(text)
    expect("space truss n", focused_text(), "1")
    screenshot("space truss", window)


def case_stability_tab_through_both_verdicts(program):
    key("Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Return")  # Button7
    window = wait_shown("stability")
    screenshot("stability", window)
    key("Tab", "Tab", "Tab", "Tab", "Tab")  # Ra .. Rc
    type_text("x")  # Rc is selected: "x" replaces it
    key("BackSpace")
    type_text("4")
    key("Tab")
    expect("external verdict, Rc 4", focused_text(), "سازه ناپایدار بیرونی است .")
    key("Tab")
    expect("internal verdict, Rc 4", focused_text(), "سازه هم نامعینی درونی هم پایداری درونی دارد.")
    key("shift+Tab", "shift+Tab")
    type_text("3")
    key("Tab")
    expect("external verdict again", focused_text(), EXTERNALLY_DETERMINATE)
    key("Tab")
    expect("internal verdict again", focused_text(), INTERNALLY_DETERMINATE)


def case_link_reaches_the_desktop_opener(program):
    key("Tab", "Tab", "Return")  # Button3
    window = wait_shown("contact")
    screenshot("contact", window)
    # Label1 stands at 23, 20 in Panel3 (8, 8 in Panel1, itself 8, 8 in the window).
    click(window, 8 + 8 + 23 + 20, 8 + 8 + 20 + 6)
    poll("the opener was asked", lambda: os.path.exists(env["FRAMES_OPENED"]))
    expect("address opened", poll("address written", lambda: open(env["FRAMES_OPENED"]).read()),
           "https://%s\n" % os.environ["FRAMES_PARTNER_HOST"])
    screenshot("contact link under the mouse", window)


def case_screenshots_of_the_rest(program):
    screenshot("menu", visible_window("menu"))
    key("Tab", "Return")  # Button2
    window = wait_shown("space frame")
    screenshot("space frame", window)


def place(window):
    """The window's position on the screen, as xdotool reads it."""
    out = xdotool("getwindowgeometry", window).stdout
    return out.split("Position: ")[1].split(" ")[0]


def case_windows_keep_their_place(program):
    menu = wait_shown("menu")
    menu_place = place(menu)
    key("Return")  # Button1: the plane frame
    frame = wait_shown("plane frame")
    placed = place(frame)
    xdotool("windowmove", frame, "229", "401")
    poll("the plane frame moved by the user", lambda: place(frame) != placed)
    moved = place(frame)
    key("Tab", "Tab", "Tab", "Tab", "Tab", "Return")  # MaskEdit1 to Button4, the return
    menu = wait_shown("menu")
    expect("the menu where it was", place(menu), menu_place)
    key("Return")
    frame = wait_shown("plane frame")
    expect("the plane frame where the user left it", place(frame), moved)
    key("Return")  # the return button kept the focus
    expect("the menu where it was, again", place(wait_shown("menu")), menu_place)


def client_area(window):
    """Left, top, width and height of the window's client area on the screen (xwininfo's
    absolute corner: xdotool's position is off by the window manager's decoration)."""
    info = dict(line.strip().split(": ", 1) for line in run("xwininfo", "-id", window).stdout
                .splitlines() if ": " in line)
    return tuple(int(info[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                        "Width", "Height"))


def case_draw_the_folding_triangle_save_reopen_and_hand_over(program):
    key("Left", "Return")  # Button1 to Button8, wrapping
    window = wait_shown("sketch")
    left, top, width, height = client_area(window)
    # The drawing fills the window left of the 236-pixel panel, below the 30-pixel tool bar,
    # at 40 pixels a grid unit: a triangle 4 units wide and 3 high about its middle.
    cx, cy = left + 8 + (width - 236 - 24) // 2, top + 38 + (height - 46) // 2
    corners = [(cx - 80, cy + 60), (cx + 80, cy + 60), (cx, cy - 60)]

    def click_at(x, y):
        xdotool("mousemove", str(x), str(y))
        xdotool("click", "1")

    for corner in corners:  # the joint tool is the first chosen
        click_at(*corner)
    # The member tool by its key on the Persian layout (پ), the roller's on the Latin one.
    persian_keys("m")
    for a, b in ((0, 1), (1, 2), (2, 0)):
        click_at(*corners[a])
        click_at(*corners[b])
    key("r")
    for corner in corners:
        click_at(*corner)
    # The panel, read field by field: j, m, r, then n, s, k (c takes no part in a truss).
    click_at(left + width - 236 - 8 + 8 + 40, top + 38 + 8 + 10)
    counts = [focused_text()]
    for _ in range(5):
        key("Tab")
        counts.append(focused_text())
    expect("j, m, r, n, s, k", counts, ["3", "3", "3", "0", "1", "1"])
    screenshot("sketch of the folding triangle", window)
    saved = os.path.join(env["HOME"], "triangle.frames")
    key("ctrl+s")
    dialog = poll("the save dialog", lambda: xdotool("getactivewindow").stdout.strip() != window
                  and xdotool("getactivewindow").stdout.strip())
    type_text(saved)
    key("Return")
    poll("the sketch saved", lambda: os.path.exists(saved))
    del dialog
    end(program.process)
    poll("the first program gone", lambda: not visible_window("sketch"), True)
    with Program(saved, first="sketch"):
        window = wait_shown("sketch")
        left, top, width, height = client_area(window)
        click_at(left + width - 236 - 8 + 8 + 110, top + 38 + 352 + 12)  # Button3, hand over
        truss = wait_shown("plane truss", alone=False)
        # The sketch window stays open beside it, to go back to.
        expect("windows after the hand-over", sorted(shown_windows()), ["plane truss", "sketch"])
        key("Tab", "Tab", "Tab")  # to n
        expect("n of the handed counts", focused_text(), "0")
        screenshot("plane truss from the sketch", truss)


def case_close_controls(program):
    key("Return")
    wait_shown("plane frame")
    key("alt+F4")  # a secondary window's close control returns to the menu
    wait_shown("menu")
    if not program.running():
        raise Failed("closing a secondary window ended the program")
    key("alt+F4")
    poll("the program ended by the main window's close control", program.running, False)
    expect("exit status", program.process.returncode, 0)


def case_exit_button(program):
    key("Return")  # a visit to the plane frame window first
    wait_shown("plane frame")
    key("alt+F4")
    wait_shown("menu")
    key("Tab", "Tab", "Tab", "Return")  # from Button1 to Button4
    poll("the program ended by its exit button", program.running, False)
    # Under the sanitizers a leak at the end would show here as a non-zero status.
    expect("exit status", program.process.returncode, 0)


CASES = [case_enter_at_start_and_the_typical_request, case_error_box, case_truss_tab_entry,
         case_stability_tab_through_both_verdicts, case_link_reaches_the_desktop_opener,
         case_screenshots_of_the_rest, case_windows_keep_their_place,
         case_draw_the_folding_triangle_save_reopen_and_hand_over, case_close_controls,
         case_exit_button]


def main():
    scratch = tempfile.mkdtemp(prefix="frames-e2e-")
    try:
        display = start_xvfb(started)
        bin_dir = os.path.join(scratch, "bin")
        os.makedirs(bin_dir)
        opener = os.path.join(bin_dir, "xdg-open")
        with open(opener, "w") as f:
            f.write('#!/bin/sh\nprintf "%s\\n" "$1" > "$FRAMES_OPENED"\n')
        os.chmod(opener, 0o755)
        env.update({k: v for k, v in os.environ.items() if not k.startswith("QT_")})
        env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", PATH=bin_dir + ":" + env["PATH"],
                   FRAMES_OPENED=os.path.join(scratch, "opened"), XDG_RUNTIME_DIR=scratch,
                   HOME=scratch, LC_ALL="C.UTF-8")
        # The window manager is up once it has announced itself on the root window; on a
        # machine loaded by other work (CI's fuzzers) that has taken more than ten seconds, and
        # it has been seen not to come up at all: one that quits first is started again, and
        # what it said is kept for the failure's message.
        said = os.path.join(scratch, "openbox.log")
        manager = []

        def manager_up():
            if not manager or manager[-1].poll() is not None:
                with open(said, "ab") as log:
                    manager.append(start(["openbox", "--config-file", "/dev/null"], env=env,
                                         stderr=log))
            return "window id" in run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK").stdout

        try:
            poll("window manager up", manager_up, seconds=60)
        except Failed as failure:
            with open(said, errors="replace") as log:
                raise Failed(f"{failure}; started {len(manager)} times; it said: "
                             f"{log.read()[-2000:]}")
        passed = 0
        for case in CASES:
            try:
                if os.path.exists(env["FRAMES_OPENED"]):
                    os.remove(env["FRAMES_OPENED"])
                with Program() as program:
                    case(program)
                passed += 1
                print(f"PASS {case.__name__}")
            except Failed as failure:
                failures.append(case.__name__)
                print(f"FAIL {case.__name__}: {failure}")
        print(f"{passed} passed, {len(failures)} failed")
        return 1 if failures else 0
    finally:
        for process in reversed(started):
            end(process)
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
