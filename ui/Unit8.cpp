// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit8.h"

#include "Accessibility.h"
#include "Dialogs.h"
#include "Guard.h"
#include "Printing.h"
#include "SketchDocument.h"
#include "SketchExport.h"
#include "SketchReasons.h"
#include "SketchReport.h"
#include "SketchTools.h"
#include "Texts.h"
#include "causes.h"
#include "derivation.h"
#include "forces.h"
#include "influence_lines.h"
#include "moves.h"
#include "sketch_edit.h"
#include "sketch_file.h"
#include "statics.h"
#include "study.h"
#include "templates.h"
#include "virtual_work.h"
#include "working.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>

namespace frames {

QPointer<TForm8> Form8;

namespace {

const WindowTraits thisWindow{u"رسم و تحلیل سازه", {900, 600}};
const QString sizeKey = QStringLiteral("sketch/windowSize");
constexpr int toolBarHeight = 30, minimumDrawing = 320, minimumPanel = 200;
// Up to so many unknowns the exact rank, and a stable determinate sketch's forces, are found
// within the edit; the forces only where the loads are as few and as short: each load's
// fraction enters the right-hand side, whose common denominator grows with their digits.
constexpr std::int64_t quickUnknowns = 3'000;
constexpr std::size_t quickLoads = 1'000, quickLoadDigits = 12'000;

// Whether the loads are few and short enough to be solved within an edit.
bool quickLoading(const Sketch &sketch)
{
    if (sketch.loads.size() + sketch.memberLoads.size() > quickLoads)
        return false;
    std::size_t digits = 0;
    for (const Load &load : sketch.loads) {
        for (const std::optional<Number> *part : {&load.x, &load.y, &load.m}) {
            if (*part)
                digits += (*part)->text.size();
        }
    }
    for (const MemberLoad &load : sketch.memberLoads)
        digits += load.w.text.size();
    return digits <= quickLoadDigits;
}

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
    return QStringLiteral("نمونهٔ ") + QStringLiteral("\u2066") +
           QFileInfo(file).completeBaseName() + QStringLiteral("\u2069");
}

// The templates of the file menu, each asking its proportions in grid steps.
using TemplateKind = TForm8::TemplateKind;
struct Template {
    TemplateKind kind;
    const char16_t *name;
};
const Template templates[] = {
    {TemplateKind::Pratt, u"خرپای پرات…"},
    {TemplateKind::Howe, u"خرپای هاو…"},
    {TemplateKind::Warren, u"خرپای وارن…"},
    {TemplateKind::K, u"خرپای K…"},
    {TemplateKind::Portal, u"قاب چنددهانه و چندطبقه…"},
};

QString text(const char16_t *persian)
{
    return QString::fromUtf16(persian);
}

QString number(std::int64_t n)
{
    return QString::number(n);
}

// Why a typed text is not taken as an exact number.
QString notExact(const QString &typed)
{
    return QStringLiteral("«\u2066%1\u2069» عدد دقیقی نیست: عددی مانند \u206612\u2069، "
                          "\u2066-2.5\u2069 یا \u20667/3\u2069 بنویسید.")
        .arg(typed);
}

// Persian and Arabic-Indic digits as the ASCII digits they are, the Arabic decimal separator
// as a point and the minus sign as a hyphen.
QString withAsciiDigits(QString typed)
{
    for (QChar &c : typed) {
        for (const char16_t zero : {u'\u06F0', u'\u0660'}) {
            if (c.unicode() >= zero && c.unicode() <= zero + 9)
                c = QChar(u'0' + (c.unicode() - zero));
        }
    }
    typed.replace(u'\u066B', u'.');
    typed.replace(u'\u2212', u'-');
    return typed;
}

// Members by their numbers, "0، 3 و 5".
QString membersList(const std::vector<std::size_t> &members)
{
    QStringList names;
    for (std::size_t m : members)
        names << island(number(std::int64_t(m)));
    if (names.size() < 2)
        return names.join(QString());
    const QString last = names.takeLast();
    return names.join(QStringLiteral("، ")) + text(u" و ") + last;
}

// What the loads' solution says in a sentence, where it says more than the numbers: a load the
// structure cannot carry, one it carries only as it stands, stiffness the forces need.
QString forcesNote(const Statics &statics)
{
    switch (statics.solution) {
    case Solution::None:
        return QString::fromStdString(notCarried(statics));
    case Solution::Unstable:
        return text(
            u"سازه این بار را تنها در همین وضع تحمل می‌کند.");
    case Solution::NeedsStiffness:
        if (statics.strainsRigid)
            return text(
                u"برای یافتن نیروها سختی اعضای صلب باید داده شود: "
                u"ناجوری یا نشست، آن‌ها را تغییر شکل می‌دهد.");
        return text(
            u"برای یافتن نیروها سختی اعضای صلب باید داده شود: "
            u"حالت‌های خودتنشی که کاری نمی‌کنند بیش از آن‌اند که "
            u"همه یافته شوند.");
    case Solution::Approximate:
        // Said in the panel, as the numbers on the drawing carry only their "≈": whether their
        // digits are those their bounds prove, or as computed.
        return (statics.proven
                    ? text(
                          u"نیروها تقریبی‌اند (≈، تنها رقم‌های قطعی، "
                          u"دست‌بالا دوازده رقم معنادار): ")
                    : text(
                          u"نیروها تقریبی‌اند (≈، دوازده رقم معنادار که "
                          u"درستی همهٔ آن‌ها اثبات نشده است): ")) +
               (statics.fractionsTooLong
                    ? text(
                          u"کسرهای دقیق آن‌ها بیش از اندازه بلندند.")
                    : text(u"طول برخی اعضای نامعین گویا نیست."));
    case Solution::Exact:
        break;
    }
    return {};
}

} // namespace

std::span<const Control<TForm8>> TForm8::layoutTable()
{
    return controls;
}

TForm8::TForm8() : Window(Role::Sketch, thisWindow)
{
    Form8 = this;
    setLayoutDirection(Qt::RightToLeft);
    buildUnlessHeld();
}

