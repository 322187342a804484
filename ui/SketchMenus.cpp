// SPDX-License-Identifier: GPL-3.0-or-later
#include "SketchMenus.h"

#include "Accessibility.h"
#include "Controls.h"
#include "Dialogs.h"
#include "Guard.h"
#include "SketchDocument.h"
#include "SketchView.h"
#include "Texts.h"
#include "virtual_work.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

#include <algorithm>
#include <iterator>

namespace frames {

namespace {

using Command = SketchMenus::Command;

// The file menu, in order: each command's name and keys, the desktop's where it has them.
struct FileRow {
    Command command;
    const char16_t *name;
    QKeySequence::StandardKey standard = QKeySequence::UnknownKey;
    QKeyCombination keys = {};
};
// clang-format off
const FileRow fileRows[] = {
    {Command::New, u"جدید", QKeySequence::New},
    {Command::Open, u"باز کردن…", QKeySequence::Open},
    {Command::Save, u"ذخیره", QKeySequence::Save},
    // GNOME's and KDE's key for it where they have one, Ctrl+Shift+S everywhere.
    {Command::SaveAs, u"ذخیره با نام…", QKeySequence::SaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S},
    {Command::Export, u"خروجی تصویر PNG، SVG یا PDF…", QKeySequence::UnknownKey, Qt::CTRL | Qt::Key_E},
    {Command::Print, u"چاپ…", QKeySequence::Print},
    {Command::Report, u"گزارش برای تحویل (PDF)…"},
    {Command::CheckAnswers, u"بررسی پاسخ‌های من"},
    {Command::WriteAnswer, u"نوشتن پاسخ…"},
    {Command::OpenAnswers, u"باز کردن پاسخ‌ها…"},
    {Command::SaveAnswers, u"ذخیرهٔ پاسخ‌ها…"},
    {Command::ShowSolution, u"نمایش پاسخ درست"},
    {Command::Grid, u"طول گام شبکه (متر)…"},
    {Command::Stiffness, u"سختی اعضا (EA، EI)…"},
    {Command::Settlement, u"نشست تکیه‌گاه‌ها…"},
    {Command::Misfit, u"ناجوری اعضا (افزایش طول، انحنا)…"},
    {Command::Influence, u"خط تأثیر…"},
    // Closing the window returns to the main menu, as its close control does.
    {Command::Close, u"بستن", QKeySequence::UnknownKey, Qt::CTRL | Qt::Key_W},
    {Command::Exit, u"خروج از برنامه", QKeySequence::UnknownKey, Qt::CTRL | Qt::Key_Q},
};
// clang-format on

// The Persian names of the bundled examples, by file; one the table lacks is offered under a
// name made of its file's.
struct Example {
    const char *file;
    const char16_t *name;
};
const Example exampleNames[] = {
    {"worked-truss.frames", u"خرپای نمونه پنجره پایداری"},
    {"simple-beam.frames", u"تیر ساده"},
    {"three-hinged-portal.frames", u"قاب سه مفصلی"},
    {"folding-truss.frames",
     u"خرپایی که شمارش آن معین است ولی تا می‌شود"},
    {"pratt-truss.frames", u"خرپای پرات"},
};

QString exampleName(const QString &file)
{
    for (const Example &example : exampleNames) {
        if (file == QLatin1String(example.file))
            return QString::fromUtf16(example.name);
    }
    return QStringLiteral("نمونهٔ ") + island(QFileInfo(file).completeBaseName());
}

// A shortcut of the window's, working while the menus are closed.
QAction *windowKey(QWidget *window, QAction *a)
{
    a->setShortcutContext(Qt::WindowShortcut);
    window->addAction(a);
    return a;
}

} // namespace

void SketchMenus::build(QWidget *window, SketchView *view, QUndoStack &undo, Handlers handlers)
{
    window_ = window;
    handlers_ = std::move(handlers);
    statusBar = new QStatusBar(window);
    statusBar->setObjectName(QStringLiteral("StatusBar"));
    statusBar->setSizeGripEnabled(false);
    // A label of the window's own, right-aligned, where the bar's own message keeps to the left.
    statusText = new Label(statusBar);
    statusText->setObjectName(QStringLiteral("StatusText"));
    statusText->setRightToLeft(true);
    statusBar->addWidget(statusText, 1);
    toolBar = new QToolBar(window);
    toolBar->setObjectName(QStringLiteral("ToolBar"));

    // The file's commands in one menu, so that the drawing tools keep the tool bar's room.
    auto *fileButton = new QToolButton(toolBar);
    buildFileMenu(fileButton);
    toolBar->addWidget(fileButton);
    buildHelpMenu();
    toolBar->addSeparator();
    buildUndo(undo);
    toolBar->addSeparator();
    QAction *zoomIn = toolBar->addAction(qtext(u"بزرگ‌تر"), view, &SketchView::zoomIn);
    zoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    zoomIn->setToolTip(qtext(u"بزرگ‌نمایی (Ctrl++)"));
    QAction *zoomOut = toolBar->addAction(qtext(u"کوچک‌تر"), view, &SketchView::zoomOut);
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    zoomOut->setToolTip(qtext(u"کوچک‌نمایی (Ctrl+−)"));
    QAction *fit = toolBar->addAction(qtext(u"همه"), view, &SketchView::fitAll);
    fit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    fit->setToolTip(qtext(u"نمایش همه سازه (Ctrl+0)"));
    toolBar->addSeparator();

    tools_ = new QActionGroup(window);
    for (const SketchTools::Row &row : SketchTools::table()) {
        QAction *a = toolBar->addAction(qtext(row.name));
        a->setToolTip(qtext(row.tip));
        a->setCheckable(true);
        // One shortcut: X11 matches the Latin letter of the key under the Persian layout too,
        // where a second, Persian one would make the key ambiguous and do nothing. A platform
        // that gives only the Persian letter reaches the window's key handler.
        a->setShortcut(QKeySequence(QString::fromLatin1(row.key)));
        a->setShortcutContext(Qt::WindowShortcut);
        a->setData(int(row.tool));
        tools_->addAction(a);
        const Tool chosen = row.tool;
        QObject::connect(a, &QAction::triggered, window,
                         [this, chosen] { guarded([&] { handlers_.chooseTool(chosen); }); });
    }
    // Delete takes what is chosen away (a field being typed in keeps the key for itself); Esc
    // ends a chain of members, as a right click does.
    QAction *removeChosen = windowKey(window, new QAction(window));
    removeChosen->setShortcut(QKeySequence::Delete);
    QObject::connect(removeChosen, &QAction::triggered, window,
                     [this] { guarded([&] { handlers_.removeChosen(); }); });
    QAction *endChain = windowKey(window, new QAction(window));
    endChain->setShortcut(QKeySequence(Qt::Key_Escape));
    QObject::connect(endChain, &QAction::triggered, view, &SketchView::cancelled);
    toolBar->addSeparator();
    kind = new QComboBox(toolBar);
    kind->addItem(qtext(u"خرپا"), int(StructureKind::Truss));
    kind->addItem(qtext(u"قاب"), int(StructureKind::Frame));
    kind->setToolTip(qtext(
        u"نوع سازه: خرپا (گره‌های مفصلی) یا قاب (گره‌های صلب)"));
    kind->setAccessibleName(qtext(u"نوع سازه"));
    toolBar->addWidget(kind);
    QObject::connect(kind, &QComboBox::activated, window,
                     [this] { guarded([&] { handlers_.kindChosen(); }); });
    showStates = toolBar->addAction(qtext(u"حالت‌ها"));
    showStates->setCheckable(true);
    showStates->setChecked(true);
    showStates->setToolTip(qtext(
        u"رسم سازوکار با خط‌چین و نشان دادن اعضا و تکیه‌گاه‌های دارای خودتنش"));
    QObject::connect(showStates, &QAction::toggled, window,
                     [this] { guarded([&] { handlers_.statesToggled(); }); });
    buildStatusBar(view);
}

void SketchMenus::buildFileMenu(QToolButton *button)
{
    button->setText(qtext(u"پرونده"));
    button->setToolTip(qtext(
        u"طرح تازه، باز کردن، ذخیره، خروجی تصویر، چاپ، نمونه‌ها، بستن و خروج"));
    button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button);
    for (const FileRow &row : fileRows) {
        if (row.command == Command::Close) {
            // The structures the program makes and carries, before closing.
            QMenu *templateMenu = menu->addMenu(qtext(u"الگوها"));
            for (const forms::Template &t : forms::templates()) {
                const forms::TemplateKind made = t.kind;
                QObject::connect(templateMenu->addAction(qtext(t.name)), &QAction::triggered,
                                 window_,
                                 [this, made] { guarded([&] { handlers_.makeTemplate(made); }); });
            }
            QMenu *exampleMenu = menu->addMenu(qtext(u"نمونه‌ها"));
            // Every example the program carries, in the table's order, then any other by its
            // name.
            QStringList files =
                QDir(QStringLiteral(":/examples")).entryList(QDir::Files, QDir::Name);
            const auto place = [](const QString &file) {
                return std::find_if(
                           std::begin(exampleNames), std::end(exampleNames),
                           [&](const Example &e) { return file == QLatin1String(e.file); }) -
                       std::begin(exampleNames);
            };
            std::stable_sort(files.begin(), files.end(), [&](const QString &a, const QString &b) {
                return place(a) < place(b);
            });
            for (const QString &file : files) {
                const QString resource = QStringLiteral(":/examples/") + file;
                exampleMenu->addAction(exampleName(file), window_, [this, resource] {
                    guarded([&] { handlers_.openExample(resource); });
                });
            }
            menu->addSeparator();
        }
        QAction *a = windowKey(window_, menu->addAction(qtext(row.name)));
        QList<QKeySequence> keys;
        if (row.standard != QKeySequence::UnknownKey)
            keys = QKeySequence::keyBindings(row.standard);
        if (row.keys != QKeyCombination() && !keys.contains(QKeySequence(row.keys)))
            keys.append(QKeySequence(row.keys));
        a->setShortcuts(keys);
        const Command command = row.command;
        QObject::connect(a, &QAction::triggered, window_,
                         [this, command] { guarded([&] { handlers_.command(command); }); });
        commands_.emplace_back(command, a);
        if (row.command == Command::Open) {
            // The files opened or saved last, read from the settings each time the menu opens,
            // so that every window of the program shows the same list.
            QMenu *recentMenu = menu->addMenu(qtext(u"پرونده‌های اخیر"));
            QObject::connect(recentMenu, &QMenu::aboutToShow, window_, [this, recentMenu] {
                recentMenu->clear();
                const std::vector<std::string> recent = SketchDocument::recentFiles();
                if (recent.empty())
                    recentMenu->addAction(qtext(u"(هیچ)"))->setEnabled(false);
                for (const std::string &path : recent) {
                    const QString shown = QFile::decodeName(path.c_str());
                    QAction *file = recentMenu->addAction(QFileInfo(shown).fileName());
                    file->setToolTip(shown);
                    file->setStatusTip(shown);
                    QObject::connect(file, &QAction::triggered, window_,
                                     [this, path] { guarded([&] { handlers_.openFile(path); }); });
                }
            });
        }
    }
    // What needs answers to check, or a redundant structure, waits for one.
    for (Command waits :
         {Command::WriteAnswer, Command::SaveAnswers, Command::ShowSolution, Command::Stiffness})
        command(waits)->setEnabled(false);
    button->setMenu(menu);
    // F10 opens the menu, as a menu bar's first menu opens on it.
    auto *menuKey = windowKey(window_, new QAction(window_));
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    QObject::connect(menuKey, &QAction::triggered, button, &QToolButton::showMenu);
}

