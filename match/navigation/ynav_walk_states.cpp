// The navigator's current states: stand, start, walk and stop. They take
// turns as the actor stands, sets off, walks under the stick and comes to
// rest, each writing the first three motion layers of the actor's 'lMoG'
// task (two direction moves and an undirected one between them).
#include <cmath>

#include "engine/math/angles.h"
#include "match/actors/actor.h"
#include "match/fighter/action_predicates.h"
#include "match/motion/motion_records.h"
#include "match/motion/task_lmog.h"
#include "match/navigation/navigation_data.h"
#include "match/navigation/ynav_navigator.h"
#include "match/navigation/ynav_state.h"

namespace {

// The navigation's steps: a start or walk is done once the stick rested this
// many updates in a row; a stop goes back to starting after this many pushed.
constexpr int32_t kWalkIdleUpdates = 5;
constexpr int32_t kStopDriveUpdates = 4;
// `navStateWord` per current state.
constexpr uint32_t kNavStateStand = 0;
constexpr uint32_t kNavStateStart = 1;
constexpr uint32_t kNavStateWalk = 2;
constexpr uint32_t kNavStateStop = 3;

void WalkSetWeights(ChannelBlock* layer, float weight) {
  layer->weight.value = weight;
  layer->weight.rate = 0.0f;
}

// The three layers, or false when the navigator has no 'lMoG' task.
bool WalkLayers(YNavNavigator* n, ChannelBlock* layers[3]) {
  for (int32_t k = 0; k < 3; ++k) layers[k] = NavigatorLayer(n, k);
  return layers[0] != nullptr;
}

// The actor's display record, unless its part is already gone (the task
// lists, and so the states, outlive it at the actor's destruction).
ActorStatusRecord* WalkRecord(YNavNavigator* n) {
  if (n == nullptr || n->actor == nullptr || n->actorCharacter == nullptr) return nullptr;
  if (n->actorCharacter->actorPartGone != 0) return nullptr;
  return &n->actor->statusRecord;
}

void WalkStoreState(YNavNavigator* n, uint32_t state) {
  if (ActorStatusRecord* record = WalkRecord(n)) StoreNavStateWord(record, state);
}

void WalkStoreIdle(YNavNavigator* n, uint32_t idle) {
  if (ActorStatusRecord* record = WalkRecord(n)) SetNavIdleWord(record, idle);
}

void WalkClearMoveFlags(YNavNavigator* n) {
  if (n == nullptr || n->actor == nullptr) return;
  n->actor->moveFlagA = 0;
  n->actor->moveFlagB = 0;
}

// The navigator's motion on the first layer at the current time step, from
// play position w, copied to the second and third.
void WalkStartMotion(YNavNavigator* n, ChannelBlock* layers[3], float w) {
  const float step = NavigatorTimeStep(n);
  const uint8_t flag = NavigatorUnscaledStep(n) != 0 ? 1 : 0;
  SetMotionLayerMotion(layers[0], uint16_t(n->motionWord), uint8_t(kDirectionBase), flag, 1);
  layers[0]->position = w;
  layers[0]->frame = w;
  layers[0]->prevFrame = w;
  layers[0]->speed = step;
  layers[0]->pairedSpeed = step;
  CopyChannelBlock(layers[1], layers[0]);
  CopyChannelBlock(layers[2], layers[0]);
}

// The direction codes and blends the start and walk states drive the
// layers with, as the navigator's steering left them or as last used.
struct WalkDirections {
  float blendPosition;
  float directionBlend;
  int32_t directionCode;
  int32_t nextDirectionCode;
  int32_t directionOffset;
};

WalkDirections WalkSteered(const YNavNavigator* n) {
  return {n->blendPosition, n->directionBlend, n->directionCode, n->nextDirectionCode, n->directionOffset};
}

void WalkDriveLayers(ChannelBlock* layers[3], const WalkDirections& d, float thirdWeight) {
  layers[0]->motionBank = uint8_t(d.directionCode);
  layers[1]->motionBank = uint8_t(d.nextDirectionCode);
  layers[2]->motionBank = uint8_t(kDirectionBase);
  WalkSetWeights(layers[0], d.blendPosition);
  WalkSetWeights(layers[1], d.directionBlend);
  WalkSetWeights(layers[2], thirdWeight);
}

}  // namespace

// --- stand -------------------------------------------------------------------

YNavStandState::YNavStandState(YNavNavigator* navigator, const YNavState* predecessor)
    : YNavState(navigator, 0) {
  EnterFrom(predecessor);
}

YNavStandState::~YNavStandState() { WalkStoreIdle(navigator, 0); }

