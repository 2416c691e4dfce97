// The stage root 'gSTG': the arena around the ring as one task object. It
// owns every stage part (they follow its task member in its list), the
// per-object tables of the up to 399 stage objects, and the animated
// objects. `ArenaObject` points at it while it exists; it is built switched
// off and the game switches it on and off as a whole.
//
// Its bases, in order: the scene-object base (a serial handler), a frame
// handler of group 10 (StageFrameUpdate, game thread), a job handler of
// group 23 (its enabled word is the stage's draw switch) and the task
// member tagged 'gSTG'. C++ destroys the bases in reverse order after the
// destructor body (DestroyStageParts): the task member first, which deletes
// every appended part, then the handlers, then the serial handler.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"
#include "engine/math/math_types.h"
#include "match/arena/arena_data.h"
#include "match/arena/arena_object.h"
#include "match/arena/stage/stage_part_record.h"
#include "match/collision/stage_collision.h"
#include "match/fighter/keyed_tables.h"
#include "match/tasks/shared_record_block_b.h"

class GraphicsResource;
class ModelRenderNode;
class RenderNodeB;
class StageAnimObject;
struct StageConfig;
class PartTreeList;
struct PartObject;

// A part-switch record (pack key 50040), its three little-endian 16-bit
// fields read into the machine's order: a stage object id and two values;
// the last two bytes kept.
struct PartSwitchRecord {
  uint16_t objectId;
  uint16_t secondValue;
  uint16_t thirdValue;
  uint8_t kept[2];
};
static_assert(sizeof(PartSwitchRecord) == 8);
struct PachHandle;

// An object that joins the stage's second texture container: the actor
// set-up links its models to it and the release unlinks them.
class StageLinkable {
 public:
  virtual ~StageLinkable() = default;
  virtual void LinkStageTextures(GraphicsResource* textures) = 0;
  virtual void UnlinkStageTextures(GraphicsResource* textures) = 0;
};

class StageFramePart : public FrameHandler {
 public:
  // Both handlers start switched off: the stage is built on a loader
  // thread while frames run, and the switches turn it on when it is whole.
  StageFramePart() : FrameHandler(kStageFrameGroup, 1, 0) {}
  void Run() override;  // StageFrameUpdate
};
class StageJobPart : public JobHandler {
 public:
  StageJobPart() : JobHandler(kStageJobGroup, 1, 0) {}
};

class TaskgSTG : public SerialHandler, public StageFramePart, public StageJobPart, public TaskBase {
 public:
  // ConstructTaskgSTG: the bases (handlers enabled), the stage number, the
  // three creation words; the part registry and the scene store.
  TaskgSTG(uint32_t stageNumber, const uintptr_t params[3]);
  // DestroyStageParts.
  ~TaskgSTG() override;

  // The task member's operations: AppendStageTask (only allowed tags join),
  // StageTaskRestart (slot 4) and StageTaskRelease (slot 5).
  void Append(TaskBase* task) override;
  void Restart() override;
  void Release() override;
  // Draws one stage object in a pass with the draw list's saved draw word,
  // on the calling job worker: the visibility test, the render words, the
  // node links, the fade.
  virtual void DrawStageObject(int32_t index, int32_t pass, uint32_t drawWord);

