/*
 * Keeps the preset slots, their factory copies and the A/B records in step with the live
 * parameters, and reads and writes the "presets" part of the product file. captureLiveState copies
 * live values into the current slot and the active record (both records while linked), and
 * applyRecord pushes a record back into the parameters. The store, delete and listing methods
 * match slots to "preset" elements by their "_No_" number. A listed user slot gets a name and the
 * unread mark; its values are read only by readUnreadSlot. Slot 0 is tracked against the file's
 * stored default through seenStoredDefault and storedDefaultChanged.
 */
#include "framework/params/ParamManager.h"

#include "framework/params/ConfigFile.h"
#include "framework/params/NumberText.h"

#include <cmath>

namespace
{
// Slot numbers of user slots in the product file start here.
constexpr int firstUserSlotNumber = 1000;

const char* const presetsTag = "presets";
const char* const presetTag = "preset";
const char* const logicalTag = "logical";
const char* const numberAttribute = "_No_";
const char* const nameAttribute = "_Name_";
const char* const deletedAttribute = "_Deleted_";
const char* const partialAttribute = "_Partial_";

/** Writes of presets to product files in this process; see getStoredPresetsGeneration. */
std::atomic<int> storedPresetsGeneration { 0 };

/** A stored preset element as one line of text; empty for none. */
juce::String textOf (const juce::XmlElement* preset)
{
    // Single-line, headerless text, so two elements compare equal exactly when they serialize the
    // same.
    return preset != nullptr ? preset->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()) : juce::String();
}
} // namespace

ParamManager::ParamManager (int parameterCount, int factorySlotCount, int userSlotCount)
    : ParamList (parameterCount),
      factoryCount (juce::jmax (0, factorySlotCount)),
      userCount (juce::jmax (0, userSlotCount)),
      recordA (parameterCount),
      recordB (parameterCount)
{
    buildPresetSlots (slots, factoryCount + userCount, parameterCount);
    // The factory table has one entry per slot, user slots included, so resetSlotToFactory can
    // copy from it for any valid slot.
    buildPresetSlots (factorySlots, factoryCount + userCount, parameterCount);
}

ParamManager::~ParamManager() = default;

void ParamManager::buildPresetSlots (std::vector<PresetState>& table, int slotCount, int parameterCount)
{
    table.assign ((size_t) juce::jmax (0, slotCount), PresetState (parameterCount));
}

int ParamManager::getSlotNumber (int slot) const
{
    // With factoryCount 3, slots 0 to 2 carry 1 to 3, slot 3 (the first user slot) carries 1000,
    // and slot 5 carries 1002.
    return slot < factoryCount ? slot + 1 : firstUserSlotNumber + (slot - factoryCount);
}

// With factoryCount 3 and userCount 4, number 1002 names slot 5 and 1004 names none.
int ParamManager::getSlotForNumber (int number) const
{
    // Only the numbers getSlotNumber gives name a slot: any other number in a file, however
    // large or negative, names none (and no arithmetic on it can overflow).
    if (number >= firstUserSlotNumber)
        return number - firstUserSlotNumber < userCount ? number - firstUserSlotNumber + factoryCount : -1;

    // A missing or non-numeric "_No_" reads as 0, which falls outside 1..factoryCount and names no
    // slot.
    return number >= 1 && number <= factoryCount ? number - 1 : -1;
}

int ParamManager::readSlotNumber (const juce::XmlElement& preset)
{
    return NumberText::leadingInteger (preset.getStringAttribute (numberAttribute));
}

juce::XmlElement* ParamManager::findPreset (const juce::XmlElement& presets, int number, bool liveOnly)
{
    // The first match in document order wins; with liveOnly false a deleted element is found too,
    // so a store revives it rather than adding a second element with the same number.
    for (auto* preset : presets.getChildIterator())
    {
        if (! ConfigFile::tagMatches (*preset, presetTag))
            continue;

        if (readSlotNumber (*preset) != number)
            continue;

        if (liveOnly && ConfigFile::isTrue (preset->getStringAttribute (deletedAttribute)))
            continue;

        return preset;
    }

    return nullptr;
}

