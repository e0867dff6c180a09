#pragma once

#include "framework/processor/AudioProcessorRemoteDSP.h"

#include <array>
#include <atomic>

/**
    How an editor obtains engine values without reading the engine while the audio thread changes
    it: the editor marks the data ids it wants, and once per refresh tick the values of all marked
    ids are fetched together, under the processor's callback lock, into a table of `juce::var`
    values that the editor then reads at leisure. Control requests (such as resetting a
    measurement) travel the same way.

    The product gives the ids their meaning through `handleParameterRequest` and
    `handleControlRequest`; this class supplies the table, the flags, the locking and the message
    protocol of a remote channel.
*/
class DataInterface : public AudioProcessorRemoteDSP
{
public:
    /** Number of data ids (0 .. numDataIds - 1) the table has room for. */
    static constexpr int numDataIds = 22;
    /** Capacity reported to a channel. */
    static constexpr juce::int64 defaultCapacity = 8192;

    /** Message codes of the protocol, four characters with the first in the top byte. */
    static constexpr juce::int32 requestCode = 0x72657130;   ///< "req0": array of data ids
    static constexpr juce::int32 replyCode   = 0x72657030;   ///< "rep0": pairs of id and value
    static constexpr juce::int32 controlCode = 0x63747230;   ///< "ctr0": [request kind, argument]

    /** The lock is held while values are fetched and control requests run (the processor's
        callback lock). */
    explicit DataInterface (const juce::CriticalSection& lockToUse);
    ~DataInterface() override = default;

    juce::int64 getCapacity() const override;
    void setRemoteChannel (RemoteChannel* channel) override;
    int getNumEntries() const override;
    juce::String getEntryName (int entryIndex) const override;
    float getEntryValue (int entryIndex) const override;
    void setEntryValue (int entryIndex, float value) override;
    bool handleRequest (juce::int32& code, juce::var& payload) override;
    juce::String valueToString (int entryIndex, float value) const override;
    bool stringToValue (int entryIndex, const juce::String& text, float& value) const override;
    int findEntry() const override;
    int getEntryFlags() const override;

    /** The value of one data id; void here, the product answers its ids. Runs with the callback
        lock held. */
    virtual juce::var handleParameterRequest (int dataId);
    /** Performs one control request; nothing here. Runs with the callback lock held. */
    virtual void handleControlRequest (int requestKind, const juce::var& argument);

    /** Marks an id for the next fetch and clears its updated bit. Ids outside the table are
        ignored. */
    void requestValue (int dataId);
    /** True when the id received a new value since the bits were last cleared. */
    bool isValueUpdated (int dataId) const;
    /** The last fetched value of an id; void for ids outside the table. */
    juce::var getValue (int dataId) const;

    /** The attached channel, null when none. */
    RemoteChannel* getRemoteChannel() const noexcept { return remoteChannel; }

private:
    friend bool receiveProcessorReplies (DataInterface&);
    friend void sendDirtyParameters (DataInterface&);
    friend void sendProcessorRequest (DataInterface&, int, const juce::var&);

    static bool isValidId (int dataId) noexcept { return dataId >= 0 && dataId < numDataIds; }
    bool anyRequestPending() const noexcept;
    /** Consumes the request of an id; true when it was set. */
    bool takeRequest (int dataId) noexcept;
    /** Stores a fetched value unless it is void. */
    void storeValue (int dataId, const juce::var& value);

    const juce::CriticalSection* lock;
    std::array<juce::var, numDataIds> values;
    std::array<std::atomic<juce::int32>, numDataIds> requestFlags {};
    std::atomic<juce::uint32> updatedBits { 0 };
    juce::CriticalSection valueLock;
    RemoteChannel* remoteChannel = nullptr;
    juce::int64 capacity = defaultCapacity;
    juce::StringArray entries;

    JUCE_DECLARE_NON_COPYABLE (DataInterface)
};

/** Fetches every requested value (direct path: under the callback lock, only when something is
    requested). False only when a remote channel had nothing to deliver. */
bool receiveProcessorReplies (DataInterface& dataInterface);

/** Clears every updated bit; with a remote channel also sends the requested ids. */
void sendDirtyParameters (DataInterface& dataInterface);

/** Performs a control request: directly under the callback lock, or over the remote channel
    with a bounded number of retries. */
void sendProcessorRequest (DataInterface& dataInterface, int requestKind, const juce::var& argument);
