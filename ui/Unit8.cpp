// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit8.h"

#include "Accessibility.h"
#include "Dialogs.h"
#include "Guard.h"
#include "SketchContext.h"
#include "SketchExport.h"
#include "SketchForms.h"
#include "SketchReasons.h"
#include "SketchReport.h"
#include "Texts.h"
#include "sketch_edit.h"

#include <QAction>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace frames {

// Runs the window where a structure is drawn and analysed: a scrolling panel of results beside the
// drawing, with a tool bar and a status bar. Presses, drags, buttons and menu commands are turned
// into edits by the tools or a form, and each edit carries a complete new sketch that Document
// records. The document's change signal leads to sketchChanged, which brings the panel and the
// tools up to date and starts Study. Study reports back through the handlers of studyShown as its
// results come, and drawView gathers what the parts hold into one overlay for the view. Code that
// makes an edit therefore need not refresh the window itself.
QPointer<TForm8> Form8;

namespace {

const WindowTraits thisWindow{u"رسم و تحلیل سازه", {900, 600}};
const QString sizeKey = QStringLiteral("sketch/windowSize");
// Design units, to be passed through scaled() before use. The least height adds 30 + 16 + 200 =
// 246 of them, the 16 being the margins of 8 that placeParts leaves above and below the panel; the
// status bar's own height comes on top, unscaled.
constexpr int toolBarHeight = 30, minimumDrawing = 320, minimumPanel = 200;
constexpr RowExtras rightToLeft{.rightToLeft = true};
constexpr RowExtras result{.readOnly = true};
constexpr RowExtras verdict{.rightToLeft = true, .wraps = true};

// The panel as placed in a window of the designed size; as the window grows, the panel keeps
// its place at the right, below the tool bar, and the drawing takes the rest.
// clang-format off
const Control<TForm8> controls[] = {
    {"Panel1", &TForm8::Panel1, {656, 38, 236, 516}, 0, u""},
    {"Label1", &TForm8::Label1, {158, 11, 70, 13}, noTabStop, u"j    تعداد گره‌ها", &TForm8::Panel1, rightToLeft},
    {"MaskEdit1", &TForm8::MaskEdit1, {8, 8, 80, 21}, 0, u"", &TForm8::Panel1, result},
    {"Label2", &TForm8::Label2, {163, 39, 65, 13}, noTabStop, u"m   تعداد اعضا", &TForm8::Panel1, rightToLeft},
    {"MaskEdit2", &TForm8::MaskEdit2, {8, 36, 80, 21}, 1, u"", &TForm8::Panel1, result},
    {"Label3", &TForm8::Label3, {102, 67, 126, 13}, noTabStop, u"r  عکس‌العمل‌های تکیه‌گاهی", &TForm8::Panel1, rightToLeft},
    {"MaskEdit3", &TForm8::MaskEdit3, {8, 64, 80, 21}, 2, u"", &TForm8::Panel1, result},
    {"Label4", &TForm8::Label4, {123, 95, 105, 13}, noTabStop, u"c    تعداد معادلات شرط", &TForm8::Panel1, rightToLeft},
    {"MaskEdit4", &TForm8::MaskEdit4, {8, 92, 80, 21}, 3, u"", &TForm8::Panel1, result},
    {"Label5", &TForm8::Label5, {151, 123, 77, 13}, noTabStop, u"n   درجه نامعینی", &TForm8::Panel1, rightToLeft},
    {"MaskEdit5", &TForm8::MaskEdit5, {8, 120, 80, 21}, 4, u"", &TForm8::Panel1, result},
    {"Label6", &TForm8::Label6, {127, 151, 101, 13}, noTabStop, u"s   حالت‌های خودتنش", &TForm8::Panel1, rightToLeft},
    {"MaskEdit6", &TForm8::MaskEdit6, {8, 148, 80, 21}, 5, u"", &TForm8::Panel1, result},
    {"Label7", &TForm8::Label7, {166, 179, 62, 13}, noTabStop, u"k   سازوکارها", &TForm8::Panel1, rightToLeft},
    {"MaskEdit7", &TForm8::MaskEdit7, {8, 176, 80, 21}, 6, u"", &TForm8::Panel1, result},
    {"Label11", &TForm8::Label11, {160, 207, 68, 13}, noTabStop, u"در وضع عمومی", &TForm8::Panel1, rightToLeft},
    {"MaskEdit10", &TForm8::MaskEdit10, {8, 204, 100, 21}, 7, u"", &TForm8::Panel1, result},
    {"Label8", &TForm8::Label8, {8, 234, 220, 84}, noTabStop, u"", &TForm8::Panel1, verdict},
    {"Button2", &TForm8::Button2, {120, 322, 108, 25}, 8, u"سازوکار بعدی", &TForm8::Panel1},
    {"Button5", &TForm8::Button5, {8, 322, 108, 25}, 9, u"پیشنهاد", &TForm8::Panel1},
    {"Button3", &TForm8::Button3, {8, 352, 220, 25}, 10, u"انتقال به ماشین‌حساب", &TForm8::Panel1},
    {"Label9", &TForm8::Label9, {223, 391, 5, 13}, noTabStop, u"x", &TForm8::Panel1, rightToLeft},
    {"MaskEdit8", &TForm8::MaskEdit8, {8, 388, 200, 21}, 11, u"", &TForm8::Panel1},
    {"Label10", &TForm8::Label10, {223, 419, 5, 13}, noTabStop, u"y", &TForm8::Panel1, rightToLeft},
    {"MaskEdit9", &TForm8::MaskEdit9, {8, 416, 200, 21}, 12, u"", &TForm8::Panel1},
    {"Button1", &TForm8::Button1, {8, 444, 220, 25}, 13, u"افزودن گره", &TForm8::Panel1},
    {"Button4", &TForm8::Button4, {8, 482, 220, 25}, 14, u"برگشت", &TForm8::Panel1},
    // The loads' reactions and member forces, a line each; empty and flat until they are found.
    {"Label12", &TForm8::Label12, {8, 512, 220, 0}, noTabStop, u"", &TForm8::Panel1, verdict},
};
// clang-format on

} // namespace

