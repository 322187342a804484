// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sketch.h"

namespace frames::test {

// A width × height lattice truss of unit cells, each with one diagonal, on a pin at its first
// joint and a roller (normal up) at the last of its bottom row.
inline Sketch lattice(std::size_t width, std::size_t height)
{
    Sketch sketch;
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t at = y * width + x;
            sketch.joints.push_back({std::int64_t(x), std::int64_t(y)});
            if (x + 1 < width)
                sketch.members.push_back({at, at + 1});
            if (y + 1 < height)
                sketch.members.push_back({at, at + width});
            if (x + 1 < width && y + 1 < height)
                sketch.members.push_back({at, at + width + 1});
        }
    }
    sketch.supports = {{0, SupportType::Pin}, {width - 1, SupportType::Roller, 0, 1}};
    return sketch;
}

} // namespace frames::test
