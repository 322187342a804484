// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch_file.h"

#include "TestNames.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace frames {
namespace {

// A sketch file's text with the given joints, members and the rest of the top level.
std::string file(const std::string &joints, const std::string &members,
                 const std::string &rest = "", const std::string &kind = "\"truss\"")
{
    // The kind is passed with its JSON quotes, so a row can also hand in a broken one. What comes
    // in rest lands after the members' closing bracket and must begin with its own comma. The text
    // up to the kind is 50 characters long, so the kind starts at column 51; rows that name a
    // column count from here and change if this text does. The version is 1 whatever keys rest
    // brings.
    return R"({"format": "frames-sketch", "version": 1, "kind": )" + kind + R"(, "joints": [)" +
           joints + R"(], "members": [)" + members + "]" + rest + "}";
}

// These strings are built at start-up in the order they are defined, and the refusals table below
// is built from them, so they have to stay above it. The joints are 0 at (0, 0) and 1 at (4, 0);
// this text is 34 characters long, which the column numbers of some rows include.
const std::string twoJoints = R"({"x": 0, "y": 0}, {"x": 4, "y": 0})";
// Joint 2 lies off the line from joint 0 to joint 1, and the indices of the first two stay as they
// are.
const std::string threeJoints = twoJoints + R"(, {"x": 2, "y": 3})";

// A sketch whose title nests 100,000 arrays inside one another.
std::string deepTitle(const std::string &kind)
{
    // The brackets balance, so the text is well-formed JSON and its depth is what has to stop it.
    // The joints hold objects and the members are empty, so the first "[[" in the text is where
    // the title's arrays begin; the rows find the expected column by searching for it.
    return file(threeJoints, "",
                R"(, "title": )" + std::string(100000, '[') + std::string(100000, ']'), kind);
}

// The tail of a message: a row puts the place and the part before it, as in "load 0: x " or "the
// grid ".
const std::string notExact =
    "is not an exact number (an integer, or a string such as \"-12.5\" or \"7/3\")";

// One text that must not be read, with the message its reading has to give.
struct Refusal {
    // Names the row in the test's output and has to be unique in the table, as GoogleTest does not
    // allow two instances of one name.
    const char *name;
    // A string of its own, not a pointer, because many rows put their text together with file() at
    // start-up.
    std::string text;
    // The whole message, compared for equality, so any change of wording in the reader shows up
    // here.
    std::string reason;
};

// Columns count from 1. For file(twoJoints, "") the text is 50 + 7 + 13 + 34 + 15 + 2 = 121
// characters long, so an object added after it starts at column 122. A depth of 256 is allowed: of
// 100000 bare brackets the one at column 257 is refused. Rows with two things wrong fix the order
// of checks: what is named must stay the earlier one.
const Refusal refusals[] = {
    {"empty", "", "the file is empty"},
    {"not JSON", "frames", "not JSON: syntax error at line 1, column 1"},
    {"syntax error on a later line", "{\n  \"format\": \"frames-sketch\",\n  \"kind\" \"truss\"\n}",
     "not JSON: syntax error at line 3, column 10"},
    {"a word after the sketch", file(twoJoints, "") + "\n x",
     "something follows the sketch (line 2, column 2)"},
    {"a second object after the sketch", file(twoJoints, "") + "{}",
     "something follows the sketch (line 1, column 122)"},
    {"truncated", file(twoJoints, "").substr(0, 40), "the file ends too soon (line 1, column 41)"},
    {"invalid UTF-8", "{\"format\": \"fr\xC3\x28mes\"}", "not valid UTF-8 (line 1, column 15)"},
    {"overlong UTF-8", "{\"a\": \"\xC0\xAF\"}", "not valid UTF-8 (line 1, column 8)"},
    {"nesting deep enough to exhaust a stack", std::string(100000, '[') + std::string(100000, ']'),
     "nested too deeply (line 1, column 257)"},
    // The depth is refused before anything the reading would refuse. Inside the sketch's
    // object, the title's 256th array is the 257th level.
    {"nesting too deep in a large sketch's unknown key", deepTitle("\"truss\""),
     "nested too deeply (line 1, column " +
         std::to_string(deepTitle("\"truss\"").find("[[") + 256) + ")"},
    {"nesting too deep after a kind the reading refuses", deepTitle("\"bogus\""),
     "nested too deeply (line 1, column " +
         std::to_string(deepTitle("\"bogus\"").find("[[") + 256) + ")"},
    {"number beyond a double as the format", R"({"format": 1e400})",
     "not a sketch: the format is 1e400, not \"frames-sketch\""},
    {"a long value is quoted shortly", file("", "", "", "\"" + std::string(100000, 'k') + "\""),
     "unknown kind \"" + std::string(39, 'k') + "... (a truss or a frame)"},
    {"not an object", "[1, 2]", "not a sketch: the top level is not an object"},
    {"no format", R"({"version": 1})", "not a sketch: no \"format\""},
    {"other format", R"({"format": "svg"})",
     "not a sketch: the format is \"svg\", not \"frames-sketch\""},
    {"no version", R"({"format": "frames-sketch"})", "no \"version\""},
    {"newer version", R"({"format": "frames-sketch", "version": 4})",
     "made by a newer version of frames (sketch version 4; this one reads version 3)"},
    {"version zero", R"({"format": "frames-sketch", "version": 0})", "unknown sketch version 0"},
    {"version not whole", R"({"format": "frames-sketch", "version": 1.0})",
     "unknown sketch version 1.0"},
    {"no kind", R"({"format": "frames-sketch", "version": 1, "joints": [], "members": []})",
     "the sketch has no \"kind\""},
    {"unknown kind", file("", "", "", "\"arch\""), "unknown kind \"arch\" (a truss or a frame)"},
    {"no joints", R"({"format": "frames-sketch", "version": 1, "kind": "truss", "members": []})",
     "no \"joints\" array"},
    {"no members", R"({"format": "frames-sketch", "version": 1, "kind": "truss", "joints": []})",
     "no \"members\" array"},
    {"supports not an array", file("", "", R"(, "supports": {})"), "\"supports\" is not an array"},
    {"joint not an object", file("[0, 0]", ""), "joint 0 is not an object"},
    {"joint without y", file(R"({"x": 0})", ""), "joint 0 has no \"y\""},
    {"coordinate 1.0", file(R"({"x": 1.0, "y": 0})", ""), "joint 0: x is not a whole number"},
    {"coordinate 1e3", file(R"({"x": 0, "y": 1e3})", ""), "joint 0: y is not a whole number"},
    {"coordinate as text", file(R"({"x": "1", "y": 0})", ""), "joint 0: x is not a whole number"},
    {"coordinate out of range", file(R"({"x": 1000001, "y": 0})", ""),
     "joint 0: x is out of range (at most 1000000 either way)"},
    {"coordinate of 2^63", file(R"({"x": 9223372036854775808, "y": 0})", ""),
     "joint 0: x is out of range"},
    {"coordinate of -2^63", file(R"({"x": -9223372036854775808, "y": 0})", ""),
     "joint 0: x is out of range"},
    {"coordinate beyond 64 bits", file(R"({"x": 18446744073709551616, "y": 0})", ""),
     "joint 0: x is out of range"},
    {"coordinate far beyond 64 bits", file(R"({"x": -1234567890123456789012345, "y": 0})", ""),
     "joint 0: x is out of range"},
    {"two joints at one point", file(R"({"x": 1, "y": 2}, {"x": 0, "y": 0}, {"x": 1, "y": 2})", ""),
     "joints 0 and 2 are at one point"},
    // The first joint that repeats an earlier point is named, whichever point sorts first.
    {"the first repeat of several",
     file(R"({"x": 1, "y": 1}, {"x": 5, "y": 5}, {"x": 2, "y": 2}, {"x": 5, "y": 5},)"
          R"( {"x": 1, "y": 1}, {"x": 5, "y": 5})",
          ""),
     "joints 1 and 3 are at one point"},
    {"a fault before a repeat",
     file(R"({"x": 1, "y": 1}, {"x": 2000000, "y": 0}, {"x": 1, "y": 1})", ""),
     "joint 1: x is out of range (at most 1000000 either way)"},
    {"member index out of range", file(twoJoints, R"({"a": 0, "b": 2})"),
     "member 0: joint 2 does not exist"},
    {"member index negative", file(twoJoints, R"({"a": -1, "b": 0})"), "member 0: a is negative"},
    {"member to itself", file(twoJoints, R"({"a": 1, "b": 1})"),
     "member 0 goes from joint 1 to itself"},
    {"repeated member",
     file(threeJoints, R"({"a": 0, "b": 1}, {"a": 1, "b": 2}, {"a": 1, "b": 0})"),
     "members 0 and 2 join the same joints"},
    {"a member to itself before a repeat",
     file(threeJoints, R"({"a": 2, "b": 1}, {"a": 0, "b": 0}, {"a": 1, "b": 2})"),
     "member 1 goes from joint 0 to itself"},
    {"unknown support type",
     file(twoJoints, "", R"(, "supports": [{"joint": 0, "type": "slider"}])"),
     "support 0: unknown type \"slider\" (a roller, a pin or fixed)"},
    {"support on a missing joint",
     file(twoJoints, "", R"(, "supports": [{"joint": 5, "type": "pin"}])"),
     "support 0: joint 5 does not exist"},
    {"two supports on one joint",
     file(twoJoints, "",
          R"(, "supports": [{"joint": 1, "type": "pin"}, {"joint": 1, "type": "roller"}])"),
     "supports 0 and 1 are both on joint 1"},
    {"fixed support in a truss",
     file(twoJoints, "", R"(, "supports": [{"joint": 0, "type": "fixed"}])"),
     "support 0: a truss has no fixed supports (use a pin)"},
    {"zero normal",
     file(twoJoints, "", R"(, "supports": [{"joint": 0, "type": "roller", "normal": [0, 0]}])"),
     "support 0: the normal is zero"},
    {"normal on a pin",
     file(twoJoints, "", R"(, "supports": [{"joint": 0, "type": "pin", "normal": [1, 0]}])"),
     "support 0: only a roller has a normal"},
    {"normal out of range",
     file(twoJoints, "",
          R"(, "supports": [{"joint": 0, "type": "roller", "normal": [0, -1000001]}])"),
     "support 0: the normal's y is out of range (at most 1000000 either way)"},
    {"hinge in a truss", file(twoJoints, "", R"(, "hinges": [0])"),
     "a truss has no hinges (its joints are pins already)"},
    {"hinge out of range", file(twoJoints, "", R"(, "hinges": [2])", "\"frame\""),
     "hinge 0: joint 2 does not exist"},
    {"hinge listed twice", file(twoJoints, "", R"(, "hinges": [1, 0, 1])", "\"frame\""),
     "hinge 2: joint 1 is listed twice"},
    {"hinge at a fixed support",
     file(twoJoints, "", R"(, "supports": [{"joint": 0, "type": "fixed"}], "hinges": [0])",
          "\"frame\""),
     "hinge 0: joint 0 has a fixed support (use a pin)"},
    {"moment in a truss", file(twoJoints, "", R"(, "loads": [{"joint": 1, "m": 3}])"),
     "load 0: a truss takes no moments (its joints are pins)"},
    {"exponent", file(twoJoints, "", R"(, "loads": [{"joint": 1, "x": 1e3}])"),
     "load 0: x " + notExact},
    {"decimal as a JSON number", file(twoJoints, "", R"(, "loads": [{"joint": 1, "y": 0.1}])"),
     "load 0: y " + notExact},
    {"zero denominator", file(twoJoints, "", R"(, "loads": [{"joint": 1, "y": "1/0"}])"),
     "load 0: y " + notExact},
    {"not a number", file(twoJoints, "", R"(, "loads": [{"joint": 1, "y": "abc"}])"),
     "load 0: y " + notExact},
    {"plus sign", file(twoJoints, "", R"(, "loads": [{"joint": 1, "y": "+2"}])"),
     "load 0: y " + notExact},
    {"blank inside", file(twoJoints, "", R"(, "loads": [{"joint": 1, "y": "1 /2"}])"),
     "load 0: y " + notExact},
    {"31 digits",
     file(twoJoints, "", R"(, "loads": [{"joint": 1, "y": "1/1000000000000000000000000000000"}])"),
     "load 0: y " + notExact},
    {"integer of 31 digits",
     file(twoJoints, "", R"(, "loads": [{"joint": 1, "y": 1234567890123456789012345678901}])"),
     "load 0: y is out of range"},
    {"a raw tab in a string", file(twoJoints, "", "", "\"tr\tuss\""),
     "a control character in a string (line 1, column 54)"},
    {"a raw line break in a string",
     file(twoJoints, "",
          R"(, "grid": "1)"
          "\n"
          R"(/2")"),
     "a control character in a string (line 1, column 133)"},
    {"an unknown key at the top", file(twoJoints, "", R"(, "title": "a")"),
     "unknown key \"title\""},
    {"a key in the wrong case", file(twoJoints, "", R"(, "loads": [{"joint": 1, "Y": -10}])"),
     "load 0: unknown key \"Y\" (did you mean \"y\"?)"},
    {"a mistyped key", file(twoJoints, "", R"(, "memberloads": [])"),
     "unknown key \"memberloads\" (did you mean \"memberLoads\"?)"},
    {"a key two letters off", file(twoJoints, R"({"a": 0, "b": 1})", R"(, "stifness": [])"),
     "unknown key \"stifness\" (did you mean \"stiffness\"?)"},
    // An unknown key is refused before its value is read, broken or not.
    {"broken JSON under an unknown key", file(twoJoints, "", R"(, "x": [1 2 3])"),
     "unknown key \"x\""},
    {"an unknown key in a member", file(twoJoints, R"({"a": 0, "b": 1, "colour": "red"})"),
     "member 0: unknown key \"colour\""},
    {"a second loads array",
     file(twoJoints, "", R"(, "loads": [{"joint": 1, "y": -10}], "loads": [])"),
     "\"loads\" is given twice"},
    {"a coordinate given twice", file(R"({"x": 0, "y": 0, "x": 1})", ""),
     "joint 0: \"x\" is given twice"},
    {"a second format", file(twoJoints, "", R"(, "format": "frames-sketch")"),
     "\"format\" is given twice"},
    {"load on no joint", file(twoJoints, "", R"(, "loads": [{"joint": 0}, {"joint": 2, "x": 1}])"),
     "load 1: joint 2 does not exist"},
    {"load without a joint", file(twoJoints, "", R"(, "loads": [{"x": 1}])"),
     "load 0 has no \"joint\""},
    {"member load in a truss",
     file(twoJoints, R"({"a": 0, "b": 1})",
          R"(, "memberLoads": [{"member": 0, "w": 1, "direction": "y"}])"),
     "member load 0: a truss takes loads at its joints only"},
    {"member load on no member",
     file(twoJoints, R"({"a": 0, "b": 1})",
          R"(, "memberLoads": [{"member": 1, "w": "-2.5", "direction": "normal"}])", "\"frame\""),
     "member load 0: member 1 does not exist"},
    {"member load direction",
     file(twoJoints, R"({"a": 0, "b": 1})",
          R"(, "memberLoads": [{"member": 0, "w": 1, "direction": "down"}])", "\"frame\""),
     "member load 0: unknown direction \"down\" (\"normal\", \"x\" or \"y\")"},
    {"member load without direction",
     file(twoJoints, R"({"a": 0, "b": 1})", R"(, "memberLoads": [{"member": 0, "w": 1}])",
          "\"frame\""),
     "member load 0 has no \"direction\""},
    {"a pin's settlement of one number",
     file(twoJoints, "", R"(, "supports": [{"joint": 0, "type": "pin", "settlement": 1}])"),
     "support 0: settlement must be one number for a roller (along its normal), [dx, dy] for a "
     "pin, [dx, dy, rotation] for a fixed support"},
    {"a roller's settlement as an array",
     file(twoJoints, "", R"(, "supports": [{"settlement": [1], "joint": 0, "type": "roller"}])"),
     "support 0: settlement must be one number for a roller (along its normal), [dx, dy] for a "
     "pin, [dx, dy, rotation] for a fixed support"},
    {"a fixed support's settlement too long",
     file(twoJoints, "",
          R"(, "supports": [{"joint": 0, "type": "fixed", "settlement": [0, 0, 0, 0]}])",
          "\"frame\""),
     "support 0: settlement must be one number for a roller (along its normal), [dx, dy] for a "
     "pin, [dx, dy, rotation] for a fixed support"},
    {"a settlement not exact",
     file(twoJoints, "", R"(, "supports": [{"joint": 0, "type": "pin", "settlement": [0.1, 0]}])"),
     "support 0: settlement " + notExact},
    {"misfit on no member",
     file(twoJoints, R"({"a": 0, "b": 1})", R"(, "misfits": [{"member": 1, "lengthening": 1}])"),
     "misfit 0: member 1 does not exist"},
    {"misfit without a member", file(twoJoints, "", R"(, "misfits": [{"lengthening": 1}])"),
     "misfit 0 has no \"member\""},
    {"curvature in a truss",
     file(twoJoints, R"({"a": 0, "b": 1})", R"(, "misfits": [{"member": 0, "curvature": 1}])"),
     "misfit 0: a truss's members do not bend (no curvature)"},
    {"stiffness twice",
     file(twoJoints, R"({"a": 0, "b": 1})",
          R"(, "stiffness": [{"member": 0, "EA": 2}, {"member": 0, "EA": "rigid"}])"),
     "stiffness 0 and 1 are both of member 0"},
    {"bending stiffness in a truss",
     file(twoJoints, R"({"a": 0, "b": 1})", R"(, "stiffness": [{"member": 0, "EI": 2}])"),
     "stiffness 0: a truss's members do not bend (no EI)"},
    {"stiffness not positive",
     file(twoJoints, R"({"a": 0, "b": 1})", R"(, "stiffness": [{"member": 0, "EA": "-1/2"}])"),
     "stiffness 0: EA is not positive"},
    {"stiffness zero, a whole number",
     file(twoJoints, R"({"a": 0, "b": 1})", R"(, "stiffness": [{"member": 0, "EA": 0}])"),
     "stiffness 0: EA is not positive"},
    {"stiffness neither number nor rigid",
     file(twoJoints, R"({"a": 0, "b": 1})", R"(, "stiffness": [{"member": 0, "EA": "stiff"}])"),
     "stiffness 0: EA " + notExact},
    {"stiffness on no member", file(twoJoints, "", R"(, "stiffness": [{"member": 0, "EA": 1}])"),
     "stiffness 0: member 0 does not exist"},
    {"grid zero", file(twoJoints, "", R"(, "grid": "0.0")"), "the grid is not positive"},
    {"grid negative", file(twoJoints, "", R"(, "grid": -2)"), "the grid is not positive"},
    {"grid as a decimal number", file(twoJoints, "", R"(, "grid": 0.5)"), "the grid " + notExact},
};

