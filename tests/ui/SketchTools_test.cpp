// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing tools without a window: what a press under each tool makes of a small frame.
#include "SketchTools.h"
#include "sketch_edit.h"

#include <QTest>

using namespace frames;
using Tool = SketchTools::Tool;

// Feeds presses, boxes and drags straight to SketchTools and compares the edits it returns with
// sketches written out by hand. The sketch is passed in with each call and comes back changed
// inside an optional edit, so a test must carry the new sketch forward itself. Between calls the
// tools object remembers only its own state, such as the chosen tool, the joint a member starts
// from and the selection. The metatype declarations let whole sketches stand in the data tables.
Q_DECLARE_METATYPE(Sketch)
Q_DECLARE_METATYPE(std::optional<Sketch>)

namespace {

// An L of three joints and two members, a pin at its foot and a hinge at its corner.
Sketch ell()
{
    // Filled by position, so the order of Sketch's fields matters. Members, supports and hinges
    // name joints by index: member 0 runs from joint 0 to joint 1, and the lone 1 is the hinge's
    // joint.
    return {StructureKind::Frame,
            {{0, 0}, {0, 3}, {4, 3}},
            {{0, 1}, {1, 2}},
            {{0, SupportType::Pin}},
            {1},
            {},
            {},
            {},
            {}};
}

// Changes a fresh copy of the L, so each expected sketch differs from the start only by what its
// row says.
Sketch with(std::function<void(Sketch &)> change)
{
    Sketch sketch = ell();
    change(sketch);
    return sketch;
}

} // namespace

class SketchToolsTest : public QObject {
    Q_OBJECT
private slots:
    // A force drawn any way takes the nearest direction whose components are exact: the axes
    // and the 3-4-5 triangles.
    void aDrawnForceTakesTheNearestExactDirection_data()
    {
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<QList<int>>("direction"); // x, y, length
        QTest::newRow("right") << 5.0 << 0.4 << QList<int>{1, 0, 1};
        QTest::newRow("down") << -0.3 << -2.0 << QList<int>{0, -1, 1};
        // The drag's angle is about 55°, and the 3-4 direction, at about 53°, is nearer than
        // straight up.
        QTest::newRow("3-4 up right") << 2.9 << 4.2 << QList<int>{3, 4, 5};
        QTest::newRow("4-3 down left") << -4.1 << -2.8 << QList<int>{-4, -3, 5};
        // Just past 45°, at about 45.3°, so 3-4 at 53.1° is slightly nearer than 4-3 at 36.9°.
        QTest::newRow("45° up left goes to one of its 3-4-5 neighbours")
            << -1.0 << 1.01 << QList<int>{-3, 4, 5};
        // With no angle to go by, the force points right.
        QTest::newRow("no drag at all") << 0.0 << 0.0 << QList<int>{1, 0, 1};
    }
    void aDrawnForceTakesTheNearestExactDirection()
    {
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(QList<int>, direction);
        const SketchTools::Direction d = SketchTools::exactDirection(dx, dy);
        QCOMPARE((QList<int>{d.x, d.y, d.length}), direction);
        // Holds when the length is a whole number that fits the components, as in 9 + 16 = 25; a
        // force can then be split without rounding.
        QCOMPARE(d.x * d.x + d.y * d.y, d.length * d.length);
    }

