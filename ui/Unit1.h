// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Layout.h"
#include "Window.h"

namespace frames {

// The main menu: one button for each calculator, the contact window and the exit.
class TForm1 : public Window {
    Q_OBJECT
public:
    TForm1();
    static std::span<const Control<TForm1>> layoutTable();

    Button *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
           *Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr, *Button8 = nullptr;

private:
    void build() override;
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
};

// Null before start-up and again once the window is gone.
extern QPointer<TForm1> Form1;

} // namespace frames
