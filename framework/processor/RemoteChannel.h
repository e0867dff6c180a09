#pragma once

#include <juce_core/juce_core.h>

/**
    A transport that carries data-interface requests and replies as messages instead of direct
    calls. Nothing in this plug-in attaches one; the data interface takes its direct path while
    none is set.
*/
class RemoteChannel
{
public:
    virtual ~RemoteChannel() = default;

    /** Offers one message; true when it was accepted. */
    virtual bool send (juce::int32 code, const juce::var& payload) = 0;

    /** Delivers one waiting message; false when there was none. */
    virtual bool receive (juce::int32& code, juce::var& payload) = 0;
};
