// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "statics.h"

#include <string>
#include <vector>

// How the forces of a solved sketch were found, in Persian (UTF-8) as a student writes it.
namespace frames {

// A joint's equilibrium with every term put in: ΣFx = 0 and ΣFy = 0 (and ΣM = 0 in a frame),
// each term the force a member end, a load or the support's reaction puts on the joint, with
// where it comes from. For a solution with every member's forces.
std::vector<std::string> jointWorking(const Sketch &sketch, const Statics &statics,
                                      std::size_t joint);

// How a member's axial force was found: in a statically determinate truss, by the method of
// joints where it reaches the member (the reactions first from the whole truss's equilibrium
// where there are three of them, then each joint with at most two forces still unknown), naming
// the joint and the step; otherwise from the equations of every joint solved together.
std::string memberWorking(const Sketch &sketch, const Analysis &analysis, const Statics &statics,
                          std::size_t member);

} // namespace frames
