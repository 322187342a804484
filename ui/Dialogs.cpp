// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dialogs.h"

#include <QApplication>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace frames {

QMessageBox::StandardButton ask(QWidget *owner, const QString &question,
                                QMessageBox::StandardButtons buttons)
{
    // The owner has to exist here, as its title is read without a test; tell() is the one that
    // takes a null owner.
    QMessageBox box(QMessageBox::Question, owner->windowTitle(), question, buttons, owner);
    box.setLayoutDirection(Qt::RightToLeft);
    box.setTextFormat(Qt::PlainText);
    const std::pair<QMessageBox::StandardButton, const char16_t *> names[] = {
        {QMessageBox::Save, u"ذخیره"},
        {QMessageBox::Discard, u"ذخیره نکن"},
        {QMessageBox::Cancel, u"انصراف"},
        {QMessageBox::Yes, u"بله"},
        {QMessageBox::No, u"خیر"}};
    for (const auto &[which, name] : names) {
        // button() gives null for a button the caller did not ask for, so the table can list more
        // than the box shows. A standard button missing from the table keeps Qt's own text.
        if (QAbstractButton *button = box.button(which))
            button->setText(QString::fromUtf16(name));
    }
    // exec() waits for the answer and returns the button's value. Escape counts as Cancel where
    // the box has that button.
    return QMessageBox::StandardButton(box.exec());
}

void tell(QWidget *owner, const QString &message)
{
    // Without a window to own it (the program's own files, read before any is shown), the box
    // has the program's name.
    const QString title = owner ? owner->windowTitle() : QApplication::applicationDisplayName();
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::Ok, owner);
    box.setLayoutDirection(Qt::RightToLeft);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("باشد"));
    box.exec();
}

namespace {

// A small form read right to left: the caller's rows, then a choice of words where given, and
// OK and Cancel in Persian.
class Form {
public:
    Form(QWidget *owner, const QString &title) : dialog(owner), rows_(new QFormLayout(&dialog))
    {
        dialog.setWindowTitle(title);
        dialog.setLayoutDirection(Qt::RightToLeft);
    }
    void addWide(QWidget *row) { rows_->addRow(row); }
    void addRow(const QString &label, QWidget *field)
    {
        field->setAccessibleName(label);
        rows_->addRow(label, field);
    }
    // Whether it was accepted; `chosen`, where given, has the choice shown first and gets the
    // one taken.
    bool accepted(const QStringList &choice, int *chosen)
    {
        // Stays null when no choice is offered, and `chosen` is then left alone. The choice and
        // the buttons are added below the rows already there, so call this once, after the
        // caller's own rows.
        QComboBox *words = nullptr;
        if (!choice.isEmpty()) {
            words = new QComboBox(&dialog);
            words->addItems(choice);
            if (chosen)
                words->setCurrentIndex(*chosen);
            rows_->addRow(words);
        }
        auto *buttons =
            new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("تأیید"));
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("انصراف"));
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        rows_->addRow(buttons);
        // As wide as its title, with room for the title bar's buttons: a window manager cuts a
        // title short otherwise.
        dialog.setMinimumWidth(QFontMetrics(dialog.font()).horizontalAdvance(dialog.windowTitle()) +
                               160);
        // Leaving here on Cancel keeps the caller's `chosen` at the index it came with.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        if (words && chosen)
            *chosen = words->currentIndex();
        return true;
    }

    // Has to stay declared before rows_: members are built in the order of declaration, and the
    // layout is installed on this dialog as it is made. The callers' fields are its children, so
    // they can still be read after it closes, until the Form goes.
    QDialog dialog;

private:
    QFormLayout *rows_; // owned by the dialog
};

} // namespace

std::optional<std::vector<int>> askNumbers(QWidget *owner, const QString &title,
                                           const std::vector<NumberField> &fields,
                                           const QStringList &choice, int *chosen)
{
    Form form(owner, title);
    std::vector<QSpinBox *> boxes;
    for (const NumberField &field : fields) {
        auto *box = new QSpinBox(&form.dialog);
        // The range comes before the value, because a spin box starts with 0 to 99 and would cut
        // an initial value of 500 to 99.
        box->setRange(field.minimum, field.maximum);
        box->setSingleStep(field.step);
        box->setValue(field.value);
        form.addRow(QString::fromUtf16(field.label), box);
        boxes.push_back(box);
    }
    if (!form.accepted(choice, chosen))
        return std::nullopt;
    std::vector<int> values;
    for (QSpinBox *box : boxes) {
        // A value between steps (typed) goes down to the step below it.
        const NumberField &field = fields[values.size()];
        // With minimum 10 and step 5, a typed 23 is 13 above the minimum, the remainder is 3 and
        // the result 20. The box keeps its value at or above the minimum, so the result does not
        // fall below it either. The step must not be 0, as it divides here.
        values.push_back(box->value() - (box->value() - field.minimum) % field.step);
    }
    return values;
}

