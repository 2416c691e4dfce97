/*
 * Runs screen set B as a step machine, from loading its scene to building the sequence that
 * replaces it. Each frame the dispatcher runs the one step that commandCode names; a step that is
 * not ready leaves the code alone and so runs again next frame. Start-up goes through 1 to 7, 8
 * waits for the host panel, and closing takes 9, 14, 11, 12 and 15, which is not numeric order.
 * The singletons are made in step 4, before the steps that use them, and released only after the
 * host panel is gone. The teardown steps share frameCounter, so each must leave it ready for the
 * next.
 */
#include "screens/set_b/screen_set_b_sequence.h"

#include <new>

#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/player_records.h"
#include "engine/records/unlock_notices.h"
#include "match/actor_system.h"
#include "match/cue_service.h"
#include "match/flow_statics.h"
#include "match/motion/presented/camera_rig.h"
#include "match/motion/presented/presented_actor_block.h"
#include "match/motion/scene_resync.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_director.h"
#include "match/steps/front_end_services.h"
#include "render/display_timing.h"
#include "render/render_support.h"
#include "screens/frontend/flow_sequences.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/overlay_anim.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/device_service.h"
#include "screens/services/device_service_requests.h"
#include "screens/services/paired_handler_host.h"
#include "screens/services/system_sequence.h"
#include "screens/set_a/screen_set_a_sequence.h"
#include "screens/set_b/panels/panel_desc.h"
#include "screens/set_b/panels/screen_set_b_host_panel.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_motion_cue.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_common/screen_set_common_data.h"
#include "screens/set_common/screen_set_helpers.h"
#include "screens/set_common/shared_routines.h"
#include "ui/draw2d/object2d.h"

namespace sbd = set_b_data;
namespace scd = screen_set_common_data;

