// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cctype>
#include <string>

namespace frames::test {

// A table row's description as a GoogleTest name: letters and digits kept, the rest "_", up to
// the first colon (which starts a comment on the row).
inline std::string rowName(const char *description)
{
    std::string name;
    for (const char *c = description; *c && *c != ':'; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

// For INSTANTIATE_TEST_SUITE_P over rows with a `name`.
inline constexpr auto byRowName = [](const auto &info) { return rowName(info.param.name); };

} // namespace frames::test
