// The navigator's first two layer states: the hold state, which puts the
// three motion layers on the hold motions while the pad holds command 43,
// and the command state, which turns a free actor's ready direction command
// into action 2020.
#include "base/blob.h"
#include "engine/math/angles.h"
#include "match/actors/actor.h"
#include "match/arena/bout/fight_events.h"
#include "match/arena/bout/motion_decision.h"
#include "match/condition/task_chp.h"
#include "match/data/packed_record_tables.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/character.h"
#include "match/motion/actor_lookups.h"
#include "match/motion/motion_records.h"
#include "match/motion/task_lmog.h"
#include "match/navigation/navigation_data.h"
#include "match/navigation/ynav_navigator.h"
#include "match/navigation/ynav_state.h"
#include "match/pad/pad_commands.h"
#include "match/pad/stick_geometry.h"
#include "match/pad/task_gpad.h"
#include "match/pad_data.h"

namespace {

constexpr uint16_t kHoldMotion = 20502;
constexpr uint16_t kCloseHoldMotion = 20503;
constexpr int32_t kCommandAction = 2020;
// The action statistic word that lets an exhausted actor still command.
constexpr int32_t kCommandFreeStat = 15;
// `controlWordA`: no hold, a hold, a hold against a near attack.
constexpr int32_t kNoHold = 0;
constexpr int32_t kPlainHold = 1;
constexpr int32_t kCloseHold = 2;
// The press window a hold opens: {mode, kind} and its length in frames.
constexpr int32_t kPlainPressMode = 1;
constexpr int32_t kPlainPressKind = 3;
constexpr int32_t kClosePressMode = 2;
constexpr int32_t kClosePressKind = 4;
constexpr int32_t kHoldPressFrames = 20;
// The byte offset of a motion record's 16-bit limit.
constexpr uint32_t kRecordLimitOffset = 8;

void OpenHoldPress(Actor* actor, int32_t t, int32_t mode, int32_t kind) {
  if (t == 0 || actor->holdPressFrames != 0) return;
  actor->holdPressMode = mode;
  actor->holdPressKind = kind;
  actor->holdPressFrames = kHoldPressFrames;
}

void HoldSetPosition(ChannelBlock* layer, float value) {
  layer->position = value;
  layer->frame = value;
  layer->prevFrame = value;
}

// What a hold takes off a layer's play position: twice the motion record's
// limit less two, or nothing for a motion the tables do not hold.
float HoldReduction(const ChannelBlock* layer) {
  PackedRecordView view{};
  PackedRecordWalk(gPackedRecordTables, layer->motionId, layer->motionBank, layer->motionVariant, &view);
  if (view.entry == nullptr) return 0.0f;
  const int32_t limit = int32_t(LoadBE16(view.entry + kRecordLimitOffset));
  return float(2 * limit - 2);
}

// The opponent near enough and attacking for a close hold.
bool CloseHoldApplies(const Actor* actor, int32_t k, int32_t dirOk) {
  const Actor* opp = actor->opponent;
  // Without an opponent or a place to measure from there is no close hold.
  if (opp == nullptr || opp->positionSource == nullptr || actor->positionSource == nullptr) return false;
  const float dist = DistanceXZ(YNavPoint(*opp->positionSource), YNavPoint(*actor->positionSource));
  return k != 0 && dirOk != 0 && IsActionIn2300To2499Or27xx(opp) != 0 && kNavHoldNearDistance > dist;
}

}  // namespace

