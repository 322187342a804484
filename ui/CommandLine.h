// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace frames {

// Answers the command lines that need no display: --help, --version, and --analyze [--json]
// FILE... with its exit status (0: every file analysed, 2: any refused). Nothing for a command
// line that starts the windows.
std::optional<int> answerWithoutDisplay(int argc, char *argv[]);

// Answers --report OUT SKETCH: the sketch's report written to OUT, drawn on the offscreen
// platform where there is no display; the status 0, 2 where the sketch is refused, 1 where
// OUT cannot be written or for wrong usage. Nothing for a command line without --report.
std::optional<int> reportWithoutWindow(int argc, char *argv[]);

// What starting the windows is asked for, from the application's arguments once Qt has taken
// its own options out of argv: the sketch file to open, if any, its name as the file system's
// bytes. Wrong usage prints why and exits, as Qt's command-line parser does.
struct WindowArguments {
    std::vector<std::string> files;
};
WindowArguments windowArguments(int argc, char *argv[]);

// Prints one line and exits with status 1 where the windowing system cannot be reached while
// the application object starts, instead of Qt's abort; otherwise Qt's messages of that time go
// on as usual. Call it just before, and call endOfStartMessages() just after.
void catchNoDisplay();
void endOfStartMessages();

} // namespace frames
