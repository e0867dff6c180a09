#pragma once

#include "framework/params/ParamManager.h"
#include "framework/params/StateController.h"
#include "product/processor/VantelParamIndex.h"

#include <memory>

/** Number of factory preset slots (slots 0..10). */
constexpr int numVantelFactorySlots = 11;

/** Number of user preset slots (slots 11..34, "USER001".."USER024"). */
constexpr int numVantelUserSlots = 24;

/**
    Builds the product's parameter manager: the 81 parameters in VantelParamIndex order, 35
    preset slots with the A and B records, the factory presets loaded into slots 0..10 and frozen
    as the factory copy, and the preset "Default" applied to the parameters and made their
    defaults. Each call builds a separate manager.
*/
std::unique_ptr<ParamManager> createVantelParameterSet();

/** The parameter's own snap-point list text, or null when it keeps its default points or,
    being stepped, has none. */
const char* getVantelSnapPointList (int index);

/**
    Installs every parameter's own snap-point list through the controller (a list the user has
    stored in the product file wins), then writes the lists missing from the file into it.
*/
void installVantelSnapPoints (StateController& controller);
