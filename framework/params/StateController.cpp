#include "framework/params/StateController.h"

#include "framework/params/ConfigFile.h"

#include <algorithm>

namespace
{
// Changes of parameters this close together merge into one entry, whichever parameters they touch.
constexpr juce::uint32 mergeWindowMs = 49;

// Changes of a parameter the newest entry already holds continue that entry while they come
// less than this far apart, so a control that keeps moving makes one entry.
constexpr juce::uint32 continueWindowMs = 1000;

// A multi-parameter description names at most this many parameters.
constexpr int maxDescribedParameters = 6;

juce::String quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}
} // namespace

StateController::StateController (std::unique_ptr<ParamManager> manager, const juce::String& name, Clock c)
    : paramManager (std::move (manager)),
      fileName (name),
      touched ((size_t) paramManager->size(), false),
      history (paramManager->size(), c ? c() : juce::Time::getMillisecondCounter()),
      clock (c ? std::move (c) : Clock ([] { return juce::Time::getMillisecondCounter(); })),
      settings (name)
{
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
    const bool considered = ! touched[(size_t) index] && recordingEnabled
                         && (p->getFlags() & Parameter::noUndo) == 0
                         && p->getNormalisedValue() != value;

    if (considered)
    {
        const auto t = now();
        bool merged = false;

        if (history.canUndo())
        {
            auto& newest = history.undoEntry();

            if (newest.kind == parameterChange || newest.kind == multiParameterChange)
            {
                const juce::uint32 age = t - newest.timeStamp;

                if (age <= mergeWindowMs)
                {
                    if (newest.kind == parameterChange && newest.parameterIndex != index)
                    {
                        newest.kind = multiParameterChange;
                        newest.parameterValues[newest.parameterIndex] = newest.oldValue;
                        newest.parameterIndex = 0;
                        newest.oldValue = 0.0f;
                    }

                    if (newest.kind == multiParameterChange)
                        newest.parameterValues.emplace (index, p->getNormalisedValue());   // an existing value stays

                    newest.timeStamp = t;
                    merged = true;
                }
                else if (age < continueWindowMs && newest.coversParameter (index))
                {
                    newest.timeStamp = t;
                    merged = true;
                }
            }
        }

        if (! merged)
        {
            recordParameterChange (index, p->getNormalisedValue());
            historyChanged = true;
        }
    }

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

    const bool changesSomething = std::any_of (changes.begin(), changes.end(), [this] (const auto& change)
    {
        return isValidParameter (change.first) && paramManager->get (change.first)->getNormalisedValue() != change.second;
    });

    if (! changesSomething)
        return;

    // One entry of the whole live state, so one undo takes back every value together rather than
    // as many entries as the merge window happens to leave.
    if (startRecording())
        recordCurrentPresetValues();

    const bool wasRecording = recordingEnabled;
    recordingEnabled = false;
    applyParameterList (changes);
    recordingEnabled = wasRecording;
}

//==================================================================================================
// History

void StateController::pushHistoryEntry (const HistoryEntry& entry)
{
    history.push (entry, now());
}

void StateController::popHistoryEntry()
{
    history.pop();
}

void StateController::recordParameterChange (int index, float oldValue)
{
    HistoryEntry e;
    e.kind = parameterChange;
    e.timeStamp = now();
    e.parameterIndex = index;
    e.oldValue = oldValue;
    pushHistoryEntry (e);
}

void StateController::recordPresetChange (int slot)
{
    HistoryEntry e;
    e.kind = presetSelection;
    e.timeStamp = now();
    e.slot = slot;
    pushHistoryEntry (e);
}

void StateController::recordPresetValues (const juce::String& presetName, const std::vector<double>& values,
                                          const std::map<juce::String, juce::String>& extraAttributes)
{
    HistoryEntry e;
    e.kind = presetValues;
    e.timeStamp = now();
    e.text = presetName;
    e.values = values;
    e.extraAttributes = extraAttributes;
    pushHistoryEntry (e);
}

void StateController::recordABSelection (juce::uint8 activeRecord)
{
    HistoryEntry e;
    e.kind = abSelection;
    e.timeStamp = now();
    e.abIndex = activeRecord;
    pushHistoryEntry (e);
}

bool StateController::startRecording()
{
    if (recordingEnabled)
        historyChanged = true;

    return recordingEnabled;
}

std::vector<double> StateController::livePlainValues() const
{
    std::vector<double> values ((size_t) paramManager->size());

    for (int i = 0; i < paramManager->size(); ++i)
        values[(size_t) i] = paramManager->get (i)->getPlainValue();

    return values;
}