void ParamManager::writePresetState (const PresetState& record, juce::XmlElement& element, bool withLogical) const
{
    // Parameters flagged notStored get no attribute; setAttribute overwrites in place, so
    // attributes the element already had and that are not rewritten here remain.
    for (int i = 0; i < size(); ++i)
    {
        const auto* p = get (i);

        if ((p->getFlags() & Parameter::notStored) == 0)
            element.setAttribute (p->getName(), p->valueToText (record.getValue (i)));
    }

    for (const auto& [key, value] : record.extraAttributes)
        element.setAttribute (key, value);

    if (! withLogical)
        return;

    // An existing "logical" child is reused so the element keeps a single one; it holds the raw
    // doubles through NumberText::raw, apart from each parameter's value text.
    auto* logical = ConfigFile::findChild (element, logicalTag);

    if (logical == nullptr)
        logical = element.createNewChildElement (logicalTag);

    for (int i = 0; i < size(); ++i)
    {
        const auto* p = get (i);

        if ((p->getFlags() & Parameter::notStored) == 0)
            logical->setAttribute (p->getName(), NumberText::raw (record.getValue (i)));
    }
}

void ParamManager::readPresetState (PresetState& record, const juce::XmlElement& element) const
{
    const auto* logical = ConfigFile::findChild (element, logicalTag);
    // The "_Partial_" mark decides below whether parameters the element lacks count as present,
    // and whether extra attributes start from their defaults.
    record.partial = ConfigFile::isTrue (element.getStringAttribute (partialAttribute));

    for (int i = 0; i < size(); ++i)
    {
        const auto* p = get (i);
        double v = record.getValue (i);
        bool found = false;

        // A value text that does not parse leaves v at the live value (the parser starts there)
        // and falls through to the next source.
        const auto tryText = [&] (const juce::String& attribute)
        {
            if (! found && element.hasAttribute (attribute))
                found = p->textToValue (element.getStringAttribute (attribute), v);
        };

        const auto tryRaw = [&] (const juce::String& attribute)
        {
            if (! found && logical != nullptr && logical->hasAttribute (attribute))
            {
                v = NumberText::readRaw (logical->getStringAttribute (attribute));
                found = true;
            }
        };

        // The order sets precedence: value text under the long name, raw value under the long
        // name, then the same two under the short name. A raw attribute always counts as found,
        // since readRaw gives 0 for a text that is no number.
        tryText (p->getName());
        tryRaw (p->getName());

        if (p->hasShortName())
        {
            tryText (p->getShortName());
            tryRaw (p->getShortName());
        }

        // Indices beyond the record's count are read but not kept; an unchanged value leaves the
        // modified mark as it was.
        if (i < record.count)
        {
            if (v != record.values[(size_t) i])
            {
                record.values[(size_t) i] = v;
                record.modified = true;
            }

            // In a full preset every parameter counts as present, even one the element lacks,
            // which keeps the record's previous value; a partial preset marks only those it holds.
            record.present[(size_t) i] = found || ! record.partial;
        }
    }

    // A full preset starts from the default extras, so one the element lacks reverts; a partial
    // one keeps the record's extras, and only names in extraAttributeNames are read in either
    // case.
    if (! record.partial)
        record.extraAttributes = defaultExtraAttributes;

    for (const auto& name : extraAttributeNames)
        if (element.hasAttribute (name))
            record.extraAttributes[name] = element.getStringAttribute (name);

    record.used = true;
}

void ParamManager::captureInto (PresetState& record) const
{
    // Only the first min(record.count, size()) values are copied; clearing unread marks the record
    // as holding live values, so readUnreadSlot will not overwrite it from the file.
    const int n = juce::jmin (record.count, size());

    for (int i = 0; i < n; ++i)
    {
        const double live = get (i)->getPlainValue();
        auto& stored = record.values[(size_t) i];

        // A NaN on either side counts as a difference, so the value is written and the record
        // marked modified.
        if (live != stored || std::isnan (live) || std::isnan (stored))
        {
            stored = live;
            record.modified = true;
        }

        record.present[(size_t) i] = true;
    }

    record.extraAttributes = extraAttributes;
    record.unread = false;
}

