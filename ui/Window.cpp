#include "Window.h"

#include "Layout.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHideEvent>
#include <QScreen>
#include <QWindow>

namespace frames {
namespace {

std::array<Window *, allRoles.size()> windows{};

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
    present(Window::of(role), menu);
    menu->hide();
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

} // namespace frames
