// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrussWindow.h"

#include "Accessibility.h"
#include "Guard.h"
#include "Texts.h"
#include "derivation.h"

namespace frames {

// Shared working of the plane and space truss calculators: a derived class hands in a control
// table and a counting rule, and this code builds the fields and turns three typed counts into the
// degree of indeterminacy. The count runs when the focus enters MaskEdit4, and enterCounts reaches
// the same handler after filling in the counts itself. The span only refers to the caller's table,
// so that table has to outlive the window.
TrussWindow::TrussWindow(Role role, const WindowTraits &traits,
                         std::span<const Control<TrussWindow>> layout, TrussRule rule)
    : Window(role, traits), layout_(layout), rule_(rule)
{
    buildUnlessHeld();
}

void TrussWindow::build()
{
    buildLayout<TrussWindow>(*this, layout_);
    nameAfterLabel(MaskEdit1, Label1);
    nameAfterLabel(MaskEdit2, Label2);
    nameAfterLabel(MaskEdit3, Label3);
    nameAfterLabel(MaskEdit4, Label5);
    explain(MaskEdit4, how());
    connectGuarded(MaskEdit4, &MaskEdit::entered, this, &TrussWindow::MaskEdit4Enter);
    connectGuarded(Button1, &Button::clicked, this, &TrussWindow::Button1Click);
    connectGuarded(Button2, &Button::clicked, this, &TrussWindow::Button2Click);
}

void TrussWindow::MaskEdit4Enter()
{
    // The views passed to Evaluate point into these strings, so they must stay alive until it
    // returns.
    const QString Ra = MaskEdit1->text(), ma = MaskEdit2->text(), j = MaskEdit3->text();
    std::u16string working;
    const Degree n = Evaluate(rule_, {.Ra = view(Ra), .ma = view(ma), .j = view(j)}, &working);
    MaskEdit4->setText(qtext(CountText(n)));
    explain(MaskEdit4, qtext(working));
}

void TrussWindow::Button1Click()
{
    returnToMainMenu(this);
}

void TrussWindow::Button2Click()
{
    for (MaskEdit *field : {MaskEdit1, MaskEdit2, MaskEdit3, MaskEdit4})
        field->clear();
    explain(MaskEdit4, how());
}

QString TrussWindow::how() const
{
    return qtext(derivation::trussDegreeHow(rule_));
}

void TrussWindow::enterCounts(const QStringList &texts)
{
    // As typed: Ra, ma and j, then n computed as entering it computes it.
    MaskEdit4->clear();
    // value() gives an empty string past the end, so a short list leaves the later fields blank.
    MaskEdit1->setText(texts.value(0));
    MaskEdit2->setText(texts.value(1));
    MaskEdit3->setText(texts.value(2));
    runGuarded(this, &TrussWindow::MaskEdit4Enter);
}

} // namespace frames
