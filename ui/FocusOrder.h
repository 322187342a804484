// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <vector>

namespace frames {

inline constexpr int noTabStop = -1;

// A control's place among the controls of its parent, as its window's layout gives it.
void setTabOrderOf(QWidget *control, int tabOrder);
int tabOrderOf(const QWidget *control); // noTabStop for a control without one

// The children of parent that have a place in its tab order, in that order.
std::vector<QWidget *> orderedChildren(const QWidget *parent);

// The arrow-key rule: the focus moves to the next (or previous) visible and enabled control of
// the same parent in tab order, wrapping around, whether or not that control is a tab stop.
void focusSibling(QWidget *from, bool forward);

} // namespace frames
