#include "match/motion/stage/stage_display_task.h"

#include <bit>
#include <cstring>

#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "match/figures/figure_scene_data.h"
#include "match/motion/motion_data.h"
#include "match/motion/stage/figure_task_sets.h"
#include "match/motion/stage/placement_table.h"
#include "match/motion/stage/point_groups.h"
#include "match/motion/stage/task_auem.h"

uint32_t FarPointPassEnabled = 0;

StageDisplayTask::StageDisplayTask(TaskBase* owner) : TaskC3DD(owner) {
  FigureSceneData* f = FigureSceneDataPtr;
  if (f != nullptr) {
    f->displayTask = this;
    if (f->placementTable != nullptr) PlaceInstanceGroups(this, *f->placementTable);
  }
  CreateTaskAUEM(this);
  PointGroupHalf& h = DrawnPointGroupHalf();
  for (int32_t k = 0; k < kPointGroups; ++k) h.counts[k] = 0;
  if (TaskACPS* acps = NewHeapObject<TaskACPS>(); acps != nullptr && owner != nullptr)
    TaskAppend(owner, acps);
  if (f != nullptr && f->pointTable != nullptr) {
    FillPointGroups(*f->pointTable);
    std::memset(h.states, 0, sizeof(h.states));
    for (int32_t k = 0; k < kPointGroups; ++k) {
      for (int32_t j = 0; j < h.counts[k]; ++j) {
        const size_t at = size_t(k) * kPointsPerGroup + size_t(j);
        // The far class is the distance classifier's; without it every
        // point starts in the near class.
        uint32_t state = h.states[at] | (kPointNearClass << kPointClassShift);
        if ((std::bit_cast<uint32_t>(h.positions[at].w) & kPointHidden) != 0) state |= kPointHidden;
        h.states[at] = state;
      }
    }
    for (int32_t i = 0; i < kStagePrimarySlots; ++i) {
      scaleMin[i] = kStageSlotScaleMin;
      scaleMax[i] = kStageSlotScaleMax;
    }
    for (int32_t k = 0; k < kPointGroups; ++k) {
      for (int32_t j = 0; j < h.counts[k]; ++j) h.scales[k * kPointsPerGroup + j] = PickSlotScale(this, k);
    }
  }
  BuildFigureTaskSets(this, owner, h.counts);
  FarPointPassEnabled = 1;
  if (gGameRoot != nullptr && GetGameRootPart()->sharedFrameMode != 0) FarPointPassEnabled = 0;
  useRotatedState = 1;
  PointGroupHalf& other = CulledPointGroupHalf();
  std::memcpy(other.levels, h.levels, sizeof(h.levels));
  std::memcpy(other.states, h.states, sizeof(h.states));
  C3ddJobPart::enabled = 0;
}

void StageDisplayTask::UpdateRun() {
  AimInstanceGroups(this);
  for (ElementSetRecord* g : slots) {
    if (g != nullptr) g->Update(this);
  }
}

StageDisplayTask* CreateStageDisplayTask(TaskBase* owner) {
  ScopedThreadHeap heap(uint32_t(HeapIndex12()));
  return NewHeapObject<StageDisplayTask>(owner);
}
