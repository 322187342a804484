// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "Guard.h"

namespace frames {

// Builds the main menu from a table of eight buttons and joins each click to a short handler.
// Seven handlers open another window by its role, and Button4's asks for the program's exit. The
// rows name their buttons by pointer to member, and the same table serves both build and
// layoutTable, which needs no window to hand it out.
QPointer<TForm1> Form1;

namespace {

const WindowTraits thisWindow{u"برنامه محاسبه درجه نامعینی قاب", {392, 171}};

// Button7's first word is spelled with the Arabic yeh (U+064A), unlike every other text.
// clang-format off
const Control<TForm1> controls[] = {
    {"Button1", &TForm1::Button1, {201, 8, 177, 25}, 0, u"محاسبه درجه نامعینی قاب 2 بعدی"},
    {"Button2", &TForm1::Button2, {8, 8, 176, 25}, 1, u"محاسبه درجه نامعینی قاب 3 بعدی"},
    {"Button3", &TForm1::Button3, {201, 131, 177, 25}, 2, u"ارتباط با سازنده"},
    {"Button4", &TForm1::Button4, {8, 92, 176, 25}, 3, u"خروج از برنامه"},
    {"Button5", &TForm1::Button5, {201, 52, 177, 25}, 4, u"محاسبه درجه نامعینی خرپا 2 بعدی"},
    {"Button6", &TForm1::Button6, {8, 52, 176, 25}, 5, u"محاسبه درجه نامعینی خرپا 3 بعدی"},
    {"Button7", &TForm1::Button7, {201, 92, 177, 25}, 6, u"بررسي پایداری بیرونی و درونی سازه"},
    {"Button8", &TForm1::Button8, {8, 131, 176, 25}, 7, u"رسم و تحلیل سازه"},
};
// clang-format on

} // namespace

std::span<const Control<TForm1>> TForm1::layoutTable()
{
    return controls;
}

TForm1::TForm1() : Window(Role::MainMenu, thisWindow)
{
    // Called here rather than left to the base constructor: by now the Window part is complete, so
    // a virtual call to build reaches TForm1's own version.
    buildUnlessHeld();
}

void TForm1::build()
{
    // Fills in the eight button pointers, so it has to come before the connections, which would
    // otherwise be given null senders.
    buildLayout<TForm1>(*this, controls);
    connectGuarded(Button1, &Button::clicked, this, &TForm1::Button1Click);
    connectGuarded(Button2, &Button::clicked, this, &TForm1::Button2Click);
    connectGuarded(Button3, &Button::clicked, this, &TForm1::Button3Click);
    connectGuarded(Button4, &Button::clicked, this, &TForm1::Button4Click);
    connectGuarded(Button5, &Button::clicked, this, &TForm1::Button5Click);
    connectGuarded(Button6, &Button::clicked, this, &TForm1::Button6Click);
    connectGuarded(Button7, &Button::clicked, this, &TForm1::Button7Click);
    connectGuarded(Button8, &Button::clicked, this, &TForm1::Button8Click);
}

void TForm1::Button1Click()
{
    openWindow(Role::PlaneFrame);
}
void TForm1::Button2Click()
{
    openWindow(Role::SpaceFrame);
}
void TForm1::Button3Click()
{
    openWindow(Role::Contact);
}
void TForm1::Button4Click()
{
    exitProgram();
}
void TForm1::Button5Click()
{
    openWindow(Role::PlaneTruss);
}
void TForm1::Button6Click()
{
    openWindow(Role::SpaceTruss);
}
void TForm1::Button7Click()
{
    openWindow(Role::Stability);
}

void TForm1::Button8Click()
{
    openWindow(Role::Sketch);
}

} // namespace frames
