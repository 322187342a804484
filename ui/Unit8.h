// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Layout.h"
#include "SketchView.h"
#include "Window.h"
#include "analysis.h"
#include "explanation.h"
#include "influence.h"
#include "virtual_work.h"

#include "SketchAnswers.h"
#include "SketchDocument.h"
#include "SketchMenus.h"
#include "SketchPanel.h"
#include "SketchStudy.h"
#include "SketchTools.h"

class QScrollArea;

namespace frames {

// Draw a plane structure and see its counts, its degree and whether it really stands: the
// exact analysis gives the states of self-stress s and the mechanisms k, and draws them.
class TForm8 : public Window {
    Q_OBJECT
public:
    using Tool = SketchTools::Tool;

    TForm8();
    static std::span<const Control<TForm8>> layoutTable();

    Panel *Panel1 = nullptr;
    Label *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
          *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr;
    MaskEdit *MaskEdit1 = nullptr; // j
    MaskEdit *MaskEdit2 = nullptr; // m
    MaskEdit *MaskEdit3 = nullptr; // r
    MaskEdit *MaskEdit4 = nullptr; // c
    MaskEdit *MaskEdit5 = nullptr; // n, the counting rule
    MaskEdit *MaskEdit6 = nullptr; // s, from the exact analysis
    MaskEdit *MaskEdit7 = nullptr; // k, from the exact analysis
    Label *Label11 = nullptr;
    MaskEdit *MaskEdit10 = nullptr; // s and k in general position
    Label *Label8 = nullptr;        // the verdict
    Button *Button2 = nullptr;      // the next mechanism
    Button *Button5 = nullptr;      // show the next suggestion, then make it
    Button *Button3 = nullptr;      // hand the counts to the calculator
    Label *Label9 = nullptr, *Label10 = nullptr;
    MaskEdit *MaskEdit8 = nullptr; // x of a joint to place
    MaskEdit *MaskEdit9 = nullptr; // y
    Button *Button1 = nullptr;     // place the joint
    Button *Button4 = nullptr;     // return
    Label *Label12 = nullptr;      // the reactions and member forces found

    // The panel scrolls where the screen is shorter than it.
    QScrollArea *PanelScroll = nullptr;
    SketchView *View = nullptr;
    // The tool bar, its menus and the status bar.
    SketchMenus Menus;
    SketchDocument Document{this};
    QUndoStack &Undo = Document.Undo;

    const Sketch &sketch() const { return Document.sketch(); }
    const Analysis &analysis() const { return Study.analysis(); }
    QAction *action(Tool tool) const { return Menus.tool(tool); }
    const SketchTools &tools() const { return Tools; }
    QString fileName() const { return Document.fileName(); }

    // Opens the sketch file in place of the drawing, after asking about unsaved changes; a file
    // that cannot be read is said so in a message box and the drawing stays.
    bool open(const QString &path);
    bool openLocal(const std::string &path); // a name in the file system's own bytes
    bool mayEndProgram() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void build() override;
    void connectView();
    void sketchChanged();               // the panel and the drawing follow the sketch
    SketchStudy::Handlers studyShown(); // and its study, as each stage arrives
    void showTitle();
    // Runs the edit, saying in the window's words why it cannot be made where the sketch's
    // rules stop it.
    template <class Edit> void editing(Edit &&makeEdit);
    template <class Form> bool asked(Form &&form); // the edit a form asks for, made if any
    void commanded(SketchMenus::Command command);
    void chooseTool(Tool tool);
    void pressedAt(Joint point, std::optional<std::size_t> joint, std::optional<std::size_t> member,
                   bool extend);
    void showWorking(std::optional<std::size_t> joint, std::optional<std::size_t> member);
    void drawView();
    void placeParts(); // the tool bar, drawing, panel and status bar in the window

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void KindChange();
    void showAnswers(); // the marking, on the drawing and under the panel
    void showResults(); // the forces found (or the marking) under the panel

    SketchPanel Side;
    SketchStudy Study{studyShown()};
    SketchTools Tools;
    std::optional<Joint> pointer_; // the grid point under the pointer, while it is on the drawing
    std::optional<bool> numbersChosen_; // as the toggle was last set; else by the sketch's size
    SketchAnswers Checking;
    bool keptSize_ = false;      // the size was the one it had when it was last closed
    bool sizedToScreen_ = false; // made as large as most of its screen, on its first showing
};

// Null until the sketch window is first opened, and again once it is gone.
extern QPointer<TForm8> Form8;

} // namespace frames
