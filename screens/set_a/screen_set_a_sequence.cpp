/*
 * Runs the screen set from start to end as a state machine, one dispatch per frame. The state
 * numbers are not the running order: 1 to 8 follow each other, a changed profile adds 10 before 9,
 * then come 14, 11, 12 and 15. A handler that is still waiting leaves the state alone and so is
 * called again next frame. Objects made in state 4 serve the states after it; the companion goes
 * in 14, the others in 12, and the last state deletes the scene itself before it creates the
 * successor.
 */
#include "screens/set_a/screen_set_a_sequence.h"

#include <new>

#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/player_records.h"
#include "match/actor_system.h"
#include "match/cue_service.h"
#include "match/flow_statics.h"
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
#include "screens/set_a/companion.h"
#include "screens/set_a/panel_host.h"
#include "screens/set_a/screen_set_a_controller.h"
#include "screens/set_a/set_a_data.h"
#include "screens/set_common/model_view.h"
#include "screens/set_common/screen_set_helpers.h"
#include "screens/set_common/shared_routines.h"
#include "ui/draw2d/object2d.h"

namespace sad = set_a_data;

void DeleteScreenSetAGlobals() {
  DeleteHeapObject(gScreenSetAModelView, 1);
  gScreenSetAModelView = nullptr;
  DeleteSceneStateObjects();
  DeleteHeapObject(gScreenSetAController, 1);
  gScreenSetAController = nullptr;
}

namespace {

void ScenePrepareController(ScreenSetAScene* s) {
  ScopedThreadHeap heap{uint32_t(s->heapCategory)};
  // Indexes 0 to 6 are accepted; others, 7 or -1 for example, become 0. The scene's own copy is
  // corrected before the controller takes it.
  if (s->playerIndex < 0 || s->playerIndex >= 7) s->playerIndex = 0;
  if (ScreenSetAController* c = gScreenSetAController) {
    c->playerIndex = s->playerIndex;
    c->nameIndex = 0;
    // Just routes 1 and 2 reach the panels; a scene started with route 3 gives them 0, while its
    // successorRoute keeps 3 for the choice at the end.
    c->routeWord = s->successorRoute == 1 || s->successorRoute == 2 ? s->successorRoute : 0;
  }
  PresentSceneModel(gScreenSetAModelView);
  SetProfileChanged(0);
  ApplySceneDisplay();
  s->state = ScreenSetAScene::kCreatePanelHost;
}

void SceneCreatePanelHost(ScreenSetAScene* s) {
  PanelRequest request;
  InitPanelRequest(&request);
  request.ownerWord = s->ownerWord;
  DeleteHeapObject(s->panelHost, 1);
  s->panelHost = NewHeapObject<ScreenSetAPanelHost>(&request);
  if (s->panelHost == nullptr)
    EngineLog().error("Screen set A: the panel host could not be made; the set ends");
  // The state moves on without a host too: SceneRunPanels takes a null host as finished, so the
  // set goes on to its closing steps rather than stopping here.
  s->state = ScreenSetAScene::kRunPanels;
}

void SceneRunPanels(ScreenSetAScene* s) {
  // Without a host there are no panels to run: the panels are done.
  if (s->panelHost != nullptr && s->panelHost->IsFinished() == 0) return;
  DeleteHeapObject(s->panelHost, 1);
  s->panelHost = nullptr;
  // The word lives in the controller, which has to exist until this point; without one the answer
  // is 0 and the save is skipped.
  if (GetProfileChanged() == 0) {
    StartOverlay(gOverlayAnim, sad::kOverlayCloseKind, 1);
    s->state = ScreenSetAScene::kAwaitOverlayClose;
  } else {
    s->dataFlow.StartSaveFlow(0);
    s->state = ScreenSetAScene::kAwaitSave;
  }
}

void SceneReleaseObjects(ScreenSetAScene* s) {
  if (!CountSceneFrame(&s->frameCount)) return;
  DeleteHeapObject(s->panelHost, 1);
  s->panelHost = nullptr;
  DeleteScreenSetAGlobals();
  // SceneStartSuccessor counts with the same field, so it must start from 0.
  s->frameCount = 0;
  s->state = ScreenSetAScene::kStartSuccessor;
}

void SceneStartSuccessor(ScreenSetAScene* s) {
  if (!CountSceneFrame(&s->frameCount)) return;
  // The route is copied because the scene is deleted on the next line; nothing below may touch s,
  // and the dispatcher does not use it after this handler either.
  const int32_t route = s->successorRoute;
  DeleteHeapObject(s, 1);
  ScopedThreadHeap heap{uint32_t(sad::kSuccessorHeap)};
  if (route == 0 || route == 2 || route == 1) {
    // Routes 0 and 2 lead to the front end and 1 to screen set B, both through a FrontEndSequence
    // with a different kind and argument; other routes get the select menu.
    const bool front = route != 1;
    if (void* memory = AllocHeapBlock(uint32_t(sizeof(FrontEndSequence)), kAllocObject))
      ConstructFrontEndSequence(memory, front ? sad::kFrontEndEntryKind : sad::kSetBEntryKind,
                                front ? sad::kFrontEndEntryArg : sad::kSetBEntryArg);
  } else {
    if (route == 3) FinishOverlay(gOverlayAnim);
    if (void* memory = AllocHeapBlock(uint32_t(sizeof(SequenceSelectMenu)), kAllocObject))
      ConstructSequenceSelectMenu(memory);
  }
  // No sequence after the set ends the frame loop: say why.
  if (NoCurrentSequence() != 0)
    EngineLog().error("Screen set A: no sequence follows the set (route {})", route);
}

}  // namespace

