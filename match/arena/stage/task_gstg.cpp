#include "match/arena/stage/task_gstg.h"

#include <cstring>
#include <optional>

#include "engine/core/dispatcher.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/math/angles.h"
#include "match/arena/bout/arena_objects.h"
#include "match/arena/bout/task_ggsf.h"
#include "match/arena/bout/task_stfl.h"
#include "match/arena/stage/node_tree_holder.h"
#include "match/arena/stage/part_object.h"
#include "match/arena/stage/part_registry.h"
#include "match/arena/stage/shared_data.h"
#include "match/arena/stage/stage_bloom.h"
#include "match/arena/stage/stage_crowd.h"
#include "match/arena/stage/stage_globals.h"
#include "match/arena/stage/stage_loaders.h"
#include "match/arena/stage/stage_node_ports.h"
#include "match/arena/stage/stage_part.h"
#include "match/arena/stage/stage_ports.h"
#include "match/arena/stage/stage_release.h"
#include "match/arena/stage/task_csac.h"
#include "match/fighter/record_ops.h"
#include "match/light_set_registry.h"
#include "match/motion/stage/task_c3dd.h"
#include "match/ring/ring_services.h"
#include "match/ring/stage_part_table.h"
#include "match/ring/task_ring.h"
#include "match/ring/task_rope.h"
#include "match/stage/stage_collections.h"
#include "match/task_tags.h"
#include "match/tasks/stage_anim_object.h"
#include "match/view/part_tree_list.h"
#include "render/context/render_interface.h"
#include "render/passes/node/model_render_node.h"
#include "render/renderer.h"
#include "render/resources/graphics_resource.h"
#include "render/scene/render_node_b.h"
#include "render/services/stage_config.h"
#include "render/services/stage_tables.h"
#include "render/views/render_settings_words.h"
#include "render/views/view_camera.h"

std::atomic<TaskgSTG*> ArenaObject{nullptr};
StageSwitches gStageSwitches;
StagePorts gStagePorts;
StageNodePorts gStageNodePorts;
StageFrameAdapter* gRingFrameTask = nullptr;

namespace {

constexpr uint32_t kTagStageDisplay = FourCC("C3DD");

TaskgSTG* StageOf(StageFramePart* part) { return static_cast<TaskgSTG*>(part); }

// The payload of the stage part with the tag, or null.
void* FindStagePart(TaskgSTG* stage, uint32_t tag) {
  TaskBase* member = FindTaskByTag(stage, tag);
  return member != nullptr ? member->payload : nullptr;
}

TaskBase* FindStageMember(TaskgSTG* stage, uint32_t tag) {
  TaskBase* member = FindTaskByTag(stage, tag);
  return member != nullptr && member->payload != nullptr ? member : nullptr;
}

// Takes a handler out of the dispatcher now; its destructor then only
// looks for it in the thread queues (where a handler not yet moved to the
// dispatcher still waits).
void LeaveDispatcher(FrameHandler* handler) {
  if (handler->registered.exchange(0) != 0) RemoveFrameHandler(gEventDispatcher, handler->group, handler);
}
void LeaveDispatcher(JobHandler* handler) {
  if (handler->registered.exchange(0) != 0) RemoveJobHandler(gEventDispatcher, handler->group, handler);
}

bool IsAllowedStageTag(uint32_t tag) {
  for (uint32_t allowed : kStageAllowedTags)
    if (allowed == tag) return true;
  return false;
}

}  // namespace

void StageFramePart::Run() {
  TaskgSTG* stage = StageOf(this);
  // The 'LkCl' task's own list is emptied once per frame (not the stage's
  // list, of which the task itself is a member).
  if (auto* lkcl = PayloadOf<TaskLkCl>(stage->lkclTask); lkcl != nullptr && lkcl->childList != nullptr)
    UnlinkWholeTaskList(lkcl->childList);
  StageRootFrameStep(stage);
  RefreshNodeTreeHolderA(gNodeTreeHolderA);
  RefreshNodeTreeHolderB(gNodeTreeHolderB);
  // The stage's light for the match's key goes to the shadow maps' service.
  ApplyCurrentStageLight();
}

