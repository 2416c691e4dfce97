/*
 * Turns a recorded contact into its effect on both fighters. ResolveContact tries a paired motion
 * first; failing that, it asks the deciders for an action id and applies it, with a guard test in
 * between unless the contact is with oneself. The point of view changes on the way:
 * ResolveContact, GuardOrApply and ApplyContactDecision work on the attacker's task, while the
 * deciders get the touched fighter's task with the attacker as its contactPartner. A decision of
 * -1 means nobody chose an action, and nothing is applied.
 */
#include <cmath>

#include "engine/core/frame_note.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/random.h"
#include "match/actors/actor.h"
#include "match/arena/bout/event_statistics.h"
#include "match/condition/part_masks.h"
#include "match/condition/task_chp.h"
#include "match/contacts/actor_shape_set.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/action_request.h"
#include "match/fighter/fighter_data.h"
#include "match/fighter/motion_requests.h"
#include "match/motion/contact_guard.h"
#include "match/motion/float_kernels.h"
#include "match/sound/task_sfxe.h"
#include "match/steps/hit_registration.h"
#include "match/task_tags.h"

namespace {

TaskCHP* ChpOf(const Actor* actor) {
  return actor != nullptr ? static_cast<TaskCHP*>(actor->taskLinks[kTaskLinkCHP]) : nullptr;
}

bool IsThrowId(int32_t id) { return IsActionIdValueInRange(id, kActionThrowFirst, kActionThrowLast) != 0; }

uint32_t ContactKindOf(const uint32_t* word) { return ContactInputByte(*word, kContactKindByte); }

// Kind byte 2 gives a shift of 8, so setting kind 12 in 0x01020506 yields 0x01020C06; the other
// three bytes stay.
void SetContactKind(uint32_t* word, uint32_t kind) {
  const uint32_t shift = 24 - 8 * kContactKindByte;
  *word = (*word & ~(0xFFu << shift)) | ((kind & 0xFF) << shift);
}

// `ApplyContactHit`: the hit of first on second is registered; the caller
// then reads second's 'CHP ' task from its task links.
TaskCHP* ApplyContactHit(Actor* first, Actor* second, uint32_t mask, uint32_t* input) {
  RegisterHit(first, second, mask, input);
  return ChpOf(second);
}

// kNone and any value without a case get the decider that answers -1, so the walk simply moves on
// to the next one.
ContactDecider DeciderOf(ContactDeciderKind kind) {
  switch (kind) {
    case ContactDeciderKind::kThrow:
      return DecideThrowId;
    case ContactDeciderKind::kHit:
      return ResolveHit;
    case ContactDeciderKind::kNone:
      break;
  }
  return ContactNoDecision;
}

// A stance above 3 matches every side here, whereas GuardOrApply counts such a stance as a
// mismatch.
bool StanceMatchesSide(uint32_t stance, int32_t side) {
  if (stance == 0 || stance == 1) return side == 1;
  if (stance == 2 || stance == 3) return side == 2;
  return true;
}

}  // namespace

// The owner must not be null, which ContactBegin has checked. The partner may be, but a decision
// other than -1 proves there is one, so the code after those tests uses it unchecked.
int32_t ResolveContact(ActorShapeSet* task, int32_t selfContact) {
  if (TryPairedMotion(task) != 0) return 1;
  Actor* owner = task->actor;
  Actor* partner = task->contactPartner;
  ActorShapeSet* partnerTask = partner != nullptr ? GetActorShapeSet(&partner->taskRoot) : nullptr;
  // Without a partner and its 'CATA' task there is no one to decide for.
  task->decision = partnerTask != nullptr ? AskContactDeciders(partnerTask, 1, &owner->pairBlock, owner) : -1;
  if (selfContact != 0) {
    // A self contact that no decider decided is not applied: applying it
    // would post a request for an action nobody chose.
    if (task->decision == -1) return 1;
    // A self contact goes straight to the application, without the guard test or the sound cue.
    owner->contactPartnerIndex = partner->tableIndex;
    return ApplyContactDecision(task);
  }
  if (task->decision == -1) return 1;
  owner->contactPartnerIndex = partner->tableIndex;
  const int32_t guarded = GuardOrApply(task);
  // The cue is given after the guard test but whatever its answer, so a cancelled contact is cued
  // as well.
  if (TaskBase* sfxe = FindTaskByTag(&owner->taskRoot, kTagSFXE)) {
    if (sfxe->payload != nullptr) SfxePartnerCue(static_cast<TaskSFXE*>(sfxe->payload), partner, 0);
  }
  // Here 1 means the guard cancelled the contact and 0 that it was applied; ContactBegin hands
  // this on to its caller.
  return guarded != 0 ? 1 : 0;
}

