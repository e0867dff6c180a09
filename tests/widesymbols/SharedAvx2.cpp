/*
 * Defines `wideSum`, which doubles each of `N` values through this file's own `twice` and sums
 * them.
 */
#include "Shared.h"

namespace widefixture {

template <int N>
int wideSum(const int* values)
{
    int sum = 0;
    for (int i = 0; i < N; ++i)
        sum += twice(values[i]);
    return sum;
}

// This explicit instantiation matches the `extern template` declaration in Shared.h, so the
// baseline file's call to `wideSum<4>` links to this definition instead of instantiating its own.
template int wideSum<4>(const int* values);

}  // namespace widefixture
