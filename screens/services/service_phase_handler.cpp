/*
 * Steps match and demo set-up forward by polling, so that no step blocks while a load or build is
 * under way. A Start function stores a kind and a first phase in the handler and fires the set-up
 * hooks. From then on ServicePhaseUpdate, run from OnFrameStart, picks the routine for the kind,
 * which asks the hooks about the current phase and moves on once they report it done. The hook
 * table and the single global handler pointer are shared by the whole sequence, and a hook left
 * null is skipped or counts as already done.
 */
#include "screens/services/service_phase_handler.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "screens/services/service_data.h"

ServicePhaseHandler* gServicePhaseHandler = nullptr;
MatchPreparationHooks gMatchPreparationHooks;

namespace {

namespace spd = service_phase_data;

// An operation that is not installed has nothing to wait for.
template <typename Word>
bool Ready(Word (*query)()) {
  return query == nullptr || query() != 0;
}
// Opposite sense to Ready: the query reports work in progress, so 0 means done. A null query gives
// true in both, which keeps a phase from stalling on an absent operation.
template <typename Word>
bool Idle(Word (*busy)()) {
  return busy == nullptr || busy() == 0;
}
bool SceneRequestIdle() { return Idle(gMatchPreparationHooks.sceneRequestBusy); }
bool SceneEntriesReady() { return Ready(gMatchPreparationHooks.sceneEntriesReady); }
bool ActorSlotsReady() { return Ready(gMatchPreparationHooks.actorSlotsReady); }
bool AuxObjectPresent() { return Ready(gMatchPreparationHooks.itemListAuxWord); }
bool SubObjectsReady() { return Ready(gMatchPreparationHooks.sceneSubObjectsReady); }
bool CmifLoaded() { return Ready(gMatchPreparationHooks.cmifDataLoaded); }
bool FlowIdle() { return Idle(gMatchPreparationHooks.flowStateBusy); }
void Call(void (*operation)()) {
  if (operation != nullptr) operation();
}

// The auxiliary object of the item list, made fresh when there is none.
void EnsureItemListAux() {
  // With no itemListAuxWord hook this counts as present, so neither the release nor the creation
  // below runs.
  if (AuxObjectPresent()) return;
  Call(gMatchPreparationHooks.releaseItemList);
  Call(gMatchPreparationHooks.ensureAuxObject);
}

// S1: no scene request in progress.
void AwaitSceneRequestIdle(ServicePhaseHandler* h) {
  if (SceneRequestIdle()) h->phase = spd::kPhaseAwaitSubObjects;
}
// S2: the scene's entries are ready; the actor builds are posted.
void AwaitSceneEntries(ServicePhaseHandler* h) {
  // The phase stays as it is until the entries are ready, so the same check runs again on the next
  // update and the builds are posted only on the pass that leaves this phase.
  if (!SceneEntriesReady()) return;
  h->phase = spd::kPhaseAwaitActorSlots;
  Call(gMatchPreparationHooks.postActorBuilds);
}
// S3F: every active actor slot is ready: the fighters' table entries, the
// item list's auxiliary object.
void AwaitActorSlots(ServicePhaseHandler* h) {
  if (!ActorSlotsReady()) return;
  Call(gMatchPreparationHooks.takeFighterActors);
  EnsureItemListAux();
  // Stored even if the object was just requested; the next phase does the waiting.
  h->phase = spd::kPhaseAwaitAuxObject;
}
// S5: the auxiliary object exists.
void AwaitAuxObject(ServicePhaseHandler* h) {
  if (AuxObjectPresent()) h->phase = spd::kPhaseFinished;
}

// Phases 2, 3 and 5 of a match's preparation, the same in kinds 1, 3 and 4;
// any other phase is left alone.
void MatchPreparationStep(ServicePhaseHandler* h, int32_t phase) {
  switch (phase) {
    case spd::kPhaseAwaitSceneEntries:
      AwaitSceneEntries(h);
      break;
    case spd::kPhaseAwaitActorSlots:
      AwaitActorSlots(h);
      break;
    case spd::kPhaseAwaitAuxObject:
      AwaitAuxObject(h);
      break;
    default:
      break;
  }
}

// Zeroes the half-open byte range [from, to) and does nothing when there are no statics. Fill
// takes a length, so 16 and 48 become offset 16, length 32; from must not exceed to, or the
// unsigned subtraction wraps to a huge length.
void ClearStatics(size_t from, size_t to) {
  if (GameStatics* statics = GetGameStatics()) statics->Fill(from, to - from, 0);
}

// The flow objects the demonstration scene needs.
void EnsureFlowObjects() { Call(gMatchPreparationHooks.ensureFlowObjects); }

}  // namespace

