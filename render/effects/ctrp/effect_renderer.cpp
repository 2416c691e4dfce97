/*
 * Builds one renderer per effect group and keeps its two draw buffers filled with per-item
 * records. BuildEffectRenderers constructs the class the draw mode selects, then
 * InitEffectRenderer allocates both buffers and writes the whole-texture corners. On each pass
 * Update takes the lock and fills the buffer that bufferIndex does not select, while the drawing
 * reads the selected one under the same lock. styleWord decides which record arrays a fill writes,
 * and the filled flags tell the drawing whether a buffer holds a finished pass. Texture rectangles
 * arrive through the group record and reach each buffer at its own fill.
 */
#include "render/effects/ctrp/effect_renderer.h"

#include <cstring>
#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "engine/math/matrix.h"
#include "engine/text/string_utils.h"
#include "render/effects/ctrp/ctrp_records.h"
#include "render/effects/ctrp/data_file_loader.h"
#include "render/effects/ctrp/effect_arith.h"
#include "render/effects/ctrp/effect_operations.h"
#include "render/effects/effect_ports.h"
#include "render/resources/shader_library.h"

EffectViewBounds gEffectViewBounds;

namespace {

// One unit is the size of a ColourRecord or a PlacementRecord, so every array in a draw buffer can
// be sized and offset in whole units.
constexpr uint32_t kRendererUnitBytes = 16;
constexpr uint32_t kSharedBlockUnits = 8;    // 128 bytes
constexpr uint32_t kOrientedTailUnits = 12;  // the shared block and 64 unread bytes
constexpr uint32_t kBillboardItemUnits = 4;  // position, colour, previous, placement
constexpr uint32_t kOrientedItemUnits = 7;   // colour, previous, spare, matrix (4)
constexpr float kWholeTexture[4] = {0.0f, 0.0f, 1.0f, 1.0f};

// The engine's diagnostic routine that reports nothing: a group without a
// renderer class is not worth a message.
void IgnoreDiagnostic(const char*, uint32_t) {}

// One buffer of `units` 16-byte units, zero-filled; null when the size
// does not fit 32 bits or the heap has no room.
uint8_t* AllocateBuffer(uint64_t units) {
  // The product is taken in 64 bits so that a large item count is caught by the test below instead
  // of wrapping to a small allocation. The largest size accepted is 0xFFFFFFF0, the last multiple
  // of 16 that fits 32 bits.
  const uint64_t bytes = units * kRendererUnitBytes;
  if (bytes > 0xFFFFFFF0u) return nullptr;
  auto* base = static_cast<uint8_t*>(NewArrayBlock(uint32_t(bytes)));
  if (base != nullptr) std::memset(base, 0, size_t(bytes));
  return base;
}

// The corner order must match QuadTemplate, since BuildQuadTemplate pairs corner j here with
// position j there. trailWord and spareVectors are not written and keep the zeros of the
// allocation.
void WriteSharedBlock(SharedVectorBlock* block, const EffectGroupHeader& header, const float rect[4]) {
  const float uMin = rect[0], vMin = rect[1], uMax = rect[2], vMax = rect[3];
  std::memset(block->zeroVector, 0, sizeof block->zeroVector);
  block->trailCopyCount = header.trailCopyCount;
  block->trailSpacing = header.trailSpacing;
  block->blockConstant = kCtrpBlockConstant;
  const float corners[4][2] = {{uMin, vMin}, {uMax, vMin}, {uMin, vMax}, {uMax, vMax}};
  for (int j = 0; j < 4; ++j) {
    block->corners[j][0] = corners[j][0];
    block->corners[j][1] = corners[j][1];
    block->corners[j][2] = 1.0f;
    block->corners[j][3] = 0.0f;
  }
}

}  // namespace

// The word is read through its pointer on every call, so a changed bound takes effect at the next
// cull test; the default applies only while no word is attached.
int32_t EffectViewBoundHorizontal() {
  const uint32_t* word = gEffectViewBounds.horizontal;
  return word != nullptr ? int32_t(*word) : kCtrpDefaultViewBound;
}

int32_t EffectViewBoundVertical() {
  const uint32_t* word = gEffectViewBounds.vertical;
  return word != nullptr ? int32_t(*word) : kCtrpDefaultViewBound;
}

