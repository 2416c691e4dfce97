// The CMIF situation: what the computer control of one actor knows about the
// match (opponent, staggered timers, the geometry of the two actors, the game
// data of the current action, the chosen target, a few flags), and the action
// outbox it embeds: a frame handler of group 9 that carries the pass's one
// decision and up to five cues to the game thread in the next frame.
//
// The pass (worker thread, or the game thread when the game runs
// synchronised) writes the situation and the outbox's record; the outbox runs
// on the game thread in group 9 of the next frame, after the previous pass was
// joined and before group 27 starts the next one, so the two never overlap and
// neither takes a lock. A later post in the same pass replaces an earlier one.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/foundation/table_a.h"
#include "engine/math/math_types.h"

class Actor;
class TaskCMWO;
struct CmifProfile;
struct CmifActorSnapshot;

inline constexpr HandlerGroup kCmifOutboxGroup = 9;
inline constexpr int32_t kCmifCueQueueSize = 5;

// Two staggered per-actor timers: `tick` on the frames of the actor's turn,
// `phase` flipping every `period` frames.
struct CmifPeriodicTimer {
  int32_t period;
  uint32_t tick;
  uint32_t phase;
};

// The one pending request of an actor (kind 0: nothing pending).
enum CmifDecisionKind : uint32_t {
  kCmifDecisionNone = 0,
  kCmifDecisionNavigate = 1,
  kCmifDecisionAction = 2,
  kCmifDecisionMotion = 3,  // a paired action with the partner in secondActor
  kCmifDecisionTwoActions = 4,
};
struct CmifDecisionRecord {
  uint32_t kind;
  Actor* actor;       // the actor the request is for (the navigation argument for kind 1)
  uint32_t actionId;  // the request word: the id in bits 0..14, its flag in bit 15
  uint32_t subState;
  uint32_t param;
  float valueA;
  uintptr_t secondActor;   // kind 4: the second actor; kind 3: the paired action's partner
  uint32_t secondRequest;  // kind 4: the second request word, second and third words
  uint32_t secondSubState;
  uint32_t secondParam;
  float valueB;
  uint32_t flag;  // the poster's source word; not used by the execution
};

struct CmifCueQueue {
  int32_t count;
  int32_t cues[kCmifCueQueueSize];
};

class CmifActionOutbox : public FrameHandler {
 public:
  // ConstructCmifActionOutbox: frame handler of group 9 (enabled), an empty
  // record and queue.
  CmifActionOutbox(uint32_t heapIndex, Actor* actor);
  // DeleteCmifActionOutbox's body: leaves the dispatcher.
  ~CmifActionOutbox() override = default;
  // CmifOutboxRun.
  void Run() override;

  uint32_t heapIndex;
  Actor* actor;
  CmifDecisionRecord record;
  CmifCueQueue cueQueue;
};

struct CmifSituation {
  // ConstructCmifSituation (then ResetCmifSituation).
  CmifSituation(Actor* actor, uint32_t heapIndex);

