// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Look.h"
#include "SketchView.h"

#include <QGraphicsItem>
#include <QPainterPath>
#include <QPen>

// The sketch window's drawing, one item that paints the sketch and what is shown over it.
namespace frames {

inline constexpr double jointRadius = 0.12;       // grid units
inline constexpr double loadLength = 1.2;         // a load's arrow, grid units
inline constexpr std::size_t smoothMembers = 300; // drawn with smooth edges up to so many members
// A grid step of fewer pixels draws members and joints thin, not in full.
inline constexpr double fineFromPixels = 6;

inline QPointF scenePoint(Joint joint)
{
    return {double(joint.x), -double(joint.y)}; // the grid's y goes up, the scene's down
}

// A pen whose width is in the screen's pixels at any zoom, times its pixel ratio, so that lines
// keep their weight at 200 %.
QPen cosmetic(const QPainter *painter, const QColor &colour, double width,
              Qt::PenStyle style = Qt::SolidLine);
// A support's symbol as a textbook draws it, the joint at (0, 0) and the ground below (+y): a
// pin's triangle on hatched ground, a roller's on two wheels over a ground line, a fixed
// support's clamp: a wall through the joint, hatched behind. Large enough to be seen beside the
// joint's dot.
QPainterPath supportPath(const Support &support);
// How a support's symbol is turned: a roller stands on its normal (the default (0, 1)
// upright), a fixed support's wall across its members, behind them; a pin upright.
double supportAngle(const Sketch &sketch, const Support &support);
// A straight arrow, its head at `to` (grid units).
void arrow(QPainter *painter, QPointF from, QPointF to);

// The whole drawing as one item that paints straight from the sketch: a sketch of hundreds of
// joints is redrawn within a frame, where an item for each element (or a path of them, which Qt
// strokes whole to find its outline) would not be.
class SketchDrawing : public QGraphicsItem {
public:
    SketchDrawing(const Sketch &sketch, const SketchView::Overlay &overlay, const QWidget &view);

    QRectF boundingRect() const override { return bounds_; }
    bool showsMechanism() const;
    bool showsForces() const { return forces() != nullptr; }
    bool showsDiagram() const;
    bool swingsJoints() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *) override;

private:
    // A suggestion dashed in the ink's colour: the member or support it adds, the support a
    // release leaves or the hinge it adds; what a release takes away crossed out.
    void drawSuggestion(QPainter *painter, const DrawingColours &colours) const;

    bool hasLoads() const;

    // The forces found for the sketch drawn, if any.
    const Statics *forces() const;

    // Each member in the colour of tension or compression, wider as it carries more (a member
    // of zero force thin and grey, where the forces are exact), and on a sketch small enough to
    // read them, its axial force along it and each support's reaction as arrows onto it.
    void drawForces(QPainter *painter, const DrawingColours &colours, bool fine,
                    const QFont &font) const;

    // The supports' reactions as arrows onto the structure, their values among the labels.
    void drawReactions(QPainter *painter, const DrawingColours &colours, const Statics &statics,
                       std::vector<std::pair<QPointF, QString>> &labels) const;

    // One diagram of a frame's members, drawn off each member's line (N and V positive to the
    // left of a → b, M on the side its tension is), the largest value across the drawing a
    // grid step and a half off; the values at the ends and a member's largest moment written.
    void drawDiagram(QPainter *painter, const DrawingColours &colours, bool fine,
                     const QFont &font) const;

    // The structure displaced, faint as it stands beneath: its largest displacement drawn a
    // tenth of the drawing's size, the scale written; a frame's members as their curves.
    void drawShape(QPainter *painter, const DrawingColours &colours, bool fine,
                   const QFont &font) const;

    // Each answer's mark: a disc of its verdict's colour with its sign (✓ right, ≈ coarse,
    // ± sign, ✗ wrong), beside the member's middle on its right, below a support, above and
    // left of a joint; the first broken equation's joint ringed.
    void drawMarks(QPainter *painter, const QFont &font) const;

    // Each joint's number above and right of it, each member's a third of the way from a, on
    // its right: as every message names them.
    void drawNumbers(QPainter *painter, const DrawingColours &colours, const QFont &font) const;

    // Each influence line below the structure, a band of its own: its ordinates at the path's
    // joints straight between them, positive up, the largest a grid step and a half; each value
    // written, exact as found.
    static constexpr double influenceBelow = 4;
    void drawInfluence(QPainter *painter, const DrawingColours &colours, bool fine,
                       const QFont &font) const;

    double gridMetres() const { return sketch_.grid ? valueOf(*sketch_.grid).get_d() : 1.0; }

    // An amount as the drawing writes it: exact as the results give it, or to at most four
    // certain digits after "≈"; unsigned for an arrow, whose direction says the sign, and for a
    // moment drawn on its tension side.
    static QString shortText(const Amount &amount, bool size = false);

    // Texts centred on their points, at the size of the window's text whatever the zoom, on
    // the paper's colour so that the lines under them do not cross them.
    static void text(QPainter *painter, const std::vector<std::pair<QPointF, QString>> &labels,
                     const QFont &font, const QColor &colour, const QColor &paper);

    // The loads as on a textbook figure: an arrow onto the joint for each force component, a
    // curved arrow round it for a moment (counterclockwise positive), a row of arrows onto a
    // member for its uniform load; each with its size as written, where a grid step is
    // wide enough to read it by.
    void drawLoads(QPainter *painter, const DrawingColours &colours, bool fine,
                   const QFont &font) const;

    // Three quarters of a circle about the point, the head showing the sense (+1
    // counterclockwise, -1 clockwise).
    static void turningArrow(QPainter *painter, QPointF at, double radius, double sense);

    // Round dots of the given radius (grid units) with a rim: one dot drawn once at the
    // device's scale and copied to every centre, many times cheaper than as many ellipses.
    static void dots(QPainter *painter, const QPolygonF &centres, double radius, const QColor &rim,
                     const QColor &fill);

    QPointF displaced(std::size_t j) const;

public:
    // The share of the mechanism's displacement drawn, from -1 to 1.
    void setSwing(double swing);
    // Painted for a picture or a page: afresh, as vectors, in its own colours.
    void setPicture(bool picture);

private:
    double swing_ = 1;
    bool picture_ = false;

    const Sketch &sketch_;
    const SketchView::Overlay &overlay_;
    const QWidget &view_;
    QRectF bounds_;
    std::vector<JointLoad> jointLoads_; // added once a drawing, not on every paint
};

} // namespace frames
