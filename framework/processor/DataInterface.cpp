/*
 * Keeps a table of values for a fixed set of data ids, along with the message protocol that fills
 * it. requestValue raises an id's atomic flag. receiveProcessorReplies turns each raised flag into
 * at most one stored value and sets that value's updated bit; the value is fetched directly under
 * the callback lock or taken from a remote reply. sendDirtyParameters sends the flagged ids, and
 * because it also clears every updated bit, isValueUpdated must be read before its next call.
 */
#include "framework/processor/DataInterface.h"

namespace
{
    /** Attempts of a control request over a refusing channel, one millisecond apart. */
    constexpr int controlSendAttempts = 100;
    constexpr int controlRetryPauseMs = 1;
}

// The lock is kept by pointer, so it must outlive this object.
DataInterface::DataInterface (const juce::CriticalSection& lockToUse)
    : lock (&lockToUse)
{
    for (auto& flag : requestFlags)
        flag.store (0);
}

juce::int64 DataInterface::getCapacity() const                { return capacity; }
void DataInterface::setRemoteChannel (RemoteChannel* channel) { remoteChannel = channel; }
int DataInterface::getNumEntries() const                      { return entries.size(); }
juce::String DataInterface::getEntryName (int entryIndex) const { return entries[entryIndex]; }
float DataInterface::getEntryValue (int) const                { return 0.0f; }
void DataInterface::setEntryValue (int, float)                {}
int DataInterface::findEntry() const                          { return -1; }
int DataInterface::getEntryFlags() const                      { return 0; }

juce::String DataInterface::valueToString (int, float value) const
{
    return juce::String ((double) value);
}

bool DataInterface::stringToValue (int, const juce::String& text, float& value) const
{
    auto characters = text.getCharPointer();
    // Reads the number at the start of the text and returns true whatever the text holds.
    value = (float) juce::CharacterFunctions::readDoubleValue (characters);
    return true;
}

juce::var DataInterface::handleParameterRequest (int) { return {}; }
void DataInterface::handleControlRequest (int, const juce::var&) {}

bool DataInterface::handleRequest (juce::int32& code, juce::var& payload)
{
    // Example: payload [3, "x", 5] becomes replyCode with [3, value of 3, 5, value of 5], and the
    // string gets no pair.
    if (code == requestCode && payload.isArray())
    {
        juce::Array<juce::var> reply;
        reply.ensureStorageAllocated (2 * payload.size());

        for (const auto& element : *payload.getArray())
        {
            if (! element.isInt())
                continue;

            const int id = (int) element;
            reply.add (id);
            reply.add (handleParameterRequest (id));
        }

        code = replyCode;
        payload = std::move (reply);
        return true;
    }

    if (code == controlCode && payload.isArray() && payload.size() == 2 && payload[0].isInt())
    {
        handleControlRequest ((int) payload[0], payload[1]);
        code = 0;
        payload = juce::var();
        return true;
    }

    return false;
}

void DataInterface::requestValue (int dataId)
{
    if (! isValidId (dataId))
        return;

    // Ids 0 to 21 map to bits of the 32-bit mask. The bit is cleared before the flag is raised, so
    // the value stored for this request marks it anew.
    updatedBits.fetch_and (~(1u << dataId));
    requestFlags[(size_t) dataId].exchange (1);
}

bool DataInterface::isValueUpdated (int dataId) const
{
    return isValidId (dataId) && (updatedBits.load() & (1u << dataId)) != 0;
}

juce::var DataInterface::getValue (int dataId) const
{
    return isValidId (dataId) ? values[(size_t) dataId] : juce::var();
}

bool DataInterface::anyRequestPending() const noexcept
{
    for (const auto& flag : requestFlags)
        if (flag.load() != 0)
            return true;

    return false;
}

bool DataInterface::takeRequest (int dataId) noexcept
{
    juce::int32 expected = 1;
    // Only a flag still at 1 is consumed, so one request yields at most one stored value. There is
    // no range check here, so callers must pass ids within the table.
    return requestFlags[(size_t) dataId].compare_exchange_strong (expected, 0);
}

void DataInterface::storeValue (int dataId, const juce::var& value)
{
    // A void answer keeps the previous value and leaves the updated bit clear, even though the
    // caller has already consumed the request.
    if (value.isVoid())
        return;

    values[(size_t) dataId] = value;
    updatedBits.fetch_or (1u << dataId);
}

bool receiveProcessorReplies (DataInterface& data)
{
    if (data.remoteChannel == nullptr)
    {
        if (! data.anyRequestPending())
            return true;

        // All fetches run with the callback lock held, so none of them overlaps a block processed
        // under it.
        const juce::ScopedLock sl (*data.lock);

        for (int id = 0; id < DataInterface::numDataIds; ++id)
            if (data.takeRequest (id))
                data.storeValue (id, data.handleParameterRequest (id));

        return true;
    }

    juce::int32 code = 0;
    juce::var payload;

    if (! data.remoteChannel->receive (code, payload))
        return false;

    if (code == DataInterface::replyCode && payload.isArray() && payload.size() >= 2)
    {
        const juce::ScopedLock sl (data.valueLock);

        // Pairs are read while two elements remain: with 5 elements, the pairs start at 0 and 2,
        // and element 4 is ignored.
        for (int i = 0; i + 1 < payload.size(); i += 2)
        {
            const auto& id = payload[i];

            // A reply comes from outside: an id the table has no room for is dropped.
            if (! id.isInt() || ! DataInterface::isValidId ((int) id))
                continue;

            // An id that is not currently requested takes no value.
            if (data.takeRequest ((int) id))
                data.storeValue ((int) id, payload[i + 1]);
        }
    }

    return true;
}

void sendDirtyParameters (DataInterface& data)
{
    data.updatedBits.store (0);

    if (data.remoteChannel == nullptr || ! data.anyRequestPending())
        return;

    juce::Array<juce::var> ids;

    for (int id = 0; id < DataInterface::numDataIds; ++id)
        if (data.requestFlags[(size_t) id].load() != 0)
            ids.add (id);

    // Flags stay raised after sending, so an unanswered id is sent again on each call until a
    // reply consumes it.
    data.remoteChannel->send (DataInterface::requestCode, std::move (ids));
}

void sendProcessorRequest (DataInterface& data, int requestKind, const juce::var& argument)
{
    if (data.remoteChannel == nullptr)
    {
        const juce::ScopedLock sl (*data.lock);
        data.handleControlRequest (requestKind, argument);
        return;
    }

    const juce::var message (juce::Array<juce::var> { requestKind, argument });

    // Makes up to 100 attempts, one millisecond apart; if every attempt is refused, the request is
    // dropped.
    for (int attempt = 0; attempt < controlSendAttempts; ++attempt)
    {
        if (data.remoteChannel->send (DataInterface::controlCode, message))
            return;

        juce::Thread::sleep (controlRetryPauseMs);
        // One incoming message is taken between attempts, so replies keep being stored while the
        // send waits.
        receiveProcessorReplies (data);
    }
}
