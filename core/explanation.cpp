// SPDX-License-Identifier: GPL-3.0-or-later
#include "explanation.h"

#include "sketch_edit.h"

#include <algorithm>
#include <array>
#include <random>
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
        mpz_class content = 0;
        for (std::size_t k = 0; k < basis[i].size(); ++k) {
            basis[i][k] = value[pivot] * basis[i][k] - value[i] * basis[pivot][k];
            content = gcd(content, basis[i][k]);
        }
        if (content > 1) {
            for (mpz_class &entry : basis[i])
                mpz_divexact(entry.get_mpz_t(), entry.get_mpz_t(), content.get_mpz_t());
        }
    }
    basis.erase(basis.begin() + std::ptrdiff_t(pivot));
    return true;
}

// The rank of a few rows of big integers, by fraction-free elimination.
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

// Of the three motions of the whole drawing as one body (along x, along y, turning about the
// origin), how many its supports leave free: the motions' rank less the rank of the reactions'
// work on them. Members deform under none of them, nor do freed ends turn against their joint.
std::int64_t rigidBodyMotions(const Sketch &sketch, const EquilibriumMatrix &eq)
{
    const bool frame = sketch.kind == StructureKind::Frame;
    const auto motion = [&](std::size_t joint, std::size_t freedom) {
        const Joint &at = sketch.joints[joint];
        if (freedom == 2)
            return Vector{0, 0, 1};
        return freedom == 0 ? Vector{1, 0, -at.y} : Vector{0, 1, at.x};
    };
    std::vector<Vector> motions;
    for (std::size_t joint = 0; joint < sketch.joints.size(); ++joint) {
        for (std::size_t freedom = 0; freedom < (frame ? 3u : 2u); ++freedom)
            motions.push_back(motion(joint, freedom));
    }
    std::vector<Vector> work;
    for (std::size_t c = 0; c < eq.matrix.columns.size(); ++c) {
        if (!eq.columnOwner[c].support)
            continue;
        Vector sum{0, 0, 0};
        for (const auto &[row, value] : eq.matrix.columns[c]) {
            const Support &s = sketch.supports[eq.columnOwner[c].index];
            const std::size_t freedom = row - eq.jointRow[s.joint];
            const Vector m = motion(s.joint, freedom);
            for (std::size_t k = 0; k < 3; ++k)
                sum[k] += m[k] * value;
        }
        work.push_back(std::move(sum));
    }
    return std::int64_t(rankOf(std::move(motions)) - rankOf(std::move(work)));
}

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

// What k > 0 needs: members first (between nearby joints), then supports, each kept where it
// removes a mechanism of those left; the mechanisms' basis follows each one kept.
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

// What s > 0 allows: in a truss members alone; in a frame supports weakened first (fixed →
// pin → roller → none, a step at a time), then members, then hinges; each kept where it lowers s,
// that is where a state of self-stress of those left is nonzero on what it removes, so that the
// rank and k stay.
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

// Where the greedy search found nothing: every set of at most s releases (each lowers s by
// one at least where k stays), smallest first, each tried by the exact rank of the sketch it
// makes, while the sets to try are few enough. A set found; an empty one where every set was
// tried and none does; nothing past the budget.
inline constexpr std::uint64_t releaseSetsBudget = 4096;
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

} // namespace

GenericVerdict genericOf(const Sketch &sketch, Stop stop)
{
    const std::uint64_t p = randomPrime();
    std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::uint64_t> pick(0, p - 1);
    const auto random = [&] { return std::int64_t(pick(generator)); };
    std::vector<Joint> places(sketch.joints.size());
    for (Joint &at : places)
        at = {random(), random()};
    std::vector<std::pair<std::int64_t, std::int64_t>> normals;
    for (const Support &s : sketch.supports) {
        if (s.type == SupportType::Roller)
            normals.emplace_back(random(), random());
        else
            normals.emplace_back(0, 0);
    }
    const EquilibriumMatrix eq = equilibriumMatrixModulo(sketch, places, normals, p);
    GenericVerdict out;
    out.rank = std::int64_t(rankAt(eq.matrix, p, stop));
    out.selfStress = std::int64_t(eq.matrix.columns.size()) - out.rank;
    out.mechanisms = std::int64_t(eq.matrix.rows) - out.rank;
    return out;
}

std::optional<GenericVerdict> genericFromExact(const Analysis &analysis)
{
    if (analysis.rank < std::min(analysis.unknowns, analysis.equations))
        return std::nullopt;
    return GenericVerdict{analysis.rank, analysis.selfStress, analysis.mechanisms};
}

