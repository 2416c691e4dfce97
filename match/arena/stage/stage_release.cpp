/*
 * Creates and destroys the figure scene store, frees the ring's models and steps through the
 * release of the scene's global objects. The store is reached through a shared global, and a
 * second private pointer records whether this code made it, so creation and destruction leave
 * another installer's store alone. The sequencer does its real work in the first step; the other
 * three only advance the sequence.
 */
#include "match/arena/stage/stage_release.h"

#include "engine/boot/facade_objects.h"
#include "engine/core/engine_heap.h"
#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/mutex_record.h"
#include "engine/core/thread_heap.h"
#include "match/arena/bout/arena_objects.h"
#include "match/arena/stage/stage_loaders.h"
#include "match/figures/figure_scene_data.h"
#include "match/ring/stage_part_table.h"
#include "match/tasks/scene_object_manager.h"
#include "render/render_support.h"

ArenaOwnedObject* gSceneObjectA = nullptr;
ArenaOwnedObject* gSceneObjectB = nullptr;

namespace {
// The store this module made (a store someone else installed is theirs).
FigureSceneData* gOwnSceneStore = nullptr;
}  // namespace

void CreateSceneStore() {
  // A store already installed is kept: replacing it would lose it.
  if (FigureSceneDataPtr != nullptr) return;
  void* memory = AllocHeapBlock(uint32_t(sizeof(FigureSceneData)), kAllocObject);
  // A failed allocation leaves both pointers null, which the later calls take as no store.
  FigureSceneDataPtr = memory != nullptr ? ConstructFigureSceneData(memory) : nullptr;
  gOwnSceneStore = FigureSceneDataPtr;
}

void DestroySceneStore() {
  FigureSceneData* store = FigureSceneDataPtr;
  if (store == nullptr || store != gOwnSceneStore) return;
  gOwnSceneStore = nullptr;
  DestroyFigureMeshes(store);
  // The store was built in a raw heap block, so its destructor is called by hand and the block is
  // returned with the allocation kind it was taken with.
  store->~FigureSceneData();
  HeapFree(store, kAllocObject);
  FigureSceneDataPtr = nullptr;
}

void RestartSceneStoreBuild() {
  FigureSceneData* store = FigureSceneDataPtr;
  if (store == nullptr) return;
  // Both words change under the lock, so code holding it sees either the old build state or the
  // full restart.
  MutexRecordLock lock(&store->figureLock);
  store->skinState = 0;
  store->refreshBuildDone = 0;
}

void ReleaseRingPartHolderChildren() {
  StagePartTable* t = stagePartTable;
  if (t == nullptr) return;
  // Ten places go to the projected and side models, the cover and the ring (4 + 4 + 1 + 1),
  // leaving 20 for the corners and both rope arrays; longer arrays need more room here.
  StageModel* order[30];
  int32_t n = 0;
  for (int32_t k : {0, 3, 2, 1}) order[n++] = t->projectedModels[k];
  for (int32_t k : {1, 0, 3, 2}) order[n++] = t->sideModels[k];
  order[n++] = t->coverModel;
  order[n++] = t->ringModel;
  for (StageModel* corner : t->cornerModels) order[n++] = corner;
  for (StageModel* rope : t->ropeModels) order[n++] = rope;
  for (StageModel* rope : t->altRopeModels) order[n++] = rope;
  for (int32_t i = 0; i < n; ++i) ReleaseRingChild(order[i]);
}

ReleaseSequencer::ReleaseSequencer(HandlerGroup group) : LoadStepSequence(group) {}
ReleaseSequencer::~ReleaseSequencer() = default;
int32_t ReleaseSequencer::RunFirstStep() { return ReleaseStageGlobals(this); }
int32_t ReleaseSequencer::RunSecondStep() { return AdvanceReleasePhase(this); }
int32_t ReleaseSequencer::RunThirdStep() { return AdvanceReleasePhase(this); }
int32_t ReleaseSequencer::RunFourthStep() { return AdvanceReleasePhase(this); }

ReleaseSequencer* ConstructReleaseSequencer(void* storage, HandlerGroup group) {
  return storage != nullptr ? new (storage) ReleaseSequencer(group) : nullptr;
}

ReleaseSequencer* DeleteReleaseSequencer(ReleaseSequencer* sequencer, uint32_t flags) {
  return DeleteHeapObject(sequencer, flags);
}

int32_t ReleaseStageGlobals(ReleaseSequencer* sequencer) {
  DeleteHeapObjectAndClear(gSceneObjectA);
  if (DisplayEffect* effect = gDisplayEffect; effect != nullptr && effect->active != 0)
    RunDisplayEffect(effect);
  DeleteHeapObjectAndClear(gSceneObjectB);
  DeleteHeapObjectAndClear(gSceneObjectManager);
  ReleaseFacadeObjectA();
  if (GlobalTaskListHolder* holder = GlobalTaskList; holder != nullptr && holder->first != nullptr) {
    DeleteTask(holder->first, 1);
    holder->first = nullptr;
  }
  // Without a sequencer the globals are still released and only the advance is skipped.
  if (sequencer != nullptr) {
    ScopedThreadHeap heap(0);
    AdvanceStep(sequencer);
  }
  return 1;
}

int32_t AdvanceReleasePhase(ReleaseSequencer* sequencer) {
  if (sequencer != nullptr) AdvanceStep(sequencer);
  return 1;
}
