// The stage display's draw run: it writes render command records through
// the calling job worker's render context and changes no game state; every
// render state it changes is put back before it returns.
#include <bit>

#include "engine/core/mutex_record.h"
#include "engine/math/matrix.h"
#include "engine/text/string_utils.h"
#include "match/arena/arena_object.h"
#include "match/arena/stage/stage_part_list.h"
#include "match/arena/stage/task_gstg.h"
#include "match/arena/stage/task_spds.h"
#include "match/fighter/task_ckyo.h"
#include "match/figures/figure_scene_data.h"
#include "match/motion/stage/point_groups.h"
#include "match/motion/stage/stage_display_task.h"
#include "match/ring/draw_material.h"
#include "render/commands/render_commands.h"
#include "render/context/render_interface.h"
#include "render/renderer.h"
#include "render/resources/shader_library.h"
#include "render/scene/render_view_state.h"
#include "render/views/view_camera.h"

namespace {

// One more than the highest vector used, number 17.
constexpr int32_t kMaterialVectors = 18;

// A material read as numbered four-float vectors (vector 0 is its header,
// vector 9 its four words); the display's parameters read from vector n on.
struct MaterialVectors {
  Vector4 v[kMaterialVectors];
};
// Numbers 1..4 come from vectorsA, 5..8 from vectorsB and 12..15 from vectorsC; vector 0 stays
// zero. The integer words of vector 9 are carried over as bits, not converted to floats.
MaterialVectors VectorsOf(const LightParamBlock& m) {
  MaterialVectors out{};
  for (int i = 0; i < 4; ++i) {
    out.v[1 + i] = m.vectorsA[i];
    out.v[5 + i] = m.vectorsB[i];
    out.v[12 + i] = m.vectorsC[i];
  }
  out.v[9] = Vector4{std::bit_cast<float>(m.words[0]), std::bit_cast<float>(m.words[1]),
                     std::bit_cast<float>(m.words[2]), std::bit_cast<float>(m.words[3])};
  out.v[10] = m.ambient;
  out.v[11] = m.unit;
  out.v[16] = m.keyDirection;
  out.v[17] = m.rim;
  return out;
}
// Covers just the vectors that SetStageDisplayConstants rotates. That caller dereferences the
// result unchecked, so a number added to its list needs a case here too.
Vector4* VectorOf(LightParamBlock* m, int32_t n) {
  switch (n) {
    case 1:
    case 2:
    case 3:
    case 4:
      return &m->vectorsA[n - 1];
    case 10:
      return &m->ambient;
    default:
      return nullptr;
  }
}

// Parameter p's rows from `rows` (at most `available` of them: a count from
// the table past the source is cut there).
void WriteParameter(bool shared, const StageDisplayTask* d, int32_t p, const Vector4* rows,
                    int32_t available) {
  alignas(16) uint8_t scratch[64];
  // Parameters count from 1, the table from 0. A table count of 4 for a source with 2 rows left is
  // cut to 2, which keeps the emit from reading past the source.
  uint32_t count = d->DisplayShaderParams.counts[p - 1];
  if (count > uint32_t(available)) count = uint32_t(available);
  const uint32_t reg = d->DisplayShaderParams.registers[p - 1];
  // The flag chooses the shader stage: true writes pixel constants, false vertex constants, both
  // at the same register number.
  if (shared) {
    EmitPixelFloatConstants(scratch, reg, rows, count);
  } else {
    EmitVertexFloatConstants(scratch, reg, rows, count);
  }
}

// The thread record's matrix and vector: the camera's view matrix and its
// eye position.
const Matrix4& RecordMatrix(const ViewCamera* m) { return m->view; }
// Row 3 of the camera's world matrix is its translation, which is the eye position.
Vector4 RecordVector(const ViewCamera* m) {
  return Vector4{m->cameraWorld.at(3, 0), m->cameraWorld.at(3, 1), m->cameraWorld.at(3, 2), 1.0f};
}

// The spot map word of the calling thread's render state record.
uint32_t SpotMapDrawnWord(RenderViewState* state) { return state != nullptr ? GetThreadViewWordC(state) : 0; }

void ClearSceneRenderStateWord(RenderViewState* state) {
  if (state != nullptr) state->reserved[0] = 0;
}

// The pass block's effect, looked up in the shader library by its name; an
// empty handle (no library, or no such effect) begins no pass.
HandleRef PassEffect(const StagePassBlock& block) {
  HandleRef effect{0, nullptr};
  ShaderLibrary* library = gShaderLibrary.load();
  if (library == nullptr || block.effect == nullptr) return effect;
  // Zero-filled, so a shorter name is padded to the full 16 bytes; at most 15 characters are
  // copied, which leaves the terminator in place.
  char name[16] = {};
  CopyStringSafeN(name, sizeof name, block.effect, sizeof name - 1);
  FindEffectByName(&effect, library, name);
  return effect;
}

Matrix4 TransposedInstanceMatrix(const Vector4& position, float scale) {
  // The position's own fourth word holds the direction code, so it is replaced by 1 before the
  // matrix is built.
  const Vector4 p{position.x, position.y, position.z, 1.0f};
  // Undoes the packing of DirectionCode: the seven bits move up to bits 9..15 of the angle, so a
  // stored 32 becomes 16384.
  const uint32_t code = (std::bit_cast<uint32_t>(position.w) >> 24) & 0x7F;
  Matrix4 m;
  BuildInstanceMatrix(&p, code << 9, &m, scale);
  // After the transpose the callers send only the first three rows, kInstanceRows, to the shader.
  MatrixTransposeInPlace(&m);
  return m;
}

}  // namespace