void ParamManager::captureLiveState()
{
    if (isValidSlot (currentSlot))
        captureInto (slots[(size_t) currentSlot]);

    if (abLinked)
    {
        captureInto (recordA);
        captureInto (recordB);
    }
    else
    {
        // Unlinked, only the active record follows the live state; any activeRecord other than 1
        // means A.
        captureInto (activeRecord == 1 ? recordB : recordA);
    }
}

void ParamManager::applyRecord (const PresetState& record, bool keepNotInPresets, bool force)
{
    for (int i = 0; i < size(); ++i)
    {
        auto* p = get (i);

        // A value absent from the record leaves its parameter as it is; with keepNotInPresets, a
        // parameter flagged notInPresets is skipped too.
        if (record.isPresent (i) && ! (keepNotInPresets && (p->getFlags() & Parameter::notInPresets) != 0))
            p->setPlainValue (force, record.getValue (i));
    }

    // Defaults follow the record's reference values for every parameter, present or not, and only
    // after all values are set.
    for (int i = 0; i < size(); ++i)
        get (i)->setDefaultValue (record.getReferenceValue (i));

    // The live extras are replaced wholesale, so a key the record lacks disappears.
    extraAttributes = record.extraAttributes;
}

void ParamManager::applyPresetState (const PresetState& record)
{
    applyRecord (record, true, true);
}

void ParamManager::applyPresetStateInFull (const PresetState& record, bool force)
{
    applyRecord (record, false, force);
}

void ParamManager::resetSlotToFactory (int slot)
{
    if (! isValidSlot (slot) || slot >= (int) factorySlots.size())
        return;

    auto& target = slots[(size_t) slot];
    target = factorySlots[(size_t) slot];

    // Slot 0 and the user slots become free: their used mark means the file holds a preset for
    // them. The other factory slots keep the factory copy's marks.
    if (slot == 0 || slot >= factoryCount)
    {
        target.modified = false;
        target.used = false;
    }
}

void ParamManager::resetCurrentSlotToFactory()
{
    if (! isValidSlot (currentSlot) || currentSlot >= (int) factorySlots.size())
        return;

    const auto previousName = slots[(size_t) currentSlot].name;
    resetSlotToFactory (currentSlot);
    const auto& slot = slots[(size_t) currentSlot];

    // A changed name alters the visible preset list.
    if (slot.name != previousName)
        presetListChanged = true;

    applyPresetStateInFull (slot, true);
}

bool ParamManager::storePresetToFile (const juce::String& fileName)
{
    fileProblem.clear();

    if (! isValidSlot (currentSlot) || ! ConfigFile::ensureMakerFolder())
    {
        fileProblem = "The settings folder cannot be created; nothing was stored.";
        return false;
    }

    auto& slot = slots[(size_t) currentSlot];
    // captureLiveState may set modified; when nothing is written, the mark is put back from here,
    // though the captured values stay in the slot.
    const bool wasModified = slot.modified;
    captureLiveState();

    const juce::File file (makeMakerDataPath (fileName));
    bool written = false;

    // From reading the file's current content to replacing it, no other writer (another
    // instance, another process) may write: its change would be lost.
    const ConfigFileLock fileLock;
    std::unique_ptr<juce::XmlElement> root;

    if (! fileLock.isLocked())
        fileProblem = ConfigFileLock::busyProblem;
    else if (ConfigFile::isMissingOrEmpty (file))
        root = std::make_unique<juce::XmlElement> (ConfigFile::rootTag);
    else if ((root = ConfigFile::read (file)) == nullptr)   // an unreadable file is never written over
        fileProblem = "The preset file " + fileName + " cannot be read; nothing was stored.";

    if (root != nullptr)
    {
        auto* presets = ConfigFile::findChild (*root, presetsTag);

        if (presets == nullptr)
            presets = root->createNewChildElement (presetsTag);

        const int number = getSlotNumber (currentSlot);
        auto* preset = findPreset (*presets, number, false);

        if (preset != nullptr)
        {
            // A deleted element for this number is revived in place by clearing its mark.
            if (ConfigFile::isTrue (preset->getStringAttribute (deletedAttribute)))
                preset->setAttribute (deletedAttribute, "0");
        }
        else
        {
            preset = presets->createNewChildElement (presetTag);
            preset->setAttribute (numberAttribute, NumberText::integer (number));
        }

        preset->setAttribute (nameAttribute, slot.name);
        writePresetState (slot, *preset, true);
        written = ConfigFile::write (*root, file, &fileProblem);

        // Remembering the default this instance just wrote keeps the next listing from treating it
        // as a change made elsewhere.
        if (written && currentSlot == 0)
            seeStoredDefault (preset);
    }

    if (! written)
    {
        slot.modified = wasModified;
        return false;
    }

    // Instances compare this count with the one they last saw and list the stored presets again
    // when it differs.
    ++storedPresetsGeneration;

    // The first store of a free slot makes it appear in the preset list.
    if (! slot.used)
    {
        slot.used = true;
        presetListChanged = true;
    }

    return true;
}

