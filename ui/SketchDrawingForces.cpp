// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing of the results: the forces on the members and supports, a frame's diagrams, the
// deflected shape and the influence lines.
#include "SketchDrawing.h"

#include "diagram.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace frames {

// Goes over the members twice: once for the largest axial force, once to draw each in a colour and
// width taken from its share of it. The reactions' labels join the members' in one list, painted
// at the end.
void SketchDrawing::drawForces(QPainter *painter, const DrawingColours &colours, bool fine,
                               const QFont &font) const
{
    // Dereferenced without a test: this may be called only while forces() has results to give. The
    // same holds for drawDiagram.
    const Statics &statics = *forces();
    double largest = 0;
    for (const MemberForces &f : statics.forces)
        largest = std::max(largest, std::abs(f.axial.value()));
    // Members and supports count together: with 150 members and 60 supports neither the numbers
    // nor the reactions are drawn, since both hang on this flag.
    constexpr std::size_t mostLabels = 200;
    const bool labelled = fine && sketch_.members.size() + sketch_.supports.size() <= mostLabels;
    std::vector<std::pair<QPointF, QString>> labels;
    for (const MemberForces &f : statics.forces) {
        const Member &m = sketch_.members[f.member];
        const QLineF line(scenePoint(sketch_.joints[m.a]), scenePoint(sketch_.joints[m.b]));
        const double axial = f.axial.value();
        // A frame member without axial force may still bend: only one carrying nothing at
        // all is marked as such.
        const bool pulled = !f.axial.zero();
        bool carries = pulled;
        // Shear and moment are set together or not at all: the moments are read here on the
        // strength of the shear alone.
        if (f.shear) {
            for (const Amount *a :
                 {&(*f.shear)[0], &(*f.shear)[1], &(*f.moment)[0], &(*f.moment)[1]})
                carries = carries || !a->zero();
        }
        // From 0 to 1. Where no member has an axial force the largest is 0, and the test keeps it
        // from dividing.
        const double share = largest > 0 ? std::abs(axial) / largest : 0;
        // The order of the tests matters: a frame member with a moment but no axial force passes
        // the first and stops at the second, so it gets the plain member colour and not that of
        // compression.
        const QColor colour = !carries    ? colours.unloaded
                              : !pulled   ? colours.member
                              : axial > 0 ? colours.tension
                                          : colours.compression;
        // In the fine drawing a pulled or pushed member is 2 to 7 wide: with a largest force of
        // 20, one of -10 has a share of 0.5 and a width of 4.5.
        painter->setPen(cosmetic(painter, colour, fine ? (pulled ? 2 + 5 * share : 2) : 1,
                                 carries ? Qt::SolidLine : Qt::DashLine));
        painter->drawLine(line);
        // A truss member's zero is written out; a frame member's is not, as its bending may be
        // what matters.
        if (labelled && (pulled || !f.shear))
            labels.emplace_back(line.center(), shortText(f.axial));
    }
    if (labelled)
        drawReactions(painter, colours, statics, labels);
    // Painted after the lines and arrows, so that none of them crosses a number.
    text(painter, labels, font, colours.ink, colours.paper);
}

// Draws the arrows itself but only adds their labels to the caller's list: the caller must paint
// that list afterwards, or the values are lost.
void SketchDrawing::drawReactions(QPainter *painter, const DrawingColours &colours,
                                  const Statics &statics,
                                  std::vector<std::pair<QPointF, QString>> &labels) const
{
    painter->setPen(cosmetic(painter, colours.ink, 2));
    for (const Reaction &r : statics.reactions) {
        const QPointF at = scenePoint(sketch_.joints[r.joint]);
        // The scene's y runs down, so the upward unit vector that goes with a positive y reaction
        // is (0, -1).
        for (auto [part, along] :
             {std::pair(&r.x, QPointF(1, 0)), std::pair(&r.y, QPointF(0, -1))}) {
            const double v = part->value();
            if (part->zero())
                continue;
            // The reaction pushes on the structure: its arrow ends at the support, below
            // or beside it, past the support's symbol.
            const QPointF direction = along * (v > 0 ? 1.0 : -1.0);
            // An upward reaction at a support at (0, 0) has direction (0, -1): the tail is at y =
            // loadLength + 0.75, the head at y = 0.75, both below the support, and the label 0.3
            // below the tail.
            const QPointF tail = at - direction * (loadLength + 0.75);
            arrow(painter, tail, at - direction * 0.75);
            // Written without its sign, which the arrow's direction already shows.
            labels.emplace_back(tail - direction * 0.3,
                                shortText(*part, true) + QStringLiteral(" kN"));
        }
        // A fixed support's moment as a curved arrow round it, counterclockwise positive.
        if (r.m && !r.m->zero()) {
            // Only the sense of the turn is passed on; the arrow has one size whatever the
            // moment's value.
            turningArrow(painter, at, 0.75, r.m->value() > 0 ? 1 : -1);
            labels.emplace_back(at + QPointF(-1.05, -0.75),
                                shortText(*r.m, true) + QStringLiteral(" kN·m"));
        }
    }
}

