#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFile>
#include <QStringList>

namespace frames {
namespace {

constexpr char linkProperty[] = "frames_link";

QAccessibleInterface *interfaceFor(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("frames::Picture"))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (className == QLatin1String("frames::Panel"))
        return new QAccessibleWidget(widget, QAccessible::Pane);
    if (className == QLatin1String("frames::Label") && widget->property(linkProperty).isValid())
        return new QAccessibleWidget(widget, QAccessible::Link);
    return nullptr;
}

bool isLatin(const QString &word)
{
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

QString pictureText(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QStringList lines;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (!line.trimmed().isEmpty() && !line.startsWith(u'#'))
            lines << line.trimmed();
    }
    return lines.join(u'\n');
}

} // namespace frames
