// SPDX-License-Identifier: GPL-3.0-or-later
#include "Layout.h"

#include "Accessibility.h"
#include "FocusOrder.h"
#include "Look.h"

#include <cmath>
#include <vector>

namespace frames {
namespace {

// Lists each control just before its own children, so a panel holding two fields gives panel,
// field, field. The parent passed in is left out.
void appendDepthFirst(const QWidget *parent, std::vector<QWidget *> &chain)
{
    for (QWidget *child : orderedChildren(parent)) {
        chain.push_back(child);
        appendDepthFirst(child, chain);
    }
}

} // namespace

double layoutScale()
{
    // Measured once, on the first call, so the window font must be set before any layout is
    // scaled; a later font change has no effect here.
    static const double scale = windowFontLineHeight() / 13.0;
    return scale;
}

int scaled(int designed)
{
    // Each value is rounded by itself, so edges can differ by a pixel. At a line height of 16,
    // left 10 and width 10 both become 12 and end at 24, while a control designed at 20 starts at
    // 25.
    return int(std::lround(designed * layoutScale()));
}

QSize scaled(QSize designed)
{
    return {scaled(designed.width()), scaled(designed.height())};
}

void configure(Button *button, const QString &text, const RowExtras &)
{
    button->setText(text);
}

void configure(MaskEdit *field, const QString &text, const RowExtras &extras)
{
    field->setText(text);
    field->setReadOnly(extras.readOnly);
    if (extras.tip)
        explain(field, QString::fromUtf16(extras.tip));
    if (extras.rightToLeft)
        field->setLayoutDirection(Qt::RightToLeft);
    if (extras.fontColour != Colour::Inherited) {
        QPalette palette = field->palette();
        // A field's text is drawn on the Base role, so the colour is made readable against that
        // ground alone.
        palette.setColor(QPalette::Text, colour(extras.fontColour, {QPalette::Base}));
        field->setPalette(palette);
    }
}

void configure(Label *label, const QString &text, const RowExtras &extras)
{
    if (extras.link) {
        markAsLink(label);
        label->setAccessibleName(text); // a screen reader says which site it opens
    }
    label->setText(text);
    label->setRightToLeft(extras.rightToLeft);
    if (extras.wraps)
        label->setWraps();
    // Comes last, once the text, direction and wrapping that shape the label are set.
    label->fitToText();
}

void configure(Panel *panel, const QString &text, const RowExtras &)
{
    panel->setCaption(text);
}

void configure(Picture *picture, const QString &, const RowExtras &extras)
{
    picture->setPicture(QString::fromLatin1(extras.picture), extras.fit, extras.pictureSize);
}

void LayoutBuilder::place(QWidget *control, const char *name, const Geometry &geometry,
                          int tabOrder)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(scaled(geometry.left), scaled(geometry.top), scaled(geometry.width),
                         scaled(geometry.height));
    setTabOrderOf(control, tabOrder);
}

// Needs every row placed first, since the chain follows the tab orders that place() records.
void LayoutBuilder::finish()
{
    std::vector<QWidget *> chain;
    appendDepthFirst(&window_, chain);
    // Panels take part in the chain so that the arrow keys can reach them, but stay out of Tab.
    std::vector<std::pair<QWidget *, Qt::FocusPolicy>> policies;
    for (QWidget *control : chain) {
        policies.emplace_back(control, control->focusPolicy());
        // QWidget::setTabOrder ignores a widget that takes no focus, so such controls borrow
        // TabFocus until the chain is linked.
        if (control->focusPolicy() == Qt::NoFocus)
            control->setFocusPolicy(Qt::TabFocus);
    }
    // Linking front to back puts each control right after the one already in position; an empty
    // chain links nothing.
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    for (const auto &[control, policy] : policies)
        control->setFocusPolicy(policy);
}

} // namespace frames
