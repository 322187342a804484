// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking.h"

#include "joint_order.h"
#include "surd_sign.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace frames {
namespace {

// An approximate value's range: within its proven bound, else within the last digits a
// floating-point solution may miss.
Interval rangeOf(const Amount &value)
{
    if (value.exact() || std::isfinite(value.bound()))
        return enclosureOf(value);
    // The absolute 1e-300 keeps the range from closing to a point when the value is zero and the
    // relative slack vanishes. A value of 250 gets a slack of 2.5e-7 either side.
    const long double v = value.value(), slack = std::fabs(v) * 1e-9L + 1e-300L;
    return Interval::between(v - slack, v + slack);
}

// Whether given lies within unit of value: between rationals by their difference, else by the
// signs of the ends' differences.
bool within(const Surd &given, const Surd &value, const mpq_class &unit)
{
    // Two rationals compare without intervals or roots, and a difference of exactly one unit still
    // counts as within.
    if (given.rational() && value.rational()) {
        const mpq_class difference = given.rationalPart() - value.rationalPart();
        return abs(difference) <= unit;
    }
    // Most answers are far from the edges: their bounds in long doubles tell, and only those
    // near an edge are decided exactly.
    const Interval apart = enclosureOf(given) - enclosureOf(value), room(unit);
    // The whole range of the difference lies beyond the unit on one side, so no rounding could
    // bring it back. The unit is itself enclosed in room, and its upper end is taken here to
    // refuse only what is certain.
    if (apart.lo() > room.hi() || apart.hi() < -room.hi())
        return false;
    // Here the unit's lower end is taken, with strict comparisons, so that yes is also certain.
    // Whatever passes neither test lies too near an edge for long doubles.
    if (apart.lo() > -room.lo() && apart.hi() < room.lo())
        return true;
    const Surd difference = given - value;
    // Together the two signs say -unit <= difference <= unit, both ends included, as in the
    // rational case.
    return signOf(difference - Surd(unit)) <= 0 && signOf(difference + Surd(unit)) >= 0;
}

bool within(const Interval &given, const Interval &value, long double unit)
{
    // True where some point of given could lie within unit of some point of value: the ranges need
    // only touch once given is widened. Doubt therefore counts as within, unlike the exact
    // overload, which decides it.
    return given.lo() - unit <= value.hi() && given.hi() + unit >= value.lo();
}

bool isZero(const Surd &x)
{
    // Zero is the sum with no terms, so this test depends on Surd keeping no term whose
    // coefficient has cancelled.
    return x.terms().empty();
}

// The equations' arithmetic: exact over sums of roots where the solution is exact, else over
// intervals, an equation broken where its interval leaves zero out.
struct Exactly {
    using T = Surd;
    static T of(const Surd &s) { return s; }
    // Needs an exact value, which is why mark picks this arithmetic only where the statics are
    // exact.
    static T difference(const Surd &given, const Amount &value) { return given - surdOf(value); }
    static bool broken(const T &x) { return !isZero(x); }
    static Amount amount(const T &x) { return Amount::exactly(x); }
};
struct Approximately {
    using T = Interval;
    static T of(const Surd &s) { return enclosureOf(s); }
    static T difference(const Surd &given, const Amount &value)
    {
        return enclosureOf(given) - rangeOf(value);
    }
    // A range that contains or touches zero counts as kept, so an equation is reported only when
    // its leftover is certainly not zero.
    static bool broken(const T &x) { return x.lo() > 0 || x.hi() < 0; }
    static Amount amount(const T &x)
    {
        return Amount::approximately(double(x.mid()), double(x.radius()));
    }
};

// Which answer gives each quantity of equilibrium: a slot a support's x, y and m, and a
// member's axial force and shear and moment at a and b; -1 where none does.
class Slots {
public:
    // The indexes are used unchecked: mark has passed every answer through valueOf, which throws
    // on one out of range, before this table is built.
    Slots(const Sketch &sketch, const Answers &answers) : supports_(sketch.supports.size())
    {
        of_.assign(3 * supports_ + 5 * sketch.members.size(), -1);
        for (std::size_t i = 0; i < answers.answers.size(); ++i) {
            const Answer &a = answers.answers[i];
            // Displacements enter no equation of equilibrium and have no slot. Where two answers
            // give the same quantity, the later one takes the slot.
            if (a.of != AnswerOf::Joint)
                of_[slot(a.of, a.index, a.quantity, a.end)] = std::int32_t(i);
        }
    }
    std::int32_t of(AnswerOf of, std::size_t index, Quantity q, std::optional<char> end) const
    {
        return of_[slot(of, index, q, end)];
    }

private:
    std::size_t slot(AnswerOf of, std::size_t index, Quantity q, std::optional<char> end) const
    {
        // Three slots a support come first, then five a member. With 2 supports, the shear at b of
        // member 1 has slot 3 * 2 + 5 * 1 + 2 = 13.
        if (of == AnswerOf::Support)
            return 3 * index + (q == Quantity::X ? 0 : q == Quantity::Y ? 1 : 2);
        // An end left out counts as a, and the axial force ignores the end, having one slot for
        // the whole member.
        const std::size_t b = end == 'b' ? 1 : 0;
        return 3 * supports_ + 5 * index +
               (q == Quantity::Axial   ? 0
                : q == Quantity::Shear ? 1 + b
                                       : 3 + b);
    }
    std::size_t supports_;
    std::vector<std::int32_t> of_;
};

Quantity quantityOf(Equation e)
{
    return e == Equation::Fx ? Quantity::X : e == Equation::Fy ? Quantity::Y : Quantity::M;
}

[[noreturn]] void refuse(const Answer &a, const std::string &why)
{
    throw AnswersError(placeOf(a) + ": " + why);
}

} // namespace