// The fixture holds no state; it is there to carry one row of the table into each instance of the
// test.
class RefusalTest : public testing::TestWithParam<Refusal> {};

// Run once for each row of refusals, so one wrong message does not keep the other rows from being
// checked.
TEST_P(RefusalTest, SaysWhy)
{
    // Caught by hand rather than with EXPECT_THROW, as the message matters and not just the type.
    // An exception of another type leaves the body and GoogleTest reports it as a failure.
    try {
        readSketch(GetParam().text);
        // Reached when the text was accepted, which is as much a failure as the wrong message.
        FAIL() << "read";
    } catch (const SketchError &error) {
        // Made a std::string so that the characters are compared, not the pointers.
        EXPECT_EQ(std::string(error.what()), GetParam().reason);
    }
}

// The row names contain blanks and punctuation, which GoogleTest does not take in a test name; the
// last argument supplies the function that names the instances.
INSTANTIATE_TEST_SUITE_P(Sketches, RefusalTest, testing::ValuesIn(refusals), test::byRowName);

// The count is checked before the elements. Every element here is an empty object, so a reader
// that began with the first would complain of a missing coordinate in joint 0 and not of the
// number of joints.
TEST(SketchFileTest, TooManyJointsOrMembersAreRefusedBeforeReadingThem)
{
    // The loop runs from 0 to 100000 inclusive, which gives 100001 elements, one more than is
    // allowed. The comma goes before all but the first, since JSON takes no trailing comma.
    std::string joints;
    for (int i = 0; i <= 100000; ++i)
        joints += (i ? ",{}" : "{}");
    // The inner try checks the message and throws the error on; the outer macro then sees its type
    // and also fails when nothing was thrown at all.
    EXPECT_THROW(
        {
            try {
                readSketch(file(joints, ""));
            } catch (const SketchError &error) {
                EXPECT_STREQ(error.what(), "more than 100000 joints");
                // Without this the error would end here and EXPECT_THROW would report that nothing
                // was thrown.
                throw;
            }
        },
        SketchError);
}

