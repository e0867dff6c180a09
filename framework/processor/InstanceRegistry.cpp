/*
 * Keeps the process-wide set of live processor instances behind one lock, with both the set and
 * the lock built on first use.
 */
#include "framework/processor/InstanceRegistry.h"

juce::CriticalSection& InstanceRegistry::getLock()
{
    static juce::CriticalSection lock;
    return lock;
}

std::set<OrvaneAudioProcessor*>& InstanceRegistry::getInstances()
{
    static std::set<OrvaneAudioProcessor*> instances;
    return instances;
}

void InstanceRegistry::add (OrvaneAudioProcessor& instance)
{
    const juce::ScopedLock sl (getLock());
    getInstances().insert (&instance);
}

bool InstanceRegistry::remove (OrvaneAudioProcessor& instance)
{
    const juce::ScopedLock sl (getLock());
    getInstances().erase (&instance);
    // Emptiness is tested before the lock is released, so no instance can register in between.
    return getInstances().empty();
}
