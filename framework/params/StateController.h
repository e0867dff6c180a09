#pragma once

#include "framework/params/ABComparison.h"
#include "framework/params/HistoryRecorder.h"
#include "framework/params/ParamManager.h"
#include "framework/params/PresetLibrary.h"
#include "framework/params/SettingsStore.h"
#include "framework/params/UndoHistory.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class GlobalParamList;

/**
    The one object through which every user-level change of the plug-in's state passes:
    parameter changes made in the editor, slider gestures, preset and A/B operations, undo and
    redo, and the product settings.

    It owns the parameter manager and serialises the state operations with one recursive lock.
    Its undo history is a ring of entries with millisecond time stamps in which rapid changes of
    one or several parameters merge into one entry. Preset file reads and writes take
    presetFileLock inside the controller's lock, never the other way round.

    The work of each concern is done by a collaborator that takes no controller lock and keeps no
    flags: HistoryRecorder (the entries of the ring), PresetLibrary (the slots and the product
    file's presets), ABComparison (the A and B records) and SettingsStore (the product settings).
    The controller takes the lock, decides whether to record, calls them, and keeps the flags the
    editors read.

    All operations run on the message thread (editor callbacks, the host's program calls,
    processor construction); the audio thread reads parameter values without this lock.
*/
class StateController
{
public:
    /** The monotonic millisecond counter the history stamps its entries with; differences are
        taken as unsigned 32-bit values, so it may wrap. */
    using Clock = HistoryRecorder::Clock;

    /** Takes ownership of the manager. fileName is the product file in the maker folder. An
        empty clock means JUCE's millisecond counter. */
    StateController (std::unique_ptr<ParamManager> manager, const juce::String& fileName, Clock clock = {});
    ~StateController();

    //==============================================================================================
    // Parameters, gestures and undo

    /** Records undo for the change (merging with the newest entry when it is recent), then stores
        the position with every change bit set. Indices outside the list are ignored. */
    void setParameterWithUndo (int index, float normalisedValue);

    /** Records the value at the start of a slider drag and opens the parameter's gesture: while
        it is open, changes of the parameter record nothing. */
    void beginGesture (int index);

    /** Closes the gesture; drops its entry when the value ended where it started. */
    void endGesture (int index);

    /** setParameterWithUndo for each (index, position) pair in order, under the lock. */
    void applyParameterList (const std::vector<std::pair<int, float>>& changes);

    /** Sets each (index, position) pair as one undoable change: a single entry restores every
        value it changed. Records nothing when no value changes. */
    void applyParameterListAsOneChange (const std::vector<std::pair<int, float>>& changes);

    /** Undoes the newest entry; false when there is nothing to undo. */
    bool undo();

    /** Redoes the entry undone last; false when there is nothing to redo. */
    bool redo();

    /** The tooltip text of an entry. */
    juce::String describeHistoryEntry (const HistoryEntry& entry) const;

    /** Records the host's parameter order (host position -> index) and its inverse. */
    void setHostParameterOrder (const std::vector<int>& order);

    /** The history's own push, pop and record operations (HistoryRecorder), stamped with the
        controller's clock. They push whether or not recording is enabled and flag nothing: the
        caller decides both. */
    void pushHistoryEntry (const HistoryEntry& entry);
    void popHistoryEntry();
    void recordParameterChange (int index, float oldValue);
    void recordPresetChange (int slot);
    void recordPresetValues (const juce::String& presetName, const std::vector<double>& values,
                             const std::map<juce::String, juce::String>& extraAttributes);
    void recordABSelection (juce::uint8 activeRecord);

    //==============================================================================================
    // Product settings (the settings elements of the product file, shared by the process)

    /** The element's attribute, or else the fallback attribute; false when neither exists. */
    bool readSetting (const juce::String& element, const juce::String& attribute,
                      const juce::String& fallbackAttribute, juce::String& value);

    /** Stores the value and rewrites the product file unless it is already stored; false when
        nothing could be written. */
    bool writeSetting (const juce::String& element, const juce::String& attribute, const juce::String& value);

    /** Loads the product file into the shared store when it has none yet or the file changed. */
    bool loadSettingsStore();

    /** Installs a parameter's snap points; with persist, a list stored for the parameter in the
        "snap" element wins over the given one. */
    void setParameterSnapPoints (int index, const juce::String& listText, bool persist);

    /** Writes the snap points of every parameter that has some but no stored list into the
        "snap" element. */
    bool restoreSnapPoints();

    /** The product file's full path in the maker folder, as the last load of the store found it. */
    const juce::String& getFilePath() const { return settings.getFilePath(); }

    //==============================================================================================
    // Presets and A/B

    /** Selects slot s (recorded for undo); an index outside the table changes nothing but is
        still recorded. */
    void selectPreset (int slot);

    /** Selects the next factory slot or used user slot; false when there is none. */
    bool selectNextPreset();

    /** Selects the previous factory slot or used user slot; false when there is none. */
    bool selectPreviousPreset();

    /** Throws away the unsaved changes of the current preset: its stored version (user slots,
        or a stored replacement of the default), else its factory copy. */
    void reloadPresetFile();

    /** Writes the current preset to the product file; false when nothing could be written. */
    bool saveCurrentPreset();

    /**
        Stores the live state as a new user preset in the free user slot s, under the name, and
        makes it current; the preset that was edited keeps its stored version. When another
        writer has stored a preset in s since the caller found it free, the first slot still free
        in the file is taken instead: the slot stored is the current slot afterwards. False, with
        nothing changed, when s is not a user slot or no user slot is free; false as well when
        the product file could not be written, in which case the slot is not marked used. After
        false, the manager's fileProblem says why.
    */
    bool storeUserPreset (int slot, const juce::String& name);

