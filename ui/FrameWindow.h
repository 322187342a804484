// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Layout.h"
#include "Window.h"
#include "evaluation.h"

#include <span>

namespace frames {

// A frame's degree of indeterminacy, recomputed as the user types the condition equations c
// and kept in step while the user edits the result n.
class FrameWindow : public Window {
    Q_OBJECT
public:
    Label *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
          *Label5 = nullptr;
    MaskEdit *MaskEdit1 = nullptr; // r
    MaskEdit *MaskEdit2 = nullptr; // m
    MaskEdit *MaskEdit3 = nullptr; // j
    MaskEdit *MaskEdit4 = nullptr; // c
    MaskEdit *MaskEdit5 = nullptr; // n, the result
    Button *Button4 = nullptr;     // return
    Button *Button2 = nullptr;     // clear

    void enterCounts(const QStringList &texts) override; // r, m, j, c

protected:
    FrameWindow(Role role, const WindowTraits &traits, std::span<const Control<FrameWindow>> layout,
                FrameRule rule);

private:
    void build() override;
    void MaskEdit4Change();
    void MaskEdit5Change();
    void Button4Click();
    void Button2Click();
    void recompute();
    QString how() const; // how n is computed, until it is

    std::span<const Control<FrameWindow>> layout_;
    FrameRule rule_;
};

} // namespace frames
