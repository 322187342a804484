// SPDX-License-Identifier: GPL-3.0-or-later
#include "influence_lines.h"

#include "forces.h"
#include "island.h"

namespace frames {
namespace {

// What the line is of, and the unit of its ordinates (per kN of the unit load).
std::pair<std::string, const char *> responseName(const InfluenceResponse &r)
{
    // The kind of response follows from which optionals are set: a support means a reaction, a
    // member without a position its axial force, and a member with one the part at that point.
    // Without a support, member must be set, as it is dereferenced unchecked.
    if (r.support) {
        // A moment per kN of load is kN·m/kN, which leaves m; a force per kN has no unit and gets
        // an empty string.
        const char *unit = r.component == 'm' ? "m" : "";
        return {"واکنش " + island(std::string(1, r.component)) + " تکیه‌گاه " +
                    islandNumber(*r.support),
                unit};
    }
    if (!r.at)
        return {"نیروی محوری عضو " + islandNumber(*r.member), ""};
    return {island(std::string(1, r.part)) + " عضو " + islandNumber(*r.member) + " در " +
                island(r.at->text + " m") + " از " + island("a"),
            r.part == 'M' ? "m" : ""};
}

} // namespace

// Nothing asked for gives no lines, and missing results give a single line saying why. Otherwise
// each influence line gets its ordinates and, where a load train was run, a second line with the
// extremes.
std::vector<std::string> influenceLines(const Sketch &sketch,
                                        const std::optional<std::vector<InfluenceResult>> &lines,
                                        const std::optional<PathMechanism> &moved)
{
    std::vector<std::string> out;
    if (sketch.influence.empty())
        return out;
    if (!lines) {
        // The mechanism counts from 0 and is shown from 1, while the joint keeps the number it has
        // in the sketch.
        out.push_back(
            moved
                ? "بار واحد در گره " + islandNumber(moved->joint) + " سازوکار " +
                      islandNumber(moved->mechanism + 1) +
                      " را به حرکت درمی‌آورد: سازه خط تأثیری ندارد."
                : std::string("سازه سازوکار دارد: خط تأثیری ندارد."));
        return out;
    }
    for (std::size_t i = 0; i < lines->size(); ++i) {
        // Results and requests are matched by position, so lines must keep the order of
        // sketch.influence and be no longer. The path needs at least one joint for front() and
        // back().
        const InfluenceLine &entry = sketch.influence[i];
        const InfluenceResult &line = (*lines)[i];
        const auto [name, unit] = responseName(entry.response);
        std::string text =
            "خط تأثیر " + name +
            " (بار واحد رو به پایین روی مسیر گره‌های " +
            islandNumber(entry.path.front()) + " تا " + islandNumber(entry.path.back()) + "): ";
        for (const InfluenceOrdinate &o : line.ordinates) {
            // Comparing addresses finds the first element even when ordinates are equal; it works
            // because o is a reference into the vector, not a copy.
            if (&o != &line.ordinates.front())
                text += "، ";
            // The space goes in with the unit, so an ordinate without one has no trailing blank.
            text += "گره " + islandNumber(o.joint) + ": " +
                    island(shown(o.value) + (*unit ? std::string(" ") + unit : ""));
        }
        out.push_back(text);
        if (line.largest && line.smallest) {
            // The train's loads are forces, so an ordinate in m becomes kN·m and one without a
            // unit becomes kN.
            const char *valueUnit = *unit ? "kN·m" : "kN";
            const auto extreme = [&](const char *what, const TrainExtreme &e) {
                // The position is that of the train's first load, measured from the start of the
                // path; the note is added when the extreme comes from the train turned round.
                return std::string(what) + " = " + island(shown(e.value) + " " + valueUnit) +
                       " با بار نخست در " + island(shown(e.at) + " m") + " از آغاز مسیر" +
                       (e.reversed ? " (قطار وارونه)" : "");
            };
            out.push_back("قطار بار روی آن: " + extreme("بیشترین", *line.largest) + "؛ " +
                          extreme("کمترین", *line.smallest));
        }
    }
    return out;
}

} // namespace frames
