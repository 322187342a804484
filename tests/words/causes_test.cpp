// SPDX-License-Identifier: GPL-3.0-or-later
#include "causes.h"

#include "sketch_file.h"

#include <gtest/gtest.h>

namespace frames {
namespace {

// Checks the Persian sentences that tell a student whether a sketch is stable and, if it moves,
// why. Sketches are built as JSON text, most of them by this helper, which splices a kind and a
// support list into a fixed 4 by 3 right triangle of three members; an empty list leaves it
// unsupported. Each sketch then goes through analyse, and its verdict or cause text is compared
// with the sentence expected.
Sketch triangle(const std::string &kind, const std::string &supports)
{
    return readSketch(R"({"format": "frames-sketch", "version": 1, "kind": ")" + kind +
                      R"(", "joints": [{"x": 0, "y": 0}, {"x": 4, "y": 0}, {"x": 0, "y": 3}],
                         "members": [{"a": 0, "b": 1}, {"a": 1, "b": 2}, {"a": 0, "b": 2}],
                         "supports": [)" +
                      supports + "]}");
}

// Each count an island in the sentence (U+2066 … U+2069).
TEST(VerdictTest, SaysPlainlyWhenTheCountIsEnoughButItMoves)
{
    // Three members and three reactions match 2×3 joint equations, yet all three reactions are
    // parallel, so the triangle can slide across them: one mechanism.
    const std::string rollers = R"({"joint": 0, "type": "roller"}, {"joint": 1, "type": "roller"},
                                   {"joint": 2, "type": "roller"})";
    EXPECT_EQ(
        verdictOf(analyse(triangle("truss", rollers))),
        "سازه ناپایدار است و ⁦1⁩ سازوکار دارد. شمارش‌ها برای پایداری کافی است، ولی سازه "
        "همان‌گونه که رسم شده حرکت می‌کند.");
    // A pin holds two directions and a roller one: 3 + 3 − 2×3 = 0, determinate. The second pin
    // below adds two reactions, so the degree becomes 2.
    const std::string pinAndRoller =
        R"({"joint": 0, "type": "pin"}, {"joint": 1, "type": "roller"})";
    EXPECT_EQ(verdictOf(analyse(triangle("truss", pinAndRoller))), "سازه پایدار و معین است.");
    EXPECT_EQ(
        verdictOf(analyse(triangle("truss", pinAndRoller + R"(, {"joint": 2, "type": "pin"})"))),
        "سازه پایدار و نامعین از درجه ⁦2⁩ است.");
    // With no support at all, the rigid triangle keeps its three free motions in the plane.
    EXPECT_EQ(verdictOf(analyse(triangle("truss", ""))),
              "سازه ناپایدار است و ⁦3⁩ سازوکار دارد.");
    // An empty sketch gets no verdict, not a claim that it is stable.
    EXPECT_EQ(verdictOf(analyse(Sketch{})), "");
}

// Two bars in one line at a joint nothing else holds are named with it.
TEST(CauseTest, NamesTheMembersInOneLine)
{
    // Joint 3 lies on the line from joint 0 to joint 1, so members 0 and 1 cannot resist a move of
    // it across that line, though 4 members + 4 reactions = 2×4.
    const Sketch sketch = readSketch(
        R"({"format": "frames-sketch", "version": 1, "kind": "truss",
            "joints": [{"x": 0, "y": 0}, {"x": 4, "y": 0}, {"x": 2, "y": 3}, {"x": 2, "y": 0}],
            "members": [{"a": 0, "b": 3}, {"a": 3, "b": 1}, {"a": 1, "b": 2}, {"a": 2, "b": 0}],
            "supports": [{"joint": 0, "type": "pin"}, {"joint": 1, "type": "pin"}]})");
    const EquilibriumMatrix eq = equilibriumMatrixOf(sketch);
    EXPECT_TRUE(
        causeText(explanationOf(sketch, eq, analyse(sketch, eq), genericOf(sketch)))
            .ends_with(" اعضای ⁦0⁩ و ⁦1⁩ در گره ⁦3⁩ هم‌خط‌اند."));
}

// The reactions that let the drawing move are named, and where they meet.
TEST(CauseTest, NamesTheParallelOrConcurrentReactions)
{
    const auto cause = [](const std::string &supports) {
        const Sketch sketch = triangle("truss", supports);
        const EquilibriumMatrix eq = equilibriumMatrixOf(sketch);
        return causeText(explanationOf(sketch, eq, analyse(sketch, eq), genericOf(sketch)));
    };
    EXPECT_TRUE(
        cause(R"({"joint": 0, "type": "roller"}, {"joint": 1, "type": "roller"},
                         {"joint": 2, "type": "roller"})")
            .ends_with(
                " واکنش‌های تکیه‌گاه‌های گره‌های ⁦0⁩، ⁦1⁩ و ⁦2⁩ موازی‌اند."));
    // The roller at (4, 0) pushes along x, so its line runs through the pin at (0, 0), and nothing
    // resists a turn about that point.
    EXPECT_TRUE(
        cause(R"({"joint": 0, "type": "pin"},
                         {"joint": 1, "type": "roller", "normal": [1, 0]})")
            .ends_with(
                " واکنش‌های تکیه‌گاه‌های گره‌های ⁦0⁩ و ⁦1⁩ از یک نقطه، "
                "⁦(0, 0)⁩، می‌گذرند."));
}

} // namespace
} // namespace frames
