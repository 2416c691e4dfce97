// The navigator's locomotion state: the stick, smoothed and measured against
// the view and the facing, picks the two neighbouring direction moves of
// blend blocks 3 and 4 and the blend between them; the locomotion weight
// follows the pad's speed; the actor's walk/run and sector words follow.
#include <cmath>

#include "engine/math/angles.h"
#include "engine/math/saturating_truncate.h"
#include "match/actors/actor.h"
#include "match/arena/bout/event_statistics.h"
#include "match/arena/bout/fight_events.h"
#include "match/condition/task_chp.h"
#include "match/motion/motion_records.h"
#include "match/motion/task_lmog.h"
#include "match/navigation/navigation_data.h"
#include "match/navigation/ynav_navigator.h"
#include "match/navigation/ynav_state.h"
#include "match/pad/pad_commands.h"
#include "match/pad/stick_geometry.h"
#include "match/view/managed_object_host.h"

namespace {

constexpr uint16_t kLocomotionMotion = 20501;
// The blend blocks of the two direction moves, and the parameter slot of
// their weight.
constexpr int32_t kMoveBlockA = 3;
constexpr int32_t kMoveBlockB = 4;
constexpr int32_t kMoveParamSlot = 3;
// Updates the stick must rest before the locomotion settles.
constexpr int32_t kSettleGraceFrames = 5;
// The event a settled matched stick counts.
constexpr int32_t kSettleEvent = 15;
// The walk/run word.
constexpr int32_t kStanding = 0;
constexpr int32_t kWalking = 1;
constexpr int32_t kRunning = 2;
constexpr float kStandingRate = 0.5f;
// The stance a matched run leaves above the blocker's level.
constexpr int32_t kMoveStanceOffset = 2;
// A settled stick takes the two moves straight ahead.
constexpr int32_t kSettledSubA = 11;
constexpr int32_t kSettledSubB = 12;

float LocoViewHeading() { return gCameraManager != nullptr ? gCameraManager->viewHeading : 0.0f; }

// The low 16 bits of an angle in 4096 units a turn (NaN and values below the
// range give the most negative integer, above it the most positive).
uint32_t LocoAngleUnits(float angle) {
  const float scaled = (angle + kNavWrapPeriod) * kNavAngleScale;
  return uint32_t(uint64_t(TruncateSaturating64(scaled)) & 0xFFFFu);
}

}  // namespace

void YNavLocomotionState::Reset() {
  moveWeight = 0.0f;
  settled = 0;
  graceFrames = 0;
  subIndexA = kDirectionBase;
  subIndexB = kDirectionBase;
  pairWeightA = 0.0f;
  pairWeightB = 0.0f;
  dirX = 0.0f;
  dirY = 0.0f;
  dirZ = 0.0f;
  dirW = 1.0f;
}