// Samples each member's diagram at the same 17 points twice: first to find one scale for the whole
// structure, then to build the outlines. The members, the reactions and the labels follow over the
// filled shapes.
void SketchDrawing::drawDiagram(QPainter *painter, const DrawingColours &colours, bool fine,
                                const QFont &font) const
{
    using Diagram = SketchView::Overlay::Diagram;
    const Statics &statics = *forces();
    // Both the scale and the outlines take their values from here, so a change of sign or quantity
    // reaches the two alike. A positive result is drawn to the left of a → b.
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
        // Pushed for each member, even one of no length that is passed over below, because the
        // second loop finds a member's diagram by the same index as its forces.
        diagrams.push_back(diagramOf(sketch_, f));
        for (int k = 0; k <= steps; ++k)
            largest = std::max(largest, std::abs(valueAt(diagrams.back(), double(k) / steps)));
    }
    // One scale for the structure, so that heights can be compared between members: with a largest
    // value of 30 it is 0.05, and a value of 12 stands 0.6 off its member.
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
        // Kept before the length is tested, so a member without a diagram is still among the lines
        // drawn at the end.
        members << QLineF(a, b);
        const QPointF along = b - a;
        const double length = std::hypot(along.x(), along.y());
        // A member of no length has no direction to stand the diagram on, and the unit vector
        // below would divide by zero.
        if (length == 0)
            continue;
        // The left of a → b in the scene, whose y runs down.
        const QPointF left(along.y() / length, -along.x() / length);
        QPolygonF outline;
        // The outline starts and ends on the member itself, so a value that is not zero at an end
        // gets an upright side there and the fill reaches the axis.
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
        // The label goes 0.35 beyond the curve, on the curve's own side: an offset of -0.6 puts it
        // at -0.95, one of 0.6 at 0.95. The height comes from the sampled diagram, the text from
        // the amount given.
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
            // The force at b is written only where it differs from that at a by more than
            // rounding: for 1000 at a the bound is 1e-6, and below a force of 1 it stays at 1e-9.
            if (std::abs(d.nb - d.na) > 1e-9 * std::max(1.0, std::abs(d.na)))
                write(0.8, Amount::approximately(d.nb));
            break;
        case Diagram::Shear:
            // Set a tenth of the length in from the joints, where labels of members that meet
            // would crowd. Shear and moment are read without a test, so these diagrams need
            // results that have them.
            write(0.1, (*f.shear)[0]);
            write(0.9, (*f.shear)[1]);
            break;
        default:
            write(0, (*f.moment)[0]);
            write(1, (*f.moment)[1]);
            // The largest sagging and hogging values where they are inside the member.
            for (const Apart<MemberForces::Peak> *peak : {&f.sagging, &f.hogging}) {
                // A member need not have both peaks; an absent one is passed over before it is
                // read.
                if (!*peak)
                    continue;
                // The peak's place is in metres from a, the length in grid steps: at 1.5 m on a
                // member 6 steps long with a grid of 0.5 m, t is 1.5 / 3 = 0.5.
                const double t = (*peak)->at.value() / (length * gridMetres());
                // A peak within a hundredth of an end would land on the end's own label.
                if (t > 0.01 && t < 0.99)
                    write(t, (*peak)->value);
            }
            break;
        }
    }
    // Without this the half-transparent fill would stay on the painter for what is drawn next.
    painter->setBrush(Qt::NoBrush);
    painter->setPen(cosmetic(painter, colours.member, fine ? 3 : 1));
    painter->drawLines(members);
    // The reactions stay while a diagram is shown, as a textbook's figure keeps them.
    if (labelled)
        drawReactions(painter, colours, statics, labels);
    text(painter, labels, font, colours.ink, colours.paper);
}

