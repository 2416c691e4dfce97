#include "match/steps/hit_registration.h"

#include "base/blob.h"
#include "engine/core/frame_note.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/task_jdgp.h"
#include "match/arena/stage/task_cmvb.h"
#include "match/condition/hit_data.h"
#include "match/condition/task_chp.h"
#include "match/events/task_cvib.h"
#include "match/fighter/body_level.h"
#include "match/motion/task_cmmd.h"
#include "match/task_tags.h"
#include "render/effects/effect_spawn.h"
#include "render/models/skeleton_model.h"

PendingHitRecord gPendingHitRecord;
RegisteredHitTrace gRegisteredHitTrace;

namespace {

constexpr int32_t kAttackerVibration = 12;
constexpr int32_t kDefenderVibration = 0;

TaskCHP* HitBlockerOf(const Actor* actor) { return static_cast<TaskCHP*>(actor->taskLinks[kTaskLinkCHP]); }

// The defender as the hit effect reads it: its heading and the joints that
// its 'CMMD' task names (the bone's world matrix).
class HitEffectActor final : public EffectSpawnActor {
 public:
  explicit HitEffectActor(Actor* actor) : actor_(actor) {}
  float Heading() const override { return actor_->facingAngle; }
  bool JointTranslation(int32_t jointSlot, Vector4* row) const override {
    const TaskCMMD* cmmd = PayloadOf<TaskCMMD>(&actor_->taskRoot, kTagCMMD);
    if (cmmd == nullptr || cmmd->model == nullptr || cmmd->model->worldMatrices == nullptr) return false;
    // A slot whose bone the model lacks has no joint to place the effect at.
    const int32_t bone = GetBoneIndex(cmmd, jointSlot);
    if (bone < 0 || bone >= cmmd->model->BoneCount()) return false;
    const Matrix4& joint = cmmd->model->worldMatrices[bone];
    *row = {joint.at(3, 0), joint.at(3, 1), joint.at(3, 2), joint.at(3, 3)};
    return true;
  }

 private:
  Actor* actor_;
};

// `PlayHitEffect`: a random hit spark at the defender's point that byte 2 of
// the hit record names (the hit record's bytes in memory order).
void PlayHitEffect(Actor* attacker, Actor* defender, uint32_t flags, const uint32_t* record) {
  ++gRegisteredHitTrace.count;
  gRegisteredHitTrace.attacker = attacker;
  gRegisteredHitTrace.defender = defender;
  gRegisteredHitTrace.flags = flags;
  gRegisteredHitTrace.recordWord = record != nullptr ? *record : 0;
  uint8_t bytes[4] = {};
  if (record != nullptr) StoreBE32(bytes, *record);
  const HitEffectActor actor(defender);
  SpawnEffectAtActorJoint(&actor, record != nullptr ? bytes : nullptr, nullptr);
}

}  // namespace

uint32_t HitDamageClass(uint32_t flags) {
  if (flags == 128) return 1;
  if (flags == 256) return 2;
  return flags;
}

void SignalActorEvent(Actor* actor, const Actor* source) {
  if (actor == nullptr || source == nullptr) return;
  actor->eventSource = source->assignedIndex;
  actor->eventFlag = 1;
}

