// SPDX-License-Identifier: GPL-3.0-or-later
#include "SketchDrawing.h"

#include "TextPaths.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace frames {

// Paints a structure's sketch as one graphics item: members, supports, loads, hinges and joints,
// with the overlay's mechanism, selection, suggestion and marks on top. The constructor adds up
// the joint loads and fixes the bounds once, so a sketch whose extent or loads have changed needs
// a new item. paint picks one of four ways to draw the members, then lays the other layers over
// them in a fixed order, later ones covering earlier ones. Symbols are measured in grid units with
// y down, while texts, marks and dots map their centres to pixels and draw with the painter's
// transform reset.
QPen cosmetic(const QPainter *painter, const QColor &colour, double width, Qt::PenStyle style)
{
    QPen pen(colour, width * painter->device()->devicePixelRatioF(), style, Qt::RoundCap,
             Qt::RoundJoin);
    if (paintsSvg(painter)) {
        // An SVG's readers draw "non-scaling" strokes under a large transform as blobs: the
        // width goes in the drawing's own units instead.
        const QTransform &t = painter->worldTransform();
        // The root of the determinant is the length scale, which a rotation leaves alone. At 40
        // pixels to a grid unit the determinant is 1600, so a width of 2 becomes 2 / 40 = 0.05
        // units. The painter must therefore have its scale before the pen is made.
        const double w = width / std::sqrt(std::abs(t.determinant()));
        pen.setWidthF(w);
        // Qt's SVG writes a dash pattern as it is given, where SVG takes it in the drawing's
        // units, not the pen's width: given so, the dashes are as long as on the screen.
        if (style == Qt::DashLine)
            pen.setDashPattern({4 * w, 2 * w});
        // Returns before the pen is made cosmetic, since the width is already in the drawing's
        // units and has to scale with it.
        return pen;
    }
    pen.setCosmetic(true);
    return pen;
}

// Built about the joint at the origin, so that the caller can translate to the joint and then
// rotate by supportAngle, which turns the symbol about the joint itself.
QPainterPath supportPath(const Support &support)
{
    QPainterPath path;
    // Short strokes 0.14 apart, each running down and 0.12 to the left. The 1e-9 lets a stroke
    // that falls exactly on the end survive the rounding of the repeated addition.
    const auto hatch = [&](double y, double from, double to) {
        for (double x = from; x < to + 1e-9; x += 0.14) {
            path.moveTo(x, y);
            path.lineTo(x - 0.12, y + 0.14);
        }
    };
    if (support.type == SupportType::Fixed) {
        path.moveTo(-0.45, 0);
        path.lineTo(0.45, 0);
        path.moveTo(-0.45, 0.02);
        path.lineTo(0.45, 0.02);
        // Starts at -0.31 so that the first stroke ends at -0.43, still under the wall, which
        // begins at -0.45. The strokes stand at -0.31, -0.17, -0.03, 0.11, 0.25 and 0.39.
        hatch(0.02, -0.31, 0.45);
        return path;
    }
    path.moveTo(0, 0);
    path.lineTo(-0.27, 0.42);
    path.lineTo(0.27, 0.42);
    path.closeSubpath();
    if (support.type == SupportType::Roller) {
        // The wheels span 0.42 to 0.58 in height: they touch the triangle's base above and stop
        // just short of the ground line at 0.59.
        path.addEllipse(QPointF(-0.13, 0.5), 0.08, 0.08);
        path.addEllipse(QPointF(0.13, 0.5), 0.08, 0.08);
        path.moveTo(-0.38, 0.59);
        path.lineTo(0.38, 0.59);
    } else {
        path.moveTo(-0.38, 0.42);
        path.lineTo(0.38, 0.42);
        hatch(0.42, -0.24, 0.38);
    }
    return path;
}