    /** Stores the live state as the replacement of the default preset (slot 0); false when the
        product file could not be written. */
    bool overwriteDefaultPreset();

    /** Marks the stored default deleted and makes slot 0 the factory "Default" again. */
    void revertDefaultPreset();

    /** Deletes the current user preset (nothing for a factory slot), rewrites the undo history
        so that no entry leads back into it, and selects the preset that was current before. */
    void deleteUserPreset();

    /** deleteUserPreset, only while the current slot is still the named user preset, in use (a
        host's program change while a dialog asked must not delete another one); false when it
        is not. */
    bool deleteUserPreset (int slot, const juce::String& name);

    /** Renames slot s. Slot 0 keeps its name until a preset operation has selected a slot. */
    void renamePreset (int slot, const juce::String& name);

    /** The name of slot s; "N/A" when it is empty. */
    juce::String getPresetName (int slot) const;

    /** True when some slot's name equals the name, ignoring letter case. */
    bool findPresetByName (const juce::String& name) const;

    /** Takes the product file's list of stored presets into the slots now: each user slot the
        file holds gets its stored name and is selectable (its values are read when it is
        selected); slot 0 is marked as holding a stored default when the file holds one. The
        constructor and a host state restore do this. */
    void listStoredPresets();

    /** While slot 0 is current, the product file's stored default that this instance has not
        read yet becomes slot 0 and the live state (every value, with the parameters' defaults
        left at the factory ones): a new instance, or one reset by an unreadable host state,
        starts from the default the user stored. False when nothing changed. */
    bool startFromStoredDefault();

    /** Lists the stored presets again when a preset was stored or deleted anywhere in the
        process since this controller last looked, so every instance shows what the file holds.
        True when it looked again. Message thread or a host's thread, never the audio thread. */
    bool followStoredPresets();

    /** True for a factory slot and for a user slot in use: what a user can select. */
    bool isSelectable (int slot) const;

    /** The selected preset. */
    struct CurrentPreset
    {
        int slot = 0;
        juce::String name;
        bool used = false;
    };

    /** The selected slot with its name and used mark, read together under the lock. */
    CurrentPreset getCurrentPreset() const;

    /** The first user slot the product file does not hold; -1 when every one is taken. */
    int findFreeUserSlot() const;

    /** What the editor's preset controls show, read in one step under the lock. */
    struct PresetView
    {
        CurrentPreset current;
        int factoryCount = 0;
        int userCount = 0;
        bool modified = false;          ///< the live state differs from the selected preset
        bool hasStoredDefault = false;  ///< the file holds a replacement of the default
        bool hasPrevious = false;       ///< a selectable slot lies below the current one
        bool hasNext = false;           ///< a selectable slot lies above the current one
        bool currentChanged = false;    ///< another slot became current since the last view taken
        /** Per slot its name and whether it is selectable; empty when the view is taken and
            the list has not changed since the last view taken. */
        std::vector<std::pair<juce::String, bool>> items;
    };

    /** The view of the preset controls. Taking it clears the marks that the list and the current
        slot changed, so that each change is shown once; a view not taken lists every slot. */
    PresetView getPresetView (bool take);

    /** Makes record A the active record (recorded for undo). */
    void selectA();
    /** Makes record B the active record (recorded for undo). */
    void selectB();
    /** Copies A to B and ends the A/B link (recorded for undo). */
    void copyAToB();
    /** Copies B to A and ends the A/B link (recorded for undo). */
    void copyBToA();

    /** Fills the element with the live state: one attribute per stored parameter (name = value
        text) and the extra attributes, without a "logical" child. */
    void createStateXml (juce::XmlElement& element) const;

    //==============================================================================================
    std::unique_ptr<ParamManager> paramManager;
    juce::CriticalSection lock;        ///< recursive, with priority inheritance
    juce::String fileName;             ///< the product file's name (its path: getFilePath)
    bool abEqual = false;              ///< the live state equals the inactive A/B record
    bool presetModified = false;       ///< the current preset shows as modified
    std::vector<bool> touched;         ///< per parameter: its gesture is open
    bool historyChanged = false;       ///< the editor refreshes its undo tooltips and clears it
    GlobalParamList* globalSettings = nullptr;
    UndoHistory history;
    bool recordingEnabled = true;      ///< no operation leaves it cleared
    bool hostOrderSet = false;
    std::vector<int> hostOrder;        ///< host position -> parameter index
    std::vector<int> hostOrderInverse; ///< parameter index -> host position

    /** Called at the end of every operation that may change parameter values (presets, A/B,
        undo and redo, lists of changes), on the caller's thread after the lock is released: the
        processor posts its host notification from here, so the host learns of every value. */
    std::function<void()> onParametersChanged;

private:
    /** Calls onParametersChanged when it goes out of scope; declared before an operation's lock. */
    struct ChangeAnnouncement
    {
        StateController& controller;
        ~ChangeAnnouncement()
        {
            if (controller.onParametersChanged)
                controller.onParametersChanged();
        }
    };

    bool isValidParameter (int index) const { return index >= 0 && index < paramManager->size(); }

    /** True when recording is enabled; then flags the history as changed for the entry the
        caller pushes. */
    bool startRecording();
    /** The recomputed A/B and modified flags after undo or redo. */
    void refreshFlagsAfterHistoryStep();
    /** The A/B and modified flags after a selection. */
    void finishSelection();
    bool selectAdjacentPreset (int direction);
    void selectRecord (juce::uint8 record);
    void copyRecord (bool aToB);

    SettingsStore settings;
    PresetLibrary presets;
    /** The process's preset-writing count when this controller last listed the stored presets. */
    int seenPresetsGeneration = 0;
    ABComparison ab;
    HistoryRecorder recorder;

    JUCE_DECLARE_NON_COPYABLE (StateController)
};
