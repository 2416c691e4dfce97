/*
 * Blends a motion into a character through one layer and one channel of its 'lMoG' task.
 * `ApplyCDmR` finds or creates the task in the actor's auxiliary list, and `SetCDmRBlend` starts
 * it at position 1 with a motion looked up by kind and column. Each visit adds `step` to the
 * position and copies it out as the layer's weight. At position 0 the channel is silenced and the
 * task deletes itself.
 */
#include "match/steps/task_cdmr.h"

#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "match/actors/actor.h"
#include "match/actors/task_jdgp.h"
#include "match/motion/task_lmog.h"
#include "match/steps/match_step_data.h"
#include "match/task_tags.h"

namespace {

// Looked up through the character's links at each use and not cached, so callers must cope with
// null.
TasklMoG* CdmrMotionTask(const TaskCDmR* task) {
  const Character* c = task->actorCharacter;
  return c != nullptr ? static_cast<TasklMoG*>(c->taskLinks[kTaskLinklMoG]) : nullptr;
}

// Parameter slot k of the 'lMoG' task is the weight of its blend layer k.
FloatParamRecord* CdmrSlot(const TaskCDmR* task) {
  TasklMoG* lmog = CdmrMotionTask(task);
  if (lmog == nullptr || task->slotIndex < 0 || task->slotIndex >= kLmogLayers) return nullptr;
  return &lmog->layers[task->slotIndex].weight;
}

// `layerIndex` picks from `channels`, while `slotIndex` above picks from `layers`; the two are not
// interchangeable.
ChannelBlock* CdmrLayer(const TaskCDmR* task) {
  TasklMoG* lmog = CdmrMotionTask(task);
  if (lmog == nullptr || task->layerIndex < 0 || task->layerIndex >= kLmogChannels) return nullptr;
  return &lmog->channels[task->layerIndex];
}

// Word 0 is the value, the words from 1 on are the joint groups' weights and word 9 is the rate.
// More than eight groups would read the rate as a weight.
void SetBlockWords(FloatParamRecord* block, const float words[10]) {
  block->value = words[0];
  for (int i = 0; i < kJointGroups; ++i) block->groupWeight[i] = words[1 + i];
  block->rate = words[9];
}

}  // namespace

TaskCDmR::TaskCDmR(Actor* actor)
    : TaskBase(kTagCDmR),
      actor(actor),
      layerIndex(kCdmrLayerIndex),
      slotIndex(kCdmrSlotIndex),
      actorCharacter(actor) {
  // `ApplyCDmR` gets from the list node back to the task through this pointer and treats a node
  // with a null payload as no task.
  payload = this;
  InitFloatParamRecord(&blendBlock);
  EncodeFloatParam(&blendBlock, 1.0f);
}

// Clearing the weight here covers every deletion, not just the one at the end of the blend, so the
// layer is not left with its last weight.
TaskCDmR::~TaskCDmR() {
  if (FloatParamRecord* slot = CdmrSlot(this)) {
    slot->value = 0.0f;
    slot->rate = 0.0f;
  }
}

void TaskCDmR::Visit() { CDmRUpdate(this); }

TaskCDmR* ConstructTaskCDmR(void* object, Actor* actor) {
  return object != nullptr ? new (object) TaskCDmR(actor) : nullptr;
}

