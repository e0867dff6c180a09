#pragma once

#include <ctime>

/**
    Processor time, for the bounds a test puts on work: what the code costs, not the wall-clock
    time a loaded machine happens to give it.
*/
namespace cpu_time
{
    inline double clockMs (clockid_t clock)
    {
        timespec t {};
        clock_gettime (clock, &t);
        return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
    }

    /** The processor time the calling thread has used, in milliseconds. */
    inline double threadMs() { return clockMs (CLOCK_THREAD_CPUTIME_ID); }

    /** The processor time every thread of the process has used, in milliseconds. */
    inline double processMs() { return clockMs (CLOCK_PROCESS_CPUTIME_ID); }

    /** How many times the bounds written for an optimised build are stretched in this one. A
        sanitizer checks every memory access and an unoptimised build does without inlining, each
        costing a few times the work; a bound still catches what it is there for, a cost that
        grows without limit (minutes, where a second is allowed). */
   #if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
    constexpr double buildFactor = 5.0;
   #elif ! defined (NDEBUG) && ! defined (__OPTIMIZE__)
    constexpr double buildFactor = 4.0;
   #else
    constexpr double buildFactor = 1.0;
   #endif

    /** A bound of `ms` in an optimised build, stretched for this build. */
    constexpr double bound (double ms) { return ms * buildFactor; }
}