TaskgSTG::TaskgSTG(uint32_t stageNumber, const uintptr_t params[3])
    : SerialHandler(1), TaskBase(kTaggSTG), stageNumber(stageNumber) {
  for (int i = 0; i < 3; ++i) creationParams[i] = params != nullptr ? params[i] : 0;
  payload = this;
  CreateStagePartRegistry();
  ReserveTargets(gPartRegistry, kPartRegistrySize);
  CreateSceneStore();
}

TaskgSTG::~TaskgSTG() {
  // The sound code stops reading the stage's crowd setting.
  UnlinkStageCrowdSetting(this);
  // The hall's glow goes with it.
  UnloadStageBloomSetting(this);
  // The collision pass stops reading the stage's regions first.
  if (gArenaCollision == &collision) gArenaCollision = nullptr;
  // The stage and its parts are switched off and the root's handlers leave
  // the dispatcher before anything they use goes.
  SetStageUpdateEnabled(this, 0);
  SetStageDrawEnabled(this, 0);
  LeaveDispatcher(static_cast<StageFramePart*>(this));
  LeaveDispatcher(static_cast<StageJobPart*>(this));
  ScopedThreadHeap heap(kStageHeapIndex);
  DestroySceneStore();
  DestroyStagePartRegistry();
  DeleteHeapObjectAndClear(configObject);
  for (StageAnimObject*& object : objectTable) {
    DeleteHeapObjectAndClear(object);
  }
  for (GraphicsResource** textures : {&stageTextures, &reservedTextures, &extraTextures}) {
    if (*textures != nullptr) GraphicsResourceDelete(*textures, 1);
    *textures = nullptr;
  }
  for (int32_t h = 0; h < kStageObjectCount; ++h) {
    DeleteHeapObjectAndClear(nodeA[h]);
    if (nodeB[h] != nullptr) RenderNodeBDelete(nodeB[h], 1);
    nodeB[h] = nullptr;
    for (PartTreeList** link : {&linkA[h], &linkB[h]}) {
      if (*link != nullptr) DeletePartTreeList(*link, 1);
      *link = nullptr;
    }
  }
  DeleteStageNodePair(&auxNodeA, &auxNodeB);
  DeleteStageNodePair(&specialNodeA, &specialNodeB);
  // The key registry's light sets and records go with the stage.
  LockedPoolReset(gLightSetRegistry);
  // The thread's resource reference may name one of the stage's textures.
  SetThreadRenderRef(HandleRef{0, nullptr});
  ReleaseRingPartHolderChildren();
  if (stagePartTable != nullptr) DeleteStagePartTable(stagePartTable, 1);
  for (int32_t k = 0; k < kStageTripSlots; ++k) {
    if (tripIndexData[k] != nullptr) HeapFree(tripIndexData[k], kAllocArray);
    tripIndexData[k] = nullptr;
    tripIndexDataB[k] = nullptr;  // pointed into the data just freed
    tripIndexBytes[k] = 0;
  }
  // The object records the stage published in the shared data's slot 2,
  // and the stage data object over them.
  if (gStageDataHolder == &stageData) gStageDataHolder = nullptr;
  stageData.banks[0] = nullptr;
  stageDataBank = MotionBank{};
  if (gSharedDataHolder != nullptr && gSharedDataHolder->slots[2] != nullptr) {
    HeapFree(gSharedDataHolder->slots[2], kAllocArray);
    gSharedDataHolder->slots[2] = nullptr;
  }
  if (ownObjectRecords != nullptr) HeapFree(ownObjectRecords, kAllocArray);
  ownObjectRecords = nullptr;
  if (partObjects != nullptr) {
    for (int32_t k = kStageObjectCount - 1; k >= 0; --k) ReleasePartObject(&partObjects[k]);
    HeapFree(partObjects, kAllocArray);
    partObjects = nullptr;
  }
  for (NodeTreeHolder** global : {&gNodeTreeHolderA, &gNodeTreeHolderB}) {
    NodeTreeHolder* holder = *global;
    if (holder == nullptr) continue;
    if (global == &gNodeTreeHolderA)
      DestroyNodeTreeHolderA(holder);
    else
      DestroyNodeTreeHolderB(holder);
    DeleteHeapObject(holder, 1);
  }
  DestroyStageWordBlock();
  if (partSwitchTable != nullptr) HeapFree(partSwitchTable, kAllocArray);
  partSwitchTable = nullptr;
  partSwitchCount = 0;
  // The task member (every appended part with it), the job and frame
  // handlers and the serial handler go with the bases.
}

