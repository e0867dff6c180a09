#pragma once

#include "framework/params/ParamManager.h"

/**
    Reads a factory presets document into the manager's slots and finishes the manager.

    The document's root holds one "preset" element per preset, in slot order unless a "_No_"
    attribute names the slot, each with one "Orvane" child whose attributes are parameter names
    with value texts. Afterwards the slots are frozen as the factory copy, the current slot is
    applied to the parameters (also those that preset selections leave alone) and made their
    defaults, and A and B are set to it. A document that does not parse leaves the slots as they
    are and finishes the manager all the same.

    data is the document's bytes (Latin-1), read up to a zero byte or size bytes.
*/
void loadFactoryPresets (ParamManager& manager, const char* data, int size);
