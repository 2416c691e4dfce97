/*
 * Turns a stage number into a built arena. LoadStageResource formats the file name and starts the
 * load; HandleData passes the delivered bytes to CreateStage, which opens them as a pack, makes
 * the stage root on the stage heap, runs BuildArena and then publishes the root in ArenaObject.
 * AfterData clears the loader's pending mark whether or not a stage came out. The build order
 * matters, because later steps read what earlier ones put into the stage and the node-tree
 * globals.
 */
#include "match/arena/stage/stage_builder.h"

#include <cstdio>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/file_system.h"
#include "engine/files/pach.h"
#include "match/arena/arena_data.h"
#include "match/arena/stage/arena_parts.h"
#include "match/arena/stage/node_tree_holder.h"
#include "match/arena/stage/object_tasks.h"
#include "match/arena/stage/stage_bloom.h"
#include "match/arena/stage/stage_crowd.h"
#include "match/arena/stage/stage_draw_list.h"
#include "match/arena/stage/stage_layout.h"
#include "match/arena/stage/stage_loaders.h"
#include "match/arena/stage/stage_motion.h"
#include "match/arena/stage/task_cmvb.h"
#include "match/arena/stage/task_csac.h"
#include "match/arena/stage/task_gstg.h"
#include "match/arena/stage/task_spds.h"
#include "render/renderer.h"

StageBuildPorts gStageBuildPorts;
BootRegistryObject* gBootRegistryObject = nullptr;

namespace {

// A part whose allocation failed arrives as null and is skipped, so the stage is built without it
// and the build goes on.
template <typename T>
void AppendPart(TaskgSTG* stage, T* part) {
  if (part != nullptr) stage->Append(part);
}

// The spot map creates its texture and target: under the graphics-device
// lock, taken here unless the caller holds it.
TaskSPDS* NewSpotMapTask() {
  Renderer* renderer = gRenderer.load();
  // The decision is kept so that the release below matches it: a lock the caller already held
  // stays held, and without a renderer or device no lock is taken.
  const bool take =
      renderer != nullptr && GetGraphicsDevice(renderer) != nullptr && !OwnsGraphicsDevice(renderer);
  if (take) AcquireGraphicsDevice(renderer);
  TaskSPDS* task = NewHeapObject<TaskSPDS>();
  if (take) ReleaseGraphicsDevice(renderer);
  return task;
}

}  // namespace

StageResource::StageResource(const uint32_t paramRecord[4], uint32_t stageNumber, uint32_t wordB,
                             uint32_t wordC)
    : stageNumber(stageNumber), wordB(wordB), wordC(wordC) {
  if (paramRecord != nullptr) BootRegistryEntrySet(this, paramRecord);
}

void BootRegistryEntrySet(StageResource* resource, const uint32_t record[4]) { SetConfig(resource, record); }

void BootRegistryName(StageResource* resource, const char* name) {
  if (resource == nullptr || name == nullptr) return;
  // The stored copy is cut to 16 characters and a terminator, but the load uses the full name: a
  // 20-character name is kept as its first 16 while LoadFile gets all 20.
  std::snprintf(resource->registryName, sizeof resource->registryName, "%s", name);
  LoadFile(resource, name);
}

void ClearStepWord(BootRegistryObject* object) {
  if (object != nullptr) object->head = 0;
}

void ClearRegistryHead() { ClearStepWord(gBootRegistryObject); }

// The resource owns paramBlock, so the address that CreateStage puts into the stage's creation
// words is good only while this resource lives.
StageResource::~StageResource() {
  ResourceHandleDestroy(this);
  if (paramBlock != nullptr) HeapFree(paramBlock, kAllocArray);
  paramBlock = nullptr;
}

// An empty delivery is logged and ends here, so CreateStage is not run and ArenaObject keeps its
// value.
void StageResource::HandleData(uint8_t* buffer, uint32_t size) {
  if (buffer == nullptr || size == 0) {
    EngineLog().error("stage: the file \"{}\" of stage {}" LOGLINE_FILE_NOT_READ "; no stage is built",
                      registryName, stageNumber);
    return;
  }
  CreateStage(this, buffer, size);
}

void StageResource::AfterData() {
  // The stage loader waits for this mark, also after a failed read or build.
  if (gStageBuildPorts.clearStagePending != nullptr) gStageBuildPorts.clearStagePending();
}

// A name too long for the capacity is cut and still terminated, as snprintf does for a non-zero
// capacity.
void FormatStageFileName(char* destination, uint32_t capacity, int32_t number) {
  std::snprintf(destination, capacity, kStageFileFormat, number);
}

int32_t StageFileExists(int32_t number) {
  // The range test comes first, so a negative number is answered 0 without formatting a name or a
  // lookup.
  if (number < 0 || number >= kStageNumberLimit) return 0;
  char name[64];
  FormatStageFileName(name, sizeof name, number);
  return LookupFileByName(name, nullptr) != 0 ? 1 : 0;
}

