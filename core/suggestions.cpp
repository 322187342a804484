// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestions.h"

#include "sketch_edit.h"

#include <algorithm>
#include <array>
#include <set>
#include <tuple>
#include <utility>

namespace frames {
namespace {

using Vector = std::vector<mpz_class>;
// A linear form on a basis's vectors: index, coefficient.
using Form = std::vector<std::pair<std::size_t, std::int64_t>>;

mpz_class dot(const Vector &v, const Form &form)
{
    mpz_class sum = 0;
    for (const auto &[index, coefficient] : form) {
        if (coefficient >= 0)
            mpz_addmul_ui(sum.get_mpz_t(), v[index].get_mpz_t(), (unsigned long)coefficient);
        else
            mpz_submul_ui(sum.get_mpz_t(), v[index].get_mpz_t(),
                          (unsigned long)-(coefficient + 1) + 1);
    }
    return sum;
}

// Keeps of the basis the combinations on which the form vanishes, fraction-free: true where
// the form was nonzero on some vector, so that one vector fewer remains.
bool restrict(std::vector<Vector> &basis, const Form &form)
{
    std::vector<mpz_class> value(basis.size());
    std::size_t pivot = basis.size();
    for (std::size_t i = 0; i < basis.size(); ++i) {
        value[i] = dot(basis[i], form);
        if (value[i] != 0 && pivot == basis.size())
            pivot = i;
    }
    if (pivot == basis.size())
        return false;
    for (std::size_t i = 0; i < basis.size(); ++i) {
        if (i == pivot || value[i] == 0)
            continue;
        // The states are sparse: an entry zero in both stays zero, and one zero in the pivot's
        // is only scaled.
        mpz_class content = 0;
        const Vector &by = basis[pivot];
        for (std::size_t k = 0; k < basis[i].size(); ++k) {
            mpz_class &entry = basis[i][k];
            if (by[k] == 0 && entry == 0)
                continue;
            // In place, without temporaries: entry · value[pivot] − value[i] · by[k].
            mpz_mul(entry.get_mpz_t(), entry.get_mpz_t(), value[pivot].get_mpz_t());
            if (by[k] != 0)
                mpz_submul(entry.get_mpz_t(), value[i].get_mpz_t(), by[k].get_mpz_t());
            if (content != 1)
                mpz_gcd(content.get_mpz_t(), content.get_mpz_t(), entry.get_mpz_t());
        }
        if (content > 1) {
            for (mpz_class &entry : basis[i]) {
                if (entry != 0)
                    mpz_divexact(entry.get_mpz_t(), entry.get_mpz_t(), content.get_mpz_t());
            }
        }
    }
    basis.erase(basis.begin() + std::ptrdiff_t(pivot));
    return true;
}

} // namespace

std::size_t rankOf(std::vector<Vector> rows)
{
    std::size_t rank = 0;
    const std::size_t width = rows.empty() ? 0 : rows.front().size();
    for (std::size_t column = 0; column < width && rank < rows.size(); ++column) {
        const auto pivot = std::find_if(rows.begin() + std::ptrdiff_t(rank), rows.end(),
                                        [&](const Vector &row) { return row[column] != 0; });
        if (pivot == rows.end())
            continue;
        std::swap(*pivot, rows[rank]);
        for (std::size_t r = rank + 1; r < rows.size(); ++r) {
            const mpz_class factor = rows[r][column];
            if (factor == 0)
                continue;
            for (std::size_t c = column; c < width; ++c)
                rows[r][c] = rows[rank][column] * rows[r][c] - factor * rows[rank][c];
        }
        ++rank;
    }
    return rank;
}

namespace {

// Each support's first column in the matrix.
std::vector<std::size_t> supportColumns(const EquilibriumMatrix &eq, std::size_t supports)
{
    std::vector<std::size_t> out(supports, 0);
    for (std::size_t c = eq.matrix.columns.size(); c-- > 0;) {
        const EquilibriumMatrix::Owner &owner = eq.columnOwner[c];
        if (owner.support)
            out[owner.index] = c;
    }
    return out;
}

// Pairs of joints not joined yet, each joint with its nearest few, nearest first.
std::vector<std::pair<std::size_t, std::size_t>> nearbyPairs(const Sketch &sketch)
{
    constexpr std::size_t nearest = 6;
    const std::size_t j = sketch.joints.size();
    std::set<std::pair<std::size_t, std::size_t>> joined;
    for (const Member &m : sketch.members)
        joined.insert(std::minmax(m.a, m.b));
    const auto squared = [&](std::size_t a, std::size_t b) {
        const std::int64_t dx = sketch.joints[a].x - sketch.joints[b].x,
                           dy = sketch.joints[a].y - sketch.joints[b].y;
        return dx * dx + dy * dy;
    };
    std::set<std::tuple<std::int64_t, std::size_t, std::size_t>> pairs;
    std::vector<std::pair<std::int64_t, std::size_t>> others;
    for (std::size_t a = 0; a < j; ++a) {
        others.clear();
        for (std::size_t b = 0; b < j; ++b) {
            if (b != a)
                others.emplace_back(squared(a, b), b);
        }
        const std::size_t keep = std::min(nearest, others.size());
        std::partial_sort(others.begin(), others.begin() + std::ptrdiff_t(keep), others.end());
        for (std::size_t i = 0; i < keep; ++i) {
            const auto [low, high] = std::minmax(a, others[i].second);
            if (!joined.count({low, high}))
                pairs.emplace(others[i].first, low, high);
        }
    }
    std::vector<std::pair<std::size_t, std::size_t>> out;
    for (const auto &[distance, a, b] : pairs)
        out.emplace_back(a, b);
    return out;
}

} // namespace

std::optional<std::vector<Addition>> stabilizing(const Sketch &sketch, const EquilibriumMatrix &eq,
                                                 Stop stop)
{
    const bool frame = sketch.kind == StructureKind::Frame;
    std::vector<Vector> mechanisms = mechanismsOf(eq, stop);
    std::vector<Addition> out;
    std::vector<bool> hinged(sketch.joints.size()), meets(sketch.joints.size());
    for (std::size_t at : sketch.hinges)
        hinged[at] = true;
    for (const Member &m : sketch.members)
        meets[m.a] = meets[m.b] = true;
    const auto row = [&](std::size_t joint, std::size_t freedom) {
        return eq.jointRow[joint] + freedom;
    };
    // A new member at a hinged joint that has members would add a condition: not taken here.
    for (const auto &[a, b] : nearbyPairs(sketch)) {
        if (mechanisms.empty())
            break;
        stopIfAsked(stop);
        if (frame && ((hinged[a] && meets[a]) || (hinged[b] && meets[b])))
            continue;
        const std::int64_t dx = sketch.joints[b].x - sketch.joints[a].x,
                           dy = sketch.joints[b].y - sketch.joints[a].y;
        std::vector<Form> columns;
        if (!frame) {
            columns.push_back(
                {{row(a, 0), dx}, {row(a, 1), dy}, {row(b, 0), -dx}, {row(b, 1), -dy}});
        } else {
            columns.push_back({{row(a, 0), 1}, {row(b, 0), -1}, {row(b, 2), -dy}});
            columns.push_back({{row(a, 1), 1}, {row(b, 1), -1}, {row(b, 2), dx}});
            columns.push_back({{row(a, 2), 1}, {row(b, 2), -1}});
        }
        const bool helps = std::any_of(columns.begin(), columns.end(), [&](const Form &c) {
            return std::any_of(mechanisms.begin(), mechanisms.end(),
                               [&](const Vector &m) { return dot(m, c) != 0; });
        });
        if (!helps || !edit::jointsBetween(sketch, a, b).empty())
            continue;
        for (const Form &c : columns)
            restrict(mechanisms, c);
        out.push_back({true, {a, b}, {}});
        meets[a] = meets[b] = true;
    }

    // Supports, joint by joint: none → roller → pin → fixed (in a frame, not at a hinge), and
    // an existing roller turned a quarter before it is made a pin.
    std::vector<std::optional<Support>> support(sketch.joints.size());
    for (const Support &s : sketch.supports)
        support[s.joint] = s;
    Sketch current = withAdditions(sketch, out);
    for (std::size_t joint = 0; joint < sketch.joints.size() && !mechanisms.empty(); ++joint) {
        stopIfAsked(stop);
        std::optional<Support> now = support[joint];
        const auto tryColumn = [&](const Form &column, const Support &becomes) {
            if (!restrict(mechanisms, column))
                return false;
            now = becomes;
            return true;
        };
        if (!now) {
            if (!tryColumn({{row(joint, 1), 1}}, {joint, SupportType::Roller, 0, 1}))
                tryColumn({{row(joint, 0), 1}}, {joint, SupportType::Roller, 1, 0});
        } else if (now->type == SupportType::Roller) {
            // Turning takes one reaction away as it adds another: by the exact rank.
            Support quarter = *now;
            quarter.normalX = now->normalY;
            quarter.normalY = -now->normalX;
            const Sketch turned = edit::setSupport(current, quarter);
            const EquilibriumMatrix turnedEq = equilibriumMatrixOf(turned);
            if (analyse(turned, turnedEq, stop).mechanisms < std::int64_t(mechanisms.size())) {
                now = quarter;
                mechanisms = mechanismsOf(turnedEq, stop);
                current = turned;
            }
        }
        if (!mechanisms.empty() && now && now->type == SupportType::Roller) {
            // A pin reacts in both directions: its roller's normal and the other axis.
            const Support pin{joint, SupportType::Pin, 0, 1};
            std::vector<Vector> trial = mechanisms;
            const bool x = restrict(trial, {{row(joint, 0), 1}});
            const bool y = restrict(trial, {{row(joint, 1), 1}});
            if (x || y) {
                mechanisms = std::move(trial);
                now = pin;
            }
        }
        if (!mechanisms.empty() && frame && now && now->type == SupportType::Pin && !hinged[joint])
            tryColumn({{row(joint, 2), 1}}, {joint, SupportType::Fixed, 0, 1});
        if (now != support[joint]) {
            out.push_back({false, {}, *now});
            current = edit::setSupport(current, *now);
        }
    }
    if (!mechanisms.empty())
        return std::nullopt;
    // Checked by the exact rank of the sketch they make.
    if (analyse(withAdditions(sketch, out), stop).mechanisms != 0 || out.empty())
        return std::nullopt;
    return out;
}

std::optional<std::vector<Release>> releasing(const Sketch &sketch, const EquilibriumMatrix &eq,
                                              const Analysis &analysis,
                                              std::vector<bool> &removableAlone, Stop stop)
{
    const bool frame = sketch.kind == StructureKind::Frame;
    std::vector<Vector> states = nullSpace(eq.matrix, basesBudget / 2, stop);
    std::vector<Release> out;
    const auto unknown = [](std::size_t column) { return Form{{column, 1}}; };
    // Forms that must all be independent on the states: the rank of their values.
    const auto independent = [&](const std::vector<Form> &forms) {
        // One form (a truss member's force) is where some state is nonzero on it.
        if (forms.size() == 1)
            return std::any_of(states.begin(), states.end(),
                               [&](const Vector &state) { return dot(state, forms[0]) != 0; });
        std::vector<Vector> values(states.size(), Vector(forms.size()));
        for (std::size_t i = 0; i < states.size(); ++i) {
            for (std::size_t f = 0; f < forms.size(); ++f)
                values[i][f] = dot(states[i], forms[f]);
        }
        return rankOf(std::move(values)) == forms.size();
    };
    std::vector<bool> hinged(sketch.joints.size());
    for (std::size_t at : sketch.hinges)
        hinged[at] = true;
    const auto memberColumns = [&](std::size_t i) {
        return frame ? std::vector<Form>{unknown(3 * i), unknown(3 * i + 1), unknown(3 * i + 2)}
                     : std::vector<Form>{unknown(i)};
    };
    // A member that could go alone: its unknowns independent on the states (and, in a frame,
    // no hinge at its ends, whose conditions it would change).
    removableAlone.assign(sketch.members.size(), false);
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        stopIfAsked(stop);
        const Member &m = sketch.members[i];
        removableAlone[i] =
            !(frame && (hinged[m.a] || hinged[m.b])) && independent(memberColumns(i));
    }
    if (frame) {
        // A step at a time for every support, so that each keeps what it can: fixed ones made
        // pins, then pins made rollers (keeping the vertical reaction, else the horizontal),
        // then rollers taken away.
        const auto columns = supportColumns(eq, sketch.supports.size());
        std::vector<std::optional<Support>> now(sketch.supports.begin(), sketch.supports.end());
        const auto weaken = [&](SupportType from, auto step) {
            for (std::size_t i = 0; i < now.size() && !states.empty(); ++i) {
                stopIfAsked(stop);
                if (now[i] && now[i]->type == from)
                    step(i, columns[i], *now[i]);
            }
        };
        weaken(SupportType::Fixed, [&](std::size_t i, std::size_t first, const Support &s) {
            if (restrict(states, unknown(first + 2)))
                now[i] = Support{s.joint, SupportType::Pin, 0, 1};
        });
        weaken(SupportType::Pin, [&](std::size_t i, std::size_t first, const Support &s) {
            if (restrict(states, unknown(first)))
                now[i] = Support{s.joint, SupportType::Roller, 0, 1};
            else if (restrict(states, unknown(first + 1)))
                now[i] = Support{s.joint, SupportType::Roller, 1, 0};
        });
        weaken(SupportType::Roller, [&](std::size_t i, std::size_t first, const Support &) {
            // The reaction left: a roller's own, or the one a pin kept.
            const bool drawn = sketch.supports[i].type == SupportType::Roller;
            const std::size_t kept = drawn || now[i]->normalY == 0 ? first : first + 1;
            if (restrict(states, unknown(kept)))
                now[i].reset();
        });
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (now[i] != sketch.supports[i])
                out.push_back({Release::What::Support, i, now[i]});
        }
    }
    std::vector<bool> gone(sketch.members.size());
    for (std::size_t i = 0; i < sketch.members.size() && !states.empty(); ++i) {
        stopIfAsked(stop);
        const Member &m = sketch.members[i];
        if (!frame) {
            if (restrict(states, unknown(i)))
                out.push_back({Release::What::Member, i, std::nullopt});
            continue;
        }
        // Taking a member from a hinge would change the hinge's conditions: not here.
        const std::vector<Form> columns = memberColumns(i);
        if (hinged[m.a] || hinged[m.b] || !independent(columns))
            continue;
        for (const Form &c : columns)
            restrict(states, c);
        gone[i] = true;
        out.push_back({Release::What::Member, i, std::nullopt});
    }
    if (frame) {
        // A hinge frees the end moments of every member meeting at the joint but the first,
        // among the members left.
        std::vector<std::vector<std::size_t>> meeting(sketch.joints.size());
        for (std::size_t i = 0; i < sketch.members.size(); ++i) {
            if (gone[i])
                continue;
            meeting[sketch.members[i].a].push_back(i);
            meeting[sketch.members[i].b].push_back(i);
        }
        std::vector<bool> fixedAt(sketch.joints.size());
        for (const Support &s : sketch.supports)
            fixedAt[s.joint] = s.type == SupportType::Fixed;
        for (const Release &r : out) {
            if (r.what == Release::What::Support)
                fixedAt[sketch.supports[r.index].joint] =
                    r.becomes && r.becomes->type == SupportType::Fixed;
        }
        for (std::size_t joint = 0; joint < sketch.joints.size() && !states.empty(); ++joint) {
            stopIfAsked(stop);
            if (hinged[joint] || fixedAt[joint] || meeting[joint].size() < 2)
                continue;
            std::vector<Form> conditions;
            for (std::size_t k = 1; k < meeting[joint].size(); ++k) {
                const std::size_t i = meeting[joint][k];
                const Member &m = sketch.members[i];
                if (m.a == joint) {
                    conditions.push_back({{3 * i + 2, 1}});
                } else {
                    const std::int64_t dx = sketch.joints[m.b].x - sketch.joints[m.a].x,
                                       dy = sketch.joints[m.b].y - sketch.joints[m.a].y;
                    conditions.push_back({{3 * i + 2, -1}, {3 * i, -dy}, {3 * i + 1, dx}});
                }
            }
            if (!independent(conditions))
                continue;
            for (const Form &condition : conditions)
                restrict(states, condition);
            hinged[joint] = true;
            out.push_back({Release::What::Hinge, joint, std::nullopt});
        }
    }
    if (frame && !states.empty()) {
        // Members at hinges change the hinges' conditions as they go: each tried by the exact
        // rank of the sketch without it.
        Sketch current = withReleases(sketch, out);
        std::vector<std::size_t> original; // each member left, by its index in the sketch
        for (std::size_t i = 0; i < sketch.members.size(); ++i) {
            if (!gone[i])
                original.push_back(i);
        }
        std::int64_t left = std::int64_t(states.size());
        for (std::size_t k = original.size(); k-- > 0 && left > 0;) {
            stopIfAsked(stop);
            const Sketch without = edit::removeMember(current, k);
            const Analysis a = analyse(without, stop);
            if (a.selfStress >= left || a.mechanisms != analysis.mechanisms)
                continue;
            left = a.selfStress;
            current = without;
            out.push_back({Release::What::Member, original[k], std::nullopt});
        }
        if (left == 0)
            states.clear();
    }
    if (!states.empty() || out.empty())
        return std::nullopt;
    const Analysis after = analyse(withReleases(sketch, out), stop);
    if (after.selfStress != 0 || after.mechanisms != analysis.mechanisms)
        return std::nullopt;
    return out;
}

