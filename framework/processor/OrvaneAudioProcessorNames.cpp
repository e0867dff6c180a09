// Instance names: unique among the live instances of the process.
#include "framework/processor/OrvaneAudioProcessor.h"

#include "framework/processor/InstanceRegistry.h"
#include "framework/processor/ReaperApi.h"

namespace
{
    /** Numbers tried for a name in unique mode. */
    constexpr int maxNameNumber = 999;

    /** True when a live instance other than self carries exactly that name (registry lock held). */
    bool isTakenByOther (const OrvaneAudioProcessor& self, const juce::String& name)
    {
        for (auto* other : InstanceRegistry::getInstances())
            if (other != &self && other->getInstanceName() == name)
                return true;

        return false;
    }
}

juce::String OrvaneAudioProcessor::getInstanceName() const
{
    // Copying a juce::String only takes a reference, so the read is short; the lock keeps a
    // rename on another thread from freeing the text while it is copied.
    const juce::SpinLock::ScopedLockType sl (instanceNameLock);
    return instanceName;
}

bool OrvaneAudioProcessor::isInstanceNameDerived() const
{
    const juce::SpinLock::ScopedLockType sl (instanceNameLock);
    return instanceNameIsDerived;
}

void OrvaneAudioProcessor::setInstanceName (const juce::String& name, bool derived)
{
    juce::String previous;   // released outside the spin lock
    {
        const juce::SpinLock::ScopedLockType sl (instanceNameLock);
        previous = std::exchange (instanceName, name);
        instanceNameIsDerived = derived;
    }
}

bool OrvaneAudioProcessor::isInstanceNameInUse (const juce::String& name)
{
    const juce::ScopedLock sl (InstanceRegistry::getLock());

    for (auto* instance : InstanceRegistry::getInstances())
        if (instance->getInstanceName() == name)
            return true;

    return false;
}

void OrvaneAudioProcessor::assignNumberedName (const juce::String& base)
{
    const juce::String root = base.isNotEmpty() ? base : productInfo.name;

    for (int n = 1; n <= maxNameNumber; ++n)
    {
        const auto candidate = root + " (" + juce::String (n) + ")";

        if (! isTakenByOther (*this, candidate))
        {
            setInstanceName (candidate, base.isEmpty());
            return;
        }
    }
}

void OrvaneAudioProcessor::makeUniqueInstanceName (const juce::String& base, bool unique)
{
    const juce::ScopedLock sl (InstanceRegistry::getLock());

    if (unique)
    {
        assignNumberedName (base);
        return;
    }

    if (! isTakenByOther (*this, base))
    {
        setInstanceName (base, false);
        return;
    }

    // A typed name that another instance carries gets a free number instead of its own
    // trailing one ("Mix 2" -> "Mix (1)"); without a trailing number the request is ignored.
    if (base.isEmpty() || ! juce::CharacterFunctions::isDigit (base.getLastCharacter()) || ! base.containsChar (' '))
        return;

    assignNumberedName (base.upToLastOccurrenceOf (" ", false, false));
}

void OrvaneAudioProcessor::updateInstanceName()
{
    if (reaperApi == nullptr || ! isInstanceNameDerived())
        return;

    const auto quoted = [this] (const juce::String& text)
    {
        return productInfo.name + " \"" + text + "\"";
    };

    if (::reaperApi::GetTakeName != nullptr)
    {
        if (auto* take = reaperApi->getParent (juce::ReaperExtensions::takeParent))
        {
            const char* name = ::reaperApi::as<const char* (void*)> (::reaperApi::GetTakeName) (take);
            const auto text = juce::String::fromUTF8 (name != nullptr ? name : "");

            if (text.isNotEmpty())
                makeUniqueInstanceName (quoted (text), true);
        }

        return;
    }

    if (::reaperApi::GetSetMediaTrackInfo_String != nullptr)
    {
        auto* track = reaperApi->getParent (juce::ReaperExtensions::trackParent);
        char buffer[::reaperApi::trackNameBufferSize] = {};

        using TrackInfo = bool (void*, const char*, char*, bool);
        if (::reaperApi::as<TrackInfo> (::reaperApi::GetSetMediaTrackInfo_String) (track, "P_NAME", buffer, false))
        {
            buffer[sizeof (buffer) - 1] = 0;
            const auto text = juce::String::fromUTF8 (buffer);

            if (text.isNotEmpty())
                makeUniqueInstanceName (quoted (text), true);
        }
    }
}
