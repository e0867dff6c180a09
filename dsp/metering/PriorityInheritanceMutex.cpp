/*
 * Builds and releases the pthread mutex behind the lock type. The constructor sets the recursive
 * type and then the priority-inheritance protocol on a temporary attribute object, and initialises
 * the mutex from it.
 */
#include "dsp/metering/PriorityInheritanceMutex.h"

#include <system_error>

namespace vantel
{
PriorityInheritanceMutex::PriorityInheritanceMutex()
{
    pthread_mutexattr_t attributes;
    int result = pthread_mutexattr_init (&attributes);
    if (result != 0)
        throw std::system_error (result, std::generic_category(), "mutex attributes");
    result = pthread_mutexattr_settype (&attributes, PTHREAD_MUTEX_RECURSIVE);
    if (result == 0)
        result = pthread_mutexattr_setprotocol (&attributes, PTHREAD_PRIO_INHERIT);
    if (result == 0)
        result = pthread_mutex_init (&mutex, &attributes);
    // Destroyed once the settings and the init have been tried, before any error is thrown; the
    // mutex does not depend on the attribute object afterwards.
    pthread_mutexattr_destroy (&attributes);
    if (result != 0)
        throw std::system_error (result, std::generic_category(), "recursive priority-inheritance mutex");
}

PriorityInheritanceMutex::~PriorityInheritanceMutex()
{
    pthread_mutex_destroy (&mutex);
}
} // namespace vantel
