// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a sketch's equilibrium matrix for the analysis benchmark's peers: a first line
// "rows columns entries", then one "row column value" line an entry, all zero-based.
#include "analysis.h"
#include "sketch_file.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: equilibrium_export SKETCH\n");
        return 2;
    }
    try {
        const frames::EquilibriumMatrix equilibrium =
            frames::equilibriumMatrixOf(frames::readSketchFile(argv[1]));
        const frames::SparseColumns &m = equilibrium.matrix;
        std::printf("%zu %zu %zu\n", m.rows, m.columns.size(), m.columns.entries());
        for (std::size_t c = 0; c < m.columns.size(); ++c) {
            for (const auto &[row, value] : m.columns[c])
                std::printf("%u %zu %lld\n", unsigned(row), c, static_cast<long long>(value));
        }
    } catch (const frames::SketchError &error) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
        return 2;
    }
    return 0;
}