void SketchMenus::buildHelpMenu()
{
    // This window's help text (F1) and what the program is.
    auto *helpButton = new QToolButton(toolBar);
    helpButton->setText(qtext(u"راهنما"));
    helpButton->setToolTip(qtext(u"راهنمای رسم و تحلیل (F1) و درباره برنامه"));
    helpButton->setPopupMode(QToolButton::InstantPopup);
    auto *helpMenu = new QMenu(helpButton);
    QAction *help = windowKey(window_, helpMenu->addAction(qtext(u"راهنمای رسم و تحلیل")));
    help->setShortcut(QKeySequence::HelpContents);
    QObject::connect(help, &QAction::triggered, window_, [this] { guarded([&] { showHelp(); }); });
    QObject::connect(
        helpMenu->addAction(qtext(u"درباره برنامه…")), &QAction::triggered, window_, [this] {
            inform(
                window_, qtext(u"درباره برنامه"),
                QStringLiteral("frames ") + QCoreApplication::applicationVersion() + u'\n' +
                    qtext(
                        u"محاسبهٔ درجهٔ نامعینی و پایداری قاب‌ها و خرپاها، و "
                        u"تحلیل دقیق سازه‌های رسم‌شده.") +
                    u'\n' + pictureText(QStringLiteral(":/pictures/credit.txt")) + u'\n' +
                    qtext(
                        u"مجوز: GNU GPL نسخهٔ ۳ یا بالاتر (GPL-3.0-or-later). "
                        u"این برنامه بی‌هیچ ضمانتی عرضه می‌شود."));
        });
    helpButton->setMenu(helpMenu);
    toolBar->addWidget(helpButton);
}

