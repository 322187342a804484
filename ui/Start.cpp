// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"
#include "Guard.h"
#include "Project1.h"
#include "window_module.h"

#include <malloc.h>

extern "C" __attribute__((visibility("default"))) int framesStart(int argc, char *argv[])
{
    QCoreApplication::setApplicationVersion(QStringLiteral(FRAMES_VERSION));
    // The desktop matches the windows to their entry by it (Wayland's app_id).
    QGuiApplication::setDesktopFileName(QStringLiteral(FRAMES_APP_ID));
    if (const std::optional<int> status = frames::answerWithoutDisplay(argc, argv))
        return *status;
    if (const std::optional<int> status = frames::reportWithoutWindow(argc, argv))
        return *status;
    // Large transient buffers of start-up (the window icon sent to the display, among others)
    // go back to the system when freed, instead of raising the threshold and staying dirty.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // One heap for every thread: the toolkit's helper threads allocate little, and an arena of
    // their own would keep its pages dirty for the program's whole life.
    mallopt(M_ARENA_MAX, 1);
    frames::catchNoDisplay();
    frames::Application application(argc, argv);
    frames::endOfStartMessages();
    const frames::WindowArguments arguments = frames::windowArguments(argc, argv);
    frames::Program program;
    if (!arguments.files.empty())
        program.openSketch(arguments.files.front());
    return application.exec();
}
