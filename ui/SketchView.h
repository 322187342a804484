// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis.h"
#include "displacements.h"
#include "explanation.h"
#include "influence.h"
#include "marking.h"
#include "statics.h"

#include <QGraphicsView>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

namespace frames {

// The drawing of a sketch on an integer grid, y upwards: joints, members, supports, hinges and
// loads, with a mechanism's displaced shape dashed over it and the members and supports that
// carry a self-stress state marked, or the members in tension and compression with their
// forces and the supports' reactions. It shows the sketch it is given and reports what the mouse
// does on the grid; it never changes the sketch itself. While a member is being drawn, a rubber
// band follows the pointer from its first joint, and the joint under the pointer is ringed.
class SketchView : public QGraphicsView {
    Q_OBJECT
public:
    explicit SketchView(QWidget *parent);

    // What to draw: the sketch; a mechanism, as each joint's displacement (x, y) scaled to be
    // seen; the members and supports that carry self-stress; the joint a member being drawn
    // starts from; the loads' reactions and member forces, where they were found; a suggestion.
    // Each call draws anew.
    struct Overlay {
        std::optional<std::vector<std::pair<double, double>>> mechanism;
        std::vector<std::size_t> turning; // joints a mechanism turns without moving any
        std::optional<Stressed> stressed;
        std::optional<std::size_t> chosen;
        std::optional<Statics> forces;
        // A suggestion, dashed: a member or support to add, or what a release takes away.
        std::optional<Addition> addition;
        std::optional<Release> release;
        std::vector<bool> removable; // members that could go alone, marked with a release
        std::vector<std::size_t> selectedJoints, selectedMembers;
        std::optional<Displacements> moves;
        bool numbers = false; // each joint's and member's number beside it
        // Influence lines, drawn below the structure, positive up; none where it has a
        // mechanism.
        std::optional<std::vector<InfluenceResult>> influence;
        // With a frame's forces: one of its diagrams along the members instead of the colours;
        // with the displacements, any structure's deflected shape over it, faint.
        enum class Diagram { None, Axial, Shear, Moment, Shape } diagram = Diagram::None;
        // A student's answers checked: each support, member and joint answered, marked with
        // the worst verdict of its answers; the joint of the first equation broken, ringed.
        struct Mark {
            AnswerOf of = AnswerOf::Member;
            std::size_t index = 0;
            Verdict verdict = Verdict::Right;
        };
        std::vector<Mark> marks;
        std::optional<std::size_t> ringed;
    };
    void draw(const Sketch &sketch, Overlay overlay);

    // While selecting, a press on nothing draws a box, and a joint dragged takes the joints
    // the rule gives along, the drawing following live.
    using DragRule = std::function<std::vector<std::size_t>(std::size_t joint)>;
    void setSelecting(bool selecting, DragRule rule);
    // While pulling (the load tool), a drag from a joint draws a line from it to the pointer.
    void setPulling(bool pulling);

    bool showsMechanism() const;
    bool showsForces() const;
    // The forces' colours, and so their legend: not while a frame's diagram is drawn instead.
    bool showsLegend() const;
    bool showsSuggestion() const;

    // A mechanism drawn swings to and fro about the structure, unless stopped; a picture of it
    // is drawn at its full swing.
    void setSwinging(bool swinging);
    // The busy pointer over the drawing while its rank is found aside.
    void setBusy(bool busy);
    bool swinging() const { return swinging_; }

    void zoomIn();
    void zoomOut();
    void fitAll();
    // A note over the drawing's lower corner, a paragraph a line (the working of a force), or
    // none where empty.
    void setNote(const QStringList &lines);
    QStringList note() const { return note_; }

    // Scrolls so that the grid point is in sight (a joint placed by its coordinates).
    void scrollTo(Joint point);

    // Where a grid point is drawn, in the view's own coordinates (for tests and the tools).
    QPoint placeOf(Joint point) const;
    // The scene as a picture, for export.
    void paintPicture(QPainter *painter, const QRectF &target);
    QRectF drawnArea() const;
    // The forces' legend (tension, compression, no force) in the top right corner of a picture
    // `right` units wide, in the palette's colours and the font given.
    static void paintLegend(QPainter *painter, int right, const QPalette &palette,
                            const QFont &font);

signals:
    // A press of the left button at a grid point (the nearest), on a joint or a member if any.
    void pressed(Joint point, std::optional<std::size_t> joint, std::optional<std::size_t> member,
                 bool extend);
    // A box drawn from one grid point to another while selecting (extend: Shift held).
    void boxed(Joint corner, Joint opposite, bool extend);
    // A joint dragged to a grid point and let go there.
    void dragged(std::size_t joint, Joint to);
    // While pulling, a drag from a joint, by (dx, dy) grid steps with y up, let go on a joint
    // if any; a press without a drag comes as pressed on its release.
    void pulled(std::size_t joint, double dx, double dy, std::optional<std::size_t> onto);
    // The pointer over a grid point (the nearest), or gone from the drawing.
    void pointedAt(std::optional<Joint> point);
    // What is under way (a chain of members) ends: Esc, or a right click while a chain is drawn.
    void cancelled();
    // A press of the right button at the pointer (in the screen's coordinates), on a joint or a
    // member if any.
    void contextAsked(QPoint at, std::optional<std::size_t> joint,
                      std::optional<std::size_t> member);

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    // The forces' legend, in the view's corner whatever the zoom and scroll.
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    // A joint or member under a resting pointer says what it is: its number, where it is, and
    // what was found of it.
    bool viewportEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void swing(); // one step of the mechanism's swing
    void swingIfShown();
    void redraw();
    Joint gridPoint(QPoint at) const;
    std::optional<std::size_t> jointNear(QPoint at) const;
    std::optional<std::size_t> memberNear(QPoint at) const;
    void zoomBy(double factor);
    // The pointer's place as drawn: the joint under it, else the nearest grid point.
    void follow(std::optional<QPoint> at);
    // Where the rubber band and the highlight are drawn, in the viewport.
    QRect pointerArea() const;

    QGraphicsScene scene_;
    QTimer swingTimer_;
    double phase_ = 0;
    bool swinging_ = true;
    Sketch sketch_;
    Overlay overlay_;
    QGraphicsItem *drawing_ = nullptr; // owned by the scene
    std::optional<std::size_t> dragging_;
    QPoint panFrom_;
    bool panning_ = false;
    QStringList note_;
    bool selecting_ = false;
    bool pulling_ = false;
    std::optional<std::size_t> pullFrom_; // the joint a pull starts from, while it lasts
    QPoint pressedAt_;
    DragRule dragRule_;
    std::optional<QPoint> boxFrom_; // the box being drawn, in the viewport
    QPoint boxTo_;
    std::vector<std::size_t> moving_; // the joints a drag takes along
    Sketch moved_;                    // the sketch as the drag leaves it, while it lasts
    bool previewing_ = false;
    std::optional<QPointF> pointer_;     // in the scene
    std::optional<std::size_t> hovered_; // the joint under the pointer
};

} // namespace frames