// Every condition is tested before the first request is posted, so one fighter never starts a
// paired motion without the other.
int32_t TryPairedMotion(ActorShapeSet* task) {
  Actor* owner = task->actor;
  Actor* partner = task->contactPartner;
  if (owner == nullptr || partner == nullptr) return 0;
  if (partner->frameBlock.holdTimer == 0) return 0;
  if (partner->frameBlock.pairLockA == 3 || partner->frameBlock.pairLockB == 3) return 0;
  if (!StanceMatchesSide(owner->pairBlock.pairStance, partner->frameBlock.heldValue)) return 0;
  // The motion numbers count from 1 and 0 means none: 1 reads table entry 0, and kPairMotionCount
  // reads the last. Dropping the zero test would let the unsigned a - 1 wrap to a huge index.
  const uint32_t a = owner->pairBlock.pairMotionA;
  const uint32_t b = owner->pairBlock.pairMotionB;
  if (a == 0 || b == 0) return 0;
  // A paired motion the tables do not hold is no paired motion.
  if (a > kPairMotionCount || b > kPairMotionCount) return 0;
  PostMotionRequestReset(partner, PairMotionTableA[a - 1]);
  PostMotionRequestReset(owner, PairMotionTableB[b - 1]);
  return 1;
}

int32_t AskContactDeciders(ActorShapeSet* partnerTask, int32_t, const PairBlock* ownerPairBlock,
                           Actor* owner) {
  // The deciders find the attacker through this field, so it must be set before they are asked. It
  // replaces whatever partner the touched fighter's task had from its own last contact.
  partnerTask->contactPartner = owner;
  Actor* partner = partnerTask->actor;
  ActorShapeSet* ownerTask = owner != nullptr ? GetActorShapeSet(&owner->taskRoot) : nullptr;
  // The deciders share a copy of the word: a change by one would be seen by the next, but not by
  // ApplyContactDecision, which reads the attacker's stored word.
  uint32_t inputCopy = ownerTask != nullptr ? *ownerTask->inputPtr : 0;

  ContactQuery query{};
  query.partnerActor = partner;
  query.ownerActor = owner;
  query.partnerChp = ChpOf(partner);
  query.ownerChp = ChpOf(owner);
  query.ownerPairBlock = ownerPairBlock;
  query.reserved = 0;
  // anchorPtr, sizeRecordPtr and inputCopyPtr point into this stack frame, so a decider must not
  // keep the query or its pointers after it returns.
  query.anchorPtr = &query.anchor;
  query.inputCopyPtr = &inputCopy;
  const uint32_t sizeClass = partner != nullptr ? partner->floatCheckA : 0;
  const float height = std::fma(float(sizeClass), kContactHeightStep, -kContactHeightOffset);
  query.anchor = {kFloatZero, height, kFloatZero, kFloatOne};
  // A size class past the table reads its last record.
  query.sizeRecord =
      kContactSizeRecords[sizeClass < kContactSizeRecordCount ? sizeClass : kContactSizeRecordCount - 1];
  query.sizeRecordPtr = &query.sizeRecord;

  // The first answer other than -1 wins and later deciders are not called. The order therefore
  // also settles side effects, since ResolveHit counts and registers hits while it decides.
  for (ContactDeciderKind kind : kContactDeciderOrder) {
    const int32_t decided = DeciderOf(kind)(partnerTask, &query);
    if (decided != -1) return decided;
  }
  return -1;
}

// Here a is the touched fighter and b the attacker. With a on the first side, an attacker stance
// of 0 gives 2000 and 1 gives 2002, or 2004 for both when b's action is in the 27xx block; the
// second side gives 2001, 2003 and 2005 for stances 2 and 3.
int32_t DecideThrowId(ActorShapeSet* task, ContactQuery*) {
  Actor* a = task->actor;
  Actor* b = task->contactPartner;
  if (a == nullptr || b == nullptr) return -1;
  if (b->pairBlock.decisionBlock != 0) return -1;
  const uint32_t stance = b->pairBlock.pairStance;
  if (IsActorWordCOne(a) != 0 || IsThrowAction(a, ThrowSide::kFirst) != 0) {
    if (stance == 0 || stance == 1) {
      if (IsActionId27xx(b) != 0) return 2004;
      return stance == 1 ? 2002 : 2000;
    }
    // A stance of the opposite side only records an event; the -1 leaves the contact to the next
    // decider.
    if (stance == 2 || stance == 3) RecordActorEvent(32, b);
    return -1;
  }
  if (IsActorWordCTwo(a) != 0 || IsThrowAction(a, ThrowSide::kSecond) != 0) {
    if (stance == 2 || stance == 3) {
      if (IsActionId27xx(b) != 0) return 2005;
      return stance == 3 ? 2003 : 2001;
    }
    if (stance == 0 || stance == 1) RecordActorEvent(33, b);
    return -1;
  }
  return -1;
}

