// The runtime's five overlay dialogs. Each draws while it exists.
#pragma once

#include "runtime/ui/achievement_dialogs.h"
#include "runtime/ui/console_dialog.h"
#include "runtime/ui/debug_overlay_dialog.h"
#include "runtime/ui/settings_dialog.h"
