// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit3.h"

namespace frames {

// Describes the space frame calculator as data, handing FrameWindow a title and size, a control
// table and the rule spaceFrame. The tips tell the user to count support reactions in space: 1 for
// a roller, 3 for a ball joint and 6 for a fixed support. The table has static storage, so a span
// over it stays valid for the whole run.
QPointer<TForm3> Form3;

namespace {

const WindowTraits thisWindow{u"محاسبه درجه نامعینی 3 بعدی", {375, 264}};

// clang-format off
const Control<FrameWindow> controls[] = {
    {"Label1", &FrameWindow::Label1, {212, 11, 143, 13}, noTabStop, u"r  عکس العمل های تکیه گاهی"},
    {"Label2", &FrameWindow::Label2, {286, 51, 65, 13}, noTabStop, u"m   تعداد اعضا"},
    {"Label3", &FrameWindow::Label3, {281, 91, 70, 13}, noTabStop, u"j    تعداد گره ها"},
    {"Label4", &FrameWindow::Label4, {246, 131, 105, 13}, noTabStop, u"c    تعداد معادلات شرط"},
    {"Label5", &FrameWindow::Label5, {274, 178, 77, 13}, noTabStop, u"n   درجه نامعینی"},
    {"MaskEdit1", &FrameWindow::MaskEdit1, {16, 8, 121, 21}, 0, u"", nullptr, {.tip = u"عکس العمل‌های تکیه‌گاهی در فضا: هر تکیه‌گاه غلتکی 1، مفصلی (گوی) 3 و گیردار 6"}},
    {"MaskEdit2", &FrameWindow::MaskEdit2, {16, 48, 121, 21}, 1, u"", nullptr, {.tip = u"تعداد اعضای قاب"}},
    {"MaskEdit3", &FrameWindow::MaskEdit3, {16, 88, 121, 21}, 2, u"", nullptr, {.tip = u"تعداد گره‌ها؛ تکیه‌گاه‌ها و سر آزاد اعضا هم گره‌اند"}},
    {"MaskEdit4", &FrameWindow::MaskEdit4, {16, 128, 121, 21}, 3, u"", nullptr, {.tip = u"تعداد معادلات شرط: هر مؤلفه نیرو یا لنگری که رها شده یک معادله"}},
    {"MaskEdit5", &FrameWindow::MaskEdit5, {16, 176, 121, 21}, 4, u""},
    {"Button4", &FrameWindow::Button4, {146, 217, 95, 25}, 5, u"برگشت"},
    {"Button2", &FrameWindow::Button2, {256, 217, 95, 25}, 6, u"پاک کردن رکوردها"},
};
// clang-format on

} // namespace

// Converts the array to a span over the same rows the constructor uses, so a change to the table
// reaches both.
std::span<const Control<FrameWindow>> TForm3::layoutTable()
{
    return controls;
}

TForm3::TForm3() : FrameWindow(Role::SpaceFrame, thisWindow, controls, spaceFrame) {}

} // namespace frames
