// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sketch.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Files read and written whole: read within a limit, written so that they are either whole or
// untouched. Each throws SketchError with the reason (the system's, not a regular file, larger
// than the limit).
namespace frames {

// What tells one version of a file from the next: which file it is, its size and when its
// content last changed.
struct FileStamp {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0, modified = 0; // bytes; nanoseconds since the epoch
    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};
// The stamp of the file at path, its links followed; nothing where there is no such file.
std::optional<FileStamp> stampOf(const std::string &path);

// A file's text with room after it (a parser's padding, zeros), and the stamp of the file read.
struct WholeText {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    FileStamp stamp;
    std::string_view text() const { return {bytes.get(), size}; }
};
// Reads the file at path (the file system's bytes) to its end: a regular file, or where pipes
// are taken also a pipe (the standard input's as "-", or one named as a shell's <(…) names it),
// reading no more than one byte past the limit.
WholeText readWhole(const std::string &path, std::size_t limit, bool pipes,
                    std::size_t padding = 0);

// Replaces the file at path (the file system's bytes) with bytes, all or nothing: they go to a
// new file in the same folder, which is checked, synced and then renamed over the old one. A
// symbolic link is written through: the file it leads to is replaced, the link kept. A new file
// left in that folder by a save of the same file that was killed is removed first. On any
// failure the old file stays as it was.
void writeFileWhole(const std::string &path, std::string_view bytes);

} // namespace frames
