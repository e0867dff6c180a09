#pragma once

// The preset and instance dialogs that the editor's menus open.
#include "gui/overlays/AddUserPresetOverlay.h"
#include "gui/overlays/ConfirmOverlay.h"
#include "gui/overlays/EditInstanceNameOverlay.h"
#include "gui/overlays/OverwriteUserPresetOverlay.h"
