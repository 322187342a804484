#pragma once

namespace frames {

// The program's start-up: the window font and icon, then the seven windows created hidden in
// their fixed order, Form1 first, and the main menu shown. The windows live until it is gone.
class Program {
public:
    Program();
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;
};

} // namespace frames