EffectDrawResources::EffectDrawResources() {
  ShaderLibrary* set = gShaderLibrary.load();
  Name16 name;
  CopyName16(&name, kCtrpTextureParameterName);
  FindEffectByName(&namedParameter, set, name.text);
  FindVertexDeclaration(&shaderHandle, set, kCtrpQuadShader);
  ResolveHandle(&shaderHandle);
  // With no object behind the handle, the declaration is added and looked up again. The second
  // handle is not resolved here: DrawQuads resolves it at each draw and draws nothing while that
  // gives null.
  if (shaderHandle.object == nullptr) {
    AddVertexDeclaration(set, kCtrpQuadShader);
    FindVertexDeclaration(&shaderHandle, set, kCtrpQuadShader);
  }
}

EffectDrawResources::~EffectDrawResources() {
  sharedBlocks[1] = nullptr;
  sharedBlocks[0] = nullptr;
}

// The buffers cannot be allocated here: AllocateDrawBuffers needs the virtual DrawResources, which
// is still pure while the base is being constructed. InitEffectRenderer does it once the object is
// complete.
EffectRenderer::EffectRenderer(EffectGroup* g, uint32_t m) : group(g), resourceCount(m) {
  lock.held = 0;
  lock.initialised = 0;
  MutexInit(&lock);
  itemCapacity = g != nullptr ? g->record->header.itemCapacity : 0;
  styleWord = -1;
  activeWord = 1;
}

// The derived part and its EffectDrawResources base are already gone at this point, so
// ReleaseDrawBuffers may touch only this class's own fields and must not call DrawResources.
EffectRenderer::~EffectRenderer() {
  ReleaseDrawBuffers(this);
  MutexRelease(&lock);
}

void EffectRenderer::Update() {
  MutexRecordLock guard(&lock);
  FillDrawBuffer(this);
}

RotatedBillboardRenderer::RotatedBillboardRenderer(EffectGroup* g, uint32_t m) : EffectRenderer(g, m) {
  styleWord = 1;
}
BillboardRenderer::BillboardRenderer(EffectGroup* g, uint32_t m) : EffectRenderer(g, m) { styleWord = 0; }
MatrixQuadRenderer::MatrixQuadRenderer(EffectGroup* g, uint32_t m) : EffectRenderer(g, m) { styleWord = 2; }

EffectRenderer* ConstructRotatedBillboardRenderer(void* memory, EffectGroup* g, uint32_t m) {
  return new (memory) RotatedBillboardRenderer(g, m);
}
EffectRenderer* ConstructBillboardRenderer(void* memory, EffectGroup* g, uint32_t m) {
  return new (memory) BillboardRenderer(g, m);
}
EffectRenderer* ConstructMatrixQuadRenderer(void* memory, EffectGroup* g, uint32_t m) {
  // BuildEffectRenderers takes blocks of one size, that of RotatedBillboardRenderer, for all three
  // classes, so neither of the others may grow beyond it.
  static_assert(sizeof(MatrixQuadRenderer) <= kEffectRendererBytes);
  static_assert(sizeof(BillboardRenderer) <= kEffectRendererBytes);
  return new (memory) MatrixQuadRenderer(g, m);
}

// EffectDrawResources is the second base, so its address differs from the renderer's. The virtual
// call makes the adjustment that a plain reinterpretation of the pointer would miss.
EffectDrawResources* AsDrawResources(EffectRenderer* renderer) {
  return renderer != nullptr ? renderer->DrawResources() : nullptr;
}

// The objects are built by placement new, so the destructor and the release of the memory are
// separate steps. Without bit 0 the caller keeps the block.
void DestroyEffectRenderer(EffectRenderer* renderer, uint32_t flags) {
  if (renderer == nullptr) return;
  renderer->~EffectRenderer();
  if (flags & 1) HeapFree(renderer, kAllocObject);
}

void DestroyEffectDrawResources(EffectDrawResources* resources, uint32_t flags) {
  if (resources == nullptr) return;
  resources->~EffectDrawResources();
  if (flags & 1) HeapFree(resources, kAllocObject);
}

