// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <string_view>

namespace frames {

// Fields hold UTF-16 and so does the counting core: these only re-label the same code units.
inline std::u16string_view view(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())};
}

inline QString qtext(std::u16string_view text)
{
    return QStringView(text.data(), qsizetype(text.size())).toString();
}

// A number, formula, unit or joint pair inside a Persian line, a left-to-right island
// (U+2066 … U+2069): "-2.5" is not drawn "2.5-".
inline QString island(const QString &text)
{
    return QChar(0x2066) + text + QChar(0x2069);
}

} // namespace frames
