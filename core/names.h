// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// An enumeration's values by the names its files give them: one table each, read both ways.
namespace frames {

template <class Value> struct Named {
    Value value;
    const char *name;
};

template <class Value, std::size_t N>
constexpr const char *nameIn(const Named<Value> (&table)[N], Value value)
{
    for (const Named<Value> &entry : table) {
        if (entry.value == value)
            return entry.name;
    }
    return "";
}

template <class Value, std::size_t N>
constexpr std::optional<Value> valueIn(const Named<Value> (&table)[N], std::string_view name)
{
    for (const Named<Value> &entry : table) {
        if (name == entry.name)
            return entry.value;
    }
    return std::nullopt;
}

} // namespace frames
