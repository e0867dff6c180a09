#include "dsp/metering/PriorityInheritanceMutex.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>

namespace
{
using vantel::PriorityInheritanceMutex;

// The owner may lock again (the loudness step runs under the lock that a query on the same
// thread may already hold); another thread is kept out until every lock is released.
TEST (PriorityInheritanceMutex, IsRecursiveAndExclusive)
{
    PriorityInheritanceMutex mutex;
    auto tryFromOtherThread = [&] {
        return std::async (std::launch::async, [&] {
            const bool taken = mutex.try_lock();
            if (taken)
                mutex.unlock();
            return taken;
        }).get();
    };

    {
        const std::lock_guard<PriorityInheritanceMutex> outer (mutex);
        {
            const std::lock_guard<PriorityInheritanceMutex> inner (mutex);
            EXPECT_TRUE (mutex.try_lock());
            mutex.unlock();
            EXPECT_FALSE (tryFromOtherThread());
        }
        EXPECT_FALSE (tryFromOtherThread());
    }
    EXPECT_TRUE (tryFromOtherThread());
}
} // namespace
