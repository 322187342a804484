// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit5.h"

namespace frames {

// Describes the plane truss calculator as data: a title and size, a control table and the rule
// planeTruss, handed to TrussWindow, which does the counting. The rows point at TrussWindow's
// members, since the fields are declared there. The result field MaskEdit4 has no tip in its row,
// because the base class explains it while building and again after each count.
QPointer<TForm5> Form5;

namespace {

const WindowTraits thisWindow{u"محاسبه درجه نامعینی خرپا 2 بعدی", {447, 202}};
constexpr RowExtras rightToLeft{.rightToLeft = true};

// Each label's run of blanks pushes its symbol to the far end of the label.
// clang-format off
const Control<TrussWindow> controls[] = {
    {"Label1", &TrussWindow::Label1, {248, 11, 173, 13}, noTabStop, u"عکس العمل های تکیه گاهی         Ra", nullptr, rightToLeft},
    {"Label2", &TrussWindow::Label2, {248, 51, 173, 13}, noTabStop, u"تعداد اعضا                                     ma", nullptr, rightToLeft},
    {"Label3", &TrussWindow::Label3, {249, 91, 172, 13}, noTabStop, u"تعداد گره ها                                      j", nullptr, rightToLeft},
    {"Label5", &TrussWindow::Label5, {248, 138, 173, 13}, noTabStop, u"درجه نامعینی                                   n", nullptr, rightToLeft},
    {"MaskEdit1", &TrussWindow::MaskEdit1, {24, 8, 121, 21}, 0, u"", nullptr, {.tip = u"عکس العمل‌های تکیه‌گاهی: هر تکیه‌گاه غلتکی 1 و مفصلی 2"}},
    {"MaskEdit2", &TrussWindow::MaskEdit2, {24, 48, 121, 21}, 1, u"", nullptr, {.tip = u"تعداد اعضای خرپا"}},
    {"MaskEdit3", &TrussWindow::MaskEdit3, {24, 88, 121, 21}, 2, u"", nullptr, {.tip = u"تعداد گره‌های خرپا، گره‌های روی تکیه‌گاه هم"}},
    {"MaskEdit4", &TrussWindow::MaskEdit4, {24, 134, 121, 21}, 3, u""},
    {"Button1", &TrussWindow::Button1, {217, 169, 95, 25}, 4, u"برگشت"},
    {"Button2", &TrussWindow::Button2, {326, 169, 95, 25}, 5, u"پاک کردن رکوردها"},
};
// clang-format on

} // namespace

// Static, so the rows can be read without a window; they are the ones the constructor passes on.
std::span<const Control<TrussWindow>> TForm5::layoutTable()
{
    return controls;
}

TForm5::TForm5() : TrussWindow(Role::PlaneTruss, thisWindow, controls, planeTruss) {}

} // namespace frames