Marker::Marker(const Sketch &sketch, const Study &study) : sketch_(sketch), study_(study)
{
    const std::size_t j = sketch.joints.size();
    meeting_.resize(j);
    held_.resize(j);
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        const Member &m = sketch.members[i];
        // Each member is entered at both its joints; atA later decides the sign with which its
        // forces act there.
        meeting_[m.a].push_back({i, true});
        meeting_[m.b].push_back({i, false});
        const std::int64_t dx = sketch.joints[m.b].x - sketch.joints[m.a].x,
                           dy = sketch.joints[m.b].y - sketch.joints[m.a].y;
        // The root of a whole number is a single term k √n, and its inverse is √n / (k n). For dx
        // = 3, dy = 4 the length is 5 √1 and the direction (3/5, 4/5); for dx = dy = 1 it is √2
        // and both parts are √2 / 2. The two joints must differ, since a zero length has no term
        // to take.
        const Surd length = rootOfSquare(dx * dx + dy * dy);
        const auto &[n, k] = length.terms().front();
        const Surd over = Surd::root(mpq_class(1) / (k * n), n); // 1 / (k √n)
        directions_.push_back({Surd(mpq_class(dx)) * over, Surd(mpq_class(dy)) * over});
    }
    if (const std::optional<Statics> &statics = study.statics) {
        // The tables point into the study's own vectors, so the study must outlive the marker and
        // stay unchanged. A null marks a support without a reaction, which valueOf refuses.
        // Without statics the tables stay empty, and valueOf throws before it indexes them.
        reactions_.assign(sketch.supports.size(), nullptr);
        for (const Reaction &r : statics->reactions) {
            reactions_[r.support] = &r;
            held_[r.joint].push_back(&r);
        }
        forces_.assign(sketch.members.size(), nullptr);
        for (const MemberForces &f : statics->forces)
            forces_[f.member] = &f;
    }
    if (study.moves) {
        // Left empty where the study has no displacements, which is how valueOf tells that case
        // from a single joint without one.
        moves_.assign(j, nullptr);
        for (const JointDisplacement &d : study.moves->joints)
            moves_[d.joint] = &d;
    }
    // A truss's joints as the method of joints takes them; a frame's by number.
    if (sketch.kind == StructureKind::Truss) {
        order_ = jointsInOrder(sketch);
    } else {
        for (std::size_t joint = 0; joint < j; ++joint)
            order_.push_back(joint);
    }
}