void SketchMenus::buildUndo(QUndoStack &undo)
{
    // Fixed labels, so that the tool bar keeps its place; the command's name is in the tip.
    QAction *undoAction = toolBar->addAction(qtext(u"برگرداندن"), &undo, &QUndoStack::undo);
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction *redoAction = toolBar->addAction(qtext(u"انجام دوباره"), &undo, &QUndoStack::redo);
    redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    const auto follow = [](QAction *a, const char16_t *what, const char16_t *keys) {
        return [a, what, keys](const QString &command) {
            a->setToolTip(qtext(what) +
                          (command.isEmpty() ? QString() : QStringLiteral(" «%1»").arg(command)) +
                          qtext(keys));
        };
    };
    QObject::connect(&undo, &QUndoStack::undoTextChanged, undoAction,
                     follow(undoAction, u"برگرداندن", u" (Ctrl+Z)"));
    QObject::connect(&undo, &QUndoStack::redoTextChanged, redoAction,
                     follow(redoAction, u"انجام دوباره", u" (Ctrl+Shift+Z، Ctrl+Y)"));
    QObject::connect(&undo, &QUndoStack::canUndoChanged, undoAction, &QAction::setEnabled);
    QObject::connect(&undo, &QUndoStack::canRedoChanged, redoAction, &QAction::setEnabled);
    for (QAction *a : {undoAction, redoAction}) {
        a->setShortcutContext(Qt::WindowShortcut);
        a->setEnabled(false);
    }
    follow(undoAction, u"برگرداندن", u" (Ctrl+Z)")(QString());
    follow(redoAction, u"انجام دوباره", u" (Ctrl+Shift+Z، Ctrl+Y)")(QString());
}

