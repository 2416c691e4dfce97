#include "match/arena/stage/stage_motion.h"

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "match/arena/arena_data.h"
#include "match/arena/stage/stage_loaders.h"
#include "match/arena/stage/task_gstg.h"
#include "match/figures/figure_scene_data.h"
#include "match/motion/stage/stage_display_task.h"
#include "match/motion/stage/task_auem.h"

namespace {

// Entry `index` of the nested pack handed to the reader when it is not
// empty; the extracted block is freed either way.
template <typename Reader>
void ReadNestedEntry(const PachHandle* nested, int32_t index, Reader read) {
  uint8_t* data = PachExtractEntry(nested, index);
  const uint32_t size = data != nullptr ? PachEntryUnpackedSize(nested, index) : 0;
  if (size != 0) read(ByteView(data, size));
  if (data != nullptr) HeapFree(data, kAllocPlain);
}

// Runs `use` on the nested pack of the stage pack's entry with heap 12
// selected; nothing (and no heap switched) when the entry is missing.
template <typename Use>
void WithNestedPack(const PachHandle* stagePack, uint32_t key, Use use) {
  const int32_t index = PresentStageEntry(stagePack, key);
  if (index < 0) return;
  ScopedThreadHeap heap(kStageMotionHeapIndex);
  uint32_t size = 0;
  uint8_t* buffer = UnpackStageEntry(stagePack, index, &size);
  PachHandle nested;
  PachOpen(&nested, buffer, size, 0);
  use(buffer, size, &nested);
  if (buffer != nullptr) HeapFree(buffer, kAllocPlain);
  PachRelease(&nested);
}

}  // namespace

void LoadStageMotionTables(const PachHandle* stagePack, uint32_t key) {
  WithNestedPack(stagePack, key, [](uint8_t* buffer, uint32_t size, const PachHandle*) {
    TaskAUEM* driver = AuemSingleton;
    if (driver == nullptr) return;
    PachHandle tables;
    PachOpen(&tables, buffer, size, 0);
    ReadNestedEntry(&tables, 0, [driver](ByteView data) { LoadAuemSettings(driver, data); });
    for (int32_t i = 0; i < kStageMotionSlotCount; ++i)
      ReadNestedEntry(&tables, i + 1, [driver, i](ByteView data) { LoadAuemRangeTable(driver, i, data); });
    PachRelease(&tables);
  });
}

void CreateStageMotionObject(const PachHandle* stagePack, uint32_t key, TaskgSTG* stage) {
  WithNestedPack(stagePack, key, [stage](uint8_t*, uint32_t, const PachHandle* nested) {
    FigureSceneData* store = FigureSceneDataPtr;
    if (store == nullptr) return;
    LoadFigureSceneData(store, nested);
    // The nested handle does not outlive this call.
    store->loaderRecord.pack = nullptr;
    if (stage == nullptr || GetEntryA(store, 0) == nullptr) return;
    if (StageDisplayTask* task = CreateStageDisplayTask(stage)) stage->Append(task);
  });
}