// Brackets within strings do not nest, also after an escaped quote or backslash, at every
// offset from the start of the text; those just after a string's end do.
TEST(SketchFileTest, OnlyBracketsOutsideStringsNest)
{
    // 300 is past the 256 levels allowed, so counting these brackets as nesting by mistake would
    // change the message.
    const std::string brackets(300, '[');
    // As JSON the three begin with a bracket, with a\" and with \\. In the second the quote
    // belongs to the string: taking it for the end would leave the 300 brackets outside and have
    // them counted.
    for (const std::string &inside : {brackets, "a\\\"" + brackets, "\\\\" + brackets}) {
        // Twenty offsets in a row cover every remainder modulo 8 and modulo 16, so a scan that
        // steps through the text in blocks of those sizes meets the quotes and backslashes at each
        // position within a block.
        for (std::size_t pad = 0; pad < 20; ++pad) {
            // Read past the nesting, the key is what is refused.
            const std::string text =
                file(threeJoints, "", R"(, "title": ")" + std::string(pad, ' ') + inside + "\"");
            try {
                readSketch(text);
                // ADD_FAILURE lets the loop go on to the other offsets, where FAIL would leave the
                // test at the first.
                ADD_FAILURE() << "read an unknown key, " << pad;
            } catch (const SketchError &error) {
                // The depth is checked before the keys are read, so a complaint about the key
                // shows that the brackets in the string were not counted.
                EXPECT_STREQ(error.what(), "unknown key \"title\"") << pad;
            }
            // The same string is followed by 300 real arrays under a second key. A scan that
            // missed the end of the string would take them for text and go on to complain of the
            // title.
            const std::string deep = file(threeJoints, "",
                                          R"(, "title": ")" + std::string(pad, ' ') + inside +
                                              "\", \"more\": " + brackets + std::string(300, ']'));
            try {
                readSketch(deep);
                ADD_FAILURE() << "read too deep a sketch, " << pad;
            } catch (const SketchError &error) {
                // The searched text is 8 characters long, so adding 8 gives the first bracket. The
                // sketch's object is level 1 and that bracket level 2, so the one 255 further on
                // is level 257. The index counts from 0 and the column from 1, hence the + 1
                // below.
                const std::size_t at = deep.find("\"more\": ") + 8 + 255; // the 257th level
                EXPECT_EQ(std::string(error.what()),
                          "nested too deeply (line 1, column " + std::to_string(at + 1) + ")")
                    << pad;
            }
        }
    }
}