void LoadStageResource(StageResource* resource) {
  if (resource == nullptr) return;
  char name[64];
  FormatStageFileName(name, sizeof name, int32_t(resource->stageNumber));
  EngineLog().info(LOGLINE_STAGE_LOADS({}, {}), resource->stageNumber, name);
  BootRegistryName(resource, name);
}

void CreateNodeTreeHolderA() {
  NodeTreeHolder* holder = NewHeapObject<NodeTreeHolder>();
  // Cleared before the new holder is set up, so a failed allocation leaves null here and not the
  // address of an earlier holder.
  gNodeTreeHolderA = nullptr;
  if (holder != nullptr) InitNodeTreeHolderA(holder);
}

void CreateNodeTreeHolderB() {
  NodeTreeHolder* holder = NewHeapObject<NodeTreeHolder>();
  gNodeTreeHolderB = nullptr;
  if (holder != nullptr) InitNodeTreeHolderB(holder);
}

void AttachCmvbTask(TaskgSTG* stage) { AppendPart(stage, NewHeapObject<TaskCMVB>()); }

// No step reports failure to this function: a missing or malformed entry costs the stage that one
// setting or part, and the remaining steps still run.
void BuildArena(TaskgSTG* stage, const PachHandle* pack) {
  ResetStageTables(stage);
  LoadStageConfigText(stage, pack);
  LoadStageRegistry(stage, pack);
  LoadStageCrowdSetting(stage, pack);
  LoadStageBloomSetting(stage, pack);
  LoadStageTextures(stage, pack);
  CreateNodeTreeHolderA();
  // The global is read again after its creation step and may be null here if the holder could not
  // be allocated.
  LoadNodeTreeHolder(gNodeTreeHolderA, pack);
  CreateNodeTreeHolderB();
  LoadNodeTreeHolder(gNodeTreeHolderB, pack);
  LoadStageExtraTextures(stage, pack);
  LoadPartRecords(stage, pack);
  AttachCmvbTask(stage);
  LoadPartSwitchTable(stage, pack);
  BuildArenaParts(stage, pack);
  BuildObjectModelTasks(stage, pack);
  BuildObjectBodyTasks(stage);
  LoadStageSpecialModels(stage, pack);
  CreateStageMotionObject(pack, kStageMotionObjectKey, stage);
  LoadStageMotionTables(pack, kStageMotionTablesKey);
  // The draw lists pick their objects while being constructed, from the stage's nodes and part
  // records, so they must come after the steps that fill those. An object whose node appears later
  // is missed until CollectStageObjects runs again.
  AppendPart(stage,
             ConstructTaskGeneralDrawList(AllocHeapBlock(sizeof(TaskGeneralDrawList), kAllocObject), stage));
  AppendPart(stage, ConstructTaskSDTR(AllocHeapBlock(sizeof(TaskSDTR), kAllocObject), stage));
  AppendPart(stage, ConstructTaskSDTA(AllocHeapBlock(sizeof(TaskSDTA), kAllocObject), stage));
  AppendPart(stage, ConstructTaskCSDP(AllocHeapBlock(sizeof(TaskCSDP), kAllocObject), stage));
  AppendPart(stage, ConstructTaskSDPC(AllocHeapBlock(sizeof(TaskSDPC), kAllocObject), stage));
  AppendPart(stage, NewSpotMapTask());
  AppendPart(stage, NewHeapObject<TaskCSAC>(stage));
  // Whoever finds the stage through ArenaObject finds updating and drawing both off, and has to
  // switch on each of them.
  SetStageUpdateEnabled(stage, 0);
  SetStageDrawEnabled(stage, 0);
}

void CreateStage(StageResource* resource, const uint8_t* data, uint32_t size) {
  PachHandle pack;
  PachOpen(&pack, data, size, 0);
  {
    // Build allocations made through the thread's heap go to the stage heap; the scope closes
    // before the pack is released, which puts the caller's heap back.
    ScopedThreadHeap heap(kStageHeapIndex);
    const uintptr_t params[3] = {
        kStageCreationFixedWords[0], kStageCreationFixedWords[1],
        uint32_t(reinterpret_cast<uintptr_t>(resource != nullptr ? resource->paramBlock : nullptr))};
    // Without a resource the stage gets number 0 and a zero parameter word.
    TaskgSTG* stage = NewHeapObject<TaskgSTG>(resource != nullptr ? resource->stageNumber : 0u, params);
    // Without a root nothing is built and no stage is published.
    if (stage != nullptr) {
      // The size is in place before the first build step runs; without a block it keeps the value
      // the constructor gave it.
      if (resource != nullptr && resource->paramBlock != nullptr)
        stage->creationParamSize = resource->paramBlockSize;
      BuildArena(stage, &pack);
      // Stored after BuildArena returns, so another thread reading ArenaObject does not meet a
      // half-built stage.
      ArenaObject.store(stage);
    }
  }
  PachRelease(&pack);
}
