// The change path: how flagged parameter values reach the engine and the host.
#include "framework/processor/OrvaneAudioProcessor.h"

#include "framework/processor/OrvaneAudioProcessorParameter.h"
#include "framework/processor/ReaperApi.h"

namespace
{
    /** The round-robin frame counter restarts here, long before it could overflow. */
    constexpr int refreshCounterLimit = 1000000000;
    /** Passes of one dispatch: a dispatch may flag lower indices, which the next pass takes. */
    constexpr int dispatchPasses = 3;
}

int OrvaneAudioProcessor::getHostIndex (int parameterIndex) const
{
    if (parameterIndex < 0 || parameterIndex >= getParameterCount())
        return -1;

    return stateController.hostOrderSet ? stateController.hostOrderInverse[(size_t) parameterIndex] : parameterIndex;
}

bool OrvaneAudioProcessor::isAudioRunning() const
{
    if (reaperApi != nullptr && ::reaperApi::Audio_IsRunning != nullptr)
        return ::reaperApi::as<int()> (::reaperApi::Audio_IsRunning)() != 0;

    return prepared.load();
}

void OrvaneAudioProcessor::applyUrgentParameters()
{
    for (const int index : urgentParameters)
        if (parameterAt (index).testAndClearChangeFlag (Parameter::engineChange))
            parameterChanged (index);
}

void OrvaneAudioProcessor::applyChangedParameters()
{
    if (getRemoteChannel() != nullptr)
        return;

    applyUrgentParameters();

    const int count = getParameterCount();
    const int blockSize = getBlockSize();

    // While audio runs, at most one parameter per 32 frames of the announced block reaches the
    // engine; the rest follow in later blocks and through the round-robin refresh.
    int budget = count;
    if (blockSize >= framesPerDispatch && isAudioRunning())
        budget = blockSize / framesPerDispatch;

    int applied = 0;

    for (int pass = 0; pass < dispatchPasses; ++pass)
    {
        bool anyApplied = false;

        for (int i = 0; i < count; ++i)
        {
            if (! parameterAt (i).testAndClearChangeFlag (Parameter::engineChange))
                continue;

            parameterChanged (i);
            anyApplied = true;

            if (++applied >= budget)
                return;
        }

        if (! anyApplied)
            return;
    }
}

void OrvaneAudioProcessor::refreshNextParameter (int frames)
{
    applyUrgentParameters();

    refreshCounter += juce::jmax (0, frames);
    if (refreshCounter > refreshCounterLimit)
        refreshCounter = 0;

    const int count = getParameterCount();
    if (count < 1)
        return;

    const int index = (refreshCounter / framesPerDispatch) % count;

    if (parameterAt (index).testAndClearChangeFlag (Parameter::engineChange))
        parameterChanged (index);
}

void OrvaneAudioProcessor::tryApplyChangedParameters()
{
    const juce::ScopedTryLock tryLock (getCallbackLock());

    if (tryLock.isLocked())
        applyChangedParameters();
}

void OrvaneAudioProcessor::setParameterFromGui (int index, float normalisedValue)
{
    const float before = parameterAt (index).getNormalisedValue();
    stateController.setParameterWithUndo (index, normalisedValue);
    const bool changed = parameterAt (index).getNormalisedValue() != before;

    if (getRemoteChannel() == nullptr)
        tryApplyChangedParameters();

    // Tell the host without writing through the host object: its setValue applies host writes.
    const int hostIndex = getHostIndex (index);
    if (hostIndex >= 0)
        hostParameters[(size_t) hostIndex]->sendValueChangedMessageToListeners (normalisedValue);

    parameterAt (index).testAndClearChangeFlag (Parameter::hostChange);

    if (hostIndex < 0 || ! changed)
        return;

    // A drag reports its edit once, at its end; a click on a toggle or a chosen item is one edit.
    if (stateController.touched[(size_t) index])
        editedInGesture[(size_t) index] = true;
    else
        reportEditToHost();
}

void OrvaneAudioProcessor::beginEditorGesture (int index)
{
    beginHostGesture (hostParameters, getHostIndex (index));
    stateController.beginGesture (index);
}

void OrvaneAudioProcessor::endEditorGesture (int index)
{
    stateController.endGesture (index);
    endHostGesture (hostParameters, getHostIndex (index));

    if (index < 0 || index >= (int) editedInGesture.size() || ! editedInGesture[(size_t) index])
        return;

    editedInGesture[(size_t) index] = false;
    reportEditToHost();
}

void OrvaneAudioProcessor::reportEditToHost()
{
    // An LV2 host takes the values the plug-in sends as a refresh of its display, and marks its
    // session modified only on a "state changed" notice: without one, a user's edit in the editor
    // was lost when the host quit without asking. JUCE's wrapper sends the notice with its next
    // block, after the values. A VST3 host counts the edits it records as changes already.
    if (wrapperType == wrapperType_LV2)
        updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
}

