// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dialogs.h"

#include <QAbstractButton>
#include <QFileDialog>

#include <utility>

namespace frames {

QMessageBox::StandardButton ask(QWidget *owner, const QString &question,
                                QMessageBox::StandardButtons buttons)
{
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
        if (QAbstractButton *button = box.button(which))
            button->setText(QString::fromUtf16(name));
    }
    return QMessageBox::StandardButton(box.exec());
}

void tell(QWidget *owner, const QString &message)
{
    QMessageBox box(QMessageBox::Warning, owner->windowTitle(), message, QMessageBox::Ok, owner);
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
    dialog.setAcceptMode(use == FileUse::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(use == FileUse::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (filter)
        *filter = dialog.selectedNameFilter();
    return dialog.selectedFiles().front();
}

} // namespace frames
