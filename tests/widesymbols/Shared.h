#pragma once

// A small tree for the wide-symbol check: built without optimisation, both files emit their own
// out-of-line copy of `twice`, one of them compiled for AVX2. The check must name it, and must
// not name `wideSum`, which only the wide file defines and the baseline file calls on purpose.
namespace widefixture {

inline int twice(int x) { return x * 2; }

template <int N>
int wideSum(const int* values);

extern template int wideSum<4>(const int* values);

int baselineCall(const int* values);

}  // namespace widefixture
