// Checks ReadCount64, ReadCount32 and CountText against a reference model of the count syntax
// written separately from the core: any disagreement aborts the run with the input.
#include "conversions.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using frames::Count32;
using frames::Count64;
using Wide = unsigned __int128;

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

bool isDecimal(char16_t c)
{
    return c >= u'0' && c <= u'9';
}
bool isHex(char16_t c)
{
    return isDecimal(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
unsigned hexValue(char16_t c)
{
    return isDecimal(c) ? c - u'0' : (c | 0x20) - u'a' + 10;
}

// The model: the bit pattern of the count at `bits` width, or nothing.
std::optional<std::uint64_t> model(const std::u16string &text, int bits)
{
    const std::size_t start = text.find_first_not_of(u' ');
    if (start == std::u16string::npos)
        return std::nullopt;
    std::u16string rest = text.substr(start);
    bool minus = false;
    if (rest[0] == u'+' || rest[0] == u'-') {
        minus = rest[0] == u'-';
        rest.erase(0, 1);
    }
    bool hex = false;
    if (rest.rfind(u"0x", 0) == 0 || rest.rfind(u"0X", 0) == 0) {
        hex = true;
        rest.erase(0, 2);
    } else if (!rest.empty() && (rest[0] == u'$' || rest[0] == u'x' || rest[0] == u'X')) {
        hex = true;
        rest.erase(0, 1);
    }
    if (rest.empty())
        return std::nullopt;
    for (char16_t c : rest) {
        if (hex ? !isHex(c) : !isDecimal(c))
            return std::nullopt;
    }
    const std::size_t firstSignificant = rest.find_first_not_of(u'0');
    const std::u16string digits =
        firstSignificant == std::u16string::npos ? std::u16string() : rest.substr(firstSignificant);
    const Wide modulus = Wide(1) << bits;
    Wide value = 0;
    if (hex) {
        if (digits.size() > std::size_t(bits / 4))
            return std::nullopt;
        for (char16_t c : digits)
            value = value * 16 + hexValue(c);
    } else {
        if (digits.size() > 20)
            return std::nullopt;
        for (char16_t c : digits)
            value = value * 10 + (c - u'0');
        const Wide limit = (modulus / 2) - (minus ? 0 : 1);
        if (value > limit)
            return std::nullopt;
    }
    if (minus)
        value = (modulus - value) % modulus;
    return std::uint64_t(value);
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
    if (actual(frames::ReadCount64, text, ~std::uint64_t(0)) != model(text, 64))
        mismatch("ReadCount64", text);
    if (actual(frames::ReadCount32, text, 0xFFFFFFFFu) != model(text, 32))
        mismatch("ReadCount32", text);
    if (const auto bits = model(text, 64)) {
        const auto count = Count64(*bits);
        const std::u16string written = frames::CountText(count);
        const std::string expected = std::to_string(count);
        if (written != std::u16string(expected.begin(), expected.end()) ||
            frames::ReadCount64(written) != count)
            mismatch("CountText", text);
    }
    return 0;
}