// The newest handler becomes the global one, whichever way it was constructed.
ServicePhaseHandler::ServicePhaseHandler() { gServicePhaseHandler = this; }

ServicePhaseHandler::~ServicePhaseHandler() {
  // A handler that has since been replaced must not clear the pointer to its successor.
  if (gServicePhaseHandler == this) gServicePhaseHandler = nullptr;
}

void ServicePhaseHandler::OnFrameStart() { ServicePhaseUpdate(this); }

// Builds in storage the caller provides, which must be large enough and aligned for the handler;
// nothing is allocated here.
ServicePhaseHandler* ConstructServicePhaseHandler(void* memory) { return new (memory) ServicePhaseHandler(); }

void CreateServicePhaseHandler() { CreateHeapSingleton(gServicePhaseHandler, &ConstructServicePhaseHandler); }

void DestroyServicePhaseHandlerSingleton() {
  DestroyHeapSingleton(gServicePhaseHandler, &DeleteFramePhaseHandler);
}

void ServicePhaseUpdate(ServicePhaseHandler* h) {
  if (h == nullptr) return;
  switch (h->kind.load()) {
    case spd::kKindDemoScene:
      RunDemoScenePhase(h);
      break;
    case spd::kKindMatchActors:
      RunMatchActorsPhase(h);
      break;
    case spd::kKindMatchA:
    case spd::kKindMatch:
      RunMatchPhase(h);
      break;
    case spd::kKindTitleDemo:
      RunTitleDemoPhase(h);
      break;
    case spd::kKindFinish:
      // One step per update: the first phase goes to the last on one call, and the last goes to
      // finished on the next.
      if (h->phase == spd::kFinishPhaseLast) {
        h->phase = spd::kPhaseFinished;
      } else if (h->phase == spd::kFinishPhaseFirst) {
        h->phase = spd::kFinishPhaseLast;
      }
      break;
    default:
      break;
  }
}

void RunDemoScenePhase(ServicePhaseHandler* h) {
  const int32_t phase = h->phase.load();
  switch (phase) {
    case spd::kPhaseAwaitSceneRequest:
      AwaitSceneRequestIdle(h);
      break;
    case spd::kPhaseAwaitSubObjects:
      if (SubObjectsReady()) h->phase = spd::kPhaseSubObjectsReady;
      break;
    case spd::kPhaseSubObjectsReady:
      h->phase = spd::kPhaseAwaitFlowIdle;
      break;
    case spd::kPhaseAwaitCmif:
      if (CmifLoaded()) h->phase = spd::kPhaseAwaitFlowIdle;
      break;
    case spd::kPhaseAwaitFlowIdle:
      if (FlowIdle()) h->phase = spd::kPhaseFinished;
      break;
    default:
      // Phases not handled above fall through to the shared match steps, with the value already
      // loaded.
      MatchPreparationStep(h, phase);
      break;
  }
}

void RunMatchActorsPhase(ServicePhaseHandler* h) {
  switch (h->phase.load()) {
    case spd::kPhaseAwaitSceneEntries:
      AwaitSceneEntries(h);
      break;
    case spd::kPhaseAwaitActorSlots:
      if (ActorSlotsReady()) {
        // Stored before the notice goes out, so a receiver that reads this handler's phase already
        // sees it finished.
        h->phase = spd::kPhaseFinished;
        if (gMatchPreparationHooks.notifyPairedHandlers != nullptr)
          gMatchPreparationHooks.notifyPairedHandlers(spd::kActorsReadyNotice);
      }
      break;
    default:
      break;
  }
}

void RunMatchPhase(ServicePhaseHandler* h) { MatchPreparationStep(h, h->phase.load()); }

// Phases 4, 7 and 8 form one chain: a frame that starts in phase 4 can end
// in 8 or 2, and the phase-8 check runs in phases 4 and 7 whatever the
// earlier checks gave.
void RunTitleDemoPhase(ServicePhaseHandler* h) {
  const int32_t now = h->phase.load();
  switch (now) {
    case spd::kPhaseAwaitSceneRequest:
      AwaitSceneRequestIdle(h);
      return;
    case spd::kTitleDemoAwaitAuxObject:
      AwaitAuxObject(h);
      return;
    case spd::kPhaseAwaitSubObjects:
    case spd::kPhaseAwaitCmif:
    case spd::kPhaseAwaitFlowIdle:
      break;
    default:
      return;
  }
  // The tests use the value loaded at entry, not the phase just stored. Starting in the sub-object
  // wait, one call can therefore store the flow wait here and replace it below with the
  // auxiliary-object wait if the flow is idle.
  if (now == spd::kPhaseAwaitSubObjects && SubObjectsReady()) h->phase = spd::kPhaseAwaitFlowIdle;
  if (now == spd::kPhaseAwaitSubObjects || now == spd::kPhaseAwaitCmif) {
    if (CmifLoaded()) h->phase = spd::kPhaseAwaitFlowIdle;
  }
  if (FlowIdle()) h->phase = spd::kTitleDemoAwaitAuxObject;
}