// Finds a scale at which the largest displacement is a tenth of the structure's size, then draws
// the structure faintly where it stood and the moved one over it. The overlay's displacements must
// be there, one for each joint in the sketch's order.
void SketchDrawing::drawShape(QPainter *painter, const DrawingColours &colours, bool fine,
                              const QFont &font) const
{
    const Displacements &moves = *overlay_.moves;
    const auto &joints = sketch_.joints;
    // Scene units are grid steps, y down; displacements are in metres (or over EA or EI).
    const double metres = gridMetres();
    double largest = 0;
    for (const JointDisplacement &d : moves.joints)
        largest = std::max(largest, std::hypot(d.x.value(), d.y.value()));
    // The members' own deflections count too: a beam whose joints stay put still bends, and with
    // the joints alone its scale would be 0.
    for (const Deflection &d : moves.deflections)
        largest = std::max(largest, std::abs(d.value.value()));
    QRectF extent;
    // The tiny size is needed: uniting rectangles in Qt passes over a null one, so a bare point
    // would not widen the extent.
    for (const Joint &j : joints)
        extent |= QRectF(scenePoint(j), QSizeF(1e-9, 1e-9));
    // At least one grid step, so that the scale does not vanish with a structure that has no
    // extent.
    const double size = std::max({extent.width(), extent.height(), 1.0});
    // For a structure 20 steps across and a largest displacement of 0.004, this is 0.1 × 20 /
    // 0.004 = 500.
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
        // A member without a bending curve is drawn straight between its moved joints.
        if (i >= moves.curves.size()) {
            curve << moved(m.a) << moved(m.b);
            shape << curve;
            continue;
        }
        // The ends' displacements joined along the chord, and the bending off it.
        const std::array<double, 5> &w = moves.curves[i];
        // A polynomial of the fourth degree in t, which runs from 0 at a to 1 at b; the
        // coefficients stand in rising powers.
        const auto across = [&](double t) {
            return w[0] + t * (w[1] + t * (w[2] + t * (w[3] + t * w[4])));
        };
        const QPointF along = b - a;
        const double length = std::hypot(along.x(), along.y());
        const QPointF left(along.y() / length, -along.x() / length);
        const double wa = across(0), wb = across(1);
        for (int k = 0; k <= steps; ++k) {
            const double t = double(k) / steps;
            // What is left after the straight line between the end values is taken away. With
            // coefficients 0, 4, -4, 0, 0 the ends are 0 and the middle is 1; with 1, 2, 0, 0, 0
            // nothing is left, as the member only moves and turns.
            const double bent = across(t) - ((1 - t) * wa + t * wb);
            // At t = 0 this comes to moved(a) and at t = 1 to moved(b), the bending being 0 at
            // both, so members that meet at a joint still meet once moved.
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

// Gives each influence line an axis of its own below the structure, one under the other, with the
// ordinates straight below the joints they belong to.
void SketchDrawing::drawInfluence(QPainter *painter, const DrawingColours &colours, bool fine,
                                  const QFont &font) const
{
    if (!overlay_.influence || overlay_.influence->empty())
        return;
    // The scene's y runs down, so the lowest joint is the one with the largest y. The start lies
    // below any coordinate a joint can have.
    double lowest = -1e300;
    for (const Joint &j : sketch_.joints)
        lowest = std::max(lowest, scenePoint(j).y());
    std::vector<std::pair<QPointF, QString>> labels;
    for (std::size_t i = 0; i < overlay_.influence->size(); ++i) {
        const InfluenceResult &line = (*overlay_.influence)[i];
        // An empty line is left out but keeps its place, as the base goes by the index; the axis
        // below needs a first and a last point.
        if (line.ordinates.empty())
            continue;
        const double base = lowest + influenceBelow * double(i + 1);
        double largest = 0;
        for (const InfluenceOrdinate &o : line.ordinates)
            largest = std::max(largest, std::abs(o.value.value()));
        // Taken anew for each line, so heights compare within one line but not between two.
        const double scale = largest > 0 ? 1.5 / largest : 0;
        QPolygonF curve;
        // Subtracted, so that positive ordinates stand above the axis: for 0, 0.5 and -0.25 the
        // scale is 3, and the points lie at 0, 1.5 above and 0.75 below.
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
        // Past 40 ordinates the line keeps its name but not its numbers.
        if (!fine || line.ordinates.size() > 40)
            continue;
        for (std::size_t k = 0; k < line.ordinates.size(); ++k) {
            const Amount &v = line.ordinates[k].value;
            if (v.zero())
                continue;
            // The curve has one point for each ordinate in the same order, so k finds both.
            labels.emplace_back(curve[qsizetype(k)] + QPointF(0, v.value() > 0 ? -0.35 : 0.35),
                                shortText(v));
        }
    }
    text(painter, labels, font, colours.ink, colours.paper);
}

QString SketchDrawing::shortText(const Amount &amount, bool size)
{
    QString text =
        QString::fromStdString(amount.exact() ? exactText(amount) : decimalText(amount, 4));
    // The sign goes before "≈ " is put in front, after which the text would no longer begin with
    // it.
    if (size && text.startsWith(u'-'))
        text.remove(0, 1);
    return amount.exact() ? text : QStringLiteral("≈ ") + text;
}

} // namespace frames