// Each buffer is one block holding four arrays of n units, the resource table of m units and the
// shared block. With n = 10 and m = 3 that is 40 + 3 + 8 = 51 units or 816 bytes: positions at 0,
// colours at 160, previous positions at 320, placements at 480, the table at 640 and the shared
// block at 688.
void EffectRenderer::AllocateDrawBuffers(uint32_t n, uint32_t m) {
  EffectDrawResources* part = DrawResources();
  const uint64_t h = uint64_t(n) * kRendererUnitBytes;
  const uint64_t units = uint64_t(kBillboardItemUnits) * n + m + kSharedBlockUnits;
  for (int k = 0; k < 2; ++k) {
    uint8_t* base = AllocateBuffer(units);
    bufferBase[k] = base;
    // A failed buffer leaves its array pointers as they were; BuildEffectRenderers checks both
    // bases afterwards and discards the renderer.
    if (base == nullptr) continue;
    positions[k] = reinterpret_cast<Vector4*>(base);
    colours[k] = reinterpret_cast<ColourRecord*>(base + h);
    previousPositions[k] = reinterpret_cast<Vector4*>(base + 2 * h);
    placements[k] = reinterpret_cast<PlacementRecord*>(base + 3 * h);
    part->resourceTables[k] = reinterpret_cast<HandleRef*>(base + 4 * h);
    part->sharedBlocks[k] =
        reinterpret_cast<SharedVectorBlock*>(base + 4 * h + uint64_t(m) * kRendererUnitBytes);
  }
  resourceCount = m;
  bufferUnits = uint32_t(units);
}

// Positions come from the item matrices here, so they get no array. With n = 10 and m = 3 the
// block has 70 + 3 + 12 = 85 units or 1360 bytes: matrices start at 480, the table at 1120 and the
// shared block at 1168, ending 64 bytes before the end.
void MatrixQuadRenderer::AllocateDrawBuffers(uint32_t n, uint32_t m) {
  EffectDrawResources* part = DrawResources();
  const uint64_t h = uint64_t(n) * kRendererUnitBytes;
  const uint64_t units = uint64_t(kOrientedItemUnits) * n + m + kOrientedTailUnits;
  for (int k = 0; k < 2; ++k) {
    uint8_t* base = AllocateBuffer(units);
    bufferBase[k] = base;
    if (base == nullptr) continue;
    colours[k] = reinterpret_cast<ColourRecord*>(base);
    previousPositions[k] = reinterpret_cast<Vector4*>(base + h);
    placements[k] = reinterpret_cast<PlacementRecord*>(base + 2 * h);
    matrices[k] = reinterpret_cast<Matrix4*>(base + 3 * h);
    part->resourceTables[k] = reinterpret_cast<HandleRef*>(base + 7 * h);
    part->sharedBlocks[k] =
        reinterpret_cast<SharedVectorBlock*>(base + 7 * h + uint64_t(m) * kRendererUnitBytes);
    // This points just past the block, so nothing may be read or written through it. It is not
    // null either, which is why code touching positions must test styleWord for 2.
    positions[k] = reinterpret_cast<Vector4*>(base + (units * kRendererUnitBytes));
  }
  resourceCount = m;
  bufferUnits = uint32_t(units);
}

// Writes both buffers at once and takes no lock, which suits the setup before any drawing. A
// change during play goes through the group record and ApplyPendingTextureRect instead.
void EffectRenderer::SetTextureRect(const float rect[4]) {
  EffectDrawResources* part = DrawResources();
  for (int k = 0; k < 2; ++k)
    if (part->sharedBlocks[k] != nullptr)
      WriteSharedBlock(part->sharedBlocks[k], group->record->header, rect);
}

void EffectRenderer::ApplyPendingTextureRect() {
  EffectGroupRecord* d = group->record;
  if (d->rectPending != 0) {
    // The record keeps uMin, uMax, vMin, vMax; the blocks take uMin, vMin,
    // uMax, vMax.
    pendingRect[0] = d->textureRect[0];
    pendingRect[1] = d->textureRect[2];
    pendingRect[2] = d->textureRect[1];
    pendingRect[3] = d->textureRect[3];
    rectPendingFor[0] = rectPendingFor[1] = 1;
    // Clearing the flag makes each rectangle be taken once. If another arrives before the second
    // buffer has had its fill, it replaces pendingRect and marks both buffers again, so the older
    // one is skipped there.
    d->rectPending = 0;
  }
  // Only the buffer just filled takes it now; the other takes it at its own
  // fill, after the drawing has let go of it.
  const uint32_t j = (bufferIndex.load() ^ 1u) & 1u;
  SharedVectorBlock* block = DrawResources()->sharedBlocks[j];
  if (rectPendingFor[j] != 0 && block != nullptr) {
    WriteSharedBlock(block, d->header, pendingRect);
    rectPendingFor[j] = 0;
  }
}