void StateController::recordCurrentPresetValues()
{
    auto& m = *paramManager;
    recordPresetValues (m.slots[(size_t) m.currentSlot].name, livePlainValues(), m.extraAttributes);
}

bool StateController::undo()
{
    const ChangeAnnouncement announcement { *this };
    // A host thread may restore the state at the same time: history and parameters change
    // only under the lock.
    const juce::ScopedLock sl (lock);

    if (! recordingEnabled || ! history.canUndo())
        return false;

    const auto index = UndoHistory::previous (history.write);
    const auto entry = history.entries[(size_t) index];
    auto reverse = captureReverseEntry (entry);
    applyHistoryEntry (entry);

    history.write = index;
    history.entries[(size_t) index] = std::move (reverse);
    refreshFlagsAfterHistoryStep();
    return true;
}

bool StateController::redo()
{
    const ChangeAnnouncement announcement { *this };
    const juce::ScopedLock sl (lock);

    if (! recordingEnabled || ! history.canRedo())
        return false;

    const auto index = history.write;
    const auto entry = history.entries[(size_t) index];
    auto reverse = captureReverseEntry (entry);
    applyHistoryEntry (entry);

    history.entries[(size_t) index] = std::move (reverse);
    history.write = UndoHistory::next (index);
    refreshFlagsAfterHistoryStep();
    return true;
}

void StateController::refreshFlagsAfterHistoryStep()
{
    abEqual = paramManager->isLiveEqualToInactiveRecord();
    presetModified = paramManager->differsFromFactory();
    historyChanged = true;
}

HistoryEntry StateController::captureReverseEntry (const HistoryEntry& entry) const
{
    const auto& m = *paramManager;
    HistoryEntry r;
    r.kind = entry.kind;
    r.timeStamp = now();

    switch (entry.kind)
    {
        case parameterChange:
            r.parameterIndex = entry.parameterIndex;
            r.oldValue = m.get (entry.parameterIndex)->getNormalisedValue();
            break;

        case presetSelection:
            r.slot = m.currentSlot;
            break;

        case presetValues:
            r.text = m.slots[(size_t) m.currentSlot].name;
            r.values = livePlainValues();
            r.extraAttributes = m.extraAttributes;
            break;

        case abSelection:
            r.abIndex = m.activeRecord;
            break;

        case HistoryEntryKind::copyAToB:
        case HistoryEntryKind::copyBToA:
        {
            r.linked = m.abLinked;

            if (! r.linked)
            {
                const auto& overwritten = entry.kind == HistoryEntryKind::copyAToB ? m.recordB : m.recordA;
                r.values = overwritten.values;
                r.extraAttributes = overwritten.extraAttributes;
            }
            break;
        }

        case presetRename:
            r.text = m.slots[(size_t) m.currentSlot].name;
            break;

        case multiParameterChange:
            for (const auto& item : entry.parameterValues)
                r.parameterValues[item.first] = m.get (item.first)->getNormalisedValue();
            break;

        case emptyEntry:
        default:
            break;
    }

    return r;
}

void StateController::applyPresetValues (const HistoryEntry& entry)
{
    auto& m = *paramManager;
    const auto n = juce::jmin (m.size(), (int) entry.values.size());

    for (int i = 0; i < n; ++i)
        m.get (i)->setPlainValue (true, entry.values[(size_t) i]);

    for (const auto& [key, value] : entry.extraAttributes)
        m.extraAttributes[key] = value;
}

bool StateController::restoreCurrentSlotName (const juce::String& name)
{
    auto& m = *paramManager;
    auto& slot = m.slots[(size_t) m.currentSlot];

    if ((m.currentSlot == 0 && ! m.presetSelected) || slot.name == name)
        return false;

    slot.name = name;
    slot.modified = true;
    m.presetListChanged = true;
    return true;
}