void StageDisplayDraw(StageDisplayTask* display) {
  if (display == nullptr) return;
  Renderer* renderer = gRenderer.load();
  if (GetThreadRenderWordB(renderer) != 0 || display->drawGate == 0) return;
  FigureSceneData* f = FigureSceneDataPtr;
  if (f == nullptr) return;  // mended: no figure data, nothing to schedule or draw
  // Comes before the drawEnabled test, so the figure jobs are scheduled even in frames that draw
  // nothing.
  ScheduleFigureSceneJobs(f);
  if (f->drawEnabled == 0) return;
  CullInstanceGroupNodes(display, GetThreadRenderWordA(renderer));
  // Runs before the render states are saved below, so whatever it changes lies outside what
  // Restore puts back.
  SetStageDisplayConstants(display);
  alignas(16) uint8_t scratch[64];
  if (const Matrix4* block = GetThreadMatrixBlock(renderer)) {
    // Transposed in a copy, because the thread's own block has to keep its layout for its other
    // readers.
    Matrix4 m = *block;
    MatrixTransposeInPlace(&m);
    EmitVertexFloatConstants(scratch, kStageMatrixRegister, &m, kStageMatrixRows);
  }
  RenderInterface* ri = gRenderInterface;
  // Put back in the order they are set.
  ScopedRenderState state(RenderWord::kCullEnable, RenderWord::kBlendMode, RenderWord::kAlphaBlendEnable,
                          RenderWord::kAlphaTestEnable, RenderWord::kAlphaRef, RenderWord::kAlphaFunc);
  SetCullEnable(ri, kDrawCullEnable);
  SetBlendMode(ri, kDrawBlendMode);
  SetAlphaBlendEnable(ri, 0);
  SetAlphaTestEnable(ri, 0);
  SetAlphaRef(ri, kDrawAlphaRef);
  SetAlphaFunc(ri, kDrawAlphaFunc);
  // The same register number is written in both shader stages, so vertex and pixel code each see a
  // row of ones.
  const Vector4 ones{1.0f, 1.0f, 1.0f, 1.0f};
  EmitVertexFloatConstants(scratch, kStageUnitRegister, &ones, 1);
  EmitPixelFloatConstants(scratch, kStageUnitRegister, &ones, 1);
  for (int32_t s = 0; s < kStagePrimarySlots; ++s) {
    if (ElementSetRecord* group = display->slots[s]) group->Draw(display);
  }
  if (f->pointTable != nullptr) DrawStageDisplayPointGroups(display);
  state.Restore();
  // Clears the word that SetStageDisplayConstants may have set to 1 for the named resource, so the
  // mark does not outlast this draw run.
  if (RenderViewState* state = gRenderViewState.load()) SetThreadViewWordA(state, 0);
}