std::span<const Control<TForm8>> TForm8::layoutTable()
{
    return controls;
}

TForm8::TForm8() : Window(Role::Sketch, thisWindow)
{
    // Set before the build, so that whatever runs while the window is being built can already
    // reach it through Form8.
    Form8 = this;
    // Children inherit this direction unless they set their own. It does not mirror positions
    // given by setGeometry, so placeParts works out the panel's place at the right itself.
    setLayoutDirection(Qt::RightToLeft);
    buildUnlessHeld();
}

// The order matters: the controls come first because the later steps use their pointers, the view
// before the menus that take it, and the menus before the minimum size, which asks the status bar
// for its height. The signals are connected before Document.begin(), so that the first sketch
// finds its listeners in place.
void TForm8::build()
{
    buildLayout<TForm8>(*this, controls);
    // The widgets are told apart by their place in this list, and many share a type: two fields
    // exchanged would still compile, and show their values in each other's place.
    Side.attach({Panel1, MaskEdit1, MaskEdit2, MaskEdit3, MaskEdit4, MaskEdit5, MaskEdit6,
                 MaskEdit7, MaskEdit10, Label4, Label8, Label12, Button2, Button5, Button3});
    PanelScroll = new QScrollArea(this);
    PanelScroll->setObjectName(QStringLiteral("PanelScroll"));
    PanelScroll->setFrameShape(QFrame::NoFrame);
    PanelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PanelScroll->setFocusPolicy(Qt::NoFocus); // Tab goes to the panel's fields, as before
    // The scroll area becomes the panel's parent and owner here. It is not told to resize its
    // widget, so the panel keeps its own size and scrolls where the area is shorter.
    PanelScroll->setWidget(Panel1);
    PanelScroll->setGeometry(Panel1->geometry());
    Panel1->move(0, 0);
    // The pairs are written out because the numbers of fields and labels do not run together:
    // MaskEdit10 goes with Label11, MaskEdit8 with Label9 and MaskEdit9 with Label10.
    for (auto [field, label] : {std::pair(MaskEdit1, Label1),
                                {MaskEdit2, Label2},
                                {MaskEdit3, Label3},
                                {MaskEdit4, Label4},
                                {MaskEdit5, Label5},
                                {MaskEdit6, Label6},
                                {MaskEdit7, Label7},
                                {MaskEdit10, Label11},
                                {MaskEdit8, Label9},
                                {MaskEdit9, Label10}})
        nameAfterLabel(field, label);
    Button3->setToolTip(qtext(
        u"شمارش‌های طرح در ماشین‌حساب خرپا یا قاب دوبعدی "
        u"نوشته می‌شود."));
    Button5->setToolTip(qtext(
        u"پیشنهادی برای پایدار یا معین کردن سازه: بار نخست با خط‌چین نشان داده "
        u"می‌شود و بار دوم در طرح انجام می‌شود (یک ویرایش)."));
    // The labels of these two read only x and y, which says little when read aloud; the fuller
    // names are set after the loop so that they are the ones that stay.
    MaskEdit8->setAccessibleName(QStringLiteral("طول گره x"));
    MaskEdit9->setAccessibleName(QStringLiteral("عرض گره y"));

    View = new SketchView(this);
    View->setObjectName(QStringLiteral("View"));
    View->setAccessibleName(QStringLiteral("صفحه رسم"));
    // The menus reach the window only through these callbacks. Those that edit go through asked(),
    // so that a refused edit is told to the user. A file comes as a path already encoded and goes
    // to openLocal, an example as a resource name that open() tells from a file.
    Menus.build(this, View, Undo,
                {.command = [this](SketchMenus::Command c) { commanded(c); },
                 .openFile = [this](const std::string &path) { openLocal(path); },
                 .openExample = [this](const QString &resource) { open(resource); },
                 .makeTemplate =
                     [this](forms::TemplateKind kind) {
                         // The flag passed to the form is true only where there is unsaved work to
                         // lose: a sketch without joints, or one unchanged since it was saved,
                         // gives false. The view is fitted only if a template was really put in,
                         // not after a cancelled form.
                         if (asked([&] {
                                 return forms::askTemplate(
                                     this, kind, !Undo.isClean() && !sketch().joints.empty());
                             }))
                             View->fitAll();
                     },
                 .chooseTool = [this](Tool tool) { chooseTool(tool); },
                 .removeChosen = [this] { asked([&] { return Tools.removeSelected(sketch()); }); },
                 .kindChosen = [this] { KindChange(); },
                 .statesToggled = [this] { Study.askStates(); },
                 .diagramChosen = [this] { drawView(); },
                 .numbersChosen =
                     [this](bool on) {
                         // Until this is set the drawing decides by the number of joints; from
                         // then on the user's choice stands, whatever the size of the sketch.
                         numbersChosen_ = on;
                         drawView();
                     }});
    // Short enough for a 1920×1080 screen at 200 %: the panel scrolls beside the drawing.
    setMinimumSize(Panel1->width() + scaled(minimumDrawing),
                   scaled(toolBarHeight + 16 + minimumPanel) +
                       Menus.statusBar->sizeHint().height());
    connectView();
    connectGuarded(Button1, &Button::clicked, this, &TForm8::Button1Click);
    // Enter in either coordinate places the joint, as the button does.
    for (MaskEdit *coordinate : {MaskEdit8, MaskEdit9})
        connectGuarded(coordinate, &MaskEdit::returnPressed, this, &TForm8::Button1Click);
    connectGuarded(Button2, &Button::clicked, this, &TForm8::Button2Click);
    connectGuarded(Button3, &Button::clicked, this, &TForm8::Button3Click);
    connectGuarded(Button4, &Button::clicked, this, &TForm8::Button4Click);
    connectGuarded(Button5, &Button::clicked, this, &TForm8::Button5Click);
    connect(&Document, &SketchDocument::changed, this, &TForm8::sketchChanged);
    connect(&Document, &SketchDocument::saved, this, &TForm8::showTitle);
    // Undoing back to the saved state makes the stack clean again, so the title's asterisk has to
    // follow the stack and not just the saving.
    connect(&Undo, &QUndoStack::cleanChanged, this, &TForm8::showTitle);
    connect(&Document, &SketchDocument::replaced, View, &SketchView::fitAll);
    // This already draws the view and writes to the status bar, so it cannot move above the
    // building of the view and the menus.
    chooseTool(Tool::Joint);
    Document.begin();
    // The size the window had when it was last closed, where the screen still holds it.
    const QSize kept = userSettings().value(sizeKey).toSize();
    // Remembered for showEvent, which leaves a window with a kept size at that size instead of
    // enlarging it to the screen.
    keptSize_ = kept.isValid();
    if (kept.isValid())
        resize(kept.expandedTo(minimumSize()));
    setAcceptDrops(true);
}

