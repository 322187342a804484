// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules.h"

#include <string>
#include <string_view>

// Each rule applied to the texts of the fields that feed it. The fields are converted in the
// rule's fixed order; the first text that does not convert throws and nothing is computed.
// Given `working`, each also writes there how its result came about (see working.h).
namespace frames {

struct FrameTexts {
    std::u16string_view r, m, j, c;
};
Degree Evaluate(FrameRule rule, const FrameTexts &texts,
                std::u16string *working = nullptr); // converts m, r, j, c

struct TrussTexts {
    std::u16string_view Ra, ma, j;
};
Degree Evaluate(TrussRule rule, const TrussTexts &texts,
                std::u16string *working = nullptr); // converts Ra, ma, j

struct StabilityTexts {
    std::u16string_view Ra{}, ma{}, j{}, r{}, Rc{};
};
std::u16string_view EvaluateExternalVerdict(const StabilityTexts &texts,
                                            std::u16string *working = nullptr); // r, Rc, Ra
std::u16string_view EvaluateInternalVerdict(const StabilityTexts &texts,
                                            std::u16string *working = nullptr); // r, Rc, j, ma

} // namespace frames
