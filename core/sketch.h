// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversions.h"
#include "number.h"
#include "refusal.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A plane structure drawn on an integer grid, its counts, and its file.
namespace frames {

enum class StructureKind { Truss, Frame };
enum class SupportType { Roller, Pin, Fixed };

struct Joint {
    std::int64_t x = 0, y = 0;
    friend bool operator==(const Joint &, const Joint &) = default;
};

// A member joins two different joints, by their indices.
struct Member {
    std::size_t a = 0, b = 0;
    friend bool operator==(const Member &, const Member &) = default;
};

// A roller reacts along its normal, whatever its direction; a pin in both directions; a fixed
// support (frames only) in both directions and against rotation.
struct Support {
    std::size_t joint = 0;
    SupportType type = SupportType::Pin;
    std::int64_t normalX = 0, normalY = 1; // a roller's only
    // Where it moves the structure to, in metres (and radians, counterclockwise): a roller
    // along its unit normal, a pin in x and y, a fixed support in x, y and rotation; empty
    // where it stays.
    std::vector<Number> settlement{};
    friend bool operator==(const Support &, const Support &) = default;
};

// A load on a joint in kN and kN·m: a force in global x (right) and y (up), and in a frame a
// moment, counterclockwise; an absent part is zero. Loads on one joint add up.
struct Load {
    std::size_t joint = 0;
    std::optional<Number> x, y, m;
    friend bool operator==(const Load &, const Load &) = default;
};

// A uniform load over a whole frame member in kN/m: perpendicular to it (positive to the left
// of a → b) per metre of its length, or in global x or y per metre of its projection across
// that direction (its y- or x-projection).
enum class LoadDirection { Normal, X, Y };
struct MemberLoad {
    std::size_t member = 0;
    Number w;
    LoadDirection direction = LoadDirection::Normal;
    friend bool operator==(const MemberLoad &, const MemberLoad &) = default;
};

// A member's axial (EA, kN) or bending (EI, kN·m²) stiffness: a positive number, or rigid.
struct Rigidity {
    bool rigid = false;
    Number value; // when not rigid
    friend bool operator==(const Rigidity &, const Rigidity &) = default;
};
// What a member's stiffness entry sets; the rest keeps the defaults: in a truss EA = 1, in a
// frame EI = 1 and EA rigid.
struct Stiffness {
    std::size_t member = 0;
    std::optional<Rigidity> EA, EI; // EI in frames only
    friend bool operator==(const Stiffness &, const Stiffness &) = default;
};

// A member made longer than its joints' distance (metres: a fabrication error, or α ΔT L of a
// change of temperature), and in a frame bent to a uniform curvature (1/m, positive where it
// makes the left of a → b concave: α ΔT / h of a gradient across a depth h). Entries for one
// member add up.
struct Misfit {
    std::size_t member = 0;
    std::optional<Number> lengthening, curvature;
    friend bool operator==(const Misfit &, const Misfit &) = default;
};

// What an influence line is of: a support's reaction component ('x', 'y' or, of a fixed
// support, 'm'), a truss bar's axial force, or a frame member's axial force, shear or moment
// ('N', 'V' or 'M') at `at` metres from its end a.
struct InfluenceResponse {
    std::optional<std::size_t> support, member;
    char component = 'y';
    std::optional<Number> at;
    char part = 'M';
    friend bool operator==(const InfluenceResponse &, const InfluenceResponse &) = default;
};
// Downward axle loads (kN) a fixed distance apart (metres, one fewer than the loads).
struct Train {
    std::vector<Number> loads, spacings;
    friend bool operator==(const Train &, const Train &) = default;
};
// A unit load straight down crossing the path's joints in order, each pair joined by a member.
struct InfluenceLine {
    InfluenceResponse response;
    std::vector<std::size_t> path;
    std::optional<Train> train;
    friend bool operator==(const InfluenceLine &, const InfluenceLine &) = default;
};

struct Sketch {
    StructureKind kind = StructureKind::Truss;
    std::vector<Joint> joints;
    std::vector<Member> members;
    std::vector<Support> supports;
    std::vector<std::size_t> hinges; // joints; frames only
    std::optional<Number> grid;      // metres per grid step, 1 when absent
    std::vector<Load> loads;
    std::vector<MemberLoad> memberLoads; // frames only
    std::vector<Stiffness> stiffness;    // at most one entry a member
    std::vector<Misfit> misfits{};
    std::vector<InfluenceLine> influence{};
    friend bool operator==(const Sketch &, const Sketch &) = default;
};

namespace sketchLimits {
inline constexpr std::int64_t coordinate = 1'000'000; // |x|, |y| and each normal component
inline constexpr std::size_t joints = 100'000;
inline constexpr std::size_t members = 400'000;
inline constexpr std::size_t fileBytes = 64u << 20;
inline constexpr int nesting = 256; // arrays and objects inside one another
inline constexpr int version = 3;   // the newest sketch version this program reads
} // namespace sketchLimits

// Why a sketch is refused: what() in English, to follow "FILE: ", and the refusal itself for
// other words.
class SketchError : public std::runtime_error {
public:
    explicit SketchError(Refusal refusal)
        : std::runtime_error(inEnglish(refusal)), refusal(std::move(refusal))
    {
    }
    Refusal refusal;
};

// Throws SketchError when the sketch breaks a rule of the model: coordinates and normals within
// their limits, no two joints at one point, members between two different existing joints and
// no pair twice, at most one support a joint, no zero normal, and in a truss no fixed support
// and no hinge; no hinge at a fixed support; hinges at existing joints, each once; every number
// exact, the grid and each stiffness positive; loads on existing joints, moments and member
// loads in frames only, member loads and stiffness on existing members, one stiffness entry a
// member, and EI in frames only.
void validate(const Sketch &sketch);

// The counts a student takes from the drawing: joints j, members m, reaction components r, and
// condition equations c (a hinge where n members meet frees the end moments of n - 1 of them).
struct SketchCounts {
    std::int64_t j = 0, m = 0, r = 0, c = 0;
    Degree degree = 0; // the counting rule of the plane truss or frame on them
};
SketchCounts countsOf(const Sketch &sketch);

// The bytes a copy of the sketch takes in memory, its numbers' texts included: what one more
// snapshot of it costs.
std::size_t footprintOf(const Sketch &sketch);

int reactionsOf(SupportType type);
// Metres per grid step.
mpq_class gridOf(const Sketch &sketch);
// Whether the file must be of version 2: it has loads, stiffness or a grid other than 1.
bool needsVersion2(const Sketch &sketch);
// Whether it must be of version 3: it has settlements, misfits or influence lines.
bool needsVersion3(const Sketch &sketch);
// Takes out the influence lines that no longer fit the sketch (their response or path gone):
// an edit takes them with what it takes.
void keepFittingInfluence(Sketch &sketch);
// Whether it imposes a deformation: a support's settlement or a member's misfit.
bool hasImposed(const Sketch &sketch);
// How many numbers a support's settlement has: one a reaction.
std::size_t settlementSize(SupportType type);
// The kind as the sketch file names it: "truss" or "frame"; a support's type: "roller", "pin"
// or "fixed"; a member load's direction: "normal", "x" or "y". Read back, none for another name.
const char *kindName(StructureKind kind);
const char *supportTypeName(SupportType type);
const char *directionName(LoadDirection direction);
std::optional<StructureKind> kindNamed(std::string_view name);
std::optional<SupportType> supportTypeNamed(std::string_view name);
std::optional<LoadDirection> directionNamed(std::string_view name);

} // namespace frames