namespace {

// Every path that leaves commandCode at 2 is a retry: an empty manager list, or a slot that still
// has no object after the load. The load is requested only while the slot is not open, so a retry
// does not ask again for a slot already open.
void SetBLoadDisplayScene(ScreenSetBSequence* s) {
  if (IsManagerListNonEmpty() == 0) return;
  DisplaySlotHub* hub = gDisplaySlotHub;
  if (DisplaySlotIsOpen(hub, sbd::kDisplaySlot) == 0) LoadSetBSlotScene(hub);
  if (Object2D* scene = GetDisplaySlotObject(hub, sbd::kDisplaySlot)) {
    Build2DObjectFromResource(scene, 0, 0);
    ScopedThreadHeap heap{uint32_t(s->heapIndex)};
    s->commandCode = 3;
  }
}

void SetBCreateGameState(ScreenSetBSequence* s) {
  SetUpSceneActor(s->heapIndex);
  // Step 4 does not continue until SceneGameStateReady agrees, so nothing here may assume that the
  // game state is usable yet.
  s->commandCode = 4;
}

void SetBStartEditView(ScreenSetBSequence* s) {
  // The constructor stores the index unchecked, so this is where it is brought into 0..6; an index
  // of 9 becomes 0. It is written back to the sequence before the controller copies it, and the
  // successor in SetBLeave later receives the corrected value too.
  if (s->playerIndex < 0 || s->playerIndex > 6) s->playerIndex = 0;
  if (ScreenSetBController* c = gScreenSetBController) {
    c->wordC = 0;
    c->playerIndex = s->playerIndex;
  }
  ScopedThreadHeap heap{uint32_t(s->heapIndex)};
  PresentSceneModel(gScreenSetBMotionCue);
  if (gScreenSetBController != nullptr) gScreenSetBController->changedFlag = 0;
  ApplySceneDisplay();
  s->commandCode = 7;
}

void SetBOpenHostPanel(ScreenSetBSequence* s) {
  PanelDesc desc;
  PanelDescInit(&desc);
  // The root word taken by the constructor travels to the panel in paramArgB.
  desc.paramArgB = s->rootObject;
  if (gScreenSetBController != nullptr) gScreenSetBController->deepVariantFlag = 0;
  // The range test protects the table read. A variant outside it keeps the childKind that
  // PanelDescInit set, and deepVariantFlag stays 0; variants from 2 upwards set the flag.
  if (s->variant >= 0 && s->variant < sbd::kVariants) {
    desc.childKind = sbd::kFirstChildKind[s->variant];
    if (s->variant >= 2 && gScreenSetBController != nullptr) gScreenSetBController->deepVariantFlag = 1;
  }
  DeleteHeapObject(s->hostPanel, 1);
  // If this fails, the command still moves on to 8, where a null host counts as finished, so the
  // set closes in the normal way instead of hanging.
  s->hostPanel = NewHeapObject<ScreenSetBHostPanel>(&desc);
  if (s->hostPanel == nullptr)
    EngineLog().error("Screen set B: the host panel could not be made; the set ends without a result");
  s->commandCode = 8;
}

void SetBCloseHostPanel(ScreenSetBSequence* s) {
  // Without a host there is no panel to wait for: finished, answer 0.
  if (s->hostPanel != nullptr && s->hostPanel->IsFinished() == 0) return;
  // The answer is fetched before the deletion below, because it comes from the panel itself.
  const int32_t answer = s->hostPanel != nullptr ? s->hostPanel->HostFinished() : 0;
  // A non-zero answer cancels the return to set A: route 2 becomes 0, the front end. The other
  // routes stay as they were given.
  if (answer != 0 && s->exitRoute == 2) s->exitRoute = 0;
  DeleteHeapObject(s->hostPanel, 1);
  s->hostPanel = nullptr;
  // Only starts the closing animation; step 9 waits for its end.
  StartOverlay(gOverlayAnim, sbd::kOverlayCloseKind, 1);
  s->commandCode = 9;
}

void SetBDestroySingletons(ScreenSetBSequence* s) {
  if (!CountSceneFrame(&s->frameCounter)) return;
  // The host goes before the singletons. Step 8 normally deleted it already and left the pointer
  // null.
  DeleteHeapObject(s->hostPanel, 1);
  s->hostPanel = nullptr;
  ScreenSetBMotionCueDelete(gScreenSetBMotionCue, 1);
  // The globals are cleared along with their objects because other code, such as
  // SetBStartEditView, tests them for null before use.
  gScreenSetBMotionCue = nullptr;
  DeleteSceneStateObjects();
  ScreenSetBControllerDelete(gScreenSetBController, 1);
  gScreenSetBController = nullptr;
  // Step 15 counts its frames with the same field, so it has to start again from 0.
  s->frameCounter = 0;
  s->commandCode = 15;
}

// The successor's block and how it is entered, by exit route.
struct SetBSuccessor {
  uint32_t bytes;
  void (*enter)(void* memory, int32_t playerIndex);
};

// The lambdas capture nothing, which lets them convert to plain function pointers. Only route 2
// uses the player index. A route outside 0..3 falls to the select menu, so a successor is always
// named.
SetBSuccessor SuccessorForRoute(int32_t route) {
  switch (route) {
    case 0:
    case 1:
      return {uint32_t(sizeof(FrontEndSequence)), [](void* m, int32_t) {
                ConstructFrontEndSequence(m, sbd::kFrontEndKind, sbd::kFrontEndArgTopMenu);
              }};
    case 2:
      return {uint32_t(sizeof(ScreenSetAScene)), [](void* m, int32_t player) {
                ScreenSetAEnter(m, sbd::kSetAEntryFlag, player, sbd::kSetASuccessorRoute);
              }};
    case 3:
      return {uint32_t(sizeof(FrontEndSequence)), [](void* m, int32_t) {
                ConstructFrontEndSequence(m, sbd::kFrontEndKind, sbd::kFrontEndArgModeMenu);
              }};
    default:
      return {uint32_t(sizeof(SequenceSelectMenu)), [](void* m, int32_t) { ConstructSequenceSelectMenu(m); }};
  }
}

void SetBLeave(ScreenSetBSequence* s) {
  if (!CountSceneFrame(&s->frameCounter)) return;
  // Route and player are copied out because s is deleted before the successor is entered.
  const int32_t route = s->exitRoute;
  const int32_t player = s->playerIndex;
  const SetBSuccessor next = SuccessorForRoute(route);
  void* memory = nullptr;
  {
    ScopedThreadHeap heap{sbd::kSuccessorHeap};
    memory = AllocHeapBlock(next.bytes, kAllocObject);
  }
  // The successor's block comes first: without it the set stays current and
  // tries again next frame rather than leaving no sequence at all.
  if (memory == nullptr) {
    EngineLog().error("Screen set B: no room for the sequence that follows (route {}); retrying", route);
    // Sets the counter to the full count, so the retry does not wait through the counted frames
    // again.
    s->frameCounter = scd::kSceneCountedFrames;
    return;
  }
  if (route == 4) FinishOverlay(gOverlayAnim);
  // From here on s is gone; only the local copies may be used. The new sequence is constructed
  // after this deletion, so the two never exist side by side.
  ScreenSetBSequenceDelete(s, 1);
  ScopedThreadHeap heap{sbd::kSuccessorHeap};
  next.enter(memory, player);
}

}  // namespace