std::optional<std::vector<QStringList>> askTable(QWidget *owner, const QString &title,
                                                 const QString &note, const QStringList &rows,
                                                 const QStringList &columns,
                                                 const std::vector<QStringList> &initial)
{
    Form form(owner, title);
    auto *said = new QLabel(note, &form.dialog);
    said->setWordWrap(true);
    form.addWide(said);
    auto *table = new QTableWidget(int(rows.size()), int(columns.size()), &form.dialog);
    table->setVerticalHeaderLabels(rows);
    table->setHorizontalHeaderLabels(columns);
    table->setAccessibleName(title);
    // `initial` needs a list for each row, since at() throws when one is missing; a list shorter
    // than the columns leaves the rest of its cells empty. Giving each cell an item here is what
    // lets the loop after the dialog read item() without a null test.
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns.size(); ++c)
            table->setItem(r, c, new QTableWidgetItem(initial.at(std::size_t(r)).value(c)));
    }
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    form.addWide(table);
    form.dialog.resize(form.dialog.fontMetrics().averageCharWidth() * 60,
                       form.dialog.fontMetrics().height() * 24);
    if (!form.accepted({}, nullptr))
        return std::nullopt;
    std::vector<QStringList> texts(std::size_t(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns.size(); ++c)
            texts[std::size_t(r)] << table->item(r, c)->text().trimmed();
    }
    return texts;
}

std::optional<QStringList> askTexts(QWidget *owner, const QString &title, const QStringList &labels,
                                    const QStringList &initial, const QStringList &choice,
                                    int *chosen)
{
    Form form(owner, title);
    std::vector<QLineEdit *> fields;
    for (const QString &label : labels) {
        auto *field = new QLineEdit(&form.dialog);
        // The number of fields made so far is this label's index. Where `initial` is shorter than
        // the labels, value() gives an empty text, so the default empty list starts all fields
        // blank.
        field->setText(initial.value(qsizetype(fields.size())));
        form.addRow(label, field);
        fields.push_back(field);
    }
    // front() needs at least one field, and the labels may be empty. Focus asked for before the
    // dialog is shown takes effect when it opens.
    if (!fields.empty())
        fields.front()->setFocus();
    if (!form.accepted(choice, chosen))
        return std::nullopt;
    QStringList texts;
    for (QLineEdit *field : fields)
        texts << field->text().trimmed();
    return texts;
}

namespace {

// A text to read in a window of its own, filled by `fill`, `columns` characters wide and `rows`
// lines high.
template <class Fill>
void showReading(QWidget *owner, const QString &title, Fill fill, int columns, int rows)
{
    QDialog dialog(owner);
    dialog.setWindowTitle(title);
    dialog.setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(&dialog);
    auto *reading = new QTextBrowser(&dialog);
    fill(reading);
    reading->setAccessibleName(title);
    layout->addWidget(reading);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("بستن"));
    // Close has the reject role, so the box reports it through rejected(); accepted() needs no
    // connection.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(dialog.fontMetrics().averageCharWidth() * columns,
                  dialog.fontMetrics().height() * rows);
    dialog.exec();
}

} // namespace

void showText(QWidget *owner, const QString &title, const QString &text)
{
    showReading(
        owner, title, [&](QTextBrowser *reading) { reading->setPlainText(text); }, 80, 30);
}

void showRichText(QWidget *owner, const QString &title, const QString &html,
                  const std::vector<std::pair<QString, QImage>> &pictures)
{
    showReading(
        owner, title,
        [&](QTextBrowser *reading) {
            // The pictures are registered before setHtml(), so they are there when the text is
            // laid out. Each name has to match the image source written in the HTML.
            for (const auto &[name, picture] : pictures)
                reading->document()->addResource(QTextDocument::ImageResource, QUrl(name), picture);
            reading->setHtml(html);
        },
        90, 36);
}

WaitCursor::WaitCursor()
{
    // Qt keeps override cursors on a stack, so these objects can be nested: each adds one and its
    // destructor takes one off, also on an early return or an exception. A copy would take off one
    // too many, hence the deleted copying.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

void inform(QWidget *owner, const QString &title, const QString &message)
{
    QMessageBox box(QMessageBox::Information, title, message, QMessageBox::Ok, owner);
    box.setLayoutDirection(Qt::RightToLeft);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("باشد"));
    box.exec();
}

QString chooseFile(QWidget *owner, FileUse use, const QString &caption, const QString &start,
                   const QString &filters, QString *filter)
{
    QFileDialog dialog(owner, caption, start, filters);
    dialog.setLayoutDirection(Qt::RightToLeft);
    // Saving has to allow a name that does not exist yet, while opening insists on an existing
    // file. Both modes select a single file, so the first selected name is the whole answer.
    dialog.setAcceptMode(use == FileUse::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(use == FileUse::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // On this path `filter` is not written and keeps what the caller put there.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (filter)
        *filter = dialog.selectedNameFilter();
    return dialog.selectedFiles().front();
}

} // namespace frames
