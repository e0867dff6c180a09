/*
 * Builds undo entries from the live parameter, preset and A/B state, stamps them with the clock
 * and pushes them onto the shared ring. Parameter changes go through recordOrMergeParameterChange,
 * which folds bursts into the newest entry instead of pushing a new one. undo and redo each
 * capture the state an entry would overwrite, apply the entry, and store that reverse in the same
 * ring slot, so one slot switches between its undo and redo forms as the write position moves past
 * it. rewriteHistoryAfterDeleting walks the ring backwards to drop entries tied to a deleted
 * preset, then rebuilds the ring from the survivors.
 */
#include "framework/params/HistoryRecorder.h"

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

// An empty clock falls back to JUCE's millisecond counter, so every stamp and every age is
// measured on one 32-bit counter.
HistoryRecorder::HistoryRecorder (ParamManager& manager, UndoHistory& ring, PresetLibrary& library,
                                  ABComparison& records, Clock c)
    : params (manager),
      history (ring),
      presets (library),
      ab (records),
      clock (c ? std::move (c) : Clock ([] { return juce::Time::getMillisecondCounter(); }))
{
}

//==================================================================================================
// Recording

void HistoryRecorder::pushHistoryEntry (const HistoryEntry& entry)
{
    history.push (entry, now());
}

void HistoryRecorder::popHistoryEntry()
{
    history.pop();
}

void HistoryRecorder::recordParameterChange (int index, float oldValue)
{
    HistoryEntry e;
    e.kind = parameterChange;
    // This stamp is what recordOrMergeParameterChange measures the next change's age against.
    e.timeStamp = now();
    e.parameterIndex = index;
    e.oldValue = oldValue;
    pushHistoryEntry (e);
}

void HistoryRecorder::recordPresetChange (int slot)
{
    HistoryEntry e;
    e.kind = presetSelection;
    e.timeStamp = now();
    e.slot = slot;
    pushHistoryEntry (e);
}

void HistoryRecorder::recordPresetValues (const juce::String& presetName, const std::vector<double>& values,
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

void HistoryRecorder::recordCurrentPresetValues()
{
    // The live state goes in under the current slot's name, so applying this entry restores the
    // values and renames the current slot back.
    recordPresetValues (presets.getCurrentName(), presets.livePlainValues(), params.extraAttributes);
}

void HistoryRecorder::recordABSelection (juce::uint8 activeRecord)
{
    HistoryEntry e;
    e.kind = abSelection;
    e.timeStamp = now();
    e.abIndex = activeRecord;
    pushHistoryEntry (e);
}

void HistoryRecorder::recordPresetRename()
{
    HistoryEntry e;
    e.kind = presetRename;
    e.timeStamp = now();
    // Taken before the rename happens: the entry keeps the name that undo puts back.
    e.text = presets.getCurrentName();
    pushHistoryEntry (e);
}

void HistoryRecorder::recordCopy (bool aToB)
{
    // ABComparison fills what the copy would overwrite and the linked mark; only the stamp is
    // added here.
    auto e = ab.captureBeforeCopy (aToB);
    e.timeStamp = now();
    pushHistoryEntry (e);
}

bool HistoryRecorder::recordOrMergeParameterChange (int index, float oldValue)
{
    const auto t = now();

    if (history.canUndo())
    {
        auto& newest = history.undoEntry();

        if (newest.kind == parameterChange || newest.kind == multiParameterChange)
        {
            // Unsigned subtraction keeps the age right across a wrap of the counter: a stamp of
            // 4294967290 and t of 10 give an age of 16.
            const juce::uint32 age = t - newest.timeStamp;

            if (age <= mergeWindowMs)
            {
                // A different parameter inside the window turns a single entry into a multi entry:
                // an entry for 3 at 0.2, then a change of 5 from 0.7 at 30 ms, gives the map {3:
                // 0.2, 5: 0.7}.
                if (newest.kind == parameterChange && newest.parameterIndex != index)
                {
                    newest.kind = multiParameterChange;
                    newest.parameterValues[newest.parameterIndex] = newest.oldValue;
                    newest.parameterIndex = 0;
                    newest.oldValue = 0.0f;
                }

                // The first old value of a parameter wins, so undo returns it to where it stood
                // before the whole burst.
                if (newest.kind == multiParameterChange)
                    newest.parameterValues.emplace (index, oldValue);   // an existing value stays

                // Each change is measured from the last one, not the first: changes every 40 ms
                // keep merging for as long as they continue.
                newest.timeStamp = t;
                return false;
            }

            // Past the merge window only a parameter the entry already holds continues it: a
            // different parameter 60 ms later gets a new entry.
            if (age < continueWindowMs && newest.coversParameter (index))
            {
                newest.timeStamp = t;
                return false;
            }
        }
    }

    // An empty ring, a newest entry of another kind, or an entry too old all end here.
    recordParameterChange (index, oldValue);
    return true;
}

//==================================================================================================
// Undo and redo

bool HistoryRecorder::undo()
{
    if (! history.canUndo())
        return false;

    // The newest undoable entry sits just before the write position; its reverse is captured
    // before applying, because applying overwrites the very state the reverse must hold.
    const auto index = UndoHistory::previous (history.write);
    const auto entry = history.entries[(size_t) index];
    auto reverse = captureReverseEntry (entry);
    applyHistoryEntry (entry);

    history.write = index;
    // The reverse replaces the entry in place and write now points at it, which is where redo
    // reads from.
    history.entries[(size_t) index] = std::move (reverse);
    return true;
}

bool HistoryRecorder::redo()
{
    if (! history.canRedo())
        return false;

    const auto index = history.write;
    const auto entry = history.entries[(size_t) index];
    auto reverse = captureReverseEntry (entry);
    applyHistoryEntry (entry);

    // The undo form goes back into the slot and write moves past it, so undo finds it again
    // through previous(write).
    history.entries[(size_t) index] = std::move (reverse);
    history.write = UndoHistory::next (index);
    return true;
}

HistoryEntry HistoryRecorder::captureReverseEntry (const HistoryEntry& entry) const
{
    const auto& m = params;
    HistoryEntry r;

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
            r.text = presets.getCurrentName();
            r.values = presets.livePlainValues();
            r.extraAttributes = m.extraAttributes;
            break;

        case abSelection:
            r.abIndex = m.activeRecord;
            break;

        case HistoryEntryKind::copyAToB:
        case HistoryEntryKind::copyBToA:
            // For copies ABComparison builds the whole entry and replaces r; kind and stamp are
            // set after the switch, so they still hold.
            r = ab.captureBeforeCopy (entry.kind == HistoryEntryKind::copyAToB);
            break;

        case presetRename:
            r.text = presets.getCurrentName();
            break;

        case multiParameterChange:
            // Only the parameters the entry holds are captured, so the reverse covers the same
            // set.
            for (const auto& item : entry.parameterValues)
                r.parameterValues[item.first] = m.get (item.first)->getNormalisedValue();
            break;

        case emptyEntry:
        default:
            break;
    }

    r.kind = entry.kind;
    r.timeStamp = now();
    return r;
}

