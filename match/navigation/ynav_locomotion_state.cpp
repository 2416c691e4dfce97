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

namespace {

// The direction moves' two blend blocks of the motion task (both present
// or both absent).
struct MoveBlocks {
  ChannelBlock* a;
  ChannelBlock* b;
};

// The stance let go: the direction forgotten and the locomotion weight
// falling to nothing, the two moves held at their last blend meanwhile.
void FadeOutLocomotion(YNavLocomotionState* s, MoveBlocks blocks, TasklMoG* lmog) {
  s->dirX = 0.0f;
  s->dirY = 0.0f;
  s->dirZ = 0.0f;
  s->dirW = 1.0f;
  if (s->moveWeight > 0.0f) {
    if (blocks.a != nullptr) {
      blocks.a->motionId = kLocomotionMotion;
      blocks.b->motionId = kLocomotionMotion;
      blocks.a->weight.value = s->pairWeightA;
      blocks.a->weight.rate = 0.0f;
      blocks.b->weight.value = s->pairWeightB;
      blocks.b->weight.rate = 0.0f;
    }
    s->moveWeight = YNavClampUnit(s->moveWeight - kNavFallStep);
  } else if (blocks.a != nullptr) {
    blocks.a->weight.value = 0.0f;
    blocks.a->weight.rate = 0.0f;
    blocks.b->weight.value = 0.0f;
    blocks.b->weight.rate = 0.0f;
  }
  EncodeFloatParam(LmogParameterSlot(lmog, kMoveParamSlot), s->moveWeight);
}

// This frame's direction: the stick, smoothed towards it when it is pushed
// past the walk threshold; else the held direction decaying, the
// locomotion settling once the grace frames are over (a matched stance
// counting the settle).
Vector4 SteerDirection(YNavLocomotionState* s, Actor* actor, const TaskgPAD* pad, TasklMoG* lmog,
                       int32_t matched) {
  float x = 0.0f;
  float z = 0.0f;
  StickMoveVectorInStance(pad, &x, &z);
  Vector4 v{x, 0.0f, z, 1.0f};
  const float m = Vec3Length(Vector3{v.x, v.y, v.z});
  if (m > kNavWalkThreshold) {
    v.x = std::fmaf(x - s->dirX, kNavDirectionSmoothing, s->dirX);
    v.z = std::fmaf(z - s->dirZ, kNavDirectionSmoothing, s->dirZ);
    s->graceFrames = kSettleGraceFrames;
    if (s->settled != 0) FreezeLmogPose(lmog, kNavSnapshotLevel, kNavWalkSnapshotAim);
    s->settled = 0;
    return v;
  }
  // The held direction decays by the snapshot level each frame.
  v = Vector4{s->dirX * kNavSnapshotLevel, s->dirY * kNavSnapshotLevel, s->dirZ * kNavSnapshotLevel, s->dirW};
  if (s->graceFrames == 0) {
    s->settled = 1;
    if (matched != 0) {
      RecordActorEvent(kSettleEvent, actor);
      CreateTaskMsptB(actor);
      actor->directionChanged = 1;
    }
  } else {
    s->settled = 0;
  }
  return v;
}

// The two direction moves around a heading against the facing: their
// banks, the blend towards the second, and the nearest of the eight
// sectors (1..8).
struct DirectionPair {
  int32_t subA;
  int32_t subB;
  float fraction;
  int32_t nearestSector;
};

DirectionPair DirectionPairFor(const YNavNavigator* n, const Actor* actor, Vector4 v) {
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
  const float fraction = float(r & (kSectorUnits - 1)) * kNavSectorFraction;
  const uint32_t half = r + kSectorUnits / 2;
  const uint32_t nearest = ((half >= kAngleUnitsMask + 1 ? half - (kAngleUnitsMask + 1) : half) >> 9) & 7;
  return {n->directionBase + int32_t(sector) + 1, n->directionBase + int32_t(next) + 1, fraction,
          int32_t(nearest) + 1};
}

// The stance held: the direction steered, the two moves around it blended,
// the locomotion weight following the stick's speed. Answers the sector the
// actor moves in.
int32_t StepHeldLocomotion(YNavLocomotionState* s, YNavNavigator* n, MoveBlocks blocks, int32_t matched) {
  Actor* actor = n->actor;
  const TaskgPAD* pad = n->pad;
  TasklMoG* lmog = n->motionTask;
  const Vector4 v = SteerDirection(s, actor, pad, lmog, matched);
  if (s->moveWeight == 0.0f && blocks.a != nullptr) {
    for (ChannelBlock* b : {blocks.a, blocks.b}) {
      b->position = 0.0f;
      b->weight.value = 0.0f;
      b->weight.rate = 0.0f;
      b->frame = 0.0f;
      b->prevFrame = 0.0f;
    }
  }
  DirectionPair pair = DirectionPairFor(n, actor, v);
  int32_t dirSector = pair.nearestSector;
  float target = StickSpeedFactor(pad);
  if (s->settled != 0) {
    dirSector = 1;
    pair.fraction = 0.0f;
    pair.subA = kSettledSubA;
    pair.subB = kSettledSubB;
    target = 1.0f;
  }
  s->pairWeightA = 1.0f;
  s->pairWeightB = pair.fraction;
  s->subIndexA = pair.subA;
  s->subIndexB = pair.subB;
  if (blocks.a != nullptr) {
    blocks.a->motionId = kLocomotionMotion;
    blocks.b->motionId = kLocomotionMotion;
    blocks.a->motionBank = uint8_t(pair.subA);
    blocks.b->motionBank = uint8_t(pair.subB);
    blocks.a->weight.value = 1.0f;
    blocks.b->weight.value = pair.fraction;
    blocks.a->weight.rate = 0.0f;
    blocks.b->weight.rate = 0.0f;
    blocks.a->loopFrame = 1;
    blocks.b->loopFrame = 1;
  }
  s->dirX = v.x;
  s->dirY = v.y;
  s->dirZ = v.z;
  s->dirW = v.w;
  // No snap: within the change threshold the weight stays.
  if (std::fabs(s->moveWeight - target) > kNavWeightChangeThreshold)
    s->moveWeight = target > s->moveWeight ? s->moveWeight + kNavFallStep : s->moveWeight - kNavFallStep;
  s->moveWeight = YNavClampUnit(s->moveWeight);
  EncodeFloatParam(LmogParameterSlot(lmog, kMoveParamSlot), s->moveWeight);
  if (const ChannelBlock* first = LmogChannel(lmog, 0);
      first != nullptr && first->motionBank == kDirectionBase) {
    actor->moveFlagA = 1;
    actor->moveFlagB = 1;
  }
  // Without a 'CHP ' task the move stance stays as it is.
  if (matched != 0 && s->moveWeight > 0.0f && n->blockerObject != nullptr)
    actor->moveStanceWord = n->blockerObject->blockerLevel + kMoveStanceOffset;
  return dirSector;
}

// The actor's walk/run word and move rate by the locomotion weight, and
// the sector it moves in.
void SetActorGait(Actor* actor, float moveWeight, int32_t dirSector) {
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
}

}  // namespace

int32_t YNavLocomotionState::Update(TaskBase* task) {
  (void)task;
  YNavNavigator* n = navigator;
  if (n == nullptr || n->actor == nullptr) return 1;
  TasklMoG* lmog = n->motionTask;
  const MoveBlocks blocks{LmogChannel(lmog, kMoveBlockA), LmogChannel(lmog, kMoveBlockB)};
  const int32_t present = IsStanceHeld(n->pad);
  const int32_t matched = IsStancePressedWhileHeld(n->pad);
  int32_t dirSector = 0;
  if (present == 0)
    FadeOutLocomotion(this, blocks, lmog);
  else
    dirSector = StepHeldLocomotion(this, n, blocks, matched);
  SetActorGait(n->actor, moveWeight, dirSector);
  if (graceFrames > 0) --graceFrames;
  return 1;
}
