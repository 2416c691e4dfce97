/*
 * Turns held body points into contacts on the ring ropes. SetGratEntry makes the task on first use
 * and notes the action then running; TaskgRATUpdate, reached through Visit, drops the holds once
 * the actor's action differs, brings each held point to world space and then to its ring side, and
 * hands it to gRopeContactSink. A hold chosen by height is resolved on its first update and keeps
 * that level afterwards.
 */
#include "match/motion/task_grat.h"

#include <cmath>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/math/matrix.h"
#include "engine/math/saturating_truncate.h"
#include "match/actors/actor.h"
#include "match/flow_statics.h"
#include "match/motion/float_kernels.h"
#include "match/motion/shared_frame.h"
#include "match/ring/rope_layout.h"
#include "match/ring/task_ring.h"
#include "match/ring/task_rope.h"
#include "match/task_tags.h"
#include "render/models/skeleton_model.h"

RopeContactSink gRopeContactSink = &PlaceRopeContactPoint;

namespace {

// The level of a point from its height: toward zero as a 64-bit value, its
// low 32 bits unsigned, 2 when they are 3 or more.
uint8_t LevelFromHeight(float y) {
  const float q = kRopeLevelBias - (y - RingTopRopeHeight) / kRopeLevelSpacing;
  // A q of 1.7 gives level 1 and -0.4 gives 0, while -1.2 wraps to 4294967295 and so gives 2, as
  // 3.5 does.
  const uint32_t low = uint32_t(uint64_t(TruncateSaturating64(q)));
  return uint8_t(low >= 3 ? 2 : low);
}

}  // namespace

TaskgRAT::TaskgRAT(Actor* actor) : TaskBase(kTaggRAT), actor(actor) {
  payload = this;
  SkeletonModel* model = actor != nullptr ? actor->skeletonModel : nullptr;
  for (int32_t i = 0; i < kRopeHoldSlots; ++i) {
    bodyPoint[i] = model != nullptr ? model->FindBoneByName(kRopeHoldBodyPoints[i]) : -1;
  }
  // The rope is looked up only here; a task built while there is no ring keeps a null rope and its
  // updates do nothing.
  if (CurrentTaskRING != nullptr) {
    if (TaskBase* found = FindTaskByTag(CurrentTaskRING, FourCC("ROPE")); found != nullptr) {
      rope = static_cast<TaskROPE*>(found->payload);
    }
  }
}

void TaskgRAT::Visit() { TaskgRATUpdate(this); }

TaskgRAT* ConstructTaskgRAT(void* memory, Actor* actor) { return new (memory) TaskgRAT(actor); }

void SetGratEntry(Actor* actor, int32_t value, int32_t slot) {
  if (actor == nullptr || actor->motionTaskList == nullptr) return;
  const bool set = slot >= 0 && slot < kRopeHoldSlots;
  const bool free = slot >= kRopeHoldFreeBase && slot < kRopeHoldFreeBase + kRopeHoldSlots;
  if (!set && !free) return;
  TaskgRAT* grat = nullptr;
  if (TaskBase* found = FindTaskByTag(actor->motionTaskList, kTaggRAT)) {
    grat = static_cast<TaskgRAT*>(found->payload);
  } else {
    ScopedThreadHeap heap(LastHeapIndex());
    grat = NewHeapObject<TaskgRAT>(actor);
    if (grat == nullptr) return;
    TaskAppend(actor->motionTaskList, grat);
  }
  if (free) {
    grat->hold[slot - kRopeHoldFreeBase] = kRopeHoldFree;
    EngineLog().debug(LOGLINE_LETS_POINT_GO({}, {}), actor->tableIndex, slot - kRopeHoldFreeBase);
  } else {
    grat->hold[slot] = uint8_t(value);
    // One saved action serves all six slots, so setting a slot also ties the holds already present
    // to the current action.
    grat->savedAction = grat->actor->actionId;
    EngineLog().debug(LOGLINE_HOLDS_POINT({}, {}, {}, "{}"), actor->tableIndex, slot, value,
                      grat->rope != nullptr ? LOGLINE_ON_THE_ROPES : "no ropes");
  }
}

void TaskgRATUpdate(TaskgRAT* task) {
  if (task == nullptr || task->rope == nullptr || task->actor == nullptr) return;
  if (GameModeWord == 1 && GetSharedFrameCount() == 0) return;
  Actor* actor = task->actor;
  if (task->savedAction != actor->actionId) {
    for (uint8_t& h : task->hold) h = kRopeHoldFree;
  }
  SkeletonModel* model = actor->skeletonModel;
  for (int32_t i = 0; i < kRopeHoldSlots; ++i) {
    uint8_t h = task->hold[i];
    if (h == kRopeHoldFree) continue;
    const int32_t point = task->bodyPoint[i];
    // A body point the skeleton does not have holds nothing.
    if (model == nullptr || model->worldMatrices == nullptr || point < 0 || point >= model->BoneCount())
      continue;
    Vector4 p{kRopeHoldOffsets[i][0], kRopeHoldOffsets[i][1], kRopeHoldOffsets[i][2], 1.0f};
    TransformVectorByTranspose(&p, model->worldMatrices[point]);
    const int32_t side = int32_t(FloatKernelF(p));
    // Taken before PlaceOnRingSide rewrites p.
    const float y = p.y;
    if (h == kRopeHoldByHeight) {
      h = LevelFromHeight(y);
      task->hold[i] = h;
    }
    // Stored bytes from 4 to 254 end here: the slot stays held but makes no contact.
    if (h > 2) continue;  // a level the ring does not have
    // Level 0 is the top rope and level 2 lies two spacings below it; a negative dy is a point
    // below its rope.
    const float dy = y - (RingTopRopeHeight - float(h) * kRopeLevelSpacing);
    PlaceOnRingSide(&p, -side);
    EngineLog().debug(LOGLINE_PRESSES_ROPE({}, {}) " {}", actor->tableIndex, int32_t(h), side);
    gRopeContactSink(task->rope, side, h, p.x, dy, ringHalfSize + p.z);
  }
}