namespace {

// Each release one sketch allows: a member removed, a support weakened to each weaker kind
// (a roller across either axis, or none), a hinge at a joint of two members or more.
std::vector<Release> everyRelease(const Sketch &sketch)
{
    std::vector<Release> out;
    for (std::size_t i = 0; i < sketch.members.size(); ++i)
        out.push_back({Release::What::Member, i, std::nullopt});
    for (std::size_t i = 0; i < sketch.supports.size(); ++i) {
        const Support &s = sketch.supports[i];
        const auto becomes = [&](SupportType type, std::int64_t x, std::int64_t y) {
            out.push_back({Release::What::Support, i, Support{s.joint, type, x, y}});
        };
        if (s.type == SupportType::Fixed)
            becomes(SupportType::Pin, 0, 1);
        if (s.type != SupportType::Roller) {
            becomes(SupportType::Roller, 0, 1);
            becomes(SupportType::Roller, 1, 0);
        }
        out.push_back({Release::What::Support, i, std::nullopt});
    }
    if (sketch.kind == StructureKind::Frame) {
        std::vector<std::size_t> meeting(sketch.joints.size());
        for (const Member &m : sketch.members) {
            ++meeting[m.a];
            ++meeting[m.b];
        }
        for (std::size_t at : sketch.hinges)
            meeting[at] = 0;
        for (std::size_t joint = 0; joint < meeting.size(); ++joint) {
            if (meeting[joint] >= 2)
                out.push_back({Release::What::Hinge, joint, std::nullopt});
        }
    }
    return out;
}

// The sets of releases the search tries at most.
constexpr std::uint64_t releaseSetsBudget = 4096;

} // namespace

