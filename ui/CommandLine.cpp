// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "Guard.h"
#include "Look.h"
#include "SketchReport.h"
#include "analyze.h"
#include "check.h"
#include "output.h"
#include "sketch_file.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace frames {
namespace {

// Sorts out the command line before any window exists. The raw words are scanned first, because
// constructing the full application already needs a display; only then does a Qt parser read them
// properly. The report and the display-free entry points return an exit status when they have
// dealt with the call, or nothing when the program should go on. Messages logged while the
// application starts are held between catchNoDisplay and endOfStartMessages, so that a missing
// display ends in one plain line.
const QCommandLineOption
    analyzeOption(QStringLiteral("analyze"),
                  QStringLiteral("Analyse the sketch files without a window."));
const QCommandLineOption
    checkOption(QStringLiteral("check"),
                QStringLiteral("Mark the answers files against their sketch without a window."));
const QCommandLineOption
    reportOption(QStringLiteral("report"),
                 QStringLiteral("Write the SKETCH's report to hand in, an A4 PDF, to OUT without "
                                "a window."),
                 QStringLiteral("OUT"));
const QCommandLineOption
    jsonOption(QStringLiteral("json"),
               QStringLiteral("With --analyze or --check: one JSON object a line."));

// Shared by the three parsers, since process() ends the program on an option it was not told
// about: each mode must know the options of the others, if only to refuse them in its own words.
void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "Degree of indeterminacy and stability of frames and trusses; exact analysis of plane "
        "sketches."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(analyzeOption);
    parser.addOption(checkOption);
    parser.addOption(reportOption);
    parser.addOption(jsonOption);
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("Sketch files (*.frames), with --check answers files (*.answers) and "
                       "their sketch; - is the standard input."),
        QStringLiteral("[FILE...]"));
}

// Whether the word is an option the toolkit takes for itself (its display, style, geometry).
bool toolkitOption(std::string word)
{
    // Any number of leading dashes goes, and any value after "=": "--style=fusion" becomes
    // "style". A word of dashes alone becomes empty and matches nothing.
    word.erase(0, word.find_first_not_of('-'));
    word = word.substr(0, word.find('='));
    // A toolkit option missing from this list counts as unknown, so wantsNoDisplay would claim it
    // and the parser would reject it before the toolkit saw it.
    for (const char *option : {"platform",      "platformpluginpath",
                               "platformtheme", "plugin",
                               "qmljsdebugger", "qwindowgeometry",
                               "qwindowicon",   "qwindowtitle",
                               "reverse",       "session",
                               "display",       "geometry",
                               "style",         "stylesheet",
                               "widgetcount",   "name",
                               "title",         "visual",
                               "ncols",         "cmap",
                               "nograb",        "dograb",
                               "sync",          "fn",
                               "font",          "bg",
                               "background",    "fg",
                               "foreground",    "btn",
                               "button",        "graphicssystem",
                               "testability"}) {
        if (word == option)
            return true;
    }
    return false;
}

// --help, --version, --analyze and a word that is no option at all are answered without a
// display: the last by naming it.
bool wantsNoDisplay(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--") // what follows are files
            return false;
        for (const char *option :
             {"--analyze", "--check", "--help", "-h", "--help-all", "-?", "--version", "-v"}) {
            if (word == option)
                return true;
        }
        // A lone "-" is the standard input, hence the length test. "--json" by itself is let
        // through, for windowArguments to refuse.
        if (word.size() > 1 && word.starts_with('-') && word != "--json" && !toolkitOption(word))
            return true;
    }
    return false;
}

// The handler in force before catchNoDisplay, put back by endOfStartMessages; null stands for Qt's
// default one.
QtMessageHandler previousHandler = nullptr;
// A log message copied out of its context, which lasts only for the handler's call, so that it can
// be given out later.
struct Held {
    QtMsgType type;
    const char *file, *function, *category; // static texts of the logging macros
    int line;
    QString message;
};
std::vector<Held> &held()
{
    static std::vector<Held> messages;
    return messages;
}

// Keeps each message for endOfStartMessages, except a fatal one, which it takes to mean that no
// display could be opened. That holds only while the application is being constructed, so the
// handler must not stay installed longer.
void holdOrGiveUp(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "frames: cannot open a display (check DISPLAY or WAYLAND_DISPLAY); "
                             "frames --analyze FILE needs none\n");
        // Qt aborts once a fatal message's handler returns; leaving here gives status 1 instead,
        // without running destructors or exit handlers. The messages held so far are dropped.
        std::_Exit(1);
    }
    held().push_back(
        {type, context.file, context.function, context.category, context.line, message});
}

// Whether the command line asks for a report.
bool wantsReport(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--")
            return false;
        // Both spellings count, "--report OUT" and "--report=OUT".
        if (word == "--report" || word.starts_with("--report="))
            return true;
    }
    return false;
}

} // namespace