ScreenSetAScene::ScreenSetAScene(int32_t entryFlag, int32_t playerIndex, int32_t successorRoute)
    : Sequence(sad::kSceneSequenceId, sad::kSceneName),
      entryFlag(entryFlag),
      playerIndex(playerIndex),
      successorRoute(successorRoute) {
  if (GameStatics* statics = GetGameStatics())
    statics->SetU32(GameStaticsLayout::kNextSequenceCode, sad::kNextSequenceCode);
  heapCategory = sad::kSceneHeap;
  ownerWord = gGameRoot != nullptr ? int32_t(gGameRoot->head.words[0]) : -1;
  GameModeWord = sad::kGameMode;
  ResetActorSlotsIfReady();
  // A slot that is already set up skips the wait for the root; kLoadScene still makes its own
  // readiness test.
  if (gDisplaySlotHub != nullptr && IsDisplaySlotReady(gDisplaySlotHub, sad::kDisplaySlot) != 0) {
    state = kLoadScene;
  } else {
    ScopedThreadHeap heap{uint32_t(heapCategory)};
    if (gDisplaySlotHub == nullptr) EnsureHmclRoot(1);
    state = kAwaitHmclRoot;
  }
  ForEachProfileHandlerEntry(gProfileManager, 2);
  NoteScreenSetAOpened();
}

ScreenSetAScene::~ScreenSetAScene() = default;

void ScreenSetAScene::OnFrameStart() { ScreenSetAFlowDispatch(this); }

// Placement new builds the scene in the caller's memory, so the block must be large enough and
// suitably aligned for a ScreenSetAScene; it must also come from the heap, since the last state
// frees it with DeleteHeapObject. Null memory builds nothing.
void ScreenSetAEnter(void* object, int32_t entryFlag, int32_t playerIndex, int32_t successorRoute) {
  if (object != nullptr) new (object) ScreenSetAScene(entryFlag, playerIndex, successorRoute);
}

ScreenSetAScene* DestroyScreenSetAScene(ScreenSetAScene* scene, uint32_t flags) {
  return DeleteHeapObject(scene, flags);
}

PlayerDataFlow* ConstructSetAPlayerDataFlow(void* memory) { return ConstructPlayerDataFlow(memory); }

