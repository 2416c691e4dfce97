/*
 * Watches system notifications and the engine's service words at the end of a frame and decides
 * whether the title must relaunch. The pump only raises relaunchRequest and keeps the flags;
 * RelaunchTitle reads them later and does the work.
 */
#include "engine/title/notification_pump.h"

#include "engine/game_root.h"
#include "engine/heap_object.h"
#include "engine/launch_data.h"
#include "engine/title/pending_neighbours.h"
#include "online/front_end_state.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xnotify.h"

SystemNotificationPump* gSystemNotificationPump = nullptr;

SystemNotificationPump::SystemNotificationPump() {
  const uint32_t kind = GetLaunchRecord()->kind;
  // For other launch kinds LaunchFlag is left as it was.
  if (kind == kLaunchKindUser || kind == kLaunchKindAlert || kind == kLaunchKindNotice) LaunchFlag = 1;
  listener = XNotifyCreateListener(XNOTIFY_SYSTEM);
}

SystemNotificationPump::~SystemNotificationPump() {
  CloseHandle(listener);
  if (gSystemNotificationPump == this) gSystemNotificationPump = nullptr;
}

void SystemNotificationPump::OnFrameEnd() { PumpSystemNotifications(this); }

SystemNotificationPump* DeleteSystemNotificationPump(SystemNotificationPump* pump, uint32_t flags) {
  return DeleteHeapObject(pump, flags);
}

uint32_t OverlayResourceReady() {
  // The overlay's image lives with the paired handler host of the boot's
  // facades, which does not exist yet.
  return 0;
}

// The order of the tests is the priority: the alert place wins over the online one, and that over
// the signed-in one.
OverlayRect ChooseOverlayRect(uint32_t n, uint32_t alertFlag) {
  if (n == 0 || alertFlag != 0) return kOverlayAlertRect;
  if (GetFrontEndStateWordA() != 0) return kOverlayOnlineRect;
  if (XUserGetSigninState(ProfileActiveUser()) != 0) return kOverlaySignedInRect;
  return kOverlaySignedOutRect;
}

void PumpSystemNotifications(SystemNotificationPump* pump) {
  DWORD id = 0;
  uintptr_t param = 0;
  // Takes at most one notification per call. This runs before the early returns below, so
  // systemInterfaceFlag stays current even when no relaunch is wanted; between notifications it
  // keeps its last value.
  if (XNotifyGetNext(pump->listener, XN_SYS_UI, &id, &param) && id == XN_SYS_UI) {
    pump->systemInterfaceFlag = param != 0 ? 1 : 0;
  }
  const uint32_t n = NotificationServiceWord();
  const uint32_t relaunchWord = GameRootPointer != nullptr ? GetGameRootPart()->relaunchModeWord : 0;
  const uint32_t sharedFrameMode = GameRootPointer != nullptr ? GetGameRootPart()->sharedFrameMode : 0;
  // Any one of the three words is enough to go on.
  if (relaunchWord == 0 && SystemServiceAlert() == 0 && n == 0) return;
  // The leave check is called only in shared frame mode; a nonzero answer puts the request off to
  // a later frame.
  if (sharedFrameMode != 0 && OnlineLeaveCheck() != 0) return;
  if (pump->suppress != 0) return;
  // A relaunch word takes precedence: if it is set along with an alert, the flag stays 0 and
  // RelaunchTitle does not choose the alert kind for it.
  pump->alertFlag = (SystemServiceAlert() != 0 && relaunchWord == 0) ? 1 : 0;
  if (OverlayResourceReady() != 0) {
    // The full-screen message is drawn once the overlay's image exists.
    (void)ChooseOverlayRect(n, pump->alertFlag);
  }
  pump->relaunchRequest = 1;
}
