// SPDX-License-Identifier: GPL-3.0-or-later
// The least a Qt program can do to show one Persian label: the floor frames is measured against.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("برنامه محاسبه درجه نامعینی قاب"));
    label.resize(392, 171);
    label.show();
    return application.exec();
}
