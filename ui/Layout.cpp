#include "Layout.h"

#include "Accessibility.h"
#include "Look.h"

#include <QVariant>

#include <algorithm>
#include <cmath>
#include <vector>

namespace frames {
namespace {

constexpr char tabOrderProperty[] = "frames_tabOrder";

int tabOrderOf(const QWidget *control)
{
    const QVariant order = control->property(tabOrderProperty);
    return order.isValid() ? order.toInt() : noTabStop;
}

// The children of parent that have a place in its tab order, in that order.
std::vector<QWidget *> orderedChildren(const QWidget *parent)
{
    std::vector<QWidget *> children;
    for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (tabOrderOf(child) != noTabStop)
            children.push_back(child);
    }
    std::stable_sort(children.begin(), children.end(),
                     [](QWidget *a, QWidget *b) { return tabOrderOf(a) < tabOrderOf(b); });
    return children;
}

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
    static const double scale = windowFontLineHeight() / 13.0;
    return scale;
}

int scaled(int designed)
{
    return int(std::lround(designed * layoutScale()));
}

QSize scaled(QSize designed)
{
    return {scaled(designed.width()), scaled(designed.height())};
}

void configure(Button *button, const QString &text, const Look &)
{
    button->setText(text);
}

void configure(MaskEdit *field, const QString &text, const Look &look)
{
    field->setText(text);
    if (look.rightToLeft)
        field->setLayoutDirection(Qt::RightToLeft);
    if (look.fontColour != Colour::Inherited) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Text, colour(look.fontColour));
        field->setPalette(palette);
    }
}

void configure(Label *label, const QString &text, const Look &look)
{
    if (look.link)
        markAsLink(label);
    label->setText(text);
    label->setRightToLeft(look.rightToLeft);
    label->fitToText();
}

void configure(Panel *panel, const QString &text, const Look &)
{
    panel->setCaption(text);
}

void configure(Picture *picture, const QString &, const Look &look)
{
    picture->setPicture(QString::fromLatin1(look.picture), look.fit);
}

void LayoutBuilder::place(QWidget *control, const char *name, const Geometry &geometry,
                          int tabOrder)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(scaled(geometry.left), scaled(geometry.top), scaled(geometry.width),
                         scaled(geometry.height));
    if (tabOrder != noTabStop)
        control->setProperty(tabOrderProperty, tabOrder);
}

void LayoutBuilder::finish()
{
    std::vector<QWidget *> chain;
    appendDepthFirst(&window_, chain);
    // Panels take part in the chain so that the arrow keys can reach them, but stay out of Tab.
    std::vector<std::pair<QWidget *, Qt::FocusPolicy>> policies;
    for (QWidget *control : chain) {
        policies.emplace_back(control, control->focusPolicy());
        if (control->focusPolicy() == Qt::NoFocus)
            control->setFocusPolicy(Qt::TabFocus);
    }
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    for (const auto &[control, policy] : policies)
        control->setFocusPolicy(policy);
}

void focusSibling(QWidget *from, bool forward)
{
    std::vector<QWidget *> siblings;
    for (QWidget *sibling : orderedChildren(from->parentWidget())) {
        if (sibling == from || (sibling->isVisible() && sibling->isEnabled()))
            siblings.push_back(sibling);
    }
    const auto at = std::find(siblings.begin(), siblings.end(), from);
    if (at == siblings.end() || siblings.size() < 2)
        return;
    const std::size_t index = std::size_t(at - siblings.begin());
    const std::size_t next =
        forward ? (index + 1) % siblings.size() : (index + siblings.size() - 1) % siblings.size();
    siblings[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

} // namespace frames
