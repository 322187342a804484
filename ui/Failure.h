// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

namespace frames {

// Shows the exception being handled in the error box. Call it only inside a catch block.
void showCurrentFailure();

// The error box's caption: the program file's name without its folder, cut before its first
// ".", every character after the first in lower case, at most 256 UTF-16 code units.
QString applicationTitle(const QString &programPath);

// The box's text: the message, with "." appended when its last character comes after ".".
QString errorBoxText(const QString &message);

// Where failures go: by default the modal error box. Tests put a recorder here.
using FailureSink = std::function<void(const QString &caption, const QString &text)>;
void setFailureSink(FailureSink sink);
void showErrorBox(const QString &caption, const QString &text);

// What the box shows of its text, so that it fits the screen: line breaks as blanks, a long text
// cut to its first and last hundred characters around an ellipsis, and a long run without a
// blank free to wrap. Ctrl+C copies the whole text all the same.
QString errorBoxShownText(const QString &text);

// What Ctrl+C in the error box puts on the clipboard, laid out as native message boxes do.
QString errorBoxClipboardText(const QString &caption, const QString &text);

} // namespace frames
