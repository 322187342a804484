// SPDX-License-Identifier: GPL-3.0-or-later
#include "Harness.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>

namespace frames::test {

// Any earlier program must have been ended: the assignment builds the new one before it destroys
// the old.
void WindowTest::startProgram()
{
    failures.clear();
    // Set before the program is built, so that failures during its start are recorded instead of
    // opening a modal box.
    setFailureSink([this](const QString &, const QString &text) { failures << text; });
    program_ = std::make_unique<Program>();
    waitActive(Window::of(Role::MainMenu));
    // The hidden windows are filled once the menu is painted; the tests reach into them.
    QTRY_VERIFY(std::all_of(allRoles.begin(), allRoles.end(), [](Role role) {
        const Window *window = Window::of(role);
        // A role without a window counts as ready, since some windows are made only on first use.
        return !window || window->isPrepared();
    }));
}

void WindowTest::endProgram()
{
    // The program goes first, so failures while it closes still reach the recording sink.
    program_.reset();
    setFailureSink(nullptr);
}

Window *WindowTest::shownWindow()
{
    for (Role role : allRoles) {
        if (Window *window = Window::of(role); window && window->isVisible())
            return window;
    }
    return nullptr;
}

// A failed check returns from this helper only; the calling test runs on, already marked as
// failed.
void WindowTest::waitActive(QWidget *window)
{
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void WindowTest::clickOn(QWidget *control)
{
    QTest::mouseClick(control, Qt::LeftButton);
}

void WindowTest::type(QWidget *control, const QString &text)
{
    for (QChar c : text) {
        // Qt's key codes for ASCII letters are those of the capitals: 'a' is sent as 0x41, Key_A.
        // Other scripts have only their text to go by.
        const auto code =
            c.unicode() < 0x80 ? Qt::Key(QChar(c).toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, control, code, QString(c), Qt::NoModifier);
    }
}

void WindowTest::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = QApplication::focusWidget();
    QVERIFY2(target, "no widget has the focus");
    QTest::keyClick(target, key, modifiers);
}

QStringList WindowTest::visibleWindows()
{
    QStringList names;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            names << QString::fromLatin1(window->metaObject()->className());
    }
    return names;
}

int run(QObject &test, int argc, char *argv[])
{
    QLocale::setDefault(QLocale::c());
    // The program's settings (recent files, the sketch window's size) in a folder of this run's
    // own, never the user's.
    const QTemporaryDir config;
    // The folder is removed when config goes out of scope, after qExec has returned.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    return QTest::qExec(&test, argc, argv);
}

} // namespace frames::test