bool ParamManager::loadPresetFromFile (const juce::String& fileName)
{
    // Resetting first means that a missing file, no element for the slot, or one marked deleted
    // leaves the factory copy applied.
    resetCurrentSlotToFactory();

    const juce::File file (makeMakerDataPath (fileName));

    if (ConfigFile::isMissingOrEmpty (file) || ! isValidSlot (currentSlot))
        return true;

    const auto root = ConfigFile::read (file);

    if (root == nullptr || ! ConfigFile::hasRootTag (*root))
        return false;

    // The result is ignored: with no live element, the slot stays the factory copy already
    // applied.
    readStoredPreset (*root, currentSlot);
    applyPresetStateInFull (slots[(size_t) currentSlot], true);
    return true;
}

bool ParamManager::readStoredPreset (const juce::XmlElement& root, int slot)
{
    const auto* presets = ConfigFile::findChild (root, presetsTag);
    const auto* preset = presets != nullptr ? findPreset (*presets, getSlotNumber (slot), true) : nullptr;

    // This runs even without an element, so this instance records that the file holds no stored
    // default.
    if (slot == 0)
        seeStoredDefault (preset);

    if (preset == nullptr)
        return false;

    auto& target = slots[(size_t) slot];
    const auto name = preset->getStringAttribute (nameAttribute);

    if (name != target.name)
    {
        target.name = name;
        presetListChanged = true;
    }

    readPresetState (target, *preset);
    // Freshly read from the file, the slot is neither modified nor unread.
    target.modified = false;
    target.unread = false;
    return true;
}

void ParamManager::readUnreadSlot (const juce::String& fileName, int slot)
{
    // Only slots listed from the file and not yet read are reloaded; a read slot keeps its values
    // and edits.
    if (! isValidSlot (slot) || ! slots[(size_t) slot].unread)
        return;

    const auto listedName = slots[(size_t) slot].name;
    resetSlotToFactory (slot);

    // Another instance may have deleted or replaced the preset since it was listed: what the
    // file holds now is what the slot gets.
    const juce::File file (makeMakerDataPath (fileName));
    const auto root = ConfigFile::isMissingOrEmpty (file) ? nullptr : ConfigFile::read (file);

    if (root != nullptr && ConfigFile::hasRootTag (*root))
        readStoredPreset (*root, slot);

    // The list changes when the slot became free or now carries a different name than the one
    // listed.
    if (! slots[(size_t) slot].used || slots[(size_t) slot].name != listedName)
        presetListChanged = true;
}

void ParamManager::listStoredPresets (const juce::String& fileName)
{
    const juce::File file (makeMakerDataPath (fileName));
    std::unique_ptr<juce::XmlElement> root;

    // An existing file that cannot be read changes nothing. A missing or empty file counts as
    // holding no presets, so every used user slot except the current one is freed.
    if (! ConfigFile::isMissingOrEmpty (file) && (root = ConfigFile::read (file)) == nullptr)
        return;

    // The element pointers point into root, which lives until this method returns.
    const auto stored = findStoredPresets (root.get());

    if (! slots.empty())
        listStoredDefault (stored[0]);

    // Factory slots other than slot 0 never follow the file.
    for (int s = factoryCount; s < getNumSlots(); ++s)
    {
        // The current slot is the one the user works on: only its own operations change it.
        if (s == currentSlot)
            continue;

        auto& slot = slots[(size_t) s];

        if (const auto* preset = stored[(size_t) s])
        {
            const auto name = preset->getStringAttribute (nameAttribute);

            // A slot listed under the same name keeps what it holds (values read before,
            // edits made while it was current), as a slot that is left always does.
            if (slot.used && slot.name == name)
                continue;

            // A newly listed slot gets the name and the used and unread marks; its values are read
            // only when readUnreadSlot runs for it.
            resetSlotToFactory (s);
            slot.name = name;
            slot.used = true;
            slot.unread = true;
            presetListChanged = true;
        }
        else if (slot.used)
        {
            // The file no longer holds this slot's preset, so it becomes a free factory copy.
            resetSlotToFactory (s);
            presetListChanged = true;
        }
    }
}

