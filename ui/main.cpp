// SPDX-License-Identifier: GPL-3.0-or-later
#include "Analyze.h"
#include "StartModule.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The window module: beside the program first (the build tree), then where it is installed.
using Start = int (*)(int, char *[]);
Start windowsEntry()
{
    std::string beside;
    char self[4096];
    const ssize_t size = ::readlink("/proc/self/exe", self, sizeof self);
    if (size > 0 && std::size_t(size) < sizeof self) {
        beside.assign(self, std::size_t(size));
        beside = beside.substr(0, beside.rfind('/') + 1) + "frames-window.so";
    }
    std::string failure;
    for (const std::string &path : {beside, std::string(FRAMES_WINDOW_MODULE)}) {
        if (path.empty() || ::access(path.c_str(), F_OK) != 0)
            continue;
        // Global, as when the toolkit is linked to the program: its libraries look up their
        // own symbols by name.
        if (void *module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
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

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<bool> json = frames::analysisAlone(argc, argv)) {
        // Asked before anything opens a file, which would take a closed output's number.
        const bool outputOpen = ::fcntl(STDOUT_FILENO, F_GETFD) >= 0;
        prepareHeap();
        return frames::analyze(frames::fileArguments(argc, argv), *json, outputOpen);
    }
    const Start start = windowsEntry();
    return start ? start(argc, argv) : 1;
}
