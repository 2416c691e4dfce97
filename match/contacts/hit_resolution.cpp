/*
 * Works out which reaction a struck fighter takes. In ResolveHit the owner is the struck fighter
 * and the partner the attacker, the reverse of the naming in ApplyContactDecision. It measures
 * where the hit came from, previews and grades the damage into a block, and returns block plus a
 * base id for the side and contact kind. Absorbed hits and most of those with a negative grade are
 * registered here and answered with -1, because no decision then reaches the code that would
 * register them.
 */
#include "engine/core/frame_note.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/math/angles.h"
#include "engine/math/saturating_truncate.h"
#include "match/actors/actor.h"
#include "match/arena/bout/event_statistics.h"
#include "match/condition/part_masks.h"
#include "match/condition/task_chp.h"
#include "match/contacts/actor_shape_set.h"
#include "match/fighter/action_facade.h"
#include "match/fighter/action_predicates.h"
#include "match/steps/hit_registration.h"
#include "match/steps/task_cdmr.h"
#include "match/tasks/task_glms.h"

namespace {

// These values are not the side codes of ClassifyHit, where the back is 0 and 3 stands for a
// marked front, so do not cast one to the other.
enum class HitSide { kFront, kFirstSide, kSecondSide, kBack };

// The first value of each side after the front: 512, 1500, 2597, 3585.
HitSide SideOfAngle(int32_t angle12) {
  // The front lies on both ends of the turn, 0..511 and 3585..4095. Each test relies on the ones
  // before it, so they must stay in rising order.
  if (angle12 < 512) return HitSide::kFront;
  if (angle12 < 1500) return HitSide::kSecondSide;
  if (angle12 < 2597) return HitSide::kBack;
  if (angle12 < 3585) return HitSide::kFirstSide;
  return HitSide::kFront;
}

// A set positionSource takes precedence over the actor's own position.
Vector3 PositionOf(const Actor* actor) {
  const Vector4* p = actor->positionSource != nullptr ? actor->positionSource : &actor->position;
  return {p->x, p->y, p->z};
}

TaskCHP* ChpTaskOf(const Actor* actor) {
  return actor != nullptr ? static_cast<TaskCHP*>(actor->taskLinks[kTaskLinkCHP]) : nullptr;
}

void TellGlms(Actor* partner) {
  if (partner == nullptr) return;
  if (TaskGLMS* glms = GetTaskGLMS(&partner->taskRoot)) SetGLMSState(glms, 3);
}

// The base reaction of a side and a contact kind (the back has none).
int32_t SideBase(HitSide side, uint32_t kind, bool partnerMarked) {
  // Kinds in neither group take the middle row, 2104 to 2106. The marked partner matters only for
  // a light hit from the front.
  const bool light = kind == 0 || kind == 4;
  const bool heavy = kind == 1 || kind == 6;
  switch (side) {
    case HitSide::kFront:
      if (light) return partnerMarked ? 2103 : 2100;
      return heavy ? 2107 : 2104;
    case HitSide::kFirstSide:
      if (light) return 2101;
      return heavy ? 2108 : 2105;
    case HitSide::kSecondSide:
      if (light) return 2102;
      return heavy ? 2109 : 2106;
    case HitSide::kBack:
      break;
  }
  return kReactionBack;
}

}  // namespace

int32_t HitAngle12(const Actor* owner, const Actor* partner) {
  // The direction to the partner less the owner's own yaw makes the angle relative to where the
  // owner faces.
  const float yaw = YawBetweenPoints(PositionOf(owner), PositionOf(partner));
  const float difference = yaw - owner->orientation.y;
  const float sum = difference + kHitAngleOffset;
  const float scaled = sum * kHitAngleScale;
  // The mask wraps negative values into the turn as well: -100 becomes 3996, still the front.
  // Saturating first matters because a plain cast of a float outside the int range is undefined.
  return TruncateSaturating(scaled) & 0xFFF;
}

void ClassifyHit(const Actor* partner, const ContactQuery* query, int32_t angle12, int32_t* sideCode,
                 int32_t* kindWeight) {
  // Masked again, so a caller may pass an angle that is not yet wrapped.
  switch (SideOfAngle(angle12 & 0xFFF)) {
    case HitSide::kFront:
      *sideCode = (partner != nullptr && IsActionMarkedOrInSpecialSet(partner) != 0) ? 3 : 0;
      break;
    case HitSide::kSecondSide:
      *sideCode = 2;
      break;
    case HitSide::kBack:
      *sideCode = 0;
      break;
    case HitSide::kFirstSide:
      *sideCode = 1;
      break;
  }
  const uint32_t kind = ContactInputByte(*query->inputCopyPtr, kContactKindByte);
  if (kind == 5) {
    *kindWeight = 1;
  } else if (kind == 0 || kind == 4) {
    *kindWeight = 0;
  } else if (kind == 1 || kind == 6) {
    *kindWeight = 2;
  } else {
    *kindWeight = 1;
  }
}

