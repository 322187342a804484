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
#include <QEvent>
#include <QIcon>
#include <QTimer>

#include <functional>
#include <malloc.h>
#include <utility>

namespace frames {
namespace {

// The sizes of the icon the windows carry from the start; the larger ones follow the first paint
// (the 256-pixel one alone is a quarter megabyte sent to the display for each window).
constexpr int firstIconSize = 48;

// Calls `then` once, as soon as the window's first paint has been handed to the display, or
// after three seconds if the window is not painted by then (started hidden, say).
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget *window, std::function<void()> then)
        : QObject(window), then_(std::move(then))
    {
        window->installEventFilter(this);
        QTimer::singleShot(3000, this, &AfterFirstPaint::run);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, &AfterFirstPaint::run);
        }
        return false;
    }

private:
    void run()
    {
        if (!then_)
            return;
        // The painted pixels may still wait in the connection's buffer: send them first.
        QGuiApplication::sync();
        std::exchange(then_, nullptr)();
        deleteLater();
    }

    std::function<void()> then_;
};

} // namespace

Program::Program()
{
    installWindowFont();
    installQtTranslations();
    installAccessibility();
    QApplication::setWindowIcon(applicationIcon(firstIconSize));
    {
        const Window::HeldContents held;
        Form1 = new TForm1;
        Form2 = new TForm2;
        Form3 = new TForm3;
        Form4 = new TForm4;
        Form5 = new TForm5;
        Form6 = new TForm6;
        Form7 = new TForm7;
    }
    makeOnFirstUse(Role::Sketch, [] { return static_cast<Window *>(new TForm8); });
    Form1->prepare();
    new AfterFirstPaint(Form1, [] {
        QApplication::setWindowIcon(applicationIcon());
        for (Role role : allRoles) {
            if (Window *window = Window::of(role))
                window->prepare();
        }
        // What start-up freed, between what it keeps, goes back to the system.
        malloc_trim(0);
    });
    Form1->show();
}

void Program::openSketch(const std::string &path)
{
    openWindow(Role::Sketch);
    Form8->openLocal(path);
}

Program::~Program()
{
    // Latest first; each FormN clears itself as its window goes.
    for (auto role = allRoles.rbegin(); role != allRoles.rend(); ++role)
        delete Window::of(*role);
}

} // namespace frames
