#include "title/frame_callback.h"

#include "engine/foundation/deferred_list.h"
#include "engine/game_root.h"
#include "match/actor_system.h"
#include "match/match_request_queue.h"
#include "match/motion/stage/point_groups.h"
#include "online/front_end_state.h"
#include "online/frontend/online_layer.h"
#include "online/online_session.h"
#include "render/effects/effect_slot_manager.h"
#include "screens/profile/profile_manager.h"
#include "title/notification_pump.h"
#include "title/render_side.h"
#include "title/sequence_switch.h"
#include "title/title_relaunch.h"

int32_t ManagerPartWord = 0;
uint32_t FrameParityWord = 0;
MotionEnableWords MotionWords{nullptr, nullptr};

void FrameCallback(uintptr_t) {
  if (SystemNotificationPump* pump = gSystemNotificationPump) RelaunchTitle(pump);
  if (MatchRequestQueue* requests = gMatchRequestQueue) ProcessMatchRequests(requests);
  if (MatchServiceHub* hub = MatchServiceHubPtr) UpdateMatchServices(hub);
  RenderServiceSwapStep();
  // Whether every loaded effect set is in: the start-up waits for it, and
  // the effects' passes of the coming frame run only once it is.
  if (EffectSlotManager* effects = gEffectSlotManager) UpdateEffectSlotsReady(effects);
  RenderLoaderFrameStep();
  if (DeferredList* deferred = gDeferredList) DeferredListFrameStep(deferred);
  RenderThreadFrameStep();
  if (PendingManagerValue != -1) {
    ActiveManagerValue = PendingManagerValue;
    PendingManagerValue = -1;
  }
  if (ProfileManager* profile = gProfileManager) UpdateProfileManager(profile);
  WatchAutomaticMatchPress();
  // Both objects are read before either step runs.
  OnlineLayer* layer = gOnlineLayer;
  FrontEndState* frontEnd = gFrontEndState;
  if (layer != nullptr) OnlineLayerUpdate(layer);
  if (frontEnd != nullptr) OnlineServicesTick(frontEnd);
  const bool sharedFrame = gGameRoot != nullptr && GetGameRootPart()->sharedFrameMode != 0;
  if (sharedFrame && IsOnlineSessionObjectPresent() != 0) OnlineFrontEndFrame();
  if (MotionWords.driverEnable != nullptr && MotionWords.requestPending != nullptr) {
    bool busy = false;
    if (ActiveManagerValue == 0 && ManagerPartWord <= 0) busy = *MotionWords.requestPending != 0;
    if (sharedFrame && IsOnlineSessionObjectPresent() != 0 && OnlineSessionActive() != 0) busy = false;
    *MotionWords.driverEnable = busy ? 0 : 1;
  }
  // The frame parity word and the point groups' parity flip together: the
  // drawing reads one half of the point groups, the cull writes the other.
  FrameParityWord ^= 1u;
  FlipPointGroupParity();
}