  uint32_t stageNumber;
  StagePartRecord partRecords[kPartRecordCount] = {};
  ModelRenderNode* nodeA[kStageObjectCount] = {};
  RenderNodeB* nodeB[kStageObjectCount] = {};  // the model data of node A
  int32_t registryIndex[kStageObjectCount] = {};
  // The arena's crowd setting read from the stage pack (loop count 0: none).
  CrowdSetting crowdSetting;
  // 1 while the stage's bloom setting stands in the scene effect settings.
  uint32_t bloomSet = 0;
  // Each object's part lists in node-tree holder A's and B's trees (null:
  // its model's name has no leaf there).
  PartTreeList* linkA[kStageObjectCount] = {};
  PartTreeList* linkB[kStageObjectCount] = {};
  // What the debug log last said of each linked object's view (0 nothing
  // yet, 1 out of view, 2 in view); the draw jobs of an object's lists may
  // run on several workers at once.
  std::atomic<int8_t> linkViewLogged[kStageObjectCount] = {};
  uint32_t listedName[kStageObjectCount] = {};
  GraphicsResource* stageTextures = nullptr;     // keys 400-402
  GraphicsResource* reservedTextures = nullptr;  // deleted at tear-down when set
  GraphicsResource* extraTextures = nullptr;     // key 403
  PartObject* partObjects = nullptr;             // kStageObjectCount parameter records (the fade value)
  Vector4 placement[kStageObjectCount] = {};
  ModelRenderNode* auxNodeA = nullptr;  // key 31000
  RenderNodeB* auxNodeB = nullptr;
  uint32_t frameCounter = 0;
  TaskBase* lkclTask = nullptr;
  TaskBase* tripShapeTask[kStageTripSlots] = {};
  uint8_t* tripIndexData[kStageTripSlots] = {};
  uint8_t* tripIndexDataB[kStageTripSlots] = {};
  uint32_t tripIndexBytes[kStageTripSlots] = {};  // bytes of the index data
  // The collision pass's view of the stage (gArenaCollision while the stage
  // has its 'TRIP' task): the task as the one collision object, and as the
  // regions of the banded index lists when the index data is there.
  ArenaCollision collision;
  ArenaCollisionObject collisionObject;
  ArenaCollisionObject* collisionObjects[1] = {};
  ArenaCollisionList collisionList;
  ArenaBand collisionBands[kArenaBands] = {};
  PartSwitchRecord* partSwitchTable = nullptr;
  uint32_t partSwitchCount = 0;
  uint32_t ringBuilt = 0;
  uint32_t drawEnabledWord = 1;
  uintptr_t creationParams[3];     // two words and the resource's parameter block
  uint32_t creationParamSize = 0;  // bytes of that block (its reads stay inside)
  StageAnimObject* objectTable[kStageObjectTableSize] = {};
  // The stage data object over the object records (pack key 30001): the
  // animations of the 'OBJM' tasks. The shared data keeps the records when
  // there is a holder; without one the stage keeps them (ownObjectRecords)
  // and frees them at tear-down.
  MotionBank stageDataBank;
  MotionTable stageData;
  uint8_t* ownObjectRecords = nullptr;
  ModelRenderNode* specialNodeA = nullptr;  // key 5000
  RenderNodeB* specialNodeB = nullptr;
  StageConfig* configObject = nullptr;  // key 50010
  // The ring part holder's group counts (rope groups A and C), set by the
  // ring loader.
  uint32_t childrenACount = 0;
  uint32_t childrenCCount = 0;
  // The part angle list the match camera culls by (none: nothing culled)
  // and the alternative-style word (1: the ropes fade and draw the
  // alternative rope set).
  const StagePartAngle* partAngles = nullptr;
  int32_t partAngleCount = 0;
  uint32_t alternativeStyle = 0;
};

// Deleting destructor: DestroyStageParts, then bit 0 frees the block.
TaskgSTG* DeleteTaskgSTG(TaskgSTG* stage, uint32_t flags);

// The switches: one value into every update (frame) or draw (job) handler
// enabled word of the stage and its parts.
void SetStageDrawEnabled(TaskgSTG* stage, uint32_t value);
void SetStageUpdateEnabled(TaskgSTG* stage, uint32_t value);
// The arena wrappers: the switches on `ArenaObject`; nothing while it is null.
void SetArenaDrawEnabled(uint32_t ignored, uint32_t value);
void SetArenaUpdateEnabled(uint32_t ignored, uint32_t value);
// The bout control's names of the two switches.
inline void SwitchRingStageParts(uint32_t flag) { SetArenaUpdateEnabled(0, flag); }
inline void SwitchAllStageParts(uint32_t flag) { SetArenaDrawEnabled(0, flag); }
// Slots 4 and 5 of the stage's task member, when the stage exists.
void ArenaCallVirtualB();
void StageTaskReleaseCall();

class StageFrameAdapter;
// The ring frame task (the ring module's frame adapter: a frame handler of
// group 15 and an untagged task member): the stage's restart makes it when
// the global is empty, its release deletes it; null while absent.
extern StageFrameAdapter* gRingFrameTask;

// Counts the frame, visits the active parts, steps every object's node.
void StageRootFrameStep(TaskgSTG* stage);
// The record of a stage object id (0..398, and the special ids 800..808),
// or null.
StagePartRecord* ClassifyIndex(TaskgSTG* stage, int32_t id);
// The id's node A (ids 0..398; null outside).
ModelRenderNode* GetPartNodeA(const TaskgSTG* stage, int32_t index);
// The first 'TRIP' shape task, index data and its second table.
TaskBase* GetTripShapeTask(const TaskgSTG* stage);
uint8_t* GetTripIndexData(const TaskgSTG* stage);
uint8_t* GetTripIndexDataB(const TaskgSTG* stage);

// Whether the object is drawn in the pass: its node, its flag bytes, the
// pass's letters, the match mode and the stage switches.
int32_t ShouldDrawStageObject(const TaskgSTG* stage, int32_t index, int32_t pass);

// Replaces the part-switch table with the records of pack key 50040 (none
// when the key is missing).
void LoadPartSwitchTable(TaskgSTG* stage, const PachHandle* pack);

// Zeroes the per-object tables, presets the seven special records as
// present, makes the parameter records, clears the single objects,
// `frameCounter` 0, `drawEnabledWord` 1.
void ResetStageTables(TaskgSTG* stage);

// Links (non-zero) or unlinks the object to the stage's `extraTextures`;
// answers 1, or 0 without an object.
int32_t SetStageLinkOfObject(TaskgSTG* stage, StageLinkable* object, uint32_t link);