// Handlers that can change the sketch are wrapped twice: editing(), directly or inside asked(),
// turns a SketchError into a message, and anything else thrown passes on to guarded(). The others
// only change what is selected or shown, and redraw where needed.
void TForm8::connectView()
{
    connect(View, &SketchView::pressed, this,
            [this](Joint point, std::optional<std::size_t> joint, std::optional<std::size_t> member,
                   bool extend) {
                guarded([&] { editing([&] { pressedAt(point, joint, member, extend); }); });
            });
    connect(View, &SketchView::boxed, this, [this](Joint corner, Joint opposite, bool extend) {
        Tools.boxed(sketch(), corner, opposite, extend);
        drawView();
    });
    connect(View, &SketchView::pointedAt, this, [this](std::optional<Joint> point) {
        // Kept so that chooseTool can write the status line for a new tool without waiting for the
        // mouse to move.
        pointer_ = point;
        Menus.showStatus(Tools.tool(), pointer_);
    });
    connect(View, &SketchView::cancelled, this, [this] {
        Tools.endChain();
        drawView();
    });
    // A right click ends a chain of members being drawn; else it offers what is under it.
    connect(View, &SketchView::contextAsked, this,
            [this](QPoint at, std::optional<std::size_t> joint, std::optional<std::size_t> member) {
                // Calling the signal emits it, so a right click ends the chain through the same
                // handler as Esc does.
                if (Tools.memberFrom())
                    return View->cancelled();
                guarded([&] {
                    asked([&] { return forms::askInContext(this, sketch(), at, joint, member); });
                });
            });
    connect(View, &SketchView::dragged, this, [this](std::size_t joint, Joint to) {
        guarded([&] { asked([&] { return Tools.dragged(sketch(), joint, to); }); });
    });
    connect(View, &SketchView::pulled, this,
            [this](std::size_t joint, double dx, double dy, std::optional<std::size_t> onto) {
                guarded([&] {
                    asked(
                        [&] { return forms::askPulledLoad(this, sketch(), joint, dx, dy, onto); });
                });
            });
}

