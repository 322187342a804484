// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// A number, formula, unit or joint pair inside a Persian line, made a left-to-right island
// (U+2066 LEFT-TO-RIGHT ISOLATE … U+2069 POP DIRECTIONAL ISOLATE): its minus sign, fraction
// stroke, root and unit stay as written ("-25√2", not "2√25-"), whatever the line around it.
namespace frames {

inline std::string island(std::string_view text)
{
    return "\u2066" + std::string(text) + "\u2069";
}

// An index or a count, as its own island.
inline std::string islandNumber(std::size_t n)
{
    return island(std::to_string(n));
}

} // namespace frames
