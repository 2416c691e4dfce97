/*
 * Builds the task containers of the display figures and enters them in the scene data's figure
 * table. BuildFigureTaskSets walks the primary figures and then the secondary ones, which follow
 * them in the table; BuildFigureTaskSet makes one container with its motion tasks, and the caller
 * fills in the figure's numbers and motion control.
 */
#include "match/motion/stage/figure_task_sets.h"

#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "match/events/task_s4at.h"
#include "match/fighter/task_sara.h"
#include "match/figures/figure_data.h"
#include "match/figures/figure_scene_data.h"
#include "match/figures/task_cmad.h"
#include "match/motion/stage/task_c3dd.h"
#include "match/motion/task_cmmd.h"
#include "match/motion/task_mctl.h"
#include "match/motion/task_modt.h"
#include "match/motion/task_moho.h"
#include "match/task_tags.h"

namespace {

void Add(TaskCMAD* container, TaskBase* task) {
  if (task != nullptr) TaskAppend(container, task);
}

}  // namespace

TaskCMAD* BuildFigureTaskSet(int32_t, void* entry, TaskC3DD*) {
  auto* model = static_cast<SkeletonModel*>(entry);
  TaskCMAD* container = NewHeapObject<TaskCMAD>(model);
  // Only a missing container ends the build. A later task that cannot be allocated is left out and
  // the container is still returned.
  if (container == nullptr) return nullptr;
  Add(container, NewHeapObject<TaskCMMD>(model));
  if (void* memory = AllocHeapBlock(sizeof(TaskMCTL), kAllocObject)) {
    Add(container, ConstructTaskMCTLForActor(memory, container, container));
  }
  if (void* memory = AllocHeapBlock(sizeof(TaskMoDt), kAllocObject)) {
    Add(container, ConstructTaskMoDt(memory, container, nullptr));
  }
  if (void* memory = AllocHeapBlock(sizeof(TaskMoHo), kAllocObject)) {
    Add(container, ConstructTaskMoHo(memory, container, kFigureMoHoJoints, kFigureMoHoMode));
  }
  if (void* memory = AllocHeapBlock(sizeof(ActorScriptTask), kAllocObject)) {
    Add(container, ConstructS4atFor(memory, container));
  }
  return container;
}

void BuildFigureTaskSets(TaskC3DD* display, TaskBase* owner, const int32_t* pointCounts) {
  FigureSceneData* data = FigureSceneDataPtr;
  if (data == nullptr || owner == nullptr || display == nullptr) return;
  // Set before any figure is built, so that the allocations below are made with the motion heap
  // selected for this thread until the function returns.
  ScopedThreadHeap heap{uint32_t(MotionHeapIndex())};
  if (GetEntryA(data, 0) != nullptr) {
    for (int32_t i = 0; i < kPrimaryFigureCount; ++i) {
      ElementSetRecord* g = display->slots[i];
      if (g == nullptr) continue;
      int32_t n = int32_t(g->entryCount);
      // The count only decides whether the figure is built. With an entryCount of 0 and
      // pointCounts[i] of 12 it is built; with 0 and no pointCounts it is skipped.
      if (n == 0 && pointCounts != nullptr) n = pointCounts[i];
      if (n == 0) continue;
      TaskCMAD* c = BuildFigureTaskSet(i, GetEntryA(data, i), display);
      if (c == nullptr) continue;
      // The lookup works only after BuildFigureTaskSet has appended the control task to the
      // container.
      c->motionControl = GetTaskMCTL(c);
      c->actionId = kFigurePlainActionId;
      c->figureIndex = i;
      c->figureNumber = i;
      c->figureFlag = 1;
      data->figures[i] = c;
    }
  }
  if (GetSecondaryFigureEntry(data, 0) != nullptr) {
    for (int32_t i = 0; i < kSecondaryFigureCount; ++i) {
      void* entry = GetSecondaryFigureEntry(data, i);
      if (entry == nullptr) continue;
      TaskCMAD* c = BuildFigureTaskSet(i + kPrimaryFigureCount, entry, display);
      if (c == nullptr) continue;
      // The TaskSARA made next takes its joints from this task, so the lookup has to come first;
      // without the task it gets null.
      TaskMoHo* moho = GetTaskMoHo(c);
      Add(c, NewHeapObject<TaskSARA>(c, moho != nullptr ? moho->joints : nullptr));
      c->motionControl = GetTaskMCTL(c);
      c->figureNumber = i + kPrimaryFigureCount;
      c->actionId = kFigurePlainActionId;
      c->figureFlag = 1;
      // Secondary figures are stored behind the primary ones: i = 1 lands at kPrimaryFigureCount +
      // 1, the same value as its figureNumber.
      data->figures[kPrimaryFigureCount + i] = c;
    }
  }
}
