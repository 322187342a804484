// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every window test shares: the program started afresh for each test function, the
// failures it shows recorded instead of boxed, and real input helpers.

#include "Controls.h"
#include "Guard.h"
#include "Project1.h"
#include "Window.h"

#include <QApplication>
#include <QLineEdit>
#include <QObject>
#include <QStringList>
#include <QTest>

#include <memory>

// String literals in test tables, short enough that a row stays on one line.
#define QS(text) QStringLiteral(text)

namespace frames::test {

// Starts the program in init(), once its windows are filled, and ends it in cleanup(); failures
// land in `failures`.
class WindowTest : public QObject {
    Q_OBJECT
protected:
    QStringList failures;

    void startProgram();
    void endProgram();

    // The one window of the program that is shown, or nullptr.
    static Window *shownWindow();
    static void waitActive(QWidget *window);
    static void clickOn(QWidget *control);
    // Types text into control key by key, any script.
    static void type(QWidget *control, const QString &text);
    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static QStringList visibleWindows();

private:
    std::unique_ptr<Program> program_;
};

// Runs a test class under the program's own application object, on a pinned locale.
int run(QObject &test, int argc, char *argv[]);

} // namespace frames::test

#define FRAMES_TEST_MAIN(TestClass)                                                                \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        frames::Application application(argc, argv);                                               \
        TestClass test;                                                                            \
        return frames::test::run(test, argc, argv);                                                \
    }