double supportAngle(const Sketch &sketch, const Support &support)
{
    // The angle is in degrees, clockwise on the screen as QPainter::rotate takes it. A normal of
    // (1, 0) gives atan2(1, 0) = 90, which turns the ground from below the joint to its left,
    // opposite the normal.
    if (support.type == SupportType::Roller)
        return std::atan2(double(support.normalX), double(support.normalY)) * 180 / M_PI;
    if (support.type == SupportType::Pin)
        return 0;
    // The members' mean direction from the joint, in the scene: the ground is opposite it.
    QPointF along(0, 0);
    const QPointF at = scenePoint(sketch.joints[support.joint]);
    for (const Member &m : sketch.members) {
        if (m.a != support.joint && m.b != support.joint)
            continue;
        const QPointF d = scenePoint(sketch.joints[m.a == support.joint ? m.b : m.a]) - at;
        // Adds unit vectors, so a long member counts no more than a short one.
        along += d / std::hypot(d.x(), d.y());
    }
    // No member at the joint, or members whose directions cancel, such as one to the left and one
    // to the right, leave no direction to stand against; the symbol then stays upright.
    if (std::hypot(along.x(), along.y()) < 1e-9)
        return 0;
    // A single member going right sums to (1, 0), which gives 90 degrees and puts the wall's
    // hatching on the left. A member going straight up sums to (0, -1) and gives 0.
    return std::atan2(along.x(), -along.y()) * 180 / M_PI;
}

void arrow(QPainter *painter, QPointF from, QPointF to)
{
    painter->drawLine(QLineF(from, to));
    const QLineF back(to, from);
    // A barb is at most half the shaft, so that the head of a short arrow does not outgrow it: a
    // shaft of 1.08 gets barbs of 0.25, one of 0.25 gets 0.125.
    const double length = std::min(0.25, back.length() / 2);
    for (double turn : {25.0, -25.0}) {
        QLineF barb = back;
        barb.setLength(length);
        barb.setAngle(back.angle() + turn);
        painter->drawLine(barb);
    }
}

// Keeps references to the sketch, the overlay and the view, so these must outlive the item.
SketchDrawing::SketchDrawing(const Sketch &sketch, const SketchView::Overlay &overlay,
                             const QWidget &view)
    : sketch_(sketch), overlay_(overlay), view_(view), jointLoads_(loadsByJoint(sketch))
{
    // Every point drawn, by its extremes (a united QRectF would drop the empty rectangles of
    // single points).
    QPolygonF points;
    for (std::size_t j = 0; j < sketch_.joints.size(); ++j) {
        points << scenePoint(sketch_.joints[j]);
        if (swingsJoints()) { // either way the swing takes it
            // displaced uses the swing's starting value of 1 here, and the second point is its
            // mirror image about the joint. A joint at x = 3 displaced to 3.5 also adds 2 * 3 -
            // 3.5 = 2.5, so swings from -1 to 1 stay within the bounds.
            points << displaced(j) << 2 * scenePoint(sketch_.joints[j]) - displaced(j);
        }
    }
    // Room for symbols, and for the loads' arrows and values beyond the joints, and for a
    // deflected shape, its largest displacement a tenth of the drawing's size.
    const QRectF joints = points.boundingRect();
    // With loads the margin is 1.2 + 2 = 3.2 grid units. A loaded sketch 10 wide and 4 high that
    // also has displacements gets 3.2 + 1 = 4.2 on every side.
    const double room = (hasLoads() ? loadLength + 2 : 0.6) +
                        (overlay_.moves ? 0.1 * std::max(joints.width(), joints.height()) : 0);
    bounds_ = joints.adjusted(-room, -room, room, room);
    // Each influence line takes a band of 4 units below the joints, with one band more as a gap:
    // two lines push the bottom to at least 12 units below the lowest point. The maximum keeps the
    // ordinary margin where that reaches further.
    if (overlay_.influence && !overlay_.influence->empty())
        bounds_.setBottom(
            std::max(bounds_.bottom(),
                     joints.bottom() + influenceBelow * double(1 + overlay_.influence->size())));
}

// True also for a mechanism that only turns joints; swingsJoints is the narrower test, for
// displacements that can be drawn.
bool SketchDrawing::showsMechanism() const
{
    return overlay_.mechanism.has_value() || !overlay_.turning.empty();
}

