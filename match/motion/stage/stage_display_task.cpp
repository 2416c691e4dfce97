#include "match/motion/stage/stage_display_task.h"

#include <bit>
#include <cstring>

#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/math/matrix.h"
#include "match/arena/stage/stage_part_list.h"
#include "match/arena/stage/task_csac.h"
#include "match/arena/stage/task_gstg.h"
#include "match/fighter/body_level.h"
#include "match/figures/classify_point_distance.h"
#include "match/figures/figure_scene_data.h"
#include "match/light_set_registry.h"
#include "match/motion/motion_data.h"
#include "match/motion/stage/figure_task_sets.h"
#include "match/motion/stage/placement_table.h"
#include "match/motion/stage/point_groups.h"
#include "match/motion/stage/task_auem.h"
#include "render/renderer.h"
#include "render/resources/graphics_resource.h"
#include "render/resources/shader_library.h"
#include "render/resources/shader_parameter_table.h"
#include "render/scene/render_view_state.h"

uint32_t FarPointPassEnabled = 0;
uint32_t StageDisplayDrawFlag = 0;
uint32_t DisplayShaderParamNameGuard = 0;

namespace {

char gDisplayShaderParamNameBuffers[kDisplayShaderParamNameCount][16];

// The material's data fields all zero; the object stays a material.
void ZeroMaterialFields(LightParamBlock* m) {
  const Vector4 zero{0.0f, 0.0f, 0.0f, 0.0f};
  for (uint32_t& w : m->leadingWords) w = 0;
  for (Vector4& v : m->vectorsA) v = zero;
  for (Vector4& v : m->vectorsB) v = zero;
  for (uint32_t& w : m->words) w = 0;
  m->ambient = zero;
  m->unit = zero;
  for (Vector4& v : m->vectorsC) v = zero;
  m->keyDirection = zero;
  m->rim = zero;
  for (auto& array : m->arrays) {
    for (Vector4& v : array) v = zero;
  }
}

// The stage object's graphics resource registry, null without one.
GraphicsResource* OwnerRegistry(TaskBase* owner) {
  auto* stage = dynamic_cast<TaskgSTG*>(owner);
  if (stage == nullptr || gStageResourceTable == nullptr) return nullptr;
  return gStageResourceTable(stage);
}

// The device lock is taken unless this thread holds it already; true when
// it was taken here, so that exactly that is given back. (The acquire's
// answer is always 0, so it cannot say whether the lock was taken: a build
// on the I/O thread kept the lock for ever and the render thread waited for
// it while the frame waited for the render thread.)
bool TakeDeviceUnlessHeld(Renderer* renderer) {
  if (renderer == nullptr || OwnsGraphicsDevice(renderer)) return false;
  AcquireGraphicsDevice(renderer);
  return OwnsGraphicsDevice(renderer);
}

// The group records: projection identity, flag 1, a zeroed source block and
// a matrix block, the pairs 64, each registered with the stage part list.
// Mended: a block the heap cannot give stays null (the destruction accepts
// that) instead of being written through.
void BuildGroupRecords(StageDisplayTask* display) {
  Renderer* renderer = gRenderer.load();
  const bool taken = TakeDeviceUnlessHeld(renderer);
  for (int32_t i = 0; i < kStagePrimarySlots; ++i) {
    if (renderer != nullptr && OwnsGraphicsDevice(renderer)) YieldGraphicsDeviceIfDue(renderer);
    GroupRenderRecord& r = display->records[i];
    MatrixIdentity(&r.projection);
    r.groupFlag = 1;
    r.sourceBlock = static_cast<FigureMesh**>(AllocHeapBlock(sizeof(FigureMesh*), kAllocArray));
    if (r.sourceBlock != nullptr) *r.sourceBlock = nullptr;
    r.matrixBlock = static_cast<Matrix4*>(AllocHeapBlock(sizeof(Matrix4), kAllocArray));
    if (r.matrixBlock != nullptr) *r.matrixBlock = Matrix4{};
    r.pairFirst = kGroupPairInitial;
    r.pairSecond = kGroupPairInitial;
    SetStagePartGroupEntry(gStagePartList, i, &r);
  }
  if (taken) ReleaseGraphicsDevice(renderer);
}

}  // namespace

