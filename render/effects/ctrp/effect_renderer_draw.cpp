// The draw operation of the three renderer classes: the items of the drawn
// buffer become textured quads (with their motion trails), culled against
// the view bounds and either gathered per texture binding into inline
// vertex records or drawn one by one with their world matrix in shader
// constants.
#include <atomic>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "render/commands/render_commands.h"
#include "render/context/render_interface.h"
#include "render/effects/ctrp/ctrp_records.h"
#include "render/effects/ctrp/effect_renderer.h"
#include "render/effects/effect_set.h"
#include "render/renderer.h"
#include "render/views/view_camera.h"

namespace {

enum class QuadVariant { kRotatedBillboards, kBillboards, kOrientedQuads };

std::atomic<uint64_t> gCtrpBatchesDropped{0};
std::atomic<bool> gCtrpBatchDropLogged{false};
// Each drawing thread counts its own quads: two job workers draw at once.
thread_local uint64_t tCtrpQuadsDrawn = 0;

struct alignas(16) DrawScratch {
  uint8_t bytes[64];
};

// What one item contributes: its resource index, position and the step of
// its trail.
struct ItemView {
  uint32_t resourceIndex;
  Vector4 position;
  Vector4 step;  // subtracted per trail copy
};

uint32_t AlternatePass() {
  const EffectDrawSettings* pass = gEffectDrawSettings;
  return pass != nullptr ? pass->drawMode : 0;
}

uint32_t ResourceIndexOf(const EffectRenderer* r, uint32_t k, uint32_t i, QuadVariant v) {
  if (v == QuadVariant::kOrientedQuads) {
    uint32_t index;
    std::memcpy(&index, &r->previousPositions[k][i].w, sizeof index);
    return index;
  }
  return r->placements[k][i].resourceIndex;
}

ItemView ViewOfItem(const EffectRenderer* r, uint32_t k, uint32_t i, QuadVariant v, uint32_t copies,
                    float spacing) {
  ItemView item{};
  item.resourceIndex = ResourceIndexOf(r, k, i, v);
  if (v == QuadVariant::kOrientedQuads) {
    const Matrix4& m = r->matrices[k][i];
    item.position = {m.at(3, 0), m.at(3, 1), m.at(3, 2), m.at(3, 3)};
  } else {
    item.position = r->positions[k][i];
  }
  const Vector4& previous = r->previousPositions[k][i];
  if (copies == 0 || spacing == 0.0f) {
    item.step = {0.0f, 0.0f, 0.0f, 0.0f};
  } else {
    const float inverse = 1.0f / float(copies);
    item.step.x = ((item.position.x - previous.x) * inverse) * spacing;
    item.step.y = ((item.position.y - previous.y) * inverse) * spacing;
    item.step.z = ((item.position.z - previous.z) * inverse) * spacing;
    item.step.w = 0.0f;
  }
  return item;
}

// The item's next copy: one step back along its trail.
void StepBack(Vector4& p, const ItemView& item) {
  p.x = p.x - item.step.x;
  p.y = p.y - item.step.y;
  p.z = p.z - item.step.z;
}

bool Drawn(const ColourRecord& c) { return uint32_t(c.alpha << 1) != 0; }

// Vertices (6 per copy inside the view bounds) of the run of items that a
// batch starting at `first` receives.
uint64_t CountRunVertices(const EffectRenderer* r, const EffectDrawResources* res, uint32_t k, uint32_t first,
                          uint32_t bound, QuadVariant v, const Matrix4& cull, uint32_t copies,
                          float spacing) {
  uint64_t count = 0;
  for (uint32_t i = first; i < r->itemCapacity; ++i) {
    if (!Drawn(r->colours[k][i])) continue;
    if (ResourceIndexOf(r, k, i, v) != bound) break;
    ItemView item = ViewOfItem(r, k, i, v, copies, spacing);
    Vector4 p = item.position;
    for (uint32_t j = 0; j <= copies; ++j) {
      if (j >= 1) StepBack(p, item);
      if (IsOutsideViewBounds(res, p, cull) == 0) count += 6;
    }
  }
  return count;
}

uint32_t ColourWord(uint32_t alpha, const ColourRecord& c) {
  return (alpha << 24) | (uint32_t(uint8_t(c.c0 << 1)) << 16) | (uint32_t(uint8_t(c.c1 << 1)) << 8) |
         uint32_t(uint8_t(c.c2 << 1));
}

void NoteDroppedBatch(uint64_t vertices) {
  gCtrpBatchesDropped.fetch_add(1);
  if (!gCtrpBatchDropLogged.exchange(true))
    EngineLog().warn(LOGLINE_EFFECT_BUFFER_FULL "; {} vertices of a batch were dropped", vertices);
}

// The inline-vertex batch of one binding's run: reserved in records of at
// most kCtrpBatchMaxVertices, written in place, never past what was
// reserved.
class Batch {
 public:
  void Start(uint64_t vertices) {
    runLeft_ = vertices;
    chunkLeft_ = 0;
    write_ = nullptr;
    dropped_ = false;
    active_ = true;
    NextChunk();
  }
  void End() { active_ = false; }
  bool Active() const { return active_; }
  bool Dropped() const { return dropped_; }
  // Six vertices of one copy; false when nothing could be written.
  bool Append(const EffectVertex* six) {
    if (dropped_) return false;
    if (chunkLeft_ == 0 && !NextChunk()) return false;
    std::memcpy(write_, six, 6 * sizeof(EffectVertex));
    write_ += 6;
    chunkLeft_ -= 6;
    return true;
  }

