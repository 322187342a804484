// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "analyze.h"
#include "check.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace frames {
namespace {

const QCommandLineOption
    analyzeOption(QStringLiteral("analyze"),
                  QStringLiteral("Analyse the sketch files without a window."));
const QCommandLineOption
    checkOption(QStringLiteral("check"),
                QStringLiteral("Mark the answers files against their sketch without a window."));
const QCommandLineOption
    jsonOption(QStringLiteral("json"),
               QStringLiteral("With --analyze or --check: one JSON object a line."));

void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "Degree of indeterminacy and stability of frames and trusses; exact analysis of plane "
        "sketches."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(analyzeOption);
    parser.addOption(checkOption);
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
    word.erase(0, word.find_first_not_of('-'));
    word = word.substr(0, word.find('='));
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
        if (word.size() > 1 && word.starts_with('-') && word != "--json" && !toolkitOption(word))
            return true;
    }
    return false;
}

QtMessageHandler previousHandler = nullptr;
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

void holdOrGiveUp(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "frames: cannot open a display (check DISPLAY or WAYLAND_DISPLAY); "
                             "frames --analyze FILE needs none\n");
        std::_Exit(1);
    }
    held().push_back(
        {type, context.file, context.function, context.category, context.line, message});
}

} // namespace

std::optional<int> answerWithoutDisplay(int argc, char *argv[])
{
    if (!wantsNoDisplay(argc, argv))
        return std::nullopt;
    // Asked before anything opens a file, which would take a closed output's number.
    const bool outputOpen = ::fcntl(STDOUT_FILENO, F_GETFD) >= 0;
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    describe(parser);
    parser.process(application); // --help and --version answer and exit here
    const bool checking = parser.isSet(checkOption);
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

WindowArguments windowArguments(int argc, char *argv[])
{
    QCommandLineParser parser;
    describe(parser);
    parser.process(*QCoreApplication::instance());
    if (parser.isSet(jsonOption)) {
        std::fprintf(stderr, "frames: --json goes with --analyze\n");
        std::exit(1);
    }
    if (parser.positionalArguments().size() > 1) {
        std::fprintf(stderr, "frames: the window opens one sketch; several go with --analyze\n");
        std::exit(1);
    }
    return {fileArguments(argc, argv)};
}

void catchNoDisplay()
{
    previousHandler = qInstallMessageHandler(holdOrGiveUp);
}

void endOfStartMessages()
{
    qInstallMessageHandler(previousHandler);
    for (const Held &message : held()) {
        const QMessageLogContext context(message.file, message.line, message.function,
                                         message.category);
        qt_message_output(message.type, context, message.message);
    }
    held().clear();
}

} // namespace frames
