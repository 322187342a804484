// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sketch.h"

#include <utility>
#include <vector>

namespace frames::test {

// A sketch of joints, members, supports and hinges, without loads or stiffness.
inline Sketch sketchOf(StructureKind kind, std::vector<Joint> joints, std::vector<Member> members,
                       std::vector<Support> supports, std::vector<std::size_t> hinges = {})
{
    return {kind,
            std::move(joints),
            std::move(members),
            std::move(supports),
            std::move(hinges),
            {},
            {},
            {},
            {}};
}

} // namespace frames::test
