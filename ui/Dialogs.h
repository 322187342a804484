// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>

namespace frames {

// Boxes in the windows' language and reading order, titled as their owner, with Persian
// buttons and the message as plain text. (The error box of a failure is Failure's.)
QMessageBox::StandardButton ask(QWidget *owner, const QString &question,
                                QMessageBox::StandardButtons buttons);
void tell(QWidget *owner, const QString &message);

// A file to open or to save as, asked in the windows' reading order, starting at `start`:
// empty where the user cancels. `filter` gets the file type chosen, where it is given.
enum class FileUse { Open, Save };
QString chooseFile(QWidget *owner, FileUse use, const QString &caption, const QString &start,
                   const QString &filters, QString *filter = nullptr);

} // namespace frames
