# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts a private Xvfb for a test.

Tests run side by side, and two Xvfb servers that look for the first free display at the same
moment can both take it and die; so each server gets a display number picked at random from a
high range, and is used only once it runs and a client has connected to it.
"""

import os
import random
import subprocess
import time


def start_xvfb(started, size="1280x1024x24", attempts=10):
    """Starts Xvfb, appends its process to `started` and returns its DISPLAY value."""
    pick = random.Random(os.getpid() ^ time.monotonic_ns())
    for _ in range(attempts):
        number = pick.randint(100, 999)
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        display = f":{number}"
        server = subprocess.Popen(["Xvfb", display, "-screen", "0", size, "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while server.poll() is None and time.monotonic() < deadline:
            reachable = subprocess.run(["xprop", "-root"], env=dict(os.environ, DISPLAY=display),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if reachable.returncode == 0 and server.poll() is None:
                started.append(server)
                return display
            time.sleep(0.1)
        server.kill()
        server.wait()
    raise RuntimeError("Xvfb did not start")