void SetStageDisplayConstants(StageDisplayTask* display) {
  if (display == nullptr) return;
  Renderer* renderer = gRenderer.load();
  FigureSceneData* f = FigureSceneDataPtr;
  alignas(16) uint8_t scratch[64];
  // The display's material goes first, so the parameters written below land on top of it.
  RingDrawHelper(int32_t(display->listCookie), 1, 0);
  RenderViewState* state = gRenderViewState.load();
  ThreadViewRecord* rs = state != nullptr ? ThreadRenderStateA(state) : nullptr;
  ClearSceneRenderStateWord(state);
  if (rs != nullptr) {
    // Normally the thread's block is read in place. With useRotatedState set, the display's own
    // copy takes over, so the rotation never alters the thread's block.
    LightParamBlock* s = &rs->blockA;
    if (display->useRotatedState != 0) {
      CopyMaterialParams(&display->displayMaterial, &rs->blockA);
      s = &display->displayMaterial;
      if (const ViewCamera* m = GetThreadRenderWordA(renderer)) {
        Matrix4 r = RecordMatrix(m);
        // With the translation removed, only the camera's rotation acts on the vectors.
        r.at(3, 0) = 0.0f;
        r.at(3, 1) = 0.0f;
        r.at(3, 2) = 0.0f;
        r.at(3, 3) = 1.0f;
        MatrixTransposeInPlace(&r);
        // Each vector is read from the thread's block and written to the copy, so no result is fed
        // back in. The vectors not listed keep their copied values, as all of them do when there
        // is no camera.
        for (int32_t n : {1, 2, 3, 4, 10}) {
          TransformVectorByTransposeInto(VectorOf(s, n), r, *VectorOf(&rs->blockA, n));
        }
      }
    }
    const MaterialVectors sv = VectorsOf(*s);
    const ViewCamera* m = GetThreadRenderWordA(renderer);
    const Vector4 eye = m != nullptr ? RecordVector(m) : Vector4{};
    // Parameters 1..5 from the constant block and vectors 16, 17, 5 and 1.
    const int32_t first[5] = {0, 16, 17, 5, 1};
    // The first round writes the vertex stage, the second the pixel stage. The eye position goes
    // to the vertex stage alone, and only with a camera.
    for (int32_t shared = 0; shared < 2; ++shared) {
      for (int32_t p = 1; p <= 5; ++p) {
        if (p == 1) {
          WriteParameter(shared != 0, display, 1, DISPLAY_CONST_BLOCK, kDisplayConstRows);
        } else {
          WriteParameter(shared != 0, display, p, &sv.v[first[p - 1]], kMaterialVectors - first[p - 1]);
        }
      }
      if (shared == 0 && m != nullptr) WriteParameter(false, display, 9, &eye, 1);
    }
  }
  const Vector4 unitRow{1.0f, 1.0f, 1.0f, 1.0f};
  const Vector4 fadeA{kFadeFactorA, 1.0f, 1.0f, 1.0f};
  const Vector4 fadeB{kFadeFactorB, 1.0f, 1.0f, 1.0f};
  const Vector4* rows[3] = {&unitRow, &fadeA, &fadeB};
  // Outside the test for a thread record, so these three reach both stages even when parameters
  // 1..5 were skipped.
  for (int32_t p = 6; p <= 8; ++p) {
    WriteParameter(false, display, p, rows[p - 6], 1);
    WriteParameter(true, display, p, rows[p - 6], 1);
  }
  if (StagePartList* list = gStagePartList) {
    for (int32_t i = 0; i < kStagePartEntries; ++i) {
      if (list->entries[i] != nullptr) DrawStagePartEntry(list, i, rs);
    }
  }
  uint32_t drawn = 0;
  if (f != nullptr && f->namedResourcePresent != 0) {
    EmitCallObject(scratch, &f->namedResource, kNamedResourceCode);
    drawn = 1;
  }
  // Written in both cases, so a 1 from an earlier call does not linger when the named resource is
  // absent.
  if (state != nullptr) SetThreadViewWordA(state, drawn);
  if (SpotMapDrawnWord(state) != 0) {
    TaskgSTG* arena = ArenaObject.load();
    TaskBase* task = arena != nullptr ? FindTaskByTag(arena, FourCC("SPDS")) : nullptr;
    auto* spds = task != nullptr ? static_cast<TaskSPDS*>(task->payload) : nullptr;
    // Ends the whole function: the array handle below is not emitted either.
    if (spds == nullptr) return;
    EmitCallObject(scratch, &spds->mapItem, kSpotMapCode);
    SetPixelSamplerAddress(gRenderInterface, kSpotMapSampler, kSpotMapSamplerMode);
    SetPixelSamplerFilter(gRenderInterface, kSpotMapSampler, kSpotMapSamplerMode);
  }
  if (f != nullptr) {
    // The check on a copy: the worker does not write the shared pair.
    HandleRef pair = f->arrayHandle;
    if (GetRendererArrayEntry(&pair) != nullptr) EmitCallObject(scratch, &pair, kArrayHandleCode);
  }
}