void OrvaneAudioProcessor::flushParameterChangesToHost()
{
    {
        const juce::ScopedLock sl (getCallbackLock());
        applyUrgentParameters();
    }

    for (int i = 0; i < getParameterCount(); ++i)
    {
        auto& p = parameterAt (i);

        if (! p.testAndClearChangeFlag (Parameter::hostChange))
            continue;

        // A host records and forwards an edit only inside a gesture (VST3 requires one around
        // every performEdit), so each change is one gesture of its own, unless the user's own
        // drag of the control holds one open. The value goes to the listeners alone: the host
        // object's setValue would apply it a second time.
        auto* hostParameter = hostParameters[(size_t) getHostIndex (i)];
        const bool ownGesture = ! stateController.touched[(size_t) i];

        if (ownGesture)
            hostParameter->beginChangeGesture();

        hostParameter->sendValueChangedMessageToListeners (p.getNormalisedValue());

        if (ownGesture)
            hostParameter->endChangeGesture();
    }
}

void OrvaneAudioProcessor::reportRestoredValuesToListeners()
{
    for (int i = 0; i < getParameterCount(); ++i)
    {
        const auto& p = parameterAt (i);

        if (p.isChangeFlagSet (Parameter::hostChange))
            hostParameters[(size_t) getHostIndex (i)]->sendValueChangedMessageToListeners (p.getNormalisedValue());
    }
}

bool OrvaneAudioProcessor::takeProgramChangeForHost()
{
    const juce::ScopedLock sl (stateController.lock);
    const int current = stateController.paramManager->currentSlot;
    const bool changed = current != programHeldByHost;
    programHeldByHost = current;
    return changed;
}

void OrvaneAudioProcessor::notifyHostOfStateChange()
{
    reportStateToHost (true);
}

void OrvaneAudioProcessor::reportStateToHost (bool stateChanged)
{
    ++hostAnnouncement->stateReports;
    tryApplyChangedParameters();

    // A program the host selected or restored itself is no change to report. Reported, JUCE's
    // VST3 wrapper compares it with its program parameter, which the host's call sets only after
    // ours returns: this report, run meanwhile on the wrapper's own message thread, finds the old
    // value and sends the host's selection back as an edit of its own, from that thread, and a
    // host that applies it later selects that program again over any it selected since.
    updateHostDisplay (ChangeDetails().withProgramChanged (takeProgramChangeForHost()).withNonParameterStateChanged (stateChanged));
}

void OrvaneAudioProcessor::announceChangesToHost()
{
    hostAnnouncement->hostHoldsState = false;
    postAnnouncement();
}

void OrvaneAudioProcessor::announceRestoredStateToHost()
{
    // A change made before the restore is gone with it: the host holds the restored state.
    hostAnnouncement->hostHoldsState = true;
    postAnnouncement();
}

void OrvaneAudioProcessor::postAnnouncement()
{
    auto& announcement = *hostAnnouncement;
    announcement.stateReportsWhenPosted = announcement.stateReports.load();

    // Several posts before the message thread runs are one; a post that finds no message loop
    // leaves the next announcement free to try again.
    if (! announcement.pending.exchange (true) && ! announcement.post())
        announcement.pending = false;
}

void OrvaneAudioProcessor::stopAnnouncingToHost()
{
    auto& announcement = *hostAnnouncement;
    announcement.pending = false;
    const juce::ScopedLock sl (announcement.lock);
    announcement.processor = nullptr;
}

void OrvaneAudioProcessor::HostAnnouncement::messageCallback()
{
    if (! pending.exchange (false))
        return;

    // The host may destroy the instance on its own thread while this runs on the message thread:
    // its destructor waits here for an announcement under way, and one that starts after it has
    // passed finds no processor.
    const juce::ScopedLock sl (lock);

    if (processor == nullptr)
        return;

    processor->flushParameterChangesToHost();

    // An editor that made the change has told the host of the new state itself meanwhile.
    // A restore with nothing after it is no change of the host's state. Its values still went to
    // the host above, and the program report still tells a host of a program it does not hold.
    if (stateReports == stateReportsWhenPosted)
        processor->reportStateToHost (! hostHoldsState);
}

void OrvaneAudioProcessor::beginHostGesture (const std::vector<OrvaneAudioProcessorParameter*>& parameters, int index)
{
    if (index >= 0 && index < (int) parameters.size())
        parameters[(size_t) index]->beginChangeGesture();
}

void OrvaneAudioProcessor::endHostGesture (const std::vector<OrvaneAudioProcessorParameter*>& parameters, int index)
{
    if (index >= 0 && index < (int) parameters.size())
        parameters[(size_t) index]->endChangeGesture();
}
