/*
 * Runs two fighter sides as state machines inside the controller's own. RunFighterSlotController
 * drives the whole: a restart mark lets it set up, it waits for the companion and the placement,
 * then steps both sides until a locked controller has gone idle and is released. A side goes from
 * requested through spawned, loading and attached to shown. A new reference for a side in use is
 * normally queued in refB, which sends the side through detach and release before ResetFighterSide
 * starts the new one. The side host and the hooks, held in globals here, carry out the work each
 * state stands for.
 */
#include "screens/fighters/fighter_slot_controller.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/records/state_records.h"
#include "engine/slots/category_ids.h"
#include "screens/fighters/fighter_draw_job.h"
#include "screens/fighters/front_end_fighter_data.h"

namespace {

FighterSlotController* gFighterSlotController = nullptr;
FighterSideHost* gFighterSideHost = nullptr;
PlacementResourceHooks gPlacementResourceHooks;
FighterCompanionHooks gFighterCompanionHooks;

void DropCompanions(FighterSlotController* c) {
  if (c->companion != nullptr && gFighterCompanionHooks.destroyCompanion != nullptr)
    gFighterCompanionHooks.destroyCompanion(c->companion);
  c->companion = nullptr;
  DeleteHeapObject(c->pointsTarget, 1);
  c->pointsTarget = nullptr;
}

void DropPlacementResource(FighterSlotController* c) {
  if (c->placementResource != nullptr && gPlacementResourceHooks.destroy != nullptr) {
    gPlacementResourceHooks.destroy(c->placementResource);
  }
  c->placementResource = nullptr;
}

// Frames a side waits: after a request before it spawns, after attaching
// before it is shown, and between the release steps.
constexpr int32_t kRequestStageFrames = 2;
// Both stage counts end on a test for below zero: 12 runs through 11, 10 and so on to 0 and -1, so
// an undisturbed side is shown on the thirteenth step after attaching. The detach count below ends
// at zero instead, on the fourth step.
constexpr int32_t kAttachStageFrames = 12;
constexpr int32_t kReleaseStepFrames = 4;
// A side's state block: one state record, in 16-byte units.
constexpr uint32_t kSideStateBlockUnits = uint32_t((PlayerStateRecordLayout::kSize + 15) / 16);
// Frames counted in run state 3 after a release.
constexpr int32_t kReleaseCountdown = 2;

bool ValidSide(FighterSlotController* controller, int32_t side) {
  return controller != nullptr && side >= 0 && side <= 1;
}

constexpr uint32_t kSideKindPlayer = 201;
constexpr uint32_t kSideKindDefault = 100;
constexpr uint32_t kNoSideParticipant = 512;

// Copies the bits, not the value: 1.0f becomes 0x3F800000, the form in which the records hold
// their floats.
uint32_t FloatWord(float f) {
  uint32_t w;
  std::memcpy(&w, &f, 4);
  return w;
}
float WordFloat(uint32_t w) {
  float f;
  std::memcpy(&f, &w, 4);
  return f;
}

}  // namespace

// Overwrites the records pointer without freeing it, so a caller that owns a block frees it first.
void ResetPlacementEntry(FighterPlacementEntry* entry) {
  if (entry == nullptr) return;
  for (int i = 0; i < 3; ++i) entry->pointA[i] = entry->pointB[i] = fighter_data::kDefaultPoint[i];
  entry->further[0] = fighter_data::kDefaultFloats[0];
  entry->further[1] = fighter_data::kDefaultFloats[1];
  entry->ninthWord = FloatWord(fighter_data::kDefaultNinthValue);
  entry->recordCount = 0;
  entry->records = nullptr;
}

void ReleaseBufferGroup(FighterBufferGroup* group) {
  if (group == nullptr) return;
  group->firstWordCount = group->secondWordCount = group->tripleCount = 0;
  for (uint8_t** block : {&group->firstWords, &group->secondWords, &group->triples}) {
    if (*block != nullptr) HeapFree(*block, kAllocArray);
    *block = nullptr;
  }
}