// Keys are read unescaped: "\u0078" is "x", and an unknown key is named with its quote.
TEST(SketchFileTest, EscapedKeysAreTheirCharacters)
{
    const Sketch sketch = readSketch(
        file(R"({"x": 0, "y": 0}, {"\u0078": 4, "\u0079": 1})", R"({"\u0061": 0, "b": 1})"));
    // Asserted because the next line indexes the second joint.
    ASSERT_EQ(sketch.joints.size(), 2u);
    EXPECT_EQ(sketch.joints[1], (Joint{4, 1}));
    EXPECT_EQ(sketch.members.at(0), (Member{0, 1}));
    try {
        readSketch(file(twoJoints, "", R"(, "ti\"tle": "a")"));
        ADD_FAILURE() << "read an unknown key";
    } catch (const SketchError &error) {
        // The key appears in the message with its escape resolved and is not escaped again, so a
        // bare quote stands between the two outer ones.
        EXPECT_STREQ(error.what(), "unknown key \"ti\"tle\"");
    }
}

// Editors may write a byte order mark before UTF-8: it is read past, and places are counted as
// the editor shows them, after it.
TEST(SketchFileTest, AByteOrderMarkIsReadPast)
{
    // The mark is the three bytes EF BB BF; the text after it is an ordinary sketch and must read
    // as one.
    EXPECT_EQ(readSketch("\xEF\xBB\xBF" + file(twoJoints, "")).joints.size(), 2u);
    try {
        readSketch("\xEF\xBB\xBF{\"format\" \"frames-sketch\"}");
        ADD_FAILURE() << "read broken JSON";
    } catch (const SketchError &error) {
        // The brace is column 1, "format" takes 2 to 9, a blank is 10, and the string that stands
        // where a colon should be begins at 11. With the mark's bytes counted it would be 14.
        EXPECT_STREQ(error.what(), "not JSON: syntax error at line 1, column 11");
    }
}

// An integer load past 64 bits, as a JSON integer or the window's -2^63, is read as its digits
// in a string are, and written back with the same value.
TEST(SketchFileTest, IntegersPast64BitsAreExact)
{
    // The x is the least value a signed 64-bit integer holds, and the y has 30 digits, the most a
    // number may have; a 31st is refused in the table above.
    const Sketch sketch = readSketch(file(
        twoJoints, "",
        R"(, "loads": [{"joint": 1, "x": -9223372036854775808, "y": 123456789012345678901234567890}])"));
    ASSERT_EQ(sketch.loads.size(), 1u);
    // The expected values are given as text, since C++ has no integer literal long enough for the
    // second and would read the first as the negation of a number that does not fit.
    EXPECT_EQ(valueOf(*sketch.loads[0].x), mpq_class("-9223372036854775808"));
    EXPECT_EQ(valueOf(*sketch.loads[0].y), mpq_class("123456789012345678901234567890"));
    const std::string written = writeSketch(sketch);
    // The number must be written bare, as it was read: the search text has no quote before the
    // minus sign.
    EXPECT_NE(written.find("\"x\": -9223372036854775808"), std::string::npos) << written;
    EXPECT_EQ(readSketch(written), sketch);
    // What the window makes of a typed -2^63 is read back.
    const std::optional<Number> typed = typedNumber("-9223372036854775808");
    ASSERT_TRUE(typed);
    Sketch typedLoad = readSketch(file(twoJoints, ""));
    // The order is joint, x, y, m, so the typed number becomes the y part, and the parts without a
    // value are absent rather than zero.
    typedLoad.loads.push_back({1, std::nullopt, typed, std::nullopt});
    // The sketch that was read back is a temporary, but it lives to the end of the whole
    // expression, so the reference into its loads holds while valueOf uses it.
    EXPECT_EQ(valueOf(*readSketch(writeSketch(typedLoad)).loads.at(0).y),
              mpq_class("-9223372036854775808"));
}

TEST(SketchFileTest, OptionalArraysAndTheDefaultNormal)
{
    // No hinges, loads or other optional arrays are given, and the roller comes without a normal.
    const Sketch sketch = readSketch(file(threeJoints, R"({"a": 0, "b": 1})",
                                          R"(, "supports": [{"joint": 2, "type": "roller"}])"));
    EXPECT_EQ(sketch.kind, StructureKind::Truss);
    ASSERT_EQ(sketch.joints.size(), 3u);
    EXPECT_EQ(sketch.joints[2], (Joint{2, 3}));
    ASSERT_EQ(sketch.supports.size(), 1u);
    // A roller with no normal gets (0, 1), along the y axis, and compares equal to one written out
    // that way.
    EXPECT_EQ(sketch.supports[0], (Support{2, SupportType::Roller, 0, 1}));
    EXPECT_TRUE(sketch.hinges.empty());
}

TEST(SketchFileTest, WritingThenReadingGivesTheSameSketch)
{
    // Coordinates and a normal at the limit of 1000000 either way, which is still allowed, and
    // members, supports and hinges that exercise the links between them. Hinges may sit at a free
    // joint or on a pin, but one on the fixed support at joint 0 would be refused on reading.
    const Sketch sketch{
        StructureKind::Frame,
        {{-1000000, 1000000}, {0, 0}, {7, -3}, {4, 4}},
        {{0, 1}, {1, 2}, {3, 1}},
        {{0, SupportType::Fixed}, {2, SupportType::Roller, -3, 1000000}, {3, SupportType::Pin}},
        {1, 3},
        {},
        {},
        {},
        {}};
    const std::string text = writeSketch(sketch);
    EXPECT_EQ(readSketch(text), sketch);
    // Stronger than the comparison before it: the same sketch must also give the same bytes, so
    // opening and saving a file leaves its text unchanged once it has been written this way.
    EXPECT_EQ(writeSketch(readSketch(text)), text);
    // The writer names the lowest version that can hold the sketch, so older readers can still
    // open plain ones.
    EXPECT_NE(text.find("\"version\": 1,"), std::string::npos) << "nothing of version 2";
}

// Loads, member loads, stiffness and the grid come back with each number as it was written;
// the file is of version 2 exactly when it needs to be.
TEST(SketchFileTest, LoadsAndStiffnessComeBackAsWritten)
{
    // The text says version 1, as all from file() do, and yet its newer keys are read; the version
    // to write is worked out from what the sketch holds, not kept from the file.
    const std::string text = file(
        threeJoints, R"({"a": 0, "b": 1}, {"a": 1, "b": 2})",
        R"(, "grid": "1/2", "loads": [{"joint": 2, "x": -3, "m": "7/3"}, {"joint": 2, "y": "-12.50"}],
        "memberLoads": [{"member": 1, "w": "0.75", "direction": "x"}],
        "stiffness": [{"member": 0, "EA": "rigid", "EI": 20000}, {"member": 1, "EA": "1/3"}])",
        "\"frame\"");
    const Sketch sketch = readSketch(text);
    EXPECT_EQ(gridOf(sketch), mpq_class(1, 2));
    // Two loads on the same joint are allowed and stay two entries in file order; reading does not
    // add them up.
    ASSERT_EQ(sketch.loads.size(), 2u);
    // The flag beside the digits says how the number was written: false for a bare JSON integer,
    // true for a string. Both parts take part in the comparison, so "-3" in quotes would not be
    // equal to it.
    EXPECT_EQ(sketch.loads[0].x, (Number{"-3", false}));
    EXPECT_EQ(sketch.loads[0].m, (Number{"7/3", true}));
    // A part that is left out stays absent and is not turned into zero.
    EXPECT_FALSE(sketch.loads[0].y);
    // The value is exact and in lowest terms, -1250/100 = -25/2, while the text keeps its last
    // zero, as the written file is checked for below.
    EXPECT_EQ(valueOf(*sketch.loads[1].y), mpq_class(-25, 2));
    ASSERT_EQ(sketch.memberLoads.size(), 1u);
    EXPECT_EQ(sketch.memberLoads[0].direction, LoadDirection::X);
    ASSERT_EQ(sketch.stiffness.size(), 2u);
    // The word "rigid" stands in place of a number, so the flag is set and no value is looked at.
    EXPECT_TRUE(sketch.stiffness[0].EA->rigid);
    EXPECT_EQ(sketch.stiffness[0].EI->value, (Number{"20000", false}));
    EXPECT_FALSE(sketch.stiffness[1].EI);

    const std::string written = writeSketch(sketch);
    EXPECT_NE(written.find("\"version\": 2,"), std::string::npos);
    EXPECT_NE(written.find("\"-12.50\""), std::string::npos) << "the number as written";
    EXPECT_EQ(readSketch(written), sketch);

    // A grid of 1, however written, needs no version 2.
    const Sketch plain = readSketch(file(twoJoints, "", R"(, "grid": "1.0")"));
    // 1.0 has the value 1, and it is the value that decides, not the text.
    EXPECT_NE(writeSketch(plain).find("\"version\": 1,"), std::string::npos);
    EXPECT_EQ(readSketch(writeSketch(plain)), plain);
}