// ConstructSetBPlayerDataFlow builds the host in memory that it does not size itself. A field
// added to ScreenSetBFlowHost would overrun a block sized for the base class, and this stops the
// build instead.
static_assert(sizeof(ScreenSetBFlowHost) == sizeof(PlayerDataFlow),
              "the chooser makes either set's flow in one block");

ScreenSetBFlowHost::ScreenSetBFlowHost() = default;
ScreenSetBFlowHost::~ScreenSetBFlowHost() = default;

void ContinuePlayerFlow(ScreenSetBFlowHost* host, int32_t argument) {
  if (host == nullptr) return;
  // The test ignores its argument and asks only whether the controller's record is present; the
  // argument matters to the call that follows.
  if (host->BlockerCheck(argument) != 0)
    host->BlockerProceed(argument);
  else
    host->BlockerFallback(argument);
}

ScreenSetBFlowHost* ScreenSetBFlowHostDelete(ScreenSetBFlowHost* host, uint32_t flags) {
  return DeleteHeapObject(host, flags);
}

ScreenSetBSequence::ScreenSetBSequence(int32_t playerIndex, int32_t exitRoute, int32_t variant)
    : Sequence(sbd::kSceneSequenceId, sbd::kSceneName),
      playerIndex(playerIndex),
      exitRoute(exitRoute),
      variant(variant),
      heapIndex(sbd::kSceneHeap) {
  if (GameStatics* statics = GetGameStatics())
    statics->SetU32(GameStaticsLayout::kNextSequenceCode, sbd::kSceneStaticsCode);
  // The first word of the root's head, or -1 without a root; SetBOpenHostPanel hands it to the
  // panel.
  rootObject = gGameRoot != nullptr ? int32_t(gGameRoot->head.words[0]) : -1;
  GameModeWord = sbd::kGameMode;
  ResetActorSlotsIfReady();
  RefreshRecordStore();
  // A scene already in the slot lets the set skip the wait in step 1. Otherwise step 1 polls the
  // overlay first, and the root is requested only when there is no hub yet.
  if (gDisplaySlotHub != nullptr && GetDisplaySlotObject(gDisplaySlotHub, sbd::kDisplaySlot) != nullptr) {
    commandCode = 2;
  } else {
    // The heap choice lasts only for this block, so the calls after it run with the thread's
    // former heap.
    ScopedThreadHeap heap{uint32_t(heapIndex)};
    if (gDisplaySlotHub == nullptr) EnsureHmclRoot(1);
    commandCode = 1;
  }
  ForEachProfileHandlerEntry(gProfileManager, sbd::kProfileHandlerWord);
  NoteScreenSetBOpened();
}