void SetFighterSideHost(FighterSideHost* host) { gFighterSideHost = host; }
void SetFighterCompanionHooks(const FighterCompanionHooks& hooks) { gFighterCompanionHooks = hooks; }
const FighterCompanionHooks& GetFighterCompanionHooks() { return gFighterCompanionHooks; }
void SetPlacementResourceHooks(const PlacementResourceHooks& hooks) { gPlacementResourceHooks = hooks; }
const PlacementResourceHooks& GetPlacementResourceHooks() { return gPlacementResourceHooks; }
FighterSideHost* GetFighterSideHost() { return gFighterSideHost; }

// Clears everything but the state block in buffer, which stays with the side across requests and
// is freed only by a set-up or a release. The buffer field is read first, so it must already hold
// a valid pointer or null; the constructor sets it to null for that reason.
void InitFighterSideRecord(FighterSideRecord* record) {
  if (record == nullptr) return;
  uint8_t* buffer = record->buffer;
  *record = FighterSideRecord{};
  record->refA = record->refB = kEmptySideIdRef;
  record->scaleA = record->scaleB = fighter_data::kSideEntryScale;
  record->motionEnabled = 1;
  record->defaultMotion = -1;
  for (int i = 0; i < 3; ++i) record->currentMotion[i] = record->pendingMotion[i] = -1;
  record->buffer = buffer;
}

FighterSlotController::FighterSlotController(int32_t group, int32_t heapIndex, int32_t argument)
    : FrameHandler(group, 1), heapIndex(heapIndex), argument(argument) {
  for (FighterSideRecord& side : sides) {
    side.buffer = nullptr;
    InitFighterSideRecord(&side);
  }
  ResetPlacementEntry(&placement);
}

FighterSlotController::~FighterSlotController() { ReleaseFighterSlotResources(this); }

void FighterSlotController::Run() { RunFighterSlotController(this); }

// Frees what the set-up and the loaders put on the controller and starts the countdown to the
// closed state. Pointers are cleared as their blocks go, so the destructor can call it again after
// StepFighterSides already has.
void ReleaseFighterSlotResources(FighterSlotController* c) {
  if (c == nullptr) return;
  DropCompanions(c);
  if (c->ringStepFlag == 1 && gFighterCompanionHooks.ringManagerMode != nullptr &&
      gFighterCompanionHooks.stepRingManager != nullptr && gFighterCompanionHooks.ringManagerMode() >= 0)
    gFighterCompanionHooks.stepRingManager(1);
  DropPlacementResource(c);
  if (c->placement.records != nullptr) HeapFree(c->placement.records, kAllocArray);
  ResetPlacementEntry(&c->placement);
  if (c->extra != nullptr) DeleteFighterDrawJob(c->extra, 1);
  c->extra = nullptr;
  c->placementLoaded = 0;
  ReleaseBufferGroup(&c->bufferGroup);
  c->bufferGroupLoaded = 0;
  c->spare[0] = c->spare[1] = 0;
  for (FighterSideRecord& side : c->sides) {
    if (side.buffer != nullptr) HeapFree(side.buffer, kAllocObject);
    side.buffer = nullptr;
  }
  c->runState = kRunReleased;
  // The count of 2 falls to 1, 0 and -1, so the controller closes on the third run from here.
  c->countdownA = kReleaseCountdown;
}

// Ends a release. A queued reference moves from refB to refA and the side starts over as
// requested; without one, the record goes back to its defaults.
void ResetFighterSide(FighterSlotController* c, int32_t side) {
  if (!ValidSide(c, side)) return;
  FighterSideRecord& s = c->sides[side];
  s.stepWord = 0;
  if (s.queued == 1 && s.busy == 0) {
    s.refA = s.refB;
    s.refB = kEmptySideIdRef;
    s.queued = 0;
    s.stageWord = kRequestStageFrames;
    // The motion of the earlier fighter must not count as current, or a skipSame request for the
    // new one could be dropped.
    for (int32_t& m : s.currentMotion) m = -1;
    s.state = kSideRequested;
    return;
  }
  InitFighterSideRecord(&s);
}

