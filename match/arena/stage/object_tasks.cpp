#include "match/arena/stage/object_tasks.h"

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/files/pach.h"
#include "match/arena/arena_data.h"
#include "match/arena/stage/shared_data.h"
#include "match/arena/stage/stage_node_ports.h"
#include "match/arena/stage/task_gstg.h"
#include "match/fighter/keyed_tables.h"
#include "match/stage/stage_collections.h"
#include "match/tasks/task_objm.h"

namespace {

constexpr uint32_t kObjectRecordsKey = 30001;
constexpr int32_t kObjectRecordsSlot = 2;
constexpr uint32_t kObjmStageMode = 2;

void SetNodeEnabled(ModelRenderNode* node, uint32_t value) {
  if (node != nullptr && gStageNodePorts.setEnabled != nullptr) gStageNodePorts.setEnabled(node, value);
}

void SetNodeEnabled(RenderNodeB* node, uint32_t value) {
  if (node != nullptr && gStageNodePorts.setDataEnabled != nullptr)
    gStageNodePorts.setDataEnabled(node, value);
}

}  // namespace

void BuildObjectModelTasks(TaskgSTG* stage, const PachHandle* pack) {
  if (stage == nullptr || pack == nullptr) return;
  int32_t index = PachFindEntry(pack, kObjectRecordsKey);
  if (index < 0 || PachEntryData(pack, index) == nullptr) return;
  uint32_t size = PachEntryUnpackedSize(pack, index);
  auto* records = static_cast<uint8_t*>(AllocHeapBlock(size != 0 ? size : 16, kAllocArray));
  if (records == nullptr) return;
  std::memset(records, 0, size);
  if (size != 0) PachUnpackEntry(pack, records, index, size);
  if (gFillSkmySbmyRecord != nullptr) gFillSkmySbmyRecord(records);
  // The stage's records replace the slot's (freed here: the stage owns
  // them). Without a shared data holder the stage keeps them itself: the
  // animators it accepts below read them for as long as the stage lives.
  if (gSharedDataHolder != nullptr) {
    if (gSharedDataHolder->slots[kObjectRecordsSlot] != nullptr)
      HeapFree(gSharedDataHolder->slots[kObjectRecordsSlot], kAllocArray);
    gSharedDataHolder->slots[kObjectRecordsSlot] = records;
  } else {
    if (stage->ownObjectRecords != nullptr) HeapFree(stage->ownObjectRecords, kAllocArray);
    stage->ownObjectRecords = records;
  }
  // The stage data object: a bank of track records over the records.
  stage->stageDataBank = MotionBank{};
  stage->stageData.banks[0] = nullptr;
  if (FillSkmySbmyRecord(&stage->stageDataBank, ByteView(records, size)))
    stage->stageData.banks[0] = &stage->stageDataBank;
  gStageDataHolder = &stage->stageData;
  for (int32_t k = 0; k < kStageObjectCount; ++k) {
    ModelRenderNode* node = stage->nodeA[k];
    uint16_t key = stage->partRecords[k].objectParam;
    if (node == nullptr || key == 0) continue;
    SetNodeEnabled(node, 0);
    SetNodeEnabled(stage->nodeB[k], 0);
    // The stage data object accepts the ids it holds a track of (a provider
    // installed by the records' owner answers instead).
    const int32_t accepted = gTestRecordThroughA != nullptr
                                 ? gTestRecordThroughA(records, key, 0, 0)
                                 : TestRecordThroughA(&stage->stageData, key, 0, 0);
    if (accepted == 0) continue;
    if (TaskOBJM* task = NewHeapObject<TaskOBJM>(key, 0u, 0u, node)) {
      task->modeWord = kObjmStageMode;
      stage->Append(task);
    }
    SetNodeEnabled(node, 1);
    SetNodeEnabled(stage->nodeB[k], 1);
  }
}

void BuildObjectBodyTasks(TaskgSTG* stage) {
  if (stage == nullptr) return;
  for (int32_t k = 0; k < kStageObjectCount; ++k) {
    ModelRenderNode* node = stage->nodeA[k];
    if (node == nullptr || !(stage->partRecords[k].flagsB & 0x01)) continue;
    if (TaskOBJB* task = NewHeapObject<TaskOBJB>(node, stage->partRecords[k].objectParam != 0 ? 1u : 0u))
      stage->Append(task);
  }
}