const char* DisplayShaderParamName(int32_t i) {
  if (i < 0 || i >= kDisplayShaderParamNameCount || (DisplayShaderParamNameGuard & (1u << i)) == 0)
    return nullptr;
  return gDisplayShaderParamNameBuffers[i];
}

StageDisplayTask::StageDisplayTask(TaskBase* owner) : TaskC3DD(owner) {
  // The records' materials constructed, then every record cleared: the
  // materials keep their identity with all data fields zero.
  for (GroupRenderRecord& r : records) {
    Matrix4 zero{};
    r.projection = zero;
    ZeroMaterialFields(&r.material);
  }
  FigureSceneData* f = FigureSceneDataPtr;
  if (f != nullptr) {
    f->displayTask = this;
    if (f->placementTable != nullptr) PlaceInstanceGroups(this, *f->placementTable);
  }
  CreateTaskAUEM(this);
  for (int32_t p = 0; p < kDisplayShaderParamNameCount; ++p) {
    if ((DisplayShaderParamNameGuard & (1u << p)) != 0) continue;
    DisplayShaderParamNameGuard |= 1u << p;
    std::memcpy(gDisplayShaderParamNameBuffers[p], DisplayShaderParamNames[p], 16);
  }
  if (f != nullptr) {
    if (GraphicsResource* registry = OwnerRegistry(owner)) {
      HandleRef found{0, nullptr};
      FindGraphicsResource(&found, registry, gDisplayShaderParamNameBuffers[0]);
      if (found.object != nullptr) {
        f->namedResource = found;
        f->namedResourcePresent = 1;
      }
    }
    ShaderLibrary* library = gShaderLibrary.load();
    if (library != nullptr) {
      FindVertexDeclaration(&f->farPassProgram, library, kFarPassProgramElements);
      FindVertexDeclaration(&f->nearPassProgram, library, kNearPassProgramElements);
    }
    // The handle's second word names the shader whose table holds the
    // parameters.
    const auto* shader = static_cast<const char*>(f->paramTableHandle.object);
    for (int32_t p = 1; p <= kDisplayShaderParamCount; ++p) {
      // Mended: a name the table lacks (or no table) gives register 0 with
      // no rows.
      const ShaderParameter* e = FindShaderParameter(shader, gDisplayShaderParamNameBuffers[p]);
      DisplayShaderParams.registers[p - 1] = e != nullptr ? e->reg : 0;
      DisplayShaderParams.counts[p - 1] = e != nullptr ? e->count : 0;
    }
  }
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
        const uint32_t cls = ClassifyPointDistance(h.positions[at]) != 0 ? kPointFarClass : kPointNearClass;
        uint32_t state = h.states[at] | (cls << kPointClassShift);
        if ((std::bit_cast<uint32_t>(h.positions[at].w) & kPointHidden) != 0) state |= kPointHidden;
        h.states[at] = state;
      }
    }
    for (int32_t i = 0; i < kStagePrimarySlots; ++i)
      SetPairArrays(this, i, kStageSlotScaleMin, kStageSlotScaleMax);
    for (int32_t k = 0; k < kPointGroups; ++k) {
      for (int32_t j = 0; j < h.counts[k]; ++j) h.scales[k * kPointsPerGroup + j] = PickSlotScale(this, k);
    }
    BuildGroupRecords(this);
  }
  BuildFigureTaskSets(this, owner, h.counts);
  if (f != nullptr) {
    Renderer* renderer = gRenderer.load();
    const bool taken = TakeDeviceUnlessHeld(renderer);
    PrepareFigureSceneData(f);
    if (taken) ReleaseGraphicsDevice(renderer);
  }
  // The registry's index of the figures' draw material (-1 when it has none).
  listCookie = uint32_t(LockedListIndexOf(gBootRegistry, kStageDisplayMaterialId));
  FarPointPassEnabled = 1;
  if (gGameRoot != nullptr && GetGameRootPart()->sharedFrameMode != 0) FarPointPassEnabled = 0;
  useRotatedState = 1;
  PointGroupHalf& other = CulledPointGroupHalf();
  std::memcpy(other.levels, h.levels, sizeof(h.levels));
  std::memcpy(other.states, h.states, sizeof(h.states));
  C3ddJobPart::enabled = 0;
}

