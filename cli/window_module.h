// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the program and its window module share. The windows, and the toolkit with them, live
// in a module the program loads to show them, so that `--analyze` starts without the toolkit.

// The module's one entry: main() of the windows, with the program's arguments.
extern "C" int framesStart(int argc, char *argv[]);
inline constexpr char framesStartEntry[] = "framesStart";
