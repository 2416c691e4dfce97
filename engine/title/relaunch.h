// The title relaunch, carried out between frames once the notification pump
// has asked for it: the launch record for the next instance, then the
// launch of the title's image.
#pragma once

#include <cstdint>

class SystemNotificationPump;

// The system component and message that announce the relaunch.
inline constexpr uint32_t kRelaunchMessageComponent = 250;
inline constexpr uint32_t kRelaunchMessage = 0x70004;
// The fixed image of launch mode 1.
inline constexpr char kRelaunchFixedImage[] = "game:\\default.xex";

// Acts only when a relaunch was requested and the system interface is
// closed, on the third such call. Always answers 0.
uint32_t RelaunchTitle(SystemNotificationPump* pump);