void TaskgSTG::Append(TaskBase* task) {
  if (task == nullptr) return;
  if (!IsAllowedStageTag(task->tag)) {
    // A refused part would outlive the stage while still running: it is
    // logged and deleted instead.
    EngineLog().warn("Stage root refused a task tagged {:08x}; deleted", task->tag);
    DeleteTask(task, 1);
    return;
  }
  TaskAppend(this, task);
}

void TaskgSTG::Restart() {
  ScopedThreadHeap heap(kStageHeapIndex);
  GetOrCreateTaskgGsf(GetTaskSTFL());
  // The ring part holder's restart: the ring module's stage globals.
  if (stagePartTable != nullptr) ResetStagePartGlobals();
  for (uint32_t tag : {FourCC("ROPE"), FourCC("RING"), kTagStageDisplay})
    if (TaskBase* member = FindStageMember(this, tag)) member->Restart();
  for (StageAnimObject* object : objectTable) ResetAnimObject(object);
  // ConstructRingFrameTask, when its global is empty.
  if (gRingFrameTask == nullptr) gRingFrameTask = NewHeapObject<StageFrameAdapter>();
}

void TaskgSTG::Release() {
  // The ring part holder's release callback does nothing.
  if (gRingFrameTask != nullptr) DeleteStageFrameAdapter(gRingFrameTask, 1);
  gRingFrameTask = nullptr;
  for (StageAnimObject* object : objectTable) ResetAnimObject(object);
}

TaskgSTG* DeleteTaskgSTG(TaskgSTG* stage, uint32_t flags) { return DeleteHeapObject(stage, flags); }

// The ring and the ropes are found as members of their own classes (a
// member of another class under their tags is left alone).
void SetStageDrawEnabled(TaskgSTG* stage, uint32_t value) {
  if (stage == nullptr) return;
  static_cast<StageJobPart*>(stage)->enabled = value;
  if (auto* rope = dynamic_cast<TaskROPE*>(FindTaskByTag(stage, FourCC("ROPE"))))
    SetRopeDrawEnabled(rope, value);
  if (auto* ring = dynamic_cast<TaskRING*>(FindTaskByTag(stage, FourCC("RING"))))
    SetRingDrawEnabled(ring, value);
  if (auto* c3dd = static_cast<TaskC3DD*>(FindStagePart(stage, kTagStageDisplay)))
    static_cast<C3ddJobPart*>(c3dd)->enabled = value;
  for (uint32_t tag : {FourCC("SDL0"), FourCC("SDTA"), FourCC("SDTR"), FourCC("CSDP"), FourCC("SDPC")})
    if (TaskBase* member = FindStageMember(stage, tag)) SetStagePartEnabled(member, value);
  if (gPartRegistry != nullptr) gPartRegistry->enabled = value;
  for (uint32_t tag : {FourCC("SPDS"), FourCC("CSAC")})
    if (TaskBase* member = FindStageMember(stage, tag)) SetStagePartEnabled(member, value);
  for (StageAnimObject* object : stage->objectTable)
    if (object != nullptr) static_cast<StageAnimJobPart*>(object)->enabled = value;
  stage->drawEnabledWord = value;
}

void SetStageUpdateEnabled(TaskgSTG* stage, uint32_t value) {
  if (stage == nullptr) return;
  static_cast<StageFramePart*>(stage)->enabled = value;
  if (auto* rope = dynamic_cast<TaskROPE*>(FindTaskByTag(stage, FourCC("ROPE"))))
    SetRopeUpdateEnabled(rope, value);
  if (auto* ring = dynamic_cast<TaskRING*>(FindTaskByTag(stage, FourCC("RING"))))
    SetRingUpdateEnabled(ring, value);
  if (auto* c3dd = static_cast<TaskC3DD*>(FindStagePart(stage, kTagStageDisplay)))
    static_cast<C3ddFramePart*>(c3dd)->enabled = value;
  for (StageAnimObject* object : stage->objectTable)
    if (object != nullptr) static_cast<StageAnimFramePart*>(object)->enabled = value;
  // The key registry's update and its light sets' tasks.
  SetCmolUpdatesEnabled(gLightSetRegistry, value);
  SetLigxUpdatesEnabled(gLightSetRegistry, value);
}