// Settlements and misfits make a file of version 3, and come back as written.
TEST(SketchFileTest, SettlementsAndMisfitsComeBackAsWritten)
{
    // A settlement has as many numbers as its support holds motions: three in an array for the
    // fixed one, a bare number along the normal for the roller.
    const std::string text =
        file(threeJoints, R"({"a": 0, "b": 1}, {"a": 1, "b": 2})",
             R"(, "supports": [{"joint": 0, "type": "fixed", "settlement": [0, "-1/100", "0.002"]},
                          {"joint": 2, "type": "roller", "normal": [1, 1], "settlement": "-0.01"}],
        "misfits": [{"member": 1, "lengthening": "1/1000"}, {"member": 1, "curvature": -2},
                    {"member": 0, "lengthening": 0, "curvature": "1/50"}])",
             "\"frame\"");
    const Sketch sketch = readSketch(text);
    ASSERT_EQ(sketch.supports[0].settlement.size(), 3u);
    // 0.002 is 2/1000, which reduces to 1/500. GMP compares numerators and denominators as they
    // stand, so both sides must be in lowest terms for equal values to compare equal.
    EXPECT_EQ(valueOf(sketch.supports[0].settlement[2]), mpq_class(1, 500));
    ASSERT_EQ(sketch.supports[1].settlement.size(), 1u);
    // Member 1 has two misfits, one for each part, and they stay apart; a second stiffness entry
    // for one member is refused instead.
    ASSERT_EQ(sketch.misfits.size(), 3u);
    EXPECT_EQ(sketch.misfits[1].curvature, (Number{"-2", false}));
    EXPECT_FALSE(sketch.misfits[1].lengthening);
    const std::string written = writeSketch(sketch);
    EXPECT_NE(written.find("\"version\": 3,"), std::string::npos);
    // A roller's settlement is written bare, not as an array of one, because the reader refuses
    // the array.
    EXPECT_NE(written.find("\"settlement\": \"-0.01\""), std::string::npos);
    EXPECT_EQ(readSketch(written), sketch);
}

