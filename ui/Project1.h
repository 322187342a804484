// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>

namespace frames {

// The program's start-up: the window font and icon, then the seven windows created hidden in
// their fixed order, Form1 first, and the main menu shown. The hidden windows' controls and the
// icon's large sizes come once the menu is painted. The windows live until it is gone.
class Program {
public:
    Program();
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Shows the sketch window on the sketch file in place of the main menu; one that cannot be
    // read is said so over an empty sketch.
    void openSketch(const std::string &path); // the file system's bytes
};

} // namespace frames
