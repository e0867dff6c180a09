#pragma once

#include "framework/processor/RemoteChannel.h"

/**
    The request side of a processor as seen by its editors or a remote channel: a small table of
    named entries and one message handler. Pure interface; `DataInterface` implements it.
*/
class AudioProcessorRemoteDSP
{
public:
    virtual ~AudioProcessorRemoteDSP() = default;

    /** The capacity reported to a channel. */
    virtual juce::int64 getCapacity() const = 0;
    /** Attaches a channel (null detaches). */
    virtual void setRemoteChannel (RemoteChannel* channel) = 0;
    /** Number of entries of the entry list. */
    virtual int getNumEntries() const = 0;
    /** Name of one entry. */
    virtual juce::String getEntryName (int entryIndex) const = 0;
    /** Value of one entry. */
    virtual float getEntryValue (int entryIndex) const = 0;
    /** Writes one entry. */
    virtual void setEntryValue (int entryIndex, float value) = 0;
    /** Answers one protocol message in place; false when the message is not understood. */
    virtual bool handleRequest (juce::int32& code, juce::var& payload) = 0;
    /** Text of an entry value. */
    virtual juce::String valueToString (int entryIndex, float value) const = 0;
    /** Entry value of a text. */
    virtual bool stringToValue (int entryIndex, const juce::String& text, float& value) const = 0;
    /** Index of a looked-up entry. */
    virtual int findEntry() const = 0;
    /** Flags of the entries. */
    virtual int getEntryFlags() const = 0;
};