void BeginSideLoad(FighterSlotController* c, int32_t side) {
  if (!ValidSide(c, side)) return;
  if (gFighterSideHost != nullptr) gFighterSideHost->BeginLoad(side);
  c->sides[side].state = kSideLoading;
}

int32_t CheckSideRegistry(FighterSlotController* c, int32_t side) {
  if (!ValidSide(c, side) || gFighterSideHost == nullptr) return 0;
  if (gFighterSideHost->CheckRegistrySide(side) != 1) return 0;
  c->sides[side].state = kSideRegistryReady;
  return 1;
}

void AttachSideFighter(FighterSlotController* c, int32_t side) {
  if (!ValidSide(c, side)) return;
  FighterSideRecord& s = c->sides[side];
  if (gFighterSideHost != nullptr) gFighterSideHost->Attach(side);
  s.stageWord = kAttachStageFrames;
  s.state = kSideAttached;
  // A motion asked for before the fighter was attached starts with it.
  const bool pending = s.pendingFlag == 1;
  // The state is set to attached above because RequestSideMotion refuses a side that is neither
  // attached nor shown. An id of -1 asks for the actor's own default motion.
  RequestSideMotion(c, side, s.pendingMotion[0], pending ? s.pendingMotion[1] : 0,
                    pending ? s.pendingMotion[2] : 0, 0);
  s.pendingFlag = 0;
  for (int32_t& m : s.pendingMotion) m = -1;
}

void EnableSideFighter(FighterSlotController* c, int32_t side) {
  if (!ValidSide(c, side)) return;
  if (gFighterSideHost != nullptr) gFighterSideHost->Enable(side);
  c->sides[side].stageWord = 0;
  c->sides[side].state = kSideShown;
}

void DetachSideFighter(FighterSlotController* c, int32_t side) {
  if (!ValidSide(c, side)) return;
  if (gFighterSideHost != nullptr) gFighterSideHost->Detach(side);
  c->sides[side].stepWord = kReleaseStepFrames;
  c->sides[side].state = kSideDetached;
}

void ReleaseSideSlot(FighterSlotController* c, int32_t side) {
  if (!ValidSide(c, side)) return;
  if (gFighterSideHost != nullptr) gFighterSideHost->ReleaseSlot(side);
  c->sides[side].stepWord = kReleaseStepFrames;
  c->sides[side].state = kSideReleasing;
}

void ResetSideParams(FighterSlotController* c, int32_t side) {
  if (!ValidSide(c, side)) return;
  if (gFighterSideHost != nullptr) gFighterSideHost->ResetParams(side);
}

void FinishSideRelease(FighterSlotController* c, int32_t side) {
  if (!ValidSide(c, side)) return;
  if (c->sides[side].motionEnabled == 1) ResetSideParams(c, side);
  c->sides[side].stepWord = kReleaseStepFrames;
  c->sides[side].state = kSideReleased;
}

void SpawnSideFighter(FighterSlotController* c, int32_t side) {
  if (!ValidSide(c, side)) return;
  FighterSideRecord& s = c->sides[side];
  if (gFighterSideHost != nullptr) gFighterSideHost->SpawnSide(side, s.refA);
  s.registryWait = 0;
  s.state = kSideSpawned;
}

int32_t IsSideBusy(FighterSlotController* c, int32_t side) {
  if (!ValidSide(c, side)) return 0;
  const FighterSideRecord& s = c->sides[side];
  if (s.queued == 1 || s.busy == 1) return 1;
  // Relies on the numeric order of the states: those above kSideShown, other than the two idle
  // ones, count as busy. A new state has to be numbered with this test in mind.
  return (s.state != kSideIdle && s.state != kSideIdleAgain && s.state > kSideShown) ? 1 : 0;
}

// Gives the queued reference first, so the caller sees what the side will show next rather than
// what is leaving. On an invalid side, out is left untouched.
void CopySideIdRef(SideIdRef* out, FighterSlotController* c, int32_t side) {
  if (out == nullptr || !ValidSide(c, side)) return;
  const FighterSideRecord& s = c->sides[side];
  *out = s.queued == 1 ? s.refB : s.refA;
}

