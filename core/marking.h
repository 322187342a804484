// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "answers.h"
#include "study.h"

#include <array>
#include <optional>
#include <vector>

// A student's answers marked against the exact solution, and where their own values first
// break equilibrium.
namespace frames {

enum class Verdict {
    Right,  // the value, or a decimal of three significant digits or more within a unit of
            // its last digit of it (any decimal zero for zero)
    Coarse, // such a decimal of fewer significant digits
    Sign,   // right or coarse in size, the sign wrong
    Wrong,
};
const char *verdictName(Verdict verdict); // "right", "coarse", "sign", "wrong"

Verdict verdictOf(const StudentNumber &given, const Amount &value);

enum class Equation { Fx, Fy, M };

// The first equation of equilibrium the student's values break, in the order the working takes
// them: the whole structure's (ΣFx, ΣFy, then ΣM about each support) where a reaction is
// answered, then each joint's, a determinate truss's in the method of joints' order. Answers
// marked right or coarse count as the exact values, and so do values not given.
struct Broken {
    std::optional<std::size_t> joint;   // of a joint's equation
    std::optional<std::size_t> support; // of ΣM about a support
    Equation equation = Equation::Fx;
    Amount residual; // in kN or kN·m
    // The members and supports whose values enter it: the student's, and those taken as exact.
    std::vector<std::size_t> yourMembers, yourSupports, takenMembers, takenSupports;
};

struct Marking {
    std::vector<Verdict> verdicts; // an answer's each
    std::size_t right = 0;
    // Where an answer of equilibrium is marked sign or wrong: the first equation broken, or
    // nothing where the values keep every equation (they differ by a state of self-stress).
    std::optional<Broken> firstBroken;
    bool equilibriumAnswersWrong = false; // some answer of a reaction or force is sign or wrong
};

// What marking needs of one solved sketch, found once for the many answers files of a class:
// each support's, member's and joint's result, the joints in the working's order and what
// meets each. Keeps references to the sketch and its study.
class Marker {
public:
    Marker(const Sketch &sketch, const Study &study);

    // Throws AnswersError where an answer names a support, member or joint the sketch lacks,
    // or a quantity it has not (a moment at a support without one, shear in a truss, a
    // rotation in a truss, a displacement where the study found none), or where the study has
    // no forces.
    Marking mark(const Answers &answers) const;

private:
    struct End {
        std::size_t member = 0;
        bool atA = true;
    };

    const Amount &valueOf(const Answer &answer) const;
    template <class Field>
    std::optional<Broken> firstBroken(const Answers &answers,
                                      const std::vector<Verdict> &verdicts) const;

    const Sketch &sketch_;
    const Study &study_;
    std::vector<const Reaction *> reactions_;         // a support's each
    std::vector<const MemberForces *> forces_;        // a member's each
    std::vector<const JointDisplacement *> moves_;    // a joint's each
    std::vector<std::size_t> order_;                  // the joints, as the working takes them
    std::vector<std::vector<End>> meeting_;           // the member ends at each joint
    std::vector<std::vector<const Reaction *>> held_; // the reactions at each joint
    std::vector<std::array<Surd, 2>> directions_;     // each member's unit vector a → b
};

// A sketch studied once for the many answers to it a class hands in: the sketch, its study
// and their marker. Kept in place: the marker refers to the two.
struct AnswerKey {
    explicit AnswerKey(Sketch sketch);
    AnswerKey(const AnswerKey &) = delete;
    AnswerKey &operator=(const AnswerKey &) = delete;
    const Sketch sketch;
    const Study study;
    const Marker marker;
};

// The answers marked: Marker(sketch, study).mark(answers).
Marking markingOf(const Sketch &sketch, const Study &study, const Answers &answers);

} // namespace frames
