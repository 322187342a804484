// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds any bytes to the sketch reader: it must refuse with a reason or give a valid sketch,
// which writes and reads back the same, and whose analysis keeps s - k equal to the count.
#include "analysis.h"
#include "sketch_file.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

[[noreturn]] void broken(const char *what)
{
    std::fprintf(stderr, "sketch fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    frames::Sketch sketch;
    try {
        sketch = frames::readSketch(std::string_view(reinterpret_cast<const char *>(data), size));
    } catch (const frames::SketchError &error) {
        if (std::string_view(error.what()).empty())
            broken("a refusal without a reason");
        return 0;
    }
    if (frames::readSketch(frames::writeSketch(sketch)) != sketch)
        broken("written and read back, the sketch changed");
    if (sketch.joints.size() <= 64) {
        const frames::Analysis a = frames::analyse(sketch);
        if (a.selfStress - a.mechanisms != a.counts.degree || a.selfStress < 0 || a.mechanisms < 0)
            broken("s - k is not the counting rule's degree");
    }
    return 0;
}