// Finds the exact result an answer is compared with, or throws. Each check guards the access after
// it: statics before the tables, the index before the lookup, the pointer before its fields and an
// optional part before it is dereferenced.
const Amount &Marker::valueOf(const Answer &a) const
{
    const bool frame = sketch_.kind == StructureKind::Frame;
    const std::string index = std::to_string(a.index);
    const Statics *statics = study_.statics ? &*study_.statics : nullptr;
    if (a.of != AnswerOf::Joint && (!statics || statics->solution == Solution::None ||
                                    statics->solution == Solution::NeedsStiffness))
        refuse(a, statics ? "the sketch's loads move a mechanism: there are no forces"
                          : "the sketch carries no load: there are no forces");
    switch (a.of) {
    case AnswerOf::Support: {
        if (a.index >= sketch_.supports.size())
            refuse(a, "the sketch has no support " + index);
        const Reaction *r = reactions_[a.index];
        if (!r)
            refuse(a, "support " + index + " has no reaction found");
        // Only the moment is optional in a reaction, so x and y need no such check.
        if (a.quantity == Quantity::M && !r->m)
            refuse(a, "support " + index + " takes no moment");
        return a.quantity == Quantity::X ? r->x : a.quantity == Quantity::Y ? r->y : *r->m;
    }
    case AnswerOf::Member: {
        if (a.index >= sketch_.members.size())
            refuse(a, "the sketch has no member " + index);
        if (a.quantity != Quantity::Axial && !frame)
            refuse(a, "a truss's member has an axial force only");
        // Shear and moment are dereferenced below without a check of their own: a truss has been
        // refused already, and a frame's forces are taken to carry both.
        const MemberForces *f = forces_[a.index];
        if (!f)
            refuse(a, "member " + index + " has no force found");
        const std::size_t end = a.end == 'b' ? 1 : 0;
        return a.quantity == Quantity::Axial   ? f->axial
               : a.quantity == Quantity::Shear ? (*f->shear)[end]
                                               : (*f->moment)[end];
    }
    case AnswerOf::Joint:
        break;
    }
    if (a.index >= sketch_.joints.size())
        refuse(a, "the sketch has no joint " + index);
    if (a.quantity == Quantity::Rotation && !frame)
        refuse(a, "a truss's joint has no rotation");
    // Must come before the lookup, as an empty table has no entry even for a valid joint.
    if (moves_.empty())
        refuse(a, "the sketch has no displacements: it carries no load, or its forces are not "
                  "found");
    const JointDisplacement *d = moves_[a.index];
    if (!d)
        refuse(a, "joint " + index + " has no displacement found");
    if (a.quantity == Quantity::Rotation && !d->rotation)
        refuse(a, "joint " + index + " has no rotation of its own");
    return a.quantity == Quantity::X ? d->x : a.quantity == Quantity::Y ? d->y : *d->rotation;
}