GraphicsResource* StageTextureTable(TaskgSTG* stage) {
  return stage != nullptr ? stage->stageTextures : nullptr;
}

void SetArenaDrawEnabled(uint32_t, uint32_t value) {
  if (TaskgSTG* stage = ArenaObject.load()) SetStageDrawEnabled(stage, value);
}

void SetArenaUpdateEnabled(uint32_t, uint32_t value) {
  if (TaskgSTG* stage = ArenaObject.load()) SetStageUpdateEnabled(stage, value);
}

void ArenaCallVirtualB() {
  if (TaskgSTG* stage = ArenaObject.load()) static_cast<TaskBase*>(stage)->Restart();
}

void StageTaskReleaseCall() {
  if (TaskgSTG* stage = ArenaObject.load()) static_cast<TaskBase*>(stage)->Release();
}

void StageRootFrameStep(TaskgSTG* stage) {
  ++stage->frameCounter;
  VisitActiveTasks(stage);
  if (gStageNodePorts.frameStep == nullptr) return;
  for (ModelRenderNode* node : stage->nodeA)
    if (node != nullptr) gStageNodePorts.frameStep(node);
}

StagePartRecord* ClassifyIndex(TaskgSTG* stage, int32_t id) {
  if (stage == nullptr) return nullptr;
  if (id >= 0 && id < kStageObjectCount) return &stage->partRecords[id];
  static constexpr int32_t kSpecial[9] = {399, 400, 401, 402, 399, 401, 403, 404, 405};
  uint32_t special = uint32_t(id) - 800u;
  if (special < 9u) return &stage->partRecords[kSpecial[special]];
  return nullptr;
}

ModelRenderNode* GetPartNodeA(const TaskgSTG* stage, int32_t index) {
  if (stage == nullptr || index < 0 || index >= kStageObjectCount) return nullptr;
  return stage->nodeA[index];
}

TaskBase* GetTripShapeTask(const TaskgSTG* stage) {
  return stage != nullptr ? stage->tripShapeTask[0] : nullptr;
}
uint8_t* GetTripIndexData(const TaskgSTG* stage) {
  return stage != nullptr ? stage->tripIndexData[0] : nullptr;
}
uint8_t* GetTripIndexDataB(const TaskgSTG* stage) {
  return stage != nullptr ? stage->tripIndexDataB[0] : nullptr;
}

int32_t ShouldDrawStageObject(const TaskgSTG* stage, int32_t index, int32_t pass) {
  if (stage == nullptr || index < 0 || index >= kStageObjectCount) return 0;
  const StagePartRecord& r = stage->partRecords[index];
  if (stage->nodeA[index] == nullptr || (r.flagsA & 0x80) || !(r.flagsB & 0x80) || (r.flagsB & 0x08))
    return 0;
  switch (pass) {
    case 0:
      if ((r.flagsA & 0x60) || (r.flagsC & 0x0E)) return 0;
      break;
    case 1:
      if (!(r.flagsA & 0x20)) return 0;
      break;
    case 2:
      if (!(r.flagsA & 0x40)) return 0;
      break;
    case 3:
      if (!(r.flagsC & 0x08)) return 0;
      break;
    case 4:
      if (!(r.flagsC & 0x06)) return 0;
      break;
    default:
      break;
  }
  int32_t mode = int32_t(MatchModeWord.load(std::memory_order_relaxed));
  bool inMatch = mode == 1 || mode == 4 || mode == 6;
  if ((r.gateFlags & 0x04) && gStageSwitches.hSwitch.load(std::memory_order_relaxed) == 0) return 0;
  if ((r.gateFlags & 0x01) && inMatch) return 0;
  if ((r.gateFlags & 0x02) && inMatch && gStageSwitches.wSwitchA.load(std::memory_order_relaxed) == 0 &&
      gStageSwitches.wSwitchB.load(std::memory_order_relaxed) == 0)
    return 0;
  if ((r.gateFlags & 0x08) && !inMatch) return 0;
  return 1;
}