namespace {

// Whether the supports' reactions all act along parallel lines or through one point, so that
// they leave the structure a motion (a slide, a turn about the point): each roller's along its
// normal through its joint, a pin's every line through its joint. Nothing where a support is
// fixed, or the lines neither are parallel nor meet in one point.
std::optional<ReactionLines> reactionLinesOf(const Sketch &sketch)
{
    if (sketch.supports.size() < 2)
        return std::nullopt;
    ReactionLines out;
    std::vector<const Support *> rollers, pins;
    for (const Support &s : sketch.supports) {
        out.joints.push_back(s.joint);
        if (s.type == SupportType::Fixed)
            return std::nullopt;
        (s.type == SupportType::Roller ? rollers : pins).push_back(&s);
    }
    const auto at = [&](const Support *s) { return sketch.joints[s->joint]; };
    // Parallel: rollers alone, every normal in the first one's direction.
    if (pins.empty() && std::all_of(rollers.begin(), rollers.end(), [&](const Support *s) {
            return s->normalX * rollers[0]->normalY - s->normalY * rollers[0]->normalX == 0;
        }))
        return out;
    out.parallel = false;
    // Concurrent: the pin's joint (pins on one joint at most), or where two rollers' lines meet.
    if (!pins.empty()) {
        for (const Support *p : pins) {
            if (p->joint != pins[0]->joint)
                return std::nullopt;
        }
        out.point = {mpq_class(at(pins[0]).x), mpq_class(at(pins[0]).y)};
    } else {
        // Two lines p + t n and q + u m meet where (p - q) × m = -t n × m.
        const Support *a = rollers[0], *b = nullptr;
        for (const Support *r : rollers) {
            if (a->normalX * r->normalY - a->normalY * r->normalX != 0) {
                b = r;
                break;
            }
        }
        if (!b)
            return std::nullopt;
        const mpq_class cross(a->normalX * b->normalY - a->normalY * b->normalX),
            t = -mpq_class((at(a).x - at(b).x) * b->normalY - (at(a).y - at(b).y) * b->normalX) /
                cross;
        out.point = {at(a).x + t * a->normalX, at(a).y + t * a->normalY};
    }
    // Every roller's line passes through the point.
    for (const Support *r : rollers) {
        if ((out.point[0] - at(r).x) * r->normalY - (out.point[1] - at(r).y) * r->normalX != 0)
            return std::nullopt;
    }
    return out;
}

// Each joint that two members in one line alone hold: no support there, and in a frame a
// hinge (a rigid joint holds the line straight).
std::vector<CollinearPair> collinearPairsOf(const Sketch &sketch)
{
    std::vector<std::vector<std::size_t>> meeting(sketch.joints.size());
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        meeting[sketch.members[i].a].push_back(i);
        meeting[sketch.members[i].b].push_back(i);
    }
    std::vector<bool> supported(sketch.joints.size(), false), hinged(sketch.joints.size(), false);
    for (const Support &s : sketch.supports)
        supported[s.joint] = true;
    for (std::size_t h : sketch.hinges)
        hinged[h] = true;
    std::vector<CollinearPair> out;
    for (std::size_t j = 0; j < sketch.joints.size(); ++j) {
        if (meeting[j].size() != 2 || supported[j] ||
            (sketch.kind == StructureKind::Frame && !hinged[j]))
            continue;
        const auto direction = [&](std::size_t i) {
            const Member &m = sketch.members[i];
            const Joint &a = sketch.joints[m.a], &b = sketch.joints[m.b];
            return std::pair(b.x - a.x, b.y - a.y);
        };
        const auto [x1, y1] = direction(meeting[j][0]);
        const auto [x2, y2] = direction(meeting[j][1]);
        if (x1 * y2 - y1 * x2 == 0)
            out.push_back({j, meeting[j][0], meeting[j][1]});
    }
    return out;
}

} // namespace

Explanation explanationOf(const Sketch &sketch, const EquilibriumMatrix &equilibrium,
                          const Analysis &analysis, const GenericVerdict &generic, Stop stop)
{
    Explanation out;
    out.generic = generic;
    const std::int64_t n = std::int64_t(analysis.counts.degree);
    out.arrangement = generic.selfStress != std::max<std::int64_t>(n, 0) ||
                      generic.mechanisms != std::max<std::int64_t>(-n, 0);
    out.geometry =
        generic.selfStress != analysis.selfStress || generic.mechanisms != analysis.mechanisms;
    out.rigidBody = analysis.mechanisms > 0 ? rigidBodyMotions(sketch, equilibrium) : 0;
    // The supports' lines are the cause where they leave the drawing as one body a motion that
    // general position would not.
    if (out.geometry && out.rigidBody > 0)
        out.reactionLines = reactionLinesOf(sketch);
    // Members in one line are the cause where the drawing has internal mechanisms it would not
    // have in general position.
    if (out.geometry && analysis.mechanisms > out.rigidBody)
        out.collinear = collinearPairsOf(sketch);
    if (!basesWithinReach(analysis))
        return out;
    try {
        if (analysis.mechanisms > 0)
            out.stabilize = stabilizing(sketch, equilibrium, stop);
        if (analysis.selfStress > 0) {
            out.removable = releasing(sketch, equilibrium, analysis, out.removableMembers, stop);
            if (!out.removable) {
                out.removable = searchingReleases(sketch, analysis, stop);
                out.noRemovable = out.removable && out.removable->empty();
                if (out.noRemovable)
                    out.removable.reset();
            }
        }
    } catch (const TooLarge &) {
        // Bases past their budget: the verdicts stand without suggestions.
    }
    return out;
}

Sketch withAdditions(const Sketch &sketch, const std::vector<Addition> &additions)
{
    Sketch out = sketch;
    for (const Addition &addition : additions) {
        out = addition.isMember ? edit::addMember(out, addition.member.a, addition.member.b)
                                : edit::setSupport(out, addition.support);
    }
    return out;
}

Sketch withReleases(const Sketch &sketch, const std::vector<Release> &releases)
{
    // Supports by their joints and members from the last down, as indices move when they go.
    Sketch out = sketch;
    std::vector<std::size_t> members;
    for (const Release &release : releases) {
        switch (release.what) {
        case Release::What::Support: {
            const std::size_t joint = sketch.supports.at(release.index).joint;
            out = release.becomes ? edit::setSupport(out, *release.becomes)
                                  : edit::removeSupport(out, joint);
            break;
        }
        case Release::What::Hinge:
            out = edit::toggleHinge(out, release.index);
            break;
        case Release::What::Member:
            members.push_back(release.index);
            break;
        }
    }
    std::sort(members.rbegin(), members.rend());
    for (std::size_t member : members)
        out = edit::removeMember(out, member);
    return out;
}

} // namespace frames
