// SPDX-License-Identifier: GPL-3.0-or-later
#include "SketchView.h"

#include "TextPaths.h"
#include "diagram.h"
#include "moves.h"
#include "number.h"

#include "Look.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace frames {
namespace {

constexpr double jointRadius = 0.12;       // grid units
constexpr double loadLength = 1.2;         // a load's arrow, grid units
constexpr int nearPixels = 10;             // how close a press must be to take a joint or member
constexpr std::size_t smoothMembers = 300; // drawn with smooth edges up to so many members
// A grid step of fewer pixels draws members and joints thin, not in full.
constexpr double fineFromPixels = 6;

QPointF scenePoint(Joint joint)
{
    return {double(joint.x), -double(joint.y)}; // the grid's y goes up, the scene's down
}

// A pen whose width is in the screen's pixels at any zoom, times its pixel ratio, so that lines
// keep their weight at 200 %.
QPen cosmetic(const QPainter *painter, const QColor &colour, double width,
              Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(colour, width * painter->device()->devicePixelRatioF(), style, Qt::RoundCap,
             Qt::RoundJoin);
    if (paintsSvg(painter)) {
        // An SVG's readers draw "non-scaling" strokes under a large transform as blobs: the
        // width goes in the drawing's own units instead.
        const QTransform &t = painter->worldTransform();
        const double w = width / std::sqrt(std::abs(t.determinant()));
        pen.setWidthF(w);
        // Qt's SVG writes a dash pattern as it is given, where SVG takes it in the drawing's
        // units, not the pen's width: given so, the dashes are as long as on the screen.
        if (style == Qt::DashLine)
            pen.setDashPattern({4 * w, 2 * w});
        return pen;
    }
    pen.setCosmetic(true);
    return pen;
}

// A support's symbol under its joint, in grid units: a triangle, on wheels for a roller (turned
// to its normal), on a hatched ground for a fixed support.
// A support's symbol as a textbook draws it, the joint at (0, 0) and the ground below (+y): a
// pin's triangle on hatched ground, a roller's on two wheels over a ground line, a fixed
// support's clamp: a wall through the joint, hatched behind. Large enough to be seen beside the
// joint's dot.
QPainterPath supportPath(const Support &support)
{
    QPainterPath path;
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
        hatch(0.02, -0.31, 0.45);
        return path;
    }
    path.moveTo(0, 0);
    path.lineTo(-0.27, 0.42);
    path.lineTo(0.27, 0.42);
    path.closeSubpath();
    if (support.type == SupportType::Roller) {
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

// How a support's symbol is turned: a roller stands on its normal (the default (0, 1)
// upright), a fixed support's wall across its members, behind them; a pin upright.
double supportAngle(const Sketch &sketch, const Support &support)
{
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
        along += d / std::hypot(d.x(), d.y());
    }
    if (std::hypot(along.x(), along.y()) < 1e-9)
        return 0;
    return std::atan2(along.x(), -along.y()) * 180 / M_PI;
}

// A straight arrow, its head at `to` (grid units).
void arrow(QPainter *painter, QPointF from, QPointF to)
{
    painter->drawLine(QLineF(from, to));
    const QLineF back(to, from);
    const double length = std::min(0.25, back.length() / 2);
    for (double turn : {25.0, -25.0}) {
        QLineF barb = back;
        barb.setLength(length);
        barb.setAngle(back.angle() + turn);
        painter->drawLine(barb);
    }
}

} // namespace

SketchView::SketchView(QWidget *parent) : QGraphicsView(parent)
{
    scene_.setItemIndexMethod(QGraphicsScene::NoIndex); // presses are found from the sketch
    setScene(&scene_);
    setRenderHint(QPainter::Antialiasing);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setDragMode(QGraphicsView::NoDrag);
    setLayoutDirection(Qt::LeftToRight); // a drawing has no reading order
    scale(40, 40);
    setSceneRect(-20, -15, 40, 30);
    setMouseTracking(true);
    connect(&swingTimer_, &QTimer::timeout, this, &SketchView::swing);
}

void SketchView::draw(const Sketch &sketch, Overlay overlay)
{
    previewing_ = false;
    sketch_ = sketch;
    overlay_ = std::move(overlay);
    redraw();
}

namespace {

// The whole drawing as one item that paints straight from the sketch: a sketch of hundreds of
// joints is redrawn within a frame, where an item for each element (or a path of them, which Qt
// strokes whole to find its outline) would not be.
class Drawing : public QGraphicsItem {
public:
    Drawing(const Sketch &sketch, const SketchView::Overlay &overlay, const QWidget &view)
        : sketch_(sketch), overlay_(overlay), view_(view), jointLoads_(loadsByJoint(sketch))
    {
        // Every point drawn, by its extremes (a united QRectF would drop the empty rectangles of
        // single points).
        QPolygonF points;
        for (std::size_t j = 0; j < sketch_.joints.size(); ++j) {
            points << scenePoint(sketch_.joints[j]);
            if (swingsJoints()) { // either way the swing takes it
                points << displaced(j) << 2 * scenePoint(sketch_.joints[j]) - displaced(j);
            }
        }
        // Room for symbols, and for the loads' arrows and values beyond the joints, and for a
        // deflected shape, its largest displacement a tenth of the drawing's size.
        const QRectF joints = points.boundingRect();
        const double room = (hasLoads() ? loadLength + 2 : 0.6) +
                            (overlay_.moves ? 0.1 * std::max(joints.width(), joints.height()) : 0);
        bounds_ = joints.adjusted(-room, -room, room, room);
        if (overlay_.influence && !overlay_.influence->empty())
            bounds_.setBottom(std::max(
                bounds_.bottom(),
                joints.bottom() + influenceBelow * double(1 + overlay_.influence->size())));
    }