ScreenSetBSequence::~ScreenSetBSequence() {
  // A host panel still held (the sequence deleted before step 12) goes too,
  // so that none of its handlers is left running.
  DeleteHeapObject(hostPanel, 1);
  hostPanel = nullptr;
}

void ScreenSetBSequence::OnFrameStart() { ScreenSetBFlowDispatch(this); }

// The sequence is built in the caller's block, which must be large enough for it. Null memory
// answers null and runs none of the constructor's effects.
ScreenSetBSequence* ScreenSetBEnter(void* object, int32_t playerIndex, int32_t exitRoute, int32_t variant) {
  return object != nullptr ? new (object) ScreenSetBSequence(playerIndex, exitRoute, variant) : nullptr;
}

ScreenSetBSequence* ScreenSetBSequenceDelete(ScreenSetBSequence* seq, uint32_t flags) {
  return DeleteHeapObject(seq, flags);
}

PlayerDataFlow* ConstructSetBPlayerDataFlow(void* memory) {
  return memory != nullptr ? new (memory) ScreenSetBFlowHost() : nullptr;
}

// A step that changes commandCode takes effect on the next call, so one call never runs two steps.
// Step 15 may delete s, so nothing after the switch may read it.
void ScreenSetBFlowDispatch(ScreenSetBSequence* s) {
  if (s == nullptr) return;
  // Each command the set enters, once, so that a player's road shows in the log.
  if (s->commandCode != s->loggedCommand) {
    EngineLog().debug(LOGLINE_SET_B_COMMAND({}) "{}", s->commandCode, ScriptFrameNote());
    s->loggedCommand = s->commandCode;
  }
  switch (s->commandCode) {
    case 1:
      if (OverlayPollA() != 0) s->commandCode = 2;
      break;
    case 2:
      SetBLoadDisplayScene(s);
      break;
    case 3:
      SetBCreateGameState(s);
      break;
    case 4:
      // The singletons are created only once the game state is ready. The controller has to exist
      // by step 6, which gives it the player index, and the cue by step 5, which links it.
      if (!SceneGameStateReady()) return;
      CreateScreenSetBMotionCue();
      CreateScreenSetBOverlayRoot(s->heapIndex);
      CreateScreenSetBController();
      s->commandCode = 5;
      break;
    case 5: {
      LinkSceneModelView(gScreenSetBMotionCue);
      ScopedThreadHeap heap{uint32_t(s->heapIndex)};
      s->commandCode = 6;
      break;
    }
    case 6:
      if (!SceneDirectorReady()) return;
      SetBStartEditView(s);
      break;
    case 7:
      SetBOpenHostPanel(s);
      break;
    case 8:
      SetBCloseHostPanel(s);
      break;
    case 9:
      // Without an overlay there is no closing animation to wait for.
      if (!SceneOverlayClosed()) return;
      // Goes to 14 rather than 11 because the overlay root has to come to rest and be deleted
      // before the display is ended.
      OverlayRootFinish();
      s->commandCode = 14;
      break;
    case 11:
      // This case does not set the next command itself; the helper gets the address of commandCode
      // and of the counter for that.
      SceneEndDisplay(&s->frameCounter, &s->commandCode);
      break;
    case 12:
      SetBDestroySingletons(s);
      break;
    case 14:
      if (OverlayRootIdle() == 0) return;
      DeleteOverlayRoot();
      // Until this succeeds the whole case repeats each frame, so the idle query and the deletion
      // above also have to work once the root is gone.
      if (!ReleaseSceneFighter(&s->frameCounter)) return;
      s->commandCode = 11;
      break;
    case 15:
      SetBLeave(s);
      break;
    // Codes without a step, such as 10 and 13, do nothing, and the set would stay there; a new
    // step needs its own case and a predecessor that leads to it.
    default:
      break;
  }
}
