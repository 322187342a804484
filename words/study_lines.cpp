// SPDX-License-Identifier: GPL-3.0-or-later
#include "study_lines.h"

#include "causes.h"
#include "conversions.h"
#include "island.h"

namespace frames {

// Builds a single line, with the kind, the counts, the rank group and the verdict parted by
// semicolons.
std::string summaryText(const Sketch &sketch, const Analysis &a)
{
    const SketchCounts &n = a.counts;
    // The symbol, the equals sign and the value go into one island, so they cannot be reordered
    // separately.
    const auto count = [](const char *name, const std::string &value) {
        return island(std::string(name) + " = " + value);
    };
    std::string counts = count("j", std::to_string(n.j)) + "، " + count("m", std::to_string(n.m)) +
                         "، " + count("r", std::to_string(n.r));
    if (sketch.kind == StructureKind::Frame)
        counts += "، " + count("c", std::to_string(n.c));
    // Unlike the other counts, the degree goes through CountText, as it does in the degree's
    // working.
    counts += "، " + count("n", utf8Text(CountText(n.degree)));
    // The separator has to be a std::string: the conditional gives a plain character pointer, and
    // two of those cannot be added.
    std::string text = (sketch.kind == StructureKind::Truss ? "خرپا" : "قاب") + std::string("؛ ") +
                       counts + "؛ " + count("rank", std::to_string(a.rank)) + "، " +
                       count("s", std::to_string(a.selfStress)) + "، " +
                       count("k", std::to_string(a.mechanisms));
    const std::string verdict = verdictOf(a);
    // Without a verdict the separator is left out too, so the line does not end in a stray
    // semicolon.
    if (!verdict.empty())
        text += "؛ " + verdict;
    return text;
}

std::vector<std::string> explanationText(const Sketch &sketch, const Analysis &a,
                                         const Explanation &e)
{
    std::vector<std::string> out;
    const auto line = [&](const std::string &text) {
        // A text that comes back empty is dropped here, so callers never get a blank line.
        if (!text.empty())
            out.push_back(text);
    };
    // Returns before any of the texts is asked for, since without joints there is nothing to
    // explain.
    if (a.counts.j == 0)
        return out;
    line(genericText(a, e));
    line(mechanismKindsText(a, e));
    // The suggestions are optional and are dereferenced only when present.
    if (e.stabilize)
        line(stabilizeText(*e.stabilize));
    if (e.removable)
        line(removableText(sketch, *e.removable));
    if (e.noRemovable)
        line(noRemovableText());
    return out;
}

} // namespace frames
