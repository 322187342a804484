// SPDX-License-Identifier: GPL-3.0-or-later
#include "analyze.h"
#include "check.h"
#include "output.h"
#include "window_module.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The window module: beside the program first (the build tree), then where it is installed
// with the program, whatever the prefix, then where it was to be installed.
using Start = int (*)(int, char *[]);
Start windowsEntry()
{
    std::string folder;
    char self[4096];
    const ssize_t size = ::readlink("/proc/self/exe", self, sizeof self);
    if (size > 0 && std::size_t(size) < sizeof self) {
        folder.assign(self, std::size_t(size));
        folder.resize(folder.rfind('/') + 1);
    }
    const std::string beside = folder.empty() ? folder : folder + "frames-window.so",
                      installed = folder.empty()
                                      ? folder
                                      : folder + FRAMES_MODULES_FROM_PROGRAM "/frames-window.so";
    std::string failure;
    for (const std::string &path : {beside, installed, std::string(FRAMES_WINDOW_MODULE)}) {
        if (path.empty() || ::access(path.c_str(), F_OK) != 0)
            continue;
        // Global, as when the toolkit is linked to the program: its libraries look up their
        // own symbols by name. Lazy, as then too: each library binds as it was built to (the
        // module and the toolkit at once), not all of the toolkit's dependencies before the
        // first window.
        if (void *module = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_GLOBAL)) {
            if (void *entry = ::dlsym(module, framesStartEntry))
                return reinterpret_cast<Start>(entry);
        }
        failure = ::dlerror();
    }
    std::fprintf(stderr, "frames: cannot load the windows: %s\n",
                 failure.empty() ? FRAMES_WINDOW_MODULE " is missing" : failure.c_str());
    return nullptr;
}

// An analysis allocates and frees much of the same sizes, step after step: what is freed stays
// in the heap for the next step, instead of going back to the system to be faulted in again
// page by page. The heap grows once by as much as a large sketch takes, as address space only,
// advised to be backed by huge pages: one fault for 512 pages where the system has them.
void prepareHeap()
{
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 64 << 20);
    constexpr std::uintptr_t huge = std::uintptr_t(2) << 20;
    void *block = std::malloc(std::size_t(64) << 20);
    if (!block)
        return;
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(block) + huge - 1) & ~(huge - 1),
                         to = reinterpret_cast<std::uintptr_t>(::sbrk(0)) & ~(huge - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
    std::free(block);
}

// --help and --version alone are answered without the windows, as their parser would answer
// them (--help-all, which lists the toolkit's own options, is the windows' parser's).
std::optional<int> plainAnswer(int argc, char *argv[])
{
    if (argc != 2)
        return std::nullopt;
    const std::string_view word = argv[1];
    if (word == "--version" || word == "-v") {
        std::printf("frames %s\n", FRAMES_VERSION);
    } else if (word == "--help" || word == "-h" || word == "-?") {
        std::printf("Usage: %s [options] [FILE...]\n%s", argv[0],
                    "Degree of indeterminacy and stability of frames and trusses; exact analysis "
                    "of plane sketches.\n\n"
                    "Options:\n"
                    "  -h, --help     Displays help on commandline options.\n"
                    "  --help-all     Displays help including Qt specific options.\n"
                    "  -v, --version  Displays version information.\n"
                    "  --analyze      Analyse the sketch files without a window.\n"
                    "  --check        Mark the answers files against their sketch without a\n"
                    "                 window.\n"
                    "  --report <OUT> Write the SKETCH's report to hand in, an A4 PDF, to OUT\n"
                    "                 without a window.\n"
                    "  --json         With --analyze or --check: one JSON object a line.\n\n"
                    "Arguments:\n"
                    "  FILE           Sketch files (*.frames), with --check answers files\n"
                    "                 (*.answers) and their sketch; - is the standard input.\n");
    } else {
        return std::nullopt;
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> answered = plainAnswer(argc, argv))
        return *answered;
    if (const std::optional<bool> json = frames::commandAlone(argc, argv, "--analyze")) {
        // Asked before anything opens a file, which would take a closed output's number.
        const bool outputOpen = ::fcntl(STDOUT_FILENO, F_GETFD) >= 0;
        prepareHeap();
        return frames::analyze(frames::fileArguments(argc, argv), *json, outputOpen);
    }
    if (const std::optional<bool> json = frames::commandAlone(argc, argv, "--check")) {
        const bool outputOpen = ::fcntl(STDOUT_FILENO, F_GETFD) >= 0;
        return frames::check(frames::fileArguments(argc, argv), *json, outputOpen);
    }
    const Start start = windowsEntry();
    return start ? start(argc, argv) : 1;
}
