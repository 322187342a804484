// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFile>
#include <QStringList>

namespace frames {
namespace {

// Gives Qt's accessibility layer roles, names and descriptions for the program's controls. The
// installed factory chooses a role by class, and for labels by a dynamic property that marks
// links. Qt caches the interface it gets, so marking a label after the first query wouldn't change
// its role.
constexpr char linkProperty[] = "frames_link";

QAccessibleInterface *interfaceFor(const QString &, QObject *object)
{
    if (auto *picture = qobject_cast<Picture *>(object))
        return new QAccessibleWidget(picture, QAccessible::Graphic);
    if (auto *panel = qobject_cast<Panel *>(object))
        return new QAccessibleWidget(panel, QAccessible::Pane);
    if (auto *label = qobject_cast<Label *>(object);
        label && label->property(linkProperty).isValid())
        return new QAccessibleWidget(label, QAccessible::Link);
    // Null passes the object on to Qt's other factories, so unmarked labels keep their usual role.
    return nullptr;
}

bool isLatin(const QString &word)
{
    // Digits and punctuation count as Latin too, and so does an empty word.
    for (QChar c : word) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

void installAccessibility()
{
    // Once a process: the program may be started again within it (as the tests do).
    static const bool installed = (QAccessible::installFactory(interfaceFor), true);
    Q_UNUSED(installed);
}

void nameAfterLabel(MaskEdit *field, Label *label)
{
    // Each list keeps the label's word order: "a X b Y", with X and Y Persian, becomes "X Y a b".
    QStringList persian, symbol;
    for (const QString &word : label->text().split(u' ', Qt::SkipEmptyParts))
        (isLatin(word) ? symbol : persian) << word;
    field->setAccessibleName((persian + symbol).join(u' '));
    label->setBuddy(field);
}

void markAsLink(Label *label)
{
    label->setProperty(linkProperty, true);
}

void explain(QWidget *control, const QString &text)
{
    control->setToolTip(text);
    control->setAccessibleDescription(text);
}

QString pictureText(const QString &resource)
{
    QFile file(resource);
    // An unreadable resource yields a null string, with no error reported.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QStringList lines;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        // The # must be in the first column; an indented one is kept as text.
        if (!line.trimmed().isEmpty() && !line.startsWith(u'#'))
            lines << line.trimmed();
    }
    return lines.join(u'\n');
}

} // namespace frames