TEST(SketchFileTest, ExactNumbers)
{
    // A case without a value is a text that must be refused. That differs from the value 0, so "0"
    // cannot pass for a refusal or the other way round.
    const struct {
        const char *text;
        std::optional<mpq_class> value;
    } cases[] = {
        {"0", mpq_class(0)},
        {"-12.5", mpq_class(-25, 2)},
        {"7/3", mpq_class(7, 3)},
        {"-4/6", mpq_class(-2, 3)},
        {"0.001", mpq_class(1, 1000)},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1.", std::nullopt},
        {".5", std::nullopt},
        {"1/-2", std::nullopt},
        {"1e3", std::nullopt},
        {"٣", std::nullopt},
        {"1/2/3", std::nullopt},
        {"0/0", std::nullopt},
        {"123456789012345678901234567890", mpq_class("123456789012345678901234567890")},
        {"1234567890123456789012345678901", std::nullopt},
    };
    // Fractions such as -4/6 are expected reduced, as -2/3, and a sign is taken at the very front
    // but not in a denominator. The digit that is not ASCII must be refused although Unicode
    // counts it as one.
    for (const auto &c : cases)
        EXPECT_EQ(exactValue(c.text), c.value) << c.text;
}

TEST(SketchFileTest, FilesThatCannotBeReadOrAreTooLarge)
{
    try {
        readSketchFile("/nonexistent/sketch.frames");
        FAIL();
    } catch (const SketchError &error) {
        // The system's own words for the error, without the path in them.
        EXPECT_STREQ(error.what(), "No such file or directory");
    }
    const std::string path = testing::TempDir() + "large.frames";
    {
        // The braces close the stream, so that all bytes are on disk before the file is read.
        std::ofstream large(path, std::ios::binary);
        // 64 shifted by 20 is 67108864 bytes, which is 64 MiB; one more byte is the smallest file
        // that is too large. If the size were not checked, blanks alone would give a message about
        // their contents instead.
        large << std::string((64u << 20) + 1, ' ');
    }
    try {
        readSketchFile(path);
        FAIL();
    } catch (const SketchError &error) {
        EXPECT_STREQ(error.what(), "larger than 64 MiB");
    }
    std::remove(path.c_str());
}

