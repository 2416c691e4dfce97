// The navigator's cancel state: the pad cutting an attack short.
#include "engine/math/angles.h"
#include "engine/math/saturating_truncate.h"
#include "match/actors/actor.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/action_request.h"
#include "match/fighter/character.h"
#include "match/motion/motion_records.h"
#include "match/motion/task_lmog.h"
#include "match/navigation/navigation_data.h"
#include "match/navigation/ynav_navigator.h"
#include "match/navigation/ynav_state.h"
#include "match/pad/pad_commands.h"
#include "match/pad/task_gpad.h"

namespace {

constexpr int32_t kCancelNotFired = 1;
constexpr int32_t kCancelFired = 0;
// The attack channels the cancel re-arms, and the two after them whose
// weights it clears.
constexpr int32_t kCancelLayers = 3;
constexpr int32_t kCancelClearedFirst = 3;
constexpr int32_t kCancelClearedLast = 4;
// The parameter slot of the cleared channels' blend.
constexpr int32_t kCancelBlendParamSlot = 3;

// The guarded cancel: the stick toward the opponent while the opponent's
// attack is near. Without an opponent or a place to measure from the cancel
// is a plain one.
int32_t CancelControlValue(const Actor* actor, int32_t dirFlag) {
  const Actor* opponent = actor->opponent;
  if (dirFlag == 0 || opponent == nullptr || actor->positionSource == nullptr ||
      opponent->positionSource == nullptr)
    return kNavCancelPlain;
  if (IsActionIn2300To2499Or27xx(opponent) == 0) return kNavCancelPlain;
  const float d = DistanceXZ(YNavPoint(*opponent->positionSource), YNavPoint(*actor->positionSource));
  // A NaN distance fails the comparison: plain.
  return d < kNavHoldNearDistance ? kNavCancelGuarded : kNavCancelPlain;
}

}  // namespace

int32_t YNavCancelState::Update(TaskBase* task) {
  (void)task;
  YNavNavigator* n = navigator;
  if (n == nullptr || n->actor == nullptr) return kCancelNotFired;
  Actor* actor = n->actor;
  if (actor->overrideWord != 0) return kCancelNotFired;
  if (IsActionIn2300To2499Or27xx(actor) == 0 &&
      IsActionInRange(actor, kActionTurnFirst, kActionTurnCountedLast) == 0)
    return kCancelNotFired;
  const uint32_t frame = uint32_t(TruncateSaturating(actor->motionFrame)) & 0xFFFFu;
  if (uint32_t(actor->cancelWindowStart) > frame || frame >= uint32_t(actor->cancelWindowEnd))
    return kCancelNotFired;
  const auto* pad = static_cast<const TaskgPAD*>(actor->taskLinks[kTaskLinkgPAD]);
  // Without a pad nothing asks for the cancel.
  if (pad == nullptr) return kCancelNotFired;
  const int32_t trigger = IsHoldCommandActive(pad);
  const int32_t dirFlag = PadDirectionInFirstSector(pad);
  if (trigger == 0) return kCancelNotFired;

  PostMotionRequestReset(actor, 0);
  actor->previousActionId = int32_t(actor->actionId);
  actor->actionId = int32_t(n->motionWord & 0xFFFFu);
  actor->actionWordB = 0;
  actor->actionWordC = 0;
  TasklMoG* lmog = n->motionTask;
  FreezeLmogPose(lmog, kNavSnapshotLevel, kNavStandSnapshotAim);
  const int32_t v = CancelControlValue(actor, dirFlag);
  actor->frameBlock.wordC = v;
  n->motionWord = kNavCancelMotion;
  if (lmog != nullptr) {
    for (int32_t k = 0; k < kCancelLayers; ++k) {
      ChannelBlock& layer = lmog->channels[k];
      layer.position = 0.0f;
      layer.frame = 0.0f;
      layer.prevFrame = 0.0f;
      layer.motionId = uint16_t(kNavCancelMotion);
      layer.motionBank = kNavCancelBank;
      layer.loopFrame = int16_t(v);
    }
    for (int32_t k = kCancelClearedFirst; k <= kCancelClearedLast; ++k) {
      lmog->channels[k].weight.value = 0.0f;
      lmog->channels[k].weight.rate = 0.0f;
    }
    EncodeFloatParam(LmogParameterSlot(lmog, kCancelBlendParamSlot), 0.0f);
  }
  return kCancelFired;
}