void StartMatchSetUpPhase(ServicePhaseHandler* h) {
  if (h == nullptr) return;
  // This kind ends by notifying the paired handlers once the actor slots are ready, whereas the
  // one set by StartServiceFlowPhase goes on to take the fighters' actors and wait for the
  // auxiliary object.
  h->kind = spd::kKindMatchActors;
  h->phase = spd::kPhaseAwaitSceneEntries;
  if (gMatchPreparationHooks.setPairedHostMode != nullptr)
    gMatchPreparationHooks.setPairedHostMode(spd::kMatchPairedHostMode);
  Call(gMatchPreparationHooks.setupFighterParams);
  Call(gMatchPreparationHooks.setUpEntriesForMatch);
}

void StartServiceFlowPhase(ServicePhaseHandler* h) {
  if (h == nullptr) return;
  h->kind = spd::kKindMatch;
  h->phase = spd::kPhaseAwaitSceneEntries;
  Call(gMatchPreparationHooks.setupFighterParams);
  Call(gMatchPreparationHooks.setUpEntriesForMatch);
}

void StartCueDemoPhase(ServicePhaseHandler* h) {
  if (h == nullptr) return;
  h->kind = spd::kKindDemoScene;
  h->phase = spd::kPhaseAwaitSceneRequest;
  // Cleared ahead of the hooks, so that values they write into this range are not wiped by this
  // call.
  ClearStatics(0, spd::kRulesBytes);
  Call(gMatchPreparationHooks.setupMatchParticipants);
  PostDemoSceneRequest();
  Call(gMatchPreparationHooks.enterMatchMode);
  Call(gMatchPreparationHooks.setDemoCueState);
  Call(gMatchPreparationHooks.createSceneSubObjects);
  EnsureFlowObjects();
}

void StartTitleDemoPhase(ServicePhaseHandler* h) {
  if (h == nullptr) return;
  h->kind = spd::kKindTitleDemo;
  h->phase = spd::kPhaseAwaitSceneRequest;
  PrepareDemoScene(h);
}

void PrepareDemoScene(ServicePhaseHandler*) {
  ClearStatics(0, spd::kRulesBytes);
  Call(gMatchPreparationHooks.setupMatchParticipants);
  Call(gMatchPreparationHooks.enterMatchMode);
  PostDemoSceneRequest();
  Call(gMatchPreparationHooks.createSceneSubObjects);
  EnsureFlowObjects();
  // Released and remade unconditionally, unlike in EnsureItemListAux, so an object left from
  // earlier is not reused. RunTitleDemoPhase waits for the new one as its last step.
  Call(gMatchPreparationHooks.releaseItemList);
  Call(gMatchPreparationHooks.ensureAuxObject);
}

void PostDemoSceneRequest() {
  if (gMatchPreparationHooks.postSceneRequest != nullptr)
    gMatchPreparationHooks.postSceneRequest(spd::kDemoSceneRequest, 0, 0, 0, 0, 0, 0);
  Call(gMatchPreparationHooks.markStageObject);
  ClearStatics(spd::kDemoBlockStart, spd::kDemoBlockEnd);
  // Must follow the clear: the word sits at the start of the block just zeroed and would be lost
  // in the other order.
  if (GameStatics* statics = GetGameStatics()) statics->SetU32(spd::kDemoBlockStart, spd::kDemoStaticsWord);
}

void StartMatchPreparation(ServicePhaseHandler* h) { StartCueDemoPhase(h); }

void ResetServicePhase(ServicePhaseHandler* h) {
  if (h == nullptr) return;
  h->phase = spd::kPhaseNone;
  h->kind = 0;
}

// Gives 0 when no handler exists, which a caller cannot tell apart from a stored phase of 0.
int32_t MatchPreparationProgress() {
  return gServicePhaseHandler != nullptr ? gServicePhaseHandler->phase.load() : 0;
}
