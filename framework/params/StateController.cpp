/*
 * Serialises parameter, history, preset and A/B changes on one re-entrant controller lock and
 * keeps the flags the editor polls: historyChanged, abEqual and presetModified. Most user steps
 * run in one order: startRecording flags and decides, the recorder stores what undo needs, the
 * preset library or A/B object changes the state, and then the flags are recomputed or set.
 * Touched marks let a gesture record a single entry at its start. A ChangeAnnouncement, where one
 * is used, is declared before the lock, so it is destroyed after the lock is released.
 */
#include "framework/params/StateController.h"

#include "framework/params/ConfigFile.h"

#include <algorithm>

// c is called here for the history's start time and then moved into recorder, so history must stay
// declared before recorder.
StateController::StateController (std::unique_ptr<ParamManager> manager, const juce::String& name, Clock c)
    : paramManager (std::move (manager)),
      fileName (name),
      touched ((size_t) paramManager->size(), false),
      history (paramManager->size(), c ? c() : juce::Time::getMillisecondCounter()),
      settings (name),
      presets (*paramManager, name),
      ab (*paramManager),
      recorder (*paramManager, history, presets, ab, std::move (c))
{
    // The names are listed before the stored default is read, and the listing records the
    // stored-presets generation, so followStoredPresets does not list again at once.
    listStoredPresets();
    startFromStoredDefault();
}

StateController::~StateController() = default;

//==================================================================================================
// Parameters and gestures

void StateController::setParameterWithUndo (int index, float value)
{
    const juce::ScopedLock sl (lock);

    if (! isValidParameter (index))
        return;

    auto* p = paramManager->get (index);
    // A parameter inside a gesture is skipped because beginGesture already recorded its old value.
    // An unchanged value or a noUndo parameter records nothing, but the value is still set and
    // both flags below are set regardless.
    const bool considered = ! touched[(size_t) index] && recordingEnabled
                         && (p->getFlags() & Parameter::noUndo) == 0
                         && p->getNormalisedValue() != value;

    // The recorder may merge this change into the newest entry; historyChanged is set only when it
    // reports true.
    if (considered && recorder.recordOrMergeParameterChange (index, p->getNormalisedValue()))
        historyChanged = true;

    p->setNormalisedValue (true, Parameter::allConsumers, value);
    abEqual = false;
    presetModified = true;
}

void StateController::beginGesture (int index)
{
    const juce::ScopedLock sl (lock);

    if (! isValidParameter (index))
        return;

    const auto* p = paramManager->get (index);

    if (recordingEnabled && (p->getFlags() & Parameter::noUndo) == 0)
    {
        // Recorded unmerged at every gesture start, so the entry holds the value from before the
        // drag.
        recordParameterChange (index, p->getNormalisedValue());
        historyChanged = true;
    }

    touched[(size_t) index] = true;
}

void StateController::endGesture (int index)
{
    const juce::ScopedLock sl (lock);

    if (! isValidParameter (index))
        return;

    const auto* p = paramManager->get (index);

    if (recordingEnabled && history.canUndo() && (p->getFlags() & Parameter::noUndo) == 0)
    {
        const auto& newest = history.undoEntry();

        // A gesture that ends where it began, say 0.4 to 0.7 and back to 0.4, finds its own entry
        // newest with oldValue 0.4 and removes it, leaving no step to undo.
        if (newest.kind == parameterChange && newest.parameterIndex == index
            && newest.oldValue == p->getNormalisedValue())
        {
            popHistoryEntry();
            abEqual = paramManager->isLiveEqualToInactiveRecord();
            historyChanged = true;
        }
    }

    touched[(size_t) index] = false;
}

void StateController::applyParameterList (const std::vector<std::pair<int, float>>& changes)
{
    const ChangeAnnouncement announcement { *this };
    const juce::ScopedLock sl (lock);

    for (const auto& [index, value] : changes)
        setParameterWithUndo (index, value);
}

