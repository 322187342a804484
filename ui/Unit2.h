// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FrameWindow.h"

namespace frames {

// The degree of indeterminacy of a plane frame.
class TForm2 : public FrameWindow {
    Q_OBJECT
public:
    TForm2();
    static std::span<const Control<FrameWindow>> layoutTable();
};

// Null before start-up and again once the window is gone.
extern QPointer<TForm2> Form2;

} // namespace frames
