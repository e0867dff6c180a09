#pragma once
#include <pthread.h>

namespace vantel
{
/** A recursive mutex with the priority-inheritance protocol, so that the audio thread, when it
    waits for a lock that a lower-priority thread holds, lends that thread its priority instead of
    being stalled behind unrelated work (std::recursive_mutex offers no such protocol). Meets the
    Lockable requirements, so std::lock_guard and std::unique_lock work with it. */
class PriorityInheritanceMutex
{
public:
    /** Creates the mutex; throws std::system_error when the system refuses. */
    PriorityInheritanceMutex();
    ~PriorityInheritanceMutex();
    PriorityInheritanceMutex (const PriorityInheritanceMutex&) = delete;
    PriorityInheritanceMutex& operator= (const PriorityInheritanceMutex&) = delete;

    void lock() noexcept { pthread_mutex_lock (&mutex); }
    bool try_lock() noexcept { return pthread_mutex_trylock (&mutex) == 0; }
    void unlock() noexcept { pthread_mutex_unlock (&mutex); }

private:
    pthread_mutex_t mutex;
};
} // namespace vantel
