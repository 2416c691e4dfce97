// The runtime's overlay dialogs. Each draws while it exists.
#pragma once

#include "runtime/host/ui/achievement_dialogs.h"
#include "runtime/host/ui/console_dialog.h"
#include "runtime/host/ui/debug_overlay_dialog.h"
#include "runtime/host/ui/settings_dialog.h"
#include "runtime/host/ui/system_message_box_dialog.h"
#include "runtime/host/ui/system_screen_dialog.h"