int32_t YNavHoldState::Update(TaskBase* task) {
  (void)task;
  YNavNavigator* n = navigator;
  if (n == nullptr || n->actor == nullptr) return 1;
  Actor* actor = n->actor;
  TasklMoG* lmog = n->motionTask;
  const auto* pad = static_cast<const TaskgPAD*>(actor->taskLinks[kTaskLinkgPAD]);
  const int32_t k = TestPadCommandHeld(pad, pad_data::kPadCommandHold);
  const int32_t t = TestPadCommandPressedNow(pad, pad_data::kPadCommandHold);
  const int32_t dirOk = pad != nullptr ? PadDirectionInFirstSector(pad) : 0;
  ChannelBlock* layers[3] = {NavigatorLayer(n, 0), NavigatorLayer(n, 1), NavigatorLayer(n, 2)};
  const ChannelBlock* snapshot = LmogSnapshotLayer(lmog);
  // Without 'lMoG' the words still follow the pad; no motion changes.
  const bool canBlend =
      layers[0] != nullptr && snapshot != nullptr && kNavHoldBlendLimit > snapshot->weight.value;

  if (CloseHoldApplies(actor, k, dirOk)) {
    if (canBlend && layers[0]->motionId != kCloseHoldMotion) {
      FreezeLmogPose(lmog, kNavSnapshotLevel, kNavHoldSnapshotAim);
      layers[0]->weight.value = 1.0f;
      layers[0]->weight.rate = 0.0f;
      layers[0]->motionId = kCloseHoldMotion;
      layers[0]->motionBank = uint8_t(kDirectionBase);
      layers[1]->weight.rate = kNavHoldSnapshotAim;
      layers[2]->weight.rate = kNavHoldSnapshotAim;
      for (ChannelBlock* layer : layers) HoldSetPosition(layer, 0.0f);
      OpenHoldPress(actor, t, kClosePressMode, kClosePressKind);
    }
    actor->frameBlock.wordC = kCloseHold;
    return 1;
  }
  if (k != 0) {
    if (canBlend && layers[0]->motionId != kHoldMotion) {
      FreezeLmogPose(lmog, kNavSnapshotLevel, kNavHoldSnapshotAim);
      for (ChannelBlock* layer : layers) {
        layer->loopFrame = 1;
        layer->motionId = kHoldMotion;
        layer->motionBank = uint8_t(kDirectionBase);
      }
      // Third, first, second: each layer's reduction, then its position.
      ChannelBlock* order[3] = {layers[2], layers[0], layers[1]};
      float reductions[3];
      for (int32_t i = 0; i < 3; ++i) reductions[i] = HoldReduction(order[i]);
      for (int32_t i = 0; i < 3; ++i)
        if (order[i]->position > reductions[i]) HoldSetPosition(order[i], order[i]->position - reductions[i]);
      n->motionWord = kHoldMotion;
      OpenHoldPress(actor, t, kPlainPressMode, kPlainPressKind);
    }
    actor->frameBlock.wordC = kPlainHold;
    return 1;
  }
  if (canBlend && (layers[0]->motionId == kHoldMotion || layers[0]->motionId == kCloseHoldMotion)) {
    const uint16_t base = uint16_t(GetCproHalfword(actor, 0));
    for (ChannelBlock* layer : layers) layer->motionId = base;
    n->motionWord = base;
    FreezeLmogPose(lmog, kNavSnapshotLevel, kNavStandSnapshotAim);
  }
  actor->frameBlock.wordC = kNoHold;
  return 1;
}

int32_t YNavCommandState::Update(TaskBase* task) {
  (void)task;
  YNavNavigator* n = navigator;
  if (n == nullptr || n->actor == nullptr) return 1;
  Actor* actor = n->actor;
  auto* pad = static_cast<TaskgPAD*>(actor->taskLinks[kTaskLinkgPAD]);
  const auto* chp = static_cast<const TaskCHP*>(actor->taskLinks[kTaskLinkCHP]);
  const uint32_t blocked = chp != nullptr ? chp->exhausted : 0u;
  const int32_t s = ActorActionStat(actor, kCommandFreeStat);
  if (s == 0 && blocked != 0) return 1;
  if (MarkCommand52WithStick(pad) == 0) return 1;
  const int32_t c = RelativeStickQuadrant(pad);
  if (c == -1) return 1;
  ActorMotionDecision(actor, kCommandAction, c, 0, 0.0f);
  CreateTaskMsptA(actor);
  return 0;
}
