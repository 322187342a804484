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
#include "SketchStates.h"
#include "SketchTools.h"

class QActionGroup;
class QComboBox;
class QScrollArea;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace frames {

// Draw a plane structure and see its counts, its degree and whether it really stands: the
// exact analysis gives the states of self-stress s and the mechanisms k, and draws them.
class TForm8 : public Window {
    Q_OBJECT
public:
    using Tool = SketchTools::Tool;
    // The structures the file menu's templates make.
    enum class TemplateKind { Pratt, Howe, Warren, K, Portal };

    // The exact analysis of the sketch drawn, or none where it is too large for one.
    using Analysed = std::optional<Report>;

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
    QToolBar *ToolBar = nullptr;
    QStatusBar *StatusBar = nullptr;
    Label *StatusText = nullptr; // in it: the tool's use and the pointer's grid point
    QComboBox *Kind = nullptr;
    QComboBox *Diagram = nullptr;   // none, or a frame's N, V or M, or the deflected shape
    QComboBox *Moved = nullptr;     // which displacement a chosen joint's working finds, if any
    QToolButton *Swing = nullptr;   // the mechanism drawn moves, or stands still
    QToolButton *Numbers = nullptr; // the joints' and members' numbers on the drawing
    SketchDocument Document{this};
    QUndoStack &Undo = Document.Undo;

    const Sketch &sketch() const { return Document.sketch(); }
    const Analysis &analysis() const { return analysis_; }
    QAction *action(Tool tool) const;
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
    void sketchChanged(); // the panel and the drawing follow the sketch
    void showTitle();
    void showAnalysis(const Analysed &result);
    void solveLoads();
    void showVerdict(bool statesNotDrawn);
    void showForcesList(const QStringList &lines);
    void explainAnalysis(); // the generic verdict and the suggestions, worked out aside
    void showExplanation(const std::optional<Explanation> &explanation);
    static QString whatIsWorkedOut();
    static QString tooLargeToAnalyse();
    // Runs the edit, saying in the window's words why it cannot be made where the sketch's
    // rules stop it.
    template <class Edit> void editing(Edit &&makeEdit);
    void chooseTool(Tool tool);
    void pressedAt(Joint point, std::optional<std::size_t> joint, std::optional<std::size_t> member,
                   bool extend);
    void draggedTo(std::size_t joint, Joint to);
    void showWorking(std::optional<std::size_t> joint, std::optional<std::size_t> member);
    void askLoad(std::optional<std::size_t> joint, std::optional<std::size_t> member);
    void pulledLoad(std::size_t joint, double dx, double dy, std::optional<std::size_t> onto);
    void showStatesIfAsked(); // the exact states, worked out when they are to be shown
    void drawView();
    void showStatus();
    void placeParts(); // the tool bar, drawing, panel and status bar in the window

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void ExitClick();
    void KindChange();
    void NewClick();
    void OpenClick();
    void SaveClick();
    void SaveAsClick();
    void ExportClick();
    void PrintClick();
    void ReportClick();
    // A student's answers checked: the forces hidden, each value asked for and marked.
    void CheckClick();
    void SolutionClick(); // leaves the check, the forces shown
    void WriteAnswerClick();
    void OpenAnswersClick();
    void SaveAnswersClick();
    void showAnswers(); // the marking, on the drawing and under the panel
    void showResults(); // the forces found (or the marking) under the panel
    void showHelp();    // F1: the tools, then a section a paragraph of the help
    QStringList panelLines() const;
    QStringList solvedLines() const; // the forces and displacements, a line each
    // How the joint's displacement is found, by the unit-load method.
    QStringList displacementWorkingOf(std::size_t joint, Along along) const;
    void TemplateClick(TemplateKind kind);
    void GridClick();
    void StiffnessClick();
    void SettlementClick();
    void MisfitClick();
    void InfluenceClick();

    Analysis analysis_;
    int designedPanelHeight_ = 0;
    bool analysed_ = false; // analysis_ has the rank of sketch_, not only its counts
    SketchTools Tools;
    std::size_t mechanism_ = 0;
    QString verdict_;
    QString forcesNote_;                 // what the loads' solution says beyond its numbers
    std::optional<Statics> forces_;      // the loads' solution for the sketch drawn, once found
    std::optional<Displacements> moves_; // how far it moves under them, where it stands
    // The sketch's influence lines once found: none inside where it has a mechanism.
    std::optional<std::optional<std::vector<InfluenceResult>>> influence_;
    bool statesNotDrawn_ = false; // the verdict says that the states are too large to draw
    States shown_; // the states worked out for the sketch drawn, if any; mechanism_ picks one
    QString mechanismsWorking_;              // how k was found, for its field's tip
    std::optional<Explanation> explanation_; // for the sketch drawn, once worked out
    std::optional<Addition> shownAddition_;  // the suggestion drawn, waiting to be made
    std::optional<Release> shownRelease_;
    SketchStates analysisWork_, statesWork_, forcesWork_, explanationWork_;
    QActionGroup *tools_ = nullptr;
    QAction *showStates_ = nullptr;
    QAction *stiffness_ = nullptr; // the members' EA and EI, asked where the structure is redundant
    std::optional<Joint> pointer_; // the grid point under the pointer, while it is on the drawing
    std::optional<bool> numbersChosen_; // as the toggle was last set; else by the sketch's size
    SketchAnswers Checking;
    bool keptSize_ = false;      // the size was the one it had when it was last closed
    bool sizedToScreen_ = false; // made as large as most of its screen, on its first showing
    QAction *checkAnswers_ = nullptr, *showSolution_ = nullptr, *writeAnswer_ = nullptr,
            *saveAnswers_ = nullptr;
};

// Null until the sketch window is first opened, and again once it is gone.
extern QPointer<TForm8> Form8;

} // namespace frames
