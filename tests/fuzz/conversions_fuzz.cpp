// SPDX-License-Identifier: GPL-3.0-or-later
// Checks ReadCount64, ReadCount32 and CountText against a reference model of the count syntax
// written separately from the core: any disagreement aborts the run with the input.
#include "CountModel.h"
#include "conversions.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using frames::Count32;
using frames::Count64;

// Bytes become code units: ASCII as it is, the rest a few characters the syntax must refuse.
std::u16string textOf(const std::uint8_t *data, std::size_t size)
{
    static const char16_t others[] = {u'\t',     u'\u00A0', u'\u06F1', u'\u0661',
                                      u'\uFF10', u'\u2212', u'\u066C', u'\u200F'};
    std::u16string text;
    for (std::size_t i = 0; i < size; ++i)
        text += data[i] < 0x80 ? char16_t(data[i]) : others[data[i] % 8];
    return text;
}

[[noreturn]] void mismatch(const char *what, const std::u16string &text)
{
    std::fprintf(stderr, "mismatch in %s for code units:", what);
    for (char16_t c : text)
        std::fprintf(stderr, " %04X", unsigned(c));
    std::fprintf(stderr, "\n");
    std::abort();
}

template <typename Read>
std::optional<std::uint64_t> actual(Read read, const std::u16string &text, std::uint64_t mask)
{
    try {
        return std::uint64_t(read(text)) & mask;
    } catch (const frames::EConvertError &e) {
        if (e.message() != u"''" + text + u"'' is not a valid integer value")
            mismatch("the message", text);
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::u16string text = textOf(data, size);
    if (actual(frames::ReadCount64, text, ~std::uint64_t(0)) != frames::model::bitPattern(text, 64))
        mismatch("ReadCount64", text);
    if (actual(frames::ReadCount32, text, 0xFFFFFFFFu) != frames::model::bitPattern(text, 32))
        mismatch("ReadCount32", text);
    if (const auto bits = frames::model::bitPattern(text, 64)) {
        const auto count = Count64(*bits);
        const std::u16string written = frames::CountText(count);
        const std::string expected = std::to_string(count);
        if (written != std::u16string(expected.begin(), expected.end()) ||
            frames::ReadCount64(written) != count)
            mismatch("CountText", text);
    }
    return 0;
}