void HistoryRecorder::applyPresetValues (const HistoryEntry& entry)
{
    auto& m = params;
    // Only as many values as both sides have are applied: 10 stored values on 12 parameters set
    // the first 10 and leave the last 2.
    const auto n = juce::jmin (m.size(), (int) entry.values.size());

    for (int i = 0; i < n; ++i)
        m.get (i)->setPlainValue (true, entry.values[(size_t) i]);

    // Attributes merge key by key; live keys the entry lacks stay as they are.
    for (const auto& [key, value] : entry.extraAttributes)
        m.extraAttributes[key] = value;
}

void HistoryRecorder::applyHistoryEntry (const HistoryEntry& entry)
{
    auto& m = params;

    switch (entry.kind)
    {
        case parameterChange:
            // An index outside the manager's range is skipped.
            if (isValidParameter (entry.parameterIndex))
                m.get (entry.parameterIndex)->setNormalisedValue (true, Parameter::allConsumers, entry.oldValue);
            break;

        case presetSelection:
            // A slot that is no longer valid leaves the selection unchanged.
            if (presets.isValidSlot (entry.slot))
                presets.selectSlot (entry.slot, false);
            break;

        case presetValues:
            applyPresetValues (entry);
            // The name goes to whichever slot is current now; the entry stores no slot.
            presets.renameSlot (m.currentSlot, entry.text);
            break;

        case abSelection:
            ab.select (entry.abIndex);
            break;

        case HistoryEntryKind::copyAToB:
        case HistoryEntryKind::copyBToA:
            // The values are applied only when restoreBeforeCopy returns true.
            if (ab.restoreBeforeCopy (entry))
                applyPresetValues (entry);
            break;

        case presetRename:
            presets.renameSlot (m.currentSlot, entry.text);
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

//==================================================================================================
// Descriptions

juce::String HistoryRecorder::describeHistoryEntry (const HistoryEntry& entry) const
{
    const auto& m = params;

    // Formats a position with the parameter's own text, adding its unit after a space when it has
    // one.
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
            // An invalid slot shows as an empty quoted name.
            return "Change the current preset back to "
                 + quoted (presets.isValidSlot (entry.slot) ? m.slots[(size_t) entry.slot].name : juce::String());

        case presetValues:
            return "Restore " + quoted (entry.text) + " preset values";

        case abSelection:
            // An abIndex of 0 reads A; any other value reads B.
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

            // Parameters are named in ascending index order; once six are named the marker is
            // appended and the next pass stops, so eight parameters give six names followed by "
            // <...>".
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

//==================================================================================================
// Rewrite after a deletion

int HistoryRecorder::rewriteHistoryAfterDeleting (int deletedSlot)
{
    auto& h = history;
    // Setting top to write drops every redoable entry before the walk.
    h.top = h.write;

    // Walking back from the newest entry, currentThen is the slot that was current when an entry
    // was made: a selection entry holds the slot current before it. Entries made in the deleted
    // preset, and selections out of it, go.
    int currentThen = deletedSlot;
    int previous = -1;

    // Example: slot 2 was current, then slot 5 was selected (entry holding 2) and edited, and 5 is
    // now deleted. The edits are cleared while currentThen is 5; the selection sets currentThen
    // and previous to 2 and stays.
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

                // previous is taken from the newest selection that holds a slot other than the
                // deleted one.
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

    // The first pass can leave neighbouring selections that name the same slot; going newest to
    // oldest, a selection holding the slot that is current after it changes nothing and is
    // cleared.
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

    // Survivors are copied oldest first, so reset rebuilds the ring in the same order with no
    // empty gaps.
    for (int i = h.oldest; i != h.write; i = UndoHistory::next (i))
        if (h.entries[(size_t) i].kind != emptyEntry)
            kept.push_back (h.entries[(size_t) i]);

    // In the example above the remaining selection holds 2, which equals previous, so it is
    // dropped and 2 is returned.
    if (! kept.empty() && kept.back().kind == presetSelection && kept.back().slot == previous)
        kept.pop_back();

    h.reset (kept, now());
    // -1 when no selection holding another slot was found, as when the deleted slot was current
    // through the whole history.
    return previous;
}