    QRectF boundingRect() const override { return bounds_; }
    bool showsMechanism() const
    {
        return overlay_.mechanism.has_value() || !overlay_.turning.empty();
    }
    bool showsForces() const { return forces() != nullptr; }
    bool showsDiagram() const
    {
        using Diagram = SketchView::Overlay::Diagram;
        if (!forces() || overlay_.diagram == Diagram::None)
            return false;
        return overlay_.diagram == Diagram::Shape ? overlay_.moves.has_value()
                                                  : sketch_.kind == StructureKind::Frame;
    }
    bool swingsJoints() const
    {
        return overlay_.mechanism && overlay_.mechanism->size() == sketch_.joints.size();
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *) override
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
        if (showsDiagram() && overlay_.diagram == SketchView::Overlay::Diagram::Shape) {
            drawShape(painter, colours, fine, widget ? widget->font() : QFont());
        } else if (showsDiagram()) {
            drawDiagram(painter, colours, fine, widget ? widget->font() : QFont());
        } else if (forces()) {
            drawForces(painter, colours, fine, widget ? widget->font() : QFont());
        } else {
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
        painter->setBrush(Qt::NoBrush);
        for (std::size_t i = 0; i < sketch_.supports.size(); ++i) {
            const Support &s = sketch_.supports[i];
            const bool carries = stressed && stressed->supports[i];
            painter->setPen(carries ? cosmetic(painter, colours.stressed, 3)
                                    : cosmetic(painter, colours.ink, 1.5));
            painter->save();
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
        painter->setBrush(colours.paper);
        for (std::size_t at : sketch_.hinges)
            painter->drawEllipse(scenePoint(joints[at]), 0.2, 0.2);
        // What the select tool has chosen, in the palette's highlight.
        if (!overlay_.selectedMembers.empty() || !overlay_.selectedJoints.empty()) {
            QList<QLineF> chosenMembers;
            for (std::size_t i : overlay_.selectedMembers) {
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
        if (fine) {
            dots(painter, at, jointRadius, colours.jointRim, colours.joint);
        } else {
            painter->setPen(cosmetic(painter, colours.jointRim, 2));
            painter->drawPoints(at);
        }
        drawSuggestion(painter, colours);
        drawMarks(painter, widget ? widget->font() : QFont());
        if (overlay_.chosen && *overlay_.chosen < joints.size())
            dots(painter, QPolygonF{scenePoint(joints[*overlay_.chosen])}, jointRadius, colours.ink,
                 colours.chosen);
    }

private:
    // A suggestion dashed in the ink's colour: the member or support it adds, the support a
    // release leaves or the hinge it adds; what a release takes away crossed out.
    void drawSuggestion(QPainter *painter, const DrawingColours &colours) const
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
        if (const auto &a = overlay_.addition) {
            if (a->isMember && a->member.a < joints.size() && a->member.b < joints.size())
                painter->drawLine(scenePoint(joints[a->member.a]), scenePoint(joints[a->member.b]));
            else if (!a->isMember && a->support.joint < joints.size())
                drawSupport(a->support);
        }
        const auto &r = overlay_.release;
        if (!r)
            return;
        painter->setPen(cosmetic(painter, colours.ink, 1));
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
                if (r->becomes)
                    drawSupport(*r->becomes);
                else
                    cross(scenePoint(joints[sketch_.supports[r->index].joint]) + QPointF(0, 0.4));
            }
            break;
        case Release::What::Hinge:
            if (r->index < joints.size())
                painter->drawEllipse(scenePoint(joints[r->index]), 0.3, 0.3);
            break;
        }
    }

    bool hasLoads() const
    {
        return !sketch_.loads.empty() || !sketch_.memberLoads.empty() || hasImposed(sketch_);
    }

    // The forces found for the sketch drawn, if any.
    const Statics *forces() const
    {
        const auto &f = overlay_.forces;
        return f && f->forces.size() == sketch_.members.size() &&
                       f->reactions.size() == sketch_.supports.size()
                   ? &*f
                   : nullptr;
    }

    // Each member in the colour of tension or compression, wider as it carries more (a member
    // of zero force thin and grey, where the forces are exact), and on a sketch small enough to
    // read them, its axial force along it and each support's reaction as arrows onto it.
    void drawForces(QPainter *painter, const DrawingColours &colours, bool fine,
                    const QFont &font) const
    {
        const Statics &statics = *forces();
        double largest = 0;
        for (const MemberForces &f : statics.forces)
            largest = std::max(largest, std::abs(f.axial.value()));
        constexpr std::size_t mostLabels = 200;
        const bool labelled =
            fine && sketch_.members.size() + sketch_.supports.size() <= mostLabels;
        std::vector<std::pair<QPointF, QString>> labels;
        for (const MemberForces &f : statics.forces) {
            const Member &m = sketch_.members[f.member];
            const QLineF line(scenePoint(sketch_.joints[m.a]), scenePoint(sketch_.joints[m.b]));
            const double axial = f.axial.value();
            // A frame member without axial force may still bend: only one carrying nothing at
            // all is marked as such.
            const bool pulled = !f.axial.zero();
            bool carries = pulled;
            if (f.shear) {
                for (const Amount *a :
                     {&(*f.shear)[0], &(*f.shear)[1], &(*f.moment)[0], &(*f.moment)[1]})
                    carries = carries || !a->zero();
            }
            const double share = largest > 0 ? std::abs(axial) / largest : 0;
            const QColor colour = !carries    ? colours.unloaded
                                  : !pulled   ? colours.member
                                  : axial > 0 ? colours.tension
                                              : colours.compression;
            painter->setPen(cosmetic(painter, colour, fine ? (pulled ? 2 + 5 * share : 2) : 1,
                                     carries ? Qt::SolidLine : Qt::DashLine));
            painter->drawLine(line);
            if (labelled && (pulled || !f.shear))
                labels.emplace_back(line.center(), shortText(f.axial));
        }
        if (labelled)
            drawReactions(painter, colours, statics, labels);
        text(painter, labels, font, colours.ink, colours.paper);
    }

    // The supports' reactions as arrows onto the structure, their values among the labels.
    void drawReactions(QPainter *painter, const DrawingColours &colours, const Statics &statics,
                       std::vector<std::pair<QPointF, QString>> &labels) const
    {
        painter->setPen(cosmetic(painter, colours.ink, 2));
        for (const Reaction &r : statics.reactions) {
            const QPointF at = scenePoint(sketch_.joints[r.joint]);
            for (auto [part, along] :
                 {std::pair(&r.x, QPointF(1, 0)), std::pair(&r.y, QPointF(0, -1))}) {
                const double v = part->value();
                if (part->zero())
                    continue;
                // The reaction pushes on the structure: its arrow ends at the support, below
                // or beside it, past the support's symbol.
                const QPointF direction = along * (v > 0 ? 1.0 : -1.0);
                const QPointF tail = at - direction * (loadLength + 0.75);
                arrow(painter, tail, at - direction * 0.75);
                labels.emplace_back(tail - direction * 0.3,
                                    shortText(*part, true) + QStringLiteral(" kN"));
            }
            // A fixed support's moment as a curved arrow round it, counterclockwise positive.
            if (r.m && !r.m->zero()) {
                turningArrow(painter, at, 0.75, r.m->value() > 0 ? 1 : -1);
                labels.emplace_back(at + QPointF(-1.05, -0.75),
                                    shortText(*r.m, true) + QStringLiteral(" kN·m"));
            }
        }
    }

