// SPDX-License-Identifier: GPL-3.0-or-later
// The exact verdict alone, as `frames --analyze` gave it before it explained: reads a sketch,
// finds its exact rank and writes "rank selfStress mechanisms". The analysis benchmark times
// the whole `frames --analyze` beside it.
#include "analysis.h"
#include "sketch_file.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: exact_verdict SKETCH\n");
        return 2;
    }
    try {
        const frames::Sketch sketch = frames::readSketchFile(argv[1]);
        const frames::Analysis a = frames::analyse(sketch);
        std::printf("%lld %lld %lld\n", static_cast<long long>(a.rank),
                    static_cast<long long>(a.selfStress), static_cast<long long>(a.mechanisms));
    } catch (const frames::SketchError &error) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
        return 2;
    } catch (const frames::TooLarge &error) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
        return 2;
    }
    return 0;
}
