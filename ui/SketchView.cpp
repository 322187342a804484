// SPDX-License-Identifier: GPL-3.0-or-later
#include "SketchView.h"

#include "SketchDrawing.h"

#include "TextPaths.h"
#include "diagram.h"
#include "moves.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace frames {
namespace {

// Shows a sketch in a view that can be zoomed and panned, and turns the mouse's work on it into
// signals that speak of grid points, joints and members. The view changes nothing in the sketch
// itself: draw() takes a copy with its overlay, and redraw() makes one scene item of them. The
// ring, the band, the box, the note and the legend are painted over that item, so they can change
// without rebuilding it. A press records which gesture is under way, moves update it, and the
// release ends it and emits the result. A scene unit is a grid unit, but scene y runs down and
// grid y up.
constexpr int nearPixels = 10; // how close a press must be to take a joint or member

} // namespace

SketchView::SketchView(QWidget *parent) : QGraphicsView(parent)
{
    // The scene is cleared and refilled at every redraw with a single item, so an index of items
    // would cost upkeep and speed up nothing.
    scene_.setItemIndexMethod(QGraphicsScene::NoIndex); // presses are found from the sketch
    setScene(&scene_);
    setRenderHint(QPainter::Antialiasing);
    // Makes scale() in zoomBy() keep the scene point under the pointer where it is.
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    // The box and the panning are done by the mouse handlers below; the view's own drag modes
    // would compete with them.
    setDragMode(QGraphicsView::NoDrag);
    setLayoutDirection(Qt::LeftToRight); // a drawing has no reading order
    scale(40, 40);
    setSceneRect(-20, -15, 40, 30);
    // Without tracking, moves would come only while a button is held, and the ring and the band
    // could not follow a free pointer.
    setMouseTracking(true);
    connect(&swingTimer_, &QTimer::timeout, this, &SketchView::swing);
}

// Ends a drag's preview but not the drag itself: dragging_ and moving_ stay, and the next mouse
// move previews them on the new sketch. Indices kept from before may then lie past its end, which
// is why the handlers check them against the joints' count.
void SketchView::draw(const Sketch &sketch, Overlay overlay)
{
    previewing_ = false;
    sketch_ = sketch;
    overlay_ = std::move(overlay);
    redraw();
}

