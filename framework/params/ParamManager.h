#pragma once

#include "framework/params/ParamList.h"
#include "framework/params/PresetState.h"

#include <atomic>
#include <set>

/**
    The product's parameter list with everything a preset needs: the preset slots (factory slots
    first, then user slots), their frozen factory copy, the current slot, and the A and B records.
    It also reads and writes the preset half of the product file: a "presets" element with one
    "preset" element per stored slot.

    It takes no lock and records no undo: the state controller calls it under its own lock and,
    for the file operations, under presetFileLock.
*/
class ParamManager : public ParamList
{
public:
    /** A manager for parameterCount parameters with factoryCount + userCount empty slots. */
    ParamManager (int parameterCount, int factoryCount, int userCount);
    ~ParamManager() override;

    /** Fills a slot table with slotCount empty records for parameterCount parameters. */
    static void buildPresetSlots (std::vector<PresetState>& table, int slotCount, int parameterCount);

    /** Writes the record into the element: one value text per stored parameter, the extra
        attributes, and with withLogical a "logical" child with the raw values. */
    void writePresetState (const PresetState& record, juce::XmlElement& element, bool withLogical) const;

    /** Reads an element into the record (the name is left to the caller). */
    void readPresetState (PresetState& record, const juce::XmlElement& element) const;

    /** Copies the live values and extra attributes into the current slot and into the active
        A/B record, or into both records while they are linked. */
    void captureLiveState();

    /** Copies the live values (marking the record modified where one differs), every presence
        bit and the live extra attributes into the record. */
    void captureInto (PresetState& record) const;

    /** Applies a record as a preset selection does: parameters with flag notInPresets keep
        their values; every parameter's default follows the record. */
    void applyPresetState (const PresetState& record);

    /** Applies every present value of the record (force as given), every default, and its
        extra attributes. */
    void applyPresetStateInFull (const PresetState& record, bool force);

    /** The current slot becomes its factory copy again and is applied in full. */
    void resetCurrentSlotToFactory();

    /** Writes the current slot as a "preset" element of the named product file. False when
        nothing could be written (folder, unreadable existing file, failed write): the file is
        then unchanged and the slot keeps its used and modified marks. */
    bool storePresetToFile (const juce::String& fileName);

    /** Resets the current slot to its factory copy, then reads its stored element, if any, and
        applies it. False when the file exists but could not be read. */
    bool loadPresetFromFile (const juce::String& fileName);

    /** Marks the slot's "preset" element "_Deleted_". False when the file exists but could not
        be read or written. */
    bool markPresetDeleted (const juce::String& fileName, int slot);

    /** The first user slot without a live stored preset; -1 when none is free. */
    int findFreeUserSlot (const juce::String& fileName) const;

    /** True when the file holds a live (not deleted) preset for the slot. */
    bool isSlotStored (const juce::String& fileName, int slot) const;

    /**
        Takes the file's list of stored presets into the slots, so that every instance lists
        what the file holds. Each user slot but the current one follows the file: one whose live
        "preset" element it holds gets that element's name and the used mark (its values are
        read when it is selected, readUnreadSlot), unless it already carries both; one the file
        no longer holds becomes its factory copy. Slot 0's used mark says whether the file holds
        a stored replacement of the default. A file that exists but cannot be read changes
        nothing. The caller holds presetFileLock.

        Slot 0 follows the file's stored replacement of the default preset: when it is not the
        current slot it is listed like a user slot (read when selected, the factory default
        again once the replacement is gone); when it is current, a replacement that changed
        since this instance last saw it leaves the live values alone and sets
        storedDefaultChanged, so that slot 0 is read again when a selection next takes it up.
    */
    void listStoredPresets (const juce::String& fileName);

    /** Makes slot 0 the file's stored replacement of the default preset when it is the current
        slot and the file holds one it has not read yet: read, applied in full, and taken by both
        A/B records, as a new instance starts from it. False when nothing was read. The caller
        holds presetFileLock and has listed the stored presets. */
    bool startFromStoredDefault (const juce::String& fileName);

