// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit7.h"

#include "Accessibility.h"
#include "Guard.h"
#include "Texts.h"
#include "derivation.h"
#include "evaluation.h"

namespace frames {

// Judges a truss's external and internal stability from five typed counts. The window opens with
// the counts and both verdicts of an example already written in, and a verdict is worked out
// afresh when the focus enters its field. The external verdict reads Ra, r and Rc; the internal
// one reads ma, j, r and Rc, so r and Rc feed both. Each evaluation also returns its working,
// which replaces the general explanation on the field until the fields are cleared.
QPointer<TForm7> Form7;

namespace {

const WindowTraits thisWindow{u"محاسبه پایداری بیرونی و درونی", {447, 435}, true};
constexpr RowExtras rightToLeft{.rightToLeft = true};

// The counts and verdicts of the pictured example: determinate externally and internally.
// clang-format off
const Control<TForm7> controls[] = {
    {"Label1", &TForm7::Label1, {276, 11, 155, 13}, noTabStop, u"عکس العمل های تکیه گاهی   Ra", nullptr, rightToLeft},
    {"Label2", &TForm7::Label2, {276, 38, 155, 13}, noTabStop, u"تعداد اعضا                               ma", nullptr, rightToLeft},
    {"Label3", &TForm7::Label3, {280, 65, 151, 13}, noTabStop, u"تعداد گره ها                               j", nullptr, rightToLeft},
    {"Label4", &TForm7::Label4, {281, 92, 150, 13}, noTabStop, u"تعداد معادلات تعادل                   r", nullptr, rightToLeft},
    {"Label5", &TForm7::Label5, {274, 119, 157, 13}, noTabStop, u"تعداد معادلات شرط                 Rc  ", nullptr, rightToLeft},
    {"Button2", &TForm7::Button2, {336, 140, 95, 25}, 0, u"پاک کردن رکوردها"},
    {"MaskEdit1", &TForm7::MaskEdit1, {8, 8, 121, 21}, 1, u"6", nullptr, {.fontColour = Colour::Black, .tip = u"عکس العمل‌های تکیه‌گاهی: هر تکیه‌گاه غلتکی 1 و مفصلی 2"}},
    {"MaskEdit2", &TForm7::MaskEdit2, {8, 35, 121, 21}, 2, u"22", nullptr, {.fontColour = Colour::MenuHighlight, .tip = u"تعداد اعضای خرپا"}},
    {"MaskEdit3", &TForm7::MaskEdit3, {8, 62, 121, 21}, 3, u"14", nullptr, {.fontColour = Colour::Red, .tip = u"تعداد گره‌های خرپا، گره‌های روی تکیه‌گاه هم"}},
    {"MaskEdit4", &TForm7::MaskEdit4, {8, 89, 121, 21}, 4, u"3", nullptr, {.fontColour = Colour::Lime, .tip = u"تعداد معادلات تعادل: برای سازه صفحه‌ای 3"}},
    {"MaskEdit5", &TForm7::MaskEdit5, {8, 116, 121, 21}, 5, u"3", nullptr, {.fontColour = Colour::Fuchsia, .tip = u"تعداد معادلات شرط: هر رهایی برشی یا لنگری یک معادله"}},
    {"MaskEdit6", &TForm7::MaskEdit6, {8, 143, 265, 21}, 6, verdict::externallyDeterminate, nullptr, rightToLeft},
    {"MaskEdit7", &TForm7::MaskEdit7, {8, 173, 265, 21}, 7, verdict::internallyDeterminate, nullptr, rightToLeft},
    {"Button1", &TForm7::Button1, {336, 171, 95, 25}, 8, u"برگشت"},
    {"Panel1", &TForm7::Panel1, {8, 208, 425, 219}, 9, u"Panel1"},
    {"Image1", &TForm7::Image1, {4, 4, 417, 211}, noTabStop, {}, &TForm7::Panel1, {.picture = ":/pictures/example.svg", .fit = Picture::Fit::Stretch}},
};
// clang-format on

} // namespace

std::span<const Control<TForm7>> TForm7::layoutTable()
{
    return controls;
}

TForm7::TForm7() : Window(Role::Stability, thisWindow)
{
    buildUnlessHeld();
}

void TForm7::build()
{
    // The example's counts and verdicts arrive as plain text from the table; nothing is evaluated
    // yet. They agree with each other: 6 reactions equal 3 + 3 equations, and 22 members equal 2 ×
    // 14 − 6.
    buildLayout<TForm7>(*this, controls);
    nameAfterLabel(MaskEdit1, Label1);
    nameAfterLabel(MaskEdit2, Label2);
    nameAfterLabel(MaskEdit3, Label3);
    nameAfterLabel(MaskEdit4, Label4);
    nameAfterLabel(MaskEdit5, Label5);
    // The verdict fields have no label beside them, so their accessible names are written out
    // here.
    MaskEdit6->setAccessibleName(QStringLiteral("پایداری بیرونی"));
    MaskEdit7->setAccessibleName(QStringLiteral("پایداری درونی"));
    explain(MaskEdit6, qtext(derivation::externalVerdictHow()));
    explain(MaskEdit7, qtext(derivation::internalVerdictHow()));
    Image1->setAccessibleName(QStringLiteral("خرپای نمونه"));
    Image1->setAccessibleDescription(QStringLiteral(
        "خرپای مسطح با ۲۲ عضو و ۱۴ گره بر دو تکیه‌گاه مفصلی و دو تکیه‌گاه غلتکی، "
        "با ۶ عکس العمل تکیه گاهی، ۳ معادله تعادل و ۳ معادله شرط: "
        "یک رهایی برشی (ΣPy = 0) و دو رهایی لنگر (Mz = 0)."));
    connectGuarded(MaskEdit6, &MaskEdit::entered, this, &TForm7::MaskEdit6Enter);
    connectGuarded(MaskEdit7, &MaskEdit::entered, this, &TForm7::MaskEdit7Enter);
    connectGuarded(Button2, &Button::clicked, this, &TForm7::Button2Click);
    connectGuarded(Button1, &Button::clicked, this, &TForm7::Button1Click);
}

void TForm7::MaskEdit6Enter()
{
    // These strings own the text that the views refer to, so they are held in locals until the
    // evaluation is done.
    const QString Ra = MaskEdit1->text(), r = MaskEdit4->text(), Rc = MaskEdit5->text();
    std::u16string working;
    MaskEdit6->setText(
        qtext(EvaluateExternalVerdict({.Ra = view(Ra), .r = view(r), .Rc = view(Rc)}, &working)));
    explain(MaskEdit6, qtext(working));
}

// Works apart from MaskEdit6Enter: entering one verdict field leaves the other as it was, even
// after a count they share has changed.
void TForm7::MaskEdit7Enter()
{
    const QString ma = MaskEdit2->text(), j = MaskEdit3->text(), r = MaskEdit4->text(),
                  Rc = MaskEdit5->text();
    std::u16string working;
    MaskEdit7->setText(qtext(EvaluateInternalVerdict(
        {.ma = view(ma), .j = view(j), .r = view(r), .Rc = view(Rc)}, &working)));
    explain(MaskEdit7, qtext(working));
}

void TForm7::Button2Click()
{
    // Clears the verdicts together with the counts, since an old verdict beside empty counts would
    // belong to nothing on the screen.
    for (MaskEdit *field :
         {MaskEdit1, MaskEdit2, MaskEdit3, MaskEdit4, MaskEdit5, MaskEdit6, MaskEdit7})
        field->clear();
    // The last working spoke of numbers that are now gone, so the general explanations come back.
    explain(MaskEdit6, qtext(derivation::externalVerdictHow()));
    explain(MaskEdit7, qtext(derivation::internalVerdictHow()));
}

void TForm7::Button1Click()
{
    returnToMainMenu(this);
}

} // namespace frames
