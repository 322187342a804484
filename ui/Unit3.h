// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FrameWindow.h"

namespace frames {

// The degree of indeterminacy of a space frame.
class TForm3 : public FrameWindow {
    Q_OBJECT
public:
    TForm3();
    static std::span<const Control<FrameWindow>> layoutTable();
};

// Null before start-up and again once the window is gone.
extern QPointer<TForm3> Form3;

} // namespace frames
