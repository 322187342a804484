// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QMessageBox>

#include <optional>
#include <utility>
#include <vector>

namespace frames {

// Boxes in the windows' language and reading order, titled as their owner (or the program, with
// none), with Persian buttons and the message as plain text. (The error box of a failure is
// Failure's.)
QMessageBox::StandardButton ask(QWidget *owner, const QString &question,
                                QMessageBox::StandardButtons buttons);
void tell(QWidget *owner, const QString &message);

// Whole numbers asked in one small form read right to left, each field within its range and
// steps, with a choice of words after them where given, showing the one `chosen` holds: the
// numbers (and in `chosen` the choice's index), or nothing where the user cancels.
struct NumberField {
    const char16_t *label;
    int minimum, maximum, step, value;
};
std::optional<std::vector<int>> askNumbers(QWidget *owner, const QString &title,
                                           const std::vector<NumberField> &fields,
                                           const QStringList &choice = {}, int *chosen = nullptr);

// Texts asked in one small form read right to left, a field each with its label and initial
// text (the first with the focus), and a choice of words after them where given, showing the
// one `chosen` holds: the texts as typed (and in `chosen` the choice's index), or nothing where
// the user cancels.
std::optional<QStringList> askTexts(QWidget *owner, const QString &title, const QStringList &labels,
                                    const QStringList &initial = {}, const QStringList &choice = {},
                                    int *chosen = nullptr);

// A table of texts to change, right to left: a row each with its heading, a column each, a note
// above it; the texts as left, row by row, or nothing where the user cancels.
std::optional<std::vector<QStringList>> askTable(QWidget *owner, const QString &title,
                                                 const QString &note, const QStringList &rows,
                                                 const QStringList &columns,
                                                 const std::vector<QStringList> &initial);

// The busy pointer over every window while it lives: work the user waits on within an event.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// A text to read, in a window of its own over the owner, right to left, closed by its button.
void showText(QWidget *owner, const QString &title, const QString &text);
// The same of rich text (HTML), with the pictures it names by their names.
void showRichText(QWidget *owner, const QString &title, const QString &html,
                  const std::vector<std::pair<QString, QImage>> &pictures);
// A message that only informs, with its title.
void inform(QWidget *owner, const QString &title, const QString &message);

// A file to open or to save as, asked in the windows' reading order, starting at `start`:
// empty where the user cancels. `filter` gets the file type chosen, where it is given.
enum class FileUse { Open, Save };
QString chooseFile(QWidget *owner, FileUse use, const QString &caption, const QString &start,
                   const QString &filters, QString *filter = nullptr);

} // namespace frames
