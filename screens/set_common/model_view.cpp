/*
 * Drives the animated model behind the screens from a once-a-frame update. Until the presented
 * actor is active the update only waits; after that it starts a pending motion when the actor is
 * idle, then either answers a link request or counts the hold down. Requests are plain fields of
 * the view, cleared by the functions that serve them. Link records are copied between the view and
 * the current state's actor.
 */
#include "screens/set_common/model_view.h"

#include "engine/core/heap_object.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/motion/presented/presented_actor_block.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_director.h"
#include "screens/set_common/screen_set_common_data.h"
#include "ui/input/named_param_block.h"

namespace scd = screen_set_common_data;

ScreenSetAModelView* gScreenSetAModelView = nullptr;

namespace {

const Vector4 kInitialLink{scd::kLinkInitialValue, scd::kLinkInitialValue, scd::kLinkInitialValue,
                           scd::kLinkInitialLast};

// The state's link records: the placements of its current actor (the
// director keeps them on the actor it presents).
void ReadStateLinks(StateDirector* director, Vector4* record) {
  // Without a current actor the record is left as it was, so the view keeps its last or initial
  // link.
  if (const Actor* actor = GetStateEntryBySlot(director)) *record = actor->PlacementA;
}
void ReadStateLinksB(StateDirector* director, Vector4* record) {
  if (const Actor* actor = GetStateEntryBySlot(director)) *record = actor->PlacementB;
}

}  // namespace

SceneModelView::SceneModelView()
    : FrameHandler(HandlerGroup(scd::kModelViewGroup), 1),
      linkB(kInitialLink),
      linkA(kInitialLink),
      paramA(scd::kModelParamA),
      paramB(scd::kModelParamB) {
  paramBlock = NewHeapObject<NamedParamBlock>(3, paramKey);
  if (paramBlock != nullptr) paramBlock->StartListening();
}

SceneModelView::~SceneModelView() {
  DeleteHeapObject(paramBlock, 1);
  paramBlock = nullptr;
}

void SceneModelView::Run() { UpdateScreenSetAModelView(this); }

void SceneModelView::AnswerLinkRequest() { ReloadModelViewLinks(this, 0); }

void CreateScreenSetAModelView() { gScreenSetAModelView = NewHeapObject<ScreenSetAModelView>(); }

ScreenSetAModelView* DeleteScreenSetAModelView(ScreenSetAModelView* view, uint32_t flags) {
  return DeleteHeapObject(view, flags);
}

Actor* ModelViewActor(const SceneModelView* view) {
  if (view == nullptr) return nullptr;
  return view->useStateSlot != 0 ? GetStateEntryBySlot(GetCurrentStateDirector()) : GetActorTableEntry(0);
}

// A null view also answers 0, because ModelViewActor returns null for it.
int32_t IsModelActorIdle(const SceneModelView* view) {
  const Actor* actor = ModelViewActor(view);
  if (actor == nullptr) return 0;
  const int32_t sub = actor->actionSubState;
  return actor->actionId == scd::kModelIdleAction && (sub == 0 || sub == 1) ? 1 : 0;
}

void PlayModelMotion(SceneModelView* view, int32_t index) {
  if (view == nullptr) return;
  if (index >= 0 && index < scd::kModelMotionStates)
    MotionStateRun(GetPresentedMotionState(), scd::kModelMotionStateTable[index], scd::kModelMotionWeight);
  // Cleared even for an index outside the table, so a request that plays nothing is not tried
  // again on later frames.
  view->motionIndex = 0;
  view->motionPending = 0;
}

// Unlike ReloadModelViewLinks, this writes the records back through the placement setters and
// leaves linkRequest and the actor word alone.
void RefreshModelViewLinks(SceneModelView* view) {
  if (view == nullptr) return;
  StateDirector* w = GetCurrentStateDirector();
  ReadStateLinksB(w, &view->linkB);
  ReadStateLinks(w, &view->linkA);
  SetCurrentActorPlacementB(w, &view->linkB);
  SetCurrentActorPlacementA(w, &view->linkA);
}

void ReloadModelViewLinks(SceneModelView* view, int32_t) {
  if (view == nullptr) return;
  StateDirector* w = GetCurrentStateDirector();
  ReadStateLinksB(w, &view->linkB);
  ReadStateLinks(w, &view->linkA);
  SetActorWordAAndNotifyDirector(w, 1);
  // While this stays non-zero, the update answers the request again on each frame the state is
  // ready.
  view->linkRequest = 0;
}

void ApplyCueStateLinks(SceneModelView* view) {
  if (view == nullptr) return;
  SetCurrentActorPlacementB(GetCurrentStateDirector(), &view->linkB);
  SetCurrentActorPlacementA(GetCurrentStateDirector(), &view->linkA);
  SetActorWordAAndNotifyDirector(GetCurrentStateDirector(), 1);
  view->linkRequest = 0;
}

void UpdateScreenSetAModelView(SceneModelView* view) {
  if (view == nullptr) return;
  // The frame that sets started also returns here, so motions and link requests are first served
  // on the following frame.
  if (view->started == 0) {
    if (IsPresentedActorActive() != 0) {
      if (CameraRig* rig = GetPresentedCameraRig()) rig->reserved = 1;
      view->started = 1;
    }
    return;
  }
  (void)GetPresentedCameraRig();
  if (view->motionPending != 0 && IsModelActorIdle(view) != 0) {
    // Saved first because PlayModelMotion zeroes motionIndex. A non-zero motion queues motion 0
    // behind it: a request for 3 plays 3, and at the next idle check that passes 0 plays and
    // nothing more is queued.
    const int32_t k = view->motionIndex;
    PlayModelMotion(view, k);
    view->holdCount = 0;
    if (k != 0) {
      view->motionIndex = 0;
      view->motionPending = 1;
    }
  }
  // An outstanding request stops the hold countdown, even while the state is not ready to answer
  // it.
  if (view->linkRequest != 0) {
    if (IsGameStateReady() != 0 && GetCurrentStateModule() != nullptr) {
      // Set B's cue writes its records to the state; set A's view reads them.
      view->AnswerLinkRequest();
    }
  } else if (view->holdBlock == 0 && view->holdCount != 0) {
    view->holdCount -= 1;
    if (view->holdCount <= 0) view->holdCount = 0;
  }
}
