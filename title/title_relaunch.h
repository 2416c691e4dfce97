// The title relaunch, carried out between frames once the notification pump
// has asked for it: the launch record for the next instance, then the
// launch of the title's image.
#pragma once

#include <cstdint>

class SystemNotificationPump;
namespace d3d {
class Device;
}

// The system component and message that announce the relaunch.
inline constexpr uint32_t kRelaunchMessageComponent = 250;
inline constexpr uint32_t kRelaunchMessage = 0x70004;
// The kept picture: a one-level texture of this format, on the first of
// this many heaps whose pool has room for it.
inline constexpr uint32_t kRelaunchPictureFormat = 0x28280106;
inline constexpr uint32_t kRelaunchPictureHeaps = 48;
// The fixed image of launch mode 1.
inline constexpr char kRelaunchFixedImage[] = "game:\\default.xex";

// Acts only when a relaunch was requested and the system interface is
// closed, on the third such call. Always answers 0.
uint32_t RelaunchTitle(SystemNotificationPump* pump);

// Keeps the picture on screen across the relaunch: a copy of the front
// buffer, persisted with the display record. Answers 1 when it was kept, 0
// when no heap has room (the relaunch then goes on without it).
uint32_t KeepPictureForRelaunch(d3d::Device* device, uint32_t displayWidth, uint32_t displayHeight);