TEST(SketchFileTest, OnlyRegularFilesAreReadAndNoneWaitedOn)
{
    const std::string fifo = testing::TempDir() + "sketch.fifo";
    // A pipe left by an earlier run would make mkfifo fail, as it does not replace what exists.
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for reading normally waits until something opens it for writing, and nothing
    // here does; /dev/zero never comes to an end; the last is a folder. A reader that waited or
    // read on would hang this test rather than fail it.
    for (const std::string &path : {fifo, std::string("/dev/zero"), testing::TempDir()}) {
        try {
            readSketchFile(path);
            ADD_FAILURE() << path;
        } catch (const SketchError &error) {
            EXPECT_STREQ(error.what(), "not a regular file") << path;
        }
    }
    std::remove(fifo.c_str());
}

// Reads the bytes as they are. A file that cannot be opened gives an empty string, so compare with
// text that is not empty.
std::string contents(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    // The empty braces are a default iterator, which marks the end of the stream.
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SketchFileTest, WritingAFileReplacesItWholeAndKeepsItsPermissions)
{
    // A folder of its own, emptied first, so that the entries counted below are those this test
    // made.
    const std::string folder = testing::TempDir() + "whole/";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const std::string path = folder + "bad\xff\xfe name.frames"; // not UTF-8: bytes as they are
    writeFileWhole(path, "first");
    // 0640 differs both from 0600, which mkstemp gives a new file, and from 0644, common for files
    // made under the usual umask, so a replacement that did not take over the old permissions
    // would show.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    writeFileWhole(path, "second, longer");
    EXPECT_EQ(contents(path), "second, longer");
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // The mask drops the bits for the file's type and leaves the permissions.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    // One entry means that no helper file was left beside the saved one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    try {
        // A missing folder is reported and not created.
        writeFileWhole(folder + "missing/x.frames", "x");
        FAIL();
    } catch (const SketchError &error) {
        EXPECT_STREQ(error.what(), "No such file or directory");
    }
    std::filesystem::remove_all(folder);
}

// Saving through a symbolic link, also a relative one and a chain of two, replaces the file it
// leads to and keeps the links; links in a loop are refused with the system's reason.
TEST(SketchFileTest, WritingThroughALinkReplacesItsTarget)
{
    namespace fs = std::filesystem;
    const std::string folder = testing::TempDir() + "linked/";
    fs::remove_all(folder);
    fs::create_directories(folder + "real");
    writeFileWhole(folder + "real/target.frames", "old");
    // A relative link is followed from the folder it lies in, not from the working directory, so a
    // writer that resolves it by hand must join it to that folder.
    fs::create_symlink("real/target.frames", folder + "near.frames");
    fs::create_symlink(folder + "near.frames", folder + "far.frames");
    // Two links have to be followed before the file to replace is found: far leads to near, and
    // near to the target.
    writeFileWhole(folder + "far.frames", "through two links");
    // Renaming a new file onto the link's own path would leave a plain file here and the target
    // with its old text.
    EXPECT_TRUE(fs::is_symlink(folder + "far.frames"));
    EXPECT_TRUE(fs::is_symlink(folder + "near.frames"));
    EXPECT_EQ(contents(folder + "real/target.frames"), "through two links");
    // Nothing but the target may remain in the folder where it lies.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder + "real"), {}), 1);
    // A link may be made before its target exists, so the pair can be tied into a loop in two
    // steps.
    fs::create_symlink("loop-b", folder + "loop-a");
    fs::create_symlink("loop-a", folder + "loop-b");
    try {
        writeFileWhole(folder + "loop-a", "x");
        ADD_FAILURE() << "wrote through a loop";
    } catch (const SketchError &error) {
        EXPECT_STREQ(error.what(), "Too many levels of symbolic links");
        // The error also carries the system's number for it, as text, in its second value; at()
        // throws if that is absent rather than reading past the end.
        EXPECT_EQ(error.refusal.values.at(1), std::to_string(ELOOP));
    }
    fs::remove_all(folder);
}

// A save that was killed leaves its new file behind: the next save of that file removes it, and
// leaves alone those of other files and one that a save under way still holds.
TEST(SketchFileTest, ASaveRemovesWhatAKilledSaveOfTheSameFileLeft)
{
    namespace fs = std::filesystem;
    const std::string folder = testing::TempDir() + "leftovers/";
    fs::remove_all(folder);
    fs::create_directory(folder);
    // The stream is a temporary that closes at the end of its statement. The time has to be set
    // after that, as the write itself would bring it back to now.
    const auto leftover = [&](const std::string &name) {
        std::ofstream(folder + name) << "half a sketch";
        fs::last_write_time(folder + name,
                            fs::file_time_type::clock::now() - std::chrono::hours(1));
        return folder + name;
    };
    // The names are a dot, the saved file's name, ".frames-save-" and six characters. The first
    // two differ in the file they belong to, the first and the third in the six characters alone,
    // so the lock is what must set the third apart.
    const std::string killed = leftover(".a.frames.frames-save-Ab12Cd"),
                      other = leftover(".b.frames.frames-save-Ab12Cd"),
                      held = leftover(".a.frames.frames-save-Zz99Yy");
    const int holder = open(held.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    // flock ties the lock to this opening of the file, so another opening meets it even within one
    // process. That is what lets the test stand in for a second program; record locks from fcntl
    // would not conflict here.
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    writeFileWhole(folder + "a.frames", "whole");
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(held));
    EXPECT_EQ(contents(folder + "a.frames"), "whole");
    // Closing gives up the lock, so the file must stay open until the save has run and been
    // checked.
    close(holder);
    fs::remove_all(folder);
}