void TForm8::build()
{
    buildLayout<TForm8>(*this, controls);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    // A label of the window's own, right-aligned, where the bar's own message keeps to the left.
    StatusText = new Label(StatusBar);
    StatusText->setObjectName(QStringLiteral("StatusText"));
    StatusText->setRightToLeft(true);
    StatusBar->addWidget(StatusText, 1);
    designedPanelHeight_ = Panel1->height();
    PanelScroll = new QScrollArea(this);
    PanelScroll->setObjectName(QStringLiteral("PanelScroll"));
    PanelScroll->setFrameShape(QFrame::NoFrame);
    PanelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PanelScroll->setFocusPolicy(Qt::NoFocus); // Tab goes to the panel's fields, as before
    PanelScroll->setWidget(Panel1);
    PanelScroll->setGeometry(Panel1->geometry());
    Panel1->move(0, 0);
    // Short enough for a 1920×1080 screen at 200 %: the panel scrolls beside the drawing.
    setMinimumSize(Panel1->width() + scaled(minimumDrawing),
                   scaled(toolBarHeight + 16 + minimumPanel) + StatusBar->sizeHint().height());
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
    Button3->setToolTip(text(
        u"شمارش‌های طرح در ماشین‌حساب خرپا یا قاب دوبعدی "
        u"نوشته می‌شود."));
    Button5->setToolTip(text(
        u"پیشنهادی برای پایدار یا معین کردن سازه: بار نخست با خط‌چین نشان داده "
        u"می‌شود و بار دوم در طرح انجام می‌شود (یک ویرایش)."));
    MaskEdit8->setAccessibleName(QStringLiteral("طول گره x"));
    MaskEdit9->setAccessibleName(QStringLiteral("عرض گره y"));

    View = new SketchView(this);
    View->setObjectName(QStringLiteral("View"));
    View->setAccessibleName(QStringLiteral("صفحه رسم"));
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));

    // The file's commands in one menu, so that the drawing tools keep the tool bar's room.
    auto *fileButton = new QToolButton(ToolBar);
    fileButton->setText(text(u"پرونده"));
    fileButton->setToolTip(text(
        u"طرح تازه، باز کردن، ذخیره، خروجی تصویر، چاپ، نمونه‌ها، بستن و خروج"));
    fileButton->setPopupMode(QToolButton::InstantPopup);
    auto *fileMenu = new QMenu(fileButton);
    const auto fileAction = [this, fileMenu](const char16_t *name, QKeySequence keys,
                                             auto handler) {
        QAction *a = fileMenu->addAction(text(name));
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a); // its shortcut works while the menu is closed
        connectGuarded(a, &QAction::triggered, this, handler);
        return a;
    };
    fileAction(u"جدید", QKeySequence::New, &TForm8::NewClick);
    fileAction(u"باز کردن…", QKeySequence::Open, &TForm8::OpenClick);
    // The files opened or saved last, read from the settings each time the menu opens, so that
    // every window of the program shows the same list.
    QMenu *recentMenu = fileMenu->addMenu(text(u"پرونده‌های اخیر"));
    connect(recentMenu, &QMenu::aboutToShow, this, [this, recentMenu] {
        recentMenu->clear();
        const std::vector<std::string> recent = SketchDocument::recentFiles();
        if (recent.empty())
            recentMenu->addAction(text(u"(هیچ)"))->setEnabled(false);
        for (const std::string &path : recent) {
            const QString shown = QFile::decodeName(path.c_str());
            QAction *a = recentMenu->addAction(QFileInfo(shown).fileName());
            a->setToolTip(shown);
            a->setStatusTip(shown);
            connect(a, &QAction::triggered, this,
                    [this, path] { guarded([&] { openLocal(path); }); });
        }
    });
    fileAction(u"ذخیره", QKeySequence::Save, &TForm8::SaveClick);
    // The desktop's key for it where it has one (GNOME's and KDE's), Ctrl+Shift+S everywhere.
    QAction *saveAs = fileAction(u"ذخیره با نام…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                                 &TForm8::SaveAsClick);
    QList<QKeySequence> saveAsKeys = QKeySequence::keyBindings(QKeySequence::SaveAs);
    if (!saveAsKeys.contains(saveAs->shortcut()))
        saveAsKeys.append(saveAs->shortcut());
    saveAs->setShortcuts(saveAsKeys);
    fileAction(u"خروجی تصویر PNG، SVG یا PDF…", QKeySequence(Qt::CTRL | Qt::Key_E),
               &TForm8::ExportClick);
    fileAction(u"چاپ…", QKeySequence::Print, &TForm8::PrintClick);
    fileAction(u"گزارش برای تحویل (PDF)…", QKeySequence(), &TForm8::ReportClick);
    checkAnswers_ =
        fileAction(u"بررسی پاسخ‌های من", QKeySequence(), &TForm8::CheckClick);
    writeAnswer_ = fileAction(u"نوشتن پاسخ…", QKeySequence(), &TForm8::WriteAnswerClick);
    fileAction(u"باز کردن پاسخ‌ها…", QKeySequence(), &TForm8::OpenAnswersClick);
    saveAnswers_ =
        fileAction(u"ذخیرهٔ پاسخ‌ها…", QKeySequence(), &TForm8::SaveAnswersClick);
    showSolution_ = fileAction(u"نمایش پاسخ درست", QKeySequence(), &TForm8::SolutionClick);
    for (QAction *a : {writeAnswer_, saveAnswers_, showSolution_})
        a->setEnabled(false);
    fileAction(u"طول گام شبکه (متر)…", QKeySequence(), &TForm8::GridClick);
    // Only a redundant structure's forces depend on its members' stiffness.
    stiffness_ = fileAction(u"سختی اعضا (EA، EI)…", QKeySequence(), &TForm8::StiffnessClick);
    stiffness_->setEnabled(false);
    fileAction(u"نشست تکیه‌گاه‌ها…", QKeySequence(), &TForm8::SettlementClick);
    fileAction(u"ناجوری اعضا (افزایش طول، انحنا)…", QKeySequence(), &TForm8::MisfitClick);
    fileAction(u"خط تأثیر…", QKeySequence(), &TForm8::InfluenceClick);
    QMenu *templateMenu = fileMenu->addMenu(text(u"الگوها"));
    for (const Template &t : templates) {
        const TemplateKind kind = t.kind;
        connect(templateMenu->addAction(text(t.name)), &QAction::triggered, this,
                [this, kind] { guarded([&] { TemplateClick(kind); }); });
    }
    QMenu *exampleMenu = fileMenu->addMenu(text(u"نمونه‌ها"));
    // Every example the program carries, in the table's order, then any other by its name.
    QStringList files = QDir(QStringLiteral(":/examples")).entryList(QDir::Files, QDir::Name);
    std::stable_sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
        const auto place = [](const QString &file) {
            return std::find_if(std::begin(exampleNames), std::end(exampleNames),
                                [&](const Example &e) { return file == QLatin1String(e.file); }) -
                   std::begin(exampleNames);
        };
        return place(a) < place(b);
    });
    for (const QString &file : files) {
        const QString resource = QStringLiteral(":/examples/") + file;
        exampleMenu->addAction(exampleName(file), this, [this, resource] { open(resource); });
    }
    fileMenu->addSeparator();
    // Closing the window returns to the main menu, as its close control does.
    fileAction(u"بستن", QKeySequence(Qt::CTRL | Qt::Key_W), &TForm8::Button4Click);
    fileAction(u"خروج از برنامه", QKeySequence(Qt::CTRL | Qt::Key_Q), &TForm8::ExitClick);
    fileButton->setMenu(fileMenu);
    ToolBar->addWidget(fileButton);
    // F10 opens the menu, as a menu bar's first menu opens on it.
    auto *menuKey = new QAction(this);
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    menuKey->setShortcutContext(Qt::WindowShortcut);
    addAction(menuKey);
    connect(menuKey, &QAction::triggered, fileButton, &QToolButton::showMenu);

    // Help: this window's help text (F1) and what the program is.
    auto *helpButton = new QToolButton(ToolBar);
    helpButton->setText(text(u"راهنما"));
    helpButton->setToolTip(text(u"راهنمای رسم و تحلیل (F1) و درباره برنامه"));
    helpButton->setPopupMode(QToolButton::InstantPopup);
    auto *helpMenu = new QMenu(helpButton);
    QAction *help = helpMenu->addAction(text(u"راهنمای رسم و تحلیل"));
    help->setShortcut(QKeySequence::HelpContents);
    help->setShortcutContext(Qt::WindowShortcut);
    addAction(help);
    connect(help, &QAction::triggered, this, [this] { showHelp(); });
    connect(helpMenu->addAction(text(u"درباره برنامه…")), &QAction::triggered, this, [this] {
        inform(
            this, text(u"درباره برنامه"),
            QStringLiteral("frames ") + QCoreApplication::applicationVersion() + u'\n' +
                text(
                    u"محاسبهٔ درجهٔ نامعینی و پایداری قاب‌ها و خرپاها، و تحلیل دقیق "
                    u"سازه‌های رسم‌شده.") +
                u'\n' + pictureText(QStringLiteral(":/pictures/credit.txt")) + u'\n' +
                text(u"مجوز: GNU GPL نسخهٔ ۳ یا بالاتر (GPL-3.0-or-later). این برنامه "
                     u"بی‌هیچ ضمانتی عرضه می‌شود."));
    });
    helpButton->setMenu(helpMenu);
    ToolBar->addWidget(helpButton);
    ToolBar->addSeparator();

    // Fixed labels, so that the tool bar keeps its place; the command's name is in the tip.
    QAction *undo = ToolBar->addAction(text(u"برگرداندن"), &Undo, &QUndoStack::undo);
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction *redo = ToolBar->addAction(text(u"انجام دوباره"), &Undo, &QUndoStack::redo);
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    const auto follow = [](QAction *a, const char16_t *what, const char16_t *keys) {
        return [a, what, keys](const QString &command) {
            a->setToolTip(text(what) +
                          (command.isEmpty() ? QString() : QStringLiteral(" «%1»").arg(command)) +
                          text(keys));
        };
    };
    connect(&Undo, &QUndoStack::undoTextChanged, undo, follow(undo, u"برگرداندن", u" (Ctrl+Z)"));
    connect(&Undo, &QUndoStack::redoTextChanged, redo,
            follow(redo, u"انجام دوباره", u" (Ctrl+Shift+Z، Ctrl+Y)"));
    connect(&Undo, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&Undo, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    for (QAction *a : {undo, redo}) {
        a->setShortcutContext(Qt::WindowShortcut);
        a->setEnabled(false);
    }
    follow(undo, u"برگرداندن", u" (Ctrl+Z)")(QString());
    follow(redo, u"انجام دوباره", u" (Ctrl+Shift+Z، Ctrl+Y)")(QString());
    ToolBar->addSeparator();
    QAction *zoomIn = ToolBar->addAction(text(u"بزرگ‌تر"), View, &SketchView::zoomIn);
    zoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    zoomIn->setToolTip(text(u"بزرگ‌نمایی (Ctrl++)"));
    QAction *zoomOut = ToolBar->addAction(text(u"کوچک‌تر"), View, &SketchView::zoomOut);
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    zoomOut->setToolTip(text(u"کوچک‌نمایی (Ctrl+−)"));
    QAction *fit = ToolBar->addAction(text(u"همه"), View, &SketchView::fitAll);
    fit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    fit->setToolTip(text(u"نمایش همه سازه (Ctrl+0)"));
    ToolBar->addSeparator();

    tools_ = new QActionGroup(this);
    for (const SketchTools::Row &row : SketchTools::table()) {
        QAction *a = ToolBar->addAction(text(row.name));
        a->setToolTip(text(row.tip));
        a->setCheckable(true);
        // One shortcut: X11 matches the Latin letter of the key under the Persian layout too,
        // where a second, Persian one would make the key ambiguous and do nothing. A platform
        // that gives only the Persian letter reaches keyPressEvent.
        a->setShortcut(QKeySequence(QString::fromLatin1(row.key)));
        a->setShortcutContext(Qt::WindowShortcut);
        a->setData(int(row.tool));
        tools_->addAction(a);
        const Tool tool = row.tool;
        connect(a, &QAction::triggered, this, [this, tool] { chooseTool(tool); });
    }
    ToolBar->addSeparator();
    Kind = new QComboBox(ToolBar);
    Kind->addItem(text(u"خرپا"), int(StructureKind::Truss));
    Kind->addItem(text(u"قاب"), int(StructureKind::Frame));
    Kind->setToolTip(text(
        u"نوع سازه: خرپا (گره‌های مفصلی) یا قاب (گره‌های صلب)"));
    Kind->setAccessibleName(text(u"نوع سازه"));
    ToolBar->addWidget(Kind);
    connectGuarded(Kind, &QComboBox::activated, this, &TForm8::KindChange);
    showStates_ = ToolBar->addAction(text(u"حالت‌ها"));
    showStates_->setCheckable(true);
    showStates_->setChecked(true);
    showStates_->setToolTip(text(
        u"رسم سازوکار با خط‌چین و نشان دادن اعضا و تکیه‌گاه‌های دارای خودتنش"));
    connect(showStates_, &QAction::toggled, this, [this] { showStatesIfAsked(); });
    // A frame's forces as one of its diagrams, in place of the members' colours: in the status
    // bar, where the tool bar has no room left at the window's designed width.
    Diagram = new QComboBox(StatusBar);
    using Shown = SketchView::Overlay::Diagram;
    Diagram->addItem(text(u"بی‌نمودار"), int(Shown::None));
    Diagram->addItem(text(u"نمودار N"), int(Shown::Axial));
    Diagram->addItem(text(u"نمودار V"), int(Shown::Shear));
    Diagram->addItem(text(u"نمودار M"), int(Shown::Moment));
    Diagram->addItem(text(u"شکل تغییرشکل‌یافته"), int(Shown::Shape));
    Diagram->setToolTip(text(
        u"نمودار نیروی محوری N، برش V یا لنگر خمشی M در اعضای قاب (لنگر در سمت "
        u"کشش)، با مقدارهای دو سر و بیشینهٔ لنگر؛ یا شکل تغییرشکل‌یافتهٔ سازه"));
    Diagram->setAccessibleName(text(u"نمودار"));
    Diagram->setEnabled(false);
    StatusBar->addPermanentWidget(Diagram);
    connect(Diagram, &QComboBox::currentIndexChanged, this, [this] { drawView(); });
    // A joint chosen shows how one of its displacements is found, by the unit-load method,
    // instead of its equilibrium.
    Moved = new QComboBox(StatusBar);
    Moved->addItem(text(u"تعادل گره"), -1);
    Moved->addItem(text(u"کار مجازی: \u2066u\u2069"), int(Along::X));
    Moved->addItem(text(u"کار مجازی: \u2066v\u2069"), int(Along::Y));
    Moved->addItem(text(u"کار مجازی: \u2066θ\u2069"), int(Along::Rotation));
    Moved->setToolTip(text(
        u"با ابزار انتخاب، کلیک روی گره: تعادل آن، یا جابه‌جایی "
        u"آن به روش بار واحد (کار مجازی)"));
    Moved->setAccessibleName(text(u"کار گره"));
    Moved->setEnabled(false);
    StatusBar->addPermanentWidget(Moved);
    // The numbers every message names, on the drawing: by default where they can be read.
    Numbers = new QToolButton(StatusBar);
    Numbers->setText(text(u"شماره‌ها"));
    Numbers->setCheckable(true);
    Numbers->setAutoRaise(true);
    Numbers->setToolTip(text(u"شمارهٔ گره‌ها و اعضا روی رسم"));
    StatusBar->addPermanentWidget(Numbers);
    connect(Numbers, &QToolButton::clicked, this, [this](bool on) {
        numbersChosen_ = on;
        drawView();
    });
    // A moving drawing can be stopped (a student reading it, a screen magnifier).
    Swing = new QToolButton(StatusBar);
    Swing->setText(text(u"حرکت سازوکار"));
    Swing->setCheckable(true);
    Swing->setChecked(true);
    Swing->setAutoRaise(true);
    Swing->setToolTip(text(
        u"سازوکار رسم‌شده به این سو و آن سو حرکت می‌کند؛ "
        u"برای ایستاندن آن را بردارید."));
    StatusBar->addPermanentWidget(Swing);
    connect(Swing, &QToolButton::toggled, View, &SketchView::setSwinging);
    connect(&analysisWork_, &SketchStates::busyChanged, this, [this](bool busy) {
        if (busy)
            View->viewport()->setCursor(Qt::BusyCursor);
        else
            View->viewport()->unsetCursor();
    });

    connect(View, &SketchView::pressed, this,
            [this](Joint point, std::optional<std::size_t> joint, std::optional<std::size_t> member,
                   bool extend) {
                guarded([&] { editing([&] { pressedAt(point, joint, member, extend); }); });
            });
    connect(View, &SketchView::boxed, this, [this](Joint corner, Joint opposite, bool extend) {
        Tools.boxed(sketch(), corner, opposite, extend);
        drawView();
    });
    // Delete takes what is chosen away (a field being typed in keeps the key for itself).
    auto *removeChosen = new QAction(this);
    removeChosen->setShortcut(QKeySequence::Delete);
    removeChosen->setShortcutContext(Qt::WindowShortcut);
    addAction(removeChosen);
    connect(removeChosen, &QAction::triggered, this, [this] {
        guarded([&] {
            editing([&] {
                if (std::optional<SketchTools::Edit> made = Tools.removeSelected(sketch()))
                    Document.record(made->what, std::move(made->after));
            });
        });
    });
    connect(View, &SketchView::pointedAt, this, [this](std::optional<Joint> point) {
        pointer_ = point;
        showStatus();
    });
    connect(View, &SketchView::cancelled, this, [this] {
        Tools.endChain();
        drawView();
    });
    // Esc ends a chain of members, as a right click does.
    auto *endChain = new QAction(this);
    endChain->setShortcut(QKeySequence(Qt::Key_Escape));
    endChain->setShortcutContext(Qt::WindowShortcut);
    addAction(endChain);
    connect(endChain, &QAction::triggered, View, &SketchView::cancelled);
    connect(View, &SketchView::dragged, this, [this](std::size_t joint, Joint to) {
        guarded([&] { editing([&] { draggedTo(joint, to); }); });
    });
    connect(View, &SketchView::pulled, this,
            [this](std::size_t joint, double dx, double dy, std::optional<std::size_t> onto) {
                guarded([&] { editing([&] { pulledLoad(joint, dx, dy, onto); }); });
            });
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
    connect(&Undo, &QUndoStack::cleanChanged, this, &TForm8::showTitle);
    connect(&Document, &SketchDocument::replaced, View, &SketchView::fitAll);
    chooseTool(Tool::Joint);
    Document.begin();
    // The size the window had when it was last closed, where the screen still holds it.
    const QSize kept = userSettings().value(sizeKey).toSize();
    keptSize_ = kept.isValid();
    if (kept.isValid())
        resize(kept.expandedTo(minimumSize()));
    setAcceptDrops(true);
}

