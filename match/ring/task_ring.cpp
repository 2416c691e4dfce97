/*
 * Runs the ring's task: its frame part counts the settle time down and steps the ring motions, and
 * its job part does the drawing. The TaskRING owns a RingMotionSet of up to four motion tasks, one
 * for each ring model present. The constructor creates the set and then resets the ring, which
 * starts the motions; PlayRingMotion later puts further motions on channel 1. The countdown itself
 * lives in the stage part table, so the functions that touch it check for the table first.
 */
#include "match/ring/task_ring.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "match/arena/stage/stage_model.h"
#include "match/light_set_registry.h"
#include "match/motion/task_mots.h"
#include "match/ring/ring_drawing.h"
#include "match/ring/stage_part_table.h"
#include "match/ring_data.h"
#include "match/task_tags.h"

TaskRING* CurrentTaskRING = nullptr;
float RingTopRopeHeight = kRopeHeightBase;
float ringSettleValue = 0.0f;
uint32_t ringResetWord = 0;

namespace {

// The downcast is valid only for a part that belongs to a TaskRING.
TaskRING* RingOf(RingFramePart* part) { return static_cast<TaskRING*>(part); }

}  // namespace

void RingFramePart::Run() { RingFrameUpdate(RingOf(this)); }
void RingJobPart::Run() { RingJobDraw(static_cast<TaskRING*>(this)); }

TaskRING::TaskRING() : SerialHandler(1), TaskBase(kTagRING) {
  payload = this;
  CurrentTaskRING = this;
  // The ring is built only with a stage part table; without one there is no
  // countdown to reset.
  if (stagePartTable != nullptr) stagePartTable->ringCountdown = stagePartTable->ringWordB = 0;
  materialIndexA = LockedListIndexOf(gBootRegistry, kRingMaterialIdA);
  materialIndexB = LockedListIndexOf(gBootRegistry, kRingMaterialIdB);
  // Drawing starts switched off and stays so until SetRingDrawEnabled is called; a reset does not
  // change it.
  RingJobPart::enabled = 0;
  void* memory = AllocHeapBlock(uint32_t(sizeof(RingMotionSet)), kAllocObject);
  motionSet = memory != nullptr ? CreateRingMotionSet(static_cast<RingMotionSet*>(memory)) : nullptr;
  // The reset has to come after the motion set exists, because it rebinds the tasks and starts
  // their motion.
  ResetTaskRING(this);
}

TaskRING::~TaskRING() {
  if (CurrentTaskRING == this) CurrentTaskRING = nullptr;
  if (motionSet != nullptr) {
    // The tasks are deleted first, since the block about to be freed holds the only pointers to
    // them here.
    DestroyRingMotionSet(motionSet);
    HeapFree(motionSet, kAllocObject);
  }
  motionSet = nullptr;
}

void TaskRING::Reset() { ResetTaskRING(this); }

TaskBase* TaskRING::DeleteMember(uint32_t flags) {
  TaskBase* member = this;
  DeleteTaskRING(this, flags);
  return member;
}

TaskRING* ConstructTaskRING(void* memory) { return memory != nullptr ? new (memory) TaskRING() : nullptr; }
TaskRING* DeleteTaskRING(TaskRING* ring, uint32_t flags) { return DeleteHeapObject(ring, flags); }

void RingFrameUpdate(TaskRING* ring) {
  // Zero still counts, so a countdown of 2 holds the settle value for three updates (2, 1, 0) and
  // then rests at -1. A reset to 0 gives one such update.
  if (stagePartTable != nullptr && stagePartTable->ringCountdown >= 0) {
    ringSettleValue = kRingSettleDefault;
    stagePartTable->ringCountdown -= 1;
  }
  if (ring->motionSet != nullptr) UpdateRingMotionSet(ring->motionSet);
}