    // One diagram of a frame's members, drawn off each member's line (N and V positive to the
    // left of a → b, M on the side its tension is), the largest value across the drawing a
    // grid step and a half off; the values at the ends and a member's largest moment written.
    void drawDiagram(QPainter *painter, const DrawingColours &colours, bool fine,
                     const QFont &font) const
    {
        using Diagram = SketchView::Overlay::Diagram;
        const Statics &statics = *forces();
        const auto valueAt = [this](const MemberDiagram &d, double t) {
            switch (overlay_.diagram) {
            case Diagram::Axial:
                return d.axial(t);
            case Diagram::Shear:
                return d.shear(t);
            default:
                return -d.moment(t); // sagging drawn on the right of a → b, its tension side
            }
        };
        constexpr int steps = 16;
        std::vector<MemberDiagram> diagrams;
        double largest = 0;
        for (const MemberForces &f : statics.forces) {
            diagrams.push_back(diagramOf(sketch_, f));
            for (int k = 0; k <= steps; ++k)
                largest = std::max(largest, std::abs(valueAt(diagrams.back(), double(k) / steps)));
        }
        const double scale = largest > 0 ? 1.5 / largest : 0;
        const bool labelled = fine && sketch_.members.size() <= 200;
        std::vector<std::pair<QPointF, QString>> labels;
        QList<QLineF> members;
        QColor fill = colours.load;
        fill.setAlphaF(0.25);
        for (std::size_t i = 0; i < statics.forces.size(); ++i) {
            const MemberForces &f = statics.forces[i];
            const Member &m = sketch_.members[f.member];
            const QPointF a = scenePoint(sketch_.joints[m.a]), b = scenePoint(sketch_.joints[m.b]);
            members << QLineF(a, b);
            const QPointF along = b - a;
            const double length = std::hypot(along.x(), along.y());
            if (length == 0)
                continue;
            // The left of a → b in the scene, whose y runs down.
            const QPointF left(along.y() / length, -along.x() / length);
            QPolygonF outline;
            outline << a;
            for (int k = 0; k <= steps; ++k) {
                const double t = double(k) / steps;
                outline << a + along * t + left * (valueAt(diagrams[i], t) * scale);
            }
            outline << b;
            painter->setPen(cosmetic(painter, colours.load, 1.5));
            painter->setBrush(fill);
            painter->drawPolygon(outline);
            if (!labelled)
                continue;
            // Exact where the results are; the axial force at b, where a load along the member
            // changes it, to four digits.
            // A moment's size alone: its diagram lies on the tension side, as a textbook's.
            const bool sizes = overlay_.diagram == Diagram::Moment;
            const auto write = [&](double t, const Amount &value) {
                if (value.zero())
                    return;
                const double off = valueAt(diagrams[i], t) * scale;
                labels.emplace_back(a + along * t + left * (off + (off < 0 ? -0.35 : 0.35)),
                                    shortText(value, sizes));
            };
            const MemberDiagram &d = diagrams[i];
            switch (overlay_.diagram) {
            case Diagram::Axial:
                write(0.2, f.axial);
                if (std::abs(d.nb - d.na) > 1e-9 * std::max(1.0, std::abs(d.na)))
                    write(0.8, Amount::approximately(d.nb));
                break;
            case Diagram::Shear:
                write(0.1, (*f.shear)[0]);
                write(0.9, (*f.shear)[1]);
                break;
            default:
                write(0, (*f.moment)[0]);
                write(1, (*f.moment)[1]);
                // The largest sagging and hogging values where they are inside the member.
                for (const Apart<MemberForces::Peak> *peak : {&f.sagging, &f.hogging}) {
                    if (!*peak)
                        continue;
                    const double t = (*peak)->at.value() / (length * gridMetres());
                    if (t > 0.01 && t < 0.99)
                        write(t, (*peak)->value);
                }
                break;
            }
        }
        painter->setBrush(Qt::NoBrush);
        painter->setPen(cosmetic(painter, colours.member, fine ? 3 : 1));
        painter->drawLines(members);
        // The reactions stay while a diagram is shown, as a textbook's figure keeps them.
        if (labelled)
            drawReactions(painter, colours, statics, labels);
        text(painter, labels, font, colours.ink, colours.paper);
    }

