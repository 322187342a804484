// SPDX-License-Identifier: GPL-3.0-or-later
#include "surd_sign.h"

#include "amount.h"

#include <gmpxx.h>

namespace frames {

int signOf(const Surd &value)
{
    if (value.rational())
        return sgn(value.rationalPart());
    // Most sums are far enough from zero for their enclosure in long doubles to tell.
    const Interval near = enclosureOf(value);
    if (near.lo() > 0)
        return 1;
    if (near.hi() < 0)
        return -1;
    for (unsigned long bits = 64;; bits *= 2) {
        // √d lies in [s, s + 1) / 2^bits, s the integer root of d · 4^bits.
        mpq_class lo = 0, hi = 0;
        for (const auto &[d, q] : value.terms()) {
            if (d == 1) {
                lo += q;
                hi += q;
                continue;
            }
            mpz_class scaled = mpz_class(static_cast<long>(d)) << (2 * bits), s;
            mpz_sqrt(s.get_mpz_t(), scaled.get_mpz_t());
            mpq_class below(s), above(s + 1);
            mpz_mul_2exp(below.get_den_mpz_t(), below.get_den_mpz_t(), bits);
            mpz_mul_2exp(above.get_den_mpz_t(), above.get_den_mpz_t(), bits);
            below.canonicalize();
            above.canonicalize();
            if (q > 0) {
                lo += q * below;
                hi += q * above;
            } else {
                lo += q * above;
                hi += q * below;
            }
        }
        if (lo > 0)
            return 1;
        if (hi < 0)
            return -1;
    }
}

} // namespace frames
