#pragma once
// A primitive that reaches up: the layer check must reject both includes.
#include <juce_core/juce_core.h>
#include "dsp/engine/Engine.h"