// Takes a new reference for a side: at once when the side is idle, otherwise usually by queueing
// it until the side has been released. Answers 0 only for an invalid side or a locked controller.
int32_t QueueSideIdRef(FighterSlotController* c, int32_t side, const SideIdRef& reference,
                       int32_t attachNow) {
  if (!ValidSide(c, side) || c->motionLock == 1) return 0;
  FighterSideRecord& s = c->sides[side];
  // There is one queue place: a second request before the first has started replaces it. Clearing
  // busy is what lets ResetFighterSide pick the reference up.
  auto queue = [&s, &reference] {
    s.queued = 1;
    s.motionEnabled = 1;
    s.busy = 0;
    s.refB = reference;
  };
  switch (s.state) {
    case kSideIdle:
    case kSideIdleAgain:
      InitFighterSideRecord(&s);
      s.refA = reference;
      s.defaultMotion = -1;
      s.stageWord = kRequestStageFrames;
      s.state = kSideRequested;
      break;
    case kSideSpawned:
      // A wait of 1 makes the next step run CheckSideRegistry if the entry is still not picked, so
      // the outdated spawn can leave without loading.
      if (IsValidCategory(s.refA.participantId) != 0) s.registryWait = 1;
      queue();
      break;
    case kSideShown:
      if (reference.participantId != s.refA.participantId || reference.onlineWord != 0) {
        DetachSideFighter(c, side);
        queue();
      } else {
        // The participant already shown: made visible again, not reloaded.
        if (gFighterSideHost != nullptr) gFighterSideHost->ShowAgain(side);
        if (attachNow != 0) AttachSideFighter(c, side);
      }
      break;
    case kSideReleased:
      // FinishSideRelease skipped the parameter reset because the flag was 0, and queue() is about
      // to set it to 1.
      if (s.motionEnabled == 0) {
        ResetSideParams(c, side);
        s.stepWord = kReleaseStepFrames;
      }
      queue();
      break;
    default:
      queue();
      break;
  }
  return 1;
}

int32_t RequestSideMotion(FighterSlotController* c, int32_t side, int32_t motionId, int32_t argB,
                          int32_t argC, int32_t skipSame) {
  if (!ValidSide(c, side) || c->motionLock == 1) return 0;
  FighterSideRecord& s = c->sides[side];
  if ((s.busy == 1 && s.queued == 0) || s.queued == 1) return 0;
  if (s.state != kSideAttached && s.state != kSideShown) return 0;
  if (skipSame == 1 && s.currentMotion[0] == motionId && s.currentMotion[1] == argB &&
      s.currentMotion[2] == argC) {
    return 0;
  }
  if (gFighterSideHost == nullptr) return 0;
  // The caller's id wins and -1 falls back to the actor's default. With a default of 7, a request
  // for 12 submits 12 and a request for -1 submits 7.
  int32_t id = gFighterSideHost->ActorDefaultMotion(side);
  if (id == -1 && motionId == -1) return 0;  // no ready actor
  if (motionId != -1) id = motionId;
  // currentMotion changes only after the host accepted the motion, so a refused one is not taken
  // for the one playing.
  if (gFighterSideHost->SubmitMotion(side, id, argB, argC) == 0) return 0;
  s.currentMotion[0] = id;
  s.currentMotion[1] = argB;
  s.currentMotion[2] = argC;
  s.pendingFlag = 0;
  for (int32_t& m : s.pendingMotion) m = -1;
  return 1;
}

int32_t RequestSideDefaultMotion(FighterSlotController* c, int32_t side, int32_t skipSame) {
  if (!ValidSide(c, side)) return 0;
  return RequestSideMotion(c, side, c->sides[side].defaultMotion, 1, 0, skipSame);
}

void MarkControllerRestart(FighterSlotController* c) {
  if (c != nullptr) c->restartFlag = 1;
}

int32_t IsControllerReady(FighterSlotController* c) {
  return c != nullptr && c->runState == kRunRunning ? 1 : 0;
}

// A controller without a companion counts as ready, while a companion with no ready hook does not,
// which keeps the controller in its set-up state.
int32_t IsCompanionReady(FighterSlotController* c) {
  if (c == nullptr || c->companion == nullptr) return 1;
  return gFighterCompanionHooks.isCompanionReady != nullptr &&
                 gFighterCompanionHooks.isCompanionReady(c->companion) != 0
             ? 1
             : 0;
}