void RegisterHit(Actor* attacker, Actor* defender, uint32_t flags, const uint32_t* record) {
  if (attacker != nullptr && defender != nullptr) {
    defender->lastHitSlotA = attacker->slotIndex;
    defender->lastHitSlotB = attacker->slotIndex;
    ++defender->hitCount;
  } else if (attacker == nullptr && defender == nullptr) {
    attacker = gPendingHitRecord.attacker;
    defender = gPendingHitRecord.defender;
    flags = gPendingHitRecord.flags;
    record = nullptr;  // the record itself is the hit record: its head
  } else {
    EngineLog().warn("hit registration with one actor refused");
    return;
  }
  if (attacker == nullptr || defender == nullptr) {
    EngineLog().warn("replay of a pending hit without its actors refused");
    return;
  }
  gPendingHitRecord.registered = 1;
  // The blow is the event the computer control watches for on the
  // defender: its flag, with the attacker as the source.
  SignalActorEvent(defender, attacker);
  uint32_t headWord = 0;
  if (record == nullptr) {
    headWord = LoadBE32(gPendingHitRecord.head);
    record = &headWord;
  }
  PlayHitEffect(attacker, defender, flags, record);
  // The damage routine takes the free flag and the two move blocks as well;
  // the condition's damage reads only the hit, its class and the attacker.
  const uint32_t hitClass = HitDamageClass(flags);
  // The blow carries the hit data of the action it was landed in.
  RefreshActorHitData(attacker);
  int32_t amount = 0;
  TaskCHP* blocker = HitBlockerOf(defender);
  if (blocker != nullptr && attacker->hitRecord != nullptr)
    amount = ChpApplyDamage(blocker, attacker->hitRecord, hitClass, attacker->slotIndex);
  // The blow costs the attacker too: its own condition takes the record's
  // damages to its parts 3 and 4 (and keeps the record).
  if (TaskCHP* own = HitBlockerOf(attacker); own != nullptr && attacker->hitRecord != nullptr) {
    ChpApplyHitRecord(own, attacker->hitRecord);
    EngineLog().debug(LOGLINE_HIT_PAYS({}) "part 3 {:.1f} of {:.1f}, part 4 {:.1f} of {:.1f}{}",
                      attacker->tableIndex, own->parts[3].current, own->parts[3].maximum,
                      own->parts[4].current, own->parts[4].maximum, ScriptFrameNote());
  }
  ++attacker->hitsDealt;
  if (blocker != nullptr) {
    EngineLog().debug(LOGLINE_HIT_LANDS({}) "{}" LOGLINE_HIT_ON_FIGHTER "{}" LOGLINE_HIT_CONDITION
                                            "{:.1f} of {:.1f}{}",
                      attacker->tableIndex, amount, defender->tableIndex, blocker->totalCurrent,
                      blocker->totalMaximum, ScriptFrameNote());
  } else {
    EngineLog().debug(LOGLINE_HIT_LANDS({}) "{}" LOGLINE_HIT_ON_FIGHTER "{}{}", attacker->tableIndex, amount,
                      defender->tableIndex, ScriptFrameNote());
  }
  TriggerHitLevelEffect(attacker, amount);
  RequestActorVibration(attacker, kAttackerVibration);
  RequestActorVibration(defender, kDefenderVibration);
}

void RegisterSlotDamage(Actor* source, Actor* actor) {
  if (actor == nullptr) return;
  TaskCHP* blocker = HitBlockerOf(actor);
  if (blocker == nullptr || actor->taskLinks[kTaskLinkCPRO] == nullptr) return;
  if (actor->damageData != nullptr)
    ChpApplyDamage(blocker, actor->damageData, kSlotDamageClass, actor->sourceSlot);
  if (source == nullptr) {
    // The slot comes from the actor's own words: only the table's slots.
    if (actor->sourceSlot < 0 || actor->sourceSlot >= kActorTableSize) return;
    source = GetActorTableEntry(actor->sourceSlot);
    if (source == nullptr || HitBlockerOf(source) == nullptr) return;
    // The source found by its slot takes the damage record on its own
    // condition, as an attacker takes its blow's.
    if (actor->damageData != nullptr) ChpApplyHitRecord(HitBlockerOf(source), actor->damageData);
  }
  if (TaskJdgP* card = GetTaskJdgP(source->auxTaskList)) AddJudgeClassCount(card, kSlotDamageJudgeClass, 1);
}

void TriggerHitLevelEffect(Actor* attacker, int32_t amount) {
  const SlotDataTables* rules = gSlotDataTables;
  if (rules == nullptr || rules->levelTable == nullptr || attacker == nullptr ||
      attacker->opponent == nullptr)
    return;
  const int32_t level = HitLevelFromAmount(HitBlockerOf(attacker->opponent), attacker, amount);
  if (level < 0) return;
  const SlotDataTable<LevelTableRecord>* table = rules->levelTable;
  // A level the loaded table has no entry for gives no effect.
  if (table->rows == nullptr || level >= table->count) {
    EngineLog().warn("hit level {} outside the level table", level);
    return;
  }
  const LevelTableRecord& entry = table->rows[level];
  if (entry.valueB != 0) StartStageCMVB(entry.valueA, int32_t(entry.valueB), entry.strength);
}