void ParamManager::listStoredDefault (const juce::XmlElement* preset)
{
    auto& slot = slots[0];
    // Compared as single-line texts with the element this instance last read, wrote or listed.
    const bool changed = textOf (preset) != seenStoredDefault;

    if (currentSlot == 0)
    {
        // The user works on the current slot: its values change only through its own
        // operations, but it must not go on passing for a default the file no longer holds.
        slot.used = preset != nullptr;
        // seenStoredDefault is not updated here, so the flag stays set across listings until
        // takeUpChangedStoredDefault or a read clears it.
        storedDefaultChanged = storedDefaultChanged || changed;
        return;
    }

    // Unchanged since this instance saw it, and still what the slot holds: the slot keeps its
    // values and any edits made while it was current, as a user slot does.
    if (! changed && slot.used == (preset != nullptr))
        return;

    const auto listedName = slot.name;
    // A changed or vanished default resets slot 0; when one is stored, the slot is marked unread
    // so its values are read at the next selection.
    resetSlotToFactory (0);

    if (preset != nullptr)
    {
        slot.name = preset->getStringAttribute (nameAttribute);
        slot.used = true;
        slot.unread = true;
    }

    seeStoredDefault (preset);

    // The list also changes whenever a default is stored, since the slot was reset even when the
    // name stayed the same.
    if (slot.name != listedName || preset != nullptr)
        presetListChanged = true;
}

bool ParamManager::startFromStoredDefault (const juce::String& fileName)
{
    if (slots.empty() || currentSlot != 0 || ! slots[0].used || ! storedDefaultChanged)
        return false;

    takeUpChangedStoredDefault();
    readUnreadSlot (fileName, 0);

    // The stored default may have gone since the listing; the slot is then a free factory copy and
    // nothing is applied.
    if (! slots[0].used)
        return false;

    applyPresetStateInFull (slots[0], true);
    // Both records take the slot, so A and B start equal.
    recordA = slots[0];
    recordB = slots[0];
    return true;
}

void ParamManager::takeUpChangedStoredDefault()
{
    if (! storedDefaultChanged || slots.empty())
        return;

    slots[0].unread = true;
    storedDefaultChanged = false;
}

void ParamManager::restoreFactorySlots()
{
    if (! factorySlots.empty())
        slots = factorySlots;

    // The factory copies hold no stored default, whatever this instance saw of the file before.
    // A slot 0 left current keeps the values it is given now, and takes the file's default up at
    // its next selection.
    seenStoredDefault.clear();
    storedDefaultChanged = true;
}

void ParamManager::seeStoredDefault (const juce::XmlElement* preset)
{
    // The element now counts as seen, so no change is pending.
    seenStoredDefault = textOf (preset);
    storedDefaultChanged = false;
}

int ParamManager::getStoredPresetsGeneration()
{
    return storedPresetsGeneration.load();
}