    /** Called when a selection captures the live state: slot 0, whose stored replacement changed
        while it was current, is read from the file when it is selected next. */
    void takeUpChangedStoredDefault();

    /** Every slot becomes its factory copy again, as a host's restore or reset starts from them.
        The file's stored default then counts as not seen yet, so that the listing that follows
        takes it up, and slot 0 is read from the file when it is next selected: whatever a session
        kept for it, "Default" gives what the file holds then (or the factory default). */
    void restoreFactorySlots();

    /** Reads an unread slot's values from the file's live element (the slot first becomes its
        factory copy); a slot whose element is gone stays its factory copy, free. Nothing for a
        slot already read. The caller holds presetFileLock. */
    void readUnreadSlot (const juce::String& fileName, int slot);

    /** Counts the writes of presets to product files in this process (stores and deletions);
        an instance that saw another count lists the stored presets again. */
    static int getStoredPresetsGeneration();

    /** Captures the live state, then applies record A (0) or B (1) and makes it active. */
    void selectAB (int index);

    /** True when the live state equals the record that is not active. */
    bool isLiveEqualToInactiveRecord() const;

    /** True when the live state differs from the factory copy of the current slot. */
    bool differsFromFactory() const;

    /** The number of slots. */
    int getNumSlots() const { return (int) slots.size(); }

    /** The "_No_" number of a slot: slot + 1 for a factory slot, 1000 + n for user slot n. */
    int getSlotNumber (int slot) const;

    /** The slot a "_No_" number names; -1 for a missing number and for any number no slot
        carries. */
    int getSlotForNumber (int number) const;

    std::set<juce::String> extraAttributeNames;
    std::map<juce::String, juce::String> extraAttributes;
    std::map<juce::String, juce::String> defaultExtraAttributes;
    std::vector<PresetState> slots;
    std::vector<PresetState> factorySlots;
    int factoryCount = 0;
    int userCount = 0;
    /** Atomic: a plug-in wrapper may ask for the current program on a thread of its own while
        the host's thread restores a state or selects a preset. */
    std::atomic<int> currentSlot { 0 };
    bool presetSelected = false;
    PresetState recordA;
    PresetState recordB;
    juce::uint8 activeRecord = 0;
    bool abLinked = true;
    bool presetListChanged = false;
    bool currentSlotChanged = true;
    /** Why the last store or delete wrote nothing, in words for the user; empty after a write
        that succeeded. */
    juce::String fileProblem;
    /** The file's stored default changed (stored, replaced or reverted elsewhere) while slot 0
        was current; see listStoredPresets. */
    bool storedDefaultChanged = false;

private:
    void applyRecord (const PresetState& record, bool keepNotInPresets, bool force);
    bool isValidSlot (int slot) const { return slot >= 0 && slot < getNumSlots(); }
    /** Per slot: the file holds a live preset for it (all false for a missing or unreadable
        file). */
    std::vector<bool> findStoredSlots (const juce::String& fileName) const;
    /** Per slot: the first live "preset" element that the document holds for it, or null. */
    std::vector<const juce::XmlElement*> findStoredPresets (const juce::XmlElement* root) const;
    /** Reads the slot's live element of the document into the slot (its factory copy first);
        true when there is one. */
    bool readStoredPreset (const juce::XmlElement& root, int slot);
    /** The slot becomes its factory copy: default name, construction values, no marks. */
    void resetSlotToFactory (int slot);
    /** Slot 0's part of listStoredPresets, given the file's live stored default (or null). */
    void listStoredDefault (const juce::XmlElement* preset);
    /** Remembers the stored default's element (null: none) as the one this instance has seen. */
    void seeStoredDefault (const juce::XmlElement* preset);
    static int readSlotNumber (const juce::XmlElement& preset);
    static juce::XmlElement* findPreset (const juce::XmlElement& presets, int number, bool liveOnly);

    /** The stored default's element as this instance last read, wrote or listed it (single-line
        text; empty for none): a listing compares the file's with it. */
    juce::String seenStoredDefault;
};
