#pragma once
// The engine may include its primitives.
#include "dsp/core/Primitive.h"