bool ParamManager::markPresetDeleted (const juce::String& fileName, int slot)
{
    fileProblem.clear();
    const juce::File file (makeMakerDataPath (fileName));
    // One lock spans reading and writing the file, so another writer's change cannot slip in
    // between and be lost.
    const ConfigFileLock fileLock;

    if (! fileLock.isLocked())
    {
        fileProblem = ConfigFileLock::busyProblem;
        return false;
    }

    // With no stored presets there is nothing to delete: success, and nothing is written.
    if (ConfigFile::isMissingOrEmpty (file))
        return true;

    const auto root = ConfigFile::read (file);

    if (root == nullptr)
    {
        fileProblem = "The preset file " + fileName + " cannot be read; nothing was deleted.";
        return false;
    }

    // A document with no children holds no presets and is not rewritten.
    if (root->getNumChildElements() == 0)
        return true;

    // Only the first element with the slot's number is marked; the file is rewritten even when
    // none matched.
    if (auto* presets = ConfigFile::findChild (*root, presetsTag))
        if (auto* preset = findPreset (*presets, getSlotNumber (slot), false))
            preset->setAttribute (deletedAttribute, "1");

    if (! ConfigFile::write (*root, file, &fileProblem))
        return false;

    // For slot 0, this instance now knows the file holds no default, so its own deletion is not
    // seen later as a change.
    if (slot == 0)
        seeStoredDefault (nullptr);

    ++storedPresetsGeneration;
    return true;
}

std::vector<const juce::XmlElement*> ParamManager::findStoredPresets (const juce::XmlElement* root) const
{
    // Sized to the slot count so every valid slot index can be looked up; the pointers stay valid
    // only while root lives.
    std::vector<const juce::XmlElement*> stored ((size_t) getNumSlots(), nullptr);
    const auto* presets = root != nullptr ? ConfigFile::findChild (*root, presetsTag) : nullptr;

    if (presets == nullptr)
        return stored;

    for (const auto* preset : presets->getChildIterator())
    {
        if (! ConfigFile::tagMatches (*preset, presetTag) || ConfigFile::isTrue (preset->getStringAttribute (deletedAttribute)))
            continue;

        const int slot = getSlotForNumber (readSlotNumber (*preset));

        // Only the first live element for a slot counts; later duplicates and numbers that name no
        // slot are ignored.
        if (isValidSlot (slot) && stored[(size_t) slot] == nullptr)
            stored[(size_t) slot] = preset;
    }

    return stored;
}

std::vector<bool> ParamManager::findStoredSlots (const juce::String& fileName) const
{
    // The whole file is read afresh on each call, so the answer includes stores made by other
    // instances.
    const auto root = ConfigFile::read (juce::File (makeMakerDataPath (fileName)));
    const auto elements = findStoredPresets (root.get());
    std::vector<bool> stored (elements.size(), false);

    for (size_t slot = 0; slot < elements.size(); ++slot)
        stored[slot] = elements[slot] != nullptr;

    return stored;
}

int ParamManager::findFreeUserSlot (const juce::String& fileName) const
{
    const auto stored = findStoredSlots (fileName);

    // Only user slots are searched; factory slots, slot 0 included, are never offered.
    for (int slot = factoryCount; slot < getNumSlots(); ++slot)
        if (! stored[(size_t) slot])
            return slot;

    return -1;
}

bool ParamManager::isSlotStored (const juce::String& fileName, int slot) const
{
    return isValidSlot (slot) && findStoredSlots (fileName)[(size_t) slot];
}

void ParamManager::selectAB (int index)
{
    // Capturing first stores the edits into the current slot and the record being left; while
    // linked, both records take them, so switching shows the same values.
    captureLiveState();
    applyPresetStateInFull (index == 1 ? recordB : recordA, false);
    // Any index other than 1 selects A.
    activeRecord = index == 1 ? 1 : 0;
}

bool ParamManager::isLiveEqualToInactiveRecord() const
{
    const auto& inactive = activeRecord == 1 ? recordA : recordB;

    for (int i = 0; i < size(); ++i)
        if (! (get (i)->getPlainValue() == inactive.getValue (i)))
            return false;

    // The extra attributes count too, so a difference only there makes the states unequal.
    return extraAttributes == inactive.extraAttributes;
}

bool ParamManager::differsFromFactory() const
{
    if (! isValidSlot (currentSlot) || currentSlot >= (int) factorySlots.size())
        return false;

    const auto& factory = factorySlots[(size_t) currentSlot];

    // A renamed slot differs from its factory copy even with factory values.
    if (slots[(size_t) currentSlot].name != factory.name)
        return true;

    for (int i = 0; i < size(); ++i)
        if (get (i)->getPlainValue() != factory.getValue (i))
            return true;

    return extraAttributes != factory.extraAttributes;
}
