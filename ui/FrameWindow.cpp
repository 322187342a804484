// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrameWindow.h"

#include "Accessibility.h"
#include "Guard.h"
#include "Texts.h"
#include "derivation.h"

namespace frames {

// Computes a degree from the texts of MaskEdit1 to MaskEdit4 by the window's rule and shows it in
// MaskEdit5 with its working as the explanation. Typing in MaskEdit4 or MaskEdit5 starts the
// computation; the other three fields are only read by it. The layout and the rule are stored
// before buildUnlessHeld() because build() uses both.
FrameWindow::FrameWindow(Role role, const WindowTraits &traits,
                         std::span<const Control<FrameWindow>> layout, FrameRule rule)
    : Window(role, traits), layout_(layout), rule_(rule)
{
    buildUnlessHeld();
}

void FrameWindow::build()
{
    buildLayout<FrameWindow>(*this, layout_);
    nameAfterLabel(MaskEdit1, Label1);
    nameAfterLabel(MaskEdit2, Label2);
    nameAfterLabel(MaskEdit3, Label3);
    nameAfterLabel(MaskEdit4, Label4);
    nameAfterLabel(MaskEdit5, Label5);
    explain(MaskEdit5, how());
    connectGuarded(MaskEdit4, &MaskEdit::textChanged, this, &FrameWindow::MaskEdit4Change);
    connectGuarded(MaskEdit5, &MaskEdit::textChanged, this, &FrameWindow::MaskEdit5Change);
    connectGuarded(Button4, &Button::clicked, this, &FrameWindow::Button4Click);
    connectGuarded(Button2, &Button::clicked, this, &FrameWindow::Button2Click);
}

void FrameWindow::MaskEdit4Change()
{
    // clear() signals a change too; an empty field must not start a computation.
    if (!MaskEdit4->text().isEmpty())
        recompute();
}

void FrameWindow::MaskEdit5Change()
{
    if (!MaskEdit5->text().isEmpty())
        recompute();
}

void FrameWindow::Button4Click()
{
    returnToMainMenu(this);
}

void FrameWindow::Button2Click()
{
    for (MaskEdit *field : {MaskEdit1, MaskEdit2, MaskEdit3, MaskEdit4, MaskEdit5})
        field->clear();
    // Clearing does not recompute, so the last result's working is replaced here.
    explain(MaskEdit5, how());
}

QString FrameWindow::how() const
{
    return qtext(derivation::frameDegreeHow(rule_));
}

void FrameWindow::recompute()
{
    const QString r = MaskEdit1->text(), m = MaskEdit2->text(), j = MaskEdit3->text(),
                  c = MaskEdit4->text();
    std::u16string working;
    const Degree n =
        Evaluate(rule_, {.r = view(r), .m = view(m), .j = view(j), .c = view(c)}, &working);
    // A changed result runs recompute() again through MaskEdit5Change(). That pass sets the same
    // text, for which Qt signals no change, and the chain ends.
    MaskEdit5->setText(qtext(CountText(n)));
    explain(MaskEdit5, qtext(working));
}

void FrameWindow::enterCounts(const QStringList &texts)
{
    // As typed: r, m and j first, then c, whose change computes n.
    for (MaskEdit *field : {MaskEdit5, MaskEdit4})
        field->clear();
    // With MaskEdit4 cleared beforehand, setting c signals a change even if it equals the old one.
    // Missing texts become empty.
    MaskEdit1->setText(texts.value(0));
    MaskEdit2->setText(texts.value(1));
    MaskEdit3->setText(texts.value(2));
    MaskEdit4->setText(texts.value(3));
}

} // namespace frames
