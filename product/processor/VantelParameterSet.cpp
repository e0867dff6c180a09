/*
 * Builds the product's parameter manager from the rows of vantelParameters::table, creating each
 * parameter's class from the row's kind, then finishing set-up, giving every preset slot a name
 * and the constructor defaults, and reading the embedded factory presets over them. The order
 * matters: the slots copy each parameter's plain value, so all parameters must be set and finished
 * first, and the presets are read only after every slot is complete. The snap-point functions read
 * the same table, so a parameter's position there is its index everywhere.
 */
#include "product/processor/VantelParameterSet.h"

#include "framework/params/BooleanParameter.h"
#include "framework/params/DecibelParameter.h"
#include "framework/params/DiscreteParameter.h"
#include "framework/params/FrequencyParameter.h"
#include "framework/params/LogTimeParameter.h"
#include "framework/params/RatioParameter.h"
#include "product/processor/FactoryPresets.h"
#include "product/processor/VantelParameterTable.h"

#include <BinaryData.h>

namespace
{
using vantelParameters::Kind;

// Returns a new object that createVantelParameterSet hands straight to manager->set; the row's
// kind alone picks the class.
Parameter* createParameter (const vantelParameters::Row& s)
{
    switch (s.kind)
    {
        case Kind::boolean:
            return new BooleanParameter (s.name, s.displayName, s.defaultValue, s.flags);
        // Range and default are truncated to int, so meterPeakRange's 0.0..7.0 with default 3.0
        // becomes items 0..7 starting at item 3.
        case Kind::discrete:
            return new DiscreteParameter (s.name, s.displayName, s.unit, (int) s.minimum, (int) s.maximum,
                                          (int) s.defaultValue, s.texts, s.flags);
        case Kind::decibel:
            return new DecibelParameter (s.name, s.displayName, s.unit, s.decimals, s.texts,
                                         s.minimum, s.maximum, s.defaultValue, s.flags);
        case Kind::ratio:
            return new RatioParameter (s.name, s.displayName, s.unit, s.decimals, s.texts,
                                       s.minimum, s.maximum, s.defaultValue, s.flags);
        case Kind::logTime:
            return new LogTimeParameter (s.name, s.displayName, s.texts, s.minimum, s.maximum, s.defaultValue);
        case Kind::frequency:
            return new FrequencyParameter (s.name, s.displayName, s.unit, s.decimals, s.texts,
                                           s.minimum, s.maximum, s.defaultValue, s.flags);
        // Takes linear rows and any kind without a case of its own above.
        case Kind::linear:
        default:
            return new Parameter (s.name, s.displayName, s.unit, s.decimals, s.texts,
                                  s.minimum, s.maximum, s.defaultValue, s.flags);
    }
}

/** The name a slot has before any preset is read into it. */
juce::String defaultSlotName (int slot)
{
    if (slot == 0)
        return "Default";

    // Slots 1..10 become PRST001..PRST010, with paddedLeft filling to three digits.
    if (slot < numVantelFactorySlots)
        return "PRST" + juce::String (slot).paddedLeft ('0', 3);

    // User slots count from 1: slot 11 is USER001 and slot 34 is USER024.
    return "USER" + juce::String (slot - numVantelFactorySlots + 1).paddedLeft ('0', 3);
}

/** Every slot gets its default name and the constructor defaults, all present. */
void fillSlotsWithDefaults (ParamManager& manager)
{
    for (int s = 0; s < manager.getNumSlots(); ++s)
    {
        auto& slot = manager.slots[(size_t) s];
        const auto name = defaultSlotName (s);

        // Only a name that differs marks the slot modified.
        if (slot.name != name)
        {
            slot.name = name;
            slot.modified = true;
        }

        for (int i = 0; i < slot.count; ++i)
        {
            // Because loadFactoryPresets has not run yet, this is the constructor default from the
            // table row.
            const auto value = manager.get (i)->getPlainValue();

            if (slot.values[(size_t) i] != value)
            {
                slot.values[(size_t) i] = value;
                slot.modified = true;
            }

            // Every value is marked present, whether or not it changed.
            slot.present[(size_t) i] = true;
        }

        slot.extraAttributes = manager.extraAttributes;
    }
}
} // namespace

std::unique_ptr<ParamManager> createVantelParameterSet()
{
    auto manager = std::make_unique<ParamManager> ((int) numVantelParams, numVantelFactorySlots, numVantelUserSlots);

    for (int i = 0; i < numVantelParams; ++i)
        manager->set (i, createParameter (vantelParameters::table[i]));

    manager->finishSetUp();
    fillSlotsWithDefaults (*manager);
    loadFactoryPresets (*manager, BinaryData::presets_xml, BinaryData::presets_xmlSize);
    return manager;
}

const char* getVantelSnapPointList (int index)
{
    // A negative or too-large index gives null, the same as a row without its own list.
    return index >= 0 && index < numVantelParams ? vantelParameters::table[index].snapPoints : nullptr;
}

void installVantelSnapPoints (StateController& controller)
{
    for (int i = 0; i < numVantelParams; ++i)
        if (const auto* list = vantelParameters::table[i].snapPoints)
            controller.setParameterSnapPoints (i, list, true);

    // Called once, after every own list has been set in the loop.
    controller.restoreSnapPoints();
}