std::optional<std::vector<Release>> searchingReleases(const Sketch &sketch,
                                                      const Analysis &analysis, Stop stop)
{
    const std::vector<Release> candidates = everyRelease(sketch);
    const std::size_t n = candidates.size(), most = std::size_t(analysis.selfStress);
    std::uint64_t sets = 0, binomial = 1;
    for (std::size_t size = 1; size <= std::min(most, n); ++size) {
        binomial = binomial * (n - size + 1) / size;
        sets += binomial;
        if (sets > releaseSetsBudget)
            return std::nullopt;
    }
    std::vector<Release> chosen;
    const auto oneSupportOnce = [&] {
        for (std::size_t a = 0; a < chosen.size(); ++a) {
            for (std::size_t b = a + 1; b < chosen.size(); ++b) {
                if (chosen[a].what == Release::What::Support &&
                    chosen[b].what == Release::What::Support && chosen[a].index == chosen[b].index)
                    return false;
            }
        }
        return true;
    };
    for (std::size_t size = 1; size <= std::min(most, n); ++size) {
        std::vector<std::size_t> pick(size);
        for (std::size_t i = 0; i < size; ++i)
            pick[i] = i;
        while (true) {
            stopIfAsked(stop);
            chosen.clear();
            for (std::size_t i : pick)
                chosen.push_back(candidates[i]);
            if (oneSupportOnce()) {
                const Analysis after = analyse(withReleases(sketch, chosen), stop);
                if (after.selfStress == 0 && after.mechanisms == analysis.mechanisms)
                    return chosen;
            }
            // The next set of this size in lexicographic order.
            std::size_t i = size;
            while (i > 0 && pick[i - 1] == n - size + i - 1)
                --i;
            if (i == 0)
                break;
            ++pick[i - 1];
            for (std::size_t j = i; j < size; ++j)
                pick[j] = pick[j - 1] + 1;
        }
    }
    return std::vector<Release>{};
}

} // namespace frames