void YNavStandState::EnterFrom(const YNavState* predecessor) {
  YNavNavigator* n = navigator;
  ChannelBlock* layers[3];
  if (n == nullptr || n->actor == nullptr || !WalkLayers(n, layers)) return;
  // Back from a stop, the stand picks up where the undirected layer played.
  const float w = predecessor != nullptr && predecessor->kind == 3 ? layers[2]->position : 0.0f;
  FreezeLmogPose(n->motionTask, kNavSnapshotLevel, kNavStandSnapshotAim);
  WalkStartMotion(n, layers, w);
  WalkSetWeights(layers[0], 1.0f);
  WalkSetWeights(layers[1], 0.0f);
  WalkSetWeights(layers[2], 0.0f);
  NavigatorSettleLayers(n);
  WalkClearMoveFlags(n);
}

int32_t YNavStandState::Update(TaskBase* task) {
  (void)task;
  YNavNavigator* n = navigator;
  ChannelBlock* layers[3];
  if (n == nullptr || n->actor == nullptr) return 1;
  Actor* actor = n->actor;
  if (WalkLayers(n, layers)) {
    WalkSetWeights(layers[0], 1.0f);
    WalkSetWeights(layers[1], 0.0f);
    WalkSetWeights(layers[2], 0.0f);
  }
  NavigatorSettleLayers(n);
  WalkStoreIdle(n, 1);
  WalkStoreState(n, kNavStateStand);
  // Holding or moving: the spot is not kept.
  if (TestActorWordA(actor) != 0 || TestActorWordB(actor) != 0) {
    anchored = 0;
    return 1;
  }
  if (layers[0] == nullptr || layers[0]->ended == 0) return 1;
  if (anchored == 0) {
    anchorPosition = actor->position;
    anchored = 1;
    return 1;
  }
  const float d = DistanceXZ(YNavPoint(actor->position), YNavPoint(anchorPosition));
  if (d > kNavAnchorDriftLimit) anchorPosition = actor->position;
  actor->position = anchorPosition;
  return 1;
}

YNavState* YNavStandState::NextState() {
  if (navigator != nullptr && navigator->stickLength > kNavWalkThreshold) return CreateNextYNavState(1, this);
  return nullptr;
}

// --- start -------------------------------------------------------------------

YNavStartState::YNavStartState(YNavNavigator* navigator, const YNavState* predecessor)
    : YNavState(navigator, 1), fallStep(kNavFallStep) {
  EnterFrom(predecessor);
}

void YNavStartState::EnterFrom(const YNavState* predecessor) {
  YNavNavigator* n = navigator;
  startLevel = 1.0f;
  if (n == nullptr || n->actor == nullptr) return;
  const WalkDirections d = WalkSteered(n);
  ChannelBlock* layers[3];
  // Without 'lMoG' only the state's own fields are set.
  if (WalkLayers(n, layers)) {
    // From the stand, the undirected layer goes on from the stand's position.
    const float w3 = predecessor != nullptr && predecessor->kind == 0 ? layers[0]->position : 0.0f;
    FreezeLmogPose(n->motionTask, kNavSnapshotLevel, kNavWalkSnapshotAim);
    WalkStartMotion(n, layers, 0.0f);
    WalkDriveLayers(layers, d, 1.0f);
    layers[2]->position = w3;
    layers[2]->frame = w3;
    layers[2]->prevFrame = w3;
    NavigatorSettleLayers(n);
  }
  savedBlendPosition = d.blendPosition;
  savedDirectionCode = d.directionCode;
  savedDirectionBlend = d.directionBlend;
  savedNextDirectionCode = d.nextDirectionCode;
  savedDirectionOffset = d.directionOffset;
  WalkClearMoveFlags(n);
}

int32_t YNavStartState::Update(TaskBase* task) {
  (void)task;
  YNavNavigator* n = navigator;
  if (n == nullptr || n->actor == nullptr) return 1;
  const float length = n->stickLength;
  WalkDirections d = WalkSteered(n);
  // A resting stick keeps the last direction.
  if (!(length > kNavWalkThreshold))
    d = {savedBlendPosition, savedDirectionBlend, savedDirectionCode, savedNextDirectionCode,
         savedDirectionOffset};
  if (startLevel > 0.0f) startLevel = YNavClampUnit(startLevel - fallStep);
  startLevel = YNavClampUnit(startLevel);
  ChannelBlock* layers[3];
  if (WalkLayers(n, layers)) WalkDriveLayers(layers, d, startLevel);
  NavigatorTurnToTarget(n, length, kNavTurnThreshold);
  NavigatorSettleLayers(n);
  savedBlendPosition = d.blendPosition;
  savedDirectionBlend = d.directionBlend;
  savedDirectionCode = d.directionCode;
  savedNextDirectionCode = d.nextDirectionCode;
  savedDirectionOffset = d.directionOffset;
  WalkStoreIdle(n, 0);
  WalkStoreState(n, kNavStateStart);
  return 1;
}

