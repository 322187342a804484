// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "statics.h"

// A frame member's axial force, shear and bending moment along it, as its diagrams draw them.
namespace frames {

// With τ from 0 at end a to 1 at end b: N and V vary linearly under a uniform member load, M as
// a parabola, M(τ) = ma + (mb − ma − bow) τ + bow τ², where bow = w L² / 2 for the part of the
// load across the member. Signs as the member forces give them: tension, clockwise shear and
// sagging moment positive, a seen on the left.
struct MemberDiagram {
    double na = 0, nb = 0, va = 0, vb = 0, ma = 0, mb = 0, bow = 0;
    double axial(double t) const { return na + (nb - na) * t; }
    double shear(double t) const { return va + (vb - va) * t; }
    double moment(double t) const { return ma + (mb - ma - bow) * t + bow * t * t; }
};

// From the member's end values and the uniform loads on it (in the sketch's grid step).
MemberDiagram diagramOf(const Sketch &sketch, const MemberForces &forces);
// The bow exactly: w L² / 2 of the load across the member, in kN·m.
mpq_class bowOf(const Sketch &sketch, std::size_t member);

} // namespace frames
