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

} // namespace frames
