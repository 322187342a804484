// SPDX-License-Identifier: GPL-3.0-or-later
#include "refusal.h"

namespace frames {
namespace {

// Words a refusal as one English phrase. inEnglish picks the sentence by the reason and fills its
// gaps from the refusal's values by position, so whoever makes a refusal must give the values in
// the order the sentence takes them. Where the refusal is about a part, partName first turns its
// element, index and field into words, and the sentence is built round that name. Nothing is kept
// between calls, and the text comes back without a file name or a line end.
std::string partName(const Part &part)
{
    // Read by the enumerator's number, so the words must stand in the order of Element: Misfit is
    // 8 and finds "misfit". An enumerator put in the middle without its word here would shift the
    // names after it, and one added at the end would read past the array.
    static const char *const elements[] = {"joint",  "member",        "support",   "hinge",
                                           "load",   "member load",   "stiffness", "the grid",
                                           "misfit", "influence line"};
    // In the order of Field, by the same rule: Settlement is 14 and finds "settlement". The empty
    // first word belongs to None; it is not printed, but it keeps the others in their places.
    static const char *const fields[] = {"",
                                         "x",
                                         "y",
                                         "a",
                                         "b",
                                         "joint",
                                         "the normal's x",
                                         "the normal's y",
                                         "m",
                                         "member",
                                         "w",
                                         "direction",
                                         "EA",
                                         "EI",
                                         "settlement",
                                         "lengthening",
                                         "curvature",
                                         "at",
                                         "path",
                                         "train"};
    std::string name = elements[int(part.element)];
    // A sketch has one grid, so the index in its part says nothing and is left out.
    if (part.element != Element::Grid)
        name += " " + std::to_string(part.index);
    // A support's part with index 2 and field Settlement becomes "support 2: settlement"; with
    // None it stays "support 2".
    if (part.field != Field::None)
        name += std::string(": ") + fields[int(part.field)];
    return name;
}

} // namespace

std::string inEnglish(const Refusal &refusal)
{
    const std::vector<std::string> &v = refusal.values;
    // A value that was not given reads as an empty string, so a short list leaves a gap in the
    // sentence instead of reading past the vector's end.
    const auto at = [&](std::size_t i) { return i < v.size() ? v[i] : std::string(); };
    // Made before the reason is known, and meaningful only for the reasons whose first two values
    // are a line and a column; the other cases do not use it.
    const std::string place = "line " + at(0) + ", column " + at(1);
    // Empty where the refusal has no part. The two key reasons test for that and drop the prefix;
    // the other sentences that begin with the part need one to be given.
    const std::string part = refusal.part ? partName(*refusal.part) : std::string();
    // There is no default case, so that a compiler which warns of unhandled enumerators can point
    // out a new reason without a sentence.
    switch (refusal.reason) {
    case Reason::Empty:
        return "the file is empty";
    case Reason::NotUtf8:
        return "not valid UTF-8 (" + place + ")";
    case Reason::TooDeep:
        return "nested too deeply (" + place + ")";
    case Reason::EndsTooSoon:
        return "the file ends too soon (" + place + ")";
    case Reason::Syntax:
        return "not JSON: syntax error at " + place;
    case Reason::Control:
        return "a control character in a string (" + place + ")";
    case Reason::Follows:
        return "something follows the sketch (" + place + ")";
    case Reason::TopNotObject:
        return "not a sketch: the top level is not an object";
    case Reason::NoFormat:
        return "not a sketch: no \"format\"";
    case Reason::OtherFormat:
        return "not a sketch: the format is " + at(0) + ", not \"frames-sketch\"";
    case Reason::NoVersion:
        return "no \"version\"";
    case Reason::UnknownVersion:
        return "unknown sketch version " + at(0);
    case Reason::NewerVersion:
        // Values "4" and "3" give "sketch version 4; this one reads version 3": the file's version
        // comes first.
        return "made by a newer version of frames (sketch version " + at(0) +
               "; this one reads version " + at(1) + ")";
    case Reason::NoKind:
        return "the sketch has no \"kind\"";
    case Reason::UnknownKind:
        return "unknown kind " + at(0) + " (a truss or a frame)";
    case Reason::NoArray:
        return "no \"" + at(0) + "\" array";
    case Reason::NotArray:
        return "\"" + at(0) + "\" is not an array";
    case Reason::TooMany:
        // The second value is the plural noun itself, so "100" and "joints" give "more than 100
        // joints".
        return "more than " + at(0) + " " + at(1);
    case Reason::UnknownKey: {
        // For support 2 with the values "tipe" and "type" this gives: support 2: unknown key
        // "tipe" (did you mean "type"?). At the top level, where there is no part, it starts at
        // "unknown key".
        const std::string key = (part.empty() ? "" : part + ": ") + "unknown key \"" + at(0) + "\"";
        // An empty second value means that no known key was near enough to suggest, and the
        // question is left off.
        return at(1).empty() ? key : key + " (did you mean \"" + at(1) + "\"?)";
    }
    case Reason::RepeatedKey:
        return (part.empty() ? "" : part + ": ") + "\"" + at(0) + "\" is given twice";
    case Reason::NotObject:
        return part + " is not an object";
    case Reason::Missing:
        return part + " has no \"" + at(0) + "\"";
    case Reason::NotWhole:
        return part + " is not a whole number";
    case Reason::OutOfRange:
        return part + " is out of range";
    case Reason::OutOfLimit:
        return part + " is out of range (at most " + at(0) + " either way)";
    case Reason::Negative:
        return part + " is negative";
    case Reason::UnknownType:
        return part + ": unknown type " + at(0) + " (a roller, a pin or fixed)";
    case Reason::NormalNotPair:
        return part + ": the normal is not a pair [x, y]";
    case Reason::OnlyRollerNormal:
        return part + ": only a roller has a normal";
    case Reason::NotExact:
        return part +
               " is not an exact number (an integer, or a string such as \"-12.5\" or \"7/3\")";
    case Reason::NotPositive:
        return part + " is not positive";
    case Reason::UnknownDirection:
        return part + ": unknown direction " + at(0) + " (\"normal\", \"x\" or \"y\")";
    case Reason::OutsideGrid:
        return "joint " + at(0) + " lies outside the grid (at most " + at(1) + " either way)";
    case Reason::JointsAtOnePoint:
        return "joints " + at(0) + " and " + at(1) + " are at one point";
    case Reason::MemberNoJoint:
        return "member " + at(0) + ": joint " + at(1) + " does not exist";
    case Reason::MemberToItself:
        return "member " + at(0) + " goes from joint " + at(1) + " to itself";
    case Reason::MembersSameJoints:
        return "members " + at(0) + " and " + at(1) + " join the same joints";
    case Reason::SupportNoJoint:
        return "support " + at(0) + ": joint " + at(1) + " does not exist";
    case Reason::SupportsOnOneJoint:
        // validate gives the earlier support first, then the one that repeats its joint, then the
        // joint.
        return "supports " + at(0) + " and " + at(1) + " are both on joint " + at(2);
    case Reason::FixedInTruss:
        return "support " + at(0) + ": a truss has no fixed supports (use a pin)";
    case Reason::NormalOutOfLimit:
        return "support " + at(0) + ": the normal is out of range (at most " + at(1) +
               " either way)";
    case Reason::ZeroNormal:
        return "support " + at(0) + ": the normal is zero";
    case Reason::HingeInTruss:
        return "a truss has no hinges (its joints are pins already)";
    case Reason::HingeNoJoint:
        return "hinge " + at(0) + ": joint " + at(1) + " does not exist";
    case Reason::HingeTwice:
        return "hinge " + at(0) + ": joint " + at(1) + " is listed twice";
    case Reason::HingeAtFixed:
        return "hinge " + at(0) + ": joint " + at(1) + " has a fixed support (use a pin)";
    case Reason::LoadNoJoint:
        return "load " + at(0) + ": joint " + at(1) + " does not exist";
    case Reason::MomentInTruss:
        return "load " + at(0) + ": a truss takes no moments (its joints are pins)";
    case Reason::MemberLoadInTruss:
        return "member load " + at(0) + ": a truss takes loads at its joints only";
    case Reason::MemberLoadNoMember:
        return "member load " + at(0) + ": member " + at(1) + " does not exist";
    case Reason::SettlementShape:
        // Names the shapes for all three types, since the refusal carries the part but not the
        // support's type. Their lengths 1, 2 and 3 are those settlementSize gives, and must change
        // with it.
        return part + " must be one number for a roller (along its normal), [dx, dy] for a "
                      "pin, [dx, dy, rotation] for a fixed support";
    case Reason::MisfitNoMember:
        return "misfit " + at(0) + ": member " + at(1) + " does not exist";
    case Reason::CurvatureInTruss:
        return "misfit " + at(0) + ": a truss's members do not bend (no curvature)";
    case Reason::InfluenceResponse:
        return "influence line " + at(0) +
               ": the response is none the sketch has (a support's x or y, or a fixed "
               "support's m; a truss member; a frame member with \"at\" within it and "
               "\"part\" N, V or M)";
    case Reason::InfluencePathGap:
        return "influence line " + at(0) + ": no member joins joints " + at(1) + " and " + at(2) +
               " of the path";
    case Reason::InfluenceTrain:
        // One sentence for both faults of a train, a wrong number of spacings and a spacing that
        // is zero or negative.
        return "influence line " + at(0) +
               ": a train has loads and one spacing fewer, each spacing positive";
    case Reason::StiffnessNoMember:
        return "stiffness " + at(0) + ": member " + at(1) + " does not exist";
    case Reason::StiffnessTwice:
        return "stiffness " + at(0) + " and " + at(1) + " are both of member " + at(2);
    case Reason::BendingInTruss:
        return "stiffness " + at(0) + ": a truss's members do not bend (no EI)";
    case Reason::System:
        // The system's own words pass through unchanged; the error's number, the second value, is
        // not printed.
        return at(0);
    case Reason::NotRegular:
        return "not a regular file";
    case Reason::FileTooLarge:
        return "larger than " + at(0) + " MiB";
    }
    // Each enumerator returns above, so this is reached only by a Reason holding some other
    // number, and gives an empty text.
    return {};
}

} // namespace frames
