#pragma once

#include "framework/params/ParamList.h"

/**
    The product's own settings and the per-parameter snap-point lists, kept as attributes of
    elements in the product file ("ui_scale"/"scale", "snap"/<parameter name>, ...).

    The parsed file is one document shared by every instance of the product in the process and
    guarded by settingsStoreLock; each SettingsStore object is one instance's view of it, knowing
    the file's name and path. Settings are strings read with a fallback and written back to the
    file at once. A write first reloads the file when another writer (a preset store, another
    process) changed it since it was loaded, so their changes are kept.
*/
class SettingsStore
{
public:
    /** A view of the shared store for the named file in the maker folder. */
    explicit SettingsStore (const juce::String& fileName);

    /** Finds the element's attribute, or else the fallback attribute; true with value set when
        one exists. Loads the store when it has no document yet; a file changed on disk is not
        reloaded by a read alone. */
    bool readSetting (const juce::String& element, const juce::String& attribute,
                      const juce::String& fallbackAttribute, juce::String& value);

    /** Stores the value and rewrites the file, unless the value is already stored. False when
        nothing could be written (no document because the file is unreadable, or a failed write);
        an unreadable file is never written over. */
    bool writeSetting (const juce::String& element, const juce::String& attribute, const juce::String& value);

    /** Loads the file into the store when there is no document yet or the file changed on disk.
        True when the document is current. */
    bool loadSettingsStore();

    /** Installs a parameter's snap points; with persist, a list stored under the parameter's
        name in the "snap" element wins over the one given. */
    void setParameterSnapPoints (Parameter& parameter, const juce::String& listText, bool persist);

    /** Writes the snap points of every parameter that has some but no stored list into the
        "snap" element, so the file lists them ready to be edited by hand. False when the store
        could not be loaded or the file not written. */
    bool restoreSnapPoints (const ParamList& parameters);

    const juce::String& getFileName() const { return fileName; }
    const juce::String& getFilePath() const { return filePath; }

    /** Incremented after every successful load and every write; editors compare it with the
        value they saw last to re-read their settings. */
    static int getSettingsGeneration();

    /** Why the product file was refused at its last load, as a sentence for the user; empty when
        it was read. A refused file is not read again until it changes on disk. */
    static juce::String getLoadProblem();

    /** Deletes the shared document (when the last processor of the process goes away); a later
        instance loads the file again. */
    static void releaseDocument();

    /** Walks the siblings from firstChild for the element (tag ignoring case); its attribute, or
        else the fallback attribute (names exact), is copied to value. */
    static bool findValue (const juce::XmlElement* firstChild, const juce::String& element,
                           const juce::String& attribute, const juce::String& fallbackAttribute, juce::String& value);

    /** Sets the attribute of the element (appended to the root when missing). */
    static void setValue (juce::XmlElement& root, const juce::String& element,
                          const juce::String& attribute, const juce::String& value);

    /** Tag of the element holding the snap-point lists. */
    static constexpr const char* snapElementName = "snap";

private:
    bool writeDocument();

    juce::String fileName;
    juce::String filePath;
};