void SketchView::redraw()
{
    // Asked before clear(), which deletes the item drawing_ points to; from there until drawing_
    // is set again nothing may use it.
    const bool legend = showsLegend();
    scene_.clear();
    auto *drawing = new SketchDrawing(previewing_ ? moved_ : sketch_, overlay_, *viewport());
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

// The cast holds because redraw() sets drawing_ to a SketchDrawing. Before the first draw there is
// none, and the answer is no.
bool SketchView::showsMechanism() const
{
    return drawing_ && static_cast<const SketchDrawing *>(drawing_)->showsMechanism();
}

bool SketchView::showsForces() const
{
    return drawing_ && static_cast<const SketchDrawing *>(drawing_)->showsForces();
}

bool SketchView::showsLegend() const
{
    return showsForces() && !static_cast<const SketchDrawing *>(drawing_)->showsDiagram();
}

// The rule is asked at each press on a joint which joints a drag of it takes along. With an empty
// rule nothing is previewed, though the release still reports the drag.
void SketchView::setSelecting(bool selecting, DragRule rule)
{
    selecting_ = selecting;
    dragRule_ = std::move(rule);
}

void SketchView::setPulling(bool pulling)
{
    pulling_ = pulling;
    // A pull begun under the former setting is forgotten, so that its release does not emit
    // pulled().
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

// Before the first draw this is a 2 by 2 box about the origin, so that callers have an area to fit
// or render.
QRectF SketchView::drawnArea() const
{
    return drawing_ ? drawing_->boundingRect() : QRectF(-1, -1, 2, 2);
}

// Renders the scene and not the view, so the grid, the pointer's marks, the note and the legend,
// which the view paints itself, stay out of the picture.
void SketchView::paintPicture(QPainter *painter, const QRectF &target)
{
    auto *drawing = static_cast<SketchDrawing *>(drawing_);
    // A picture or a page is painted afresh, in its own resolution and as vectors, not from the
    // screen's pixels.
    if (drawing) {
        drawing->setPicture(true);
        // A picture shows the mechanism at its full swing, whatever moment of the swing the screen
        // is at.
        drawing->setSwing(1);
    }
    scene_.render(painter, target, drawnArea());
    if (drawing) {
        // Puts back the swing that belongs to phase_, so the screen goes on from where it was.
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

void SketchView::setBusy(bool busy)
{
    if (busy)
        viewport()->setCursor(Qt::BusyCursor);
    else
        viewport()->unsetCursor();
}

// Either way the phase starts again at 0, whose cosine is 1: switched off, the mechanism stands
// still at its full swing.
void SketchView::setSwinging(bool swinging)
{
    swinging_ = swinging;
    phase_ = 0;
    if (drawing_)
        static_cast<SketchDrawing *>(drawing_)->setSwing(1);
    swingIfShown();
}

// About a swing a second and a half, at 25 steps a second: on only while a mechanism is seen,
// on a sketch small enough to be drawn smooth, whose repaints leave the event loop free.
void SketchView::swingIfShown()
{
    // showsMechanism() comes before the cast, as it is false where there is no drawing. Since
    // visibility counts too, showEvent() asks again once the view appears.
    if (swinging_ && isVisible() && showsMechanism() && sketch_.members.size() <= smoothMembers &&
        static_cast<const SketchDrawing *>(drawing_)->swingsJoints())
        swingTimer_.start(40);
    else
        swingTimer_.stop();
}

void SketchView::swing()
{
    // 38 steps of 40 ms make a full turn in 1.52 s. The cosine goes from 1 to -1 by step 19 and
    // back to 1 by step 38; fmod keeps the phase from growing without end.
    phase_ = std::fmod(phase_ + 2 * std::numbers::pi / 38, 2 * std::numbers::pi);
    static_cast<SketchDrawing *>(drawing_)->setSwing(std::cos(phase_));
}

void SketchView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    swingIfShown();
}

void SketchView::hideEvent(QHideEvent *event)
{
    QGraphicsView::hideEvent(event);
    // The phase is kept, so a view shown again swings on from the same place.
    swingTimer_.stop();
}

void SketchView::zoomIn()
{
    // 1.25 and 0.8 are each other's inverse: a step in and a step out give the first scale again.
    zoomBy(1.25);
}

void SketchView::zoomOut()
{
    zoomBy(0.8);
}

void SketchView::zoomBy(double factor)
{
    // The view is scaled alike both ways and not turned, so m11 is the pixels a grid unit takes.
    const double now = transform().m11();
    // The scale before the step is tested, so one step may pass the limit: 400 still grows to 500,
    // and 2 still shrinks to 1.6. Each limit stops its own direction alone, so a view that
    // fitAll() left beyond one can be zoomed back.
    if ((factor > 1 && now > 400) || (factor < 1 && now < 2))
        return; // between a few pixels and a few hundred a grid unit
    scale(factor, factor);
}

void SketchView::fitAll()
{
    if (sketch_.joints.empty()) {
        // scale() multiplies what is there, so the old zoom must go first for 40 to mean 40 pixels
        // a unit, as at the start.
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

// The grid point nearest a viewport pixel. A pixel at scene (2.6, -1.4) gives the grid point (3,
// 1): y changes sign before it is rounded.
Joint SketchView::gridPoint(QPoint at) const
{
    const QPointF p = mapToScene(at);
    const auto clamp = [](double v) {
        // Clamped while still a double, since converting one out of the integer's range is
        // undefined; the bound also keeps coordinates within a million units of the origin.
        return std::int64_t(std::max(-1e6, std::min(1e6, std::round(v))));
    };
    return {clamp(p.x()), clamp(-p.y())};
}

// Looks first for a joint on the grid point nearest the pointer, then for the closest within
// nearPixels. At 40 pixels a unit a cell reaches 20 pixels each way and settles it; below 20
// pixels a unit the cell is narrower than the second search, which then lets a press beside a
// small joint still take it.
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
        // With <=, a joint exactly nearPixels away counts, and of two equally near the later in
        // the list is taken.
        if (distance <= bestDistance) {
            best = j;
            bestDistance = distance;
        }
    }
    return best;
}

// Measures in viewport pixels to the member's segment, not to its endless line, so the reach is
// the same at any zoom. Each member's ends must be valid indices into the joints.
std::optional<std::size_t> SketchView::memberNear(QPoint at) const
{
    std::optional<std::size_t> best;
    double bestDistance = nearPixels;
    for (std::size_t i = 0; i < sketch_.members.size(); ++i) {
        const QPointF a = placeOf(sketch_.joints[sketch_.members[i].a]);
        const QPointF b = placeOf(sketch_.joints[sketch_.members[i].b]);
        const QPointF ab = b - a, ap = QPointF(at) - a;
        const double length2 = QPointF::dotProduct(ab, ab);
        // How far along the member its nearest point lies, 0 at a and 1 at b. For a at (0, 0), b
        // at (100, 0) and a press at (130, 5) the quotient is 1.3, clamped to 1: the distance is
        // to b, about 30, and the member is not taken. Where both ends fall on one pixel the
        // distance is to a.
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

// The ring, the pull's arrow and the band are drawn in scene units; the box, the note and the
// legend in viewport pixels, for which the transform is reset and then restored.
void SketchView::drawForeground(QPainter *painter, const QRectF &)
{
    const DrawingColours pointerColours = drawingColours(&palette());
    // The index is from the last pointer move, and draw() may have brought a smaller sketch since.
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
        // The height of 1 << 20 is mere room: the text is wrapped to the width and the height it
        // needs is read back. The width must be the one paintText() gets below, or the lines would
        // break elsewhere than measured.
        const QRect needed = metrics.boundingRect(QRect(0, 0, width - 2 * margin, 1 << 20),
                                                  Qt::AlignRight | Qt::TextWordWrap, text);
        // For a viewport 600 high and a text of 40, the box starts at 536 and is 56 high, which
        // leaves the margin of 8 below it.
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
    // Measured for the painter's own device, whose resolution may differ from the screen's.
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
        // The dash goes by position: the unloaded row must stay the third in rows.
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
    // The step goes 1, 5, 25 and so on until lines are at least 8 pixels apart: 1 at 40 pixels a
    // unit, 5 at 2 pixels a unit, where they lie 10 apart.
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
    // Starts at a multiple of the step at or before the edge, so strips repainted apart continue
    // the same lines: with the left edge at -7.3 and a step of 5, the first is at -10.
    for (double x = std::floor(rect.left() / step) * step; x <= rect.right(); x += step)
        painter->drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
    for (double y = std::floor(rect.top() / step) * step; y <= rect.bottom(); y += step)
        painter->drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    painter->setPen(cosmetic(painter, line, 1));
    painter->drawLine(QPointF(0, rect.top()), QPointF(0, rect.bottom()));
    painter->drawLine(QPointF(rect.left(), 0), QPointF(rect.right(), 0));
}

// A joint goes before a member wherever both are near. The middle button pans, the right asks for
// a menu, and the left starts a pull, a drag or a box.
void SketchView::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::MiddleButton) {
        panning_ = true;
        panFrom_ = at;
        return;
    }
    if (event->button() == Qt::RightButton) {
        const std::optional<std::size_t> joint = jointNear(at);
        emit contextAsked(event->globalPosition().toPoint(), joint,
                          joint ? std::nullopt : memberNear(at));
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const std::optional<std::size_t> joint = jointNear(at);
    const std::optional<std::size_t> member = joint ? std::nullopt : memberNear(at);
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    // No pressed() yet: the release sends it if the pointer has hardly moved, and pulled()
    // otherwise.
    if (pulling_ && joint) { // a click or a pull, as the release shows
        pullFrom_ = joint;
        pressedAt_ = at;
        return;
    }
    dragging_ = joint;
    // What a drag takes is known once the press has chosen.
    emit pressed(gridPoint(at), joint, member, extend);
    // Asked after pressed() is emitted, since what the press has selected decides which joints the
    // drag takes.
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

// The viewport pixels that the ring and the lines to the pointer may touch, or an empty rectangle
// where there is nothing to show.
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
    // 0.4 of a unit covers the ring's radius of 0.3: at 40 pixels a unit the margin is 20 pixels
    // and the ring reaches 12.
    const int margin = int(0.4 * transform().m11()) + 4; // the ring's radius and the pens
    return mapFromScene(points).boundingRect().adjusted(-margin, -margin, margin, margin);
}

// Sets the joint and the point under the pointer, or clears both when it has left. The old area
// must be taken before they change, or the former ring and band would stay on the screen.
void SketchView::follow(std::optional<QPoint> at)
{
    // Only what the band and the ring covered and cover now is painted again.
    const QRect before = pointerArea();
    hovered_ = at ? jointNear(*at) : std::nullopt;
    pointer_.reset();
    // Snapped to the joint or grid point that a press here would report, so the band shows where
    // it would end.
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
    // Wraps a text in Unicode's left-to-right isolate and its end mark, so numbers and formulas
    // keep their order inside the right-to-left sentence.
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
            // In scene units, the member's length and the pointer's place along it. For a member
            // from (0, 0) to (4, 0) with the pointer over x = 3, steps is 4 and t is 12 / 16 =
            // 0.75.
            const double steps = std::hypot(along.x(), along.y()),
                         t = std::clamp(QPointF::dotProduct(p - a, along) / (steps * steps), 0.0,
                                        1.0);
            const MemberDiagram values = diagramOf(sketch_, overlay_.forces->forces[*member]);
            const auto [name, value, unit] =
                d == Diagram::Axial   ? std::tuple("N", values.axial(t), " kN")
                : d == Diagram::Shear ? std::tuple("V", values.shear(t), " kN")
                                      : std::tuple("M", values.moment(t), " kN·m");
            // t times steps is the distance from joint a in grid units, and the grid's size turns
            // it into metres. A value under 1e-12 is written as 0, so that rounding does not show
            // as a tiny force.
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
    // First, so the ring and the pointer are up to date whichever gesture follows.
    follow(at);
    if (boxFrom_) {
        const QRect before = QRect(*boxFrom_, boxTo_).normalized();
        boxTo_ = at;
        // Both the old and the new box are painted again, with 2 pixels more for the pen.
        viewport()->update(
            before.united(QRect(*boxFrom_, boxTo_).normalized()).adjusted(-2, -2, 2, 2));
    }
    if (dragging_ && !moving_.empty() && *dragging_ < sketch_.joints.size()) {
        // The drawing follows the drag: the joints taken along, moved by as many grid steps.
        const Joint from = sketch_.joints[*dragging_], to = gridPoint(at);
        // Begun anew from the sketch at each move, since the offset is from the drag's start and
        // would otherwise add up. Joints at (2, 1) and (4, 1), the first dragged to (3, 3), go by
        // (1, 2), so the second is shown at (5, 3).
        moved_ = sketch_;
        for (std::size_t j : moving_) {
            if (j < moved_.joints.size())
                moved_.joints[j] = {moved_.joints[j].x + to.x - from.x,
                                    moved_.joints[j].y + to.y - from.y};
        }
        // Back at its start the drag shows the sketch itself again.
        previewing_ = !(to == from);
        redraw();
    }
    if (panning_) {
        // The movement since the last event, taken off the scroll bars so that the drawing goes
        // with the hand.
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
        // Cleared before the signals, as a slot may change the sketch or the tool while the
        // release is still being handled.
        pullFrom_.reset();
        viewport()->update();
        const QPoint at = event->position().toPoint();
        // A move shorter than the platform's drag distance is a click: the press held back is sent
        // now, at the place where the button went down.
        if ((at - pressedAt_).manhattanLength() < QApplication::startDragDistance()) {
            emit pressed(gridPoint(pressedAt_), joint, std::nullopt,
                         event->modifiers() & Qt::ShiftModifier);
        } else if (joint < sketch_.joints.size()) {
            // In grid units from the joint itself and not from the pixel pressed, unrounded; y is
            // turned to point up as it is emitted.
            const QPointF by = mapToScene(at) - scenePoint(sketch_.joints[joint]);
            emit pulled(joint, by.x(), -by.y(), jointNear(at));
        }
        return;
    }
    if (boxFrom_) {
        const QPoint from = *boxFrom_;
        boxFrom_.reset();
        viewport()->update();
        // The corners are grid points, the nearest to where the box began and ended, in whatever
        // order it was drawn.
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
    // A release on the joint's own grid point was a click, already told by pressed(), so no drag
    // is reported.
    if (joint < sketch_.joints.size() && !(to == sketch_.joints[joint]))
        emit dragged(joint, to);
}

void SketchView::wheelEvent(QWheelEvent *event)
{
    // The sign alone counts, one zoom step an event; a purely sideways turn does nothing. The base
    // class is not called, as it would scroll as well.
    const int steps = event->angleDelta().y();
    if (steps != 0)
        zoomBy(steps > 0 ? 1.25 : 0.8);
}

} // namespace frames