void StateController::applyHistoryEntry (const HistoryEntry& entry)
{
    auto& m = *paramManager;

    switch (entry.kind)
    {
        case parameterChange:
            if (isValidParameter (entry.parameterIndex))
                m.get (entry.parameterIndex)->setNormalisedValue (true, Parameter::allConsumers, entry.oldValue);
            break;

        case presetSelection:
            if (isValidSlot (entry.slot))
                selectSlot (entry.slot, false);
            break;

        case presetValues:
            applyPresetValues (entry);
            restoreCurrentSlotName (entry.text);
            break;

        case abSelection:
            m.selectAB (entry.abIndex);
            break;

        case HistoryEntryKind::copyAToB:
        case HistoryEntryKind::copyBToA:
        {
            m.abLinked = entry.linked;

            if (entry.linked)
                break;

            const bool targetIsB = entry.kind == HistoryEntryKind::copyAToB;
            const bool targetIsActive = (m.activeRecord == 1) == targetIsB;

            if (targetIsActive)
            {
                applyPresetValues (entry);
            }
            else
            {
                auto& record = targetIsB ? m.recordB : m.recordA;
                const auto n = juce::jmin (record.count, (int) entry.values.size());

                for (int i = 0; i < n; ++i)
                {
                    if (record.values[(size_t) i] != entry.values[(size_t) i])
                    {
                        record.values[(size_t) i] = entry.values[(size_t) i];
                        record.modified = true;
                    }
                }

                std::fill (record.present.begin(), record.present.end(), true);
                record.extraAttributes = entry.extraAttributes;
            }
            break;
        }

        case presetRename:
            restoreCurrentSlotName (entry.text);
            break;

        case multiParameterChange:
            for (const auto& [index, value] : entry.parameterValues)
                if (isValidParameter (index))
                    m.get (index)->setNormalisedValue (true, Parameter::allConsumers, value);
            break;

        case emptyEntry:
        default:
            break;
    }
}

juce::String StateController::describeHistoryEntry (const HistoryEntry& entry) const
{
    const auto& m = *paramManager;

    const auto valueText = [&m] (int index, float value)
    {
        const auto* p = m.get (index);
        auto text = p->getTextForNormalised (value);
        return p->getUnit().isNotEmpty() ? text + " " + p->getUnit() : text;
    };

    switch (entry.kind)
    {
        case parameterChange:
            return "Change " + quoted (m.get (entry.parameterIndex)->getId()) + " parameter value back to "
                 + valueText (entry.parameterIndex, entry.oldValue);

        case presetSelection:
            return "Change the current preset back to "
                 + quoted (isValidSlot (entry.slot) ? m.slots[(size_t) entry.slot].name : juce::String());

        case presetValues:
            return "Restore " + quoted (entry.text) + " preset values";

        case abSelection:
            return juce::String ("Restore A/B back to ") + (entry.abIndex == 0 ? "A" : "B");

        case HistoryEntryKind::copyAToB:
            return entry.linked ? "Revert A>B to initial state" : "Restore overwritten values by copy A>B operation";

        case HistoryEntryKind::copyBToA:
            return entry.linked ? "Revert B>A to initial state" : "Restore overwritten values by copy B>A operation";

        case presetRename:
            return "Restore the preset name back to " + quoted (entry.text);

        case multiParameterChange:
        {
            juce::String text ("Change ");
            int named = 0;

            for (const auto& [index, value] : entry.parameterValues)
            {
                if (named == maxDescribedParameters)
                    break;

                if (named > 0)
                    text << " and ";

                text << quoted (m.get (index)->getId()) << " to " << valueText (index, value);

                if (++named == maxDescribedParameters)
                    text << " <...>";
            }

            return text;
        }

        case emptyEntry:
        default:
            return {};
    }
}

