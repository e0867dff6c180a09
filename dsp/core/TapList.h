#pragma once
#include <cstdint>

namespace vantel
{
/** An owned list of filter taps in a zero-filled, 16-byte aligned block whose length is rounded
    up to a multiple of 8, so that dot products unrolled by four may read past `count`. */
struct TapList
{
    double* taps = nullptr;
    uint32_t count = 0;

    TapList() = default;
    ~TapList();
    TapList (const TapList&) = delete;
    TapList& operator= (const TapList&) = delete;
    TapList (TapList&& other) noexcept;
    TapList& operator= (TapList&& other) noexcept;

    /** Replaces the storage with `newCount` zeroed taps. */
    void allocate (uint32_t newCount);

    /** Replaces the storage with every one of `count` taps (rounded up to 4, the rest zero)
        written twice in a row: the layout of the wide stereo kernels. */
    void allocateDoubled (const double* source, uint32_t count);
};
} // namespace vantel
