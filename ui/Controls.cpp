// SPDX-License-Identifier: GPL-3.0-or-later
#include "Controls.h"

#include "Artwork.h"
#include "FocusOrder.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace frames {
namespace {

// Arrow keys on a control that does not use them itself.
bool moveFocusByArrow(QWidget *from, QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        focusSibling(from, true);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
        focusSibling(from, false);
        return true;
    default:
        return false;
    }
}

// The keys a field keeps for its text whatever its window's shortcuts.
constexpr QKeySequence::StandardKey editingKeys[] = {
    QKeySequence::Copy,           QKeySequence::Cut,       QKeySequence::Paste,
    QKeySequence::Undo,           QKeySequence::Redo,      QKeySequence::SelectAll,
    QKeySequence::Delete,         QKeySequence::Backspace, QKeySequence::DeleteStartOfWord,
    QKeySequence::DeleteEndOfWord};

} // namespace

void Button::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A held Enter sends repeats, which the return below swallows without a click, so holding
        // the key down clicks once.
        if (!event->isAutoRepeat())
            click();
        return;
    }
    if (!moveFocusByArrow(this, event))
        QPushButton::keyPressEvent(event);
}

MaskEdit::MaskEdit(QWidget *parent) : QLineEdit(parent)
{
    // Whatever the user types or pastes is held in full, never cut at Qt's default length.
    setMaxLength(std::numeric_limits<int>::max());
}

bool MaskEdit::event(QEvent *event)
{
    // Qt sends this event to the focused widget before it looks up shortcuts. Accepted, the key
    // arrives as ordinary typing; ignored, the shortcut fires. QLineEdit accepts the keys it
    // knows, so the window's shortcuts have to be looked for before it is asked.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        const bool editing =
            std::any_of(std::begin(editingKeys), std::end(editingKeys),
                        [&](QKeySequence::StandardKey k) { return key->matches(k); });
        // Keys without Ctrl skip the search, so plain letters stay text. The actions searched are
        // those added to the window itself, and a disabled one leaves its key to the field.
        if (!editing && (key->modifiers() & Qt::ControlModifier)) {
            for (const QAction *action : window()->actions()) {
                if (action->isEnabled() && action->shortcuts().contains(pressed)) {
                    event->ignore();
                    return true;
                }
            }
        }
    }
    return QLineEdit::event(event);
}

void MaskEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Qt gives the focus back with these two reasons when the window is activated or a popup
    // closes, such as the field's context menu; the user has not moved into the field then.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit entered();
}

void MaskEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    // popup() returns at once with the menu still open, so the menu, which the caller of
    // createStandardContextMenu() owns, has to delete itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setLayoutDirection(Qt::RightToLeft);
    menu->popup(event->globalPos());
}

Label::Label(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setMouseTracking(true);
}

void Label::setRightToLeft(bool rightToLeft)
{
    rightToLeft_ = rightToLeft;
    setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // Qt swaps left and right alignment in a right-to-left layout; AlignAbsolute stops that, so
    // AlignRight stays the right edge on the screen.
    setAlignment((rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute |
                 Qt::AlignVCenter);
}

void Label::setWraps()
{
    wraps_ = true;
    setWordWrap(true);
    // The horizontal part is kept. setRightToLeft() sets the whole alignment again, centred
    // vertically, so it has to be called before this.
    setAlignment(alignment() & ~Qt::AlignVCenter);
    setAlignment(alignment() | Qt::AlignTop);
}

void Label::fitToText()
{
    if (wraps_)
        return;
    // The right edge is taken before resize() changes the width. At x 100 and 50 wide it is 150; a
    // text 30 wide then moves a right-to-left label to x 120.
    const int right = x() + width();
    resize(fontMetrics().horizontalAdvance(text()), height());
    if (rightToLeft_)
        move(right - width(), y());
}

void Label::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToText();
}

void Label::mouseMoveEvent(QMouseEvent *event)
{
    QLabel::mouseMoveEvent(event);
    emit mouseMoved();
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // A release goes to the widget that was pressed even when the pointer has left it, so dragging
    // off the label before letting go gives no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void Label::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    emit mouseLeft();
}

Panel::Panel(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

void Panel::setCaption(const QString &caption)
{
    caption_ = caption;
    update();
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, caption_);
    const QRect edge = rect().adjusted(0, 0, -1, -1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(edge.topLeft(), edge.topRight());
    painter.drawLine(edge.topLeft(), edge.bottomLeft());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(edge.bottomLeft(), edge.bottomRight());
    painter.drawLine(edge.topRight(), edge.bottomRight());
}

void Panel::keyPressEvent(QKeyEvent *event)
{
    if (!moveFocusByArrow(this, event))
        QWidget::keyPressEvent(event);
}

void Picture::setPicture(const QString &path, Fit fit, QSize size)
{
    path_ = path;
    fit_ = fit;
    size_ = size;
    image_ = QImage();
    update();
}

void Picture::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    // The image is kept between paints while it still fits. At ratio 2, one of 400 by 200 device
    // pixels has a device-independent size of 200 by 100 and serves a stretched control of that
    // size. Unscaled pictures skip the size test, as resizing the control does not change them.
    if (!path_.isEmpty() && (image_.isNull() || image_.devicePixelRatio() != ratio ||
                             (fit_ == Fit::Stretch && image_.deviceIndependentSize() != size())))
        image_ = path_.endsWith(QStringLiteral(".svg"))
                     ? drawing(path_, pictureSize(), ratio, palette())
                     : prose(path_, pictureSize(), ratio, palette());
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image_);
}

void Picture::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The image was drawn with the old palette; once it is null, the next paint draws it again.
    if (event->type() == QEvent::PaletteChange)
        image_ = QImage();
}

} // namespace frames
