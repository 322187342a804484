// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Why a sketch or its file is refused: a reason, what in the file it is about, and the values
// it names, so that each language words it from one table (this file's English, the sketch
// window's Persian).
namespace frames {

enum class Element {
    Joint,
    Member,
    Support,
    Hinge,
    Load,
    MemberLoad,
    Stiffness,
    Grid,
    Misfit,
    Influence
};
enum class Field {
    None,
    X,
    Y,
    A,
    B,
    Joint,
    NormalX,
    NormalY,
    M,
    Member,
    W,
    Direction,
    EA,
    EI,
    Settlement,
    Lengthening,
    Curvature,
    At,
    Path,
    Train
};
// What a refusal is about: an element by its index (the grid has none), and one of its fields,
// if any.
struct Part {
    Element element;
    std::size_t index;
    Field field = Field::None;
};

// Each reason's values, in order, are named after it.
enum class Reason {
    Empty,
    NotUtf8,     // line, column
    TooDeep,     // line, column
    EndsTooSoon, // line, column
    Syntax,      // line, column
    Control,     // line, column: a raw control character inside a string
    Follows,     // line, column: something after the sketch
    TopNotObject,
    NoFormat,
    OtherFormat, // the format as written
    NoVersion,
    UnknownVersion, // the version as written
    NewerVersion,   // the file's version, the newest this program reads
    NoKind,
    UnknownKind, // the kind as written
    NoArray,     // its key
    NotArray,    // its key
    TooMany,     // the limit, and "joints", "members", "supports", "hinges", "loads",
                 // "memberLoads", "stiffness", "misfits" or "influence"
    // About the top level, or a part where there is one:
    UnknownKey,  // the key, and the known key it is nearest to (or nothing)
    RepeatedKey, // the key
    // About a part:
    NotObject,
    Missing, // the key
    NotWhole,
    OutOfRange,
    OutOfLimit, // the limit, either way
    Negative,
    UnknownType, // the type as written
    NormalNotPair,
    OnlyRollerNormal,
    NotExact,
    NotPositive,
    UnknownDirection, // the direction as written
    SettlementShape,  // a settlement of the wrong shape for the support's type
    // About the sketch, by indices:
    OutsideGrid,        // joint, limit
    JointsAtOnePoint,   // joint, joint
    MemberNoJoint,      // member, joint
    MemberToItself,     // member, joint
    MembersSameJoints,  // member, member
    SupportNoJoint,     // support, joint
    SupportsOnOneJoint, // support, support, joint
    FixedInTruss,       // support
    NormalOutOfLimit,   // support, limit
    ZeroNormal,         // support
    HingeInTruss,
    HingeNoJoint,       // hinge, joint
    HingeTwice,         // hinge, joint
    HingeAtFixed,       // hinge, joint
    LoadNoJoint,        // load, joint
    MomentInTruss,      // load
    MemberLoadInTruss,  // member load
    MemberLoadNoMember, // member load, member
    StiffnessNoMember,  // stiffness entry, member
    StiffnessTwice,     // stiffness entry, stiffness entry, member
    BendingInTruss,     // stiffness entry
    MisfitNoMember,     // misfit, member
    CurvatureInTruss,   // misfit
    InfluenceResponse,  // influence line
    InfluencePathGap,   // influence line, joint, joint
    InfluenceTrain,     // influence line
    // About the file as a file:
    System, // the system's words, and the error's number
    NotRegular,
    FileTooLarge, // the limit in MiB
};

struct Refusal {
    Reason reason;
    std::optional<Part> part;
    std::vector<std::string> values;
};

// The refusal in English, lower case first, to follow "FILE: ".
std::string inEnglish(const Refusal &refusal);

} // namespace frames
