// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TrussWindow.h"

namespace frames {

// The degree of indeterminacy of a plane truss.
class TForm5 : public TrussWindow {
    Q_OBJECT
public:
    TForm5();
    static std::span<const Control<TrussWindow>> layoutTable();
};

// Null before start-up and again once the window is gone.
extern QPointer<TForm5> Form5;

} // namespace frames