int32_t ResolveHit(ActorShapeSet* task, ContactQuery* query) {
  Actor* owner = task->actor;
  Actor* partner = task->contactPartner;
  TaskCHP* chp = ChpTaskOf(owner);
  // Without an attacker or a condition to ask there is nothing to resolve.
  if (owner == nullptr || partner == nullptr || chp == nullptr) return -1;
  uint32_t* input = query->inputCopyPtr;
  const uint32_t kind = ContactInputByte(*input, kContactKindByte);
  const uint32_t kindMask = PartMaskOfCodeA(kind);
  // Masks 128 and 256 become classes 1 and 2; any other mask is passed on as it is.
  const uint32_t hitClass = kindMask == 128 ? 1 : (kindMask == 256 ? 2 : kindMask);
  FrameBlock& fb = owner->frameBlock;

  const int32_t angle12 = HitAngle12(owner, partner);

  if (IsActionInRanges(owner) != 0) {
    fb.contactReply = 2;
    TellGlms(partner);
  }
  // Runs after the reply of 2 is set, so a guarded hit ends with 3 and skips the block for 2
  // below. The finishArmed it reads is the one left by an earlier hit, as this hit's value is
  // stored further down.
  if (ActorShapeSetTest(task, query->ownerPairBlock, input) != 0) {
    fb.contactReply = 3;
    ++fb.guardCount;
    TellGlms(partner);
  }

  const uint32_t power = query->ownerPairBlock != nullptr ? query->ownerPairBlock->attackPower : 0;
  const uint32_t amount = ChpPreviewDamage(chp, partner, hitClass, int32_t(power));
  int32_t block = ChpGradeValueA(chp, amount);
  // Kept before the next step can replace a negative block with 20, so such a hit still takes the
  // damage reaction path.
  const bool special = block < 0;
  EngineLog().debug(LOGLINE_HIT_GRADE({}, {}, {}, {}, {}, {}) "{}", owner->tableIndex, partner->tableIndex,
                    partner->actionId, power, amount, block, ScriptFrameNote());
  if (IsActionId27xx(partner) != 0 || IsActionId(owner, kActionRepeat) != 0) block = 20;

  bool armed = false;
  if (fb.contactReply == 2) {
    fb.hitFlagA = 1;
    // The limit shrinks with the condition: at 30 of 120 the share is 0.25 and only amounts below
    // a quarter of kHitFinishRatio are absorbed.
    const float share = chp->totalCurrent / chp->totalMaximum;
    const float threshold = kHitFinishRatio * share;
    if (float(amount & 0xFFFF) < threshold) {
      EngineLog().debug(LOGLINE_HIT_ABSORBED({}, {}) "{}", owner->tableIndex, partner->tableIndex,
                        ScriptFrameNote());
      RegisterHit(partner, owner, hitClass, input);
      return -1;
    }
    ++fb.hitCount;
    RecordActorEvent(6, partner);
    if (!special && chp->ChpFinishCheck() != 0) {
      block = 20;
      fb.hitFlagC = 1;
      armed = true;
    }
  }
  // An absorbed hit has returned by now, so it leaves finishArmed and hitCarry as they were.
  fb.finishArmed = armed ? 1 : 0;
  if (!armed) fb.hitCarry = 0;

  int32_t side = 0;
  int32_t weight = 0;
  if (special) {
    ClassifyHit(partner, query, angle12, &side, &weight);
    // `StartDamageReaction`: the side is the motion kind, the kind weight
    // its column.
    ApplyCDmR(owner, side, weight);
    FacadeActionBuild(owner, partner, block);
    // An attacker in the 27xx block goes on with block 20 to the reactions below, and the hit is
    // left for ApplyContactDecision to register.
    if (IsActionId27xx(partner) == 0) {
      RegisterHit(partner, owner, kindMask, input);
      return -1;
    }
  }

  if (block >= 10) {
    int32_t result = 0;
    if (FloatKernelK(chp, partner, hitClass, &result) != 0) {
      fb.hitFlagB = 1;
      // Rolled before result is looked at, so the check also runs for results that do not use
      // extra.
      const int32_t extra = ChpRandomReactionCheck(chp, owner, hitClass) != 0 ? 1 : 0;
      if (result == 20) {
        // With pairLockA at 3 this part reaction is passed over and the side decides instead;
        // otherwise the answer is 2154 or 2155. Result 21 mirrors this with pairLockB, giving 2156
        // or 2157.
        if (fb.pairLockA != 3)
          return fb.pairLockB == 3 ? kReactionPartLeftBase + 1 : kReactionPartLeftBase + extra;
      } else if (result == 21) {
        if (fb.pairLockB != 3)
          return fb.pairLockA == 3 ? kReactionPartRightBase + 1 : kReactionPartRightBase + extra;
      } else if (result == 22) {
        ClassifyHit(partner, query, angle12, &side, &weight);
        // Side codes 0 to 3 give 2150 to 2153, just below the part reactions.
        return kReactionGuardBase + side;
      }
    }
  }

  const HitSide hitSide = SideOfAngle(angle12);
  // A hit from behind ignores the block, and a fighter already in 2160 is not sent into it again.
  if (hitSide == HitSide::kBack) return owner->actionId == kReactionBack ? -1 : kReactionBack;
  // Block 20 with kind 1 from the front gives 20 + 2107 = 2127.
  return block + SideBase(hitSide, kind, IsActionMarkedOrInSpecialSet(partner) != 0);
}
