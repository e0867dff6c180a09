#pragma once
#include <cstddef>

// Element-wise operations on double arrays, used on interleaved blocks (2n values for n stereo
// frames). Plain loops that the compiler vectorises; dst may alias either source.
namespace vantel::vec
{
/** dst[i] = a[i] * b[i] */
void multiply (const double* a, const double* b, double* dst, std::size_t count) noexcept;
/** dst[i] = a[i] * scalar */
void multiplyScalar (const double* a, double scalar, double* dst, std::size_t count) noexcept;
/** dst[i] = a[i] + b[i] */
void add (const double* a, const double* b, double* dst, std::size_t count) noexcept;
/** dst[i] = a[i] - b[i] */
void subtract (const double* a, const double* b, double* dst, std::size_t count) noexcept;
} // namespace vantel::vec
