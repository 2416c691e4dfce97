// The system notification pump: once per frame it reads the console's
// system-interface notification, decides whether the game must restart
// itself and, if so, requests the relaunch (carried out between frames).
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "runtime/xapi/xapi_types.h"

class SystemNotificationPump final : public FramePhaseHandler {
 public:
  SystemNotificationPump();            // ConstructSystemNotificationPump
  ~SystemNotificationPump() override;  // DeleteSystemNotificationPump
  // PumpSystemNotifications runs at the end of the frame.
  void OnFrameEnd() override;

  uint32_t suppress = 0;
  uint32_t relaunchRequest = 0;
  HANDLE listener = nullptr;
  uint32_t systemInterfaceFlag = 0;
  uint32_t frameCount = 0;
  uint32_t alertFlag = 0;
  // Set to 1 by the front end's mode switch for mode 6 (its mode-six flag).
  uint32_t launchMode = 0;
};

extern SystemNotificationPump* gSystemNotificationPump;

SystemNotificationPump* DeleteSystemNotificationPump(SystemNotificationPump* pump, uint32_t flags);
void PumpSystemNotifications(SystemNotificationPump* pump);
uint32_t OverlayResourceReady();

// The message rectangles of the overlay (left, top, right, bottom).
struct OverlayRect {
  int32_t left, top, right, bottom;
};
inline constexpr OverlayRect kOverlayAlertRect{0, 78, 256, 128};
inline constexpr OverlayRect kOverlayOnlineRect{0, 52, 256, 76};
inline constexpr OverlayRect kOverlaySignedInRect{0, 0, 256, 24};
inline constexpr OverlayRect kOverlaySignedOutRect{0, 26, 256, 50};
// The rectangle for the notification service word n and the alert flag.
OverlayRect ChooseOverlayRect(uint32_t n, uint32_t alertFlag);

// The view-parameter mode the overlay sets on the service scratch object.
inline constexpr uint32_t kOverlayViewParamMode = 1;
// Draws the full-screen message over the picture: the display-mode words
// and the render context's depth words are kept aside and restored after.
// Needs the overlay's registry (OverlayResourceReady).
void DrawNotificationOverlay(uint32_t n, uint32_t alertFlag);
