// SPDX-License-Identifier: GPL-3.0-or-later
#include "SketchTools.h"

#include "sketch_edit.h"

#include <algorithm>
#include <cmath>

namespace frames {
namespace {

using Tool = SketchTools::Tool;

// Each tool's key, and the letter the same key gives on the standard Persian layout.
const SketchTools::Row rows[] = {
    {Tool::Select, u"انتخاب",
     u"انتخاب با کلیک یا کادر (با Shift افزوده می‌شود)، جابه‌جایی با کشیدن، حذف با Delete (S)",
     "S", u'\u0633'},
    {Tool::Joint, u"گره", u"گذاشتن گره روی شبکه (J)", "J", u'\u062A'},
    {Tool::Member, u"عضو",
     u"کشیدن اعضا پشت سر هم: هر کلیک عضو را در گره یا نقطهٔ شبکه به پایان می‌برد و عضو بعدی را از آن "
     u"آغاز می‌کند؛ Esc یا کلیک راست زنجیره را پایان می‌دهد (M)",
     "M", u'\u067E'},
    {Tool::Roller, u"غلتکی",
     u"تکیه‌گاه غلتکی؛ کلیک دوباره جهتش را می‌گرداند (R)",
     "R", u'\u0642'},
    {Tool::Pin, u"مفصلی", u"تکیه‌گاه مفصلی (P)", "P", u'\u062D'},
    {Tool::Fixed, u"گیردار", u"تکیه‌گاه گیردار، فقط در قاب (F)", "F",
     u'\u0628'},
    {Tool::Hinge, u"مفصل", u"مفصل میانی، فقط در قاب (H)", "H", u'\u0627'},
    {Tool::Load, u"بار",
     u"بار: کلیک روی گره نیرو و لنگر آن را می‌پرسد، کشیدن از گره نیرویی در آن راستا "
     u"را (و کشیدن بار تا گره دیگر آن را جابه‌جا می‌کند)، کلیک روی عضو قاب بار گسترده "
     u"را (L)",
     "L", u'\u0645'},
    {Tool::Delete, u"حذف", u"حذف گره یا عضو (D)", "D", u'\u06CC'},
};

// Pairs the edited sketch with the name of the edit; the sketch is moved in, not copied again.
SketchTools::Edit named(const char16_t *what, Sketch after)
{
    return {QString::fromUtf16(what), std::move(after)};
}

} // namespace

std::span<const SketchTools::Row> SketchTools::table()
{
    return rows;
}

// Any choice of tool ends a member chain under way, even choosing the same tool again; the
// selection survives only a choice of Select.
void SketchTools::choose(Tool tool)
{
    tool_ = tool;
    memberFrom_.reset();
    if (tool != Tool::Select)
        selection_ = {};
}

// Keeps the list sorted and free of duplicates, which the binary searches elsewhere rely on. With
// extend a chosen index is taken out again: 5 on {2, 5, 9} leaves {2, 9}, while 7 gives {2, 5, 7,
// 9}. Without extend a chosen index stays; clearing the rest is the caller's task.
void SketchTools::select(std::vector<std::size_t> &chosen, std::size_t index, bool extend)
{
    const auto at = std::lower_bound(chosen.begin(), chosen.end(), index);
    if (at != chosen.end() && *at == index) {
        if (extend)
            chosen.erase(at);
        return;
    }
    chosen.insert(at, index);
}

// Has to follow every change pressed() or boxed() makes to the selection. The counts let follow()
// notice a renumbering, and ends_ lets movedWith() take chosen members along by their joints. The
// selection must belong to this sketch, as its indices are not checked.
void SketchTools::remember(const Sketch &sketch)
{
    ofJoints_ = sketch.joints.size();
    ofMembers_ = sketch.members.size();
    ends_.clear();
    for (std::size_t m : selection_.members)
        ends_.insert(ends_.end(), {sketch.members[m].a, sketch.members[m].b});
}

// The corners may come in any order, and points on the box's edge count as inside.
void SketchTools::boxed(const Sketch &sketch, Joint corner, Joint opposite, bool extend)
{
    if (!extend)
        selection_ = {};
    const auto inside = [&](const Joint &j) {
        return j.x >= std::min(corner.x, opposite.x) && j.x <= std::max(corner.x, opposite.x) &&
               j.y >= std::min(corner.y, opposite.y) && j.y <= std::max(corner.y, opposite.y);
    };
    const auto add = [this](std::vector<std::size_t> &chosen, std::size_t i) {
        // Parts already chosen are left alone, so a box drawn with extend only adds and never
        // toggles one off.
        if (!std::binary_search(chosen.begin(), chosen.end(), i))
            select(chosen, i, false);
    };
    for (std::size_t i = 0; i < sketch.joints.size(); ++i) {
        if (inside(sketch.joints[i]))
            add(selection_.joints, i);
    }
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        const Member &m = sketch.members[i];
        // A member needs both ends in the box; crossing it is not enough.
        if (inside(sketch.joints[m.a]) && inside(sketch.joints[m.b]))
            add(selection_.members, i);
    }
    remember(sketch);
}

