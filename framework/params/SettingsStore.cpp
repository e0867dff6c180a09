#include "framework/params/SettingsStore.h"

#include "framework/params/ConfigFile.h"
#include "framework/params/FileStamp.h"

#include <atomic>

namespace
{
// The process-wide store, guarded by settingsStoreLock.
std::unique_ptr<juce::XmlElement> document;
FileStamp lastLoadedModificationTime;
std::atomic<int> settingsGeneration { 0 };
// The file last refused and why: the same file is not read again until it changes, so a
// hostile file costs one refusal, not one per setting read.
FileStamp refusedStamp;
juce::String loadProblem;
} // namespace

SettingsStore::SettingsStore (const juce::String& name)
    : fileName (name), filePath (makeMakerDataPath (name))
{
}

int SettingsStore::getSettingsGeneration()
{
    return settingsGeneration.load();
}

void SettingsStore::releaseDocument()
{
    const juce::ScopedLock storeLock (settingsStoreLock);
    document.reset();
    lastLoadedModificationTime = {};
    refusedStamp = {};
    loadProblem.clear();
}

juce::String SettingsStore::getLoadProblem()
{
    const juce::ScopedLock storeLock (settingsStoreLock);
    return loadProblem;
}

bool SettingsStore::loadSettingsStore()
{
    const juce::ScopedLock storeLock (settingsStoreLock);

    if (document != nullptr)
    {
        const juce::File file (filePath);

        if (file.exists() && ! file.isDirectory())
        {
            const auto stamp = FileStamp::of (file);

            if (stamp.exists ? stamp == lastLoadedModificationTime : ! lastLoadedModificationTime.exists)
                return true;
        }
    }

    const juce::ScopedLock fileLock (presetFileLock);

    if (! ConfigFile::ensureMakerFolder())
        return false;

    filePath = makeMakerDataPath (fileName);
    const juce::File file (filePath);

    if (ConfigFile::isMissingOrEmpty (file))
    {
        document = std::make_unique<juce::XmlElement> (ConfigFile::rootTag);
        lastLoadedModificationTime = {};
        loadProblem.clear();
        ++settingsGeneration;
        return true;
    }

    // The stamp is taken before reading: a write landing while we read shows at the next load.
    const auto stamp = FileStamp::of (file);

    if (document == nullptr && loadProblem.isNotEmpty() && stamp == refusedStamp)
        return false;

    juce::String why;
    document = ConfigFile::read (file, &why);

    if (document == nullptr)
    {
        refusedStamp = stamp;
        loadProblem = "The settings file " + fileName + " cannot be read: " + why
                    + ". Settings and presets are not saved to it until it is repaired or removed.";
        return false;
    }

    loadProblem.clear();

    // A root with another tag stays the document but is not recorded as loaded, so every
    // write reads the file again.
    if (document == nullptr || ! ConfigFile::hasRootTag (*document))
        return false;

    lastLoadedModificationTime = stamp;
    ++settingsGeneration;
    return true;
}

bool SettingsStore::readSetting (const juce::String& element, const juce::String& attribute,
                                 const juce::String& fallbackAttribute, juce::String& value)
{
    const juce::ScopedLock storeLock (settingsStoreLock);

    if (document == nullptr)
        loadSettingsStore();

    return document != nullptr
        && findValue (document->getFirstChildElement(), element, attribute, fallbackAttribute, value);
}

bool SettingsStore::writeDocument()
{
    // Callers hold the ConfigFileLock from their reload on: the product file is also written
    // by the preset store, here and in other processes.
    ++settingsGeneration;
    return ConfigFile::write (*document, juce::File (filePath));
}

bool SettingsStore::writeSetting (const juce::String& element, const juce::String& attribute, const juce::String& value)
{
    const juce::ScopedLock storeLock (settingsStoreLock);
    juce::String stored;

    if (document != nullptr && findValue (document->getFirstChildElement(), element, attribute, {}, stored) && stored == value)
        return true;

    // Read, change and write under one lock that every writer of every process holds, so a
    // preset stored meanwhile is in the document this write replaces the file with.
    const ConfigFileLock fileLock;

    if (! fileLock.isLocked())
        return false;

    loadSettingsStore();

    if (document == nullptr)
        return false;

    setValue (*document, element, attribute, value);
    return writeDocument();
}

void SettingsStore::setParameterSnapPoints (Parameter& parameter, const juce::String& listText, bool persist)
{
    juce::String text = listText;

    if (persist)
    {
        // The same lock order as every other operation: the store's lock, then the file's.
        const juce::ScopedLock storeLock (settingsStoreLock);
        const juce::ScopedLock fileLock (presetFileLock);

        if (document == nullptr)
            loadSettingsStore();

        juce::String stored;

        if (document != nullptr && findValue (document->getFirstChildElement(), snapElementName, parameter.getName(), {}, stored))
            text = stored;
    }

    parameter.setSnapPointsFromText (text);
}

bool SettingsStore::restoreSnapPoints (const ParamList& parameters)
{
    const juce::ScopedLock storeLock (settingsStoreLock);
    const ConfigFileLock fileLock;

    if (! fileLock.isLocked())
        return false;

    loadSettingsStore();

    if (document == nullptr)
        return false;

    bool added = false;

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto* p = parameters.get (i);
        juce::String stored;

        if (p->getSnapPoints().isEmpty()
            || findValue (document->getFirstChildElement(), snapElementName, p->getName(), p->getShortName(), stored))
            continue;

        juce::StringArray texts;

        for (const double point : p->getSnapPoints())
            texts.add (p->valueToText (point));

        setValue (*document, snapElementName, p->getName(), texts.joinIntoString (","));
        added = true;
    }

    return ! added || writeDocument();
}

bool SettingsStore::findValue (const juce::XmlElement* firstChild, const juce::String& element,
                               const juce::String& attribute, const juce::String& fallbackAttribute, juce::String& value)
{
    for (auto* e = firstChild; e != nullptr; e = e->getNextElement())
    {
        if (! ConfigFile::tagMatches (*e, element))
            continue;

        for (const auto& name : { attribute, fallbackAttribute })
        {
            if (name.isNotEmpty() && e->hasAttribute (name))
            {
                value = e->getStringAttribute (name);
                return true;
            }
        }

        return false;
    }

    return false;
}

void SettingsStore::setValue (juce::XmlElement& root, const juce::String& element,
                              const juce::String& attribute, const juce::String& value)
{
    auto* e = ConfigFile::findChild (root, element);

    if (e == nullptr)
        e = root.createNewChildElement (element);

    e->setAttribute (attribute, value);
}