void DrawStageDisplayPointGroups(StageDisplayTask* display) {
  FigureSceneData* f = FigureSceneDataPtr;
  if (display == nullptr || f == nullptr) return;
  RenderInterface* ri = gRenderInterface;
  alignas(16) uint8_t scratch[64];
  // Saves just the two states this function changes, so it can run inside StageDisplayDraw's own
  // saved set.
  ScopedRenderState alpha(RenderWord::kAlphaBlendEnable, RenderWord::kAlphaTestEnable);
  SetAlphaBlendEnable(ri, 1);
  SetAlphaTestEnable(ri, 1);
  const uint32_t flag = StageDisplayDrawFlag != 0 ? 1 : 0;
  // Read once, so the near and the far pass use matching blocks: pass 1 with the spot map, pass 0
  // without it.
  const bool spotMap = SpotMapDrawnWord(gRenderViewState.load()) != 0;
  const StagePassBlock& nearBlock = spotMap ? kNearPassBlockB : kNearPassBlockA;
  const HandleRef nearEffect = PassEffect(nearBlock);
  EmitBeginPassByName(scratch, &nearEffect, nearBlock.technique, nearBlock.pass, flag);
  EmitSetVertexDeclaration(scratch, &f->nearPassProgram);
  for (int32_t k = 0; k < kPointGroups; ++k) DrawNearPointGroup(display, k);
  EmitEndPass(scratch, &nearEffect);
  if (FarPointPassEnabled != 0 || NearScaleSwitch != 0) {
    const StagePassBlock& farBlock = spotMap ? kFarPassBlockB : kFarPassBlockA;
    const HandleRef farEffect = PassEffect(farBlock);
    EmitSetVertexDeclaration(scratch, &f->farPassProgram);
    EmitSetStreamSource(scratch, 0, f->quadVertices, 0, kFarQuadVertexSize);
    EmitSetIndexBuffer(scratch, f->quadIndices);
    EmitBeginPassByName(scratch, &farEffect, farBlock.technique, farBlock.pass, flag);
    for (int32_t k = 0; k < kPointGroups; ++k) {
      // The group's record matrices are computed right before that group is drawn.
      ComputeGroupRecordMatrices(k, display);
      DrawFarPointGroup(k);
    }
    EmitEndPass(scratch, &farEffect);
  }
  alpha.Restore();
  // Unbinds stream 0, so no mesh or quad buffer of this run stays bound for later draws.
  EmitSetStreamSource(scratch, 0, nullptr, 0, 0);
}