void StepCompanion(FighterSlotController* c) {
  if (c != nullptr && c->companion != nullptr && gFighterCompanionHooks.stepCompanion != nullptr)
    gFighterCompanionHooks.stepCompanion(c->companion);
}

void UpdateControllerReady(FighterSlotController* c) {
  if (c != nullptr && IsCompanionReady(c) != 0 && c->placementLoaded != 0) c->runState = kRunRunning;
}

// Works only while restartFlag is 1 and clears it at the end, so a controller stays in
// kRunNotSetUp until MarkControllerRestart is called. What an earlier set-up left in the slots
// filled here is dropped before its replacement is made.
void SetUpFighterSlotController(FighterSlotController* c) {
  if (c == nullptr || c->restartFlag != 1) return;
  ScopedThreadHeap onHeap{uint32_t(c->heapIndex)};
  const FighterCompanionHooks& hooks = gFighterCompanionHooks;
  // The ring's manager object in mode 1 is stepped now and again on release.
  if (hooks.ringManagerMode != nullptr && hooks.stepRingManager != nullptr && hooks.ringManagerMode() == 1) {
    c->ringStepFlag = 1;
    hooks.stepRingManager(0);
  }
  DropCompanions(c);
  if (hooks.makePointsTarget != nullptr) c->pointsTarget = hooks.makePointsTarget();
  if (c->pointsTarget != nullptr) {
    const float point[4] = {fighter_data::kDefaultPoint[0], fighter_data::kDefaultPoint[1],
                            fighter_data::kDefaultPoint[2], fighter_data::kPointW};
    c->pointsTarget->SetPointPair(point, point);
  }
  if (hooks.makeCompanion != nullptr) c->companion = hooks.makeCompanion(c, c->heapIndex);
  if (c->extra != nullptr) DeleteFighterDrawJob(c->extra, 1);
  c->extra = CreateFighterDrawJob();
  if (c->extra == nullptr) EngineLog().warn("fighter slot controller: no draw job");
  // Cleared before the resource is made: LoadPlacementData sets this flag, so clearing it
  // afterwards would lose a load done during the make call.
  c->placementLoaded = 0;
  DropPlacementResource(c);
  if (gPlacementResourceHooks.make != nullptr) c->placementResource = gPlacementResourceHooks.make(c);
  // Each side's state block, from the top of heap 42 so it does not split
  // the front end's blocks: a cleared state record.
  {
    ScopedThreadHeap onStateHeap{uint32_t(SharedServiceHeapIndex())};
    for (FighterSideRecord& side : c->sides) {
      if (side.buffer != nullptr) HeapFree(side.buffer, kAllocObject);
      // The size is rounded up to whole units; 100 bytes, for example, would give (100 + 15) / 16
      // = 7 units. A failed allocation leaves the side without a buffer and the set-up goes on.
      side.buffer = static_cast<uint8_t*>(HeapAllocFromTop(kSideStateBlockUnits, kAllocObject));
      if (side.buffer != nullptr) InitPlayerStateRecord(side.buffer);
    }
  }
  c->runState = kRunSetUp;
  c->motionLock = 0;
  c->countdownA = 0;
  c->countdownB = 0;
  c->restartFlag = 0;
}

