// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit6.h"

namespace frames {

// Describes the space truss calculator as data: a title and size, a control table and the rule
// spaceTruss, handed to TrussWindow, which does the counting. The tips count a roller as 1
// reaction and a ball joint as 3. MaskEdit4 has no tip in its row, because the base class explains
// the result itself.
QPointer<TForm6> Form6;

namespace {

const WindowTraits thisWindow{u"محاسبه درجه نامعینی خرپا 3 بعدی", {447, 219}, true};
constexpr RowExtras rightToLeft{.rightToLeft = true};

// Each label's run of blanks pushes its symbol to the far end of the label.
// clang-format off
const Control<TrussWindow> controls[] = {
    {"Label1", &TrussWindow::Label1, {248, 11, 173, 13}, noTabStop, u"عکس العمل های تکیه گاهی         Ra", nullptr, rightToLeft},
    {"Label2", &TrussWindow::Label2, {248, 51, 173, 13}, noTabStop, u"تعداد اعضا                                     ma", nullptr, rightToLeft},
    {"Label3", &TrussWindow::Label3, {249, 91, 172, 13}, noTabStop, u"تعداد گره ها                                      j", nullptr, rightToLeft},
    {"Label5", &TrussWindow::Label5, {248, 134, 173, 13}, noTabStop, u"درجه نامعینی                                   n", nullptr, rightToLeft},
    {"MaskEdit1", &TrussWindow::MaskEdit1, {16, 8, 121, 21}, 0, u"", nullptr, {.tip = u"عکس العمل‌های تکیه‌گاهی در فضا: هر تکیه‌گاه غلتکی 1 و مفصلی (گوی) 3"}},
    {"MaskEdit2", &TrussWindow::MaskEdit2, {16, 48, 121, 21}, 1, u"", nullptr, {.tip = u"تعداد اعضای خرپا"}},
    {"MaskEdit3", &TrussWindow::MaskEdit3, {16, 88, 121, 21}, 2, u"", nullptr, {.tip = u"تعداد گره‌های خرپا، گره‌های روی تکیه‌گاه هم"}},
    {"MaskEdit4", &TrussWindow::MaskEdit4, {16, 131, 121, 21}, 3, u""},
    {"Button1", &TrussWindow::Button1, {208, 180, 95, 25}, 4, u"برگشت"},
    {"Button2", &TrussWindow::Button2, {326, 180, 95, 25}, 5, u"پاک کردن رکوردها"},
};
// clang-format on

} // namespace

std::span<const Control<TrussWindow>> TForm6::layoutTable()
{
    return controls;
}

// The base keeps a span and not a copy, which works because controls has static storage and
// outlives the window.
TForm6::TForm6() : TrussWindow(Role::SpaceTruss, thisWindow, controls, spaceTruss) {}

} // namespace frames
