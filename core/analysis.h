// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "elimination.h"
#include "sketch.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Whether a drawn plane structure really stands: the exact rank of its equilibrium equations.
namespace frames {

// The equilibrium matrix of a valid sketch, one column an unknown and one row an equation.
// Unknowns: a bar's force over its length (truss), or a member's end force x, y and end moment
// at its first joint (frame), then each support's reaction components. Equations: force
// balance in x and y at each joint (truss), and moment balance (frame), and for each hinge the
// end moments it frees. Entries are integers: coordinate differences, normal components, ±1.
struct EquilibriumMatrix {
    SparseColumns matrix;
    std::size_t jointFreedoms = 0;     // 2 or 3 rows a joint, after which come its hinge conditions
    std::vector<std::size_t> jointRow; // the first row of each joint's equations
    struct Owner {
        bool support = false; // else a member
        std::size_t index = 0;
    };
    std::vector<Owner> columnOwner; // whose unknown each column is
};
EquilibriumMatrix equilibriumMatrixOf(const Sketch &sketch);
// The same matrix with the joints at other places and the rollers along other normals, its
// entries residues modulo the prime p: the structure in another position, for its rank modulo p.
EquilibriumMatrix
equilibriumMatrixModulo(const Sketch &sketch, const std::vector<Joint> &places,
                        const std::vector<std::pair<std::int64_t, std::int64_t>> &normals,
                        std::uint64_t p);

// s states of self-stress (unknowns - rank) and k independent mechanisms (equations - rank);
// s - k is always the counting rule's degree.
struct Analysis {
    SketchCounts counts;
    std::int64_t unknowns = 0, equations = 0, rank = 0, selfStress = 0, mechanisms = 0;
    bool presumed = false; // stable by presumption, the rank not yet found
};
// Throws TooLarge where the rank would pass its budgets (see rank), Stopped when stop is set.
Analysis analyse(const Sketch &sketch, Stop stop = nullptr);
// The same of a sketch whose equilibrium matrix is at hand.
Analysis analyse(const Sketch &sketch, const EquilibriumMatrix &equilibrium, Stop stop = nullptr);

// The analysis the sketch has if it is stable, its rank as large as its equations, where its
// unknowns leave room for that.
std::optional<Analysis> presumedStable(const Sketch &sketch, const EquilibriumMatrix &equilibrium);

// Exact bases to draw: each self-stress state gives every unknown (indexed as the matrix's
// columns); each mechanism gives every joint's displacement x, y (and rotation in a frame) and
// each freed end's rotation (indexed as the matrix's rows). Big integers: for sketches of a
// few hundred joints: basesWithinReach says from the sizes alone whether to try, and basesOf
// throws TooLarge past basesBudget bytes of big integers (Stopped when stop is set).
struct Bases {
    std::vector<std::vector<mpz_class>> selfStress, mechanisms;
};
inline constexpr std::size_t basesBudget = std::size_t(256) << 20;
bool basesWithinReach(const Analysis &analysis);
Bases basesOf(const EquilibriumMatrix &equilibrium, Stop stop = nullptr);
// The mechanisms of the bases alone, in the order they are drawn: those that move some joint
// first, then those that only turn a joint or a freed member end.
std::vector<std::vector<mpz_class>> mechanismsOf(const EquilibriumMatrix &equilibrium,
                                                 Stop stop = nullptr);

// Members and supports that carry some self-stress state.
struct Stressed {
    std::vector<bool> members, supports;
};
Stressed stressedBy(const Sketch &sketch, const EquilibriumMatrix &equilibrium, const Bases &bases);

// What is drawn of the states: the members and supports carrying self-stress (where there is
// any), and each mechanism as every joint's displacement (x, y), the largest a quarter of the
// longest member (or of a grid step), or as the joints it turns where it moves none. Throws
// TooLarge past the bases' budget, Stopped when stop is set.
struct States {
    std::optional<Stressed> stressed;
    using Shape = std::vector<std::pair<double, double>>;
    std::vector<Shape> mechanisms;
    // For each mechanism that moves no joint, the joints it turns (or a freed member end at
    // which it turns), so that it can be drawn; empty for the others.
    std::vector<std::vector<std::size_t>> turns;
};
States statesOf(const Sketch &sketch, Stop stop = nullptr);
States statesOf(const Sketch &sketch, const EquilibriumMatrix &equilibrium, Stop stop = nullptr);

} // namespace frames
