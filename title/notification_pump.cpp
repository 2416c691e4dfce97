/*
 * At each frame end, turns pending system, hub and service state into a relaunch request, with a
 * message overlay drawn first when its registry is there. PumpSystemNotifications gathers the
 * state, returns early when nothing is pending or the request is held back, then draws through
 * DrawNotificationOverlay and raises relaunchRequest. The constructor publishes the addresses of
 * two of the pump's own words through globals, so other code can hold back or mark the pump
 * without a pointer to it. The destructor withdraws those addresses.
 */
#include "title/notification_pump.h"

#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "engine/launch_data.h"
#include "engine/text/string_utils.h"
#include "online/front_end_state.h"
#include "render/context/render_interface.h"
#include "render/render_passes.h"
#include "render/renderer.h"
#include "render/resources/graphics_resource.h"
#include "render/services/view_block.h"
#include "render/views/display_mode_object.h"
#include "render/views/material.h"
#include "render/views/screen_view.h"
#include "render/views/view_object.h"
#include "render/views/views_data.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xnotify.h"
#include "screens/frontend/front_end_sequence.h"
#include "screens/manager/system_flow_controller.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/notification_service.h"
#include "screens/services/paired_handler_host.h"
#include "screens/services/service_scratch.h"
#include "screens/services/system_services.h"
#include "title/title_data.h"

SystemNotificationPump* gSystemNotificationPump = nullptr;

SystemNotificationPump::SystemNotificationPump() {
  const uint32_t kind = GetLaunchRecord()->kind;
  // Any other launch kind leaves LaunchFlag as it was; it is not cleared here.
  if (kind == kLaunchKindUser || kind == kLaunchKindAlert || kind == kLaunchKindNotice) LaunchFlag = 1;
  listener = XNotifyCreateListener(XNOTIFY_SYSTEM);
  // The system flows hold their bits in the suppress word; the front end's
  // mode switch raises the mode-six flag, the launch mode.
  gTitleControlWord = &suppress;
  gTitleModeSixFlag = &launchMode;
}

SystemNotificationPump::~SystemNotificationPump() {
  CloseHandle(listener);
  // Each global is cleared only while it still refers to this pump, so deleting an old pump does
  // not cut off a newer one that has published its own addresses.
  if (gTitleControlWord == &suppress) gTitleControlWord = nullptr;
  if (gTitleModeSixFlag == &launchMode) gTitleModeSixFlag = nullptr;
  if (gSystemNotificationPump == this) gSystemNotificationPump = nullptr;
}

void SystemNotificationPump::OnFrameEnd() { PumpSystemNotifications(this); }

SystemNotificationPump* DeleteSystemNotificationPump(SystemNotificationPump* pump, uint32_t flags) {
  return DeleteHeapObject(pump, flags);
}

uint32_t OverlayResourceReady() {
  const PairedHandlerHost* host = gPairedHandlerHost;
  return host != nullptr && host->graphicsResourceRegistry != nullptr ? 1 : 0;
}

OverlayRect ChooseOverlayRect(uint32_t n, uint32_t alertFlag) {
  // The order of the tests is the priority. With n = 2, alertFlag = 0, a zero front-end state word
  // and a signed-in user, the result is {0, 0, 256, 24}; with n = 0 the alert rectangle wins
  // whatever the sign-in state.
  if (n == 0 || alertFlag != 0) return kOverlayAlertRect;
  if (GetFrontEndStateWordA() != 0) return kOverlayOnlineRect;
  if (XUserGetSigninState(ProfileActiveUser(gProfileManager)) != 0) return kOverlaySignedInRect;
  return kOverlaySignedOutRect;
}

void DrawNotificationOverlay(uint32_t n, uint32_t alertFlag) {
  uint32_t savedView[8] = {};
  // Taken before InitViewParams, so the copy put back at the end holds the words from before the
  // overlay.
  CopyViewBlock(savedView);
  InitViewParams(gServiceScratch, kOverlayViewParamMode);

  {
    // Declared first: the depth words are off before the materials are
    // built and come back as the block ends (destroying them records nothing).
    ScopedDepthState depthOff(0, 0);
    // The dimming material and the one that shows the message image, built
    // here and destroyed (message first) at the end of this block.
    ShaderMaterial dim;
    TexturedMaterial message;
    for (int i = 0; i < 4; ++i) dim.colour[i] = kOverlayDimColour[i];
    dim.size.x = kOverlayDimSize[0];
    dim.size.y = kOverlayDimSize[1];
    // Placed by its top-left corner: the quad spans position .. position + size.
    PlaceViewLeftAligned(&dim,
                         Vector4{kOverlayDimPosition[0], kOverlayDimPosition[1], kMatrixZero, kMatrixOne});
    // Submitted before the message's job, so that the dimming lies under the image.
    RunRenderPassJobA(&dim);

    Name16 name;
    CopyName16(&name, kOverlayMessageImageName);
    LowerName16(&name);
    const PairedHandlerHost* host = gPairedHandlerHost;
    HandleRef image;
    FindGraphicsResource(&image, host != nullptr ? host->graphicsResourceRegistry : nullptr, name.text);
    ScreenViewSetup(&message, image);

    const OverlayRect rect = ChooseOverlayRect(n, alertFlag);
    ScreenViewSetupA(&message, rect.left, rect.top, rect.right, rect.bottom);

    RunRenderPassJobB(&message);
  }

  if (DisplayMode* mode = gDisplayModeObject) Copy32Bytes(mode, savedView);
}

void PumpSystemNotifications(SystemNotificationPump* pump) {
  DWORD id = 0;
  uintptr_t param = 0;
  // At most one notification is taken per frame; on a frame without one, systemInterfaceFlag keeps
  // its last value.
  if (XNotifyGetNext(pump->listener, XN_SYS_UI, &id, &param) && id == XN_SYS_UI) {
    pump->systemInterfaceFlag = param != 0 ? 1 : 0;
  }
  const uint32_t n = NotificationServiceWord();
  // Without a game root both words count as 0, leaving the hub and the service word as the
  // possible triggers.
  const uint32_t relaunchWord = gGameRoot != nullptr ? GetGameRootPart()->relaunchModeWord : 0;
  const uint32_t sharedFrameMode = gGameRoot != nullptr ? GetGameRootPart()->sharedFrameMode : 0;
  if (relaunchWord == 0 && HubNotificationPending() == 0 && n == 0) return;
  if (sharedFrameMode != 0 && OnlineLeaveCheck() != 0) return;
  if (pump->suppress != 0) return;
  // A relaunch word overrides the hub's alert: with both set, the flag is 0 and a nonzero n lets
  // the sign-in state choose the rectangle. The early returns above leave the previous flag
  // standing.
  pump->alertFlag = (HubNotificationPending() != 0 && relaunchWord == 0) ? 1 : 0;
  if (OverlayResourceReady() != 0) DrawNotificationOverlay(n, pump->alertFlag);
  // Raised even when the overlay could not be drawn, since the relaunch does not depend on the
  // message.
  pump->relaunchRequest = 1;
}
