// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amount.h"
#include "analysis.h"

#include <gmpxx.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Loads → support reactions and member forces (linear statics, small displacements): exact
// where the answer is a rational number or a rational times a member's length, otherwise
// approximate and marked so; a load that moves a mechanism is said to, not solved.
namespace frames {

// A support's reaction on the structure, in global x, y (and a fixed support's moment,
// counterclockwise).
struct Reaction {
    std::size_t support = 0, joint = 0;
    Amount x, y;
    std::optional<Amount> m;
};

// A value that may be missing, kept apart: where it is missing it takes a pointer's room, as
// the frame-only values of a truss's many bars are.
template <class T> class Apart {
public:
    Apart() = default;
    Apart(T value) : value_(std::make_shared<const T>(std::move(value))) {}
    explicit operator bool() const { return bool(value_); }
    const T &operator*() const { return *value_; }
    const T *operator->() const { return value_.get(); }

private:
    std::shared_ptr<const T> value_;
};

// What the joint at each end exerts on the member end, in global x, y and counterclockwise,
// and the member's axial force (tension positive, at end a); in a frame the shear and bending
// moment at both ends (clockwise shear and sagging moment positive, a seen on the left) and,
// for a member under a member load, its largest bending moment and where it is (metres from a),
// and its largest sagging and hogging ones.
struct MemberForces {
    std::size_t member = 0;
    Amount xa, ya, xb, yb;
    Apart<Amount> ma, mb;
    Amount axial;
    Apart<std::array<Amount, 2>> shear, moment;
    struct Peak {
        Amount value, at;
    };
    Apart<Peak> maxMoment;
    // Under a member load, its largest sagging (positive) and hogging (negative) moments and
    // where, each where the member has one: at an end or where the curve turns.
    Apart<Peak> sagging, hogging;
};

enum class Solution {
    Exact,          // stable; every number exact
    Approximate,    // stable; indeterminate, its lengths of more roots than three or it past
                    // 300 unknowns: computed in floating point
    Unstable,       // carried only in this position: a mechanism the load does no work on
    None,           // the load does work on a mechanism: no equilibrium
    NeedsStiffness, // states of self-stress do no work, too many to find: EA or EI wanted
};

struct Statics {
    Solution solution = Solution::Exact;
    bool exact = true;             // every number exact (an unstable solution may be either)
    bool fractionsTooLong = false; // approximate though rational: the exact fractions are long
    bool proven = true; // every approximate value within a proven bound, its digits certain
    // Stiffness wanted because a misfit or settlement strains members that are rigid in some
    // way, which would take unbounded forces: not because the states are too many.
    bool strainsRigid = false;
    std::optional<std::size_t> movedBy; // None: the first mechanism (as the states draw them)
                                        // that the load moves, where the bases were in reach
    std::vector<Reaction> reactions;
    std::vector<MemberForces> forces;
};

// Thrown where a structure presumed stable proves singular in floating point: the presumption
// fails, and the forces are to be found with the structure's analysis.
struct NotAsPresumed {};

// √square as k √n, n square-free: a member's length in grid steps from its squared length.
Surd rootOfSquare(std::int64_t square);

// Whether anything acts on the sketch: loads on joints or members, a support's settlement or a
// member's misfit.
bool hasLoads(const Sketch &sketch);

// The load a joint carries: the sum of the sketch's loads on it (in kN and kN·m), each part
// exact while its fraction stays within a few hundred bits, else approximate, so that many
// loads of distinct denominators take no longer to add than the drawing can wait.
struct JointLoad {
    std::size_t joint = 0;
    std::optional<Amount> x, y, m; // none where no load on the joint gives the part
    // x, y and m as the file writes them where one load alone gives the part, else none.
    std::array<const Number *, 3> written{};
};
// Each loaded joint's, in the order the joints are first loaded.
std::vector<JointLoad> loadsByJoint(const Sketch &sketch);

// The reactions and member forces under the sketch's loads, given its analysis. A member rigid
// in some way (a frame's EA by default) is the limit of a stiff one: where states of
// self-stress would do no work, of the solutions the one whose rigid parts, given equal finite
// stiffnesses, store the least energy (a straight beam between supports takes no axial
// force). Throws
// TooLarge past the budgets of the elimination or of the exact bases, Stopped when stop is set.
Statics staticsOf(const Sketch &sketch, const Analysis &analysis, Stop stop = nullptr);
// The same with the sketch's equilibrium matrix at hand.
Statics staticsOf(const Sketch &sketch, const EquilibriumMatrix &eq, const Analysis &analysis,
                  Stop stop = nullptr);

// A sketch with as many unknowns as equations, under loads: its analysis and its forces, as
// analyse and staticsOf give them, from one elimination, where the one modulo a prime that
// finds the forces shows the matrix nonsingular (its rank there is never above the rank over
// the rationals). Nothing otherwise, and where the budgets are passed: then the two steps
// apart say what there is. Throws Stopped when stop is set.
std::optional<std::pair<Analysis, Statics>>
determinateStatics(const Sketch &sketch, const EquilibriumMatrix &eq, Stop stop = nullptr);

} // namespace frames