bool SketchDrawing::showsDiagram() const
{
    using Diagram = SketchView::Overlay::Diagram;
    // forces() comes first, so no diagram is shown from results whose sizes do not fit the sketch.
    // The deflected shape then needs displacements, while the other diagrams need a frame.
    if (!forces() || overlay_.diagram == Diagram::None)
        return false;
    return overlay_.diagram == Diagram::Shape ? overlay_.moves.has_value()
                                              : sketch_.kind == StructureKind::Frame;
}

bool SketchDrawing::swingsJoints() const
{
    // This has to hold before displaced is called, which reads the mechanism by joint number
    // without a test of its own.
    return overlay_.mechanism && overlay_.mechanism->size() == sketch_.joints.size();
}

void SketchDrawing::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    // The view's colours and lettering, into its cache too (painted without a widget); a
    // picture's own, black on white.
    const QWidget *widget = picture_ ? nullptr : &view_;
    const DrawingColours colours = drawingColours(widget ? &widget->palette() : nullptr);
    const auto &joints = sketch_.joints;
    // Where a grid step is a few pixels, the drawing is a texture: thin lines and bare
    // points show it as well, at a fraction of the cost of wide strokes and dots.
    const bool fine =
        option->levelOfDetailFromTransform(painter->worldTransform()) >= fineFromPixels;
    const Stressed *stressed = overlay_.stressed ? &*overlay_.stressed : nullptr;
    // Smooth edges cost most of a repaint; a sketch of many members is drawn without them,
    // within a frame.
    painter->setRenderHint(QPainter::Antialiasing, sketch_.members.size() <= smoothMembers);
    // The members are drawn in one way out of four: deflected shape, diagram, coloured forces, or
    // plain lines when there are no forces that fit the sketch.
    if (showsDiagram() && overlay_.diagram == SketchView::Overlay::Diagram::Shape) {
        drawShape(painter, colours, fine, widget ? widget->font() : QFont());
    } else if (showsDiagram()) {
        drawDiagram(painter, colours, fine, widget ? widget->font() : QFont());
    } else if (forces()) {
        drawForces(painter, colours, fine, widget ? widget->font() : QFont());
    } else {
        // Collected into two lists so that each pen needs a single drawLines call; the stressed
        // members come second and stay on top where lines cross.
        QList<QLineF> plain, carrying;
        for (std::size_t i = 0; i < sketch_.members.size(); ++i) {
            const Member &m = sketch_.members[i];
            (stressed && stressed->members[i] ? carrying : plain)
                << QLineF(scenePoint(joints[m.a]), scenePoint(joints[m.b]));
        }
        painter->setPen(cosmetic(painter, colours.member, fine ? 4 : 1));
        painter->drawLines(plain);
        painter->setPen(cosmetic(painter, colours.stressed, fine ? 6 : 2));
        painter->drawLines(carrying);
    }
    // Without a brush the supports' triangles and wheels stay outlines, whatever the member
    // drawing before them left set.
    painter->setBrush(Qt::NoBrush);
    for (std::size_t i = 0; i < sketch_.supports.size(); ++i) {
        const Support &s = sketch_.supports[i];
        const bool carries = stressed && stressed->supports[i];
        painter->setPen(carries ? cosmetic(painter, colours.stressed, 3)
                                : cosmetic(painter, colours.ink, 1.5));
        painter->save();
        // The translation must come before the rotation, so that the symbol turns about its own
        // joint and not about the scene's origin. Neither changes the scale, so the pen set above
        // keeps its width.
        painter->translate(scenePoint(joints[s.joint]));
        painter->rotate(supportAngle(sketch_, s));
        painter->drawPath(supportPath(s));
        painter->restore();
    }
    if (swingsJoints()) {
        QList<QLineF> shape;
        for (const Member &m : sketch_.members)
            shape << QLineF(displaced(m.a), displaced(m.b));
        painter->setPen(cosmetic(painter, colours.mechanism, 2, Qt::DashLine));
        painter->drawLines(shape);
        QPolygonF moved;
        for (std::size_t j = 0; j < joints.size(); ++j)
            moved << displaced(j);
        dots(painter, moved, 0.06, colours.mechanism, colours.mechanism);
    }
    // A mechanism that only turns joints (or freed member ends) is drawn as the turning.
    painter->setPen(cosmetic(painter, colours.mechanism, 2));
    for (std::size_t at : overlay_.turning) {
        if (at < joints.size())
            turningArrow(painter, scenePoint(joints[at]), 0.35, 1);
    }
    drawLoads(painter, colours, fine, widget ? widget->font() : QFont());
    drawInfluence(painter, colours, fine, widget ? widget->font() : QFont());
    if (overlay_.numbers && fine)
        drawNumbers(painter, colours, widget ? widget->font() : QFont());
    painter->setPen(cosmetic(painter, colours.ink, 2));
    // Filled with the paper's colour to hide the member lines that meet at the hinge. The joint's
    // dot, of radius 0.12, comes later and leaves the circle of radius 0.2 visible as a ring.
    painter->setBrush(colours.paper);
    for (std::size_t at : sketch_.hinges)
        painter->drawEllipse(scenePoint(joints[at]), 0.2, 0.2);
    // What the select tool has chosen, in the palette's highlight.
    if (!overlay_.selectedMembers.empty() || !overlay_.selectedJoints.empty()) {
        QList<QLineF> chosenMembers;
        for (std::size_t i : overlay_.selectedMembers) {
            // A selected number past the end of the sketch's members is passed over, as one past
            // the joints is below.
            if (i < sketch_.members.size())
                chosenMembers << QLineF(scenePoint(joints[sketch_.members[i].a]),
                                        scenePoint(joints[sketch_.members[i].b]));
        }
        painter->setPen(cosmetic(painter, colours.selected, 3));
        painter->drawLines(chosenMembers);
        // A halo under each chosen joint, stamped as the joints are.
        QPolygonF chosenJoints;
        for (std::size_t j : overlay_.selectedJoints) {
            if (j < joints.size())
                chosenJoints << scenePoint(joints[j]);
        }
        dots(painter, chosenJoints, 2 * jointRadius, colours.selected, colours.selected);
    }
    QPolygonF at;
    for (const Joint &joint : joints)
        at << scenePoint(joint);
    // Too small a scale for dots falls back to plain points, whose size comes from the pen alone.
    if (fine) {
        dots(painter, at, jointRadius, colours.jointRim, colours.joint);
    } else {
        painter->setPen(cosmetic(painter, colours.jointRim, 2));
        painter->drawPoints(at);
    }
    // These come after the joints, so that suggestions and marks are not hidden by the dots; the
    // chosen joint is painted last, over its ordinary dot.
    drawSuggestion(painter, colours);
    drawMarks(painter, widget ? widget->font() : QFont());
    if (overlay_.chosen && *overlay_.chosen < joints.size())
        dots(painter, QPolygonF{scenePoint(joints[*overlay_.chosen])}, jointRadius, colours.ink,
             colours.chosen);
}

