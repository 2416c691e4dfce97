// The stage display task (`StageDisplayTask`): the stage part task that
// shows the stage's figures. Derived from 'C3DD', its construction places
// the instance groups of the figure data's placement table, makes the
// figure-reaction task and the mirrored point set, finds its graphics
// resource, vertex programs and shader parameters, fills the point groups
// of the point table (both halves starting equal), gives the primary slots
// their scale range and their group render records, and builds the
// figures' motion task sets; its update turns the instances on request
// and updates each group; its drawing (a job of group 26) writes the
// figures' shader constants and draws the groups and the point passes.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "match/motion/stage/stage_display_data.h"
#include "match/motion/stage/task_c3dd.h"
#include "render/resources/handle_table.h"
#include "render/scene/light_param_block.h"

struct FigureMesh;

// One primary group's render record: the far pass's projection, the
// record's material, the source mesh and matrix blocks (one-element heap
// arrays, null when they could not be had), an empty resource pair and the
// group's figure pair.
struct GroupRenderRecord {
  Matrix4 projection;
  LightParamBlock material;
  uint32_t groupFlag = 0;
  FigureMesh** sourceBlock = nullptr;
  Matrix4* matrixBlock = nullptr;
  HandleRef resourcePair{0, nullptr};
  uint32_t pairFirst = 0;
  uintptr_t pairSecond = 0;
};

// First register and register count of the nine shader parameters.
struct DisplayShaderParamBlock {
  uint16_t registers[kDisplayShaderParamCount];
  uint16_t counts[kDisplayShaderParamCount];
};

class StageDisplayTask : public TaskC3DD {
 public:
  // ConstructStageDisplayTask: the draw handler starts disabled.
  explicit StageDisplayTask(TaskBase* owner);
  // DestroyStageDisplayTask: each record's blocks freed and its stage part
  // entry released; then the materials (display's first, then records 19
  // down to 0) and the base.
  ~StageDisplayTask() override;
  // StageDisplayUpdate.
  void UpdateRun() override;
  // StageDisplayDraw.
  void DrawRun() override;

  GroupRenderRecord records[kStagePrimarySlots];
  DisplayShaderParamBlock DisplayShaderParams = {};
  uint32_t useRotatedState = 1;
  alignas(16) LightParamBlock displayMaterial;
};

// Whether the far point pass runs (0 while the game root part's first word
// is set).
extern uint32_t FarPointPassEnabled;
// The flag of the point passes' pass records.
extern uint32_t StageDisplayDrawFlag;

// `CreateStageDisplayTask`: made on heap 12 (null when it cannot be had).
StageDisplayTask* CreateStageDisplayTask(TaskBase* owner);
// The deleting destructor: DestroyStageDisplayTask, then bit 0 frees the
// task; answers the task's address.
StageDisplayTask* DeleteStageDisplayTask(StageDisplayTask* task, uint32_t flags);
// The destructor body: each record's blocks freed (the pointers cleared)
// and its stage part entry released. The destructor runs it; the members
// and the base go after it with the object.
void DestroyStageDisplayTask(StageDisplayTask* task);
// `InitMotionResources`: both vertex programs made in the shader library
// (nothing without the library).
void RegisterStageDisplayShaders();
// 4 when the figure data's group-0 pair names a live renderer entry, plus
// 1 when the thread's spot map word is set.
int32_t StageDisplayDrawMode();
// The ten names as copied once into their buffers (guard bit i set once
// name i is copied); null before the copy or outside 0..9.
const char* DisplayShaderParamName(int32_t i);
extern uint32_t DisplayShaderParamNameGuard;

// Group record i's projection, source, matrix and pair, from the title
// data and the figure data; nothing while the stage part list's first
// group entry is empty (or without a list), or for i outside 0..19.
void ComputeGroupRecordMatrices(int32_t i, StageDisplayTask* display);

// The drawing (a job worker's run): constants, stage parts and 'SPDS', the
// groups' own drawing, the near and far point passes.
void StageDisplayDraw(StageDisplayTask* display);
void SetStageDisplayConstants(StageDisplayTask* display);
void DrawStageDisplayPointGroups(StageDisplayTask* display);
void DrawNearPointGroup(StageDisplayTask* display, int32_t k);