    // One press at a point (on a joint or a member if given) after the same tool's earlier
    // presses, and the sketch it makes, if any.
    void aPressUnderEachTool_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QList<int>>("earlierJoints"); // joints pressed before, in order
        QTest::addColumn<int>("joint");                // -1: none
        QTest::addColumn<int>("member");               // -1: none
        QTest::addColumn<std::optional<Sketch>>("after");
        QTest::addColumn<int>("chainFrom"); // the member tool's next start, -1: none
        // Leaving out chainFrom means that no start may be remembered after the press.
        const auto row = [](const char *name, Tool tool, QList<int> earlier, int joint, int member,
                            std::optional<Sketch> after, int chainFrom = -1) {
            QTest::newRow(name) << int(tool) << earlier << joint << member << after << chainFrom;
        };
        // The free point (5, 5) is where the test presses when no joint is given. The L has joints
        // 0 to 2, so a joint made there gets index 3.
        row("joint on a free point", Tool::Joint, {}, -1, -1, with([](Sketch &s) {
                s.joints.push_back({5, 5});
            }));
        row("joint on a joint", Tool::Joint, {}, 2, -1, std::nullopt);
        row("member between two joints, the next from the second", Tool::Member, {0}, 2, -1,
            with([](Sketch &s) {
                s.members.push_back({0, 2});
            }),
            2);
        row("member's first joint pressed again keeps the chain", Tool::Member, {0}, 0, -1,
            std::nullopt, 0);
        row("member that is there already: the chain goes on", Tool::Member, {1}, 0, -1,
            std::nullopt, 0);
        // One press makes both the joint and the member to it, as a single edit, and the chain
        // goes on from the new joint 3.
        row("member to an empty grid point makes the joint", Tool::Member, {2}, -1, -1,
            with([](Sketch &s) {
                s.joints.push_back({5, 5});
                s.members.push_back({2, 3});
            }),
            3);
        row("member tool's first press on an empty point makes a joint", Tool::Member, {}, -1, -1,
            with([](Sketch &s) {
                s.joints.push_back({5, 5});
            }),
            3);
        row("roller where there was none", Tool::Roller, {}, 2, -1, with([](Sketch &s) {
                // The last two numbers are the roller's normal, which starts straight up.
                s.supports.push_back({2, SupportType::Roller, 0, 1});
            }));
        row("fixed in place of the pin", Tool::Fixed, {}, 0, -1,
            with([](Sketch &s) { s.supports[0].type = SupportType::Fixed; }));
        row("pin pressed on a pin removes it", Tool::Pin, {}, 0, -1,
            with([](Sketch &s) { s.supports.clear(); }));
        row("hinge where there is one goes", Tool::Hinge, {}, 1, -1,
            with([](Sketch &s) { s.hinges.clear(); }));
        row("hinge where there is none", Tool::Hinge, {}, 2, -1,
            with([](Sketch &s) { s.hinges.push_back(2); }));
        row("delete a member", Tool::Delete, {}, -1, 1,
            with([](Sketch &s) { s.members.pop_back(); }));
        row("select makes no edit by pressing", Tool::Select, {}, 2, -1, std::nullopt);
    }
    void aPressUnderEachTool()
    {
        QFETCH(int, tool);
        QFETCH(QList<int>, earlierJoints);
        QFETCH(int, joint);
        QFETCH(int, member);
        QFETCH(std::optional<Sketch>, after);
        QFETCH(int, chainFrom);
        SketchTools tools;
        tools.choose(Tool(tool));
        const Sketch sketch = ell();
        // These presses must make no edit, so the sketch stays as it was and only the tool
        // remembers where the member starts.
        for (int earlier : earlierJoints)
            QVERIFY(!tools.pressed(sketch, sketch.joints[std::size_t(earlier)],
                                   std::size_t(earlier), std::nullopt));
        // -1 has to become an empty optional before the cast, which would turn it into a huge
        // index.
        const auto optional = [](int i) {
            return i < 0 ? std::nullopt : std::optional<std::size_t>(std::size_t(i));
        };
        const Joint at = joint < 0 ? Joint{5, 5} : sketch.joints[std::size_t(joint)];
        const std::optional<SketchTools::Edit> made =
            tools.pressed(sketch, at, optional(joint), optional(member));
        // Compared first, so that below a made edit also means there is an expected sketch to
        // read.
        QCOMPARE(made.has_value(), after.has_value());
        if (made)
            QVERIFY(made->after == *after);
        QCOMPARE(tools.memberFrom(), chainFrom < 0 ? std::optional<std::size_t>()
                                                   : std::optional(std::size_t(chainFrom)));
    }

    // The roller turns by 45° at each second press, all the way round.
    void aRollerPressedAgainTurns()
    {
        SketchTools tools;
        tools.choose(Tool::Roller);
        Sketch sketch = ell();
        sketch.supports = {{2, SupportType::Roller, 0, 1}};
        // Clockwise from straight up, ending at (0, 1) where it began. Components stay at -1, 0 or
        // 1, so a diagonal normal is not of unit length.
        const std::pair<std::int64_t, std::int64_t> expected[] = {
            {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}};
        for (auto [x, y] : expected) {
            std::optional<SketchTools::Edit> made = tools.pressed(sketch, {4, 3}, 2, std::nullopt);
            QVERIFY(made);
            // The edited sketch is the input of the next press; with the old one, every press
            // would give (1, 1).
            sketch = made->after;
            QCOMPARE(std::pair(sketch.supports[0].normalX, sketch.supports[0].normalY),
                     std::pair(x, y));
        }
    }

    void aTrussTakesThePinForTheFixedAndHingeTools()
    {
        SketchTools tools;
        for (Tool only : {Tool::Fixed, Tool::Hinge}) {
            tools.choose(only);
            // An empty new sketch is a truss, so following it must drop either tool for the pin.
            tools.follow(Sketch{});
            QCOMPARE(int(tools.tool()), int(Tool::Pin));
        }
        tools.choose(Tool::Member);
        // The first press on a joint only marks the member's start, so the returned edit is not
        // looked at.
        tools.pressed(ell(), {4, 3}, 2, std::nullopt);
        QCOMPARE(tools.memberFrom(), std::optional<std::size_t>(2));
        // Joint 2 is gone from the followed sketch, and a start kept at that index would point
        // past the last joint. The same start is then set again to show that endChain forgets it
        // too.
        tools.follow(edit::removeJoint(ell(), 2));
        QCOMPARE(tools.memberFrom(), std::optional<std::size_t>());
        tools.pressed(ell(), {4, 3}, 2, std::nullopt);
        tools.endChain();
        QCOMPARE(tools.memberFrom(), std::optional<std::size_t>());
    }

    // A box chooses the joints in it and the members with both ends in it; a chosen joint
    // dragged takes the rest along, unless one would land on a joint left behind.
    void aSelectionMovesWhole()
    {
        SketchTools tools;
        tools.choose(Tool::Select);
        const Sketch sketch = ell(); // joints (0,0), (0,3), (4,3)
        // The box holds (0, 3) and (4, 3) but not (0, 0), so member 1 is chosen and member 0, with
        // one end outside, is not.
        tools.boxed(sketch, {-1, 2}, {5, 4}, false);
        QCOMPARE(tools.selection().joints, (std::vector<std::size_t>{1, 2}));
        QCOMPARE(tools.selection().members, (std::vector<std::size_t>{1}));
        QCOMPARE(tools.movedWith(2), (std::vector<std::size_t>{1, 2}));
        // A joint outside the selection moves alone and leaves the chosen ones where they are.
        QCOMPARE(tools.movedWith(0), (std::vector<std::size_t>{0}));
        // Joint 2 goes from (4, 3) to (4, 5), a shift of (0, 2), which takes joint 1 from (0, 3)
        // to (0, 5).
        const std::optional<SketchTools::Edit> up = tools.dragged(sketch, 2, {4, 5});
        QVERIFY(up);
        QCOMPARE(up->after.joints, (std::vector<Joint>{{0, 0}, {0, 5}, {4, 5}}));
        // The shift would be (0, -3), and joint 0 is not in the selection, so it stays there and
        // blocks the whole move.
        QVERIFY(!tools.dragged(sketch, 1, {0, 0})); // joint 1 onto joint 0
        // Shift+click on a chosen joint takes it out; a click on nothing lets all go.
        tools.pressed(sketch, {0, 3}, 1, std::nullopt, true);
        QCOMPARE(tools.selection().joints, (std::vector<std::size_t>{2}));
        tools.pressed(sketch, {7, 7}, std::nullopt, std::nullopt);
        QVERIFY(tools.selection().empty());
        // With nothing chosen there is no edit at all, rather than one that changes nothing.
        QVERIFY(!tools.removeSelected(sketch));
    }

    void aJointIsDraggedOnlyByTheSelectToolAndOnlyToAFreePoint()
    {
        SketchTools tools;
        // A new SketchTools does not start with the select tool, so the same drag that succeeds
        // below is refused here.
        QVERIFY(!tools.dragged(ell(), 2, {6, 3}));
        tools.choose(Tool::Select);
        // Joint 1 already stands at (0, 3), and two joints may not share a point.
        QVERIFY(!tools.dragged(ell(), 2, {0, 3}));
        const std::optional<SketchTools::Edit> made = tools.dragged(ell(), 2, {6, 3});
        QVERIFY(made);
        QCOMPARE(made->after.joints[2], (Joint{6, 3}));
    }
};

QTEST_APPLESS_MAIN(SketchToolsTest)
#include "SketchTools_test.moc"
