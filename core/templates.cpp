// SPDX-License-Identifier: GPL-3.0-or-later
#include "templates.h"

#include <stdexcept>

namespace frames {
namespace {

// Joints added by their grid points, each once.
class Builder {
public:
    explicit Builder(StructureKind kind) { sketch_.kind = kind; }

    // Looks the point up among the joints so far and appends it only if absent, so callers can
    // name a joint by its coordinates as often as they like. Indices follow the order of first
    // request. The scan is linear, so each lookup costs more as the sketch grows.
    std::size_t at(std::int64_t x, std::int64_t y)
    {
        for (std::size_t i = 0; i < sketch_.joints.size(); ++i) {
            if (sketch_.joints[i] == Joint{x, y})
                return i;
        }
        sketch_.joints.push_back({x, y});
        return sketch_.joints.size() - 1;
    }
    // Unlike joints, members aren't checked for duplicates: callers must ask for each one once.
    void member(std::size_t a, std::size_t b) { sketch_.members.push_back({a, b}); }
    void support(Support s) { sketch_.supports.push_back(s); }
    Sketch done()
    {
        validate(sketch_);
        // A member isn't moved from implicitly on return, hence the std::move; the builder is
        // spent afterwards.
        return std::move(sketch_);
    }

private:
    Sketch sketch_;
};

// The text names what is required, not what went wrong.
void within(bool holds, const char *what)
{
    if (!holds)
        throw std::invalid_argument(what);
}

} // namespace

Sketch trussTemplate(TrussPattern pattern, int panels, int width, int height)
{
    within(panels >= 2 && width >= 1 && height >= 1, "a truss of two panels or more");
    // Apexes stand at half a panel, which must be a whole grid coordinate; other patterns pass
    // with odd widths.
    within(pattern != TrussPattern::Warren || width % 2 == 0, "a Warren truss of even width");
    within(pattern != TrussPattern::K || (panels % 2 == 0 && height % 2 == 0),
           "a K truss of even panels and height");
    Builder b(StructureKind::Truss);
    // Widened so that products such as i * w are taken in 64 bits.
    const std::int64_t n = panels, w = width, h = height;
    const auto bottom = [&](std::int64_t i) { return b.at(i * w, 0); };
    const auto top = [&](std::int64_t i) { return b.at(i * w, h); };
    // Makes the bottom joints first, so that bottom(i) has index i whatever is added later.
    for (std::int64_t i = 0; i <= n; ++i)
        bottom(i);
    for (std::int64_t i = 0; i < n; ++i)
        b.member(bottom(i), bottom(i + 1));
    switch (pattern) {
    case TrussPattern::Pratt:
    case TrussPattern::Howe: {
        // End posts from the supports to the first and last top joints; in the panels between,
        // a vertical at each top joint and one diagonal a panel.
        b.member(bottom(0), top(1));
        b.member(top(n - 1), bottom(n));
        for (std::int64_t i = 1; i < n; ++i)
            b.member(bottom(i), top(i));
        // Inner panels only; with two panels there are none, and both end posts meet at top(1).
        for (std::int64_t i = 1; i + 1 < n; ++i) {
            b.member(top(i), top(i + 1));
            // With four panels, panel 1 gives 4 <= 4 and is left, panel 2 gives 6 <= 4 and is
            // right. With an odd count the central panel falls to the right half.
            const bool leftHalf = 2 * (i + 1) <= n;
            // Pratt: down towards the middle; Howe: up towards it.
            if (leftHalf == (pattern == TrussPattern::Pratt))
                b.member(top(i), bottom(i + 1));
            else
                b.member(bottom(i), top(i + 1));
        }
        break;
    }
    case TrussPattern::Warren:
        for (std::int64_t i = 0; i < n; ++i) {
            const std::size_t apex = b.at(i * w + w / 2, h);
            b.member(bottom(i), apex);
            b.member(apex, bottom(i + 1));
            if (i > 0)
                b.member(b.at((i - 1) * w + w / 2, h), apex);
        }
        break;
    case TrussPattern::K: {
        const auto middle = [&](std::int64_t i) { return b.at(i * w, h / 2); };
        for (std::int64_t i = 0; i < n; ++i)
            b.member(top(i), top(i + 1));
        for (std::int64_t i = 0; i <= n; ++i) {
            // The central vertical stays in one piece: the diagonals below start from the other
            // verticals, so a joint at its middle would only join two bars in line.
            if (2 * i == n) {
                b.member(bottom(i), top(i));
                continue;
            }
            b.member(bottom(i), middle(i));
            b.member(middle(i), top(i));
        }
        // Each K points from a vertical's middle to the ends of the next vertical inwards.
        for (std::int64_t i = 0; i < n; ++i) {
            const bool leftHalf = 2 * (i + 1) <= n;
            // With four panels, from and to run 0-1, 1-2, 3-2, 4-3, so from is never the central
            // vertical.
            const std::int64_t from = leftHalf ? i : i + 1, to = leftHalf ? i + 1 : i;
            b.member(middle(from), top(to));
            b.member(middle(from), bottom(to));
        }
        break;
    }
    }
    // Pin and roller give three reactions: a four-panel Pratt truss has 13 members and 8 joints,
    // and 13 + 3 = 2 * 8.
    b.support({bottom(0), SupportType::Pin});
    b.support({bottom(n), SupportType::Roller, 0, 1});
    return b.done();
}

Sketch portalTemplate(int bays, int storeys, int width, int height, bool fixedFeet)
{
    within(bays >= 1 && storeys >= 1 && width >= 1 && height >= 1, "a frame of one bay or more");
    Builder b(StructureKind::Frame);
    // Adding the joints row by row beforehand gives the one at column i, level k the index k *
    // (bays + 1) + i, independent of the order in which the calls below evaluate their arguments.
    for (std::int64_t k = 0; k <= storeys; ++k) {
        for (std::int64_t i = 0; i <= bays; ++i)
            b.at(i * width, k * height);
    }
    for (std::int64_t k = 0; k < storeys; ++k) {
        for (std::int64_t i = 0; i <= bays; ++i)
            b.member(b.at(i * width, k * height), b.at(i * width, (k + 1) * height));
    }
    // Starts at 1, as the feet have no beam between them.
    for (std::int64_t k = 1; k <= storeys; ++k) {
        for (std::int64_t i = 0; i < bays; ++i)
            b.member(b.at(i * width, k * height), b.at((i + 1) * width, k * height));
    }
    for (std::int64_t i = 0; i <= bays; ++i)
        b.support({b.at(i * width, 0), fixedFeet ? SupportType::Fixed : SupportType::Pin});
    return b.done();
}

} // namespace frames
