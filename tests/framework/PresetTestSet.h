/*
 * Builds the parameter manager that the preset and settings tests share. make() registers six
 * parameters in Index order and finishes set-up. It then fills every slot's values and present
 * flags from the parameters' current plain values, and gives slot 1 its own gain and ratio.
 * Reference values, the factory copy and both A/B records are all taken from these filled slots,
 * so a test can compare live state, stored slots and factory slots against known numbers.
 */
#pragma once

#include "framework/params/BooleanParameter.h"
#include "framework/params/DecibelParameter.h"
#include "framework/params/DiscreteParameter.h"
#include "framework/params/LogTimeParameter.h"
#include "framework/params/ParamManager.h"
#include "framework/params/RatioParameter.h"

#include <memory>

/**
    A small parameter manager set up the way the product sets up its own: two factory slots
    ("Default", "Loud") and three user slots, the factory copy taken, A and B at the first slot,
    and every default following it.
*/
struct PresetTestSet
{
    /* Each enumerator is both the index passed to m->set and the position in every slot's values
       and present vectors, so this order must match the registrations in make(). */
    enum Index { gain, ratio, mode, quality, masterBypass, attack, numParameters };

    static constexpr int factoryCount = 2;
    static constexpr int userCount = 3;
    static constexpr const char* fileName = "Test Strip.conf";

    static std::unique_ptr<ParamManager> make()
    {
        /* Five slots in all (2 factory + 3 user), one per name below; slot indices 2 to 4 are the
           user slots. */
        auto m = std::make_unique<ParamManager> (numParameters, factoryCount, userCount);
        m->set (gain, new DecibelParameter ("compGain", "Comp Gain", "dB", 1, {}, -18.0, 18.0, 0.0, Parameter::resetTogether));
        m->set (ratio, new RatioParameter ("compRatio", "Comp Ratio", ":1", 1, {}, 1.1, 10.0, 2.0, 0));
        m->set (mode, new DiscreteParameter ("compMode", "Comp Mode", {}, 0, 4, 3, "Alpha|Sigma|Leveler|Zirra|Broadcast", 0));
        m->set (quality, new DiscreteParameter ("quality", "Quality", {}, 0, 3, 1, "Eco|Precise|Insane|Low Latency", Parameter::notInPresets));
        m->set (masterBypass, new BooleanParameter ("MasterBypass", "MasterBypass", 0.0, 0x1410));
        m->set (attack, new LogTimeParameter ("compAttack|atk", "Comp Attack", {}, 1.0, 500.0, 10.0));
        m->finishSetUp();

        const char* names[] = { "Default", "Loud", "USER001", "USER002", "USER003" };

        /* Each slot starts from the value each parameter holds once set-up is finished, with every
           parameter marked present. */
        for (int s = 0; s < m->getNumSlots(); ++s)
        {
            auto& slot = m->slots[(size_t) s];
            slot.name = names[s];

            for (int i = 0; i < numParameters; ++i)
            {
                slot.values[(size_t) i] = m->get (i)->getPlainValue();
                slot.present[(size_t) i] = true;
            }
        }

        /* Only slot 1 ("Loud") differs from the others: gain 6.0 and ratio 4.0. */
        m->slots[1].values[gain] = 6.0;
        m->slots[1].values[ratio] = 4.0;

        for (auto& slot : m->slots)
        {
            /* Every slot, slot 1 included, takes slot 0's values as its reference values. */
            slot.referenceValues = m->slots[0].values;
            slot.modified = false;
        }

        /* The factory copy is taken after names and values are final, so a factory reset or
           comparison yields exactly these. */
        m->factorySlots = m->slots;
        m->applyPresetStateInFull (m->slots[0], true);
        /* Both records copy slot 0 after it has been applied, so an unlinked switch to B starts
           from slot 0's values. */
        m->recordA = m->slots[0];
        m->recordB = m->slots[0];
        return m;
    }
};
