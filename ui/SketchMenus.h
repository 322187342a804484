// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SketchForms.h"
#include "SketchTools.h"
#include "SketchView.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QAction;
class QActionGroup;
class QComboBox;
class QKeyEvent;
class QStatusBar;
class QToolBar;
class QToolButton;
class QUndoStack;
class QWidget;

namespace frames {

class Label;

// The sketch window's commands: the tool bar with its file and help menus, undo, zoom, the
// drawing tools, the kind and the states' toggle; the status bar with the tool's use, the
// diagram, the joint's working, the numbers and the swing. Each command reaches the window
// through its handler, guarded as every handler is.
class SketchMenus {
public:
    using Tool = SketchTools::Tool;
    // The file menu's commands.
    enum class Command {
        New,
        Open,
        Save,
        SaveAs,
        Export,
        Print,
        Report,
        CheckAnswers,
        WriteAnswer,
        OpenAnswers,
        SaveAnswers,
        ShowSolution,
        Grid,
        Stiffness,
        Settlement,
        Misfit,
        Influence,
        Close,
        Exit
    };
    struct Handlers {
        std::function<void(Command)> command;
        std::function<void(const std::string &)> openFile; // a name in the file system's bytes
        std::function<void(const QString &)> openExample;  // a resource
        std::function<void(forms::TemplateKind)> makeTemplate;
        std::function<void(Tool)> chooseTool;
        std::function<void()> removeChosen; // Delete
        std::function<void()> kindChosen, statesToggled, diagramChosen;
        std::function<void(bool)> numbersChosen;
    };

    // Builds the bars in the window, their shortcuts the window's.
    void build(QWidget *window, SketchView *view, QUndoStack &undo, Handlers handlers);

    QAction *command(Command command) const;
    QAction *tool(Tool tool) const;
    // What the tool does, and where the pointer is on the grid.
    void showStatus(Tool tool, std::optional<Joint> pointer);
    // The answers' commands while a student's answers are checked, or the check's while not.
    void showChecking(bool checking);
    // A tool chosen by its Persian letter, where no shortcut took the key by its Latin one;
    // false where the key is no tool's.
    bool takePersianKey(const QKeyEvent *event) const;
    // The diagrams and the joint's working that the results offer (N, V and M a frame's, the
    // deflected shape and the working any structure's that stands); the diagram chosen of
    // them, or none.
    SketchView::Overlay::Diagram offerDiagrams(bool frame, bool forces, bool moves);
    // F1: the tools as the tool bar draws them, with their keys on both layouts, then the
    // help's sections.
    void showHelp() const;

    QToolBar *toolBar = nullptr;
    QStatusBar *statusBar = nullptr;
    Label *statusText = nullptr; // in it: the tool's use and the pointer's grid point
    QComboBox *kind = nullptr;
    QComboBox *diagram = nullptr;   // none, or a frame's N, V or M, or the deflected shape
    QComboBox *moved = nullptr;     // which displacement a chosen joint's working finds, if any
    QToolButton *swing = nullptr;   // the mechanism drawn moves, or stands still
    QToolButton *numbers = nullptr; // the joints' and members' numbers on the drawing
    QAction *showStates = nullptr;

private:
    void buildFileMenu(QToolButton *button);
    void buildHelpMenu();
    void buildUndo(QUndoStack &undo);
    void buildStatusBar(SketchView *view);

    QWidget *window_ = nullptr;
    Handlers handlers_;
    std::vector<std::pair<Command, QAction *>> commands_;
    QActionGroup *tools_ = nullptr;
};

} // namespace frames