// Makes the drawn buffer show the same items as the filled one. The resource tables, shared blocks
// and filled flags are left alone.
void EffectRenderer::CopyFillBufferToDrawBuffer() {
  const uint32_t k = bufferIndex.load() & 1u;
  const uint32_t j = k ^ 1u;
  if (bufferBase[0] == nullptr || bufferBase[1] == nullptr) return;
  for (uint32_t i = 0; i < itemCapacity; ++i) {
    if (styleWord != 2 && positions[k] != nullptr) positions[k][i] = positions[j][i];
    previousPositions[k][i] = previousPositions[j][i];
    colours[k][i] = colours[j][i];
    if (matrices[k] != nullptr) matrices[k][i] = matrices[j][i];
    placements[k][i] = placements[j][i];
  }
}

// Must run on a completely constructed renderer with a non-null group, since it calls virtual
// methods and reads the group's record. The rectangle comes after the allocation because
// SetTextureRect skips shared blocks that are null.
void InitEffectRenderer(EffectRenderer* r, EffectGroup* g, uint32_t m) {
  r->resourceCount = m;
  r->group = g;
  r->itemCapacity = g->record->header.itemCapacity;
  r->AllocateDrawBuffers(r->itemCapacity, m);
  r->SetTextureRect(kWholeTexture);
}

void BuildEffectRenderers(DataFileLoader* loader, uint32_t heap) {
  const uint32_t n = RootGroupCount(loader->root);
  const uint32_t m = GetResourceNameCount(loader->root);
  // The scope stays open through the whole loop, so it covers the array, the renderer objects and
  // their draw buffers.
  ScopedThreadHeap scope(heap);
  loader->renderers = static_cast<EffectRenderer**>(NewArrayBlock(n * uint32_t(sizeof(EffectRenderer*))));
  if (loader->renderers == nullptr) return;
  for (uint32_t i = 0; i < n; ++i) {
    EffectGroup* g = RootGroup(loader->root, i);
    // A null group gets a mode above 2 and so takes the same path as an unknown draw mode.
    const uint32_t mode = g != nullptr ? g->record->header.drawMode : 0xFFFFFFFFu;
    EffectRenderer* r = nullptr;
    if (g != nullptr && mode <= 2) {
      if (void* memory = NewObjectBlock(kEffectRendererBytes)) {
        if (mode == 0)
          r = ConstructRotatedBillboardRenderer(memory, g, m);
        else if (mode == 1)
          r = ConstructBillboardRenderer(memory, g, m);
        else
          r = ConstructMatrixQuadRenderer(memory, g, m);
      }
    } else {
      IgnoreDiagnostic(g != nullptr ? reinterpret_cast<const char*>(g->record->header.name) : "", mode);
    }
    // The slot is written even when null, so that renderers[i] always belongs to group i.
    loader->renderers[i] = r;
    if (r == nullptr) continue;
    InitEffectRenderer(r, g, m);
    // A renderer without both draw buffers would write through nothing:
    // the group goes without one.
    if (r->bufferBase[0] == nullptr || r->bufferBase[1] == nullptr) {
      DestroyEffectRenderer(r, 1);
      loader->renderers[i] = nullptr;
    }
  }
}

void ReleaseDrawBuffers(EffectRenderer* r) {
  // With a capacity of zero, the item loops of filling, copying and drawing run no steps.
  r->itemCapacity = 0;
  r->styleWord = -1;
  r->bufferIndex.store(0);
  for (int k = 0; k < 2; ++k) {
    r->positions[k] = nullptr;
    r->previousPositions[k] = nullptr;
    r->colours[k] = nullptr;
    r->placements[k] = nullptr;
    r->matrices[k] = nullptr;
  }
  for (int k = 0; k < 2; ++k) {
    if (r->bufferBase[k] != nullptr) HeapFree(r->bufferBase[k], kAllocArray);
    r->bufferBase[k] = nullptr;
  }
}