void StateController::applyParameterListAsOneChange (const std::vector<std::pair<int, float>>& changes)
{
    const juce::ScopedLock sl (lock);

    // Only valid indices whose value really differs count: a list such as {(3, 0.5)} with
    // parameter 3 already at 0.5 returns without a history entry.
    const bool changesSomething = std::any_of (changes.begin(), changes.end(), [this] (const auto& change)
    {
        return isValidParameter (change.first) && paramManager->get (change.first)->getNormalisedValue() != change.second;
    });

    if (! changesSomething)
        return;

    // One entry of the whole live state, so one undo takes back every value together rather than
    // as many entries as the merge window happens to leave.
    if (startRecording())
        recorder.recordCurrentPresetValues();

    // With recording off, no setParameterWithUndo call below adds an entry of its own. The
    // previous setting is restored afterwards, so a caller that had recording off keeps it off.
    const bool wasRecording = recordingEnabled;
    recordingEnabled = false;
    applyParameterList (changes);
    recordingEnabled = wasRecording;
}

//==================================================================================================
// History

void StateController::pushHistoryEntry (const HistoryEntry& entry)
{
    recorder.pushHistoryEntry (entry);
}

void StateController::popHistoryEntry()
{
    recorder.popHistoryEntry();
}

void StateController::recordParameterChange (int index, float oldValue)
{
    recorder.recordParameterChange (index, oldValue);
}

void StateController::recordPresetChange (int slot)
{
    recorder.recordPresetChange (slot);
}

void StateController::recordPresetValues (const juce::String& presetName, const std::vector<double>& values,
                                          const std::map<juce::String, juce::String>& extraAttributes)
{
    recorder.recordPresetValues (presetName, values, extraAttributes);
}

void StateController::recordABSelection (juce::uint8 activeRecord)
{
    recorder.recordABSelection (activeRecord);
}

bool StateController::startRecording()
{
    // Marks the history changed only when an entry will be recorded; callers record only when this
    // returns true.
    if (recordingEnabled)
        historyChanged = true;

    return recordingEnabled;
}

bool StateController::undo()
{
    const ChangeAnnouncement announcement { *this };
    // A host thread may restore the state at the same time: history and parameters change
    // only under the lock.
    const juce::ScopedLock sl (lock);

    if (! recordingEnabled || ! recorder.undo())
        return false;

    refreshFlagsAfterHistoryStep();
    return true;
}

bool StateController::redo()
{
    const ChangeAnnouncement announcement { *this };
    const juce::ScopedLock sl (lock);

    if (! recordingEnabled || ! recorder.redo())
        return false;

    refreshFlagsAfterHistoryStep();
    return true;
}

void StateController::refreshFlagsAfterHistoryStep()
{
    // Both flags are recomputed from the live state, because a step may land on any earlier state.
    abEqual = paramManager->isLiveEqualToInactiveRecord();
    presetModified = paramManager->differsFromFactory();
    historyChanged = true;
}

juce::String StateController::describeHistoryEntry (const HistoryEntry& entry) const
{
    return recorder.describeHistoryEntry (entry);
}

void StateController::setHostParameterOrder (const std::vector<int>& order)
{
    const auto count = (size_t) paramManager->size();
    // resize keeps earlier entries, so a parameter absent from order keeps its previous inverse
    // position (0 when newly added).
    hostOrder.resize (count, 0);
    hostOrderInverse.resize (count, 0);

    for (size_t i = 0; i < count; ++i)
    {
        // Example: order {2, 0, 1} gives hostOrder {2, 0, 1} and hostOrderInverse {1, 2, 0}, since
        // parameter 0 sits at position 1 of order; only the first occurrence of an index counts.
        const auto found = std::find (order.begin(), order.end(), (int) i);

        if (found != order.end())
            hostOrderInverse[i] = (int) std::distance (order.begin(), found);

        if (i < order.size())
            hostOrder[i] = order[i];
    }

    hostOrderSet = true;
}

//==================================================================================================
// Settings

bool StateController::readSetting (const juce::String& element, const juce::String& attribute,
                                   const juce::String& fallbackAttribute, juce::String& value)
{
    return settings.readSetting (element, attribute, fallbackAttribute, value);
}

bool StateController::writeSetting (const juce::String& element, const juce::String& attribute, const juce::String& value)
{
    return settings.writeSetting (element, attribute, value);
}

bool StateController::loadSettingsStore()
{
    return settings.loadSettingsStore();
}

void StateController::setParameterSnapPoints (int index, const juce::String& listText, bool persist)
{
    settings.setParameterSnapPoints (*paramManager->get (index), listText, persist);
}

bool StateController::restoreSnapPoints()
{
    return settings.restoreSnapPoints (*paramManager);
}

//==================================================================================================
// Presets

