/*
 * Decides whether an actor's current action becomes one played together with its opponent, and
 * binds the two when it does. TryStartPairedAction first matches the action against the pairing
 * tables and the opponent's choosers, then checks height, facing and body state, and changes
 * neither actor itself until those tests pass. StartPairedAction then links partners, posts both
 * motion requests and exchanges the data each side keeps about the other. Afterwards the caller
 * clears blends again, visits both task trees and notifies the ring task.
 */
#include "match/motion/paired_action.h"

#include <cmath>
#include <cstring>

#include "engine/core/dispatcher.h"
#include "engine/core/frame_note.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/math/angles.h"
#include "engine/math/saturating_truncate.h"
#include "match/actors/actor.h"
#include "match/collision/shape_set.h"
#include "match/condition/task_chp.h"
#include "match/condition/task_cpro.h"
#include "match/contacts/actor_shape_set.h"
#include "match/data/packed_record_set.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/action_request.h"
#include "match/fighter/body_level.h"
#include "match/fighter/control_record.h"
#include "match/fighter/task_cata.h"
#include "match/fighter/task_sync.h"
#include "match/motion/actor_lookups.h"
#include "match/motion/float_kernels.h"
#include "match/motion/motion_clock.h"
#include "match/motion/motion_data.h"
#include "match/motion/task_lmog.h"
#include "match/ring/task_ring.h"
#include "match/task_tags.h"

namespace {

// The actor's frame handler runs in this dispatcher group.
constexpr HandlerGroup kActorFrameGroup = 11;
constexpr uint32_t kControlPaired = 9;  // the control record's tenth word

// The partner's condition task decides by chance; a partner without one
// neither allows nor chooses.
int32_t PairingAllowed(TaskCHP* chp, Actor* a, int32_t category) {
  return chp != nullptr ? ChpRandomReactionCheck(chp, a, uint32_t(category)) : 0;
}
int32_t PairingChosen(TaskCHP* chp, const Actor* a, int32_t category, int32_t* chosen) {
  return chp != nullptr ? FloatKernelK(chp, a, uint32_t(category), chosen) : 0;
}

// Searches the actor's task tree by tag, whereas StartPairedAction clears blends through the task
// link; either route may give null, which the users accept.
TasklMoG* MainListlMoG(Actor* actor) {
  TaskBase* found = FindTaskByTag(&actor->taskRoot, kTaglMoG);
  return found != nullptr ? static_cast<TasklMoG*>(found->payload) : nullptr;
}

void ClearBlend(TasklMoG* lmog) {
  if (lmog == nullptr) return;
  // The frozen pose's blend weight and rate.
  lmog->channels[kFrozenChannel].weight.value = 0.0f;
  lmog->channels[kFrozenChannel].weight.rate = 0.0f;
}

// Bytes 0..7 of the source land at 8..15 and bytes 8..15 at 0..7. Without a source task the target
// keeps its old bytes.
void TakePartnerPairBytes(Actor* to, const TaskCPRO* from) {
  if (from == nullptr) return;
  std::memcpy(to->partnerCproBytes + 8, from->pairBytes, 8);
  std::memcpy(to->partnerCproBytes, from->pairBytes + 8, 8);
}

TaskCHP* CounterBlockFirst(const Actor* actor) {
  return static_cast<TaskCHP*>(actor->taskLinks[kTaskLinkCHP]);
}

Vector3 Xyz(const Vector4& v) { return Vector3{v.x, v.y, v.z}; }
// The facing test measures from this point, while the height test in TryStartPairedAction reads
// position directly.
const Vector4& GroundPoint(const Actor* actor) {
  return actor->positionSource != nullptr ? *actor->positionSource : actor->position;
}

}  // namespace

// The exchange comes after both requests, so each side receives the other's wordA and motion
// record as the requests left them.
void StartPairedAction(Actor* a, Actor* b, uint32_t request, int32_t second) {
  if (a == nullptr || b == nullptr) return;
  a->partner = b;
  b->partner = a;
  TaskCPRO* cproA = GetTaskCPRO(a);
  TaskCPRO* cproB = GetTaskCPRO(b);
  PostMotionRequest(a, request, second, 0, 0.0f);
  // The link is written again after the request, so it holds whatever PostMotionRequest does to
  // it; the same goes for B below.
  a->partner = b;
  PostMotionRequest(b, request, second, 1, 0.0f);
  b->partner = a;
  for (Actor* actor : {a, b}) {
    if (TasklMoG* lmog = MainListlMoG(actor)) lmog->requestTimerA = lmog->requestTimerB = FrameTimeScale();
  }
  for (Actor* actor : {a, b}) ClearBlend(static_cast<TasklMoG*>(actor->taskLinks[kTaskLinklMoG]));
  b->wordB = a->wordA;
  b->partnerMotionRecord = a->motionRecord;
  a->wordB = b->wordA;
  a->partnerMotionRecord = b->motionRecord;
  a->wordE = b->wordA;
  b->wordE = a->wordA;
  TakePartnerPairBytes(a, cproB);
  TakePartnerPairBytes(b, cproA);
  TaskSYNC* syncA = GetTaskSYNC(&a->taskRoot);
  TaskSYNC* syncB = GetTaskSYNC(&b->taskRoot);
  if (syncA != nullptr && syncB != nullptr) JoinSyncGroups(syncA, syncB);
  a->controlRecord[kRequestWord] = 1;
  b->controlRecord[kRequestWord] = 1;
  ResetTaskCATA(GetTaskCATA(&a->taskRoot));
  ResetTaskCATA(GetTaskCATA(&b->taskRoot));
  a->controlRecord[kControlPaired] = 1;
  b->controlRecord[kControlPaired] = 1;
  OrderFrameHandlers(kActorFrameGroup, a->frameHandler(), b->frameHandler());
  EngineLog().debug(LOGLINE_PAIRED_ACTION({}, {}, {}, {}) "{}", a->tableIndex, b->tableIndex,
                    request & 0xFFFF, second, ScriptFrameNote());
}

