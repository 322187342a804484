# SPDX-License-Identifier: GPL-3.0-or-later
"""Sketches the benchmarks share."""


def lattice_parts(n, crossed=False):
    """The joints and members of an n × n lattice of unit squares, each square with one diagonal
    (both where crossed), in the order the benchmarks have always written them."""
    index = lambda x, y: y * n + x
    joints = [{"x": x, "y": y} for y in range(n) for x in range(n)]
    members = []
    for y in range(n):
        for x in range(n):
            if x + 1 < n:
                members.append({"a": index(x, y), "b": index(x + 1, y)})
            if y + 1 < n:
                members.append({"a": index(x, y), "b": index(x, y + 1)})
            if x + 1 < n and y + 1 < n:
                members.append({"a": index(x, y), "b": index(x + 1, y + 1)})
                if crossed:
                    members.append({"a": index(x + 1, y), "b": index(x, y + 1)})
    return joints, members
