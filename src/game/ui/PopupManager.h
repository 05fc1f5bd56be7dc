#pragma once

// The hub reaches its popup manager through this path.
#include "game/ui/popup/PopupManager.h"