void SketchDrawing::drawSuggestion(QPainter *painter, const DrawingColours &colours) const
{
    const auto &joints = sketch_.joints;
    const QPen dashed = cosmetic(painter, colours.ink, 2, Qt::DashLine);
    const auto drawSupport = [&](const Support &s) {
        painter->save();
        painter->translate(scenePoint(joints[s.joint]));
        painter->rotate(supportAngle(sketch_, s));
        painter->drawPath(supportPath(s));
        painter->restore();
    };
    const auto cross = [&](QPointF at, double arm = 0.25) {
        painter->drawLine(at + QPointF(-arm, -arm), at + QPointF(arm, arm));
        painter->drawLine(at + QPointF(-arm, arm), at + QPointF(arm, -arm));
    };
    painter->setPen(dashed);
    painter->setBrush(Qt::NoBrush);
    // An addition is either a member or a support, told apart by isMember; one that names joints
    // the sketch does not have is not drawn.
    if (const auto &a = overlay_.addition) {
        if (a->isMember && a->member.a < joints.size() && a->member.b < joints.size())
            painter->drawLine(scenePoint(joints[a->member.a]), scenePoint(joints[a->member.b]));
        else if (!a->isMember && a->support.joint < joints.size())
            drawSupport(a->support);
    }
    const auto &r = overlay_.release;
    // The small crosses on removable members below depend on a release being present, not just on
    // the removable list.
    if (!r)
        return;
    painter->setPen(cosmetic(painter, colours.ink, 1));
    // Bounded by both lengths, so a list shorter or longer than the members is read no further
    // than both reach.
    for (std::size_t i = 0; i < overlay_.removable.size() && i < sketch_.members.size(); ++i) {
        const Member &m = sketch_.members[i];
        if (overlay_.removable[i])
            cross((scenePoint(joints[m.a]) + scenePoint(joints[m.b])) / 2, 0.12);
    }
    painter->setPen(dashed);
    switch (r->what) {
    case Release::What::Member:
        if (r->index < sketch_.members.size()) {
            const Member &m = sketch_.members[r->index];
            cross((scenePoint(joints[m.a]) + scenePoint(joints[m.b])) / 2);
        }
        break;
    case Release::What::Support:
        if (r->index < sketch_.supports.size()) {
            // A release that leaves a weaker support shows that support dashed over the present
            // one; with nothing left, the symbol is crossed out 0.4 below the joint.
            if (r->becomes)
                drawSupport(*r->becomes);
            else
                cross(scenePoint(joints[sketch_.supports[r->index].joint]) + QPointF(0, 0.4));
        }
        break;
    case Release::What::Hinge:
        // For a hinge the index is a joint's number, not a position in the sketch's list of
        // hinges. The circle of 0.3 clears a drawn hinge's 0.2.
        if (r->index < joints.size())
            painter->drawEllipse(scenePoint(joints[r->index]), 0.3, 0.3);
        break;
    }
}