void TForm8::showEvent(QShowEvent *event)
{
    Window::showEvent(event);
    // At 200 % the designed size is taller than a 1920×1080 screen. Opened for the first time,
    // as large as most of the screen, the drawing fitted to it.
    const bool first = !keptSize_ && !sizedToScreen_;
    // Set at the first showing whether or not the window is enlarged, so that hiding and showing
    // it again does not undo a size the user has given it since.
    sizedToScreen_ = true;
    const QSize before = size();
    fitOnScreen(first);
    if (first && size() != before)
        View->fitAll();
}

void TForm8::keyPressEvent(QKeyEvent *event)
{
    // A tool's Persian letter, where no shortcut took the key by its Latin one.
    if (!Menus.takePersianKey(event))
        Window::keyPressEvent(event);
}

// Closing a visible window hides it too, so saving here covers both. build() reads the size back
// under the same key when the window is next made.
void TForm8::hideEvent(QHideEvent *event)
{
    Window::hideEvent(event);
    QSettings settings = userSettings();
    settings.setValue(sizeKey, size());
}

void TForm8::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt sends a drop only to a widget that has accepted the drag, so a drag from which
    // droppedFile gets no path ends here.
    if (SketchDocument::droppedFile(event->mimeData()))
        event->acceptProposedAction();
}

