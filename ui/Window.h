// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>

namespace frames {

enum class Role {
    MainMenu,
    PlaneFrame,
    SpaceFrame,
    Contact,
    PlaneTruss,
    SpaceTruss,
    Stability,
    Sketch // made on first use
};

// Every role, in the order its window is created.
inline constexpr std::array allRoles{Role::MainMenu,  Role::PlaneFrame, Role::SpaceFrame,
                                     Role::Contact,   Role::PlaneTruss, Role::SpaceTruss,
                                     Role::Stability, Role::Sketch};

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

    // The window of a role, or nullptr while it does not exist.
    static Window *of(Role role);
    // The same, made first if it is one of those made on first use, and prepared.
    static Window *made(Role role);

    // Fills the window's count fields with the texts, in its own order, as typing them would,
    // computing what typing them computes. Windows without count fields ignore them.
    virtual void enterCounts(const QStringList &texts);
    // Whether the program may end now; a window with unsaved work asks the user first.
    virtual bool mayEndProgram();

    // Puts the window back where it was when last hidden, the user's moves included, before it
    // is shown again; a window manager would otherwise place it anew each time.
    void restorePlace();

    // Builds the window's controls and connects their handlers, unless that is done. Only a
    // window made while its contents were held back (see HeldContents) waits for this call.
    void prepare();
    bool isPrepared() const { return prepared_; }

    // While one lives, the windows made are created without their contents, which prepare()
    // builds later: start-up paints the main menu before it fills the hidden windows.
    class HeldContents {
    public:
        HeldContents();
        ~HeldContents();
        HeldContents(const HeldContents &) = delete;
        HeldContents &operator=(const HeldContents &) = delete;
    };

protected:
    // The window's controls from its layout table and the handlers connected to them.
    virtual void build() = 0;
    // The last step of a window's constructor: builds the contents unless they are held back.
    // Called from the constructor of the class whose build() it is.
    void buildUnlessHeld();

    // The main menu's close control ends the program; a secondary window's returns to the menu.
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    // The whole window on the screen it shows on, frame and all, however large it was made or
    // kept, and no smaller than its least size; first grown to most of the screen where asked.
    void fitOnScreen(bool mostOfIt = false);

private:
    Role role_;
    bool prepared_ = false;
    std::optional<QPoint> place_;
};

// A window made the first time it is needed, not at start-up.
void makeOnFirstUse(Role role, Window *(*make)());

// Shows a secondary window, then hides the main menu.
void openWindow(Role role);
// Shows a window beside `from` (which stays open, to go back to) with the counts entered in its
// fields.
void openWindowWithCounts(Role role, Window *from, const QStringList &texts);
// Shows the main menu, then hides the secondary window it came from.
void returnToMainMenu(Window *from);
// Closes the main menu, which ends the program once every window agrees.
void exitProgram();

} // namespace frames