// Lists the joints a drag of this one moves. A joint outside the selection moves alone. With joint
// 4 and the member from 2 to 4 chosen, the list is first {4, 2, 4}, then {2, 4}.
std::vector<std::size_t> SketchTools::movedWith(std::size_t joint) const
{
    // ends_ is neither sorted nor free of repeats, hence the plain search.
    const bool chosen =
        std::binary_search(selection_.joints.begin(), selection_.joints.end(), joint) ||
        std::find(ends_.begin(), ends_.end(), joint) != ends_.end();
    if (!chosen)
        return {joint};
    std::vector<std::size_t> moved = selection_.joints;
    moved.insert(moved.end(), ends_.begin(), ends_.end());
    // Sorted first because unique() drops only neighbouring repeats; a joint left in twice would
    // also mislead the size test in dragged().
    std::sort(moved.begin(), moved.end());
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    return moved;
}

std::optional<SketchTools::Edit> SketchTools::removeSelected(const Sketch &sketch)
{
    if (tool_ != Tool::Select || selection_.empty())
        return std::nullopt;
    return named(u"حذف انتخاب‌شده‌ها",
                 edit::removeParts(sketch, selection_.joints, selection_.members));
}

// Answers a press with a changed copy of the sketch and the edit's name, or nothing when the
// drawing stays as it is. The sketch passed in is never altered, but the selection and the chain
// can change even when nothing is returned. Where both a joint and a member are given, the joint
// wins.
std::optional<SketchTools::Edit> SketchTools::pressed(const Sketch &sketch, Joint point,
                                                      std::optional<std::size_t> joint,
                                                      std::optional<std::size_t> member,
                                                      bool extend)
{
    switch (tool_) {
    case Tool::Select: {
        const bool chosen =
            joint && std::binary_search(selection_.joints.begin(), selection_.joints.end(), *joint);
        // A press on a chosen joint keeps the selection, to drag it whole.
        if (!extend && !chosen)
            selection_ = {};
        if (joint)
            select(selection_.joints, *joint, extend);
        else if (member)
            select(selection_.members, *member, extend);
        remember(sketch);
        return std::nullopt;
    }
    case Tool::Joint:
        // Refused on an occupied point, so no second joint is laid over the first.
        if (joint || edit::jointAt(sketch, point))
            return std::nullopt;
        return named(u"گره", edit::addJoint(sketch, point));
    case Tool::Member: {
        // A chain: each press ends the member being drawn there, on a joint or on an empty grid
        // point (making a joint), and starts the next from it.
        std::optional<std::size_t> end = joint;
        Sketch after = sketch;
        if (!end) {
            after = edit::addJoint(sketch, point);
            // Relies on addJoint() putting the new joint last.
            end = after.joints.size() - 1;
        }
        const bool madeJoint = after.joints.size() > sketch.joints.size();
        // The new start is stored before any return below, so the chain goes on from here whether
        // or not a member is made. It can be an index that exists only in the returned sketch.
        // With 3 joints and the chain at 0, a press on an empty point makes joint 3 and the member
        // 0 to 3, and the next member starts from 3.
        const std::optional<std::size_t> from = std::exchange(memberFrom_, end);
        if (!from || *from == *end) // the chain starts, or stays where it is
            return madeJoint ? std::optional(named(u"گره", std::move(after))) : std::nullopt;
        const bool exists =
            std::any_of(sketch.members.begin(), sketch.members.end(), [&](const Member &m) {
                // Compared without regard to direction: 2 to 5 is the same member as 5 to 2.
                return std::minmax(m.a, m.b) == std::minmax(*from, *end);
            });
        // Returning nothing loses no new joint, since a joint just made can't have a member yet.
        if (exists)
            return std::nullopt;
        return named(madeJoint ? u"گره و عضو" : u"عضو", edit::addMember(after, *from, *end));
    }
    case Tool::Roller:
    case Tool::Pin:
    case Tool::Fixed: {
        if (!joint)
            return std::nullopt;
        const SupportType type = tool_ == Tool::Roller ? SupportType::Roller
                                 : tool_ == Tool::Pin  ? SupportType::Pin
                                                       : SupportType::Fixed;
        const std::optional<std::size_t> had = edit::supportAt(sketch, *joint);
        // The same kind of support again turns a roller and removes a pin or a fixed one; another
        // kind goes through setSupport() with the new type.
        if (had && sketch.supports[*had].type == type) {
            if (type == SupportType::Roller)
                return named(u"چرخاندن غلتک",
                             edit::setSupport(sketch, edit::turned(sketch.supports[*had])));
            return named(u"حذف تکیه‌گاه", edit::removeSupport(sketch, *joint));
        }
        return named(u"تکیه‌گاه", edit::setSupport(sketch, {*joint, type}));
    }
    case Tool::Hinge:
        if (!joint)
            return std::nullopt;
        return named(u"مفصل", edit::toggleHinge(sketch, *joint));
    case Tool::Load:
        return std::nullopt; // its values are asked for by the window
    case Tool::Delete:
        if (joint)
            return named(u"حذف گره", edit::removeJoint(sketch, *joint));
        if (member)
            return named(u"حذف عضو", edit::removeMember(sketch, *member));
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<SketchTools::Edit> SketchTools::dragged(const Sketch &sketch, std::size_t joint,
                                                      Joint to) const
{
    if (tool_ != Tool::Select)
        return std::nullopt;
    const std::vector<std::size_t> moved = movedWith(joint);
    // A list of one is always the dragged joint itself. Its target must be empty, which also turns
    // a drop on its own place into no edit.
    if (moved.size() == 1) {
        if (edit::jointAt(sketch, to))
            return std::nullopt;
        return named(u"جابه‌جایی گره", edit::moveJoint(sketch, joint, to));
    }
    // The whole group shifts by the dragged joint's own step: from (2, 3) to (5, 3) moves each by
    // 3 and 0.
    const Joint &from = sketch.joints.at(joint);
    try {
        return named(u"جابه‌جایی انتخاب‌شده‌ها",
                     edit::moveJoints(sketch, moved, to.x - from.x, to.y - from.y));
    } catch (const SketchError &) {
        return std::nullopt; // a joint would land on one left behind: the drag comes to nothing
    }
}

void SketchTools::endChain()
{
    memberFrom_.reset();
}

// Brings the tool's state back in line after the sketch has changed, so that no stored index
// outlives the part it meant.
void SketchTools::follow(const Sketch &sketch)
{
    // A selection holds while the sketch keeps its parts (a move); an edit that adds or takes
    // them away renumbers them, and lets it go.
    if (sketch.joints.size() != ofJoints_ || sketch.members.size() != ofMembers_) {
        selection_ = {};
        ends_.clear();
    }
    // A truss has neither fixed supports nor hinges, so those tools give way to the pin; choose()
    // also drops the chain and the selection.
    if (sketch.kind == StructureKind::Truss && (tool_ == Tool::Fixed || tool_ == Tool::Hinge))
        choose(Tool::Pin);
    // The joint the chain would start from can be gone, for example when the edit that made it is
    // taken back.
    if (memberFrom_ && *memberFrom_ >= sketch.joints.size())
        memberFrom_.reset();
}

// Snaps a drag to the nearest direction whose components and length are all whole numbers, so a
// force along it splits into exact fractions. A drag of (5, 4) has cosines of about 0.78 with (1,
// 0), 0.9995 with (4, 3) and 0.97 with (3, 4), so it gives {4, 3, 5}.
SketchTools::Direction SketchTools::exactDirection(double dx, double dy)
{
    Direction best;
    // Below any cosine, so the first candidate is always taken.
    double closest = -2;
    const double length = std::hypot(dx, dy);
    // No direction to measure, and the division below would be by zero; the positive x axis is the
    // answer.
    if (length == 0)
        return {1, 0, 1};
    for (const Direction &d : {Direction{1, 0, 1}, {0, 1, 1}, {4, 3, 5}, {3, 4, 5}}) {
        // The signs mirror each direction into all quadrants. The axes come up twice, which does
        // no harm, since only a strictly larger cosine replaces the best so far.
        for (int sx : {1, -1}) {
            for (int sy : {1, -1}) {
                const Direction candidate{d.x * sx, d.y * sy, d.length};
                const double cosine =
                    (candidate.x * dx + candidate.y * dy) / (candidate.length * length);
                if (cosine > closest) {
                    closest = cosine;
                    best = candidate;
                }
            }
        }
    }
    return best;
}

} // namespace frames
