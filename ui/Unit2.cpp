// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit2.h"

namespace frames {

// Describes the plane frame calculator as data: a title and size, a table of controls and the rule
// planeFrame, all handed to FrameWindow. The rows are typed on FrameWindow because the fields they
// fill in belong to that base class. The table has static storage, so a span over it stays valid
// for the whole run.
QPointer<TForm2> Form2;

namespace {

const WindowTraits thisWindow{u"محاسبه درجه نامعینی 2 بعدی", {385, 261}};

// clang-format off
const Control<FrameWindow> controls[] = {
    {"Label1", &FrameWindow::Label1, {224, 11, 143, 13}, noTabStop, u"r  عکس العمل های تکیه گاهی"},
    {"Label2", &FrameWindow::Label2, {298, 51, 65, 13}, noTabStop, u"m   تعداد اعضا"},
    {"Label3", &FrameWindow::Label3, {293, 91, 70, 13}, noTabStop, u"j    تعداد گره ها"},
    {"Label4", &FrameWindow::Label4, {258, 131, 105, 13}, noTabStop, u"c    تعداد معادلات شرط"},
    {"Label5", &FrameWindow::Label5, {286, 186, 77, 13}, noTabStop, u"n   درجه نامعینی"},
    {"MaskEdit1", &FrameWindow::MaskEdit1, {16, 8, 121, 21}, 0, u"", nullptr, {.tip = u"عکس العمل‌های تکیه‌گاهی: هر تکیه‌گاه غلتکی 1، مفصلی 2 و گیردار 3"}},
    {"MaskEdit2", &FrameWindow::MaskEdit2, {16, 48, 121, 21}, 1, u"", nullptr, {.tip = u"تعداد اعضای قاب"}},
    {"MaskEdit3", &FrameWindow::MaskEdit3, {16, 88, 121, 21}, 2, u"", nullptr, {.tip = u"تعداد گره‌ها؛ تکیه‌گاه‌ها و سر آزاد اعضا هم گره‌اند"}},
    {"MaskEdit4", &FrameWindow::MaskEdit4, {16, 128, 121, 21}, 3, u"", nullptr, {.tip = u"تعداد معادلات شرط: مفصل میانی‌ای که n عضو به آن می‌رسند n − 1 معادله می‌دهد"}},
    {"MaskEdit5", &FrameWindow::MaskEdit5, {16, 184, 121, 21}, 4, u""},
    {"Button4", &FrameWindow::Button4, {154, 220, 95, 25}, 5, u"برگشت"},
    {"Button2", &FrameWindow::Button2, {268, 220, 95, 25}, 6, u"پاک کردن رکوردها"},
};
// clang-format on

} // namespace

// Static, so the rows can be read without a window being made; the constructor passes the very
// same table to the base.
std::span<const Control<FrameWindow>> TForm2::layoutTable()
{
    return controls;
}

TForm2::TForm2() : FrameWindow(Role::PlaneFrame, thisWindow, controls, planeFrame) {}

} // namespace frames
