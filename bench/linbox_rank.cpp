// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis benchmark's peer: LinBox's sparse elimination modulo a prime on a matrix written
// by equilibrium_export. Prints the rank.
#include <givaro/modular.h>
#include <linbox/matrix/sparse-matrix.h>
#include <linbox/solutions/rank.h>

#include <cstdio>

int main(int argc, char *argv[])
{
    using Field = Givaro::Modular<double>;
    const Field field(67108859); // the largest prime below 2^26 that Modular<double> takes
    std::FILE *file = argc == 2 ? std::fopen(argv[1], "r") : nullptr;
    std::size_t rows = 0, columns = 0, entries = 0;
    if (!file || std::fscanf(file, "%zu %zu %zu", &rows, &columns, &entries) != 3) {
        std::fprintf(stderr, "usage: linbox_rank MATRIX\n");
        return 2;
    }
    LinBox::SparseMatrix<Field, LinBox::SparseMatrixFormat::SparseSeq> matrix(field, rows, columns);
    for (std::size_t k = 0; k < entries; ++k) {
        std::size_t row = 0, column = 0;
        long long value = 0;
        if (std::fscanf(file, "%zu %zu %lld", &row, &column, &value) != 3)
            return 2;
        Field::Element element;
        field.init(element, double(value));
        matrix.setEntry(row, column, element);
    }
    std::size_t rank = 0;
    LinBox::rank(rank, matrix, LinBox::Method::SparseElimination());
    std::printf("%zu\n", rank);
    return 0;
}
