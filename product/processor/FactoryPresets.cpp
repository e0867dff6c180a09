/*
 * Parses a factory preset document given as Latin-1 bytes and copies each live preset element into
 * the manager slot it names, then freezes those slots as the factory set and makes the current
 * slot live. latin1Text turns the bytes into a string, readPresets walks the root's children with
 * slotForPreset choosing each slot, and loadFactoryPresets finishes the manager even when the
 * document does not parse.
 */
#include "product/processor/FactoryPresets.h"

#include "framework/params/ConfigFile.h"
#include "framework/params/NumberText.h"

#include <cstring>

namespace
{
/** The document as text: each byte a Latin-1 character, up to a zero byte. */
juce::String latin1Text (const char* data, int size)
{
    juce::String text;
    // The length stops at the first zero byte or at size; null data or a negative size gives empty
    // text.
    const auto length = data != nullptr ? (int) strnlen (data, (size_t) juce::jmax (0, size)) : 0;
    text.preallocateBytes ((size_t) length * 2);

    for (int i = 0; i < length; ++i)
        text += (juce::juce_wchar) (unsigned char) data[i];

    return text;
}

/** The slot a preset element fills, or -1 when its number names none. */
int slotForPreset (const ParamManager& manager, const juce::XmlElement& preset, int runningNumber)
{
    // An explicit "_No_" wins over the running number.
    const auto n = preset.hasAttribute ("_No_") ? NumberText::leadingInteger (preset.getStringAttribute ("_No_"))
                                                : runningNumber;
    const auto slot = manager.getSlotForNumber (n);
    return slot >= 0 && slot < manager.getNumSlots() ? slot : -1;
}

void readPresets (ParamManager& manager, const juce::XmlElement& root)
{
    int runningNumber = 1;

    for (auto* preset : root.getChildIterator())
    {
        if (! ConfigFile::tagMatches (*preset, "preset") || ConfigFile::isTrue (preset->getStringAttribute ("_Deleted_")))
            continue;

        const auto slotIndex = slotForPreset (manager, *preset, runningNumber);

        if (slotIndex < 0)
            continue;

        auto& slot = manager.slots[(size_t) slotIndex];
        const auto name = preset->getStringAttribute ("_Name_");

        // The preset list is flagged as changed only when the name actually differs.
        if (slot.name != name)
        {
            slot.name = name;
            slot.modified = true;
            manager.presetListChanged = true;
        }

        const auto* values = ConfigFile::findChild (*preset, ConfigFile::rootTag);
        // Values come from the rootTag child, or from the preset element's own attributes when
        // that child is absent.
        manager.readPresetState (slot, values != nullptr ? *values : *preset);
        // Only presets that filled a slot are counted, so skipped or deleted elements do not shift
        // later unnumbered ones.
        ++runningNumber;
    }
}
} // namespace

void loadFactoryPresets (ParamManager& manager, const char* data, int size)
{
    if (auto root = juce::XmlDocument (latin1Text (data, size)).getDocumentElement())
        readPresets (manager, *root);

    for (auto& slot : manager.slots)
    {
        slot.modified = false;
        // Loaded values become each slot's reference, so none counts as modified.
        slot.referenceValues = slot.values;
    }

    manager.factorySlots = manager.slots;

    // currentSlot must already index a valid slot.
    const auto& current = manager.slots[(size_t) manager.currentSlot];
    manager.applyPresetStateInFull (current, true);
    manager.recordA = current;
    manager.recordB = current;
}