// Takes no lock itself; Update holds it around the call.
void FillDrawBuffer(EffectRenderer* r) {
  const uint32_t j = (r->bufferIndex.load() ^ 1u) & 1u;
  // The flag drops before any record changes, so a buffer whose fill stops early is not taken for
  // a finished one.
  r->filled[j].store(0);
  if (r->bufferBase[j] == nullptr) return;
  const EffectItemStore* store = r->group->itemStore;
  const uint8_t* colourChannel = ItemColourChannel(store);
  const bool oriented = r->styleWord == 2;
  for (uint32_t i = 0; i < r->itemCapacity; ++i) {
    const EffectItem& e = store->items[i];
    ColourRecord& colour = r->colours[j][i];
    if (!IsItemLive(e.lifetime, e.age)) {
      // Zero alpha alone marks a dead item: DrawQuads and CountRunVertices skip it by that value.
      // Its other records keep whatever an earlier fill left there and must not be read.
      colour = ColourRecord{0, 0, 0, 0};
      continue;
    }
    if (oriented) {
      r->matrices[j][i] = e.matrix;
      // ViewOfItem takes the item's position from row 3, so this element serves as the w of 1 that
      // lets matrix translations apply.
      r->matrices[j][i].at(3, 3) = 1.0f;
    } else {
      r->positions[j][i] = e.position;
      r->positions[j][i].w = 1.0f;
    }
    if (colourChannel != nullptr) {
      const uint8_t* c = colourChannel + size_t(i) * 4;
      // The drawing doubles each value again, so 255 is stored as 127 and drawn as 254. The fourth
      // byte of the channel is not read, because alpha comes from the item's opacity.
      colour.c0 = uint32_t(c[0] >> 1);
      colour.c1 = uint32_t(c[1] >> 1);
      colour.c2 = uint32_t(c[2] >> 1);
    } else {
      colour.c0 = colour.c1 = colour.c2 = 127;
    }
    // An opacity of 1 becomes 0 here, and the item is then skipped like a dead one.
    colour.alpha = uint32_t(e.opacity >> 1);
    Vector4& previous = r->previousPositions[j][i];
    previous = e.previousPosition;
    if (oriented) {
      uint32_t index = e.resourceIndex;
      // The index is stored as raw bits, not converted to a float, and ResourceIndexOf copies it
      // back the same way. The trail step uses only x, y and z, so these bits never enter
      // arithmetic.
      std::memcpy(&previous.w, &index, sizeof index);
    } else {
      previous.w = 0.0f;
      r->placements[j][i] = PlacementRecord{e.scaleX, e.resourceIndex, WrapAngleOnce(e.angle), e.scaleY};
    }
  }
  r->filled[j].store(1);
  r->ApplyPendingTextureRect();
}

void BuildQuadTemplate(const EffectDrawResources* resources, QuadTemplate* out, uint32_t k, uint32_t anchor) {
  constexpr float kMirror = kCtrpMirrorFactor;
  static constexpr float kAnchors[9][2] = {{1.0f, kMirror}, {0.0f, kMirror}, {kMirror, kMirror},
                                           {1.0f, 0.0f},    {0.0f, 0.0f},    {kMirror, 0.0f},
                                           {1.0f, 1.0f},    {0.0f, 1.0f},    {kMirror, 1.0f}};
  // The anchor shifts the quad around its origin, which later lands on the item's position. Code 4
  // gives corners from -1 to 1 on both axes, code 6 from 0 to 2, which puts corner 0 on the item.
  // Codes of 9 and above are centred like code 4.
  const float ax = anchor < 9 ? kAnchors[anchor][0] : 0.0f;
  const float ay = anchor < 9 ? kAnchors[anchor][1] : 0.0f;
  // The colours stay zero here; DrawItemTrail sets them for each copy, as alpha halves along the
  // trail.
  QuadTemplate t{};
  const float xs[4] = {ax - 1.0f, ax + 1.0f, ax - 1.0f, ax + 1.0f};
  const float ys[4] = {ay - 1.0f, ay - 1.0f, ay + 1.0f, ay + 1.0f};
  const SharedVectorBlock* block = resources->sharedBlocks[k & 1];
  for (int j = 0; j < 4; ++j) {
    t.corners[j].x = xs[j];
    t.corners[j].y = ys[j];
    t.corners[j].z = kCtrpTemplateDepth;
    t.corners[j].u = block != nullptr ? block->corners[j][0] : 0.0f;
    t.corners[j].v = block != nullptr ? block->corners[j][1] : 0.0f;
  }
  *out = t;
}

// Only the given point is tested, so a quad is kept or left out whole. A point exactly on a bound
// counts as inside: with a bound of 100, x = 100 stays and x = 100.5 goes. CountRunVertices sizes
// a batch with this test and DrawItemTrail fills it with the same one, so both must get the same
// answer for a point.
uint32_t IsOutsideViewBounds(const EffectDrawResources*, const Vector4& p, const Matrix4& m) {
  Vector4 q = p;
  TransformVectorByTranspose(&q, m);
  const float bx = float(EffectViewBoundHorizontal());
  const float by = float(EffectViewBoundVertical());
  if (q.x > bx || -bx > q.x || q.y > by || -by > q.y || q.z < 0.0f) return 1;
  return 0;
}
