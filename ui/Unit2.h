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

extern TForm2 *Form2;

} // namespace frames
