// SPDX-License-Identifier: GPL-3.0-or-later
#include "SketchTools.h"

#include "sketch_edit.h"

#include <algorithm>

namespace frames {
namespace {

using Tool = SketchTools::Tool;

// Each tool's key, and the letter the same key gives on the standard Persian layout.
const SketchTools::Row rows[] = {
    {Tool::Select, u"انتخاب",
     u"انتخاب و جابه‌جایی گره‌ها با کشیدن (S)", "S", u'\u0633'},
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
    {Tool::Delete, u"حذف", u"حذف گره یا عضو (D)", "D", u'\u06CC'},
};

SketchTools::Edit named(const char16_t *what, Sketch after)
{
    return {QString::fromUtf16(what), std::move(after)};
}

} // namespace

std::span<const SketchTools::Row> SketchTools::table()
{
    return rows;
}

void SketchTools::choose(Tool tool)
{
    tool_ = tool;
    memberFrom_.reset();
}

std::optional<SketchTools::Edit> SketchTools::pressed(const Sketch &sketch, Joint point,
                                                      std::optional<std::size_t> joint,
                                                      std::optional<std::size_t> member)
{
    switch (tool_) {
    case Tool::Select:
        return std::nullopt; // a drag moves the joint
    case Tool::Joint:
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
            end = after.joints.size() - 1;
        }
        const bool madeJoint = after.joints.size() > sketch.joints.size();
        const std::optional<std::size_t> from = std::exchange(memberFrom_, end);
        if (!from || *from == *end) // the chain starts, or stays where it is
            return madeJoint ? std::optional(named(u"گره", std::move(after))) : std::nullopt;
        const bool exists =
            std::any_of(sketch.members.begin(), sketch.members.end(), [&](const Member &m) {
                return std::minmax(m.a, m.b) == std::minmax(*from, *end);
            });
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
    if (tool_ != Tool::Select || edit::jointAt(sketch, to))
        return std::nullopt;
    return named(u"جابه‌جایی گره", edit::moveJoint(sketch, joint, to));
}

void SketchTools::endChain()
{
    memberFrom_.reset();
}

void SketchTools::follow(const Sketch &sketch)
{
    if (sketch.kind == StructureKind::Truss && (tool_ == Tool::Fixed || tool_ == Tool::Hinge))
        choose(Tool::Pin);
    if (memberFrom_ && *memberFrom_ >= sketch.joints.size())
        memberFrom_.reset();
}

} // namespace frames
