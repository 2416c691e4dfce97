// Values of the boot-created system services that live in the game's data
// image; chosen here once.
#pragma once

#include <cstdint>

#include "engine/core/dispatcher.h"
#include "runtime/xapi/xnotify.h"

// Frame group of the locked task host and the notification service: the
// system services' group, so they run with the hub.
inline constexpr HandlerGroup kBootServiceFrameGroup = 0;
// Job group of the device service: the first group, which runs once the
// boot file has been handed over and the job groups are enabled.
inline constexpr HandlerGroup kDeviceServiceJobGroup = 0;
// The notification service listens to the system area, as the pump does.
inline constexpr uint64_t kNotificationServiceAreas = XNOTIFY_SYSTEM;
// Number of sub-objects the device service keeps, one per storage unit.
inline constexpr uint32_t kDeviceServiceParts = 8;
// Which of the two directory-index file-name variants the boot loader
// reads: the game's discs carry the first.
inline constexpr bool kAlternativeIndexNames = false;
