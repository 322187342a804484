// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Layout.h"
#include "Window.h"
#include "evaluation.h"

#include <span>

namespace frames {

// A truss's degree of indeterminacy, computed when the focus enters the result field n.
class TrussWindow : public Window {
    Q_OBJECT
public:
    Label *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label5 = nullptr;
    MaskEdit *MaskEdit1 = nullptr; // Ra
    MaskEdit *MaskEdit2 = nullptr; // ma
    MaskEdit *MaskEdit3 = nullptr; // j
    MaskEdit *MaskEdit4 = nullptr; // n, the result
    Button *Button1 = nullptr;     // return
    Button *Button2 = nullptr;     // clear

    void enterCounts(const QStringList &texts) override; // Ra, ma, j

protected:
    TrussWindow(Role role, const WindowTraits &traits, std::span<const Control<TrussWindow>> layout,
                TrussRule rule);

private:
    void build() override;
    void MaskEdit4Enter();
    void Button1Click();
    void Button2Click();
    QString how() const; // how n is computed, until it is

    std::span<const Control<TrussWindow>> layout_;
    TrussRule rule_;
};

} // namespace frames