// A file's stamp changes when another program writes it, and is the one reading it gave.
TEST(SketchFileTest, AStampTellsAChangedFile)
{
    const std::string path = testing::TempDir() + "stamped.frames";
    // A complete sketch, because readSketchFile below throws on anything it cannot read and would
    // then give no stamp to compare.
    writeFileWhole(path, R"({"format": "frames-sketch", "version": 1, "kind": "truss",)"
                         R"( "joints": [], "members": []})");
    FileStamp read;
    readSketchFile(path, &read);
    EXPECT_EQ(stampOf(path), read);
    // The added byte changes the size as well as the time of writing, and the latter could fall in
    // the same clock tick as the first write.
    std::ofstream(path, std::ios::app) << "\n";
    EXPECT_NE(stampOf(path), read);
    std::filesystem::remove(path);
    // A file that is gone has no stamp, and asking for one is not an error.
    EXPECT_EQ(stampOf(path), std::nullopt);
}

// Run by tests/full-disk.sh, which gives it a folder on a 64 KiB file system.
TEST(FullDiskTest, AFailedWriteLeavesTheOldFileAsItWas)
{
    const char *disk = std::getenv("FRAMES_FULL_DISK");
    // Skipped rather than passed, so the output shows that nothing was checked.
    if (!disk)
        GTEST_SKIP() << "needs a full file system (tests/full-disk.sh)";
    const std::string folder = disk + std::string("/"), path = folder + "saved.frames";
    // The old text fits in one block of 4096 bytes. The new one needs ten, which the disk could
    // hold without the filler but not with it.
    const std::string old = std::string(3000, 'o'), replacement(40000, 'n');
    // With no bytes free the save can fail at its first block; with 8192 free, two blocks can be
    // written and it fails part of the way through.
    for (const std::size_t spare : {std::size_t(0), std::size_t(8192)}) {
        // The filler of the round before has to go first, or the old text could not be written
        // again.
        std::filesystem::remove_all(folder + "filler");
        writeFileWhole(path, old);
        {
            std::ofstream filler(folder + "filler", std::ios::binary);
            const std::string block(4096, 'f');
            // Flushing after each block makes a full disk show at once; otherwise the stream would
            // hold the data back and the loop would learn of it late.
            while (filler.write(block.data(), block.size()) && filler.flush())
                ;
        }
        // Cutting the filler short gives back exactly the space wanted, in whole blocks.
        std::filesystem::resize_file(folder + "filler",
                                     std::filesystem::file_size(folder + "filler") - spare);
        try {
            writeFileWhole(path, replacement);
            ADD_FAILURE() << "written with " << spare << " bytes free";
        } catch (const SketchError &error) {
            EXPECT_STREQ(error.what(), "No space left on device") << spare;
        }
        // The old text must be there in full, so the new one may not be written over it in place.
        EXPECT_EQ(contents(path), old) << spare;
        // The two are the saved file and the filler, so the half-written file must be gone too.
        // This presumes that the folder had nothing else in it at the start.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2) << spare;
    }
}

// What undo budgets by: loads and their long texts weigh as much as the joints do.
TEST(SketchFootprintTest, LoadsAndTheirTextsCount)
{
    Sketch bare = readSketch(file(twoJoints, ""));
    Sketch loaded = bare;
    // Thirty characters are more than the standard libraries in common use keep inside a string
    // object, so each text takes memory of its own outside the load.
    const Number long30{std::string(30, '7'), true};
    for (int i = 0; i < 10000; ++i)
        loaded.loads.push_back({1, long30, long30, std::nullopt});
    // For each load its own size and two texts of 30 characters with their closing null, 2 * 31
    // bytes. It is a lower bound, as vectors and strings may reserve more than they use.
    EXPECT_GE(footprintOf(loaded) - footprintOf(bare), 10000 * (sizeof(Load) + 2 * 31));
    // A small sketch stays under 1 KiB, so a large fixed sum cannot be what makes the check above
    // pass.
    EXPECT_LT(footprintOf(bare), 1024u);
}

TEST(SketchCountsTest, HingesCountTheEndMomentsTheyFree)
{
    // Three members meet at joint 0 with a hinge: two conditions; a hinge on a lone end: none.
    const Sketch sketch{StructureKind::Frame,
                        {{0, 0}, {4, 0}, {0, 4}, {-4, 0}},
                        {{0, 1}, {0, 2}, {0, 3}},
                        {{1, SupportType::Fixed}, {2, SupportType::Pin}, {3, SupportType::Roller}},
                        {0, 2},
                        {},
                        {},
                        {},
                        {}};
    // A hinge where n members meet adds n - 1 conditions: 3 - 1 = 2 at joint 0 and 1 - 1 = 0 at
    // joint 2, where a single member ends.
    const SketchCounts counts = countsOf(sketch);
    EXPECT_EQ(counts.j, 4);
    EXPECT_EQ(counts.m, 3);
    EXPECT_EQ(counts.r, 6);
    EXPECT_EQ(counts.c, 2);
    // Comes to 9 + 6 - 12 - 2 = 1, so the frame is indeterminate to the first degree. The fixed
    // support, the pin and the roller hold 3 + 2 + 1 = 6 motions.
    EXPECT_EQ(counts.degree, 3 * 3 + 6 - 3 * 4 - 2);
}

} // namespace
} // namespace frames