void ResetTaskRING(TaskRING* ring) {
  ringSettleValue = kRingSettleDefault;
  ringResetWord = 0;
  if (stagePartTable != nullptr)
    stagePartTable->ringCountdown = stagePartTable->ringWordC = stagePartTable->ringWordB = 0;
  for (uint32_t& w : ring->scratch) w = 0;
  RingMotionSet* set = ring->motionSet;
  // This return must stay above the heap switch, or a ring without a motion set would leave the
  // thread on the ring motion heap.
  if (set == nullptr) return;
  const uint32_t previous = GetThreadHeap();
  SetThreadHeap(kRingMotionHeap);
  for (TaskMotS* m : set->motion) {
    if (m == nullptr) continue;
    m->Rebind();
    m->eventChannel = 1;
    ResetMotSMotion(m, uint16_t(set->motionId), uint8_t(set->motionBank), 0, 1, 0.0f);
    m->channels[2].weight.value = m->channels[2].weight.rate = 0.0f;
  }
  SetThreadHeap(previous);
}

void SetRingUpdateEnabled(TaskRING* ring, uint32_t value) {
  // The frame and job parts each have their own enabled word, so the qualified name decides
  // whether updating or drawing is switched.
  if (ring != nullptr) ring->RingFramePart::enabled = value;
}
void SetRingDrawEnabled(TaskRING* ring, uint32_t value) {
  if (ring != nullptr) ring->RingJobPart::enabled = value;
}
float GetRingSettleValue() { return ringSettleValue; }

RingMotionSet* CreateRingMotionSet(RingMotionSet* set) {
  StageModel* list[4] = {};
  for (TaskMotS*& m : set->motion) m = nullptr;
  if (StagePartTable* table = stagePartTable) {
    set->motionId = kRingMotionId;
    // Bank and models are chosen together: bank 0 goes with the alternative rope models, bank 1
    // with the first four ordinary ones. The choice is made once, so a later change of the
    // selector does not affect an existing set.
    if (GetGameStatics()->U32(GameStaticsLayout::kModelSetSelector) == 1) {
      set->motionBank = 0;
      for (int k = 0; k < 4; ++k) list[k] = table->altRopeModels[k];
    } else {
      set->motionBank = 1;
      for (int k = 0; k < 4; ++k) list[k] = table->ropeModels[k];
    }
  } else {
    // Without a table the set plays nothing; its words start defined.
    set->motionId = 0;
    set->motionBank = 0;
  }
  for (int k = 0; k < 4; ++k) {
    // A missing model leaves its slot null, which is why the other loops over the set skip null
    // tasks.
    if (list[k] == nullptr) continue;
    set->motion[k] = ConstructTaskMotS(AllocHeapBlock(uint32_t(sizeof(TaskMotS)), kAllocObject), list[k], 1);
  }
  return set;
}

void DestroyRingMotionSet(RingMotionSet* set) {
  for (TaskMotS*& m : set->motion) {
    if (m != nullptr) DeleteTask(m, 1);
    m = nullptr;
  }
}

void UpdateRingMotionSet(RingMotionSet* set) {
  for (TaskMotS* m : set->motion) {
    // A task with no motion on channel 0 is not stepped here, so a motion on its channel 1 does
    // not advance either.
    if (m == nullptr || m->channels[0].motionId == 0) continue;
    m->channels[0].weight.value = 1.0f;
    m->channels[0].weight.rate = 0.0f;
    m->Visit();
  }
}

// Selector 0 addresses all four tasks, 1 the one at sourceRingMotionIndex, and 2..5 tasks 0..3, so
// 4 means task 2. Larger selectors leave count at 0 and nothing is played.
void PlayRingMotion(RingMotionSet* set, uint8_t sourceRingMotionIndex, uint16_t selector, int32_t motionId,
                    float level) {
  if (set == nullptr) return;
  int32_t indices[4];
  int32_t count = 0;
  if (selector == 0) {
    for (int32_t i = 0; i < 4; ++i) indices[count++] = i;
  } else if (selector == 1) {
    indices[count++] = sourceRingMotionIndex;
  } else if (selector <= 5) {
    indices[count++] = selector - 2;
  }
  for (int32_t n = 0; n < count; ++n) {
    const int32_t i = indices[n];
    // Only the four motion tasks exist.
    if (i < 0 || i > 3 || set->motion[i] == nullptr) continue;
    SetMotSChannelMotion(set->motion[i], 1, uint32_t(motionId), uint8_t(set->motionBank), 0, 0.0f);
    // level becomes the weight of channel 1 with its rate at zero; channel 0 is left alone, and
    // UpdateRingMotionSet keeps it at full weight.
    set->motion[i]->channels[1].weight.value = level;
    set->motion[i]->channels[1].weight.rate = 0.0f;
  }
}