// The equations of equilibrium over the differences of the student's values from the exact
// ones, for those marked sign or wrong (the rest count as exact): an equation the exact values
// keep is broken where the differences leave something over.
template <class Field>
std::optional<Broken> Marker::firstBroken(const Answers &answers,
                                          const std::vector<Verdict> &verdicts) const
{
    using T = typename Field::T;
    // The equations are linear and the exact values satisfy them, loads included, so the loads
    // cancel and only the differences need adding. If the exact reactions along x are 5 and -5 and
    // the student gives 8 and -5, the differences 3 and 0 leave a residual of 3.
    const Slots slots(sketch_, answers);
    const bool frame = sketch_.kind == StructureKind::Frame;
    const auto given = [&](AnswerOf of, std::size_t index, Quantity q,
                           std::optional<char> end = std::nullopt) {
        return slots.of(of, index, q, end) >= 0;
    };
    // The student's value less the exact one, where it is marked sign or wrong; else zero.
    const auto difference = [&](AnswerOf of, std::size_t index, Quantity q, std::optional<char> end,
                                const Amount &exact) {
        const std::int32_t i = slots.of(of, index, q, end);
        // The slot's number indexes both the answers and their verdicts, so the two must stay in
        // the same order. A coarse value counts as exact here, or its rounding alone would break
        // an equation.
        if (i < 0 || (verdicts[i] != Verdict::Sign && verdicts[i] != Verdict::Wrong))
            return T(0);
        return Field::difference(answers.answers[std::size_t(i)].given.value, exact);
    };
    const auto reaction = [&](const Reaction &r, Quantity q) {
        // The moment is dereferenced, so callers ask for M only where the reaction has one.
        const Amount &exact = q == Quantity::X ? r.x : q == Quantity::Y ? r.y : *r.m;
        return difference(AnswerOf::Support, r.support, q, std::nullopt, exact);
    };
    // Whether a reaction's part in the equation is the student's.
    const auto note = [&](Broken &broken, const Reaction &r, Equation e) {
        // What counts is that a value was given, not that it is wrong. About a pivot the forces
        // have moments too, so in ΣM any one of the support's values makes it the student's.
        const bool yours = e == Equation::M
                               ? given(AnswerOf::Support, r.support, Quantity::X) ||
                                     given(AnswerOf::Support, r.support, Quantity::Y) ||
                                     (r.m && given(AnswerOf::Support, r.support, Quantity::M))
                               : given(AnswerOf::Support, r.support, quantityOf(e));
        (yours ? broken.yourSupports : broken.takenSupports).push_back(r.support);
    };
    const std::vector<const Reaction *> &reactions = reactions_;
    // Joint coordinates count grid steps; this factor turns them into lengths, so that force times
    // arm adds to the supports' moments in one unit.
    const mpq_class grid = gridOf(sketch_);
    // The whole structure's equations, where a reaction is answered: ΣFx, ΣFy, then ΣM about
    // each support.
    const bool answered = std::any_of(reactions.begin(), reactions.end(), [&](const Reaction *r) {
        return r && (given(AnswerOf::Support, r->support, Quantity::X) ||
                     given(AnswerOf::Support, r->support, Quantity::Y) ||
                     (r->m && given(AnswerOf::Support, r->support, Quantity::M)));
    });
    const std::vector<Reaction> &all = study_.statics->reactions;
    for (const Equation e : {Equation::Fx, Equation::Fy, Equation::M}) {
        // The force equations run once and the moment equation once about each reaction's joint.
        // Reading the first reaction below is allowed because answered implies that there is one.
        for (std::size_t about = 0; answered && about < (e == Equation::M ? all.size() : 1);
             ++about) {
            T sum(0);
            Broken broken;
            broken.equation = e;
            const Joint &pivot = sketch_.joints[all[about].joint];
            for (const Reaction &r : all) {
                const T dx = reaction(r, Quantity::X), dy = reaction(r, Quantity::Y);
                if (e == Equation::Fx) {
                    sum = sum + dx;
                } else if (e == Equation::Fy) {
                    sum = sum + dy;
                } else {
                    const Joint &at = sketch_.joints[r.joint];
                    // The moment of a force (dx, dy) at an arm (rx, ry) is rx dy - ry dx. A
                    // vertical difference of 2 kN at an arm of 4 m along x adds 8 kN·m. Forces at
                    // the pivot itself have no arm and drop out.
                    sum = sum + Field::of(Surd(grid * (at.x - pivot.x))) * dy -
                          Field::of(Surd(grid * (at.y - pivot.y))) * dx;
                    if (r.m)
                        sum = sum + reaction(r, Quantity::M);
                }
                note(broken, r, e);
            }
            if (e == Equation::M)
                broken.support = all[about].support;
            // The first equation that fails ends the search, so the order of these loops decides
            // what the student is shown.
            if (Field::broken(sum)) {
                broken.residual = Field::amount(sum);
                return broken;
            }
        }
    }
    // Each joint's: what each member end puts on it, of the differences (the joint gives the
    // end −N e + V n and −M at a, N e − V n and M at b: tension, clockwise shear and sagging
    // moment positive, e along a → b and n to its left; the end gives the joint the opposite),
    // and the reactions there.
    for (std::size_t joint : order_) {
        for (const Equation e : {Equation::Fx, Equation::Fy, Equation::M}) {
            // Truss members carry no moments to a joint, so only the two force equations apply
            // there.
            if (e == Equation::M && !frame)
                continue;
            T sum(0);
            Broken broken;
            broken.joint = joint;
            broken.equation = e;
            for (const End &end : meeting_[joint]) {
                const std::size_t i = end.member;
                const MemberForces &f = *forces_[i];
                const char side = end.atA ? 'a' : 'b';
                const std::size_t k = end.atA ? 0 : 1;
                // One sign serves all three equations, since a member's two ends act on their
                // joints in opposite senses.
                const T sign(end.atA ? 1 : -1);
                bool yours = false;
                if (e == Equation::M) {
                    if (f.moment)
                        sum = sum + sign * difference(AnswerOf::Member, i, Quantity::Moment, side,
                                                      (*f.moment)[k]);
                    yours = given(AnswerOf::Member, i, Quantity::Moment, side);
                } else {
                    const Surd &along = directions_[i][e == Equation::Fx ? 0 : 1];
                    // The normal is the direction turned a quarter to the left, (-ey, ex): for a
                    // member along x it is (0, 1), so its shear enters ΣFy alone.
                    const Surd across = e == Equation::Fx ? -directions_[i][1] : directions_[i][0];
                    const T dn =
                        difference(AnswerOf::Member, i, Quantity::Axial, std::nullopt, f.axial);
                    const T dv = f.shear ? difference(AnswerOf::Member, i, Quantity::Shear, side,
                                                      (*f.shear)[k])
                                         : T(0);
                    // For a member along x with differences of 3 in axial force and 2 in shear,
                    // joint a gets 3 in ΣFx and -2 in ΣFy, and joint b gets -3 and 2.
                    sum = sum + sign * (dn * Field::of(along) - dv * Field::of(across));
                    yours = given(AnswerOf::Member, i, Quantity::Axial) ||
                            (frame && given(AnswerOf::Member, i, Quantity::Shear, side));
                    // A truss bar across the equation's axis has no part in it.
                    if (!frame && isZero(along))
                        continue;
                }
                (yours ? broken.yourMembers : broken.takenMembers).push_back(i);
            }
            for (const Reaction *r : held_[joint]) {
                // A support without a moment adds nothing to ΣM, and asking reaction for it would
                // dereference an empty optional.
                if (e != Equation::M || r->m)
                    sum = sum + reaction(*r, quantityOf(e));
                note(broken, *r, e);
            }
            if (Field::broken(sum)) {
                broken.residual = Field::amount(sum);
                return broken;
            }
        }
    }
    return std::nullopt;
}

