// SPDX-License-Identifier: GPL-3.0-or-later
#include "output.h"

#include "json_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace frames {

// Decides from the arguments alone whether a console command can run without the windows, and
// gives the commands their shared wording for names, amounts and failures. The text helpers return
// or append text and print nothing; outputFailed alone writes, to the error output.
std::optional<bool> commandAlone(int argc, char *argv[], std::string_view command)
{
    bool asked = false, json = false, file = false, onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        // After "--" even an option's name is a file: `--check -- --json` gives false, a
        // plain-text check of a file named "--json".
        if (onlyFiles || !word.starts_with('-') || word == "-")
            file = true;
        else if (word == "--")
            onlyFiles = true;
        else if (word == command)
            asked = true;
        else if (word == "--json")
            json = true;
        else
            return std::nullopt;
    }
    // A present false still means the command was asked for, so callers test presence before the
    // value.
    return asked && file ? std::optional(json) : std::nullopt;
}

std::string shownName(const std::string &path)
{
    // Without the cast, bytes from 0x80 up are negative where char is signed, and would pass for
    // control characters.
    const bool plain = invalidUtf8(path) == std::string_view::npos &&
                       std::none_of(path.begin(), path.end(),
                                    [](char c) { return (unsigned char)c < 0x20 || c == 0x7f; });
    // The replace handler keeps dump from throwing on bytes that are not UTF-8.
    return plain ? path
                 : nlohmann::json(path).dump(-1, ' ', false,
                                             nlohmann::json::error_handler_t::replace);
}

void appendAmount(std::string &out, const Amount &amount)
{
    if (amount.exact())
        appendExactText(out, amount);
    else
        appendDecimalText(out, amount);
}

const char *stiffnessWanted(const Statics &statics)
{
    return statics.strainsRigid
               ? "the forces need the stiffness of the rigid members: a misfit or settlement "
                 "strains them"
               : "the forces need the stiffness of the rigid members: too many states of "
                 "self-stress do no work to find them all";
}

int outputFailed()
{
    // Reads errno as the failed call left it, so nothing that may change it can come between.
    std::fprintf(stderr, "frames: cannot write the results: %s\n", std::strerror(errno));
    return 1;
}

} // namespace frames
