// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Layout.h"
#include "Window.h"

namespace frames {

// Introduces the program's maker and links to two web sites.
class TForm4 : public Window {
    Q_OBJECT
public:
    TForm4();
    static std::span<const Control<TForm4>> layoutTable();

    Panel *Panel1 = nullptr, *Panel3 = nullptr, *Panel2 = nullptr;
    Picture *Image1 = nullptr; // introduction
    Picture *Image2 = nullptr; // credit
    Label *Label1 = nullptr;   // the partner group's site
    Label *Label2 = nullptr;   // the maker's own site
    Button *Button4 = nullptr; // return

private:
    void build() override;
    void Label1MouseMove();
    void Label1MouseLeave();
    void Label1Click();
    void Label2MouseMove();
    void Label2MouseLeave();
    void Label2Click();
    void Button4Click();
};

// Null before start-up and again once the window is gone.
extern QPointer<TForm4> Form4;

// The address a link label opens: the https site of the host name it shows.
QUrl linkAddress(const Label *link);

} // namespace frames