void SketchMenus::buildStatusBar(SketchView *view)
{
    // A frame's forces as one of its diagrams, in place of the members' colours: in the status
    // bar, where the tool bar has no room left at the window's designed width.
    diagram = new QComboBox(statusBar);
    using Shown = SketchView::Overlay::Diagram;
    diagram->addItem(qtext(u"بی‌نمودار"), int(Shown::None));
    diagram->addItem(qtext(u"نمودار N"), int(Shown::Axial));
    diagram->addItem(qtext(u"نمودار V"), int(Shown::Shear));
    diagram->addItem(qtext(u"نمودار M"), int(Shown::Moment));
    diagram->addItem(qtext(u"شکل تغییرشکل‌یافته"), int(Shown::Shape));
    diagram->setToolTip(qtext(
        u"نمودار نیروی محوری N، برش V یا لنگر خمشی M در اعضای قاب (لنگر در سمت "
        u"کشش)، با مقدارهای دو سر و بیشینهٔ لنگر؛ یا شکل تغییرشکل‌یافتهٔ سازه"));
    diagram->setAccessibleName(qtext(u"نمودار"));
    diagram->setEnabled(false);
    statusBar->addPermanentWidget(diagram);
    QObject::connect(diagram, &QComboBox::currentIndexChanged, window_,
                     [this] { guarded([&] { handlers_.diagramChosen(); }); });
    // A joint chosen shows how one of its displacements is found, by the unit-load method,
    // instead of its equilibrium.
    moved = new QComboBox(statusBar);
    moved->addItem(qtext(u"تعادل گره"), -1);
    moved->addItem(qtext(u"کار مجازی: \u2066u\u2069"), int(Along::X));
    moved->addItem(qtext(u"کار مجازی: \u2066v\u2069"), int(Along::Y));
    moved->addItem(qtext(u"کار مجازی: \u2066θ\u2069"), int(Along::Rotation));
    moved->setToolTip(qtext(
        u"با ابزار انتخاب، کلیک روی گره: تعادل آن، یا جابه‌جایی "
        u"آن به روش بار واحد (کار مجازی)"));
    moved->setAccessibleName(qtext(u"کار گره"));
    moved->setEnabled(false);
    statusBar->addPermanentWidget(moved);
    // The numbers every message names, on the drawing: by default where they can be read.
    numbers = new QToolButton(statusBar);
    numbers->setText(qtext(u"شماره‌ها"));
    numbers->setCheckable(true);
    numbers->setAutoRaise(true);
    numbers->setToolTip(qtext(u"شمارهٔ گره‌ها و اعضا روی رسم"));
    statusBar->addPermanentWidget(numbers);
    QObject::connect(numbers, &QToolButton::clicked, window_,
                     [this](bool on) { guarded([&] { handlers_.numbersChosen(on); }); });
    // A moving drawing can be stopped (a student reading it, a screen magnifier).
    swing = new QToolButton(statusBar);
    swing->setText(qtext(u"حرکت سازوکار"));
    swing->setCheckable(true);
    swing->setChecked(true);
    swing->setAutoRaise(true);
    swing->setToolTip(qtext(
        u"سازوکار رسم‌شده به این سو و آن سو حرکت می‌کند؛ "
        u"برای ایستاندن آن را بردارید."));
    statusBar->addPermanentWidget(swing);
    QObject::connect(swing, &QToolButton::toggled, view, &SketchView::setSwinging);
}