// Judges every answer first and only then looks for a broken equation, because firstBroken needs
// all the verdicts. One answer that valueOf refuses throws out of the whole marking, with no
// partial result.
Marking Marker::mark(const Answers &answers) const
{
    Marking out;
    out.verdicts.reserve(answers.answers.size());
    for (const Answer &a : answers.answers) {
        out.verdicts.push_back(verdictOf(a.given, valueOf(a)));
        // Adds one for Right only; a coarse answer is not counted.
        out.right += out.verdicts.back() == Verdict::Right;
        if (a.of != AnswerOf::Joint &&
            (out.verdicts.back() == Verdict::Sign || out.verdicts.back() == Verdict::Wrong))
            out.equilibriumAnswersWrong = true;
    }
    // The statics are present whenever the flag is set: it takes an answer about a support or
    // member, and valueOf throws on those without statics. Wrong displacements alone start no
    // search.
    if (out.equilibriumAnswersWrong)
        out.firstBroken = study_.statics->exact ? firstBroken<Exactly>(answers, out.verdicts)
                                                : firstBroken<Approximately>(answers, out.verdicts);
    return out;
}

// Members are initialised in the order they are declared, so the study and the marker read the
// member sketch after it has been filled. Reordering the declarations would have them read it too
// early.
AnswerKey::AnswerKey(Sketch solved)
    : sketch(std::move(solved)), study(studyOf(sketch)), marker(sketch, study)
{
}

// Builds the marker's tables for this one call, so many answers to the same sketch are better
// marked through one Marker or an AnswerKey. The result names joints, members and supports by
// index and can outlive the marker.
Marking markingOf(const Sketch &sketch, const Study &study, const Answers &answers)
{
    return Marker(sketch, study).mark(answers);
}

const char *verdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Right:
        return "right";
    case Verdict::Coarse:
        return "coarse";
    case Verdict::Sign:
        return "sign";
    case Verdict::Wrong:
        break;
    }
    // Wrong leaves the switch to reach this line, so every path returns a name.
    return "wrong";
}

// Tries the value as given, then its negative, so Right and Coarse take precedence over Sign where
// both would fit. An exact result is compared exactly and an approximate one by ranges.
Verdict verdictOf(const StudentNumber &given, const Amount &value)
{
    const Surd &g = given.value;
    const bool zero = isZero(g);
    if (value.exact()) {
        const Surd v = surdOf(value);
        // Equality comes before any count of digits: a decimal that equals the value is Right even
        // with one significant digit.
        if (g == v)
            return Verdict::Right;
        if (given.decimal) {
            // Against 12.345, the decimal 12.3 has a unit of 0.1 and is off by 0.045, so with
            // three digits it is Right. 12 has a unit of 1 and is off by 0.345, but with two
            // digits it is Coarse. -12.3 fails as given and fits once negated, so it is Sign.
            const mpq_class unit = unitOf(*given.decimal);
            if (within(g, v, unit))
                return given.decimal->significant >= 3 ? Verdict::Right : Verdict::Coarse;
            return !zero && within(-g, v, unit) ? Verdict::Sign : Verdict::Wrong;
        }
        // Without a decimal there is no last digit to allow for, so only the exact value, or its
        // exact negative, will do.
        return !zero && -g == v ? Verdict::Sign : Verdict::Wrong;
    }
    const Interval v = rangeOf(value), gi = enclosureOf(g);
    // No number can be asked to equal an approximate result exactly, so one given without a
    // decimal gets a billionth of the result's size as its unit.
    const long double unit =
        given.decimal ? (long double)unitOf(*given.decimal).get_d() : v.magnitude() * 1e-9L;
    // Such a number counts as having three digits, which makes it Right and not Coarse when it
    // fits.
    const int significant = given.decimal ? given.decimal->significant : 3;
    if (within(gi, v, unit))
        return significant >= 3 ? Verdict::Right : Verdict::Coarse;
    return !zero && within(-gi, v, unit) ? Verdict::Sign : Verdict::Wrong;
}

} // namespace frames
