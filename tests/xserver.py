"""Starts a private Xvfb for a test, on a display number it picks itself.

Two Xvfb servers started at the same moment can both pick the same free display, and one of
them then dies; so the server is only used once it is still running after a client has
connected to it, and otherwise started again.
"""

import os
import subprocess
import time


def start_xvfb(started, size="1280x1024x24", attempts=5):
    """Starts Xvfb, appends its process to `started` and returns its DISPLAY value."""
    for _ in range(attempts):
        read_fd, write_fd = os.pipe()
        server = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", size,
                                   "-nolisten", "tcp"], pass_fds=[write_fd],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = os.read(read_fd, 64).decode().strip()
        os.close(read_fd)
        display = ":" + number
        time.sleep(0.2)
        if number and server.poll() is None:
            reachable = subprocess.run(["xprop", "-root"], env=dict(os.environ, DISPLAY=display),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(0.2)
            if reachable.returncode == 0 and server.poll() is None:
                started.append(server)
                return display
        server.kill()
        server.wait()
    raise RuntimeError("Xvfb did not start")