bool SketchDrawing::hasLoads() const
{
    return !sketch_.loads.empty() || !sketch_.memberLoads.empty() || hasImposed(sketch_);
}

const Statics *SketchDrawing::forces() const
{
    // Results are matched to the sketch by their counts, one force for each member and one
    // reaction for each support; otherwise the caller gets null and draws as if nothing had been
    // solved.
    const auto &f = overlay_.forces;
    return f && f->forces.size() == sketch_.members.size() &&
                   f->reactions.size() == sketch_.supports.size()
               ? &*f
               : nullptr;
}

void SketchDrawing::drawMarks(QPainter *painter, const QFont &font) const
{
    const auto &joints = sketch_.joints;
    if (overlay_.ringed && *overlay_.ringed < joints.size()) {
        painter->setPen(cosmetic(painter, QColor(0xcf, 0x22, 0x2e), 3));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(scenePoint(joints[*overlay_.ringed]), 0.55, 0.55);
    }
    if (overlay_.marks.empty())
        return;
    // Kept before the transform is reset, since the marks' places are found in grid units and
    // mapped by it, while the discs and signs are sized by the font in pixels.
    const QTransform toPixels = painter->worldTransform();
    painter->save();
    painter->setWorldTransform(QTransform());
    QFont bold = font;
    bold.setBold(true);
    painter->setFont(bold);
    const double across = QFontMetricsF(bold).height() + 4;
    for (const SketchView::Overlay::Mark &mark : overlay_.marks) {
        QPointF at;
        if (mark.of == AnswerOf::Member && mark.index < sketch_.members.size()) {
            const Member &m = sketch_.members[mark.index];
            const QPointF a = scenePoint(joints[m.a]), b = scenePoint(joints[m.b]), d = b - a;
            const double length = std::hypot(d.x(), d.y());
            // In the scene, with y down, (d.y, -d.x) points to the left of a → b: for a member
            // running right, d / length = (1, 0) gives (0, -0.45), above its middle.
            at = (a + b) / 2 + QPointF(d.y(), -d.x()) / length * 0.45;
        } else if (mark.of == AnswerOf::Support && mark.index < sketch_.supports.size()) {
            at = scenePoint(joints[sketch_.supports[mark.index].joint]) + QPointF(0.6, 0.9);
        } else if (mark.of == AnswerOf::Joint && mark.index < joints.size()) {
            at = scenePoint(joints[mark.index]) + QPointF(-0.6, -0.6);
        } else {
            // A mark for an element the sketch does not have is dropped without touching the
            // others.
            continue;
        }
        // The colours carry no alpha, which QColor's constructor from a QRgb ignores, making them
        // opaque. A verdict used in a mark needs its row here, because the search below is
        // dereferenced directly.
        static constexpr struct {
            Verdict verdict;
            QRgb colour;
            const char16_t *sign;
        } looks[] = {{Verdict::Right, 0x1a7f37, u"✓"},
                     {Verdict::Coarse, 0x0969da, u"≈"},
                     {Verdict::Sign, 0xbc4c00, u"±"},
                     {Verdict::Wrong, 0xcf222e, u"✗"}};
        const auto &look = *std::find_if(std::begin(looks), std::end(looks),
                                         [&](const auto &l) { return l.verdict == mark.verdict; });
        const QPointF centre = toPixels.map(at);
        const QRectF disc(centre - QPointF(across / 2, across / 2), QSizeF(across, across));
        painter->setPen(QPen(Qt::white, 1.5));
        painter->setBrush(QColor(look.colour));
        painter->drawEllipse(disc);
        painter->setPen(Qt::white);
        painter->drawText(disc, Qt::AlignCenter, QString::fromUtf16(look.sign));
    }
    painter->restore();
}