int32_t GuardOrApply(ActorShapeSet* task) {
  Actor* owner = task->actor;
  Actor* partner = task->contactPartner;
  const int32_t side = partner->frameBlock.wordC;
  const uint32_t stance = owner->pairBlock.pairStance;
  // Side 1 agrees with stances 0 and 1, side 2 with 2 and 3. Any other side or stance is a
  // mismatch, and only a mismatch can be cancelled.
  const bool mismatch = (side == 1 && !(stance == 0 || stance == 1)) ||
                        (side != 1 && (side != 2 || !(stance == 2 || stance == 3)));
  const TaskCHP* ownerChp = ChpOf(owner);
  // A nonzero chpGate on the attacker skips the guard test, so the contact is applied even on a
  // mismatch.
  const uint32_t gate = ownerChp != nullptr ? ownerChp->chpGate : 0;
  if (mismatch && gate == 0 &&
      ContactGuardTest(owner, partner, FloatKernelT(partner, owner), task->decision, 0, 0) != 0) {
    EngineLog().debug(LOGLINE_GUARD_STOPPED({}, {}, {}) "{}", partner->tableIndex, owner->tableIndex,
                      owner->actionId, ScriptFrameNote());
    // A cancelled contact changes the attacker's frame block only: no hit is registered and the
    // partner gets no motion request.
    owner->frameBlock.frameIndex = -1;
    return kGuardCancelled;
  }
  ApplyContactDecision(task);
  return 0;
}

int32_t ApplyContactDecision(ActorShapeSet* task) {
  Actor* owner = task->actor;
  Actor* partner = task->contactPartner;
  if (owner == nullptr || partner == nullptr) return 1;
  uint32_t* input = task->inputPtr;
  uint32_t kind = ContactKindOf(input);
  // The contact kind is settled before the hit is registered, because both the part mask and the
  // stored input word passed to RegisterHit come from it.
  if (!IsThrowId(task->decision)) {
    if (IsActionMarkedOrInSpecialSet(owner) != 0 && kind == 5) kind = 4;
  } else {
    partner->frameBlock.contactReply = 4;
    if (partner->frameBlock.pairLockA == 3) {
      kind = 12;
    } else if (partner->frameBlock.pairLockB == 3) {
      kind = 8;
    } else if (IsActionIn2300Or2500Block(owner) != 0) {
      kind = 12;
    } else if (IsActionIn2400Or2600Block(owner) != 0) {
      kind = 9;
    } else {
      // A random byte is drawn only when neither a pair lock nor the attacker's action block has
      // settled the kind, so reordering these tests would change how many numbers are used up.
      kind = (NextRandomByte() & 1) != 0 ? 12 : 9;
    }
  }
  SetContactKind(input, kind);

  TaskCHP* chp = ApplyContactHit(owner, partner, PartMaskOfCodeA(kind), input);

  if (partner->syncRequest != 0) {
    if (ActorShapeSet* partnerTask = GetActorShapeSet(&partner->taskRoot)) ResetTaskCATA(partnerTask);
  }

  // Taken before a finish can rewrite the decision; it only selects the log line at the end.
  const bool guarded = IsThrowId(task->decision);
  if (chp != nullptr) {
    bool finish = true;
    // A condition left above zero finishes only when the roll says so;
    // zero, below zero or not a number always does.
    if (chp->totalCurrent > kFloatZero)
      finish = ChpRandomReactionCheck(chp, owner, PartMaskOfCodeA(kind)) != 0;
    if (finish) {
      // Keeps the last digit, which tells side and weight apart: 2107 becomes 2137 and a throw of
      // 2004 becomes 2134, while 2160 becomes 2130.
      task->decision = kReactionFinishBase + task->decision % 10;
      partner->frameBlock.finishFlag = 1;
    }
  }

  task->requestArgA = 0;
  task->requestArgB = 0;
  // The decision may have been rewritten by a finish above, so the variant is picked for the final
  // id. An id in neither range keeps both arguments at 0.
  if (IsActionIdValueInRange(task->decision, kActionHitReactionFirst, kActionReactionsLast) != 0) {
    task->requestArgA = PickRandomActionVariant(task->decision);
    task->requestArgB = 0;
  }
  if (IsThrowId(task->decision)) {
    task->requestArgA = PickRandomActionVariant(task->decision);
    task->requestArgB = 0;
  }
  if (guarded) {
    EngineLog().debug(LOGLINE_GUARD_SOFTENED({}, {}, {}, {}) "{}", partner->tableIndex, owner->tableIndex,
                      owner->actionId, task->decision, ScriptFrameNote());
  } else {
    EngineLog().debug(LOGLINE_HIT_REACTION({}, {}, {}, {}) "{}", partner->tableIndex, task->decision,
                      owner->tableIndex, owner->actionId, ScriptFrameNote());
  }
  // Mended: a fighter already down (2050, 2051, 2089) keeps its down action;
  // the blow's reaction would stand it up and clear the count over it, so a
  // knock-out could never be counted while the other fighter kept hitting.
  if (IsKnockDownAction(partner) == 0)
    PostMotionRequest(partner, uint32_t(task->decision), task->requestArgA, task->requestArgB, kFloatZero);
  // Set on the attacker even when the partner is already down and no motion request was posted.
  owner->frameBlock.contactOutcome = 9;
  return 1;
}