void StartPairedActionPlain(Actor* a, Actor* b, uint32_t request) { StartPairedAction(a, b, request, 0); }

uint32_t PairFrontSector(const Actor* a, const Actor* b) {
  float rel = YawBetweenPoints(Xyz(GroundPoint(a)), Xyz(GroundPoint(b))) - a->orientation.y;
  FloatKernelP(&rel);
  FloatKernelP(&rel);
  // Truncation rounds toward zero; adding a period first makes a small negative angle round in the
  // same direction as a positive one.
  rel = rel + kAngleWrapPeriod;
  const float scaled = kPairAngleScale * rel;
  // The mask drops whole turns of 4096: a scaled value of 4101.7 truncates to 4101 and gives
  // sector 5.
  return uint32_t(uint64_t(TruncateSaturating64(scaled)) & 0xFFF);
}

int32_t TryStartPairedAction(Actor* a, Actor* b, int32_t blocking) {
  if (a == nullptr || b == nullptr) return 0;
  // A missing task and one of another type both come out null here and end the attempt.
  auto* shapes = dynamic_cast<ActorShapeSet*>(GetTaskCATA(&a->taskRoot));
  if (shapes == nullptr || shapes->inputPtr == nullptr) return 0;
  const uint32_t byte = ContactInputByte(*shapes->inputPtr, 2);
  const int32_t category = byte < kPairCategoryCount ? kPairCategoryTable[byte] : 0;
  const PackedRecordTables* records = CurrentPackedRecordSet();
  const uint32_t actionId = uint32_t(int32_t(a->actionId));
  TaskCHP* chooser = CounterBlockFirst(b);
  int32_t chosen = 0;
  bool matched = false;
  // Takes the first row whose category fits and whose id the action's record carries. For an
  // action in the attack range, a refusal by the partner's task ends the whole attempt; later rows
  // are not tried. Other actions match without asking.
  for (int32_t i = 0; i < kPairTableSize; ++i) {
    if (kPairKeyTable[i] != category ||
        TestPackedRecord(records, actionId, uint32_t(kPairIdTable[i]), 0) == 0)
      continue;
    if (IsActionInRange(a, kActionPairedAttackFirst, kActionAttackBlocksLast) != 0 &&
        PairingAllowed(chooser, a, category) == 0)
      return 0;
    matched = true;
    chosen = kPairIdTable[i];
    break;
  }
  // The two kinds split the chooser's answers: kind A goes on with any id except kPairKindB, kind
  // B only with kPairKindB. The answer goes into chosen, the variable that also holds the table's
  // id.
  if (TestPackedRecord(records, actionId, kPairKindA, 0) != 0) {
    matched = true;
    if (PairingChosen(chooser, a, category, &chosen) == 0 || chosen == kPairKindB) return 0;
  }
  if (TestPackedRecord(records, actionId, kPairKindB, 0) != 0) {
    matched = true;
    if (PairingChosen(chooser, a, category, &chosen) == 0 || chosen != kPairKindB) return 0;
  }
  if (!matched) return 0;
  if (a->heightMode != b->heightMode) return 0;
  // The motion record must already belong to the current action, so an action whose motion has not
  // caught up cannot pair yet.
  if (int32_t(a->motionRecord.actionId) != a->actionId) return 0;
  // A gap exactly at the limit still passes.
  if (std::fabs(a->position.y - b->position.y) > kPairHeightGapLimit) return 0;
  const uint32_t u = PairFrontSector(a, b);
  const bool inFront = IsPairFrontSector(u);
  // Blocking is tested only here, after the choosers have run. Moving it up would change how often
  // they are called, and with that their random draws.
  if (blocking != 0 || !inFront || AreBodyPointsLow(b) != 0 || IsKnockDownAction(b) != 0) return 0;
  uint32_t request = uint32_t(int32_t(a->actionId));
  // Keeps the low 16 bits and sets bit 15: action 2750 (0x0ABE) is requested as 0x8ABE.
  if (a->requestFlag == 1) request = (request & 0xFFFF) | 0x8000;
  // A chosen id of 0 means that no specific one was picked, and the default stands in.
  StartPairedAction(a, b, request, chosen != 0 ? chosen : kPairDefaultId);
  ClearBlend(MainListlMoG(a));
  ClearBlend(MainListlMoG(b));
  // Both trees are visited within this call, A before B, and only then is the ring notified.
  a->taskRoot.Visit();
  b->taskRoot.Visit();
  if (CurrentTaskRING != nullptr) CurrentTaskRING->RingManagerNotify();
  return 1;
}