void StateController::setHostParameterOrder (const std::vector<int>& order)
{
    const auto count = (size_t) paramManager->size();
    hostOrder.resize (count, 0);
    hostOrderInverse.resize (count, 0);

    for (size_t i = 0; i < count; ++i)
    {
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

void StateController::selectSlot (int slot, bool inFull)
{
    auto& m = *paramManager;
    m.captureLiveState();

    if (inFull)
        m.applyPresetStateInFull (m.slots[(size_t) slot], true);
    else
        m.applyPresetState (m.slots[(size_t) slot]);

    if (slot != m.currentSlot)
    {
        m.currentSlot = slot;
        m.currentSlotChanged = true;
    }

    m.presetSelected = true;
}

void StateController::finishSelection()
{
    abEqual = paramManager->isLiveEqualToInactiveRecord();
    presetModified = paramManager->differsFromFactory();
}

void StateController::selectPreset (int slot)
{
    const ChangeAnnouncement announcement { *this };
    const juce::ScopedLock sl (lock);

    if (startRecording())
        recordPresetChange (paramManager->currentSlot);

    if (isValidSlot (slot))
        selectSlot (slot, false);

    finishSelection();
}

int StateController::findSelectableSlot (int direction) const
{
    const auto& m = *paramManager;

    for (int i = m.currentSlot + direction; isValidSlot (i); i += direction)
        if (i < m.factoryCount || m.slots[(size_t) i].used)
            return i;

    return -1;
}

bool StateController::selectAdjacentPreset (int direction)
{
    const ChangeAnnouncement announcement { *this };
    const juce::ScopedLock sl (lock);

    if (startRecording())
        recordPresetChange (paramManager->currentSlot);

    const auto slot = findSelectableSlot (direction);

    if (slot < 0)
    {
        if (recordingEnabled)
            popHistoryEntry();

        finishSelection();
        return false;
    }

    selectSlot (slot, false);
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
    auto& m = *paramManager;

    if (startRecording())
        recordCurrentPresetValues();

    if (m.currentSlot >= m.factoryCount || (m.currentSlot == 0 && m.slots[0].used))
    {
        const juce::ScopedLock fileLock (presetFileLock);
        m.loadPresetFromFile (fileName);
    }
    else
    {
        m.resetCurrentSlotToFactory();
    }

    abEqual = m.isLiveEqualToInactiveRecord();
    presetModified = false;
}

bool StateController::saveCurrentPreset()
{
    const juce::ScopedLock sl (lock);
    const ConfigFileLock fileLock;

    if (! paramManager->storePresetToFile (fileName))
        return false;

    presetModified = false;
    return true;
}

bool StateController::storeUserPreset (int slot, const juce::String& name)
{
    const ChangeAnnouncement announcement { *this };
    const juce::ScopedLock sl (lock);
    const ConfigFileLock fileLock;
    auto& m = *paramManager;
    m.fileProblem.clear();

    // The caller passes the free slot it found, or -1 when every user slot is in use: writing
    // anything before this check would write outside the slot table.
    if (slot < m.factoryCount || ! isValidSlot (slot))
    {
        m.fileProblem = "Every user preset slot is in use; nothing was stored.";
        return false;
    }

    if (! fileLock.isLocked())
    {
        m.fileProblem = ConfigFileLock::busyProblem;
        return false;
    }

    // Another writer (an instance in this process or another) may have taken the slot since the
    // caller looked: the slot is chosen again from the file's current content, under the lock
    // every writer holds until its write is done, so no store ever replaces another's preset.
    if (m.isSlotStored (fileName, slot))
        slot = m.findFreeUserSlot (fileName);

    if (slot < 0)
    {
        m.fileProblem = "Every user preset slot is in use; nothing was stored.";
        return false;
    }

    auto& target = m.slots[(size_t) slot];
    m.captureInto (target);

    if (target.name != name)
    {
        target.name = name;
        target.modified = true;
    }

    // The edited preset goes back to its stored version, unless it is the new slot itself (left
    // current by a store that could not be written): reloading it would lose the edits.
    if (m.currentSlot < m.factoryCount)
        m.resetCurrentSlotToFactory();
    else if (m.currentSlot != slot)
        m.loadPresetFromFile (fileName);

    selectSlot (slot, true);

    if (! m.storePresetToFile (fileName))
        return false;

    target.used = true;
    m.presetListChanged = true;
    return true;
}

bool StateController::overwriteDefaultPreset()
{
    const ChangeAnnouncement announcement { *this };
    const juce::ScopedLock sl (lock);
    const ConfigFileLock fileLock;
    auto& m = *paramManager;

    if (m.getNumSlots() == 0)
        return false;

    m.captureInto (m.slots[0]);
    selectSlot (0, true);

    if (! m.storePresetToFile (fileName))
        return false;

    m.slots[0].used = true;
    return true;
}

void StateController::revertDefaultPreset()
{
    const ChangeAnnouncement announcement { *this };
    const juce::ScopedLock sl (lock);
    auto& m = *paramManager;

    if (recordingEnabled)   // recorded, but the history's change is not flagged here
        recordCurrentPresetValues();

    const juce::ScopedLock fileLock (presetFileLock);

    if (m.getNumSlots() == 0)
        return;

    selectSlot (0, true);
    m.markPresetDeleted (fileName, 0);
    m.resetCurrentSlotToFactory();
}

void StateController::deleteUserPreset()
{
    const ChangeAnnouncement announcement { *this };
    const juce::ScopedLock sl (lock);
    const juce::ScopedLock fileLock (presetFileLock);
    auto& m = *paramManager;
    const auto deleted = m.currentSlot;

    if (deleted < m.factoryCount)
        return;

    m.markPresetDeleted (fileName, deleted);
    reloadPresetFile();

    const auto previous = rewriteHistoryAfterDeleting (deleted);
    selectSlot (previous >= 0 ? previous : 0, false);
    finishSelection();
    historyChanged = true;
}

int StateController::rewriteHistoryAfterDeleting (int deletedSlot)
{
    auto& h = history;
    h.top = h.write;

    // Walking back from the newest entry, currentThen is the slot that was current when an entry
    // was made: a selection entry holds the slot current before it. Entries made in the deleted
    // preset, and selections out of it, go.
    int currentThen = deletedSlot;
    int previous = -1;

    for (int i = h.write; i != h.oldest;)
    {
        i = UndoHistory::previous (i);
        auto& e = h.entries[(size_t) i];

        switch (e.kind)
        {
            case parameterChange:
            case presetValues:
            case presetRename:
            case multiParameterChange:
                if (currentThen == deletedSlot)
                    e.clear (e.timeStamp);
                break;

            case presetSelection:
                currentThen = e.slot;

                if (previous == -1 && e.slot != deletedSlot)
                    previous = e.slot;

                if (e.slot == deletedSlot)
                    e.clear (e.timeStamp);
                break;

            default:
                break;
        }
    }

    // Selections that no longer change the slot (from a slot to itself) go as well.
    int after = deletedSlot;

    for (int i = h.write; i != h.oldest;)
    {
        i = UndoHistory::previous (i);
        auto& e = h.entries[(size_t) i];

        if (e.kind != presetSelection)
            continue;

        if (e.slot == after)
            e.clear (e.timeStamp);
        else
            after = e.slot;
    }

    std::vector<HistoryEntry> kept;

    for (int i = h.oldest; i != h.write; i = UndoHistory::next (i))
        if (h.entries[(size_t) i].kind != emptyEntry)
            kept.push_back (h.entries[(size_t) i]);

    if (! kept.empty() && kept.back().kind == presetSelection && kept.back().slot == previous)
        kept.pop_back();

    h.reset (kept, now());
    return previous;
}

void StateController::renamePreset (int slot, const juce::String& name)
{
    const juce::ScopedLock sl (lock);
    auto& m = *paramManager;

    if (! isValidSlot (slot))
        return;

    auto& target = m.slots[(size_t) slot];
    const bool renamingAllowed = slot != 0 || m.presetSelected;
    bool changed = false;

    if (slot == m.currentSlot)
    {
        HistoryEntry e;
        e.kind = presetRename;
        e.timeStamp = now();
        e.text = target.name;
        if (startRecording())
            pushHistoryEntry (e);
    }

    if (renamingAllowed && target.name != name)
    {
        target.name = name;
        target.modified = true;
        m.presetListChanged = true;
        changed = true;
    }
    else if (slot == m.currentSlot && recordingEnabled)
    {
        popHistoryEntry();
    }

    presetModified = presetModified || changed;
}

juce::String StateController::getPresetName (int slot) const
{
    // The host asks for program names from its own thread while the editor may rename or
    // store a preset: names are read only under the lock.
    const juce::ScopedLock sl (lock);

    if (! isValidSlot (slot))
        return {};

    const auto& name = paramManager->slots[(size_t) slot].name;
    return name.isEmpty() ? juce::String ("N/A") : name;
}

bool StateController::findPresetByName (const juce::String& name) const
{
    const juce::ScopedLock sl (lock);
    const auto wanted = name.toLowerCase();

    for (const auto& slot : paramManager->slots)
        if (slot.name.toLowerCase() == wanted)
            return true;

    return false;
}

//==================================================================================================
// A/B

void StateController::selectRecord (juce::uint8 record)
{
    const ChangeAnnouncement announcement { *this };
    const juce::ScopedLock sl (lock);

    if (startRecording())
        recordABSelection (paramManager->activeRecord);

    paramManager->selectAB (record);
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
    auto& m = *paramManager;
    auto& source = aToB ? m.recordA : m.recordB;
    auto& target = aToB ? m.recordB : m.recordA;

    HistoryEntry e;
    e.kind = aToB ? HistoryEntryKind::copyAToB : HistoryEntryKind::copyBToA;
    e.timeStamp = now();
    e.linked = m.abLinked;

    if (! e.linked)
    {
        e.values = target.values;
        e.extraAttributes = target.extraAttributes;
    }

    if (startRecording())
        pushHistoryEntry (e);

    m.captureLiveState();
    target = source;

    if ((m.activeRecord == 1) == aToB)
        m.applyPresetStateInFull (target, true);

    m.abLinked = false;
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

void StateController::createStateXml (juce::XmlElement& element) const
{
    const juce::ScopedLock sl (lock);
    const auto& m = *paramManager;
    PresetState live (m.size());
    live.values = livePlainValues();
    std::fill (live.present.begin(), live.present.end(), true);
    live.extraAttributes = m.extraAttributes;
    m.writePresetState (live, element, false);
}