int32_t YNavLocomotionState::Update(TaskBase* task) {
  (void)task;
  YNavNavigator* n = navigator;
  if (n == nullptr || n->actor == nullptr) return 1;
  Actor* actor = n->actor;
  const TaskgPAD* pad = n->pad;
  TasklMoG* lmog = n->motionTask;
  ChannelBlock* blockA = LmogChannel(lmog, kMoveBlockA);
  ChannelBlock* blockB = LmogChannel(lmog, kMoveBlockB);
  const int32_t present = IsStanceHeld(pad);
  const int32_t matched = IsStancePressedWhileHeld(pad);
  int32_t dirSector = 0;

  if (present == 0) {
    dirX = 0.0f;
    dirY = 0.0f;
    dirZ = 0.0f;
    dirW = 1.0f;
    if (moveWeight > 0.0f) {
      if (blockA != nullptr) {
        blockA->motionId = kLocomotionMotion;
        blockB->motionId = kLocomotionMotion;
        blockA->weight.value = pairWeightA;
        blockA->weight.rate = 0.0f;
        blockB->weight.value = pairWeightB;
        blockB->weight.rate = 0.0f;
      }
      moveWeight = YNavClampUnit(moveWeight - kNavFallStep);
    } else if (blockA != nullptr) {
      blockA->weight.value = 0.0f;
      blockA->weight.rate = 0.0f;
      blockB->weight.value = 0.0f;
      blockB->weight.rate = 0.0f;
    }
    EncodeFloatParam(LmogParameterSlot(lmog, kMoveParamSlot), moveWeight);
  } else {
    float x = 0.0f;
    float z = 0.0f;
    StickMoveVectorInStance(pad, &x, &z);
    Vector4 v{x, 0.0f, z, 1.0f};
    const float m = Vec3Length(Vector3{v.x, v.y, v.z});
    if (m > kNavWalkThreshold) {
      v.x = std::fmaf(x - dirX, kNavDirectionSmoothing, dirX);
      v.z = std::fmaf(z - dirZ, kNavDirectionSmoothing, dirZ);
      graceFrames = kSettleGraceFrames;
      if (settled != 0) FreezeLmogPose(lmog, kNavSnapshotLevel, kNavWalkSnapshotAim);
      settled = 0;
    } else {
      // The held direction decays by the snapshot level each frame.
      v = Vector4{dirX * kNavSnapshotLevel, dirY * kNavSnapshotLevel, dirZ * kNavSnapshotLevel, dirW};
      if (graceFrames == 0) {
        settled = 1;
        if (matched != 0) {
          RecordActorEvent(kSettleEvent, actor);
          CreateTaskMsptB(actor);
          actor->directionChanged = 1;
        }
      } else {
        settled = 0;
      }
    }
    if (moveWeight == 0.0f && blockA != nullptr) {
      for (ChannelBlock* b : {blockA, blockB}) {
        b->position = 0.0f;
        b->weight.value = 0.0f;
        b->weight.rate = 0.0f;
        b->frame = 0.0f;
        b->prevFrame = 0.0f;
      }
    }
    float yaw = YawBetweenPoints(Vector3{0.0f, 0.0f, 0.0f}, Vector3{v.x, v.y, v.z}) + LocoViewHeading();
    if (yaw > kNavWrapUpper) {
      yaw = yaw - kNavWrapPeriod;
    } else if (yaw < kNavWrapLower) {
      yaw = yaw + kNavWrapPeriod;
    }
    const uint32_t a16 = LocoAngleUnits(yaw);
    const uint32_t b16 = LocoAngleUnits(actor->facingAngle);
    const uint32_t r = (a16 - b16) & kAngleUnitsMask;
    const uint32_t sector = r >> 9;
    const uint32_t next = sector == kSectorCount - 1 ? 0 : sector + 1;
    float fraction = float(r & (kSectorUnits - 1)) * kNavSectorFraction;
    const uint32_t half = r + kSectorUnits / 2;
    const uint32_t nearest = ((half >= kAngleUnitsMask + 1 ? half - (kAngleUnitsMask + 1) : half) >> 9) & 7;
    int32_t subA = n->directionBase + int32_t(sector) + 1;
    int32_t subB = n->directionBase + int32_t(next) + 1;
    dirSector = int32_t(nearest) + 1;
    float target = StickSpeedFactor(pad);
    if (settled != 0) {
      dirSector = 1;
      fraction = 0.0f;
      subA = kSettledSubA;
      subB = kSettledSubB;
      target = 1.0f;
    }
    pairWeightA = 1.0f;
    pairWeightB = fraction;
    subIndexA = subA;
    subIndexB = subB;
    if (blockA != nullptr) {
      blockA->motionId = kLocomotionMotion;
      blockB->motionId = kLocomotionMotion;
      blockA->motionBank = uint8_t(subA);
      blockB->motionBank = uint8_t(subB);
      blockA->weight.value = 1.0f;
      blockB->weight.value = fraction;
      blockA->weight.rate = 0.0f;
      blockB->weight.rate = 0.0f;
      blockA->loopFrame = 1;
      blockB->loopFrame = 1;
    }
    dirX = v.x;
    dirY = v.y;
    dirZ = v.z;
    dirW = v.w;
    // No snap: within the change threshold the weight stays.
    if (std::fabs(moveWeight - target) > kNavWeightChangeThreshold)
      moveWeight = target > moveWeight ? moveWeight + kNavFallStep : moveWeight - kNavFallStep;
    moveWeight = YNavClampUnit(moveWeight);
    EncodeFloatParam(LmogParameterSlot(lmog, kMoveParamSlot), moveWeight);
    if (const ChannelBlock* first = LmogChannel(lmog, 0);
        first != nullptr && first->motionBank == kDirectionBase) {
      actor->moveFlagA = 1;
      actor->moveFlagB = 1;
    }
    // Without a 'CHP ' task the move stance stays as it is.
    if (matched != 0 && moveWeight > 0.0f && n->blockerObject != nullptr)
      actor->moveStanceWord = n->blockerObject->blockerLevel + kMoveStanceOffset;
  }

  if (moveWeight < kNavFallStep) {
    if (actor->moveFlagA != 0 && actor->moveFlagB != 0) {
      actor->moveFlagA = 0;
      actor->moveFlagB = 0;
    }
    actor->frameBlock.wordD = kStanding;
    actor->moveRate = kStandingRate;
  } else if (moveWeight < kNavRunThreshold) {
    actor->frameBlock.wordD = kWalking;
    actor->moveRate = std::fmaf(moveWeight - kNavFallStep, kNavWalkRateSlope, 1.0f);
  } else {
    actor->frameBlock.wordD = kRunning;
    actor->moveRate = 1.0f;
  }
  if (actor->lastDirSector != dirSector) actor->directionChanged = 1;
  actor->directionSector = dirSector;
  actor->lastDirSector = dirSector;
  if (graceFrames > 0) --graceFrames;
  return 1;
}