YNavState* YNavStartState::NextState() {
  // A NaN level counts as reached.
  if (!(startLevel > 0.0f)) return CreateNextYNavState(2, this);
  return nullptr;
}

// --- walk --------------------------------------------------------------------

YNavWalkState::YNavWalkState(YNavNavigator* navigator, const YNavState* predecessor)
    : YNavState(navigator, 2) {
  EnterFrom(predecessor);
}

void YNavWalkState::EnterFrom(const YNavState* predecessor) {
  (void)predecessor;
  YNavNavigator* n = navigator;
  ChannelBlock* layers[3];
  if (n == nullptr || n->actor == nullptr || !WalkLayers(n, layers)) return;
  // The start state's layers are taken over as they are.
  const float bp = layers[0]->weight.value;
  const int32_t dc = layers[0]->motionBank;
  const float db = layers[1]->weight.value;
  const int32_t ndc = layers[1]->motionBank;
  const float level = layers[2]->weight.value;
  NavigatorSettleLayers(n);
  savedBlendPosition = bp;
  savedDirectionCode = dc;
  savedDirectionBlend = db;
  savedNextDirectionCode = ndc;
  walkLevel = level;
  savedDirectionOffset = n->directionOffset;
  lastPosition = n->actor->position;
}

int32_t YNavWalkState::Update(TaskBase* task) {
  (void)task;
  YNavNavigator* n = navigator;
  if (n == nullptr || n->actor == nullptr) return 1;
  Actor* actor = n->actor;
  const float length = n->stickLength;
  WalkDirections d = WalkSteered(n);
  if (!(length > kNavWalkThreshold)) {
    ++idleFrames;
    d = {savedBlendPosition, savedDirectionBlend, savedDirectionCode, savedNextDirectionCode,
         savedDirectionOffset};
    walkLevel = YNavClampUnit(walkLevel + kNavRiseStep);
  } else {
    idleFrames = 0;
    walkLevel = YNavClampUnit(walkLevel - kNavFallStep);
    if (savedDirectionCode != d.directionCode || savedNextDirectionCode != d.nextDirectionCode)
      FreezeLmogPose(n->motionTask, kNavSnapshotLevel, kNavWalkSnapshotAim);
  }
  ChannelBlock* layers[3];
  if (WalkLayers(n, layers)) WalkDriveLayers(layers, d, walkLevel);
  NavigatorSettleLayers(n);
  NavigatorTurnToTarget(n, length, kNavTurnThreshold);
  savedBlendPosition = d.blendPosition;
  savedDirectionCode = d.directionCode;
  savedDirectionBlend = d.directionBlend;
  savedNextDirectionCode = d.nextDirectionCode;
  savedDirectionOffset = d.directionOffset;
  // The X-Z distance since the last update, in single precision.
  const float dx = actor->position.x - lastPosition.x;
  const float dz = actor->position.z - lastPosition.z;
  const float dz2 = dz * dz;
  const float sum = std::fmaf(dx, dx, dz2);
  actor->walkDistance = actor->walkDistance + std::sqrt(sum);
  lastPosition = actor->position;
  WalkStoreState(n, kNavStateWalk);
  return 1;
}

YNavState* YNavWalkState::NextState() {
  if (idleFrames >= kWalkIdleUpdates) return CreateNextYNavState(3, this);
  return nullptr;
}

// --- stop --------------------------------------------------------------------

YNavStopState::YNavStopState(YNavNavigator* navigator, const YNavState* predecessor)
    : YNavState(navigator, 3), riseStep(kNavRiseStep) {
  EnterFrom(predecessor);
}

void YNavStopState::EnterFrom(const YNavState* predecessor) {
  YNavNavigator* n = navigator;
  if (predecessor != nullptr && (predecessor->kind == 1 || predecessor->kind == 2)) {
    if (ChannelBlock* third = NavigatorLayer(n, 2)) stopLevel = third->weight.value;
  }
  WalkClearMoveFlags(n);
}

int32_t YNavStopState::Update(TaskBase* task) {
  (void)task;
  YNavNavigator* n = navigator;
  if (n == nullptr) return 1;
  if (n->stickLength > kNavWalkThreshold) {
    ++driveFrames;
  } else {
    driveFrames = 0;
  }
  stopLevel = YNavClampUnit(stopLevel + riseStep);
  if (ChannelBlock* third = NavigatorLayer(n, 2)) WalkSetWeights(third, stopLevel);
  WalkStoreState(n, kNavStateStop);
  return 1;
}

YNavState* YNavStopState::NextState() {
  // The stand wins when both hold; a NaN level counts as reached.
  if (!(stopLevel < 1.0f)) return CreateNextYNavState(0, this);
  if (driveFrames >= kStopDriveUpdates) return CreateNextYNavState(1, this);
  return nullptr;
}