void TForm8::dropEvent(QDropEvent *event)
{
    if (const std::optional<std::string> path = SketchDocument::droppedFile(event->mimeData())) {
        event->acceptProposedAction();
        guarded([&] { openLocal(*path); });
    }
}

void TForm8::resizeEvent(QResizeEvent *event)
{
    Window::resizeEvent(event);
    placeParts();
}

// Lays out the parts by hand at each resize, and again when the list of results changes. At scale
// 1, in a window of 900 by 600 with a status bar 22 high, room is 600 - 30 - 22 - 16 = 532. The
// panel of 236 by 516 fits, and stands at x = 900 - 236 - 8 = 656 and y = 38, as in the table of
// controls; the drawing gets 656 - 16 = 640 by 532 from x = 8.
void TForm8::placeParts()
{
    const int margin = scaled(8), bar = scaled(toolBarHeight),
              status = Menus.statusBar->sizeHint().height();
    Menus.toolBar->setGeometry(0, 0, width(), bar);
    Menus.statusBar->setGeometry(0, height() - status, width(), status);
    const int room = std::max(0, height() - bar - status - 2 * margin);
    // A panel taller than the room needs a vertical scroll bar, and its width is added beside the
    // panel. Without that the bar would cover part of the panel, which cannot be scrolled
    // sideways.
    const int panelWidth =
        Panel1->width() +
        (Panel1->height() > room ? PanelScroll->verticalScrollBar()->sizeHint().width() : 0);
    PanelScroll->setGeometry(width() - panelWidth - margin, bar + margin, panelWidth,
                             std::min(room, Panel1->height()));
    View->setGeometry(margin, bar + margin, std::max(0, PanelScroll->x() - 2 * margin), room);
}

// The asterisk stands for an undo stack that is not clean: a changed file plan.x gives "plan.x* —
// " and then the window's own name.
void TForm8::showTitle()
{
    // The file and whether it is saved, before the window's own name (this window's only).
    const QString name =
        fileName().isEmpty() ? qtext(u"بی‌نام") : QFileInfo(fileName()).fileName();
    setWindowFilePath(fileName());
    setWindowTitle(name + (Undo.isClean() ? QString() : QStringLiteral("*")) +
                   QStringLiteral(" — ") + qtext(thisWindow.title));
}

void TForm8::sketchChanged()
{
    showTitle();
    // The answers follow the sketch before they are marked, so that the marks belong to the joints
    // and members as they now are.
    Checking.follow(sketch());
    if (Checking.active())
        Checking.mark(sketch());
    Side.showCounts(sketch());
    const bool frame = sketch().kind == StructureKind::Frame;
    Menus.kind->setCurrentIndex(Menus.kind->findData(int(sketch().kind)));
    for (Tool only : {Tool::Fixed, Tool::Hinge})
        action(only)->setEnabled(frame);
    // The tool is read back from Tools after it has followed the sketch, so the button checked
    // agrees with whichever tool is then in use.
    Tools.follow(sketch());
    action(Tools.tool())->setChecked(true);
    // The note may hold the working of a force in the sketch as it was, which no longer applies.
    View->setNote({});
    // Last, because the handlers Study calls draw the view, and by then the panel, the tools and
    // the marks already belong to the new sketch.
    Study.begin(sketch());
}

