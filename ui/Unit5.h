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

extern TForm5 *Form5;

} // namespace frames
