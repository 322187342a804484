// SPDX-License-Identifier: GPL-3.0-or-later
#include "Failure.h"

#include "Texts.h"
#include "conversions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

#include <exception>

namespace frames {
namespace {

FailureSink &sink()
{
    static FailureSink current = showErrorBox;
    return current;
}

QString currentMessage()
{
    try {
        throw;
    } catch (const EConvertError &failure) {
        return qtext(failure.message());
    } catch (const std::exception &failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("Unknown failure");
    }
}

// The window that owns the box: the active one, else the one that is shown.
QWidget *owner()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            return window;
    }
    return nullptr;
}

} // namespace

void showCurrentFailure()
{
    static const QString caption = applicationTitle(QCoreApplication::applicationFilePath());
    sink()(caption, errorBoxText(currentMessage()));
}

QString applicationTitle(const QString &programPath)
{
    QString name = QFileInfo(programPath).fileName();
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0)
        name.truncate(dot);
    name = name.left(1) + name.mid(1).toLower();
    return name.left(256);
}

QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void setFailureSink(FailureSink newSink)
{
    sink() = newSink ? std::move(newSink) : showErrorBox;
}

QString errorBoxShownText(const QString &text)
{
    constexpr qsizetype keep = 100, unbroken = 60;
    QString shown = text;
    for (QChar &c : shown) {
        if (c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x2028) ||
            c == QChar(0x2029) || c == QChar(0x85))
            c = u' ';
    }
    if (shown.size() > 2 * keep + 1) {
        qsizetype head = keep, tail = shown.size() - keep;
        if (shown[head - 1].isHighSurrogate())
            --head; // never half a character
        if (shown[tail].isLowSurrogate())
            ++tail;
        shown = shown.left(head) + QChar(0x2026) + shown.mid(tail);
    }
    // A run without a blank may wrap after every so many characters, so that the box stays
    // narrower than the screen; the break opportunity itself is invisible.
    QString wrapped;
    qsizetype run = 0;
    for (QChar c : shown) {
        wrapped += c;
        run = c.isSpace() ? 0 : run + 1;
        if (run == unbroken && !c.isHighSurrogate()) {
            wrapped += QChar(0x200B);
            run = 0;
        }
    }
    return wrapped;
}

QString errorBoxClipboardText(const QString &caption, const QString &text)
{
    const QString rule = QStringLiteral("---------------------------\n");
    return rule + caption + u'\n' + rule + text + u'\n' + rule + QStringLiteral("OK   \n") + rule;
}

void showErrorBox(const QString &caption, const QString &text)
{
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QWidget *const active = owner();
    const QPointer<QWidget> focused = QApplication::focusWidget();
    QMessageBox box(QMessageBox::Critical, caption, errorBoxShownText(text), QMessageBox::Ok,
                    active);
    box.setTextFormat(Qt::PlainText);                           // a field's text is never markup
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK")); // as the copied text has it
    box.setLayoutDirection(Qt::LeftToRight);
    QShortcut copy(QKeySequence::Copy, &box);
    QObject::connect(&copy, &QShortcut::activated, &box, [&] {
        QGuiApplication::clipboard()->setText(errorBoxClipboardText(caption, text));
    });
    box.exec();
    // Back to where the user was; coming back this way does not count as entering the field.
    if (active && active->isVisible())
        active->activateWindow();
    if (focused && focused->isVisible())
        focused->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace frames