void SketchDrawing::drawNumbers(QPainter *painter, const DrawingColours &colours,
                                const QFont &font) const
{
    std::vector<std::pair<QPointF, QString>> labels;
    for (std::size_t j = 0; j < sketch_.joints.size(); ++j)
        labels.emplace_back(scenePoint(sketch_.joints[j]) + QPointF(0.45, -0.45),
                            QString::number(j));
    for (std::size_t i = 0; i < sketch_.members.size(); ++i) {
        const Member &m = sketch_.members[i];
        const QPointF a = scenePoint(sketch_.joints[m.a]), b = scenePoint(sketch_.joints[m.b]);
        const QPointF d = b - a;
        const double length = std::hypot(d.x(), d.y());
        if (length == 0)
            continue;
        // Subtracting the left-hand normal puts the number on the right of a → b. A member from
        // (0, 0) to (6, 0) in the scene gets its label at (2, 0.4), away from the middle, where
        // misfits and crosses go.
        labels.emplace_back(a + d / 3 - QPointF(d.y(), -d.x()) / length * 0.4,
                            QStringLiteral("[%1]").arg(i));
    }
    // At the labels' size: a page's must be read on paper.
    text(painter, labels, font, colours.mechanism, colours.paper);
}

void SketchDrawing::text(QPainter *painter, const std::vector<std::pair<QPointF, QString>> &labels,
                         const QFont &font, const QColor &colour, const QColor &paper)
{
    // Same scheme as the marks: centres are mapped through the saved transform, then boxes are
    // laid out in pixels. A text 20 wide and 14 high centred on (100, 50) fills a box of 24 by 14
    // from (88, 43).
    const QTransform toPixels = painter->worldTransform();
    painter->save();
    painter->setWorldTransform(QTransform());
    painter->setFont(font);
    painter->setPen(colour);
    const QFontMetricsF metrics(font);
    for (const auto &[at, label] : labels) {
        const QPointF centre = toPixels.map(at);
        const QSizeF box(metrics.horizontalAdvance(label) + 4, metrics.height());
        const QRectF place(centre - QPointF(box.width() / 2, box.height() / 2), box);
        // Box and text are painted label by label, so where two overlap the later one covers the
        // earlier.
        painter->fillRect(place, paper);
        paintText(painter, place, Qt::AlignCenter, false, label, font);
    }
    painter->restore();
}