// Takes each side through one case of the switch per call, so a state entered now is acted on in
// the next step. Without a host a side cannot get through the requested, spawned or loading
// states, but the detach and release steps still run and reach the reset.
void StepFighterSides(FighterSlotController* c) {
  if (c == nullptr) return;
  StepCompanion(c);
  FighterSideHost* host = gFighterSideHost;
  for (int32_t side = 0; side < 2; ++side) {
    FighterSideRecord& s = c->sides[side];
    // A waiting request or a busy side leaves for the release steps instead.
    auto queueCheck = [c, side, &s] {
      if (s.queued != 1 && s.busy != 1) return false;
      DetachSideFighter(c, side);
      return true;
    };
    const int32_t before = s.state;
    switch (s.state) {
      case kSideRequested:
        // Either condition opens the stage, and the countdown moves only in steps where one holds.
        // A count of 2 spawns the side on the third such step.
        if (host != nullptr && (host->IsBootSlotSettled(side) == 1 ||
                                (host->GetRegistrySideState(side) == 5 && host->PickEntryFe5c(side) != 0))) {
          if (!queueCheck() && --s.stageWord < 0) SpawnSideFighter(c, side);
        }
        break;
      case kSideSpawned:
        if (host != nullptr && host->PickEntryFe5c(side) == 1) {
          if (!queueCheck()) BeginSideLoad(c, side);
        } else if (s.registryWait != 0) {
          if (--s.registryWait <= 0) {
            s.registryWait = 0;
            CheckSideRegistry(c, side);
          }
        }
        break;
      case kSideLoading:
        if (host != nullptr && host->AreActorSlotsReady() == 1 && host->GetSlotWordA(side) == 0) {
          if (!queueCheck()) AttachSideFighter(c, side);
        }
        break;
      case kSideAttached:
        if (!queueCheck() && --s.stageWord < 0) EnableSideFighter(c, side);
        break;
      case kSideShown:
        queueCheck();
        break;
      case kSideRegistryReady:
        // The spawn is abandoned here, yet the side waits for its boot slot to settle before it
        // takes the ordinary detach path.
        if (host != nullptr && host->IsBootSlotSettled(side) == 1) DetachSideFighter(c, side);
        break;
      case kSideDetached:
        if (--s.stepWord <= 0) ReleaseSideSlot(c, side);
        break;
      case kSideReleasing:
        if (host == nullptr || host->IsReleasePending(side) == 0) FinishSideRelease(c, side);
        break;
      case kSideReleased:
        // With motionEnabled at 1 and a host set, the side waits for the cue word to reach 0;
        // otherwise it resets at once.
        if (s.motionEnabled != 1 || host == nullptr || host->CueBusyWord(side) == 0)
          ResetFighterSide(c, side);
        break;
      default:
        break;
    }
    if (s.state != before)
      EngineLog().debug(LOGLINE_FIGHTER_SIDE_STATE({}, {}) " -> {}", side, before, s.state);
  }
  // motionLock refuses new references and motions, so the sides can run dry. The shared resources
  // go only once both are back in kSideIdle.
  if (c->motionLock == 1 && c->sides[0].state == kSideIdle && c->sides[1].state == kSideIdle) {
    ReleaseFighterSlotResources(c);
  }
}

// One call handles one run state, so a change takes effect on the next call. A closed controller
// needs a restart mark, then one run to return to kRunNotSetUp and another to set up.
void RunFighterSlotController(FighterSlotController* c) {
  if (c == nullptr) return;
  switch (c->runState) {
    case kRunNotSetUp:
      SetUpFighterSlotController(c);
      break;
    case kRunSetUp:
      UpdateControllerReady(c);
      break;
    case kRunRunning:
      StepFighterSides(c);
      break;
    case kRunReleased:
      if (--c->countdownA < 0) {
        c->motionLock = 0;
        c->countdownA = 0;
        c->countdownB = 0;
        c->runState = kRunClosed;
      }
      break;
    case kRunClosed:
      if (c->restartFlag == 1) c->runState = kRunNotSetUp;
      break;
    default:
      break;
  }
}