void StateController::finishSelection()
{
    // Both flags are recomputed from the live state once a selection has applied a slot.
    abEqual = paramManager->isLiveEqualToInactiveRecord();
    presetModified = paramManager->differsFromFactory();
}

void StateController::selectPreset (int slot)
{
    const ChangeAnnouncement announcement { *this };
    const juce::ScopedLock sl (lock);

    // The slot that was current before the change is the one recorded.
    if (startRecording())
        recordPresetChange (paramManager->currentSlot);

    if (presets.isValidSlot (slot))
        presets.selectSlot (slot, false);

    finishSelection();
}

bool StateController::selectAdjacentPreset (int direction)
{
    const ChangeAnnouncement announcement { *this };
    const juce::ScopedLock sl (lock);

    if (startRecording())
        recordPresetChange (paramManager->currentSlot);

    const auto slot = presets.findSelectableSlot (direction);

    // With no selectable neighbour, the entry just recorded is removed again; the pop is guarded
    // by the same recordingEnabled test as the record.
    if (slot < 0)
    {
        if (recordingEnabled)
            popHistoryEntry();

        finishSelection();
        return false;
    }

    presets.selectSlot (slot, false);
    finishSelection();
    return true;
}

bool StateController::selectNextPreset()
{
    return selectAdjacentPreset (1);
}

bool StateController::selectPreviousPreset()
{
    return selectAdjacentPreset (-1);
}

void StateController::reloadPresetFile()
{
    const ChangeAnnouncement announcement { *this };
    const juce::ScopedLock sl (lock);

    // The whole live state is recorded first, so undo can bring back the edits the reload
    // discards.
    if (startRecording())
        recorder.recordCurrentPresetValues();

    presets.reloadPresetFile();
    abEqual = paramManager->isLiveEqualToInactiveRecord();
    presetModified = false;
}

bool StateController::saveCurrentPreset()
{
    const juce::ScopedLock sl (lock);

    // presetModified is cleared only when the write succeeded; a failed save leaves the mark as it
    // was.
    if (! presets.saveCurrentPreset())
        return false;

    presetModified = false;
    return true;
}

bool StateController::storeUserPreset (int slot, const juce::String& name)
{
    const ChangeAnnouncement announcement { *this };
    const juce::ScopedLock sl (lock);
    // Storing and replacing the default record no history and leave the flags as they are.
    return presets.storeUserPreset (slot, name);
}

bool StateController::overwriteDefaultPreset()
{
    const ChangeAnnouncement announcement { *this };
    const juce::ScopedLock sl (lock);
    return presets.overwriteDefaultPreset();
}

void StateController::revertDefaultPreset()
{
    const ChangeAnnouncement announcement { *this };
    const juce::ScopedLock sl (lock);

    if (recordingEnabled)   // recorded, but the history's change is not flagged here
        recorder.recordCurrentPresetValues();

    presets.revertDefaultPreset();
}

void StateController::deleteUserPreset()
{
    const ChangeAnnouncement announcement { *this };
    const juce::ScopedLock sl (lock);
    // presetFileLock is taken after the controller lock, as markCurrentUserPresetDeleted requires,
    // and is held until the reselection is done.
    const juce::ScopedLock fileLock (presetFileLock);
    const auto deleted = presets.markCurrentUserPresetDeleted();

    if (deleted < 0)
        return;

    reloadPresetFile();

    // The recorder's history is rewritten for the deleted slot. The slot it returns becomes
    // current, or slot 0 when it returns a negative value.
    const auto previous = recorder.rewriteHistoryAfterDeleting (deleted);
    presets.selectSlot (previous >= 0 ? previous : 0, false);
    finishSelection();
    historyChanged = true;
}

bool StateController::deleteUserPreset (int slot, const juce::String& name)
{
    const juce::ScopedLock sl (lock);
    const auto current = getCurrentPreset();

    // The slot, used mark and name must still describe the current preset, so a request made
    // against an older list (after a selection or rename meanwhile) deletes nothing and returns
    // false.
    if (current.slot != slot || ! current.used || current.name != name)
        return false;

    deleteUserPreset();
    return true;
}

void StateController::renamePreset (int slot, const juce::String& name)
{
    const juce::ScopedLock sl (lock);

    if (! presets.isValidSlot (slot))
        return;

    const bool current = slot == paramManager->currentSlot;

    // Only a rename of the current slot is recorded. When renameSlot changes nothing (same name,
    // or slot 0 before any selection), that entry is popped again.
    if (current && startRecording())
        recorder.recordPresetRename();

    const bool changed = presets.renameSlot (slot, name);

    if (! changed && current && recordingEnabled)
        popHistoryEntry();

    presetModified = presetModified || changed;
}

