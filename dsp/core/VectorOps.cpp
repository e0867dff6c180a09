/*
 * Element-wise product, scalar product, sum and difference over count values, one at a time; each
 * dst[i] depends only on index i, so dst may be either source.
 */
#include "dsp/core/VectorOps.h"

namespace vantel::vec
{
void multiply (const double* a, const double* b, double* dst, std::size_t count) noexcept
{
    for (std::size_t i = 0; i < count; ++i)
        dst[i] = a[i] * b[i];
}

void multiplyScalar (const double* a, double scalar, double* dst, std::size_t count) noexcept
{
    for (std::size_t i = 0; i < count; ++i)
        dst[i] = a[i] * scalar;
}

void add (const double* a, const double* b, double* dst, std::size_t count) noexcept
{
    for (std::size_t i = 0; i < count; ++i)
        dst[i] = a[i] + b[i];
}

void subtract (const double* a, const double* b, double* dst, std::size_t count) noexcept
{
    for (std::size_t i = 0; i < count; ++i)
        dst[i] = a[i] - b[i];
}
} // namespace vantel::vec