int32_t FindSideEntry(FighterSlotController* controller, int32_t side, int32_t k, uint32_t (&out)[9]) {
  // The answer is filled with defaults first, so ApplySideEntry can use words 1 to 8 even when
  // nothing is found.
  out[0] = kNoSideParticipant;
  for (int i = 1; i < 9; ++i) out[i] = FloatWord(fighter_data::kSideEntryScale);
  if (controller == nullptr || side < 0 || side > 1) return 0;
  // One placement entry is held: another index would read past it.
  if (k != 0) EngineLog().warn("fighter placement: entry {} asked, entry 0 read", k);
  const FighterPlacementEntry& entry = controller->placement;
  if (entry.recordCount <= 0 || entry.records == nullptr) return 0;
  const FighterSideRecord& s = controller->sides[side];
  const int32_t participant = s.queued == 1 ? s.refB.participantId : s.refA.participantId;
  const uint32_t wanted = IsValidCategory(participant) != 0 ? kSideKindPlayer : kSideKindDefault;
  // The first pass looks for the wanted kind and the second falls back to the default. With
  // records of kind 100 and 201, a side that wants 201 gets that record; with only 100 present,
  // the second pass gives that one. Of several records of one kind the first wins.
  for (uint32_t pass = 0; pass < 2; ++pass) {
    const uint32_t kind = pass == 0 ? wanted : kSideKindDefault;
    for (int32_t r = 0; r < entry.recordCount; ++r) {
      const uint8_t* record = entry.records + size_t(r) * kAppearanceRecordBytes;
      if (LoadBE32(record) != kind) continue;
      for (int i = 0; i < 9; ++i) out[i] = LoadBE32(record + 4 * i);
      return 1;
    }
    if (wanted == kSideKindDefault) break;
  }
  return 0;
}

int32_t ApplySideEntry(FighterSlotController* controller, int32_t side) {
  if (!ValidSide(controller, side) || gFighterSideHost == nullptr) return 0;
  const int32_t state = controller->sides[side].state;
  if (state != kSideAttached && state != kSideShown) return 0;
  uint32_t r[9];
  const int32_t found = FindSideEntry(controller, side, controller->placementIndex, r);
  // The record's words are per side: word k + side.
  const float first[3] = {WordFloat(r[1 + side]), WordFloat(r[5 + side]), WordFloat(r[3 + side])};
  const float second[4] = {fighter_data::kSideEntryScale, WordFloat(r[7 + side]),
                           fighter_data::kSideEntryScale, fighter_data::kAppearanceConstant};
  // With no record the host gets a null first list, and the second carries the default scale from
  // FindSideEntry.
  return gFighterSideHost->SetAppearance(side, found != 0 ? first : nullptr, second) != 0 ? 1 : 0;
}

FighterSlotController* GetFighterSlotController() { return gFighterSlotController; }

void CreateFighterSlotController(int32_t group, int32_t heapIndex, int32_t allocMode) {
  if (gFighterSlotController != nullptr) return;
  ScopedThreadHeap onHeap{uint32_t(heapIndex)};
  // Modes 0 and 1 choose allocation from the bottom or the top for the
  // controller; any other keeps the thread's.
  const uint32_t savedFromTop = GetThreadAllocFromTop();
  if (allocMode == 0 || allocMode == 1) SetHeapAllocMode(allocMode != 0 ? 1 : 0);
  gFighterSlotController = NewHeapObject<FighterSlotController>(group, heapIndex, allocMode);
  // The mode belongs to the thread, so later allocations would inherit the controller's choice
  // without this.
  SetHeapAllocMode(savedFromTop);
}

void DestroyFighterSlotController() {
  if (gFighterSlotController != nullptr) DeleteHeapObject(gFighterSlotController, 1);
  gFighterSlotController = nullptr;
}

void RestoreBothFighters(FighterSlotController* c) {
  FighterSideHost* host = GetFighterSideHost();
  if (c == nullptr || host == nullptr) return;
  for (int32_t side = 0; side < 2; ++side) host->RestoreSide(side, c->savedActorMode);
}

void ShowFirstFighter(FighterSlotController* c) {
  FighterSideHost* host = GetFighterSideHost();
  if (c == nullptr || host == nullptr) return;
  host->ShowFirst();
}

void ResetMatchPlayerBlocks(FighterSlotController* controller) {
  if (controller == nullptr) return;
  for (FighterSlotController::MatchPlayerBlock& player : controller->matchPlayers) {
    player.word = controller->argument;
    player.flags = 1;
    player.subBlocks[0] = player.subBlocks[1] = 0;
  }
}

void EnableMatchPlayerBlocks(FighterSlotController* controller) {
  if (controller == nullptr) return;
  // Touches the first player alone; the sub-blocks of the others keep their values.
  controller->matchPlayers[0].subBlocks[0] = controller->matchPlayers[0].subBlocks[1] = 1;
}