// What the window does at each stage of the study, each handler refreshing the parts its stage can
// change. The handler statesWanted runs the other way: Study asks it, and the answer is the menu's
// check mark at that moment.
SketchStudy::Handlers TForm8::studyShown()
{
    return {
        .analysing =
            [this] {
                Side.showExplanation(Study);
                Side.showWorkingOut();
                drawView();
            },
        .analysed =
            [this](const SketchStudy::Analysed &result) {
                Side.showExplanation(Study); // the explanation of the sketch before is stale
                Side.showAnalysis(Study, result);
                // Without a state of self-stress, equilibrium alone settles the member forces and
                // relative stiffness has no say in them, so the command is offered only above
                // zero. analysed() is tested first so that analysis() is not read before there is
                // one.
                Menus.command(SketchMenus::Command::Stiffness)
                    ->setEnabled(Study.analysed() && Study.analysis().selfStress > 0);
                showResults(); // the forces of the sketch before go
            },
        .loaded =
            [this] {
                Side.showLoaded(Study);
                showResults();
                drawView();
            },
        .states =
            [this](bool notDrawn) {
                Side.showVerdict(Study, notDrawn);
                drawView();
            },
        .explained =
            [this] {
                Side.showExplanation(Study);
                drawView();
            },
        .statesWanted = [this] { return Menus.showStates->isChecked(); },
        .busy = [this](bool busy) { View->setBusy(busy); },
    };
}

// Builds the overlay afresh from the present state of the study, the panel, the tools, the check
// and the menus, so nothing of an earlier drawing lingers. Call it after changing any of these
// without changing the sketch.
void TForm8::drawView()
{
    SketchView::Overlay overlay;
    const States &states = Study.states();
    if (!states.mechanisms.empty()) {
        // The panel's counter may run past the end, and the remainder brings it round: with 3
        // mechanisms, a counter of 4 draws the one at index 1. The test for an empty list above
        // also keeps this from dividing by zero.
        const std::size_t drawn = Side.mechanism() % states.mechanisms.size();
        overlay.mechanism = states.mechanisms[drawn];
        if (drawn < states.turns.size())
            overlay.turning = states.turns[drawn];
    }
    overlay.stressed = states.stressed;
    overlay.chosen = Tools.memberFrom();
    overlay.selectedJoints = Tools.selection().joints;
    overlay.selectedMembers = Tools.selection().members;
    // While a student's answers are checked, what they are checked against is not shown.
    const bool solutionShown = !Checking.active();
    if (solutionShown) {
        if (const Statics *forces = Study.forces())
            overlay.forces = *forces;
        overlay.moves = Study.moves();
        if (Study.influence())
            overlay.influence = *Study.influence();
    } else {
        overlay.marks = Checking.marks();
        overlay.ringed = Checking.ringed();
    }
    // This has to come after the forces and displacements are filled in or left out: while answers
    // are checked both are missing, so the menu is told that there is nothing to draw a diagram
    // from.
    overlay.diagram = Menus.offerDiagrams(sketch().kind == StructureKind::Frame,
                                          overlay.forces.has_value(), overlay.moves.has_value());
    // With no choice made, 100 joints are still numbered and 101 are not.
    overlay.numbers = numbersChosen_.value_or(sketch().joints.size() <= 100);
    Menus.numbers->setChecked(overlay.numbers);
    overlay.addition = Side.addition();
    overlay.release = Side.release();
    if (Side.release() && Study.explanation())
        overlay.removable = Study.explanation()->removableMembers;
    View->draw(sketch(), std::move(overlay));
    // Asked after drawing, since the answer is about the overlay just given to the view.
    Menus.swing->setEnabled(View->showsMechanism());
}

void TForm8::chooseTool(Tool tool)
{
    Tools.choose(tool);
    if (QAction *a = action(tool))
        a->setChecked(true);
    // The rule asks Tools anew at each call, so a drag takes along what Tools answers then, not
    // what it held when the tool was chosen.
    View->setSelecting(tool == Tool::Select,
                       [this](std::size_t joint) { return Tools.movedWith(joint); });
    View->setPulling(tool == Tool::Load);
    Menus.showStatus(tool, pointer_);
    drawView();
}