StageDisplayTask::~StageDisplayTask() {
  DestroyStageDisplayTask(this);
  // The members then go in reverse order: displayMaterial, then the
  // records' materials from 19 down to 0; then the base.
}

void StageDisplayTask::UpdateRun() {
  outerZoneFlag = AnyPlainActorInHeightModeOne() != 0 ? 1 : 0;
  AimInstanceGroups(this);
  for (ElementSetRecord* g : slots) {
    if (g != nullptr) g->Update(this);
  }
}

void StageDisplayTask::DrawRun() { StageDisplayDraw(this); }

StageDisplayTask* CreateStageDisplayTask(TaskBase* owner) {
  ScopedThreadHeap heap{uint32_t(MotionHeapIndex())};
  return NewHeapObject<StageDisplayTask>(owner);
}

StageDisplayTask* DeleteStageDisplayTask(StageDisplayTask* task, uint32_t flags) {
  return DeleteHeapObject(task, flags);
}

void DestroyStageDisplayTask(StageDisplayTask* task) {
  if (task == nullptr) return;
  for (int32_t i = 0; i < kStagePrimarySlots; ++i) {
    GroupRenderRecord& r = task->records[i];
    if (r.sourceBlock != nullptr) HeapFree(r.sourceBlock, kAllocArray);
    if (r.matrixBlock != nullptr) HeapFree(r.matrixBlock, kAllocArray);
    r.sourceBlock = nullptr;
    r.matrixBlock = nullptr;
    if (gStagePartList != nullptr) ReleaseStagePartEntry(gStagePartList, i);
  }
}

void RegisterStageDisplayShaders() {
  ShaderLibrary* library = gShaderLibrary.load();
  if (library == nullptr) return;
  AddVertexDeclaration(library, kFarPassProgramElements);
  AddVertexDeclaration(library, kNearPassProgramElements);
}

int32_t StageDisplayDrawMode() {
  HandleRef pair{0, nullptr};
  CopyFigurePair(&pair, FigureSceneDataPtr, 0);
  GetRendererArrayEntry(&pair);
  int32_t mode = pair.object != nullptr ? 4 : 0;
  RenderViewState* state = gRenderViewState.load();
  if (state != nullptr && GetThreadViewWordC(state) != 0) mode += 1;
  return mode;
}

void ComputeGroupRecordMatrices(int32_t i, StageDisplayTask* display) {
  StagePartList* list = gStagePartList;
  // Mended: without a list, a display or for a group outside 0..19 nothing
  // is written.
  if (list == nullptr || display == nullptr || i < 0 || i >= kStagePrimarySlots) return;
  if (list->groupEntries[0] == nullptr) return;
  Matrix4 a;
  MatrixIdentity(&a);
  a.at(1, 1) = kInstanceMirror;
  a.at(3, 1) = kGroupFrameHeight * kGroupLiftFactor;
  a.at(3, 2) = kGroupDepthOffset;
  Matrix4 b;
  MatrixIdentity(&b);
  b.at(0, 0) = 1.0f / (kGroupFrameScale * kGroupFrameWidth);
  b.at(1, 1) = 1.0f / (kGroupFrameScale * kGroupFrameHeight);
  b.at(2, 2) = kGroupDepthScale;
  GroupRenderRecord& r = display->records[i];
  SdkMatrixMultiply(&r.projection, a, b);
  FigureSceneData* f = FigureSceneDataPtr;
  if (r.sourceBlock != nullptr) *r.sourceBlock = f != nullptr ? GetFigureGroupSource(f, i) : nullptr;
  if (r.matrixBlock != nullptr) MatrixIdentity(r.matrixBlock);
  if (f != nullptr && f->figurePairTable != nullptr) {
    r.pairFirst = f->figurePairTable[i].handle;
    r.pairSecond = reinterpret_cast<uintptr_t>(f->figurePairTable[i].object);
  }
}
