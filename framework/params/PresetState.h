#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

/**
    One preset slot or one A/B record: a name, one plain value per parameter with a presence
    bit (a partial preset leaves absent parameters untouched), one reference value per parameter
    (applied as the parameter's default), extra named attributes and three marks.
*/
struct PresetState
{
    /** An empty record for n parameters: no name, values and reference values 0, nothing present. */
    explicit PresetState (int parameterCount = 0);

    /** The value of parameter i; 0 beyond the record's count. */
    double getValue (int i) const;

    /** The reference value of parameter i; 0 beyond the record's count. */
    double getReferenceValue (int i) const;

    /** Whether the record holds a value for parameter i; false beyond its count. */
    bool isPresent (int i) const;

    std::map<juce::String, juce::String> extraAttributes;
    juce::String name;
    std::vector<double> values;
    std::vector<bool> present;
    std::vector<double> referenceValues;
    int count = 0;
    bool modified = false;   ///< values or name changed since the mark was last cleared
    bool used = false;       ///< read from an element or stored to the product file
    bool partial = false;    ///< read from an element marked "_Partial_"
    bool unread = false;     ///< listed from the product file by name only: its values are read when it is selected
};
