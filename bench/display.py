# SPDX-License-Identifier: GPL-3.0-or-later
"""What the start-up benchmarks share: an Xvfb of their own, with no window manager."""

import os
import subprocess
import tempfile


def start(prefix):
    """Starts Xvfb on a free display; returns it, its display number and the environment for the
    programs measured on it, whose XDG_RUNTIME_DIR is a new folder for the run's files. A program linked moments ago has its pages still waiting to be
    written back, and a mapped page that is dirty in the page cache counts as the process's
    private dirty memory: the page cache is written back first."""
    os.sync()
    scratch = tempfile.mkdtemp(prefix=prefix)
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"], pass_fds=[write_fd],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    display = os.read(read_fd, 64).decode().strip()
    os.close(read_fd)
    env = dict(os.environ, DISPLAY=":" + display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=scratch)
    return xvfb, display, env


def stop(xvfb):
    xvfb.terminate()
    xvfb.wait()
