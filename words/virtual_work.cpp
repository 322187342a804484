// SPDX-License-Identifier: GPL-3.0-or-later
#include "virtual_work.h"

#include "diagram.h"
#include "island.h"
#include "moves.h"

#include <cmath>
#include <type_traits>

namespace frames {
namespace {

// The working in the arithmetic of T: sums of roots where every number is exact, else
// doubles.
template <class T> class Working {
public:
    // Only references to the sketch and the two statics are kept, so all three must outlive this
    // object.
    Working(const Sketch &sketch, const Statics &forces, const Statics &unit,
            DisplacementUnit shown)
        : sketch_(sketch), forces_(forces), unit_(unit), shown_(shown)
    {
    }

    // The Surd branch needs an exact amount, which is why displacementWorking picks Surd only when
    // its inputs are marked exact. The branch must be if constexpr, because the two return
    // different types and the one not taken must not be compiled.
    T of(const Amount &a) const
    {
        if constexpr (std::is_same_v<T, Surd>)
            return surdOf(a);
        else
            return a.value();
    }
    T of(const mpq_class &q) const
    {
        if constexpr (std::is_same_v<T, Surd>)
            return Surd(q);
        else
            return q.get_d();
    }
    // The way back from T: a double becomes an approximate amount, so whatever is written from it
    // carries "≈".
    Amount amount(const T &v) const
    {
        if constexpr (std::is_same_v<T, Surd>)
            return Amount::exactly(v);
        else
            return Amount::approximately(v);
    }
    std::string number(const T &v) const
    {
        const Amount a = amount(v);
        return a.exact() ? exactText(a) : "≈ " + decimalText(a);
    }
    // A displacement's part, in the form the displacements are written.
    std::string moved(const T &v, bool rotation) const
    {
        // Sharing displacementText keeps each part and the final sum in the same form and unit as
        // the displacement they explain.
        return displacementText(amount(v), shown_, rotation);
    }

    // Each member's part of the sum, a line each, and the sum.
    T members(std::vector<std::string> &out, bool rotation)
    {
        // Member i is looked up at index i in both statics, so their forces must follow the order
        // of the sketch's members.
        const bool frame = sketch_.kind == StructureKind::Frame;
        const mpq_class grid = gridOf(sketch_);
        T sum(0);
        for (std::size_t i = 0; i < sketch_.members.size(); ++i) {
            const Member &m = sketch_.members[i];
            const Joint &a = sketch_.joints[m.a], &b = sketch_.joints[m.b];
            // Joint coordinates are whole grid steps, so the squared length is an exact integer
            // and the root is taken once. A member 3 across and 4 up has 25, root 5; on a grid of
            // 1/2 m its length is 5/2 m.
            const std::int64_t squared = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
            const Surd exactLength = rootOfSquare(squared) * Surd(grid);
            T L;
            if constexpr (std::is_same_v<T, Surd>)
                L = exactLength;
            else
                L = nearestDouble(exactLength);
            std::optional<Rigidity> EA, EI;
            // If several entries name the member, the last one sets both EA and EI.
            for (const Stiffness &s : sketch_.stiffness) {
                if (s.member == i) {
                    EA = s.EA;
                    EI = s.EI;
                }
            }
            // The defaults: a truss's EA 1, a frame's EI 1 and EA rigid.
            if (!EA && !frame)
                EA = Rigidity{false, wholeNumber(1)};
            // A frame's missing EA is left empty instead of being given a number, and the test
            // below then skips the axial part just as for a rigid one.
            if (!EI && frame)
                EI = Rigidity{false, wholeNumber(1)};
            // Capitals are the real loading's forces and small letters the unit load's, as in the
            // written formulas.
            const MemberForces &F = forces_.forces[i], &f = unit_.forces[i];
            const std::string head = "عضو " + islandNumber(i) + ": ";
            // Over the stiffness where the sketch gives none: its symbol alone.
            const auto stiffness = [&](const char *name, const Rigidity &r) {
                return island(shown_ == DisplacementUnit::Metre
                                  ? std::string(name) + " = " + r.value.text
                                  : std::string(name));
            };
            // A rigid member does not stretch, and one with n = 0 does no virtual work; neither
            // gets an axial line.
            if (EA && !EA->rigid && !f.axial.zero()) {
                // With N = 10, n = 1/2, L = 4 and EA = 1 the part is 10 × 1/2 × 4 / 1 = 20.
                const T part = of(F.axial) * of(f.axial) * L / of(valueOf(EA->value));
                sum += part;
                out.push_back(head + island("N = " + number(of(F.axial))) + "، " +
                              island("n = " + number(of(f.axial))) + "، " +
                              island("L = " + number(L) + " m") + "، " + stiffness("EA", *EA) +
                              "؛ " + island("N·n·L/EA = " + moved(part, rotation)));
            }
            // Both statics must carry end moments for a frame's members, because they are
            // dereferenced without a test.
            if (frame && EI && !EI->rigid) {
                const T m0 = of((*f.moment)[0]), m1 = of((*f.moment)[1]);
                // The virtual system has no load along a member, so m is a straight line, and zero
                // at both ends means zero throughout. The integral is then zero, and its line is
                // left out.
                if (m0 == T(0) && m1 == T(0))
                    continue;
                const T M0 = of((*F.moment)[0]), M1 = of((*F.moment)[1]);
                // M at the middle: the ends' mean less a quarter of the bow.
                const T Mmid = (M0 + M1) / T(2) - of(bowOf(sketch_, i)) / T(4),
                        mmid = (m0 + m1) / T(2);
                // M is at most a parabola and m is straight, so their product is at most a cubic,
                // which Simpson's rule integrates exactly. With L = 6, EI = 1, M = 0, 9, 0 and m =
                // 0, 1/2, 1 this gives 6/6 × (0 + 4 × 9 × 1/2 + 0) = 18.
                const T part =
                    L / T(6) * (M0 * m0 + T(4) * Mmid * mmid + M1 * m1) / of(valueOf(EI->value));
                sum += part;
                out.push_back(
                    head + island("∫M·m/EI ds = L/6EI × (Ma·ma + 4·M½·m½ + Mb·mb)") + "، " +
                    island("M: " + number(M0) + "، " + number(Mmid) + "، " + number(M1)) + "، " +
                    island("m: " + number(m0) + "، " + number(mmid) + "، " + number(m1)) + "، " +
                    island("L = " + number(L) + " m") + "، " + stiffness("EI", *EI) + "؛ " +
                    island("= " + moved(part, rotation)));
            }
        }
        return sum;
    }

    // The misfits' n δ and ∫ m κ ds, and the settlements' -R Δ.
    T imposed(std::vector<std::string> &out, bool rotation)
    {
        // Only the unit load's forces and reactions are needed here: the deformations and
        // settlements are given, not caused by the real forces.
        T sum(0);
        const mpq_class grid = gridOf(sketch_);
        for (const Misfit &misfit : sketch_.misfits) {
            const MemberForces &f = unit_.forces[misfit.member];
            const std::string head = "ناجوری عضو " + islandNumber(misfit.member) + ": ";
            // A member with n = -1/2 made 0.02 m too long contributes -0.01 m.
            if (misfit.lengthening) {
                const T part = of(f.axial) * of(valueOf(*misfit.lengthening));
                sum += part;
                out.push_back(head + island("n·δ = " + moved(part, rotation)));
            }
            // κ is constant along the member and m is straight, so the integral is the mean of the
            // end moments times L times κ. With moments 0 and 1, L = 4 and κ = 0.01 it is 1/2 × 4
            // × 0.01 = 0.02.
            if (misfit.curvature && f.moment) {
                const Member &m = sketch_.members[misfit.member];
                const Joint &a = sketch_.joints[m.a], &b = sketch_.joints[m.b];
                const Surd length =
                    rootOfSquare((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)) *
                    Surd(grid);
                T L;
                if constexpr (std::is_same_v<T, Surd>)
                    L = length;
                else
                    L = nearestDouble(length);
                const T part = (of((*f.moment)[0]) + of((*f.moment)[1])) / T(2) * L *
                               of(valueOf(*misfit.curvature));
                sum += part;
                out.push_back(head +
                              island("∫m·κ ds = L (ma + mb)/2 · κ = " + moved(part, rotation)));
            }
        }
        for (std::size_t i = 0; i < sketch_.supports.size(); ++i) {
            const Support &s = sketch_.supports[i];
            if (s.settlement.empty())
                continue;
            // Reactions are taken by the support's index, so the unit statics must list them in
            // the order of the sketch's supports.
            const Reaction &r = unit_.reactions[i];
            T part(0);
            // The number of settlement values depends on the type: one along the normal for a
            // roller, x and y for the others, and a rotation as a third for a fixed support.
            if (s.type == SupportType::Roller) {
                // The reaction along the unit normal, times the settlement along it.
                const Surd unitNormal =
                    rootOfSquare(s.normalX * s.normalX + s.normalY * s.normalY) *
                    Surd(mpq_class(1, s.normalX * s.normalX + s.normalY * s.normalY));
                // One over the normal's length, got as its root over its square: for the normal
                // (3, 4) that is 5/25 = 1/5.
                T across;
                if constexpr (std::is_same_v<T, Surd>)
                    across = unitNormal;
                else
                    across = nearestDouble(unitNormal);
                // For the normal (3, 4) and the reaction (6, 8), the dot product 50 times 1/5
                // gives 10, the reaction's size along the normal. A settlement of -0.01 then
                // contributes +0.1.
                part = -(of(r.x) * of(mpq_class(s.normalX)) + of(r.y) * of(mpq_class(s.normalY))) *
                       across * of(valueOf(s.settlement[0]));
            } else {
                // The minus sign comes from moving the reactions' work to the other side of the
                // virtual work equation. A vertical reaction of 1/2 at a support that sinks, with
                // settlement (0, -0.02), adds +0.01.
                part = -(of(r.x) * of(valueOf(s.settlement[0])) +
                         of(r.y) * of(valueOf(s.settlement[1])));
                // A fixed support's reaction must carry a moment, and its settlement a third
                // value; neither is tested here.
                if (s.type == SupportType::Fixed)
                    part -= of(*r.m) * of(valueOf(s.settlement[2]));
            }
            sum += part;
            out.push_back("نشست تکیه‌گاه " + islandNumber(i) + ": " +
                          island("−R·Δ = " + moved(part, rotation)));
        }
        return sum;
    }

private:
    const Sketch &sketch_;
    const Statics &forces_, &unit_;
    DisplacementUnit shown_;
};

// The members' and the imposed parts, and their sum.
template <class T>
void sumUp(Working<T> working, const char *name, bool rotation, std::vector<std::string> &out)
{
    // The members' sum is taken in a statement of its own because both calls append lines. Inside
    // one addition C++ would not fix which runs first, and the lines could come out in either
    // order.
    const T members = working.members(out, rotation);
    const T sum = members + working.imposed(out, rotation);
    out.push_back("جمع: " + island(std::string(name) + " = " + working.moved(sum, rotation)));
}

} // namespace

// Works on a copy that keeps the geometry, supports and stiffnesses, so the virtual system has the
// same members and supports, at the same indices, as the real one.
Sketch unitLoadOn(const Sketch &sketch, std::size_t joint, Along along)
{
    Sketch out = sketch;
    out.memberLoads.clear();
    out.misfits.clear();
    for (Support &s : out.supports)
        s.settlement.clear();
    // All three components start empty and exactly one is set to 1; the conditional picks which
    // member is assigned to.
    Load one{joint, std::nullopt, std::nullopt, std::nullopt};
    (along == Along::X ? one.x : along == Along::Y ? one.y : one.m) = wholeNumber(1);
    // Replacing the whole list also removes the sketch's own joint loads.
    out.loads = {one};
    return out;
}

// Writes the opening sentence, then leaves the parts and their sum to sumUp. The displacement in
// moves supplies only the unit and the exact flag; the total is worked out afresh from the two
// statics.
std::vector<std::string> displacementWorking(const Sketch &sketch, const Statics &forces,
                                             const Displacements &moves, const Statics &unit,
                                             std::size_t joint, Along along)
{
    const bool rotation = along == Along::Rotation;
    const char *name = along == Along::X ? "u" : along == Along::Y ? "v" : "θ";
    const std::string unitLoad = along == Along::X ? "نیروی ۱ در راستای " + island("x")
                                 : along == Along::Y ? "نیروی ۱ در راستای " + island("y")
                                                     : std::string("لنگر ۱ پادساعتگرد");
    std::vector<std::string> out{
        island(name) + " گره " + islandNumber(joint) + " به روش بار واحد: " + unitLoad +
        " در گره " + islandNumber(joint) +
        " بر خود سازه (دستگاهی در تعادل، که کار مجازی همین را می‌خواهد)؛ " +
        island("n") + " و " + island("m") + " نیروهای آن‌اند."};
    // One inexact input turns the whole working to doubles, so the parts and their sum are always
    // in the same arithmetic.
    if (forces.exact && unit.exact && moves.exact)
        sumUp(Working<Surd>(sketch, forces, unit, moves.unit), name, rotation, out);
    else
        sumUp(Working<double>(sketch, forces, unit, moves.unit), name, rotation, out);
    return out;
}

std::string tooLargeForWorkingText()
{
    return "سازه بزرگ‌تر از آن است که کار مجازی آن اینجا نوشته شود.";
}

} // namespace frames