void StateController::listStoredPresets()
{
    const juce::ScopedLock sl (lock);
    // The generation is read before listing: a store that lands during the listing raises it
    // again, so followStoredPresets lists once more rather than missing it.
    seenPresetsGeneration = ParamManager::getStoredPresetsGeneration();
    presets.listStoredPresets();
}

bool StateController::startFromStoredDefault()
{
    const juce::ScopedLock sl (lock);
    return presets.startFromStoredDefault();
}

bool StateController::followStoredPresets()
{
    const juce::ScopedLock sl (lock);

    // Relists only when some store raised the generation since the last listing; returns true when
    // it did.
    if (seenPresetsGeneration == ParamManager::getStoredPresetsGeneration())
        return false;

    listStoredPresets();
    return true;
}

bool StateController::isSelectable (int slot) const
{
    const juce::ScopedLock sl (lock);
    return presets.isSelectable (slot);
}

StateController::CurrentPreset StateController::getCurrentPreset() const
{
    const juce::ScopedLock sl (lock);
    const auto& m = *paramManager;
    CurrentPreset current;
    current.slot = m.currentSlot;

    if (presets.isValidSlot (current.slot))
    {
        current.name = m.slots[(size_t) current.slot].name;
        current.used = m.slots[(size_t) current.slot].used;
    }

    return current;
}

int StateController::findFreeUserSlot() const
{
    const juce::ScopedLock fileLock (presetFileLock);
    return paramManager->findFreeUserSlot (fileName);
}

StateController::PresetView StateController::getPresetView (bool take)
{
    const juce::ScopedLock sl (lock);
    auto& m = *paramManager;
    PresetView view;
    view.current = getCurrentPreset();
    view.factoryCount = m.factoryCount;
    view.userCount = m.userCount;
    view.modified = presetModified;
    view.hasStoredDefault = m.getNumSlots() > 0 && m.slots[0].used;
    view.hasPrevious = presets.findSelectableSlot (-1) >= 0;
    view.hasNext = presets.findSelectableSlot (1) >= 0;

    // With take, the two change marks are consumed, so the next view reports only later changes.
    // Without take, currentChanged is only peeked and the item list is always filled. Example:
    // take with an unchanged list returns no items.
    view.currentChanged = take ? std::exchange (m.currentSlotChanged, false) : m.currentSlotChanged;
    const bool listChanged = take ? std::exchange (m.presetListChanged, false) : true;

    if (listChanged)
        for (int slot = 0; slot < m.getNumSlots(); ++slot)
            view.items.emplace_back (m.slots[(size_t) slot].name, presets.isSelectable (slot));

    return view;
}

juce::String StateController::getPresetName (int slot) const
{
    // The host asks for program names from its own thread while the editor may rename or
    // store a preset: names are read only under the lock.
    const juce::ScopedLock sl (lock);
    return presets.getPresetName (slot);
}

bool StateController::findPresetByName (const juce::String& name) const
{
    const juce::ScopedLock sl (lock);
    return presets.findPresetByName (name);
}

void StateController::createStateXml (juce::XmlElement& element) const
{
    const juce::ScopedLock sl (lock);
    presets.createStateXml (element);
}

//==================================================================================================
// A/B

void StateController::selectRecord (juce::uint8 record)
{
    const ChangeAnnouncement announcement { *this };
    const juce::ScopedLock sl (lock);

    if (startRecording())
        recordABSelection (paramManager->activeRecord);

    ab.select (record);
    presetModified = paramManager->differsFromFactory();
}

void StateController::selectA()
{
    selectRecord (0);
}

void StateController::selectB()
{
    selectRecord (1);
}

void StateController::copyRecord (bool aToB)
{
    const ChangeAnnouncement announcement { *this };
    const juce::ScopedLock sl (lock);

    if (startRecording())
        recorder.recordCopy (aToB);

    ab.copy (aToB);
    // After a copy both records hold the same state, so abEqual is set without comparing.
    abEqual = true;
}

void StateController::copyAToB()
{
    copyRecord (true);
}

void StateController::copyBToA()
{
    copyRecord (false);
}
