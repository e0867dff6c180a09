#pragma once

#include "framework/params/Parameter.h"

#include <memory>
#include <vector>

/**
    A list of a fixed number of parameters that it owns, with index lookups that never fail
    (an index outside the list gives invalidParameter()), and the list's XML settings file in
    the maker folder: one element per parameter, named by its long name, holding its value text.
*/
class ParamList
{
public:
    /** A list of count empty slots. */
    explicit ParamList (int count);
    virtual ~ParamList();

    /** Stores the parameter (taking ownership) at an index inside the list, deleting the one it
        replaces; any other index is ignored and the parameter deleted. */
    virtual void set (int index, Parameter* parameter);

    /** The parameter at the index, or invalidParameter() outside the list or for an empty slot. */
    Parameter* get (int index) const;

    /** The number of slots. */
    int size() const;

    /** The finishing step once all slots are set: every continuous parameter builds its
        default snap points. */
    void finishSetUp();

    /** Writes the list into the named file in the maker folder, keeping the file's other
        elements. False when the folder or the file could not be written; the file is then
        unchanged. */
    bool saveToFile (const juce::String& fileName);

    /** Puts one child element per stored parameter into the root element. */
    void writeElements (juce::XmlElement& root) const;

    /** Reads the named file into the list, or writes the defaults when it does not exist.
        A file that cannot be read or has another root is left alone. False when the file
        could not be read or the defaults could not be written. */
    bool loadFromFile (const juce::String& fileName);

protected:
    std::vector<std::unique_ptr<Parameter>> parameters;
    int count = 0;

private:
    JUCE_DECLARE_NON_COPYABLE (ParamList)
};