    // The structure displaced, faint as it stands beneath: its largest displacement drawn a
    // tenth of the drawing's size, the scale written; a frame's members as their curves.
    void drawShape(QPainter *painter, const DrawingColours &colours, bool fine,
                   const QFont &font) const
    {
        const Displacements &moves = *overlay_.moves;
        const auto &joints = sketch_.joints;
        // Scene units are grid steps, y down; displacements are in metres (or over EA or EI).
        const double metres = gridMetres();
        double largest = 0;
        for (const JointDisplacement &d : moves.joints)
            largest = std::max(largest, std::hypot(d.x.value(), d.y.value()));
        for (const Deflection &d : moves.deflections)
            largest = std::max(largest, std::abs(d.value.value()));
        QRectF extent;
        for (const Joint &j : joints)
            extent |= QRectF(scenePoint(j), QSizeF(1e-9, 1e-9));
        const double size = std::max({extent.width(), extent.height(), 1.0});
        const double scale = largest > 0 ? 0.1 * size / largest : 0; // scene units a unit
        const auto moved = [&](std::size_t j) {
            const JointDisplacement &d = moves.joints[j];
            return scenePoint(joints[j]) + QPointF(d.x.value(), -d.y.value()) * scale;
        };
        QList<QLineF> standing;
        QList<QPolygonF> shape;
        constexpr int steps = 16;
        for (std::size_t i = 0; i < sketch_.members.size(); ++i) {
            const Member &m = sketch_.members[i];
            const QPointF a = scenePoint(joints[m.a]), b = scenePoint(joints[m.b]);
            standing << QLineF(a, b);
            QPolygonF curve;
            if (i >= moves.curves.size()) {
                curve << moved(m.a) << moved(m.b);
                shape << curve;
                continue;
            }
            // The ends' displacements joined along the chord, and the bending off it.
            const std::array<double, 5> &w = moves.curves[i];
            const auto across = [&](double t) {
                return w[0] + t * (w[1] + t * (w[2] + t * (w[3] + t * w[4])));
            };
            const QPointF along = b - a;
            const double length = std::hypot(along.x(), along.y());
            const QPointF left(along.y() / length, -along.x() / length);
            const double wa = across(0), wb = across(1);
            for (int k = 0; k <= steps; ++k) {
                const double t = double(k) / steps;
                const double bent = across(t) - ((1 - t) * wa + t * wb);
                curve << a + along * t + (moved(m.a) - a) * (1 - t) + (moved(m.b) - b) * t +
                             left * (bent * scale);
            }
            shape << curve;
        }
        QColor faint = colours.member;
        faint.setAlphaF(0.35);
        painter->setPen(cosmetic(painter, faint, fine ? 3 : 1));
        painter->drawLines(standing);
        painter->setPen(cosmetic(painter, colours.load, fine ? 2.5 : 1));
        for (const QPolygonF &curve : shape)
            painter->drawPolyline(curve);
        std::vector<std::pair<QPointF, QString>> labels;
        if (scale > 0) {
            // How many times the displacements are drawn larger than the structure's metres
            // (over EA or EI: a coefficient's metres).
            const double times = scale * metres;
            labels.emplace_back(
                QPointF(extent.center().x(), extent.bottom() + 0.1 * size + 2.6),
                QStringLiteral(
                    "جابه‌جایی‌ها با مقیاس ⁦×%1⁩ رسم شده‌اند")
                    .arg(QString::fromStdString(decimalText(Amount::approximately(times), 3))));
        }
        text(painter, labels, font, colours.ink, colours.paper);
    }

    // Each answer's mark: a disc of its verdict's colour with its sign (✓ right, ≈ coarse,
    // ± sign, ✗ wrong), beside the member's middle on its right, below a support, above and
    // left of a joint; the first broken equation's joint ringed.
    void drawMarks(QPainter *painter, const QFont &font) const
    {
        const auto &joints = sketch_.joints;
        if (overlay_.ringed && *overlay_.ringed < joints.size()) {
            painter->setPen(cosmetic(painter, QColor(0xcf, 0x22, 0x2e), 3));
            painter->setBrush(Qt::NoBrush);
            painter->drawEllipse(scenePoint(joints[*overlay_.ringed]), 0.55, 0.55);
        }
        if (overlay_.marks.empty())
            return;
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
                at = (a + b) / 2 + QPointF(d.y(), -d.x()) / length * 0.45;
            } else if (mark.of == AnswerOf::Support && mark.index < sketch_.supports.size()) {
                at = scenePoint(joints[sketch_.supports[mark.index].joint]) + QPointF(0.6, 0.9);
            } else if (mark.of == AnswerOf::Joint && mark.index < joints.size()) {
                at = scenePoint(joints[mark.index]) + QPointF(-0.6, -0.6);
            } else {
                continue;
            }
            static constexpr struct {
                Verdict verdict;
                QRgb colour;
                const char16_t *sign;
            } looks[] = {{Verdict::Right, 0x1a7f37, u"✓"},
                         {Verdict::Coarse, 0x0969da, u"≈"},
                         {Verdict::Sign, 0xbc4c00, u"±"},
                         {Verdict::Wrong, 0xcf222e, u"✗"}};
            const auto &look =
                *std::find_if(std::begin(looks), std::end(looks),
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

    // Each joint's number above and right of it, each member's a third of the way from a, on
    // its right: as every message names them.
    void drawNumbers(QPainter *painter, const DrawingColours &colours, const QFont &font) const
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
            labels.emplace_back(a + d / 3 - QPointF(d.y(), -d.x()) / length * 0.4,
                                QStringLiteral("[%1]").arg(i));
        }
        // At the labels' size: a page's must be read on paper.
        text(painter, labels, font, colours.mechanism, colours.paper);
    }

    // Each influence line below the structure, a band of its own: its ordinates at the path's
    // joints straight between them, positive up, the largest a grid step and a half; each value
    // written, exact as found.
    static constexpr double influenceBelow = 4;
    void drawInfluence(QPainter *painter, const DrawingColours &colours, bool fine,
                       const QFont &font) const
    {
        if (!overlay_.influence || overlay_.influence->empty())
            return;
        double lowest = -1e300;
        for (const Joint &j : sketch_.joints)
            lowest = std::max(lowest, scenePoint(j).y());
        std::vector<std::pair<QPointF, QString>> labels;
        for (std::size_t i = 0; i < overlay_.influence->size(); ++i) {
            const InfluenceResult &line = (*overlay_.influence)[i];
            if (line.ordinates.empty())
                continue;
            const double base = lowest + influenceBelow * double(i + 1);
            double largest = 0;
            for (const InfluenceOrdinate &o : line.ordinates)
                largest = std::max(largest, std::abs(o.value.value()));
            const double scale = largest > 0 ? 1.5 / largest : 0;
            QPolygonF curve;
            for (const InfluenceOrdinate &o : line.ordinates)
                curve << QPointF(scenePoint(sketch_.joints[o.joint]).x(),
                                 base - o.value.value() * scale);
            const QLineF axis(QPointF(curve.front().x(), base), QPointF(curve.back().x(), base));
            painter->setPen(cosmetic(painter, colours.member, 1));
            painter->drawLine(axis);
            painter->setPen(cosmetic(painter, colours.load, fine ? 2.5 : 1));
            painter->drawPolyline(curve);
            labels.emplace_back(QPointF(axis.p1().x() - 1.2, base),
                                QStringLiteral("IL ⁦%1⁩").arg(i));
            if (!fine || line.ordinates.size() > 40)
                continue;
            for (std::size_t k = 0; k < line.ordinates.size(); ++k) {
                const Amount &v = line.ordinates[k].value;
                if (v.zero())
                    continue;
                labels.emplace_back(curve[qsizetype(k)] + QPointF(0, v.value() > 0 ? -0.35 : 0.35),
                                    shortText(v));
            }
        }
        text(painter, labels, font, colours.ink, colours.paper);
    }

    double gridMetres() const { return sketch_.grid ? valueOf(*sketch_.grid).get_d() : 1.0; }

