#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <array>
#include <optional>

namespace frames {

enum class Role { MainMenu, PlaneFrame, SpaceFrame, Contact, PlaneTruss, SpaceTruss, Stability };

// Every role, in the order its window is created at start-up.
inline constexpr std::array allRoles{Role::MainMenu, Role::PlaneFrame, Role::SpaceFrame,
                                     Role::Contact,  Role::PlaneTruss, Role::SpaceTruss,
                                     Role::Stability};

struct WindowTraits {
    const char16_t *title;
    QSize clientSize;
    bool leftToRightExplicitly = false; // else the application's reading order
};

// A top-level window of the program. Each role has one window, kept from start-up to the end;
// navigation only shows and hides them.
class Window : public QWidget {
    Q_OBJECT
public:
    Window(Role role, const WindowTraits &traits);
    ~Window() override;

    static Window *of(Role role);

    // Puts the window back where it was when last hidden, the user's moves included, before it
    // is shown again; a window manager would otherwise place it anew each time.
    void restorePlace();

protected:
    // The main menu's close control ends the program; a secondary window's returns to the menu.
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    Role role_;
    std::optional<QPoint> place_;
};

// Shows a secondary window, then hides the main menu.
void openWindow(Role role);
// Shows the main menu, then hides the secondary window it came from.
void returnToMainMenu(Window *from);
// Closes the main menu, which ends the program.
void exitProgram();

} // namespace frames