TaskCDmR* DeleteTaskCDmR(TaskCDmR* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

TaskBase* TaskCDmR::DeleteMember(uint32_t flags) {
  TaskBase* member = this;
  DeleteTaskCDmR(this, flags);
  return member;
}

uint16_t CDmRMotion(int32_t kind, int32_t column) {
  // Kinds and columns beyond the table have no motion.
  constexpr int32_t kEntries = int32_t(sizeof kCDmRMotionTable / sizeof kCDmRMotionTable[0]);
  if (kind < 0 || column < 0 || column >= int32_t(kCdmrColumns)) return 0;
  // Rows are kinds: kind 2, column 1 reads entry 2 * kCdmrColumns + 1. The column needs its own
  // check above, as one too large would land in the next kind's row.
  const int32_t index = kind * int32_t(kCdmrColumns) + column;
  return index < kEntries ? kCDmRMotionTable[index] : 0;
}

void ApplyCDmR(Actor* actor, int32_t kind, int32_t column) {
  if (actor == nullptr || actor->auxTaskList == nullptr) return;
  // The last heap serves only the allocation and blend set-up. A return added before the restore
  // below would leave the thread on it.
  const uint32_t saved = GetThreadHeap();
  SetThreadHeap(LastHeapIndex());
  TaskCDmR* task = nullptr;
  TaskBase* found = FindTaskByTag(actor->auxTaskList, kTagCDmR);
  // A task already in the list is restarted rather than joined by a second one, which would write
  // to the same layer and channel.
  if (found != nullptr && found->payload != nullptr) {
    task = static_cast<TaskCDmR*>(static_cast<TaskBase*>(found->payload));
  } else if ((task = ConstructTaskCDmR(AllocHeapBlock(sizeof(TaskCDmR), kAllocObject), actor)) != nullptr) {
    actor->auxTaskList->Append(task);
  }
  if (task != nullptr) SetCDmRBlend(task, kind, column);
  SetThreadHeap(saved);
}

void SetCDmRBlend(TaskCDmR* task, int32_t kind, int32_t column) {
  if (task == nullptr) return;
  task->position = 1.0f;
  task->step = kCdmrStep;
  EncodeFloatParam(&task->blendBlock, 1.0f);
  EncodeFloatParam(&task->blendBlock, 1.0f);
  // Only words 2 and 3 depend on the kind: B and C for kinds 0 and 3, D and B for the others.
  const bool even = kind == 0 || kind == 3;
  const float words[10] = {task->position,
                           kCdmrParamA,
                           even ? kCdmrParamB : kCdmrParamD,
                           even ? kCdmrParamC : kCdmrParamB,
                           kCdmrParamD,
                           kCdmrParamD,
                           kCdmrParamE,
                           kCdmrParamE,
                           1.0f,
                           0.0f};
  SetBlockWords(&task->blendBlock, words);
  // Copied out at once, so the layer has its full weight before the first update.
  if (FloatParamRecord* slot = CdmrSlot(task)) *slot = task->blendBlock;
  task->motionId = CDmRMotion(kind, column);
  if (task->actor != nullptr)
    EngineLog().debug(LOGLINE_HIT_FLINCH({}, {}) "{}", task->actor->tableIndex, task->motionId,
                      ScriptFrameNote());
  if (TasklMoG* lmog = CdmrMotionTask(task))
    StartChannelMotionAt(lmog, task->layerIndex, task->motionId, 0, 0, 0.0f);
  Actor* opponent = task->actor != nullptr ? task->actor->opponent : nullptr;
  // The count goes to the opponent's judge task, not the actor's own, and a restarted blend adds
  // to it again.
  if (opponent != nullptr && opponent->auxTaskList != nullptr) {
    if (TaskJdgP* card = GetTaskJdgP(opponent->auxTaskList)) AddJudgeClassCount(card, kCdmrJudgeClass, 1);
  }
}

void CDmRUpdate(TaskCDmR* task) {
  if (task == nullptr) return;
  // The clamp makes the exact test for 0 below reliable. With position 0.05 and step -0.1 the sum
  // is -0.05, which becomes 0, and the task ends in this same call.
  float p = task->position + task->step;
  if (p < 0.0f) {
    p = 0.0f;
  } else if (p > 1.0f) {
    p = 1.0f;
  }
  task->position = p;
  task->blendBlock.value = p;
  task->blendBlock.rate = 0.0f;
  ChannelBlock* layer = CdmrLayer(task);
  if (layer != nullptr) {
    // Written again on each update, so the channel keeps this motion at full weight while the task
    // lives; the fade is carried by the layer's weight alone.
    layer->motionId = task->motionId;
    layer->motionBank = 0;
    layer->motionVariant = 0;
    layer->weight.value = 1.0f;
    layer->weight.rate = 0.0f;
  }
  if (FloatParamRecord* slot = CdmrSlot(task)) *slot = task->blendBlock;
  if (p == 0.0f) {
    // Only the channel is cleared here, because the destructor zeroes the layer's weight.
    if (layer != nullptr) {
      layer->weight.value = 0.0f;
      layer->weight.rate = 0.0f;
    }
    // The task ends itself; nothing touches it after this call.
    DeleteTaskCDmR(task, 1);
  }
}
