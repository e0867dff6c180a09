/*
 * Baseline-compiled caller of the inline `twice` and of the wide file's `wideSum<4>`.
 */
#include "Shared.h"

namespace widefixture {

int baselineCall(const int* values) { return twice(values[0]) + wideSum<4>(values); }

}  // namespace widefixture
