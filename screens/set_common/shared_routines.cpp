/*
 * Steps that a set's scene calls from its own state machine, mostly acting on global state shared
 * with the match. The bool steps are polled: false means call again, true means the step's work is
 * done or its condition holds. Frame counts and the state number belong to the caller and are
 * passed by pointer.
 */
#include "screens/set_common/shared_routines.h"

#include "engine/core/thread_heap.h"
#include "engine/records/player_records.h"
#include "match/cue_service.h"
#include "match/motion/presented/camera_rig.h"
#include "match/motion/presented/presented_actor_block.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_director.h"
#include "render/display_timing.h"
#include "render/render_support.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/overlay_anim.h"
#include "screens/services/device_service.h"
#include "screens/services/device_service_requests.h"
#include "screens/services/paired_handler_host.h"
#include "screens/set_common/model_view.h"
#include "screens/set_common/screen_set_common_data.h"
#include "screens/set_common/screen_set_helpers.h"

namespace scd = screen_set_common_data;

namespace {

constexpr int32_t kEndDisplayStep = 120;

}  // namespace

int32_t GetListSlotNameText(int32_t i) {
  // Both bounds are tested before the table is read, so -1 and 11 give 0.
  return i >= 0 && i < 11 ? screen_set_common_data::kListSlotNameTexts[i] : 0;
}

void SceneEndDisplay(int32_t* frameCount, int32_t* state) {
  if (frameCount == nullptr || state == nullptr) return;
  *frameCount += 1;
  // From a count of 0, calls one to three leave it at 1, 2 and 3 and return; the fourth makes it 4
  // and goes on.
  if (*frameCount <= 3) return;
  StateModuleStep(kEndDisplayStep, 0, 1);
  *frameCount = 0;
  gDisplayStateBlock.enable = 0;
  RunDisplayEffect(gDisplayEffect);
  SetRendererParam(gDeviceService);
  *state = screen_set_common_data::kStateAfterEndDisplay;
}

bool CountSceneFrame(int32_t* frameCount) {
  *frameCount += 1;
  // The count is not reset here, so later calls keep answering true until the caller or
  // ReleaseSceneFighter puts it back to 0.
  return *frameCount > scd::kSceneCountedFrames;
}

void SetUpSceneActor(int32_t heap) {
  // Lives to the end of the function, so both the actor set-up and the singleton's creation run
  // under the scene's heap.
  ScopedThreadHeap onSceneHeap{uint32_t(heap)};
  SetUpPresentedActor(0, 0);
  if (CurrentPresentedActorBlock != nullptr) CurrentPresentedActorBlock->mode = scd::kSceneActorBlockMode;
  CreateGameStateSingleton();
}

bool SceneGameStateReady() { return IsGameStateReady() != 0 && IsPresentedActorActive() != 0; }

void LinkSceneModelView(SceneModelView* view) {
  RefreshModelViewLinks(view);
  if (view != nullptr) view->useStateSlot = 1;
}

bool SceneDirectorReady() {
  if (GetCurrentStateDirector() == nullptr) return false;
  // Runs on every poll that finds a director, not just the first; the second call is made only
  // while the first answers 0.
  if (CueServiceCallA() == 0) CueServiceCallC();
  return true;
}

void PresentSceneModel(SceneModelView* view) {
  CameraRig* rig = GetPresentedCameraRig();
  CallHeldObjectSlotAtA(rig, 0);
  SelectCameraPreset(rig, 1);
  if (view != nullptr) {
    view->armedA = 1;
    view->armedB = 1;
    view->armedC = 1;
  }
  NotifyPairedHandlers(1);
}

void ApplySceneDisplay() {
  SetRequestArgs(gDeviceService, scd::kSceneDeviceRequestArgs[0], scd::kSceneDeviceRequestArgs[1],
                 scd::kSceneDeviceRequestArgs[2]);
  ViewParamsApply(gDeviceService);
  SetOverlayParams(gDisplayEffect, scd::kSceneOverlayParamA, scd::kSceneOverlayParamB,
                   uint32_t(gDisplayTiming.frameRate));
  gDisplayStateBlock.enable = 1;
  for (uint32_t& w : gDisplayStateBlock.words) w = 0;
}

bool SceneOverlayClosed() {
  // No overlay counts as ended. Until then nothing is requested of the state machine, so polling
  // has no side effects.
  if (gOverlayAnim != nullptr && IsOverlayEnded(gOverlayAnim) == 0) return false;
  EnterHmclIdleState();
  ResetHmclTargets();
  return true;
}

bool ReleaseSceneFighter(int32_t* frameCount) {
  StateDirector* director = GetCurrentStateDirector();
  // Waits only while no state module is current but the director's slot still has an entry; the
  // count is untouched meanwhile.
  if (GetCurrentStateModule() == nullptr && GetStateEntryBySlot(director) != nullptr) return false;
  *frameCount = 0;
  if (director != nullptr) SetActorWordAAndNotifyDirector(director, 0);
  CallPlayerRecordPair();
  return true;
}

void DeleteSceneStateObjects() {
  DeletePresentedActorBlock(CurrentPresentedActorBlock, 1);
  // Cleared because other code tests this pointer for null, as SetUpSceneActor does, and would
  // take a stale one for a live block.
  CurrentPresentedActorBlock = nullptr;
  DeleteGameStateSingleton(gGameStateSingleton, 1);
  gGameStateSingleton = nullptr;
}