void TForm8::pressedAt(Joint point, std::optional<std::size_t> joint,
                       std::optional<std::size_t> member, bool extend)
{
    // The tool has the first say. If the press completes an edit, recording it is enough, since
    // the change signal refreshes the window; the cases below are for presses that leave the
    // sketch as it is.
    if (std::optional<SketchTools::Edit> made =
            Tools.pressed(sketch(), point, joint, member, extend)) {
        Document.record(made->what, std::move(made->after));
        return;
    }
    if (Tools.tool() == Tool::Load) {
        asked([&] { return forms::askLoad(this, sketch(), joint, member); });
        return;
    }
    // While answers are checked, a press asks for the student's value and returns before
    // showWorking, which would give the solution away.
    if (Checking.active() && Tools.tool() == Tool::Select) {
        drawView(); // the joint or member chosen
        if (Checking.ask(this, sketch(), joint, member))
            showAnswers();
        return;
    }
    // With any other tool neither joint nor member is passed, even if the press fell on one, so no
    // working is asked for.
    showWorking(Tools.tool() == Tool::Select ? joint : std::nullopt,
                Tools.tool() == Tool::Select ? member : std::nullopt);
    drawView(); // a member's first joint chosen or let go, a joint or member chosen
}

void TForm8::showWorking(std::optional<std::size_t> joint, std::optional<std::size_t> member)
{
    // With the forces found, a joint or member chosen says how its forces were found.
    const int along = Menus.moved->isEnabled() ? Menus.moved->currentData().toInt() : -1;
    // A disabled choice gives -1, and a negative value is passed on as no direction at all.
    const QStringList lines =
        Study.workingOf(joint, member, along >= 0 ? std::optional(Along(along)) : std::nullopt);
    // Set even when there are no lines, which takes away the note of the joint or member pressed
    // before.
    View->setNote(lines);
    if (!Study.forces())
        return;
    // A screen reader reads the working before the forces the drawing shows.
    View->setAccessibleDescription((lines + Study.solvedLines()).join(u'\n'));
}

void TForm8::Button1Click()
{
    const std::optional<Joint> at =
        forms::askedPoint(this, sketch(), MaskEdit8->text(), MaskEdit9->text());
    if (!at)
        return;
    if (edit::jointAt(sketch(), *at)) {
        tell(this, qtext(u"در این نقطه گرهی هست."));
        return;
    }
    // No form gives this edit, so asked() does not fit, but addJoint may still refuse the point,
    // and editing() tells the user why.
    editing([&] { Document.record(qtext(u"گره"), edit::addJoint(sketch(), *at)); });
    View->scrollTo(*at);
}

// Runs an edit and tells the user of a refusal. The new sketch is worked out in full before
// Document.record is called, so a refusal thrown on the way leaves the sketch and its undo history
// as they were. Only SketchError is caught here.
template <class Edit> void TForm8::editing(Edit &&makeEdit)
{
    try {
        makeEdit();
    } catch (const SketchError &error) {
        tell(this, inPersian(error.refusal));
    }
}

// Records the edit a form returns, if it returns one. The result is true only once the edit is
// recorded; a form that gives nothing and an edit that is refused both give false.
template <class Form> bool TForm8::asked(Form &&form)
{
    bool made = false;
    editing([&] {
        if (std::optional<forms::Edit> edit = form()) {
            Document.record(edit->what, std::move(edit->after));
            made = true;
        }
    });
    return made;
}

void TForm8::Button2Click()
{
    Side.showNextMechanism(Study);
    drawView();
}

void TForm8::Button5Click()
{
    // The first press gives no edit but leaves an addition or a release in the panel; the second
    // gives the edit itself. As the first changes nothing in the sketch, the view has to be drawn
    // explicitly afterwards to show the dashed suggestion.
    asked([&] { return Side.suggest(Study); });
    drawView();
}

void TForm8::Button3Click()
{
    const SketchCounts &n = Study.analysis().counts;
    if (sketch().kind == StructureKind::Truss)
        openWindowWithCounts(Role::PlaneTruss, this,
                             {QString::number(n.r), QString::number(n.m), QString::number(n.j)});
    else
        openWindowWithCounts(Role::PlaneFrame, this,
                             {QString::number(n.r), QString::number(n.m), QString::number(n.j),
                              QString::number(n.c)});
}

