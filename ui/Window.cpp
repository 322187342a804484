// SPDX-License-Identifier: GPL-3.0-or-later
#include "Window.h"

#include "Layout.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHideEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace frames {
namespace {

std::array<Window *, allRoles.size()> windows{};
std::array<Window *(*)(), allRoles.size()> makers{};
int contentsHeld = 0;

Window *&slot(Role role)
{
    return windows[std::size_t(role)];
}

// A window shown in place of another moves onto the other's screen, at the same offset from the
// screen's corner, pulled back so that its right and bottom edges stay on that screen.
void followScreen(QWidget *shown, const QWidget *replaced)
{
    QScreen *target = replaced->screen();
    QScreen *current = shown->screen();
    if (!target || !current || target == current)
        return;
    const QRect area = target->geometry();
    const QRect frame = shown->frameGeometry();
    QPoint place = area.topLeft() + (frame.topLeft() - current->geometry().topLeft());
    place.setX(std::max(area.left(), std::min(place.x(), area.right() + 1 - frame.width())));
    place.setY(std::max(area.top(), std::min(place.y(), area.bottom() + 1 - frame.height())));
    shown->move(place);
}

void present(Window *shown, const QWidget *replaced)
{
    shown->restorePlace();
    followScreen(shown, replaced);
    shown->show();
    shown->raise();
    shown->activateWindow();
}

} // namespace

Window::Window(Role role, const WindowTraits &traits) : role_(role)
{
    slot(role) = this;
    setWindowTitle(QString::fromUtf16(traits.title));
    resize(scaled(traits.clientSize));
    if (traits.leftToRightExplicitly)
        setLayoutDirection(Qt::LeftToRight);
}

Window::~Window()
{
    if (slot(role_) == this)
        slot(role_) = nullptr;
}

Window *Window::of(Role role)
{
    return slot(role);
}

Window *Window::made(Role role)
{
    if (!slot(role) && makers[std::size_t(role)])
        makers[std::size_t(role)](); // the window puts itself in its slot
    if (Window *window = slot(role))
        window->prepare();
    return slot(role);
}

void Window::prepare()
{
    if (prepared_)
        return;
    prepared_ = true;
    build();
}

void Window::buildUnlessHeld()
{
    if (contentsHeld == 0)
        prepare();
}

Window::HeldContents::HeldContents()
{
    ++contentsHeld;
}

Window::HeldContents::~HeldContents()
{
    --contentsHeld;
}

void Window::enterCounts(const QStringList &) {}

bool Window::mayEndProgram()
{
    return true;
}

void makeOnFirstUse(Role role, Window *(*make)())
{
    makers[std::size_t(role)] = make;
}

void Window::restorePlace()
{
    // The client area's place, through the native window: a move to where the widget already
    // thinks it is would change nothing, and the window manager would be free to place it; the
    // frame's place would need the frame's size, which a hidden window does not know.
    if (QWindow *native = windowHandle(); native && place_)
        native->setPosition(*place_);
}

void Window::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous()) // hidden by the program, not minimised
        place_ = geometry().topLeft();
}

void Window::closeEvent(QCloseEvent *event)
{
    if (role_ == Role::MainMenu) {
        for (Role role : allRoles) {
            if (Window *window = of(role); window && !window->mayEndProgram()) {
                event->ignore();
                return;
            }
        }
        event->accept();
        QCoreApplication::quit();
        return;
    }
    event->ignore();
    returnToMainMenu(this);
}

void openWindow(Role role)
{
    Window *menu = Window::of(Role::MainMenu);
    present(Window::made(role), menu);
    menu->hide();
}

void openWindowWithCounts(Role role, Window *from, const QStringList &texts)
{
    // The window handing over stays open beside it, so that the student can go back to it.
    Window *shown = Window::made(role);
    present(shown, from);
    shown->enterCounts(texts);
}

void returnToMainMenu(Window *from)
{
    present(Window::of(Role::MainMenu), from);
    from->hide();
}

void exitProgram()
{
    Window::of(Role::MainMenu)->close();
}

void Window::fitOnScreen(bool mostOfIt)
{
    const QScreen *on = screen();
    if (!on)
        return;
    const QRect area = on->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    if (mostOfIt) {
        const QSize most = (area.size() - frame) * 0.8;
        if (most.width() > width() || most.height() > height())
            resize(size().expandedTo(most));
    }
    const QSize fits = size().boundedTo(area.size() - frame).expandedTo(minimumSize());
    if (fits != size())
        resize(fits);
    const QRect now = frameGeometry();
    if (!area.contains(now)) {
        QPoint place = now.topLeft();
        place.setX(std::clamp(place.x(), area.left(),
                              std::max(area.left(), area.right() + 1 - now.width())));
        place.setY(std::clamp(place.y(), area.top(),
                              std::max(area.top(), area.bottom() + 1 - now.height())));
        move(place);
    }
}

} // namespace frames