// Returns nothing when no report is asked for. Otherwise 0 means written, 1 a wrong command line
// or an output that cannot be written, and 2 a sketch that cannot be read or solved.
std::optional<int> reportWithoutWindow(int argc, char *argv[])
{
    if (!wantsReport(argc, argv))
        return std::nullopt;
    // Drawn off any screen: where there is no display, on the platform that needs none.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Without a session (a script, a build machine) there is no runtime folder: the one the
        // toolkit would fall back to (the temporary folder's runtime-USER), made as it would
        // make it, without its warning.
        const passwd *user = ::getpwuid(::getuid());
        // getpwuid gives null for a user without an entry in the user database; the variable is
        // then left unset.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && user) {
            const std::string runtime =
                QDir::tempPath().toStdString() + "/runtime-" + std::string(user->pw_name);
            if (::mkdir(runtime.c_str(), 0700) == 0 || errno == EEXIST)
                qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
        }
    }
    catchNoDisplay(); // a display named that cannot be reached is said in one line
    Application application(argc, argv);
    // The application is up, so held messages are given out and later ones go their usual way.
    endOfStartMessages();
    QCommandLineParser parser;
    describe(parser);
    parser.process(application);
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1 || parser.isSet(jsonOption) || parser.isSet(analyzeOption) ||
        parser.isSet(checkOption)) {
        std::fprintf(stderr, "frames: --report OUT takes one SKETCH and nothing else\n");
        return 1;
    }
    installWindowFont();
    const std::string sketchPath = QFile::encodeName(files.front()).toStdString(),
                      out = QFile::encodeName(parser.value(reportOption)).toStdString();
    try {
        const Sketch sketch = readSketchInput(sketchPath);
        const Study study = studyOf(sketch);
        // Without the stiffness there are no forces to report, so this stops before OUT is
        // touched.
        if (study.statics && study.statics->solution == Solution::NeedsStiffness) {
            std::fprintf(stderr, "%s: %s\n", shownName(sketchPath).c_str(),
                         stiffnessWanted(*study.statics));
            return 2;
        }
        const QByteArray pdf = sketchReport(sketch, study, QFileInfo(files.front()).fileName(),
                                            QDate::currentDate().toString(Qt::ISODate));
        // A try of its own, because writing throws the same SketchError as reading: the outer
        // handler would blame the sketch and return 2 for a fault of the output.
        try {
            writeFileWhole(out, std::string_view(pdf.constData(), std::size_t(pdf.size())));
        } catch (const SketchError &error) {
            std::fprintf(stderr, "frames: cannot write %s: %s\n", shownName(out).c_str(),
                         error.what());
            return 1;
        }
    } catch (const SketchError &error) {
        std::fprintf(stderr, "%s: %s\n", shownName(sketchPath).c_str(), error.what());
        return 2;
    } catch (const TooLarge &error) {
        std::fprintf(stderr, "%s: %s\n", shownName(sketchPath).c_str(), error.what());
        return 2;
    }
    return 0;
}

std::optional<int> answerWithoutDisplay(int argc, char *argv[])
{
    if (!wantsNoDisplay(argc, argv))
        return std::nullopt;
    // Asked before anything opens a file, which would take a closed output's number.
    const bool outputOpen = ::fcntl(STDOUT_FILENO, F_GETFD) >= 0;
    // The core application loads no platform plugin, so it runs where there is no display.
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    describe(parser);
    parser.process(application); // --help and --version answer and exit here
    const bool checking = parser.isSet(checkOption);
    // "--report" gets this far too, as wantsNoDisplay takes it for no toolkit option; it is handed
    // back unanswered.
    if (!checking && !parser.isSet(analyzeOption))
        return std::nullopt;
    if (parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, checking ? "frames: --check needs at least one FILE\n"
                                      : "frames: --analyze needs at least one FILE\n");
        return 1;
    }
    return checking ? check(fileArguments(argc, argv), parser.isSet(jsonOption), outputOpen)
                    : analyze(fileArguments(argc, argv), parser.isSet(jsonOption), outputOpen);
}

// Needs the application object to exist already, as the parser reads its arguments from it. A
// wrong command line ends the program here with status 1.
WindowArguments windowArguments(int argc, char *argv[])
{
    QCommandLineParser parser;
    describe(parser);
    parser.process(*QCoreApplication::instance());
    if (parser.isSet(jsonOption)) {
        std::fprintf(stderr, "frames: --json goes with --analyze\n");
        std::exit(1);
    }
    // No file at all is accepted.
    if (parser.positionalArguments().size() > 1) {
        std::fprintf(stderr, "frames: the window opens one sketch; several go with --analyze\n");
        std::exit(1);
    }
    return {fileArguments(argc, argv)};
}

// Call it before constructing the application, and pair it with endOfStartMessages: a second call
// in between would save holdOrGiveUp as its own predecessor.
void catchNoDisplay()
{
    previousHandler = qInstallMessageHandler(holdOrGiveUp);
}

void endOfStartMessages()
{
    // The old handler must be back before the loop; otherwise each message given out would return
    // to holdOrGiveUp and grow the list being walked.
    qInstallMessageHandler(previousHandler);
    for (const Held &message : held()) {
        const QMessageLogContext context(message.file, message.line, message.function,
                                         message.category);
        qt_message_output(message.type, context, message.message);
    }
    held().clear();
}

} // namespace frames