void TForm8::commanded(SketchMenus::Command command)
{
    using Command = SketchMenus::Command;
    // The file's name as the report and the answers name it.
    const QString shownName =
        fileName().isEmpty() ? windowTitle() : QFileInfo(fileName()).fileName();
    // The casts to void drop results that nobody needs here, so that each case can return at once.
    // There is no default, so a compiler that warns of unhandled enumerators will point out a new
    // command without a case.
    switch (command) {
    case Command::New:
        return void(Document.begin());
    case Command::Open:
        return void(Document.openChosen());
    case Command::Save:
        return void(Document.save());
    case Command::SaveAs:
        return void(Document.saveAs());
    case Command::Export:
        return exportSketch(this, *View, Side.lines(sketch()), windowTitle());
    case Command::Print:
        return printSketch(this, *View, Side.lines(sketch()), windowTitle());
    case Command::Report:
        return reportSketch(this, sketch(), shownName);
    // A check already running is not begun again, so choosing this twice keeps the answers given
    // so far.
    case Command::CheckAnswers:
        // A student's answers checked: the forces hidden, each value asked for and marked.
        if (!Checking.active())
            Checking.begin({}, sketch());
        return showAnswers();
    case Command::WriteAnswer:
        return Checking.askByNumber(this, sketch()) ? showAnswers() : void();
    case Command::OpenAnswers:
        return Checking.openFile(this, sketch()) ? showAnswers() : void();
    case Command::SaveAnswers:
        return Checking.saveFile(this, fileName());
    case Command::ShowSolution: // leaves the check, the forces shown
        Checking.end();
        return showAnswers();
    case Command::Grid:
        return void(asked([&] { return forms::askGrid(this, sketch()); }));
    case Command::Stiffness:
        return void(asked([&] { return forms::askStiffness(this, sketch()); }));
    case Command::Settlement:
        return void(asked([&] { return forms::askSettlements(this, sketch()); }));
    case Command::Misfit:
        return void(asked([&] { return forms::askMisfits(this, sketch()); }));
    case Command::Influence:
        return void(asked([&] { return forms::askInfluence(this, sketch()); }));
    case Command::Close:
        return Button4Click();
    case Command::Exit:
        return exitProgram();
    }
}

void TForm8::Button4Click()
{
    returnToMainMenu(this);
}

void TForm8::KindChange()
{
    const auto kind = StructureKind(Menus.kind->currentData().toInt());
    asked([&] { return forms::askKind(this, sketch(), kind); });
    // The kind shown is the sketch's, whether it changed or not.
    Menus.kind->setCurrentIndex(Menus.kind->findData(int(sketch().kind)));
}

bool TForm8::mayEndProgram()
{
    return Document.keepOrSaveChanges();
}

// A leading colon marks a Qt resource, whose name is passed on as UTF-8; any other path is encoded
// as the file system expects. A relative file name that itself begins with a colon would be taken
// for a resource.
bool TForm8::open(const QString &path)
{
    return Document.open(path.startsWith(u':') ? path.toStdString()
                                               : QFile::encodeName(path).toStdString());
}

// Takes the path as bytes already encoded, without a detour through QString, which could alter a
// name that does not decode cleanly.
bool TForm8::openLocal(const std::string &path)
{
    return Document.open(path);
}

// Brings the window into line after a check has begun, changed or ended. The marking comes before
// showResults, which reads its lines, and the note is cleared because it may hold a working that
// the check is meant to hide.
void TForm8::showAnswers()
{
    Menus.showChecking(Checking.active());
    if (Checking.active())
        Checking.mark(sketch());
    View->setNote({});
    showResults();
    drawView();
}

void TForm8::showResults()
{
    // What the drawing shows, for a screen reader too; while answers are checked, the marking
    // instead.
    const QStringList lines = Checking.active() ? Checking.lines() : Study.solvedLines();
    View->setAccessibleDescription(lines.join(u'\n'));
    // The list stands at the foot of the panel, so a change in it can change the panel's height,
    // and with it the need for a scroll bar.
    if (Side.showList(lines))
        placeParts();
}

} // namespace frames
