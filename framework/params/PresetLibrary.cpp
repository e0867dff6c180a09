#include "framework/params/PresetLibrary.h"

#include "framework/params/ConfigFile.h"

#include <algorithm>

namespace
{
const char* const noFreeSlotProblem = "Every user preset slot is in use; nothing was stored.";
} // namespace

PresetLibrary::PresetLibrary (ParamManager& manager, const juce::String& name)
    : params (manager), fileName (name)
{
}

void PresetLibrary::selectSlot (int slot, bool inFull)
{
    auto& m = params;
    m.captureLiveState();
    m.takeUpChangedStoredDefault();

    if (m.slots[(size_t) slot].unread)
    {
        const juce::ScopedLock fileLock (presetFileLock);
        m.readUnreadSlot (fileName, slot);
    }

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

int PresetLibrary::findSelectableSlot (int direction) const
{
    for (int i = params.currentSlot + direction; isValidSlot (i); i += direction)
        if (isSelectable (i))
            return i;

    return -1;
}

const juce::String& PresetLibrary::getCurrentName() const
{
    return params.slots[(size_t) params.currentSlot].name;
}

std::vector<double> PresetLibrary::livePlainValues() const
{
    std::vector<double> values ((size_t) params.size());

    for (int i = 0; i < params.size(); ++i)
        values[(size_t) i] = params.get (i)->getPlainValue();

    return values;
}

void PresetLibrary::reloadPresetFile()
{
    auto& m = params;

    if (m.currentSlot >= m.factoryCount || (m.currentSlot == 0 && m.slots[0].used))
    {
        const juce::ScopedLock fileLock (presetFileLock);
        m.loadPresetFromFile (fileName);
    }
    else
    {
        m.resetCurrentSlotToFactory();
    }
}

void PresetLibrary::listStoredPresets()
{
    const juce::ScopedLock fileLock (presetFileLock);
    params.listStoredPresets (fileName);
}

bool PresetLibrary::startFromStoredDefault()
{
    const juce::ScopedLock fileLock (presetFileLock);
    return params.startFromStoredDefault (fileName);
}

bool PresetLibrary::saveCurrentPreset()
{
    const ConfigFileLock fileLock;
    return params.storePresetToFile (fileName);
}

bool PresetLibrary::storeUserPreset (int slot, const juce::String& name)
{
    const ConfigFileLock fileLock;
    auto& m = params;
    m.fileProblem.clear();

    // The caller passes the free slot it found, or -1 when every user slot is in use: writing
    // anything before this check would write outside the slot table.
    if (slot < m.factoryCount || ! isValidSlot (slot))
    {
        m.fileProblem = noFreeSlotProblem;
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
        m.fileProblem = noFreeSlotProblem;
        return false;
    }

    auto& target = m.slots[(size_t) slot];
    m.captureInto (target);

    if (target.name != name)
    {
        target.name = name;
        target.modified = true;
    }

    // The edited preset goes back to its stored version (a stored default too, from the file),
    // unless it is the new slot itself (left current by a store that could not be written):
    // reloading it would lose the edits.
    if (m.currentSlot != slot)
        reloadPresetFile();

    selectSlot (slot, true);

    if (! m.storePresetToFile (fileName))
        return false;

    target.used = true;
    m.presetListChanged = true;
    return true;
}

bool PresetLibrary::overwriteDefaultPreset()
{
    const ConfigFileLock fileLock;
    auto& m = params;

    if (m.getNumSlots() == 0)
        return false;

    // The live state replaces the default, whatever the file held for it until now.
    m.captureInto (m.slots[0]);
    m.storedDefaultChanged = false;
    selectSlot (0, true);

    if (! m.storePresetToFile (fileName))
        return false;

    m.slots[0].used = true;
    return true;
}

void PresetLibrary::revertDefaultPreset()
{
    const juce::ScopedLock fileLock (presetFileLock);

    if (params.getNumSlots() == 0)
        return;

    selectSlot (0, true);
    params.markPresetDeleted (fileName, 0);
    params.resetCurrentSlotToFactory();
}

int PresetLibrary::markCurrentUserPresetDeleted()
{
    const int slot = params.currentSlot;

    if (slot < params.factoryCount)
        return -1;

    params.markPresetDeleted (fileName, slot);
    return slot;
}

bool PresetLibrary::renameSlot (int slot, const juce::String& name)
{
    auto& target = params.slots[(size_t) slot];

    if ((slot == 0 && ! params.presetSelected) || target.name == name)
        return false;

    target.name = name;
    target.modified = true;
    params.presetListChanged = true;
    return true;
}

juce::String PresetLibrary::getPresetName (int slot) const
{
    if (! isValidSlot (slot))
        return {};

    const auto& name = params.slots[(size_t) slot].name;
    return name.isEmpty() ? juce::String ("N/A") : name;
}

bool PresetLibrary::findPresetByName (const juce::String& name) const
{
    const auto wanted = name.toLowerCase();

    for (const auto& slot : params.slots)
        if (slot.name.toLowerCase() == wanted)
            return true;

    return false;
}

void PresetLibrary::createStateXml (juce::XmlElement& element) const
{
    PresetState live (params.size());
    live.values = livePlainValues();
    std::fill (live.present.begin(), live.present.end(), true);
    live.extraAttributes = params.extraAttributes;
    params.writePresetState (live, element, false);
}
