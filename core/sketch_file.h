// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sketch.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The sketch file, and writing a file so that it is either whole or untouched.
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
// What tells one version of a file from the next: which file it is, its size and when its
// content last changed.
struct FileStamp {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0, modified = 0; // bytes; nanoseconds since the epoch
    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};
// The stamp of the file at path, its links followed; nothing where there is no such file.
std::optional<FileStamp> stampOf(const std::string &path);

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

// Replaces the file at path (the file system's bytes) with bytes, all or nothing: they go to a
// new file in the same folder, which is checked, synced and then renamed over the old one. A
// symbolic link is written through: the file it leads to is replaced, the link kept. A new file
// left in that folder by a save of the same file that was killed is removed first. On any
// failure the old file stays as it was and SketchError says why (the system's reason).
void writeFileWhole(const std::string &path, std::string_view bytes);

} // namespace frames
