// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSize>
#include <QWidget>

namespace frames {

// Enter clicks the focused button (Space does too, as always); the arrow keys move the focus to
// the next or previous control of the same parent in tab order.
class Button : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A single-line field holding any text. entered() tells that the focus moved into the field
// from another control of its window; getting the focus back when the window is shown again or
// reactivated does not count.
class MaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskEdit(QWidget *parent);

signals:
    void entered();

protected:
    // A key the field would take as a line edit's own (Ctrl+E, the end of the line) but that
    // is a shortcut of its window's goes to the window; the editing keys (copy, paste, undo…)
    // stay the field's.
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    // Qt's menu of the field (undo, cut, copy, paste…), read right to left as Persian is.
    void contextMenuEvent(QContextMenuEvent *event) override;
};

// A static text that sizes itself to its text, after every change of font too. A right-to-left
// label keeps its right edge, any other its left edge.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget *parent);
    void setRightToLeft(bool rightToLeft);
    // From now on the text wraps within the label's width instead of sizing the label.
    void setWraps();
    void fitToText();

signals:
    void clicked();
    void mouseMoved();
    void mouseLeft();

protected:
    void changeEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool rightToLeft_ = false;
    bool wraps_ = false;
};

// A raised panel in the button-face colour, its caption centred beneath its children. It takes
// the focus only from the arrow keys of a sibling.
class Panel : public QWidget {
    Q_OBJECT
public:
    explicit Panel(QWidget *parent);
    void setCaption(const QString &caption);
    QString caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString caption_;
};

// A picture drawn from its source when first painted, at the screen's pixel ratio: an SVG
// drawing stretched to the control, or Persian prose of its own size shown unscaled from its
// top-left corner and cut to the control. It is drawn anew when the palette or the ratio
// changes.
class Picture : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Stretch, Unscaled };

    using QWidget::QWidget;
    void setPicture(const QString &source, Fit fit, QSize size = {});
    QString path() const { return path_; }
    Fit fit() const { return fit_; }
    // The picture as drawn now, in logical pixels: the control's size when stretched.
    QSize pictureSize() const { return fit_ == Fit::Stretch ? size() : size_; }
    QImage image() const { return image_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString path_;
    Fit fit_ = Fit::Stretch;
    QSize size_;
    QImage image_;
};

} // namespace frames
