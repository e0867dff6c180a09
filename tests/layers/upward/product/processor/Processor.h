#pragma once
// A processor that reaches up into the editor: the layer check must reject the include.
#include "product/editor/Editor.h"