    // An amount as the drawing writes it: exact as the results give it, or to at most four
    // certain digits after "≈"; unsigned for an arrow, whose direction says the sign, and for a
    // moment drawn on its tension side.
    static QString shortText(const Amount &amount, bool size = false)
    {
        QString text =
            QString::fromStdString(amount.exact() ? exactText(amount) : decimalText(amount, 4));
        if (size && text.startsWith(u'-'))
            text.remove(0, 1);
        return amount.exact() ? text : QStringLiteral("≈ ") + text;
    }

    // Texts centred on their points, at the size of the window's text whatever the zoom, on
    // the paper's colour so that the lines under them do not cross them.
    static void text(QPainter *painter, const std::vector<std::pair<QPointF, QString>> &labels,
                     const QFont &font, const QColor &colour, const QColor &paper)
    {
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
            painter->fillRect(place, paper);
            paintText(painter, place, Qt::AlignCenter, false, label, font);
        }
        painter->restore();
    }

    // The loads as on a textbook figure: an arrow onto the joint for each force component, a
    // curved arrow round it for a moment (counterclockwise positive), a row of arrows onto a
    // member for its uniform load; each with its size as written, where a grid step is
    // wide enough to read it by.
    void drawLoads(QPainter *painter, const DrawingColours &colours, bool fine,
                   const QFont &font) const
    {
        if (!hasLoads())
            return;
        painter->setPen(cosmetic(painter, colours.load, 2));
        painter->setBrush(Qt::NoBrush);
        std::vector<std::pair<QPointF, QString>> labels;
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
            for (auto [part, along, k] :
                 {std::tuple(&load.x, QPointF(1, 0), 0), std::tuple(&load.y, QPointF(0, -1), 1)}) {
                if (!*part || (*part)->value() == 0)
                    continue;
                const QPointF direction = along * ((*part)->value() < 0 ? -1.0 : 1.0),
                              tail = at - direction * loadLength;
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
            if (length == 0 || valueOf(load.w) == 0)
                continue;
            // The load's direction on the drawing (y down): to the left of a → b, or along an
            // axis.
            QPointF towards = load.direction == LoadDirection::Normal
                                  ? QPointF(d.y(), -d.x()) / length
                              : load.direction == LoadDirection::Y ? QPointF(0, -1)
                                                                   : QPointF(1, 0);
            towards *= sign(load.w);
            constexpr int arrows = 5;
            const QPointF back = towards * (loadLength * 0.6);
            for (int k = 0; k <= arrows; ++k) {
                const QPointF on = a + d * (double(k) / arrows);
                arrow(painter, on - back, on);
            }
            painter->drawLine(QLineF(a - back, b - back));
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
            labels.emplace_back(scenePoint(sketch_.joints[s.joint]) + QPointF(0, 1.4),
                                QStringLiteral("Δ = ") +
                                    (parts.size() == 1
                                         ? parts[0]
                                         : u'(' + parts.join(QStringLiteral(", ")) + u')'));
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
        if (fine)
            text(painter, labels, font, colours.load, colours.paper);
    }

    // Three quarters of a circle about the point, the head showing the sense (+1
    // counterclockwise, -1 clockwise).
    static void turningArrow(QPainter *painter, QPointF at, double radius, double sense)
    {
        const QRectF round(at - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
        painter->drawArc(round, 0, int(16 * 270 * sense));
        const double end = 270 * sense * std::numbers::pi / 180;
        const QPointF head = at + QPointF(std::cos(end), -std::sin(end)) * radius;
        const QPointF tangent = QPointF(-std::sin(end), -std::cos(end)) * sense * 0.25;
        arrow(painter, head - tangent, head);
    }

    // Round dots of the given radius (grid units) with a rim: one dot drawn once at the
    // device's scale and copied to every centre, many times cheaper than as many ellipses.
    static void dots(QPainter *painter, const QPolygonF &centres, double radius, const QColor &rim,
                     const QColor &fill)
    {
        const QTransform toPixels = painter->worldTransform();
        const qreal ratio = painter->device()->devicePixelRatioF();
        const double across = 2 * radius * toPixels.m11() + 3;
        const int side = int(std::ceil(across)) + 2;
        QImage dot(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
        dot.setDevicePixelRatio(ratio);
        dot.fill(Qt::transparent);
        {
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

    QPointF displaced(std::size_t j) const
    {
        const auto [dx, dy] = (*overlay_.mechanism)[j];
        return scenePoint(sketch_.joints[j]) + QPointF(dx, -dy) * swing_;
    }

public:
    // The share of the mechanism's displacement drawn, from -1 to 1.
    void setSwing(double swing)
    {
        swing_ = swing;
        update();
    }
    // Painted for a picture or a page: afresh, as vectors, in its own colours.
    void setPicture(bool picture)
    {
        picture_ = picture;
        setCacheMode(picture ? NoCache : DeviceCoordinateCache);
    }

private:
    double swing_ = 1;
    bool picture_ = false;

    const Sketch &sketch_;
    const SketchView::Overlay &overlay_;
    const QWidget &view_;
    QRectF bounds_;
    std::vector<JointLoad> jointLoads_; // added once a drawing, not on every paint
};

} // namespace

void SketchView::redraw()
{
    const bool legend = showsLegend();
    scene_.clear();
    auto *drawing = new Drawing(previewing_ ? moved_ : sketch_, overlay_, *viewport());
    // Painted once into a pixmap of the view's pixels, and drawn from it while only the pointer,
    // the band or the ring moves over it: a large sketch's drawing takes far longer to paint.
    drawing->setPicture(false);
    drawing_ = drawing;
    scene_.addItem(drawing_);
    // The legend lies over the drawing, where the new item's repaint may not reach.
    if (showsLegend() != legend)
        viewport()->update();
    phase_ = 0; // a new mechanism is first seen at its full swing
    swingIfShown();
    // Room to draw beyond what is there, and to pan over it.
    setSceneRect(
        drawing_->boundingRect().united(QRectF(-10, -10, 20, 20)).adjusted(-20, -20, 20, 20));
}

bool SketchView::showsMechanism() const
{
    return drawing_ && static_cast<const Drawing *>(drawing_)->showsMechanism();
}

bool SketchView::showsForces() const
{
    return drawing_ && static_cast<const Drawing *>(drawing_)->showsForces();
}

bool SketchView::showsLegend() const
{
    return showsForces() && !static_cast<const Drawing *>(drawing_)->showsDiagram();
}

void SketchView::setSelecting(bool selecting, DragRule rule)
{
    selecting_ = selecting;
    dragRule_ = std::move(rule);
}

void SketchView::setPulling(bool pulling)
{
    pulling_ = pulling;
    pullFrom_.reset();
}

void SketchView::setNote(const QStringList &lines)
{
    note_ = lines;
    viewport()->update();
}

void SketchView::scrollTo(Joint point)
{
    ensureVisible(QRectF(scenePoint(point) - QPointF(1, 1), QSizeF(2, 2)));
}

bool SketchView::showsSuggestion() const
{
    return overlay_.addition || overlay_.release;
}

QRectF SketchView::drawnArea() const
{
    return drawing_ ? drawing_->boundingRect() : QRectF(-1, -1, 2, 2);
}

void SketchView::paintPicture(QPainter *painter, const QRectF &target)
{
    auto *drawing = static_cast<Drawing *>(drawing_);
    // A picture or a page is painted afresh, in its own resolution and as vectors, not from the
    // screen's pixels.
    if (drawing) {
        drawing->setPicture(true);
        drawing->setSwing(1);
    }
    scene_.render(painter, target, drawnArea());
    if (drawing) {
        drawing->setSwing(std::cos(phase_));
        drawing->setPicture(false);
    }
}

void SketchView::changeEvent(QEvent *event)
{
    QGraphicsView::changeEvent(event);
    // The drawing's colours and lettering come from the palette and the font: its cached
    // pixels are painted again.
    if (drawing_ && (event->type() == QEvent::PaletteChange ||
                     event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        drawing_->update();
}

void SketchView::setSwinging(bool swinging)
{
    swinging_ = swinging;
    phase_ = 0;
    if (drawing_)
        static_cast<Drawing *>(drawing_)->setSwing(1);
    swingIfShown();
}

// About a swing a second and a half, at 25 steps a second: on only while a mechanism is seen,
// on a sketch small enough to be drawn smooth, whose repaints leave the event loop free.
void SketchView::swingIfShown()
{
    if (swinging_ && isVisible() && showsMechanism() && sketch_.members.size() <= smoothMembers &&
        static_cast<const Drawing *>(drawing_)->swingsJoints())
        swingTimer_.start(40);
    else
        swingTimer_.stop();
}

void SketchView::swing()
{
    phase_ = std::fmod(phase_ + 2 * std::numbers::pi / 38, 2 * std::numbers::pi);
    static_cast<Drawing *>(drawing_)->setSwing(std::cos(phase_));
}

void SketchView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    swingIfShown();
}

void SketchView::hideEvent(QHideEvent *event)
{
    QGraphicsView::hideEvent(event);
    swingTimer_.stop();
}

void SketchView::zoomIn()
{
    zoomBy(1.25);
}

void SketchView::zoomOut()
{
    zoomBy(0.8);
}

void SketchView::zoomBy(double factor)
{
    const double now = transform().m11();
    if ((factor > 1 && now > 400) || (factor < 1 && now < 2))
        return; // between a few pixels and a few hundred a grid unit
    scale(factor, factor);
}

void SketchView::fitAll()
{
    if (sketch_.joints.empty()) {
        resetTransform();
        scale(40, 40);
        centerOn(0, 0);
        return;
    }
    fitInView(drawnArea().adjusted(-1, -1, 1, 1), Qt::KeepAspectRatio);
}

QPoint SketchView::placeOf(Joint point) const
{
    return mapFromScene(scenePoint(point));
}

Joint SketchView::gridPoint(QPoint at) const
{
    const QPointF p = mapToScene(at);
    const auto clamp = [](double v) {
        return std::int64_t(std::max(-1e6, std::min(1e6, std::round(v))));
    };
    return {clamp(p.x()), clamp(-p.y())};
}

std::optional<std::size_t> SketchView::jointNear(QPoint at) const
{
    // A press anywhere in a joint's grid cell takes the joint, however far the view is zoomed.
    if (const auto onGrid = std::find(sketch_.joints.begin(), sketch_.joints.end(), gridPoint(at));
        onGrid != sketch_.joints.end())
        return std::size_t(onGrid - sketch_.joints.begin());
    std::optional<std::size_t> best;
    double bestDistance = nearPixels;
    for (std::size_t j = 0; j < sketch_.joints.size(); ++j) {
        const QPointF d = QPointF(placeOf(sketch_.joints[j]) - at);
        const double distance = std::hypot(d.x(), d.y());
        if (distance <= bestDistance) {
            best = j;
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<std::size_t> SketchView::memberNear(QPoint at) const
{
    std::optional<std::size_t> best;
    double bestDistance = nearPixels;
    for (std::size_t i = 0; i < sketch_.members.size(); ++i) {
        const QPointF a = placeOf(sketch_.joints[sketch_.members[i].a]);
        const QPointF b = placeOf(sketch_.joints[sketch_.members[i].b]);
        const QPointF ab = b - a, ap = QPointF(at) - a;
        const double length2 = QPointF::dotProduct(ab, ab);
        const double t =
            length2 > 0 ? std::clamp(QPointF::dotProduct(ap, ab) / length2, 0.0, 1.0) : 0;
        const QPointF d = QPointF(at) - (a + t * ab);
        const double distance = std::hypot(d.x(), d.y());
        if (distance <= bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void SketchView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    // Scrolling moves the pixels drawn, the legend's too: it is painted again where it stays.
    if (showsLegend())
        viewport()->update();
}

void SketchView::drawForeground(QPainter *painter, const QRectF &)
{
    const DrawingColours pointerColours = drawingColours(&palette());
    if (hovered_ && *hovered_ < sketch_.joints.size()) {
        painter->setPen(cosmetic(painter, pointerColours.ink, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(scenePoint(sketch_.joints[*hovered_]), 0.3, 0.3);
    }
    if (boxFrom_) {
        painter->save();
        painter->resetTransform();
        painter->setPen(QPen(pointerColours.ink, 1, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRect(*boxFrom_, boxTo_).normalized());
        painter->restore();
    }
    if (pullFrom_ && *pullFrom_ < sketch_.joints.size() && pointer_) {
        painter->setPen(cosmetic(painter, pointerColours.load, 2));
        arrow(painter, scenePoint(sketch_.joints[*pullFrom_]), *pointer_);
    }
    if (overlay_.chosen && *overlay_.chosen < sketch_.joints.size() && pointer_) {
        painter->setPen(cosmetic(painter, pointerColours.ink, 1.5, Qt::DashLine));
        painter->drawLine(scenePoint(sketch_.joints[*overlay_.chosen]), *pointer_);
    }
    painter->save();
    painter->resetTransform();
    if (!note_.isEmpty()) {
        // On the paper, in the lower corner the window reads from, wrapped to the drawing.
        const int margin = 8, width = viewport()->width() - 2 * margin;
        const QFontMetrics metrics(font());
        const QString text = note_.join(u'\n');
        const QRect needed = metrics.boundingRect(QRect(0, 0, width - 2 * margin, 1 << 20),
                                                  Qt::AlignRight | Qt::TextWordWrap, text);
        const QRect box(margin, viewport()->height() - needed.height() - 3 * margin, width,
                        needed.height() + 2 * margin);
        painter->fillRect(box, pointerColours.paper);
        painter->setPen(QPen(pointerColours.ink, 1));
        painter->drawRect(box);
        paintText(painter, box.adjusted(margin, margin, -margin, -margin),
                  Qt::AlignRight | Qt::AlignTop, true, text, font());
    }
    if (showsLegend())
        paintLegend(painter, viewport()->width(), palette(), font());
    painter->restore();
}

void SketchView::paintLegend(QPainter *painter, int right, const QPalette &palette,
                             const QFont &font)
{
    const DrawingColours colours = drawingColours(&palette);
    const QFontMetrics metrics(font, painter->device());
    const int row = metrics.height() + 4, sample = 2 * metrics.height(), margin = 8;
    const std::pair<QColor, QString> rows[] = {
        {colours.tension, QString::fromUtf16(u"کشش")},
        {colours.compression, QString::fromUtf16(u"فشار")},
        {colours.unloaded, QString::fromUtf16(u"بی‌نیرو")}};
    int words = 0;
    for (const auto &[colour, name] : rows)
        words = std::max(words, metrics.horizontalAdvance(name));
    // Right to left, as the window reads: the name at the right, its line before it.
    const int width = words + sample + 3 * margin;
    right -= margin;
    painter->save();
    painter->setFont(font);
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect box(right - width, margin, width, int(std::size(rows)) * row + margin);
    painter->fillRect(box, colours.paper);
    painter->setPen(QPen(colours.ink, 1));
    painter->drawRect(box);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const int y = box.top() + margin / 2 + int(i) * row;
        painter->setPen(colours.ink);
        paintText(painter, QRect(right - margin - words, y, words, row),
                  Qt::AlignRight | Qt::AlignVCenter, false, rows[i].second, font);
        painter->setPen(QPen(rows[i].first, 4, i == 2 ? Qt::DashLine : Qt::SolidLine));
        const int x = right - 2 * margin - words;
        painter->drawLine(QPoint(x - sample, y + row / 2), QPoint(x, y + row / 2));
    }
    painter->restore();
}

void SketchView::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->setRenderHint(QPainter::Antialiasing, false); // lines along the axes need none
    painter->fillRect(rect, palette().color(QPalette::Base));
    const double pixels = transform().m11();
    int step = 1;
    while (pixels * step < 8)
        step *= 5; // lines no closer than a few pixels
    // The grid faint and the axes plainer on any paper: the ink mixed into the paper.
    const QColor paper = palette().color(QPalette::Base), ink = palette().color(QPalette::Text);
    const auto mixed = [&](double share) {
        return QColor::fromRgbF(float(paper.redF() + (ink.redF() - paper.redF()) * share),
                                float(paper.greenF() + (ink.greenF() - paper.greenF()) * share),
                                float(paper.blueF() + (ink.blueF() - paper.blueF()) * share));
    };
    const QColor line = mixed(0.4);
    painter->setPen(cosmetic(painter, mixed(0.1), 0.5));
    for (double x = std::floor(rect.left() / step) * step; x <= rect.right(); x += step)
        painter->drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
    for (double y = std::floor(rect.top() / step) * step; y <= rect.bottom(); y += step)
        painter->drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    painter->setPen(cosmetic(painter, line, 1));
    painter->drawLine(QPointF(0, rect.top()), QPointF(0, rect.bottom()));
    painter->drawLine(QPointF(rect.left(), 0), QPointF(rect.right(), 0));
}

void SketchView::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::MiddleButton) {
        panning_ = true;
        panFrom_ = at;
        return;
    }
    if (event->button() == Qt::RightButton) {
        emit cancelled();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const std::optional<std::size_t> joint = jointNear(at);
    const std::optional<std::size_t> member = joint ? std::nullopt : memberNear(at);
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    if (pulling_ && joint) { // a click or a pull, as the release shows
        pullFrom_ = joint;
        pressedAt_ = at;
        return;
    }
    dragging_ = joint;
    // What a drag takes is known once the press has chosen.
    emit pressed(gridPoint(at), joint, member, extend);
    moving_.clear();
    if (selecting_ && joint && dragRule_)
        moving_ = dragRule_(*joint);
    if (selecting_ && !joint && !member) {
        boxFrom_ = at;
        boxTo_ = at;
    }
}

void SketchView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Two quick clicks on one joint (ending a member there, then starting the next) are two
    // presses, not a double click.
    mousePressEvent(event);
}

QRect SketchView::pointerArea() const
{
    QPolygonF points;
    if (pointer_)
        points << *pointer_;
    if (overlay_.chosen && *overlay_.chosen < sketch_.joints.size())
        points << scenePoint(sketch_.joints[*overlay_.chosen]);
    if (pullFrom_ && *pullFrom_ < sketch_.joints.size())
        points << scenePoint(sketch_.joints[*pullFrom_]);
    if (hovered_ && *hovered_ < sketch_.joints.size())
        points << scenePoint(sketch_.joints[*hovered_]);
    if (points.isEmpty())
        return {};
    const int margin = int(0.4 * transform().m11()) + 4; // the ring's radius and the pens
    return mapFromScene(points).boundingRect().adjusted(-margin, -margin, margin, margin);
}

void SketchView::follow(std::optional<QPoint> at)
{
    // Only what the band and the ring covered and cover now is painted again.
    const QRect before = pointerArea();
    hovered_ = at ? jointNear(*at) : std::nullopt;
    pointer_.reset();
    if (at)
        pointer_ = hovered_ ? scenePoint(sketch_.joints[*hovered_]) : scenePoint(gridPoint(*at));
    viewport()->update(before.united(pointerArea()));
    emit pointedAt(at ? std::optional(gridPoint(*at)) : std::nullopt);
}

bool SketchView::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QGraphicsView::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const auto isle = [](const QString &text) {
        return QStringLiteral("\u2066") + text + QStringLiteral("\u2069");
    };
    const auto written = [](const Amount &a) {
        return QString::fromStdString(a.exact() ? exactText(a) : "≈ " + decimalText(a, 4));
    };
    QString tip;
    if (const std::optional<std::size_t> joint = jointNear(help->pos())) {
        const Joint &j = sketch_.joints[*joint];
        tip = QStringLiteral("گره %1 (%2، %3)")
                  .arg(isle(QString::number(*joint)), isle(QStringLiteral("x = %1").arg(j.x)),
                       isle(QStringLiteral("y = %1").arg(j.y)));
        if (overlay_.moves && *joint < overlay_.moves->joints.size()) {
            const JointDisplacement &d = overlay_.moves->joints[*joint];
            const auto moved = [&](const Amount &a) {
                return QString::fromStdString(displacementText(a, overlay_.moves->unit, false));
            };
            tip += QStringLiteral("؛ جابه‌جایی %1، %2")
                       .arg(isle(QStringLiteral("u = ") + moved(d.x)),
                            isle(QStringLiteral("v = ") + moved(d.y)));
        }
    } else if (const std::optional<std::size_t> member = memberNear(help->pos())) {
        const Member &m = sketch_.members[*member];
        tip = QStringLiteral("عضو %1 (گره %2 ← گره %3)")
                  .arg(isle(QString::number(*member)), isle(QString::number(m.a)),
                       isle(QString::number(m.b)));
        if (overlay_.forces && *member < overlay_.forces->forces.size())
            tip += QStringLiteral("؛ نیروی محوری %1")
                       .arg(isle(written(overlay_.forces->forces[*member].axial) +
                                 QStringLiteral(" kN")));
        // Under a frame's diagram, its value where the pointer is along the member.
        using Diagram = Overlay::Diagram;
        const Diagram d = overlay_.diagram;
        if (overlay_.forces && *member < overlay_.forces->forces.size() &&
            sketch_.kind == StructureKind::Frame &&
            (d == Diagram::Axial || d == Diagram::Shear || d == Diagram::Moment)) {
            const QPointF a = scenePoint(sketch_.joints[m.a]), b = scenePoint(sketch_.joints[m.b]),
                          p = mapToScene(help->pos());
            const QPointF along = b - a;
            const double steps = std::hypot(along.x(), along.y()),
                         t = std::clamp(QPointF::dotProduct(p - a, along) / (steps * steps), 0.0,
                                        1.0);
            const MemberDiagram values = diagramOf(sketch_, overlay_.forces->forces[*member]);
            const auto [name, value, unit] =
                d == Diagram::Axial   ? std::tuple("N", values.axial(t), " kN")
                : d == Diagram::Shear ? std::tuple("V", values.shear(t), " kN")
                                      : std::tuple("M", values.moment(t), " kN·m");
            tip += QStringLiteral("؛ در %1 از %2: %3")
                       .arg(isle(QString::number(t * steps * gridOf(sketch_).get_d(), 'g', 3) +
                                 QStringLiteral(" m")),
                            isle(QStringLiteral("a")),
                            isle(QString::fromLatin1(name) + QStringLiteral(" ≈ ") +
                                 QString::number(std::abs(value) < 1e-12 ? 0.0 : value, 'g', 4) +
                                 QString::fromUtf8(unit)));
        }
    }
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, viewport());
    }
    return true;
}

void SketchView::leaveEvent(QEvent *event)
{
    QGraphicsView::leaveEvent(event);
    follow(std::nullopt);
}

void SketchView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    follow(at);
    if (boxFrom_) {
        const QRect before = QRect(*boxFrom_, boxTo_).normalized();
        boxTo_ = at;
        viewport()->update(
            before.united(QRect(*boxFrom_, boxTo_).normalized()).adjusted(-2, -2, 2, 2));
    }
    if (dragging_ && !moving_.empty() && *dragging_ < sketch_.joints.size()) {
        // The drawing follows the drag: the joints taken along, moved by as many grid steps.
        const Joint from = sketch_.joints[*dragging_], to = gridPoint(at);
        moved_ = sketch_;
        for (std::size_t j : moving_) {
            if (j < moved_.joints.size())
                moved_.joints[j] = {moved_.joints[j].x + to.x - from.x,
                                    moved_.joints[j].y + to.y - from.y};
        }
        previewing_ = !(to == from);
        redraw();
    }
    if (panning_) {
        const QPoint by = at - panFrom_;
        panFrom_ = at;
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - by.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - by.y());
    }
}

void SketchView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        panning_ = false;
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (pullFrom_) {
        const std::size_t joint = *pullFrom_;
        pullFrom_.reset();
        viewport()->update();
        const QPoint at = event->position().toPoint();
        if ((at - pressedAt_).manhattanLength() < QApplication::startDragDistance()) {
            emit pressed(gridPoint(pressedAt_), joint, std::nullopt,
                         event->modifiers() & Qt::ShiftModifier);
        } else if (joint < sketch_.joints.size()) {
            const QPointF by = mapToScene(at) - scenePoint(sketch_.joints[joint]);
            emit pulled(joint, by.x(), -by.y(), jointNear(at));
        }
        return;
    }
    if (boxFrom_) {
        const QPoint from = *boxFrom_;
        boxFrom_.reset();
        viewport()->update();
        emit boxed(gridPoint(from), gridPoint(event->position().toPoint()),
                   event->modifiers() & Qt::ShiftModifier);
    }
    if (!dragging_)
        return;
    const std::size_t joint = *dragging_;
    dragging_.reset();
    moving_.clear();
    if (previewing_) { // drawn as it was until the edit, if any, is made
        previewing_ = false;
        redraw();
    }
    const Joint to = gridPoint(event->position().toPoint());
    if (joint < sketch_.joints.size() && !(to == sketch_.joints[joint]))
        emit dragged(joint, to);
}

void SketchView::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y();
    if (steps != 0)
        zoomBy(steps > 0 ? 1.25 : 0.8);
}

} // namespace frames
