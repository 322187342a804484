// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Layout.h"
#include "Window.h"

namespace frames {

// The external and internal stability of a truss, opened on a worked example whose counts make
// it determinate both ways. Each verdict is given when the focus enters its field.
class TForm7 : public Window {
    Q_OBJECT
public:
    TForm7();
    static std::span<const Control<TForm7>> layoutTable();

    Label *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
          *Label5 = nullptr;
    Button *Button2 = nullptr;     // clear
    MaskEdit *MaskEdit1 = nullptr; // Ra
    MaskEdit *MaskEdit2 = nullptr; // ma
    MaskEdit *MaskEdit3 = nullptr; // j
    MaskEdit *MaskEdit4 = nullptr; // r
    MaskEdit *MaskEdit5 = nullptr; // Rc
    MaskEdit *MaskEdit6 = nullptr; // external verdict
    MaskEdit *MaskEdit7 = nullptr; // internal verdict
    Button *Button1 = nullptr;     // return
    Panel *Panel1 = nullptr;
    Picture *Image1 = nullptr; // the example structure

private:
    void build() override;
    void MaskEdit6Enter();
    void MaskEdit7Enter();
    void Button2Click();
    void Button1Click();
};

// Null before start-up and again once the window is gone.
extern QPointer<TForm7> Form7;

} // namespace frames
