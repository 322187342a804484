// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TrussWindow.h"

namespace frames {

// The degree of indeterminacy of a space truss.
class TForm6 : public TrussWindow {
    Q_OBJECT
public:
    TForm6();
    static std::span<const Control<TrussWindow>> layoutTable();
};

// Null before start-up and again once the window is gone.
extern QPointer<TForm6> Form6;

} // namespace frames
