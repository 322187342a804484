// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sketch.h"
#include "whole_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The sketch file.
namespace frames {

// The sketch file: UTF-8 JSON (a byte order mark read past), {"format": "frames-sketch",
// "version": 1 or 2, "kind", "joints", "members", "supports"?, "hinges"?, "grid"?, "loads"?,
// "memberLoads"?, "stiffness"?}, the last four in either version; a key that is not one of its
// object's, or one given twice, is refused as it is read. Exact numbers are JSON integers or
// strings that exactValue takes (an integer of more than 64 bits as its digits in a string).
// Throws SketchError with the reason a text is refused (syntax errors give the line and
// column); a refusal quotes at most a short piece of a value. Reads in one pass over the text
// without building a document, so that memory stays within a few times the text.
Sketch readSketch(std::string_view bytes);
// Reads the file at path (the file system's bytes): as readSketch, and refuses what is not a
// regular file, a file that cannot be read, and one larger than the limit (reading no more than
// one byte past it). Where stamp is given, it gets the stamp of the file read.
Sketch readSketchFile(const std::string &path, FileStamp *stamp = nullptr);
// As readSketchFile, for a command line: "-" is the standard input, and a pipe (the standard
// input's, or one named as a shell's <(…) names it) is read to its end, within the same limit.
Sketch readSketchInput(const std::string &path);
// The file text of a valid sketch, of version 1 where it needs nothing of version 2 (so that
// the previous release opens it); readSketch gives the same sketch back.
std::string writeSketch(const Sketch &sketch);

} // namespace frames