  Actor* actor;
  Actor* snapshotOpponent;
  Actor* opponent;
  uint32_t setupWord;
  CmifProfile* profile;
  TaskCMWO* cmwoPayload;
  CmifPeriodicTimer fastTimer;
  CmifPeriodicTimer slowTimer;
  CmifActionOutbox outbox;
  uint16_t facingSteps;
  uint16_t referenceSteps;
  float distance;
  uint32_t facingWide;
  uint32_t facedByOpponent;
  uint32_t facingNarrowest;
  uint32_t facingNarrow;
  uint32_t inFrontOfOpponent;
  uint32_t actorThirdStateByte;
  uint32_t opponentThirdStateByte;
  uint64_t wideWordA;
  uint64_t wideWordB;
  uint32_t actorFirstStateByte;
  uint32_t opponentFirstStateByte;
  uint32_t actorSecondStateByte;
  uint32_t opponentSecondStateByte;
  uint32_t actorSide;
  uint32_t opponentSide;
  uint32_t actorCorner;
  uint32_t opponentCorner;
  uint32_t actorSideRef;
  uint32_t opponentSideRef;
  uint32_t actorCornerRef;
  uint32_t opponentCornerRef;
  Vector4 actorRotation;
  Vector4 actorPosition;
  const Vector4* actorPositionRef;  // the actor's point in the snapshot
  Vector4 opponentRotation;
  Vector4 opponentPosition;
  const Vector4* opponentPositionRef;
  Vector4 forwardProbe;
  uint32_t eventLatch;
  TableAEntry actionEntry;  // start mark u16 at +42, end mark u16 at +44, flag at +83
  uint32_t actorStopByte;
  uint32_t previousStopByte;
  uint32_t markTime;
  uint32_t markWord;  // also the in-sequence flag of the script's sequence nodes
  int32_t opponentTargetIndex;
  uint32_t alwaysOn;
  int32_t actionTriple[3];
  int32_t previousTriple[3];
  int32_t targetIndex;
  uint32_t started;
  uint32_t tailWord;
  uint8_t flagA;
  uint8_t flagB;  // the select flag; cleared when a script entry takes over
};

// Offsets into `actionEntry`.
inline constexpr uint32_t kCmifEntryStartMark = 42;
inline constexpr uint32_t kCmifEntryEndMark = 44;
inline constexpr uint32_t kCmifEntryActionClass = 4;  // the u16 after the four key bytes
inline constexpr uint32_t kCmifEntryFlag = 83;
uint16_t CmifEntryStartMark(const CmifSituation* s);
uint16_t CmifEntryEndMark(const CmifSituation* s);
uint16_t CmifEntryActionClass(const CmifSituation* s);

void ResetCmifSituation(CmifSituation* situation);
// Member destruction (the outbox leaves the dispatcher); the caller frees.
void DestroyCmifSituation(CmifSituation* situation);
void MarkCmifSituationStarted(CmifSituation* situation);
void LatchActorEventFlag(CmifSituation* situation);
// The actor's `opponentSlot` and `opponent` (through the snapshot) and the
// situation's `opponent` := entry index of the table; index 0..8.
void SetCmifOpponent(CmifSituation* situation, int32_t index);
void ClearCmifTarget(CmifSituation* situation);
uint32_t CmifHasTarget(const CmifSituation* situation);
uint32_t OpponentRetargeted(const CmifSituation* situation);
uint32_t FlushCmifCueQueue(CmifCueQueue* queue);
// Kind 2, the situation's actor, the arguments; replaces what was pending.
void QueueCmifActionRequest(CmifSituation* situation, uint32_t actionId, uint32_t subState, uint32_t param,
                            uint32_t flag);
// Adds a cue to the outbox's queue; a sixth cue is dropped.
void QueueCmifCue(CmifSituation* situation, int32_t cueId);
// Executes the record by its kind, then resets it to kind 0.
void ExecuteCmifDecision(CmifDecisionRecord* record);
void ResetCmifDecisionRecord(CmifDecisionRecord* record);
void CmifOutboxRun(CmifActionOutbox* outbox);
// The table of the actor's current action triple into `actionEntry`; marks
// the situation started once the match is under way.
void RefreshCmifSituation(CmifSituation* situation);
// The tick of the period-1 timer runs the geometry snapshot; then the action
// triple bookkeeping.
void CmifEvaluateGeometry(CmifSituation* situation);
// tick := now mod P == rank mod P; phase := (now - rank mod P) mod 2P < P;
// remainders take the dividend's sign; a negative rank changes nothing.
void UpdateCmifPeriodicTimer(CmifPeriodicTimer* timer, int32_t rank);
// The snapshot of the situation's actor (null when the actor is not in it).
CmifActorSnapshot* CmifSituationSnap(const CmifSituation* situation);