void ResetStageTables(TaskgSTG* stage) {
  // The ring part holder of an earlier build stays.
  if (stagePartTable == nullptr)
    stagePartTable = NewHeapObject<StagePartTable>(static_cast<TaskBase*>(stage));
  // A block of an earlier build is replaced (and freed here).
  DestroyStageWordBlock();
  CreateStageWordBlock();
  std::memset(stage->partRecords, 0, sizeof stage->partRecords);
  // The seven special records count as present.
  for (int32_t k = kStageObjectCount; k < kPartRecordCount; ++k) stage->partRecords[k].flagsB = 0x80;
  for (int32_t h = 0; h < kStageObjectCount; ++h) {
    stage->nodeA[h] = nullptr;
    stage->nodeB[h] = nullptr;
    stage->registryIndex[h] = 0;
    stage->placement[h] = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
  }
  for (int32_t h = 0; h < kStageObjectCount; ++h) {
    stage->linkA[h] = nullptr;
    stage->linkB[h] = nullptr;
    stage->listedName[h] = 0;
  }
  // A build replaces the records (earlier ones are freed here).
  if (stage->partObjects != nullptr) {
    for (int32_t k = kStageObjectCount - 1; k >= 0; --k) ReleasePartObject(&stage->partObjects[k]);
    HeapFree(stage->partObjects, kAllocArray);
  }
  stage->partObjects =
      static_cast<PartObject*>(AllocHeapBlock(uint32_t(sizeof(PartObject)) * kStageObjectCount, kAllocArray));
  if (stage->partObjects != nullptr)
    for (int32_t k = 0; k < kStageObjectCount; ++k) InitPartObject(&stage->partObjects[k]);
  for (StageAnimObject*& object : stage->objectTable) object = nullptr;
  stage->frameCounter = 0;
  stage->lkclTask = nullptr;
  if (gArenaCollision == &stage->collision) gArenaCollision = nullptr;
  for (int32_t k = 0; k < kStageTripSlots; ++k) {
    stage->tripShapeTask[k] = nullptr;
    stage->tripIndexData[k] = nullptr;
    stage->tripIndexDataB[k] = nullptr;
    stage->tripIndexBytes[k] = 0;
  }
  stage->ringBuilt = 0;
  // Single objects of an earlier build are freed before they are cleared.
  DeleteHeapObjectAndClear(stage->configObject);
  DeleteStageNodePair(&stage->auxNodeA, &stage->auxNodeB);
  DeleteStageNodePair(&stage->specialNodeA, &stage->specialNodeB);
  stage->drawEnabledWord = 1;
}

