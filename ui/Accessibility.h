// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Controls.h"

#include <QString>

namespace frames {

// Tells assistive technology what the program's own controls are: pictures are images, panels
// are panels, and link labels are links.
void installAccessibility();

// Names a field after its label, the Persian words first and then the Latin symbol
// ("تعداد اعضا m" for "m   تعداد اعضا"), and makes the label the field's buddy.
void nameAfterLabel(MaskEdit *field, Label *label);

// Marks a label as a link, before assistive technology first looks at it.
void markAsLink(Label *label);

// Shown when the control is hovered, and told to a screen reader as its description.
void explain(QWidget *control, const QString &text);

// The text a picture shows, from its text source among the resources (comment lines dropped).
QString pictureText(const QString &resource);

} // namespace frames