 private:
  bool NextChunk() {
    if (runLeft_ == 0) return false;
    const uint32_t vertices = uint32_t(runLeft_ < kCtrpBatchMaxVertices ? runLeft_ : kCtrpBatchMaxVertices);
    DrawScratch scratch;
    void* at = ReserveInlineVertices(&scratch, kCtrpPrimitiveTriangleList, vertices, kCtrpVertexStride);
    if (at == nullptr) {
      NoteDroppedBatch(runLeft_);
      dropped_ = true;
      runLeft_ = 0;
      return false;
    }
    write_ = static_cast<EffectVertex*>(at);
    chunkLeft_ = vertices;
    runLeft_ -= vertices;
    return true;
  }

  EffectVertex* write_ = nullptr;
  uint64_t runLeft_ = 0;
  uint32_t chunkLeft_ = 0;
  bool dropped_ = false;
  bool active_ = false;
};

void EmitTransposed(uint32_t startRegister, const Matrix4& m) {
  Matrix4 t = m;
  MatrixTransposeInPlace(&t);
  DrawScratch scratch;
  EmitVertexFloatConstants(&scratch, startRegister, &t, 4);
}

// The states the quads draw with: blended without the alpha test or depth
// writes (or neither blended nor tested under the renderer's override),
// the group's blend's sampler address, no culling.
void SetQuadDrawStates(RenderInterface* ri, const Renderer* device, const EffectStateSet& set,
                       const ScopedRenderState& state) {
  if (device != nullptr && device->blendOverride.load() != 0) {
    SetAlphaBlendEnable(ri, 0);
    SetAlphaTestEnable(ri, 0);
  } else {
    SetAlphaBlendEnable(ri, 1);
    SetAlphaTestEnable(ri, 0);
    SetDepthWrite(ri, 0);
  }
  const uint8_t blend = set.modeByte->load();
  if (blend < 4) SetPixelSamplerAddress(ri, 0, kCtrpBlendValues[blend]);
  SetPixelSamplerFilter(ri, 0, kCtrpSamplerFilter);
  if (state.Saved(RenderWord::kCullEnable) != 0) SetCullEnable(ri, 0);
}

// An item's quad: an oriented quad takes the item's matrix; a billboard
// the camera's inverse, its corners scaled by the placement (and turned by
// its angle for the rotated kind).
Matrix4 ShapeQuad(const EffectRenderer* r, uint32_t k, uint32_t i, QuadVariant v, const Matrix4& ci,
                  QuadTemplate* t) {
  if (v == QuadVariant::kOrientedQuads) return r->matrices[k][i];
  const PlacementRecord& placement = r->placements[k][i];
  for (EffectVertex& corner : t->corners) {
    corner.x = corner.x * placement.scaleX;
    corner.y = corner.y * placement.scaleY;
  }
  if (v == QuadVariant::kRotatedBillboards) {
    Matrix4 rotation;
    MatrixRotationZ(&rotation, placement.angle);
    for (EffectVertex& corner : t->corners) {
      Vector4 p{corner.x, corner.y, corner.z, 1.0f};
      TransformVectorByTranspose(&p, rotation);
      corner.x = p.x;
      corner.y = p.y;
      corner.z = p.z;
    }
  }
  return ci;
}

// What every quad of one draw shares: the command scratch, the batch, the
// resources, the camera and the cull matrix, the trail's copies.
struct QuadPass {
  DrawScratch* scratch;
  Batch* batch;
  EffectDrawResources* res;
  Matrix4 camera;
  Matrix4 cull;
  uint32_t copies;
};

// An item's quad and its trail: each copy a step back and at half the
// alpha, those outside the view left out; drawn one by one, or added to the
// batch moved into place.
void DrawItemTrail(const QuadPass& pass, const ColourRecord& colour, const ItemView& item, QuadTemplate* t,
                   Matrix4* b) {
  uint32_t alpha = uint8_t(colour.alpha << 1);
  Vector4 p = item.position;
  for (uint32_t j = 0; j <= pass.copies; ++j) {
    if (j >= 1) {
      StepBack(p, item);
      alpha >>= 1;
    }
    for (EffectVertex& corner : t->corners) corner.colour = ColourWord(alpha, colour);
    if (IsOutsideViewBounds(pass.res, p, pass.cull) != 0) continue;
    b->at(3, 0) = p.x;
    b->at(3, 1) = p.y;
    b->at(3, 2) = p.z;
    b->at(3, 3) = p.w;
    if (AlternatePass() != 0) {
      Matrix4 w;
      SdkMatrixMultiply(&w, *b, pass.camera);
      EmitTransposed(kCtrpWorldViewRegister, w);
    }
    if (!pass.batch->Active()) {
      EmitTransposed(kCtrpWorldRegister, *b);
      EmitDrawInlineVertices(pass.scratch, kCtrpPrimitiveTriangleStrip, 4, kCtrpVertexStride, t->corners);
      ++tCtrpQuadsDrawn;
      continue;
    }
    EffectVertex moved[4];
    for (int q = 0; q < 4; ++q) {
      Vector4 at{t->corners[q].x, t->corners[q].y, t->corners[q].z, 1.0f};
      TransformVectorByTranspose(&at, *b);
      moved[q] = t->corners[q];
      moved[q].x = at.x;
      moved[q].y = at.y;
      moved[q].z = at.z;
    }
    const EffectVertex six[6] = {moved[0], moved[1], moved[2], moved[2], moved[1], moved[3]};
    if (pass.batch->Append(six)) ++tCtrpQuadsDrawn;
  }
}

void DrawQuads(EffectRenderer* r, QuadVariant v) {
  MutexRecordLock guard(&r->lock);
  uint32_t k = r->bufferIndex.load() & 1u;
  if (r->filled[k].load() == 0) return;
  Renderer* device = gRenderer.load();
  // Without a view object there is no camera to face: nothing is drawn and
  // no state is changed.
  const ViewCamera* view = GetThreadRenderWordA(device);
  if (view == nullptr) return;
  RenderInterface* ri = gRenderInterface;
  if (GetThreadRenderWordB(device) != 0) return;
  // The returns below, that find no shader or nothing drawn, leave the
  // words as set.
  ScopedRenderState state(RenderWord::kAlphaTestEnable, RenderWord::kDepthWrite, RenderWord::kCullEnable);
  const EffectStateSet& set = ReadSet(r->group);
  SetQuadDrawStates(ri, device, set, state);

  EffectDrawResources* res = r->DrawResources();
  if (GetGraphicsArrayEntry(&res->namedParameter) == nullptr ||
      ResolveHandle(&res->shaderHandle) == nullptr) {
    state.Keep();
    return;
  }
  const Matrix4 c = view->view;
  const Matrix4 constants = *GetThreadMatrixBlock(device);
  const Matrix4 cull = constants;
  Matrix4 ci;
  MatrixIdentity(&ci);
  if (v != QuadVariant::kOrientedQuads) FloatKernelM(&ci, c);
  k = r->bufferIndex.load() & 1u;
  if (r->filled[k].load() == 0) {
    state.Keep();
    return;
  }

  DrawScratch scratch;
  const Vector4 user{float(int32_t(set.userWord->load())) * kCtrpUserWordScale, 0.0f, 0.0f, 0.0f};
  EmitVertexFloatConstants(&scratch, kCtrpUserWordRegister, &user, 1);
  EmitTransposed(kCtrpViewMatrixRegister, constants);

  const SharedVectorBlock* block = res->sharedBlocks[k];
  const uint32_t copies = block != nullptr ? block->trailCopyCount : 0;
  const float spacing = block != nullptr ? block->trailSpacing : 0.0f;
  const uint32_t anchor = r->group->record->header.anchorCode;
  uint32_t bound = 0xFFFFFFFFu;
  Batch batch;
  const QuadPass pass{&scratch, &batch, res, c, cull, copies};
  for (uint32_t i = 0; i < r->itemCapacity; ++i) {
    const ColourRecord& colour = r->colours[k][i];
    if (!Drawn(colour)) continue;
    const uint32_t index = ResourceIndexOf(r, k, i, v);
    bool changed = false;
    if (index != bound) {
      // An index past the table (255 after a slot reset) binds nothing.
      const HandleRef record = index < r->resourceCount && res->resourceTables[k] != nullptr
                                   ? res->resourceTables[k][index]
                                   : HandleRef{0, nullptr};
      EmitCallObject(&scratch, &record, 0);
      bound = index;
      changed = true;
    }
    if (AlternatePass() == 0 && changed) {
      const uint64_t count = CountRunVertices(r, res, k, i, bound, v, cull, copies, spacing);
      batch.End();
      if (count == 0) continue;
      batch.Start(count);
    }
    if (batch.Active() && batch.Dropped()) continue;

    QuadTemplate t;
    BuildQuadTemplate(res, &t, k, anchor);
    Matrix4 b = ShapeQuad(r, k, i, v, ci, &t);
    DrawItemTrail(pass, colour, ViewOfItem(r, k, i, v, copies, spacing), &t, &b);
  }
  state.Restore();
  SetBlendMode(ri, 0);
}

}  // namespace

uint64_t EffectBatchesDropped() { return gCtrpBatchesDropped.load(); }
uint64_t EffectQuadsDrawnOnThisThread() { return tCtrpQuadsDrawn; }

void RotatedBillboardRenderer::Draw() { DrawQuads(this, QuadVariant::kRotatedBillboards); }
void BillboardRenderer::Draw() { DrawQuads(this, QuadVariant::kBillboards); }
void MatrixQuadRenderer::Draw() { DrawQuads(this, QuadVariant::kOrientedQuads); }
