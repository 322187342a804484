// SPDX-License-Identifier: GPL-3.0-or-later
#include "FocusOrder.h"

#include <QVariant>

#include <algorithm>

namespace frames {
namespace {

// Keeps each control's place as a dynamic property on the widget itself, so no separate table has
// to follow the widgets' lifetimes. orderedChildren() sorts the placed children by it, and
// focusSibling() steps through that list.
constexpr char tabOrderProperty[] = "frames_tabOrder";

} // namespace

void setTabOrderOf(QWidget *control, int tabOrder)
{
    // An invalid QVariant removes the property, so tabOrderOf() answers noTabStop again.
    control->setProperty(tabOrderProperty, tabOrder == noTabStop ? QVariant() : tabOrder);
}

int tabOrderOf(const QWidget *control)
{
    const QVariant order = control->property(tabOrderProperty);
    return order.isValid() ? order.toInt() : noTabStop;
}

std::vector<QWidget *> orderedChildren(const QWidget *parent)
{
    std::vector<QWidget *> children;
    for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (tabOrderOf(child) != noTabStop)
            children.push_back(child);
    }
    // Children with equal places keep the order findChildren() gave them.
    std::stable_sort(children.begin(), children.end(),
                     [](QWidget *a, QWidget *b) { return tabOrderOf(a) < tabOrderOf(b); });
    return children;
}

void focusSibling(QWidget *from, bool forward)
{
    std::vector<QWidget *> siblings;
    for (QWidget *sibling : orderedChildren(from->parentWidget())) {
        // The starting control stays in even when hidden or disabled, so that its position can be
        // found.
        if (sibling == from || (sibling->isVisible() && sibling->isEnabled()))
            siblings.push_back(sibling);
    }
    const auto at = std::find(siblings.begin(), siblings.end(), from);
    if (at == siblings.end() || siblings.size() < 2)
        return;
    const std::size_t index = std::size_t(at - siblings.begin());
    // Adding the size first avoids going below zero in unsigned numbers: of three, index 0 goes
    // back to (0 + 3 - 1) % 3 = 2.
    const std::size_t next =
        forward ? (index + 1) % siblings.size() : (index + siblings.size() - 1) % siblings.size();
    siblings[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

} // namespace frames
