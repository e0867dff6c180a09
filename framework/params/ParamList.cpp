/*
 * A fixed-size table of owned parameters whose lookups fall back to invalidParameter() for a bad
 * index or an empty slot. It also saves and loads the parameters as the text of same-named child
 * elements in a settings XML file in the maker folder. Saving reads the existing document under
 * ConfigFileLock, updates or adds only the stored parameters' elements, and writes the whole
 * document back, so unrelated elements survive. Loading sets each parameter from its element's
 * text, and a missing file is created from the current values. finishSetUp is meant to run once
 * every slot is set.
 */
#include "framework/params/ParamList.h"

#include "framework/params/ConfigFile.h"

ParamList::ParamList (int slotCount)
    : count (juce::jmax (0, slotCount))
{
    parameters.resize ((size_t) count);
}

ParamList::~ParamList() = default;

void ParamList::set (int index, Parameter* parameter)
{
    // Ownership is taken before the index check, so a parameter given with an index outside the
    // list is deleted when owned goes out of scope.
    std::unique_ptr<Parameter> owned (parameter);

    if (index >= 0 && index < count)
        parameters[(size_t) index] = std::move (owned);
}

Parameter* ParamList::get (int index) const
{
    if (index >= 0 && index < count && parameters[(size_t) index] != nullptr)
        return parameters[(size_t) index].get();

    return &invalidParameter();
}

int ParamList::size() const
{
    return count;
}

void ParamList::finishSetUp()
{
    for (auto& parameter : parameters)
    {
        // The first empty slot ends the loop, so parameters after it get no snap points; a
        // parameter with zero steps counts as continuous.
        if (parameter == nullptr)
            return;

        if (parameter->getNumSteps() == 0)
            parameter->buildDefaultSnapPoints();
    }
}

bool ParamList::saveToFile (const juce::String& fileName)
{
    if (! ConfigFile::ensureMakerFolder())
        return false;

    // Another instance or process may save the same file: read and replace it under one lock.
    const ConfigFileLock fileLock;

    if (! fileLock.isLocked())
        return false;

    const juce::File file (makeMakerDataPath (fileName));
    auto root = ConfigFile::read (file);

    // A document that cannot be read or has another root is replaced by the list alone.
    if (root == nullptr || ! ConfigFile::hasRootTag (*root))
        root = std::make_unique<juce::XmlElement> (ConfigFile::rootTag);

    writeElements (*root);
    return ConfigFile::write (*root, file);
}

void ParamList::writeElements (juce::XmlElement& root) const
{
    for (const auto& parameter : parameters)
    {
        if (parameter == nullptr || (parameter->getFlags() & Parameter::notStored) != 0)
            continue;

        if (auto* element = ConfigFile::findChild (root, parameter->getName()))
        {
            // Iterating from the last child down keeps the indices still to visit valid while
            // children are removed; only text children go, so any child elements stay.
            for (int i = element->getNumChildElements(); --i >= 0;)
                if (element->getChildElement (i)->isTextElement())
                    element->removeChildElement (element->getChildElement (i), true);

            element->addTextElement (parameter->getText());
        }
        else
        {
            root.createNewChildElement (parameter->getName())->addTextElement (parameter->getText());
        }
    }
}

bool ParamList::loadFromFile (const juce::String& fileName)
{
    const juce::File file (makeMakerDataPath (fileName));

    // A missing file is created from the current values, so the first load writes what the
    // parameters hold.
    if (! file.exists())
        return saveToFile (fileName);

    const auto root = ConfigFile::read (file);

    // A document with no children counts as a failure and leaves every parameter unchanged.
    if (root == nullptr || ! ConfigFile::hasRootTag (*root) || root->getNumChildElements() == 0)
        return false;

    for (const auto& parameter : parameters)
    {
        if (parameter == nullptr)
            continue;

        // A text that does not parse leaves this one setting alone.
        if (const auto* element = ConfigFile::findChild (*root, parameter->getName()))
            parameter->setFromText (element->getAllSubText());
    }

    return true;
}