void TaskgSTG::DrawStageObject(int32_t index, int32_t pass, uint32_t drawWord) {
  if (ShouldDrawStageObject(this, index, pass) == 0) return;
  const StagePartRecord& r = partRecords[index];
  Renderer* renderer = gRenderer.load();
  RenderInterface* ri = gRenderInterface;
  const int32_t mode = int32_t(MatchModeWord.load(std::memory_order_relaxed));
  const bool pFlag = mode == 1 ? (r.flagsB & 0x04) != 0 : (r.flagsB & 0x02) != 0;
  const uint32_t wordB = GetThreadRenderWordB(renderer);
  if (wordB == 0) {
    SetThreadRenderWordC(renderer,
                         pFlag && gStagePorts.shadowPassWord != nullptr ? gStagePorts.shadowPassWord() : 0);
  } else if (!pFlag) {
    return;  // while word B is set only the objects with the mode's p letter are drawn
  }
  uint32_t valueA = 1, valueB = 1;
  // Holder A's tree: drawn while every node of the chain lies in the view
  // (or, with the r letter, in the mirrored view); holder B's in mode 2:
  // drawn only while one of them leaves its frustum.
  if (wordB == 0 && linkA[index] != nullptr) {
    valueA = uint32_t(AllPartsPass(linkA[index], 0));
    valueB = (r.flagsA & 0x02) ? uint32_t(AllPartsPass(linkA[index], 1)) : 0;
    const bool inView = valueA != 0 || valueB != 0;
    const int8_t said = inView ? 2 : 1;
    if (linkViewLogged[index].exchange(said, std::memory_order_relaxed) != said)
      EngineLog().debug(LOGLINE_STAGE_OBJECT({}) "{}" LOGLINE_STAGE_THE_VIEW, index,
                        inView ? LOGLINE_STAGE_VIEW_COMES : LOGLINE_STAGE_VIEW_LEAVES);
    if (!inView) return;
    if (linkB[index] != nullptr && mode == 2) {
      valueA = uint32_t(AnyPartFails(linkB[index], 0));
      valueB = (r.flagsA & 0x02) ? uint32_t(AnyPartFails(linkB[index], 1)) : 0;
      if (valueA == 0 && valueB == 0) return;
    }
  }
  if (drawWord != 0) {
    bool flag = mode == 1 ? (r.flagsC & 0x80) == 0 : (r.flagsC & 0x40) == 0;
    ThreadRenderWordAA(flag ? 1 : 0);
  }
  StoreThreadRenderWordA((r.flagsC & 0x20) ? 1 : 0);
  // The blend words come back for a part of letter a; letter o alone leaves
  // them set. Depth writes, turned off where on, are turned on again, not
  // put back.
  std::optional<ScopedRenderState> blend;
  if (r.flagsA & 0x40) blend.emplace(RenderWord::kBlendMode, RenderWord::kAlphaRef, RenderWord::kAlphaFunc);
  const uint32_t depthWriteOn = DepthWrite(ri);
  if ((r.flagsA & 0x40) || (r.flagsC & 0x02)) {
    SetBlendMode(ri, 1);
    SetAlphaRef(ri, 1);
    SetAlphaFunc(ri, 5);
  }
  if ((r.flagsA & 0x08) && depthWriteOn != 0) SetDepthWrite(ri, 0);
  ModelRenderNode* node = nodeA[index];
  node->drawSwitch = valueA;
  node->secondDrawSwitch = valueB;
  bool drawn = true;
  ViewCamera* view = GetThreadRenderWordA(renderer);
  if (mode != 5 && (r.flagsC & 0x10) && view != nullptr) {
    Vector4 eye{};
    view->GetPosition(&eye);
    const Vector4& p = placement[index];
    float d = Vec3Distance({eye.x, eye.y, eye.z}, {p.x, p.y, p.z});
    float alpha = d > kStageFadeFar    ? kStageFadeFarValue
                  : d < kStageFadeNear ? kStageFadeNearValue
                                       : kStageFadeSlope * (d - kStageFadeNear);
    if (partObjects != nullptr) SetPartObjectValue(&partObjects[index], alpha);
    drawn = kStageFadeThreshold < alpha;
  }
  if (drawn && gStageNodePorts.draw != nullptr) gStageNodePorts.draw(node);
  if (blend) blend->Restore();
  if ((r.flagsA & 0x08) && depthWriteOn != 0) SetDepthWrite(ri, 1);
}

void LoadPartSwitchTable(TaskgSTG* stage, const PachHandle* pack) {
  if (stage->partSwitchTable != nullptr) HeapFree(stage->partSwitchTable, kAllocArray);
  stage->partSwitchTable = nullptr;
  stage->partSwitchCount = 0;
  if (pack == nullptr) return;
  int32_t index = PachFindEntry(pack, kPartSwitchKey);
  if (index < 0 || PachEntryData(pack, index) == nullptr) return;
  uint32_t size = PachEntryUnpackedSize(pack, index);
  uint32_t count = size / 8;
  if (count == 0) return;
  uint8_t* bytes = PachExtractEntry(pack, index);
  if (bytes == nullptr) return;
  auto* records =
      static_cast<PartSwitchRecord*>(AllocHeapBlock(count * uint32_t(sizeof(PartSwitchRecord)), kAllocArray));
  if (records != nullptr) {
    ConvertPartSwitchRecords(bytes, count);
    std::memcpy(records, bytes, size_t(count) * sizeof(PartSwitchRecord));
    stage->partSwitchTable = records;
    stage->partSwitchCount = count;
  }
  HeapFree(bytes, kAllocPlain);
}

int32_t SetStageLinkOfObject(TaskgSTG* stage, StageLinkable* object, uint32_t link) {
  if (object == nullptr) return 0;
  GraphicsResource* textures = stage != nullptr ? stage->extraTextures : nullptr;
  if (link != 0)
    object->LinkStageTextures(textures);
  else
    object->UnlinkStageTextures(textures);
  return 1;
}