void ScreenSetAFlowDispatch(ScreenSetAScene* s) {
  if (s == nullptr) return;
  // Each state the set enters, once, so that a player's road shows in the log.
  if (s->state != s->loggedState) {
    EngineLog().debug(LOGLINE_SET_A_STATE({}) "{}", s->state, ScriptFrameNote());
    s->loggedState = s->state;
  }
  DisplaySlotHub* hub = gDisplaySlotHub;
  switch (s->state) {
    case ScreenSetAScene::kAwaitHmclRoot:
      if (OverlayPollA() != 0) s->state = ScreenSetAScene::kLoadScene;
      break;
    case ScreenSetAScene::kLoadScene: {
      if (IsManagerListNonEmpty() == 0) return;
      // Each frame spent waiting passes here again; the open test keeps a slot that is already
      // open from being loaded again.
      if (DisplaySlotIsOpen(hub, sad::kDisplaySlot) == 0) LoadSetASlotScene(hub);
      if (IsDisplaySlotReady(hub, sad::kDisplaySlot) == 0) return;
      Build2DObjectFromResource(GetDisplaySlotObject(hub, sad::kDisplaySlot), 0, 0);
      ScopedThreadHeap heap{uint32_t(s->heapCategory)};
      s->state = ScreenSetAScene::kSetUpActor;
      break;
    }
    case ScreenSetAScene::kSetUpActor:
      SetUpSceneActor(s->heapCategory);
      s->state = ScreenSetAScene::kAwaitGameState;
      break;
    case ScreenSetAScene::kAwaitGameState:
      if (!SceneGameStateReady()) return;
      CreateScreenSetAModelView();
      CreateScreenSetACompanion(s->heapCategory);
      // The controller's constructor binds its images from the display slot, so it is made only
      // now, after kLoadScene has seen the slot ready.
      CreateScreenSetAController();
      s->state = ScreenSetAScene::kLinkModelView;
      break;
    case ScreenSetAScene::kLinkModelView:
      LinkSceneModelView(gScreenSetAModelView);
      s->state = ScreenSetAScene::kPrepareController;
      break;
    case ScreenSetAScene::kPrepareController:
      if (!SceneDirectorReady()) return;
      ScenePrepareController(s);
      break;
    case ScreenSetAScene::kCreatePanelHost:
      SceneCreatePanelHost(s);
      break;
    case ScreenSetAScene::kRunPanels:
      SceneRunPanels(s);
      break;
    case ScreenSetAScene::kAwaitOverlayClose:
      // Without an overlay there is no closing animation to wait for.
      if (!SceneOverlayClosed()) return;
      CloseScreenSetACompanion();
      s->auxWord = 0;
      s->state = ScreenSetAScene::kAwaitCompanionClose;
      break;
    case ScreenSetAScene::kAwaitSave:
      if (s->dataFlow.IsSaveFlowFinished() == 0) return;
      StartOverlay(gOverlayAnim, sad::kOverlayCloseKind, 1);
      s->state = ScreenSetAScene::kAwaitOverlayClose;
      break;
    case ScreenSetAScene::kEndDisplay:
      // SceneEndDisplay is given the addresses of the counter and the state, so the step to the
      // next state is made there, not here.
      SceneEndDisplay(&s->frameCount, &s->state);
      break;
    case ScreenSetAScene::kReleaseObjects:
      SceneReleaseObjects(s);
      break;
    case ScreenSetAScene::kAwaitCompanionClose:
      if (IsCompanionClosed() == 0) return;
      DeleteScreenSetACompanion();
      // Until ReleaseSceneFighter answers true the state stays, so the companion test and delete
      // above run again on each such frame.
      if (!ReleaseSceneFighter(&s->frameCount)) return;
      s->state = ScreenSetAScene::kEndDisplay;
      break;
    case ScreenSetAScene::kStartSuccessor:
      SceneStartSuccessor(s);
      break;
    default:
      break;
  }
}