// Draws by level: each mesh is bound once and all points of the group are scanned for that level,
// which saves a rebind per point at the cost of three scans.
void DrawNearPointGroup(StageDisplayTask* display, int32_t k) {
  FigureSceneData* f = FigureSceneDataPtr;
  if (display == nullptr || f == nullptr || k < 0 || k >= kPointGroups) return;
  alignas(16) uint8_t scratch[64];
  const PointGroupHalf& h = DrawnPointGroupHalf();
  EmitCallObject(scratch, f->groupResources != nullptr ? &f->groupResources[k] : nullptr, kGroupResourceCode);
  const int32_t count = h.counts[k] < kPointsPerGroup ? h.counts[k] : kPointsPerGroup;
  // The render-side service thread swaps the drawn set under the figure
  // lock: the selector is read under it too.
  int32_t selector;
  {
    MutexRecordLock lock(&f->figureLock);
    selector = f->frameSelector;
  }
  for (uint32_t level = 0; level < 3; ++level) {
    // The slots are grouped by level, 20 to each: level 2 of group 3 is slot 43.
    const MeshSlotRecord& s = f->meshSlots[kPointGroups * int32_t(level) + k];
    const bool any = s.subMeshCount > 0;
    d3d::VertexBuffer* vertices = nullptr;
    // A selector other than 0 or 1 matches neither set and leaves the vertex buffer null.
    if (any && selector == 0 && s.buffersA != nullptr) vertices = s.buffersA[0];
    if (any && selector == 1 && s.buffersB != nullptr) vertices = s.buffersB[0];
    EmitSetStreamSource(scratch, 0, vertices, 0, kNearMeshVertexSize);
    EmitSetIndexBuffer(scratch, any && s.indexBuffers != nullptr ? s.indexBuffers[0] : nullptr);
    // In a strip each index after the second adds one triangle, so 10 indices give 8 primitives.
    const uint32_t n = any && s.indexCounts != nullptr ? s.indexCounts[0] : 0;
    // Mended: fewer than two indices draw no primitive instead of a
    // wrapped count.
    const uint32_t primitives = n >= 2 ? n - 2 : 0;
    for (int32_t i = 0; i < count; ++i) {
      const size_t at = size_t(k) * kPointsPerGroup + size_t(i);
      // One mask rejects both hidden points and those the far pass draws.
      if ((h.states[at] & (kPointHidden | (kPointFarClass << kPointClassShift))) != 0) continue;
      if (h.levels[at] != level) continue;
      const Matrix4 m = TransposedInstanceMatrix(h.positions[at], h.scales[at]);
      EmitVertexFloatConstants(scratch, kInstanceRegister, &m, kInstanceRows);
      EmitDrawIndexed(scratch, kStripPrimitive, 0, 0, primitives);
    }
  }
}

void DrawFarPointGroup(int32_t k) {
  if (k < 0 || k >= kPointGroups) return;
  alignas(16) uint8_t scratch[64];
  const PointGroupHalf& h = DrawnPointGroupHalf();
  // Bound once, since all points of the group share the texture; the quad's buffers and
  // declaration are already set by DrawStageDisplayPointGroups.
  EmitSetTexture(scratch, StagePartGroupTexture(gStagePartList, k), 0);
  const int32_t count = h.counts[k] < kPointsPerGroup ? h.counts[k] : kPointsPerGroup;
  for (int32_t i = 0; i < count; ++i) {
    const size_t at = size_t(k) * kPointsPerGroup + size_t(i);
    // The counterpart of the near pass's mask. The detail level plays no part here, as every far
    // point uses the same quad.
    if ((h.states[at] & (kPointHidden | (kPointNearClass << kPointClassShift))) != 0) continue;
    const Matrix4 m = TransposedInstanceMatrix(h.positions[at], h.scales[at]);
    EmitVertexFloatConstants(scratch, kInstanceRegister, &m, kInstanceRows);
    EmitDrawIndexed(scratch, kStripPrimitive, 0, 0, kFarQuadPrimitives);
  }
}