void TForm8::showEvent(QShowEvent *event)
{
    Window::showEvent(event);
    // The whole window on the screen it opens on, frame and all, however large it was made or
    // kept: at 200 % the designed size is taller than a 1920×1080 screen.
    const QScreen *on = screen();
    if (!on)
        return;
    const QRect area = on->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    // Opened for the first time, as large as most of the screen, the drawing fitted to it: the
    // designed size at least.
    if (!keptSize_ && !sizedToScreen_) {
        sizedToScreen_ = true;
        const QSize most = (area.size() - frame) * 0.8;
        if (most.width() > width() || most.height() > height()) {
            resize(size().expandedTo(most));
            View->fitAll();
        }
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

void TForm8::keyPressEvent(QKeyEvent *event)
{
    // A tool's Persian letter, where no shortcut took the key by its Latin one.
    if (!(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) &&
        event->text().size() == 1) {
        for (const SketchTools::Row &row : SketchTools::table()) {
            if (event->text().front() == QChar(row.persianKey)) {
                action(row.tool)->trigger();
                return;
            }
        }
    }
    Window::keyPressEvent(event);
}

void TForm8::hideEvent(QHideEvent *event)
{
    Window::hideEvent(event);
    QSettings settings = userSettings();
    settings.setValue(sizeKey, size());
}

namespace {

// A sketch file dragged from a file manager opens where it is dropped.
std::optional<std::string> droppedSketch(const QMimeData *data)
{
    if (!data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return std::nullopt;
    const QString path = data->urls().front().toLocalFile();
    if (!path.endsWith(QStringLiteral(".frames"), Qt::CaseInsensitive))
        return std::nullopt;
    return QFile::encodeName(path).toStdString();
}

} // namespace

void TForm8::dragEnterEvent(QDragEnterEvent *event)
{
    if (droppedSketch(event->mimeData()))
        event->acceptProposedAction();
}

void TForm8::dropEvent(QDropEvent *event)
{
    if (const std::optional<std::string> path = droppedSketch(event->mimeData())) {
        event->acceptProposedAction();
        guarded([&] { openLocal(*path); });
    }
}

QAction *TForm8::action(Tool tool) const
{
    for (QAction *a : tools_->actions()) {
        if (a->data().toInt() == int(tool))
            return a;
    }
    return nullptr;
}

void TForm8::resizeEvent(QResizeEvent *event)
{
    Window::resizeEvent(event);
    placeParts();
}

void TForm8::placeParts()
{
    const int margin = scaled(8), bar = scaled(toolBarHeight),
              status = StatusBar->sizeHint().height();
    ToolBar->setGeometry(0, 0, width(), bar);
    StatusBar->setGeometry(0, height() - status, width(), status);
    const int room = std::max(0, height() - bar - status - 2 * margin);
    const int panelWidth =
        Panel1->width() +
        (Panel1->height() > room ? PanelScroll->verticalScrollBar()->sizeHint().width() : 0);
    PanelScroll->setGeometry(width() - panelWidth - margin, bar + margin, panelWidth,
                             std::min(room, Panel1->height()));
    View->setGeometry(margin, bar + margin, std::max(0, PanelScroll->x() - 2 * margin), room);
}

namespace {

// The exact analysis of a sketch, or that it is too large for one.
TForm8::Analysed analysed(const Sketch &sketch, Stop stop)
{
    try {
        return reportOf(sketch, stop);
    } catch (const TooLarge &) {
        return std::nullopt;
    }
}

} // namespace

void TForm8::showTitle()
{
    // The file and whether it is saved, before the window's own name (this window's only).
    const QString name =
        fileName().isEmpty() ? text(u"بی‌نام") : QFileInfo(fileName()).fileName();
    setWindowFilePath(fileName());
    setWindowTitle(name + (Undo.isClean() ? QString() : QStringLiteral("*")) +
                   QStringLiteral(" — ") + text(thisWindow.title));
}

void TForm8::sketchChanged()
{
    showTitle();
    Checking.follow(sketch());
    if (Checking.active())
        Checking.mark(sketch());
    const SketchCounts n = countsOf(sketch());
    const bool empty = sketch().joints.empty(), frame = sketch().kind == StructureKind::Frame;
    MaskEdit1->setText(number(n.j));
    MaskEdit2->setText(number(n.m));
    MaskEdit3->setText(number(n.r));
    MaskEdit4->setText(frame ? number(n.c) : QString());
    MaskEdit5->setText(empty ? QString() : qtext(CountText(n.degree)));
    for (QWidget *c : {static_cast<QWidget *>(Label4), static_cast<QWidget *>(MaskEdit4)})
        c->setEnabled(frame); // a truss has no condition equations
    Kind->setCurrentIndex(Kind->findData(int(sketch().kind)));
    for (Tool only : {Tool::Fixed, Tool::Hinge})
        action(only)->setEnabled(frame);
    Tools.follow(sketch());
    action(Tools.tool())->setChecked(true);
    mechanism_ = 0;
    Button3->setEnabled(!empty);

    // A small sketch's rank takes well under a frame; a large one's is worked out aside while
    // the panel says so.
    statesWork_.stop();
    forcesWork_.stop();
    forcesNote_.clear();
    forces_.reset();
    shown_ = {};
    explanationWork_.stop(); // the explanation of the sketch before is stale
    View->setNote({});
    showExplanation(std::nullopt);
    const std::int64_t unknowns = n.m * (frame ? 3 : 1) + n.r;
    if (unknowns <= quickUnknowns) {
        analysisWork_.stop();
        showAnalysis(analysed(sketch(), nullptr));
        return;
    }
    analysis_ = Analysis{n};
    analysed_ = false;
    for (MaskEdit *result : {MaskEdit5, MaskEdit6, MaskEdit7})
        explain(result, whatIsWorkedOut());
    for (MaskEdit *result : {MaskEdit6, MaskEdit7}) {
        result->setText(QStringLiteral("…"));
    }
    Label8->setText(text(u"رتبهٔ ماتریس تعادل در حال محاسبه است…"));
    Button2->setEnabled(false);
    drawView();
    analysisWork_.start<Analysed>([sketch = sketch()](Stop stop) { return analysed(sketch, stop); },
                                  [this](const Analysed &result) { showAnalysis(result); });
}

QString TForm8::whatIsWorkedOut()
{
    return text(
        u"با هر ویرایش رسم، از شمارش‌ها و از رتبه ماتریس تعادل سازه "
        u"حساب می‌شود.");
}

void TForm8::showAnalysis(const Analysed &result)
{
    analysed_ = result.has_value();
    analysis_ = analysed_ ? result->analysis : Analysis{countsOf(sketch())};
    verdict_ = analysed_ ? qtext(verdictOf(result->analysis)) : tooLargeToAnalyse();
    const bool empty = sketch().joints.empty();
    MaskEdit6->setText(empty || !analysed_ ? QString() : number(analysis_.selfStress));
    MaskEdit7->setText(empty || !analysed_ ? QString() : number(analysis_.mechanisms));
    if (empty) {
        for (MaskEdit *field : {MaskEdit5, MaskEdit6, MaskEdit7})
            explain(field, whatIsWorkedOut());
    } else if (!analysed_) {
        for (MaskEdit *field : {MaskEdit6, MaskEdit7})
            explain(field, tooLargeToAnalyse());
    } else {
        explain(MaskEdit5, qtext(result->degreeWorking));
        explain(MaskEdit6, qtext(result->selfStressWorking));
        explain(MaskEdit7, qtext(result->mechanismsWorking));
    }
    mechanismsWorking_ = analysed_ ? qtext(result->mechanismsWorking) : QString();
    Button2->setEnabled(analysed_ && analysis_.mechanisms > 1);
    stiffness_->setEnabled(analysed_ && analysis_.selfStress > 0);
    solveLoads();
    showStatesIfAsked();
    explainAnalysis();
}

void TForm8::explainAnalysis()
{
    explanationWork_.stop();
    if (!analysed_ || sketch().joints.empty())
        return;
    // The rank in general position and the bases the suggestions take: aside, as the states.
    explanationWork_.start<std::optional<Explanation>>(
        [sketch = sketch(), analysis = analysis_](Stop stop) -> std::optional<Explanation> {
            try {
                return explainedWith(sketch, analysis, stop);
            } catch (const TooLarge &) {
                return std::nullopt;
            }
        },
        [this](const std::optional<Explanation> &explanation) { showExplanation(explanation); });
}

void TForm8::showExplanation(const std::optional<Explanation> &explanation)
{
    explanation_ = explanation;
    shownAddition_.reset();
    shownRelease_.reset();
    Button5->setText(text(u"پیشنهاد"));
    const bool suggests =
        explanation && ((explanation->stabilize && !explanation->stabilize->empty()) ||
                        (explanation->removable && !explanation->removable->empty()));
    Button5->setEnabled(suggests);
    if (!explanation) {
        MaskEdit10->setText(QString());
        explain(MaskEdit10, analysed_ ? whatIsWorkedOut() : tooLargeToAnalyse());
        return;
    }
    const GenericVerdict &g = explanation->generic;
    MaskEdit10->setText(QStringLiteral("\u2066s = %1\u2069، \u2066k = %2\u2069")
                            .arg(g.selfStress)
                            .arg(g.mechanisms));
    const SketchCounts &n = analysis_.counts;
    const bool frame = sketch().kind == StructureKind::Frame;
    const std::u16string none = explanation->noRemovable ? u" " + noRemovableText() : u"";
    explain(MaskEdit10, qtext(genericText(analysis_, *explanation) + none) + u'\n' +
                            qtext(derivation::selfStress(frame, n.m, n.r, g.rank)) + u'\n' +
                            qtext(derivation::mechanisms(frame, n.j, n.c, g.rank)));
    const std::u16string kinds = mechanismKindsText(analysis_, *explanation);
    explain(MaskEdit7, mechanismsWorking_ + (kinds.empty() ? QString() : u'\n' + qtext(kinds)));
    showVerdict(statesNotDrawn_);
    drawView();
}

void TForm8::solveLoads()
{
    forcesWork_.stop();
    forcesNote_.clear();
    forces_.reset();
    moves_.reset();
    influence_.reset();
    showResults();
    if (!analysed_ || (!hasLoads(sketch()) && sketch().influence.empty()))
        return;
    // The forces, and where the structure stands, how far it moves; the influence lines.
    const auto solve = [sketch = sketch(), analysis = analysis_](Stop stop) {
        try {
            return std::optional(loadedWith(sketch, analysis, stop));
        } catch (const TooLarge &) {
            return std::optional<Loaded>();
        }
    };
    const auto show = [this](const std::optional<Loaded> &solution) {
        const Statics *statics = solution && solution->statics ? &*solution->statics : nullptr;
        if (solution && !sketch().influence.empty())
            influence_ = solution->influence;
        forcesNote_ = statics ? forcesNote(*statics) : QString();
        const bool solved = statics && statics->solution != Solution::None &&
                            statics->solution != Solution::NeedsStiffness;
        if (solved) {
            forces_ = *statics;
            moves_ = solution->moves;
        }
        // The mechanism drawn is the one the load moves, as the note says.
        if (statics && statics->solution == Solution::None && statics->movedBy)
            mechanism_ = *statics->movedBy;
        showResults();
        showVerdict(statesNotDrawn_);
        drawView();
    };
    // A stable, determinate sketch of the size whose rank is found within the edit, under few
    // short loads, takes one exact solve, as quick: its forces are shown with the edit. The
    // rest take the exact bases or long fractions and are worked out aside, as the states are.
    const SketchCounts &n = analysis_.counts;
    const std::int64_t unknowns = n.m * (sketch().kind == StructureKind::Frame ? 3 : 1) + n.r;
    if (analysis_.selfStress == 0 && analysis_.mechanisms == 0 && unknowns <= quickUnknowns &&
        quickLoading(sketch()))
        show(solve(nullptr));
    else
        forcesWork_.start<std::optional<Loaded>>(solve, show);
}

// The list under the panel's buttons grows the panel, which scrolls where the window is short.
// A long list stops after its first lines: each line shown is laid out on every edit, and the
// drawing and its description carry every force.
void TForm8::showForcesList(const QStringList &lines)
{
    constexpr qsizetype listed = 40;
    QString list = lines.mid(0, listed).join(u'\n');
    if (lines.size() > listed)
        list +=
            u'\n' +
            text(
                u"… و \u2066%1\u2069 خط دیگر: همهٔ نیروها روی رسم نوشته شده‌اند.")
                .arg(lines.size() - listed);
    if (list == Label12->text())
        return;
    Label12->setText(list);
    const int height = list.isEmpty() ? 0 : Label12->heightForWidth(Label12->width());
    Label12->resize(Label12->width(), height);
    Panel1->resize(Panel1->width(),
                   height ? Label12->y() + height + scaled(8) : designedPanelHeight_);
    placeParts();
}

QString TForm8::tooLargeToAnalyse()
{
    return text(
        u"این سازه بزرگ‌تر از آن است که رتبهٔ ماتریس تعادل آن در حافظهٔ "
        u"مجاز به‌دقت حساب شود.");
}

void TForm8::showVerdict(bool statesNotDrawn)
{
    QString verdict = verdict_;
    if (statesNotDrawn)
        verdict += text(
            u" حالت‌ها برای طرحی به این بزرگی رسم نمی‌شوند.");
    // The cause, unless a suggestion shown takes its room.
    if (explanation_ && !shownAddition_ && !shownRelease_) {
        const std::u16string cause = causeText(*explanation_);
        if (!cause.empty())
            verdict += u' ' + qtext(cause);
    }
    if (shown_.mechanisms.size() > 1)
        verdict += text(u" سازوکار \u2066%1\u2069 از \u2066%2\u2069 رسم شده است.")
                       .arg(mechanism_ % shown_.mechanisms.size() + 1)
                       .arg(shown_.mechanisms.size());
    if (!forcesNote_.isEmpty())
        verdict += u' ' + forcesNote_;
    if (shownAddition_)
        verdict += text(u" پیشنهاد: ") + qtext(additionText(*shownAddition_)) + u'.';
    if (shownRelease_) {
        verdict += text(u" پیشنهاد: ") + qtext(releaseText(sketch(), *shownRelease_)) + u'.';
        std::vector<std::size_t> alone;
        for (std::size_t i = 0; explanation_ && i < explanation_->removableMembers.size(); ++i) {
            if (explanation_->removableMembers[i])
                alone.push_back(i);
        }
        if (!alone.empty())
            verdict += text(u" اعضای برداشتنی به‌تنهایی (×): ") +
                       membersList(alone) + u'.';
    }
    statesNotDrawn_ = statesNotDrawn;
    Label8->setText(verdict);
}

void TForm8::showStatesIfAsked()
{
    shown_ = {};
    statesWork_.stop();
    drawView(); // the edit is seen at once; its states follow once worked out
    const bool wanted = analysed_ && showStates_->isChecked() && !sketch().joints.empty() &&
                        (analysis_.selfStress > 0 || analysis_.mechanisms > 0);
    if (!wanted || !drawsStates(analysis_)) {
        showVerdict(wanted);
        return;
    }
    showVerdict(false);
    // Exact bases take big integers, too long for a large sketch to wait on within an edit:
    // they are worked out aside and shown if the drawing is still the one they belong to.
    statesWork_.start<std::optional<States>>(
        [sketch = sketch(), analysis = analysis_](Stop stop) -> std::optional<States> {
            try {
                return statesInReach(sketch, analysis, stop);
            } catch (const TooLarge &) {
                return std::nullopt;
            }
        },
        [this](const std::optional<States> &states) {
            if (!states) {
                showVerdict(true);
                return;
            }
            shown_ = *states;
            showVerdict(false);
            drawView();
        });
}

void TForm8::drawView()
{
    SketchView::Overlay overlay;
    if (!shown_.mechanisms.empty()) {
        const std::size_t drawn = mechanism_ % shown_.mechanisms.size();
        overlay.mechanism = shown_.mechanisms[drawn];
        if (drawn < shown_.turns.size())
            overlay.turning = shown_.turns[drawn];
    }
    overlay.stressed = shown_.stressed;
    overlay.chosen = Tools.memberFrom();
    overlay.selectedJoints = Tools.selection().joints;
    overlay.selectedMembers = Tools.selection().members;
    overlay.forces = forces_;
    overlay.moves = moves_;
    if (influence_)
        overlay.influence = *influence_;
    // N, V and M are a frame's; the deflected shape any structure's that stands.
    using Shown = SketchView::Overlay::Diagram;
    const bool frame = sketch().kind == StructureKind::Frame;
    const auto *items = qobject_cast<QStandardItemModel *>(Diagram->model());
    for (Shown d : {Shown::Axial, Shown::Shear, Shown::Moment})
        items->item(Diagram->findData(int(d)))->setEnabled(frame);
    items->item(Diagram->findData(int(Shown::Shape)))->setEnabled(moves_.has_value());
    Diagram->setEnabled(forces_ && (frame || moves_));
    Moved->setEnabled(moves_.has_value());
    const auto *moved = qobject_cast<QStandardItemModel *>(Moved->model());
    moved->item(Moved->findData(int(Along::Rotation)))->setEnabled(frame);
    if (Diagram->isEnabled())
        overlay.diagram = Shown(Diagram->currentData().toInt());
    overlay.numbers = numbersChosen_.value_or(sketch().joints.size() <= 100);
    Numbers->setChecked(overlay.numbers);
    overlay.addition = shownAddition_;
    overlay.release = shownRelease_;
    if (shownRelease_ && explanation_)
        overlay.removable = explanation_->removableMembers;
    if (Checking.active()) {
        // The student's answers are checked against what is not shown.
        overlay.forces.reset();
        overlay.moves.reset();
        overlay.influence.reset();
        overlay.diagram = Shown::None;
        overlay.marks = Checking.marks();
        overlay.ringed = Checking.ringed();
        Diagram->setEnabled(false);
        Moved->setEnabled(false);
    }
    View->draw(sketch(), std::move(overlay));
    Swing->setEnabled(View->showsMechanism());
}

void TForm8::chooseTool(Tool tool)
{
    Tools.choose(tool);
    if (QAction *a = action(tool))
        a->setChecked(true);
    View->setSelecting(tool == Tool::Select,
                       [this](std::size_t joint) { return Tools.movedWith(joint); });
    View->setPulling(tool == Tool::Load);
    showStatus();
    drawView();
}

void TForm8::showStatus()
{
    // What the tool does, and where the pointer is on the grid.
    QString status;
    for (const SketchTools::Row &row : SketchTools::table()) {
        if (row.tool == Tools.tool())
            status = text(row.tip);
    }
    if (pointer_)
        status += QStringLiteral("   \u2066x = %1\u2069، \u2066y = %2\u2069")
                      .arg(pointer_->x)
                      .arg(pointer_->y);
    StatusText->setText(status);
}

void TForm8::pressedAt(Joint point, std::optional<std::size_t> joint,
                       std::optional<std::size_t> member, bool extend)
{
    if (std::optional<SketchTools::Edit> made =
            Tools.pressed(sketch(), point, joint, member, extend)) {
        Document.record(made->what, std::move(made->after));
        return;
    }
    if (Tools.tool() == Tool::Load) {
        askLoad(joint, member);
        return;
    }
    if (Checking.active() && Tools.tool() == Tool::Select) {
        drawView(); // the joint or member chosen
        if (Checking.ask(this, sketch(), joint, member))
            showAnswers();
        return;
    }
    showWorking(Tools.tool() == Tool::Select ? joint : std::nullopt,
                Tools.tool() == Tool::Select ? member : std::nullopt);
    drawView(); // a member's first joint chosen or let go, a joint or member chosen
}

namespace {

// A joint's load in x, y and m as it stands: several loads on it add up.
std::array<mpq_class, 3> jointLoad(const Sketch &sketch, std::size_t joint)
{
    std::array<mpq_class, 3> sums = {0, 0, 0};
    for (const Load &l : sketch.loads) {
        if (l.joint != joint)
            continue;
        const std::optional<Number> *parts[] = {&l.x, &l.y, &l.m};
        for (std::size_t k = 0; k < 3; ++k) {
            if (*parts[k])
                sums[k] += valueOf(**parts[k]);
        }
    }
    return sums;
}

} // namespace

void TForm8::askLoad(std::optional<std::size_t> joint, std::optional<std::size_t> member)
{
    const bool frame = sketch().kind == StructureKind::Frame;
    if (!joint && !(member && frame))
        return;
    // Exact numbers as typed, in any digits: an empty field is no load.
    const auto numbers =
        [this](const QStringList &texts) -> std::optional<std::vector<std::optional<Number>>> {
        std::vector<std::optional<Number>> out;
        for (const QString &typed : texts) {
            if (typed.isEmpty()) {
                out.emplace_back();
                continue;
            }
            const std::optional<Number> n = typedNumber(withAsciiDigits(typed).toStdString());
            if (!n) {
                tell(this, notExact(typed));
                return std::nullopt;
            }
            out.push_back(n);
        }
        return out;
    };
    // A magnitude typed, the way chosen: the number the file keeps, its sign the way's.
    const auto signedAs = [](const Number &magnitude, bool negative) -> std::optional<Number> {
        if (!negative)
            return magnitude;
        const std::string &t = magnitude.text;
        return typedNumber(t.starts_with('-') ? t.substr(1) : "-" + t);
    };
    if (joint) {
        // The joint's load as it stands, to change or to empty.
        const std::array<mpq_class, 3> sums = jointLoad(sketch(), *joint);
        const QString title = text(u"بار روی گره ") + island(number(std::int64_t(*joint)));
        const QString moment = text(u"لنگر m (kN·m، پادساعتگرد مثبت)");
        const auto written = [](const mpq_class &v) {
            return v == 0 ? QString() : QString::fromStdString(v.get_str());
        };
        std::optional<QStringList> typed;
        std::optional<Load> load;
        if (sums[0] != 0 && sums[1] != 0) {
            // A force at a slant, as a drag draws one: its components.
            QStringList labels{text(u"نیروی x (kN، به راست مثبت)"),
                               text(u"نیروی y (kN، به بالا مثبت)")},
                initial{written(sums[0]), written(sums[1])};
            if (frame) {
                labels << moment;
                initial << written(sums[2]);
            }
            typed = askTexts(this, title, labels, initial);
            if (!typed)
                return;
            const auto parts = numbers(*typed);
            if (!parts)
                return;
            load = Load{*joint, (*parts)[0], (*parts)[1], frame ? (*parts)[2] : std::nullopt};
        } else {
            // A force's size and its way, down unless the joint's load goes another.
            const QStringList ways{text(u"↓ رو به پایین"), text(u"↑ رو به بالا"),
                                   text(u"→ به راست"), text(u"← به چپ")};
            int way = sums[1] > 0 ? 1 : sums[0] > 0 ? 2 : sums[0] < 0 ? 3 : 0;
            const mpq_class size = abs(sums[0] != 0 ? sums[0] : sums[1]);
            QStringList labels{text(u"اندازهٔ نیرو (kN)")}, initial{written(size)};
            if (frame) {
                labels << moment;
                initial << written(sums[2]);
            }
            typed = askTexts(this, title, labels, initial, ways, &way);
            if (!typed)
                return;
            const auto parts = numbers(*typed);
            if (!parts)
                return;
            std::optional<Number> force;
            if ((*parts)[0])
                force = signedAs(*(*parts)[0], way == 0 || way == 3);
            const bool across = way >= 2;
            load = Load{*joint, across ? force : std::nullopt, across ? std::nullopt : force,
                        frame ? (*parts)[1] : std::nullopt};
        }
        const std::optional<Number> *parts[] = {&load->x, &load->y, &load->m};
        const bool any =
            std::any_of(std::begin(parts), std::end(parts), [](const std::optional<Number> *p) {
                return p->has_value() && valueOf(**p) != 0;
            });
        if (!any)
            load.reset();
        Document.record(text(u"بار"), edit::setJointLoad(sketch(), *joint, std::move(load)));
        return;
    }
    // The member's uniform load as it stands (the first, where several were read from a
    // file), to change or to empty: its intensity and its way, down unless it goes another.
    struct Way {
        LoadDirection direction;
        bool negative;
    };
    const Way ways[] = {{LoadDirection::Y, true},       {LoadDirection::Y, false},
                        {LoadDirection::X, false},      {LoadDirection::X, true},
                        {LoadDirection::Normal, false}, {LoadDirection::Normal, true}};
    const Member &m = sketch().members[*member];
    const QString from = island(number(std::int64_t(m.a))), to = island(number(std::int64_t(m.b)));
    const QStringList wayNames{text(u"↓ رو به پایین، بر متر تصویر افقی"),
                               text(u"↑ رو به بالا، بر متر تصویر افقی"),
                               text(u"→ به راست، بر متر تصویر قائم"),
                               text(u"← به چپ، بر متر تصویر قائم"),
                               text(u"⟂ عمود بر عضو، سمت چپ از گره ") + from + text(u" به گره ") +
                                   to + text(u"، بر متر طول آن"),
                               text(u"⟂ عمود بر عضو، سمت راست از گره ") + from + text(u" به گره ") +
                                   to + text(u"، بر متر طول آن")};
    int way = 0;
    QStringList initial;
    for (const MemberLoad &l : sketch().memberLoads) {
        if (l.member == *member) {
            const bool negative = valueOf(l.w) < 0;
            way = int(std::find_if(std::begin(ways), std::end(ways),
                                   [&](const Way &w) {
                                       return w.direction == l.direction && w.negative == negative;
                                   }) -
                      std::begin(ways));
            const std::string &t = l.w.text;
            initial << QString::fromStdString(negative ? t.substr(1) : t);
            break;
        }
    }
    const auto typed =
        askTexts(this, text(u"بار گسترده روی عضو ") + island(number(std::int64_t(*member))),
                 {text(u"شدت w (kN/m)")}, initial, wayNames, &way);
    if (!typed)
        return;
    const auto w = numbers(*typed);
    if (!w)
        return;
    std::optional<MemberLoad> load;
    if (w->front() && valueOf(*w->front()) != 0) {
        if (const std::optional<Number> intensity = signedAs(*w->front(), ways[way].negative))
            load = MemberLoad{*member, *intensity, ways[way].direction};
    }
    Document.record(text(u"بار گسترده"), edit::setMemberLoad(sketch(), *member, std::move(load)));
}

namespace {

// A part of a joint's load as the file writes it: nothing where it is zero, and nothing either
// where its fraction needs more digits than a sketch's number holds.
std::optional<Number> writtenPart(const mpq_class &v)
{
    if (v == 0)
        return std::nullopt;
    mpq_class canonical = v;
    canonical.canonicalize();
    return typedNumber(canonical.get_str());
}

// Whether every part of the load can be kept exactly in the sketch.
bool keptExactly(const std::array<mpq_class, 3> &sums)
{
    return std::all_of(sums.begin(), sums.end(),
                       [](const mpq_class &v) { return v == 0 || writtenPart(v); });
}

// A joint's load as x, y and m, each kept exactly: none where all are nothing.
std::optional<Load> loadOf(std::size_t joint, const std::array<mpq_class, 3> &sums)
{
    if (sums[0] == 0 && sums[1] == 0 && sums[2] == 0)
        return std::nullopt;
    return Load{joint, writtenPart(sums[0]), writtenPart(sums[1]), writtenPart(sums[2])};
}

QString tooLongToKeep()
{
    return QStringLiteral(
               "این بار را نمی‌توان دقیق نگه داشت: مؤلفه‌ای از آن بیش از "
               "\u2066%1\u2069 رقم می‌خواهد. اندازه‌ای با رقم‌های کمتر بدهید.")
        .arg(numberDigits);
}

} // namespace

// A drag from a loaded joint let go on another joint moves its load there (added to that
// joint's). Any other drag draws a force: its direction snapped to one whose components are
// exact, its size asked, and the force added to the joint's load.
void TForm8::pulledLoad(std::size_t joint, double dx, double dy, std::optional<std::size_t> onto)
{
    std::array<mpq_class, 3> sums = jointLoad(sketch(), joint);
    const bool loaded = sums[0] != 0 || sums[1] != 0 || sums[2] != 0;
    if (loaded && onto && *onto != joint) {
        std::array<mpq_class, 3> there = jointLoad(sketch(), *onto);
        for (std::size_t k = 0; k < 3; ++k)
            there[k] += sums[k];
        if (!keptExactly(there)) {
            tell(this, tooLongToKeep());
            return;
        }
        Document.record(text(u"جابه‌جایی بار"),
                        edit::setJointLoad(edit::setJointLoad(sketch(), joint, std::nullopt), *onto,
                                           loadOf(*onto, there)));
        return;
    }
    const SketchTools::Direction d = SketchTools::exactDirection(dx, dy);
    const auto typed =
        askTexts(this, text(u"نیروی روی گره ") + island(number(std::int64_t(joint))),
                 {text(u"اندازهٔ نیرو (\u2066kN\u2069) در راستای \u2066(%1, %2)/%3\u2069")
                      .arg(d.x)
                      .arg(d.y)
                      .arg(d.length)},
                 {});
    if (!typed)
        return;
    const std::optional<Number> size = typedNumber(withAsciiDigits(typed->front()).toStdString());
    if (!size) {
        tell(this, notExact(typed->front()));
        return;
    }
    const mpq_class p = valueOf(*size);
    sums[0] += p * d.x / d.length;
    sums[1] += p * d.y / d.length;
    if (!keptExactly(sums)) {
        tell(this, tooLongToKeep());
        return;
    }
    Document.record(text(u"بار"), edit::setJointLoad(sketch(), joint, loadOf(joint, sums)));
}

void TForm8::showWorking(std::optional<std::size_t> joint, std::optional<std::size_t> member)
{
    // With the forces found, a joint or member chosen says how its forces were found.
    QStringList lines;
    const int along = Moved->isEnabled() ? Moved->currentData().toInt() : -1;
    if (forces_ && moves_ && joint && along >= 0) {
        lines = displacementWorkingOf(*joint, Along(along));
    } else if (forces_ && joint) {
        for (const std::string &line : jointWorking(sketch(), *forces_, *joint))
            lines << QString::fromStdString(line);
    } else if (forces_ && member) {
        lines << QString::fromStdString(memberWorking(sketch(), analysis_, *forces_, *member));
    }
    View->setNote(lines);
    if (!forces_)
        return;
    // A screen reader reads the working before the forces the drawing shows.
    View->setAccessibleDescription((lines + solvedLines()).join(u'\n'));
}

QStringList TForm8::displacementWorkingOf(std::size_t joint, Along along) const
{
    // The unit load's forces are one more solve: within the edit for a sketch of the size
    // whose forces are.
    const SketchCounts &n = analysis_.counts;
    const std::int64_t unknowns = n.m * (sketch().kind == StructureKind::Frame ? 3 : 1) + n.r;
    if (unknowns > quickUnknowns)
        return {text(
            u"سازه بزرگ‌تر از آن است که کار مجازی آن اینجا نوشته شود.")};
    const Sketch unit = unitLoadOn(sketch(), joint, along);
    QStringList lines;
    try {
        const Statics virtualForces = forcesUnder(unit, analysis_);
        for (const std::string &line :
             displacementWorking(sketch(), *forces_, *moves_, virtualForces, joint, along))
            lines << QString::fromStdString(line);
    } catch (const TooLarge &) {
        lines << text(
            u"سازه بزرگ‌تر از آن است که کار مجازی آن اینجا نوشته شود.");
    }
    return lines;
}

QStringList TForm8::solvedLines() const
{
    QStringList lines;
    if (forces_) {
        for (const std::string &line : forcesLines(sketch(), *forces_))
            lines << QString::fromStdString(line);
    }
    if (moves_) {
        for (const std::string &line : displacementLines(sketch(), *moves_))
            lines << QString::fromStdString(line);
    }
    if (influence_) {
        for (const std::string &line : influenceLines(sketch(), *influence_))
            lines << QString::fromStdString(line);
    }
    return lines;
}

void TForm8::draggedTo(std::size_t joint, Joint to)
{
    if (std::optional<SketchTools::Edit> made = Tools.dragged(sketch(), joint, to))
        Document.record(made->what, std::move(made->after));
}

void TForm8::Button1Click()
{
    // Typed coordinates read as the calculators read their counts, in any of the digits; they
    // count grid steps, so a decimal is taken where it is a whole number of them.
    Joint at;
    for (auto [field, coordinate] : {std::pair(MaskEdit8, &at.x), std::pair(MaskEdit9, &at.y)}) {
        const QString axis = field == MaskEdit8 ? QStringLiteral("x") : QStringLiteral("y");
        const QString typed = withAsciiDigits(field->text()).trimmed();
        try {
            *coordinate = ReadCount64(view(typed));
            continue;
        } catch (const EConvertError &) {
        }
        const std::optional<mpq_class> exact = exactValue(typed.toStdString());
        if (exact && exact->get_den() == 1 && exact->get_num().fits_slong_p()) {
            *coordinate = exact->get_num().get_si();
        } else if (exact) {
            tell(this,
                 QStringLiteral(
                     "«\u2066%1\u2069» برای مختصات %2 روی شبکه نیست: "
                     "مختصات به گام شبکه (\u2066%3\u2069 متر) شمرده "
                     "می‌شوند و عدد صحیح‌اند. برای گامی ریزتر، "
                     "«طول گام شبکه» را در منوی پرونده کوچک‌تر "
                     "کنید.")
                     .arg(field->text(), axis, QString::fromStdString(gridOf(sketch()).get_str())));
            return;
        } else {
            tell(this, QStringLiteral("«\u2066%1\u2069» عدد صحیحی برای مختصات %2 نیست.")
                           .arg(field->text(), axis));
            return;
        }
    }
    if (edit::jointAt(sketch(), at)) {
        tell(this, text(u"در این نقطه گرهی هست."));
        return;
    }
    editing([&] { Document.record(text(u"گره"), edit::addJoint(sketch(), at)); });
    View->scrollTo(at);
}

template <class Edit> void TForm8::editing(Edit &&makeEdit)
{
    try {
        makeEdit();
    } catch (const SketchError &error) {
        tell(this, inPersian(error.refusal));
    }
}

void TForm8::Button2Click()
{
    ++mechanism_;
    showVerdict(statesNotDrawn_);
    drawView();
}

void TForm8::Button5Click()
{
    if (!explanation_)
        return;
    // The first press shows what would make the structure stable, or else determinate; the
    // second makes it, as one edit.
    if (shownAddition_ || shownRelease_) {
        const QString what =
            text(u"پیشنهاد: ") + qtext(shownAddition_ ? additionText(*shownAddition_)
                                                      : releaseText(sketch(), *shownRelease_));
        editing([&] {
            Document.record(what, shownAddition_ ? withAdditions(sketch(), {*shownAddition_})
                                                 : withReleases(sketch(), {*shownRelease_}));
        });
        return;
    }
    if (explanation_->stabilize && !explanation_->stabilize->empty())
        shownAddition_ = explanation_->stabilize->front();
    else if (explanation_->removable && !explanation_->removable->empty())
        shownRelease_ = explanation_->removable->front();
    Button5->setText(text(u"انجام پیشنهاد"));
    showVerdict(statesNotDrawn_);
    drawView();
}

void TForm8::Button3Click()
{
    const SketchCounts &n = analysis_.counts;
    if (sketch().kind == StructureKind::Truss)
        openWindowWithCounts(Role::PlaneTruss, this, {number(n.r), number(n.m), number(n.j)});
    else
        openWindowWithCounts(Role::PlaneFrame, this,
                             {number(n.r), number(n.m), number(n.j), number(n.c)});
}

void TForm8::GridClick()
{
    // Metres per grid step, in which the forces' moments and the loads' spans are measured.
    const QString now = sketch().grid ? QString::fromStdString(sketch().grid->text) : QString();
    const auto typed =
        askTexts(this, text(u"طول گام شبکه"),
                 {text(u"متر در هر گام شبکه (پیش‌فرض 1)")}, {now});
    if (!typed)
        return;
    std::optional<Number> grid;
    if (!typed->front().isEmpty()) {
        grid = typedNumber(withAsciiDigits(typed->front()).toStdString());
        if (!grid) {
            tell(this, notExact(typed->front()));
            return;
        }
    }
    editing([&] { Document.record(text(u"گام شبکه"), edit::setGrid(sketch(), std::move(grid))); });
}

void TForm8::StiffnessClick()
{
    // A row a member, its entry as it stands: empty keeps the default.
    const bool frame = sketch().kind == StructureKind::Frame;
    std::vector<std::optional<Rigidity>> ea(sketch().members.size()), ei(ea.size());
    for (const Stiffness &entry : sketch().stiffness) {
        ea.at(entry.member) = entry.EA;
        ei.at(entry.member) = entry.EI;
    }
    const QString rigid = text(u"صلب");
    const auto written = [&](const std::optional<Rigidity> &r) {
        return !r ? QString() : r->rigid ? rigid : QString::fromStdString(r->value.text);
    };
    QStringList rows, columns{QStringLiteral("EA (kN)")};
    if (frame)
        columns << QStringLiteral("EI (kN·m²)");
    std::vector<QStringList> initial;
    for (std::size_t i = 0; i < sketch().members.size(); ++i) {
        const Member &m = sketch().members[i];
        rows << text(u"عضو \u2066%1\u2069 (\u2066%2–%3\u2069)").arg(i).arg(m.a).arg(m.b);
        initial.push_back({written(ea[i])});
        if (frame)
            initial.back() << written(ei[i]);
    }
    const auto typed = askTable(
        this, text(u"سختی اعضا"),
        text(
            u"خانهٔ خالی یعنی پیش‌فرض: %1. «صلب» یعنی بی‌تغییرشکل. "
            u"چون سازه نامعین است، نیروها به نسبت سختی اعضا بستگی دارند.")
            .arg(frame ? text(u"در قاب \u2066EI = 1\u2069 و \u2066EA\u2069 صلب")
                       : text(u"در خرپا \u2066EA = 1\u2069")),
        rows, columns, initial);
    if (!typed)
        return;
    // Exact numbers in any digits, or rigid.
    const auto read = [&](const QString &cell, std::optional<Rigidity> &into) {
        if (cell.isEmpty()) {
            into.reset();
        } else if (cell == rigid || cell == QStringLiteral("rigid")) {
            into = Rigidity{true, {}};
        } else if (const auto n = typedNumber(withAsciiDigits(cell).toStdString())) {
            into = Rigidity{false, *n};
        } else {
            tell(this, notExact(cell));
            return false;
        }
        return true;
    };
    std::vector<Stiffness> entries;
    for (std::size_t i = 0; i < typed->size(); ++i) {
        Stiffness entry{i, {}, {}};
        if (!read((*typed)[i].value(0), entry.EA) ||
            (frame && !read((*typed)[i].value(1), entry.EI)))
            return;
        if (entry.EA || entry.EI)
            entries.push_back(std::move(entry));
    }
    if (entries == sketch().stiffness)
        return;
    editing([&] {
        Document.record(text(u"سختی اعضا"), edit::setStiffness(sketch(), std::move(entries)));
    });
}

namespace {

// An exact number typed in any digits, or none for an empty cell; false where it is not one,
// said in a box.
bool cellNumber(QWidget *owner, const QString &cell, std::optional<Number> &into)
{
    if (cell.trimmed().isEmpty()) {
        into.reset();
        return true;
    }
    if (const auto n = typedNumber(withAsciiDigits(cell.trimmed()).toStdString())) {
        into = *n;
        return true;
    }
    tell(owner, notExact(cell));
    return false;
}

QString written(const std::optional<Number> &n)
{
    return n ? QString::fromStdString(n->text) : QString();
}

} // namespace

void TForm8::SettlementClick()
{
    // A row a support, its settlement as it stands: a roller's along its normal alone.
    QStringList rows;
    std::vector<QStringList> initial;
    for (std::size_t i = 0; i < sketch().supports.size(); ++i) {
        const Support &s = sketch().supports[i];
        const char16_t *type = s.type == SupportType::Roller ? u"غلتکی"
                               : s.type == SupportType::Pin  ? u"مفصلی"
                                                             : u"گیردار";
        rows << text(u"تکیه‌گاه ⁦%1⁩ (%2، گره ⁦%3⁩)")
                    .arg(i)
                    .arg(text(type))
                    .arg(s.joint);
        QStringList cells;
        for (std::size_t k = 0; k < 3; ++k)
            cells << (k < s.settlement.size() ? QString::fromStdString(s.settlement[k].text)
                                              : QString());
        initial.push_back(cells);
    }
    if (rows.isEmpty()) {
        tell(this, text(u"طرح تکیه‌گاهی ندارد."));
        return;
    }
    const auto typed = askTable(
        this, text(u"نشست تکیه‌گاه‌ها"),
        text(
            u"جابه‌جایی هر تکیه‌گاه به متر (و دوران به رادیان، پادساعتگرد). "
            u"غلتک تنها در راستای نرمال خود می‌نشیند: ستون نخست. "
            u"خانه‌های خالی یعنی بی‌نشست."),
        rows,
        {text(u"⁦Δx⁩ یا غلتک (m)"), QStringLiteral("Δy (m)"), QStringLiteral("θ (rad)")},
        initial);
    if (!typed)
        return;
    std::vector<std::vector<Number>> settlements(sketch().supports.size());
    for (std::size_t i = 0; i < typed->size(); ++i) {
        const Support &s = sketch().supports[i];
        std::array<std::optional<Number>, 3> cells;
        for (std::size_t k = 0; k < 3; ++k) {
            if (!cellNumber(this, (*typed)[i].value(int(k)), cells[k]))
                return;
        }
        const std::size_t size = settlementSize(s.type);
        const bool any = cells[0] || cells[1] || cells[2];
        // What the support cannot do is refused, not dropped.
        for (std::size_t k = size; k < 3 && any; ++k) {
            if (cells[k]) {
                tell(
                    this,
                    text(u"تکیه‌گاه ⁦%1⁩: %2")
                        .arg(i)
                        .arg(
                            s.type == SupportType::Roller
                                ? text(u"غلتک تنها در راستای نرمال خود "
                                       u"می‌نشیند (ستون نخست).")
                                : text(
                                      u"تکیه‌گاه مفصلی دوران نمی‌گیرد.")));
                return;
            }
        }
        if (any) {
            for (std::size_t k = 0; k < size; ++k)
                settlements[i].push_back(cells[k] ? *cells[k] : wholeNumber(0));
        }
    }
    Sketch after = edit::setSettlements(sketch(), std::move(settlements));
    if (after == sketch())
        return;
    editing([&] { Document.record(text(u"نشست تکیه‌گاه‌ها"), std::move(after)); });
}

void TForm8::MisfitClick()
{
    // A row a member, its misfits added up as they stand.
    const bool frame = sketch().kind == StructureKind::Frame;
    std::vector<std::optional<Number>> lengthening(sketch().members.size()),
        curvature(lengthening.size());
    for (const Misfit &m : sketch().misfits) {
        const auto add = [](std::optional<Number> &sum, const std::optional<Number> &part) {
            if (!part)
                return;
            if (!sum) {
                sum = part;
                return;
            }
            const mpq_class total = valueOf(*sum) + valueOf(*part);
            sum = Number{total.get_str(), true};
        };
        add(lengthening.at(m.member), m.lengthening);
        add(curvature.at(m.member), m.curvature);
    }
    QStringList rows;
    std::vector<QStringList> initial;
    for (std::size_t i = 0; i < sketch().members.size(); ++i) {
        const Member &m = sketch().members[i];
        rows << text(u"عضو ⁦%1⁩ (⁦%2–%3⁩)").arg(i).arg(m.a).arg(m.b);
        initial.push_back({written(lengthening[i])});
        if (frame)
            initial.back() << written(curvature[i]);
    }
    if (rows.isEmpty()) {
        tell(this, text(u"طرح عضوی ندارد."));
        return;
    }
    QStringList columns{text(u"افزایش طول (m)")};
    if (frame)
        columns << text(u"انحنا (1/m)");
    const auto typed = askTable(
        this, text(u"ناجوری اعضا"),
        text(
            u"عضوی که بلندتر از فاصلهٔ دو گره‌اش ساخته شده (یا ⁦α·ΔT·L⁩ "
            u"گرما)%1. خانهٔ خالی یعنی بی‌ناجوری.")
            .arg(frame ? text(u"، و انحنای یکنواخت آن، مثبت آنجا که سمت چپِ "
                              u"⁦a → b⁩ را کاو می‌کند (⁦α·ΔT/h⁩ "
                              u"با ⁦ΔT⁩ = دمای سمت راست منهای چپ)")
                       : QString()),
        rows, columns, initial);
    if (!typed)
        return;
    std::vector<Misfit> misfits;
    for (std::size_t i = 0; i < typed->size(); ++i) {
        Misfit misfit{i, std::nullopt, std::nullopt};
        if (!cellNumber(this, (*typed)[i].value(0), misfit.lengthening) ||
            (frame && !cellNumber(this, (*typed)[i].value(1), misfit.curvature)))
            return;
        if (misfit.lengthening || misfit.curvature)
            misfits.push_back(std::move(misfit));
    }
    Sketch after = edit::setMisfits(sketch(), std::move(misfits));
    if (after == sketch())
        return;
    editing([&] { Document.record(text(u"ناجوری اعضا"), std::move(after)); });
}

void TForm8::InfluenceClick()
{
    // The responses there are to choose, after the choice to take every line away.
    const bool frame = sketch().kind == StructureKind::Frame;
    QStringList choices{text(u"برداشتن همهٔ خطوط تأثیر")};
    std::vector<InfluenceResponse> responses{{}};
    for (std::size_t i = 0; i < sketch().supports.size(); ++i) {
        for (const char c : {'x', 'y', 'm'}) {
            if (c == 'm' && sketch().supports[i].type != SupportType::Fixed)
                continue;
            InfluenceResponse r;
            r.support = i;
            r.component = c;
            responses.push_back(r);
            choices << text(u"واکنش ⁦%1⁩ تکیه‌گاه ⁦%2⁩")
                           .arg(QChar::fromLatin1(c))
                           .arg(i);
        }
    }
    for (std::size_t i = 0; i < sketch().members.size(); ++i) {
        for (const char part : frame ? std::string("NVM") : std::string("N")) {
            InfluenceResponse r;
            r.member = i;
            if (frame) {
                r.part = part;
                r.at = wholeNumber(0);
            }
            responses.push_back(r);
            choices << (frame
                            ? text(u"⁦%1⁩ عضو ⁦%2⁩").arg(QChar::fromLatin1(part)).arg(i)
                            : text(u"نیروی محوری عضو ⁦%1⁩").arg(i));
        }
    }
    const std::vector<std::size_t> path = edit::lowestChord(sketch());
    if (path.empty()) {
        tell(this, text(u"طرح گره‌ای ندارد."));
        return;
    }
    int chosen = 1;
    const auto typed = askTexts(
        this,
        text(
            u"خط تأثیر (بار واحد روی پایین‌ترین ردیف گره‌ها)"),
        {text(u"فاصله از a در عضو قاب (m)")}, {QStringLiteral("0")}, choices, &chosen);
    if (!typed)
        return;
    std::vector<InfluenceLine> lines = sketch().influence;
    if (chosen <= 0) {
        lines.clear();
    } else {
        InfluenceResponse r = responses.at(std::size_t(chosen));
        if (r.at) {
            std::optional<Number> at;
            if (!cellNumber(this, typed->value(0), at))
                return;
            r.at = at ? *at : wholeNumber(0);
        }
        lines.push_back({r, path, std::nullopt});
    }
    editing([&] {
        Document.record(text(u"خط تأثیر"), edit::setInfluence(sketch(), std::move(lines)));
    });
}

void TForm8::TemplateClick(TemplateKind kind)
{
    // Asked before the proportions, so that they are not asked in vain.
    if (!Undo.isClean() && !sketch().joints.empty() &&
        ask(this,
            text(
                u"الگو جای طرح کنونی را می‌گیرد که تغییرات ذخیره‌نشده "
                u"دارد (واگرد آن را برمی‌گرداند). ادامه می‌دهید؟"),
            QMessageBox::Yes | QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    // The proportions in grid steps; a Warren truss's apexes sit above its panels' middles and
    // a K truss's joints at its verticals' middles, so those take even numbers.
    const bool warren = kind == TemplateKind::Warren, k = kind == TemplateKind::K;
    const QString title = text(std::find_if(std::begin(templates), std::end(templates),
                                            [&](const Template &t) { return t.kind == kind; })
                                   ->name)
                              .chopped(1);
    Sketch made;
    if (kind == TemplateKind::Portal) {
        int feet = 0;
        const auto numbers = askNumbers(this, title,
                                        {{u"تعداد دهانه‌ها", 1, 50, 1, 2},
                                         {u"تعداد طبقه‌ها", 1, 50, 1, 2},
                                         {u"پهنای دهانه (گام شبکه)", 1, 100, 1, 6},
                                         {u"بلندی طبقه (گام شبکه)", 1, 100, 1, 4}},
                                        {text(u"پای ستون‌ها گیردار"),
                                         text(u"پای ستون‌ها مفصلی")},
                                        &feet);
        if (!numbers)
            return;
        const std::vector<int> &n = *numbers;
        made = portalTemplate(n[0], n[1], n[2], n[3], feet == 0);
    } else {
        const auto numbers =
            askNumbers(this, title,
                       {{u"تعداد چشمه‌ها", 2, 200, k ? 2 : 1, 6},
                        {u"پهنای چشمه (گام شبکه)", warren ? 2 : 1, 100, warren ? 2 : 1, 4},
                        {u"بلندی خرپا (گام شبکه)", k ? 2 : 1, 100, k ? 2 : 1, 4}});
        if (!numbers)
            return;
        const std::vector<int> &n = *numbers;
        const TrussPattern pattern = kind == TemplateKind::Pratt  ? TrussPattern::Pratt
                                     : kind == TemplateKind::Howe ? TrussPattern::Howe
                                     : warren                     ? TrussPattern::Warren
                                                                  : TrussPattern::K;
        made = trussTemplate(pattern, n[0], n[1], n[2]);
    }
    // One edit in place of the drawing, so that undo brings the drawing back.
    Document.record(title, std::move(made));
    View->fitAll();
}

void TForm8::Button4Click()
{
    returnToMainMenu(this);
}

void TForm8::ExitClick()
{
    exitProgram();
}

void TForm8::KindChange()
{
    const StructureKind kind = StructureKind(Kind->currentData().toInt());
    if (kind == sketch().kind)
        return;
    const edit::KindEffects change = edit::kindEffects(sketch(), kind);
    if (change.fixedToPin || change.hingesRemoved || change.momentsRemoved ||
        change.memberLoadsRemoved || change.bendingRemoved || change.curvaturesRemoved) {
        // Only what there is to change is named.
        QStringList changes;
        if (change.fixedToPin)
            changes << island(number(std::int64_t(change.fixedToPin))) +
                           text(u" تکیه‌گاه گیردار مفصلی می‌شود");
        if (change.hingesRemoved)
            changes << island(number(std::int64_t(change.hingesRemoved))) +
                           text(u" مفصل برداشته می‌شود");
        if (change.momentsRemoved)
            changes << island(number(std::int64_t(change.momentsRemoved))) +
                           text(u" لنگر بار برداشته می‌شود");
        if (change.memberLoadsRemoved)
            changes << island(number(std::int64_t(change.memberLoadsRemoved))) +
                           text(u" بار گسترده برداشته می‌شود");
        if (change.bendingRemoved)
            changes << island(number(std::int64_t(change.bendingRemoved))) +
                           text(u" سختی خمشی (EI) برداشته می‌شود");
        if (change.curvaturesRemoved)
            changes << island(number(std::int64_t(change.curvaturesRemoved))) +
                           text(u" انحنای ناجوری برداشته می‌شود");
        const QString question = text(u"در خرپا همه گره‌ها مفصلی‌اند: ") +
                                 changes.join(text(u" و ")) +
                                 text(u". ادامه می‌دهید؟");
        if (ask(this, question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
            Kind->setCurrentIndex(Kind->findData(int(sketch().kind)));
            return;
        }
    }
    Document.record(kind == StructureKind::Truss ? text(u"تبدیل به خرپا") : text(u"تبدیل به قاب"),
                    edit::setKind(sketch(), kind));
}

bool TForm8::mayEndProgram()
{
    return Document.keepOrSaveChanges();
}

bool TForm8::open(const QString &path)
{
    return Document.open(path.startsWith(u':') ? path.toStdString()
                                               : QFile::encodeName(path).toStdString());
}

bool TForm8::openLocal(const std::string &path)
{
    return Document.open(path);
}

void TForm8::NewClick()
{
    Document.begin();
}

void TForm8::OpenClick()
{
    Document.openChosen();
}

void TForm8::SaveClick()
{
    Document.save();
}

void TForm8::SaveAsClick()
{
    Document.saveAs();
}

// The panel's counts and verdict, and the forces listed under it (the reactions and member
// forces, as many lines as the panel shows), as the exports and the printed page carry them.
QStringList TForm8::panelLines() const
{
    QStringList lines{QStringLiteral("j = %1   m = %2   r = %3%4   n = %5   s = %6   k = %7")
                          .arg(MaskEdit1->text(), MaskEdit2->text(), MaskEdit3->text(),
                               sketch().kind == StructureKind::Frame
                                   ? QStringLiteral("   c = ") + MaskEdit4->text()
                                   : QString(),
                               MaskEdit5->text(), MaskEdit6->text(), MaskEdit7->text()),
                      Label8->text()};
    if (!Label12->text().isEmpty())
        lines += Label12->text().split(u'\n');
    return lines;
}

void TForm8::PrintClick()
{
    const QStringList lines = panelLines();
    const QRectF area = View->drawnArea();
    PrintedFile file;
    const std::optional<PrintOutcome> printed = printPage(
        this, windowTitle(), area.width() > area.height(),
        [&](QPainter &painter, const QRect &page) { paintSketchPage(*View, lines, painter, page); },
        file);
    if (!printed) {
        tell(this, text(u"چاپ در دسترس نیست: بخش چاپ برنامه پیدا نشد. "
                        u"می‌توانید از خروجی PDF استفاده کنید."));
    } else if (*printed == PrintOutcome::Failed) {
        tell(this, text(u"چاپ انجام نشد: چاپگر آماده نیست."));
    } else if (*printed == PrintOutcome::ToFile) {
        try {
            writeFileWhole(QFile::encodeName(file.name).toStdString(),
                           std::string_view(file.pdf.constData(), std::size_t(file.pdf.size())));
        } catch (const SketchError &error) {
            tell(this, text(u"چاپ در پرونده ذخیره نشد:\n") + file.name + u'\n' +
                           inPersian(error.refusal));
        }
    }
}

void TForm8::ReportClick()
{
    const QString shownName =
        Document.fileName().isEmpty() ? windowTitle() : QFileInfo(Document.fileName()).fileName();
    QString path = chooseFile(this, FileUse::Save, text(u"گزارش برای تحویل"),
                              QFileInfo(shownName).completeBaseName() + QStringLiteral(".pdf"),
                              QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().toLower() != u"pdf")
        path += QStringLiteral(".pdf");
    // The whole study at once: a report is of a sketch a student hands in.
    std::optional<Study> study;
    try {
        const WaitCursor waiting;
        study = studyOf(sketch());
    } catch (const TooLarge &) {
        tell(this, text(u"گزارش نوشته نشد: این طرح برای تحلیل کامل بیش از اندازه بزرگ است."));
        return;
    }
    if (study->statics && study->statics->solution == Solution::NeedsStiffness) {
        tell(this, text(u"گزارش نوشته نشد: نیروها به سختی اعضای صلب نیاز دارند (EA، EI)."));
        return;
    }
    QByteArray pdf;
    {
        const WaitCursor waiting;
        pdf = sketchReport(sketch(), *study, shownName, QDate::currentDate().toString(Qt::ISODate));
    }
    try {
        writeFileWhole(QFile::encodeName(path).toStdString(),
                       std::string_view(pdf.constData(), std::size_t(pdf.size())));
    } catch (const SketchError &error) {
        tell(this, text(u"گزارش ذخیره نشد:\n") + path + u'\n' + inPersian(error.refusal));
    }
}

void TForm8::showHelp()
{
    // A section a paragraph, its heading the words before its first colon; the tool bar as it
    // is drawn, and each tool with its keys on both layouts, before them.
    QString html = QStringLiteral("<div dir=\"rtl\">");
    html += QStringLiteral("<h3>") + text(u"ابزارها") +
            QStringLiteral("</h3><p><img src=\"tools\"></p><table border=\"1\" "
                           "cellpadding=\"3\" cellspacing=\"0\"><tr><th>") +
            text(u"ابزار") + QStringLiteral("</th><th>") + text(u"کلید") +
            QStringLiteral("</th><th>") + text(u"کار") + QStringLiteral("</th></tr>");
    for (const SketchTools::Row &row : SketchTools::table()) {
        html += QStringLiteral("<tr><td>") + text(row.name).toHtmlEscaped() +
                QStringLiteral("</td><td>") +
                island(QString::fromLatin1(row.key) + text(u" یا ") + QChar(row.persianKey))
                    .toHtmlEscaped() +
                QStringLiteral("</td><td>") + text(row.tip).toHtmlEscaped() +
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
    showRichText(this, text(u"راهنمای رسم و تحلیل سازه"), html,
                 {{QStringLiteral("tools"), ToolBar->grab().toImage()}});
}

void TForm8::CheckClick()
{
    if (!Checking.active())
        Checking.begin({}, sketch());
    showAnswers();
}

void TForm8::SolutionClick()
{
    Checking.end();
    showAnswers();
}

void TForm8::WriteAnswerClick()
{
    // Through the keyboard: what the answer is of, by its number, then its values.
    int chosen = 0;
    const std::optional<QStringList> typed =
        askTexts(this, text(u"نوشتن پاسخ"), {text(u"شماره")}, {QString()},
                 {text(u"عضو"), text(u"گره (و تکیه‌گاه آن)")}, &chosen);
    if (!typed)
        return;
    bool read = false;
    const qulonglong index = withAsciiDigits(typed->front().trimmed()).toULongLong(&read);
    const std::size_t count = chosen == 0 ? sketch().members.size() : sketch().joints.size();
    if (!read || index >= count) {
        tell(this, text(u"طرح چنین عضو یا گرهی ندارد: ") + island(typed->front().trimmed()));
        return;
    }
    if (chosen == 0 ? Checking.ask(this, sketch(), std::nullopt, std::size_t(index))
                    : Checking.ask(this, sketch(), std::size_t(index), std::nullopt))
        showAnswers();
}

void TForm8::OpenAnswersClick()
{
    const QString path = chooseFile(this, FileUse::Open, text(u"باز کردن پاسخ‌ها"),
                                    QString(), text(u"پاسخ‌ها (*.answers)"));
    if (path.isEmpty())
        return;
    try {
        Checking.begin(readAnswersInput(QFile::encodeName(path).toStdString()), sketch());
    } catch (const AnswersError &error) {
        // The reason names the place in the file, which reads left to right.
        tell(this, text(u"پروندهٔ پاسخ‌ها خوانده نشد:\n") + path + u'\n' +
                       island(QString::fromUtf8(error.what())));
        return;
    }
    showAnswers();
}

void TForm8::SaveAnswersClick()
{
    QString path = chooseFile(this, FileUse::Save, text(u"ذخیرهٔ پاسخ‌ها"), QString(),
                              text(u"پاسخ‌ها (*.answers)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().toLower() != u"answers")
        path += QStringLiteral(".answers");
    // The sketch named from the answers' folder, where it has a file of its own.
    const QString sketchFile = Document.fileName();
    Checking.nameSketch(
        sketchFile.isEmpty()
            ? std::nullopt
            : std::optional(
                  QFile::encodeName(QFileInfo(path).absoluteDir().relativeFilePath(sketchFile))
                      .toStdString()));
    try {
        writeFileWhole(QFile::encodeName(path).toStdString(), writeAnswers(Checking.answers()));
    } catch (const SketchError &error) {
        tell(this, text(u"پاسخ‌ها ذخیره نشدند:\n") + path + u'\n' +
                       inPersian(error.refusal));
    }
}

void TForm8::showAnswers()
{
    const bool active = Checking.active();
    checkAnswers_->setEnabled(!active);
    for (QAction *a : {writeAnswer_, saveAnswers_, showSolution_})
        a->setEnabled(active);
    if (active)
        Checking.mark(sketch());
    View->setNote({});
    showResults();
    drawView();
}

void TForm8::showResults()
{
    // What the drawing shows, for a screen reader too; while answers are checked, the marking
    // instead.
    const QStringList lines = Checking.active() ? Checking.lines() : solvedLines();
    View->setAccessibleDescription(lines.join(u'\n'));
    showForcesList(lines);
}

void TForm8::ExportClick()
{
    QString chosen;
    QString path = chooseFile(this, FileUse::Save, text(u"خروجی تصویر"), QString(),
                              QStringLiteral("PNG (*.png);;SVG (*.svg);;PDF (*.pdf)"), &chosen);
    if (path.isEmpty())
        return;
    // The type by the name's ending, else by the filter chosen.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != u"png" && suffix != u"svg" && suffix != u"pdf")
        path += u'.' + chosen.left(3).toLower();
    const PictureFormat format =
        path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)   ? PictureFormat::Svg
        : path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? PictureFormat::Pdf
                                                                     : PictureFormat::Png;
    const QStringList lines = panelLines();
    // Drawn in memory first, so that the file is written whole or not at all.
    const QByteArray picture = sketchPicture(*View, lines, windowTitle(), format);
    try {
        writeFileWhole(QFile::encodeName(path).toStdString(), picture.toStdString());
    } catch (const SketchError &error) {
        tell(this, text(u"تصویر ذخیره نشد:\n") + path + u'\n' + inPersian(error.refusal));
    }
}

} // namespace frames
