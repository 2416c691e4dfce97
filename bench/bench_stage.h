// The collision side of a benchmark scene: the game's task list with its
// root, the collision pass ('RCTL') and a stage of static regions cut into
// the arena's bands, each installed where the game looks for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/global_task_list.h"
#include "engine/core/task_list.h"
#include "match/collision/stage_collision.h"
#include "match/collision/task_rctl.h"
#include "match/collision/task_trip.h"
#include "tools/fixtures/trip_data_writer.h"

namespace bench_support {

struct BenchStage {
  // The task list and the collision pass.
  void InstallTaskList() {
    holder.first = &root;
    GlobalTaskList = &holder;
    CreateTaskRCTL();
    rctl = GetTaskRCTL();
  }
  // The stage of the regions of `specs` (region k at index k), band b
  // the one `bandOf(b)` gives.
  template <typename BandOf>
  void InstallStage(const std::vector<fixtures::TripRegionSpec>& specs, BandOf bandOf) {
    indices.resize(specs.size());
    for (size_t k = 0; k < specs.size(); ++k) indices[k] = uint16_t(k);
    const std::vector<uint8_t> data = fixtures::WriteTripShapeData(specs);
    regions = NewTaskTRIP(data.data(), uint32_t(data.size()));
    for (int b = 0; b < kArenaBands; ++b) bands[b] = bandOf(b);
    stage.bands = bands;
    stage.indexArray = indices.data();
    stage.indexCount = uint32_t(indices.size());
    stage.staticRegions = regions;
    gArenaCollision = &stage;
  }

  GlobalTaskListHolder holder;
  TaskBase root{0u};
  TaskRCTL* rctl = nullptr;
  TaskTRIP* regions = nullptr;
  std::vector<uint16_t> indices;
  ArenaBand bands[kArenaBands];
  ArenaCollision stage;
};

}  // namespace bench_support
