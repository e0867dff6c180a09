#pragma once

#include "framework/params/ParamManager.h"

#include <vector>

/**
    The preset slots as the user works with them: selecting a slot, stepping to a neighbour,
    reloading, saving, storing a new user preset, replacing and reverting the default preset,
    marking a user preset deleted, names, and the one-line state element.

    The slots and the file reading and writing belong to the parameter manager; this class adds
    the user-level steps on top and takes presetFileLock (or the configuration file lock) for
    those that read or write the product file. It takes no controller lock, keeps no flags and
    records no undo: the state controller does all three around these calls.
*/
class PresetLibrary
{
public:
    /** The library of the manager's slots, stored in the named product file. */
    PresetLibrary (ParamManager& manager, const juce::String& fileName);

    bool isValidSlot (int slot) const { return slot >= 0 && slot < params.getNumSlots(); }

    /** Captures the live state, applies slot s (as a preset selection does, or in full) and
        makes it current. A slot listed from the file but not read yet is read first. */
    void selectSlot (int slot, bool inFull);

    /** True for a factory slot and for a user slot in use: what a user can select. */
    bool isSelectable (int slot) const { return isValidSlot (slot) && (slot < params.factoryCount || params.slots[(size_t) slot].used); }

    /** The next selectable slot from the current one in a direction (+1 or -1); -1 when there
        is none. */
    int findSelectableSlot (int direction) const;

    /** The current slot's name. */
    const juce::String& getCurrentName() const;

    /** Every parameter's live plain value. */
    std::vector<double> livePlainValues() const;

    /** The current preset becomes its stored version again: read from the file for a user slot
        or a stored replacement of the default, else its factory copy. */
    void reloadPresetFile();

    /** Takes the product file's list of stored presets into the slots (names and used marks;
        values are read when a slot is selected). */
    void listStoredPresets();

    /** The current slot 0 becomes the product file's stored default, read and applied in full,
        when the file holds one this instance has not read yet; false when nothing changed. */
    bool startFromStoredDefault();

    /** Writes the current slot to the product file; false when nothing could be written. */
    bool saveCurrentPreset();

    /** Stores the live state as a user preset in the free user slot s (or the first slot still
        free in the file, when another writer took s) and makes it current; false, with the
        manager's fileProblem saying why, when nothing could be stored. */
    bool storeUserPreset (int slot, const juce::String& name);

    /** Stores the live state as the replacement of the default preset (slot 0) and makes it
        current; false when the product file could not be written. */
    bool overwriteDefaultPreset();

    /** Selects slot 0, marks its stored replacement deleted and makes it the factory default. */
    void revertDefaultPreset();

    /** Marks the current slot deleted in the product file when it is a user slot; returns that
        slot, or -1 for a factory slot (nothing is marked). The caller holds presetFileLock. */
    int markCurrentUserPresetDeleted();

    /** Sets slot s's name when it differs, marking the slot and the list changed; slot 0 keeps
        its name until a preset operation has selected a slot. True when the name changed. */
    bool renameSlot (int slot, const juce::String& name);

    /** The name of slot s; "N/A" when it is empty, nothing for an index outside the table. */
    juce::String getPresetName (int slot) const;

    /** True when some slot's name equals the name, ignoring letter case. */
    bool findPresetByName (const juce::String& name) const;

    /** Fills the element with the live state: one attribute per stored parameter and the extra
        attributes, without a "logical" child. */
    void createStateXml (juce::XmlElement& element) const;

private:
    ParamManager& params;
    const juce::String fileName;
};