void SketchMenus::showStatus(Tool tool, std::optional<Joint> pointer)
{
    QString status;
    for (const SketchTools::Row &row : SketchTools::table()) {
        if (row.tool == tool)
            status = qtext(row.tip);
    }
    if (pointer)
        status += QStringLiteral("   \u2066x = %1\u2069، \u2066y = %2\u2069")
                      .arg(pointer->x)
                      .arg(pointer->y);
    statusText->setText(status);
}

void SketchMenus::showChecking(bool checking)
{
    command(Command::CheckAnswers)->setEnabled(!checking);
    for (Command c : {Command::WriteAnswer, Command::SaveAnswers, Command::ShowSolution})
        command(c)->setEnabled(checking);
}

bool SketchMenus::takePersianKey(const QKeyEvent *event) const
{
    if ((event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) ||
        event->text().size() != 1)
        return false;
    for (const SketchTools::Row &row : SketchTools::table()) {
        if (event->text().front() == QChar(row.persianKey)) {
            tool(row.tool)->trigger();
            return true;
        }
    }
    return false;
}

SketchView::Overlay::Diagram SketchMenus::offerDiagrams(bool frame, bool forces, bool moves)
{
    using Shown = SketchView::Overlay::Diagram;
    const auto *items = qobject_cast<QStandardItemModel *>(diagram->model());
    for (Shown d : {Shown::Axial, Shown::Shear, Shown::Moment})
        items->item(diagram->findData(int(d)))->setEnabled(frame);
    items->item(diagram->findData(int(Shown::Shape)))->setEnabled(moves);
    diagram->setEnabled(forces && (frame || moves));
    moved->setEnabled(moves);
    const auto *along = qobject_cast<QStandardItemModel *>(moved->model());
    along->item(moved->findData(int(Along::Rotation)))->setEnabled(frame);
    return diagram->isEnabled() ? Shown(diagram->currentData().toInt()) : Shown::None;
}

QAction *SketchMenus::command(Command command) const
{
    for (const auto &[c, a] : commands_) {
        if (c == command)
            return a;
    }
    return nullptr;
}

QAction *SketchMenus::tool(Tool tool) const
{
    for (QAction *a : tools_->actions()) {
        if (a->data().toInt() == int(tool))
            return a;
    }
    return nullptr;
}

void SketchMenus::showHelp() const
{
    // A section a paragraph, its heading the words before its first colon; the tool bar as it
    // is drawn, and each tool with its keys on both layouts, before them.
    QString html = QStringLiteral("<div dir=\"rtl\">");
    html += QStringLiteral("<h3>") + qtext(u"ابزارها") +
            QStringLiteral("</h3><p><img src=\"tools\"></p><table border=\"1\" "
                           "cellpadding=\"3\" cellspacing=\"0\"><tr><th>") +
            qtext(u"ابزار") + QStringLiteral("</th><th>") + qtext(u"کلید") +
            QStringLiteral("</th><th>") + qtext(u"کار") + QStringLiteral("</th></tr>");
    for (const SketchTools::Row &row : SketchTools::table()) {
        html += QStringLiteral("<tr><td>") + qtext(row.name).toHtmlEscaped() +
                QStringLiteral("</td><td>") +
                island(QString::fromLatin1(row.key) + qtext(u" یا ") + QChar(row.persianKey))
                    .toHtmlEscaped() +
                QStringLiteral("</td><td>") + qtext(row.tip).toHtmlEscaped() +
                QStringLiteral("</td></tr>");
    }
    html += QStringLiteral("</table>");
    for (const QString &paragraph :
         pictureText(QStringLiteral(":/texts/sketch-help.txt")).split(u'\n')) {
        const qsizetype colon = paragraph.indexOf(u':');
        if (colon > 0 && colon < 40)
            html += QStringLiteral("<h3>") + paragraph.left(colon).toHtmlEscaped() +
                    QStringLiteral("</h3><p>") +
                    paragraph.mid(colon + 1).trimmed().toHtmlEscaped() + QStringLiteral("</p>");
        else
            html += QStringLiteral("<p>") + paragraph.toHtmlEscaped() + QStringLiteral("</p>");
    }
    html += QStringLiteral("</div>");
    showRichText(window_, qtext(u"راهنمای رسم و تحلیل سازه"), html,
                 {{QStringLiteral("tools"), toolBar->grab().toImage()}});
}

} // namespace frames
