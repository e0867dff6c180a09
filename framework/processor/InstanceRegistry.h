#pragma once

#include <juce_core/juce_core.h>

#include <set>

class OrvaneAudioProcessor;

/**
    The process-wide set of live processor instances and its lock. Instance names are compared
    and assigned under the lock, and the set tells the processor base when the last instance of
    the process goes away.
*/
class InstanceRegistry
{
public:
    /** The registry's lock (recursive, so naming may re-enter itself). */
    static juce::CriticalSection& getLock();

    /** The live instances; read and changed only under the lock. */
    static std::set<OrvaneAudioProcessor*>& getInstances();

    /** Inserts an instance (at the end of its construction). */
    static void add (OrvaneAudioProcessor& instance);

    /** Removes an instance (at the start of its destruction); true when it was the last. Call with
        the lock held when the caller has more to do before another instance may appear. */
    static bool remove (OrvaneAudioProcessor& instance);
};