void SketchDrawing::drawLoads(QPainter *painter, const DrawingColours &colours, bool fine,
                              const QFont &font) const
{
    if (!hasLoads())
        return;
    painter->setPen(cosmetic(painter, colours.load, 2));
    painter->setBrush(Qt::NoBrush);
    std::vector<std::pair<QPointF, QString>> labels;
    // Drops the minus sign, because the arrow's direction already shows it.
    const auto size = [](const Number &n) {
        const QString text = QString::fromStdString(n.text);
        return text.startsWith(u'-') ? text.mid(1) : text;
    };
    const auto sign = [](const Number &n) { return n.text.starts_with('-') ? -1.0 : 1.0; };
    // A part's size as one load wrote it, or its sum's (approximate past its bound).
    const auto sized = [&](const Amount &sum, const Number *written) {
        if (written)
            return size(*written);
        const Amount positive = sum.value() < 0 ? sum.negated() : sum;
        return QString::fromStdString(positive.exact() ? exactText(positive)
                                                       : "≈ " + decimalText(positive));
    };
    for (const JointLoad &load : jointLoads_) {
        const QPointF at = scenePoint(sketch_.joints[load.joint]);
        // The number is the component's place in load.written: 0 for x, 1 for y, and 2 for the
        // moment below. The y axis is (0, -1), as a positive force points up the screen.
        for (auto [part, along, k] :
             {std::tuple(&load.x, QPointF(1, 0), 0), std::tuple(&load.y, QPointF(0, -1), 1)}) {
            // Loads on a joint that cancel out leave a component of zero, which gets neither arrow
            // nor label.
            if (!*part || (*part)->value() == 0)
                continue;
            const QPointF direction = along * ((*part)->value() < 0 ? -1.0 : 1.0),
                          tail = at - direction * loadLength;
            // The head stops at the rim of the joint's dot. A y component of -10 on a joint at (2,
            // -3) points down: its tail is at (2, -4.2), its head at (2, -3.12), and "10 kN"
            // stands at (2, -4.5).
            arrow(painter, tail, at - direction * jointRadius);
            labels.emplace_back(tail - direction * 0.3,
                                sized(**part, load.written[k]) + QStringLiteral(" kN"));
        }
        if (load.m && load.m->value() != 0) {
            // Three quarters of a circle, the head showing the sense.
            const double radius = 0.45;
            turningArrow(painter, at, radius, load.m->value() < 0 ? -1.0 : 1.0);
            labels.emplace_back(at + QPointF(0, radius + 0.45), // below: forces come from above
                                sized(*load.m, load.written[2]) + QStringLiteral(" kN·m"));
        }
    }
    for (const MemberLoad &load : sketch_.memberLoads) {
        const Member &m = sketch_.members[load.member];
        const QPointF a = scenePoint(sketch_.joints[m.a]), b = scenePoint(sketch_.joints[m.b]);
        const QPointF d = b - a;
        const double length = std::hypot(d.x(), d.y());
        // A member of no length has no normal to divide out, and a zero load has no direction to
        // show.
        if (length == 0 || valueOf(load.w) == 0)
            continue;
        // The load's direction on the drawing (y down): to the left of a → b, or along an
        // axis.
        QPointF towards = load.direction == LoadDirection::Normal ? QPointF(d.y(), -d.x()) / length
                          : load.direction == LoadDirection::Y    ? QPointF(0, -1)
                                                                  : QPointF(1, 0);
        towards *= sign(load.w);
        constexpr int arrows = 5;
        const QPointF back = towards * (loadLength * 0.6);
        // Five intervals make six arrows, one on each end: along a member 10 long they land at 0,
        // 2, 4, 6, 8 and 10.
        for (int k = 0; k <= arrows; ++k) {
            const QPointF on = a + d * (double(k) / arrows);
            arrow(painter, on - back, on);
        }
        painter->drawLine(QLineF(a - back, b - back));
        // The label lies beyond the line that joins the tails, 0.72 + 0.3 = 1.02 units from the
        // member, on the side the load comes from.
        labels.emplace_back((a + b) / 2 - back - towards * 0.3,
                            size(load.w) + QStringLiteral(" kN/m"));
    }
    // A settlement under its support, a misfit beside its member's middle, as written.
    for (const Support &s : sketch_.supports) {
        if (s.settlement.empty())
            continue;
        QStringList parts;
        for (const Number &n : s.settlement)
            parts << QString::fromStdString(n.text);
        // Settlement values keep their signs, as no arrow shows them; one value stands bare,
        // several are put in brackets.
        labels.emplace_back(
            scenePoint(sketch_.joints[s.joint]) + QPointF(0, 1.4),
            QStringLiteral("Δ = ") +
                (parts.size() == 1 ? parts[0] : u'(' + parts.join(QStringLiteral(", ")) + u')'));
    }
    for (const Misfit &misfit : sketch_.misfits) {
        const Member &m = sketch_.members[misfit.member];
        const QPointF a = scenePoint(sketch_.joints[m.a]), b = scenePoint(sketch_.joints[m.b]);
        const QPointF d = b - a;
        const double length = std::hypot(d.x(), d.y());
        if (length == 0)
            continue;
        QStringList parts;
        if (misfit.lengthening)
            parts << QStringLiteral("δ = ") + QString::fromStdString(misfit.lengthening->text) +
                         QStringLiteral(" m");
        if (misfit.curvature)
            parts << QStringLiteral("κ = ") + QString::fromStdString(misfit.curvature->text) +
                         QStringLiteral(" 1/m");
        // On the right of a → b, where the member loads do not go.
        labels.emplace_back((a + b) / 2 - QPointF(d.y(), -d.x()) / length * 0.5,
                            parts.join(QStringLiteral("، ")));
    }
    // The arrows are drawn at any zoom; the labels are left out when a grid step is too small to
    // read them by.
    if (fine)
        text(painter, labels, font, colours.load, colours.paper);
}

