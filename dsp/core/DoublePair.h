#pragma once
// Two doubles in one SSE2 register (GCC and Clang vector extension), for loops over two lanes
// or two partial sums that the compiler does not pair up by itself. Users keep a plain form for
// other compilers.
#include <cstring>

#if defined(__GNUC__)
namespace vantel
{
typedef double DoublePair __attribute__ ((vector_size (16)));

/** The pair of doubles at `p` (any alignment). */
inline DoublePair loadPair (const double* p) noexcept
{
    DoublePair x;
    std::memcpy (&x, p, sizeof (DoublePair));
    return x;
}
} // namespace vantel
#endif
