// SPDX-License-Identifier: GPL-3.0-or-later
#include "Project1.h"

#include "Accessibility.h"
#include "Look.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"

#include <QApplication>
#include <QIcon>

namespace frames {
Program::Program()
{
    installWindowFont();
    installQtTranslations();
    installAccessibility();
    QApplication::setWindowIcon(applicationIcon());
    Form1 = new TForm1;
    Form2 = new TForm2;
    Form3 = new TForm3;
    Form4 = new TForm4;
    Form5 = new TForm5;
    Form6 = new TForm6;
    Form7 = new TForm7;
    makeOnFirstUse(Role::Sketch, [] { return static_cast<Window *>(new TForm8); });
    Form1->show();
}

void Program::openSketch(const QString &path)
{
    openWindow(Role::Sketch);
    Form8->open(path);
}

Program::~Program()
{
    // Latest first; each FormN clears itself as its window goes.
    for (auto role = allRoles.rbegin(); role != allRoles.rend(); ++role)
        delete Window::of(*role);
}

} // namespace frames