void SketchDrawing::turningArrow(QPainter *painter, QPointF at, double radius, double sense)
{
    const QRectF round(at - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    // drawArc counts in sixteenths of a degree from three o'clock, positive counterclockwise, so
    // the span is 4320 or -4320.
    painter->drawArc(round, 0, int(16 * 270 * sense));
    const double end = 270 * sense * std::numbers::pi / 180;
    // Counterclockwise the arc ends at 270 degrees, straight below the centre; clockwise it ends
    // straight above. In both cases the tangent works out to (0.25, 0), so the head points right.
    const QPointF head = at + QPointF(std::cos(end), -std::sin(end)) * radius;
    const QPointF tangent = QPointF(-std::sin(end), -std::cos(end)) * sense * 0.25;
    arrow(painter, head - tangent, head);
}

void SketchDrawing::dots(QPainter *painter, const QPolygonF &centres, double radius,
                         const QColor &rim, const QColor &fill)
{
    const QTransform toPixels = painter->worldTransform();
    const qreal ratio = painter->device()->devicePixelRatioF();
    // Takes the horizontal scale as the scale, so the view must not be rotated. At 40 pixels to a
    // unit a radius of 0.12 gives 9.6 + 3 = 12.6 across, in an image 15 pixels wide.
    const double across = 2 * radius * toPixels.m11() + 3;
    const int side = int(std::ceil(across)) + 2;
    QImage dot(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
    dot.setDevicePixelRatio(ratio);
    dot.fill(Qt::transparent);
    {
        // The inner block ends this painter before the image is copied from. The 0.75 taken off
        // the radius is half the rim's width, so the rim's outer edge meets the full diameter.
        QPainter draw(&dot);
        draw.setRenderHint(QPainter::Antialiasing);
        draw.setPen(QPen(rim, 1.5));
        draw.setBrush(fill);
        draw.drawEllipse(QPointF(side / 2.0, side / 2.0), across / 2 - 0.75, across / 2 - 0.75);
    }
    painter->save();
    painter->setWorldTransform(QTransform());
    for (const QPointF &centre : centres)
        painter->drawImage(toPixels.map(centre) - QPointF(side / 2.0, side / 2.0), dot);
    painter->restore();
}

QPointF SketchDrawing::displaced(std::size_t j) const
{
    const auto [dx, dy] = (*overlay_.mechanism)[j];
    // The displacement is in grid directions, so dy changes sign for the scene: (1, 2) at a swing
    // of 0.5 moves the joint by (0.5, -1).
    return scenePoint(sketch_.joints[j]) + QPointF(dx, -dy) * swing_;
}

void SketchDrawing::setSwing(double swing)
{
    // A repaint is enough, since the bounds already cover both extremes; a swing beyond -1 to 1
    // would draw outside them.
    swing_ = swing;
    update();
}

void SketchDrawing::setPicture(bool picture)
{
    picture_ = picture;
    // A cached item is painted into a pixmap first, which would put pixels instead of vectors in a
    // picture. The cache is in use only after a call with false, as a new QGraphicsItem starts
    // without one.
    setCacheMode(picture ? NoCache : DeviceCoordinateCache);
}

} // namespace frames
