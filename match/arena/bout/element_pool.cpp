/*
 * Owns the parallel arrays of a group of drawable elements and turns them into render commands,
 * one indexed triangle strip per visible element. Allocation clears what was held, builds the four
 * arrays and sets the count last, so a failed attempt never leaves a count behind. Drawing reads
 * matrices, records and flags by the same index and takes its buffers, effect and register from
 * the global render table object, which must be set first.
 */
#include "match/arena/bout/element_pool.h"

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "engine/math/matrix.h"
#include "render/commands/render_commands.h"
#include "render/renderer.h"
#include "sdk/d3d/d3d_types.h"

RenderTableObject* gRenderTableObject = nullptr;

namespace {

constexpr float kPoolFloor = 0.0f;
constexpr float kPoolUnit = 1.0f;
constexpr uint32_t kPoolVertexStride = 28;  // given
constexpr uint32_t kPoolMatrixRows = 3;     // given

template <typename T>
T* NewArray(int32_t n) {
  // The 64-bit product is capped, not wrapped: 0x4000000 matrices of 64 bytes would otherwise wrap
  // to a request for 0 bytes.
  const uint64_t bytes = uint64_t(uint32_t(n)) * sizeof(T);
  return static_cast<T*>(NewArrayBlock(bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(bytes)));
}

template <typename T>
void FreeArray(T*& array) {
  if (array != nullptr) HeapFree(array, kAllocArray);
  array = nullptr;
}

}  // namespace

PoolElement::PoolElement()
    : valueU(kPoolUnit),
      vectorV{kPoolFloor, kPoolFloor, kPoolFloor, kPoolUnit},
      rows{{kPoolFloor, kPoolFloor, kPoolFloor, kPoolUnit},
           {kPoolFloor, kPoolFloor, kPoolFloor, kPoolUnit},
           {kPoolFloor, kPoolFloor, kPoolFloor, kPoolUnit},
           {kPoolFloor, kPoolFloor, kPoolFloor, kPoolUnit}} {}

PoolElement::~PoolElement() = default;

ElementPool::~ElementPool() { ElementPoolRelease(this); }

void ElementPool::Allocate(int32_t n) {
  // Returns before the release, so a count of zero or less leaves the present arrays and count as
  // they were.
  if (n <= 0) return;
  // Arrays held from an earlier allocation would leak: they go first.
  ElementPoolRelease(this);
  ScopedThreadHeap heap(kElementPoolHeap);
  elements = HeapNewArray<PoolElement>(uint32_t(n));
  matrices = NewArray<Matrix4>(n);
  records = NewArray<uint32_t[4]>(n);
  flags = NewArray<uint16_t>(n);
  // A pool whose arrays are not all there would be read past them: it
  // stays empty.
  if (elements == nullptr || matrices == nullptr || records == nullptr || flags == nullptr) {
    ElementPoolRelease(this);
    return;
  }
  // Only the flags get a start value here; matrices and records must be filled before the pool is
  // drawn.
  for (int32_t i = 0; i < n; ++i) flags[i] = 0;
  count = n;
}

void ElementPool::Draw(const ElementDrawContext* context, void* scratch) {
  ElementPoolDraw(this, context, scratch);
}

ElementPool* DeleteElementPool(ElementPool* pool, uint32_t flags) { return DeleteHeapObject(pool, flags); }

void ElementPoolRelease(ElementPool* pool) {
  if (pool == nullptr) return;
  // Elements have a virtual destructor and need the destroying form; the other arrays hold plain
  // data and are freed as blocks.
  HeapDeleteArray(pool->elements);
  pool->elements = nullptr;
  FreeArray(pool->matrices);
  FreeArray(pool->records);
  FreeArray(pool->flags);
  pool->count = 0;
}

void ElementPoolDraw(ElementPool* pool, const ElementDrawContext* context, void* scratch) {
  const RenderTableObject* t = gRenderTableObject;
  if (pool == nullptr || pool->count == 0 || t == nullptr) return;
  const uint32_t s = pool->slot;
  const int32_t d = t->variantIndex;
  if (d < 0 || d >= int32_t(kRenderTableVariants) || s >= kRenderTableSlots) return;
  // Each slot owns seven consecutive entries, one per variant: slot 2 with variant 3 reads entry
  // 17.
  d3d::VertexBuffer* r = t->resources[kRenderTableVariants * s + uint32_t(d)];
  if (r == nullptr) return;
  const RenderTableSlot& entry = t->slots[s];
  EmitCallObject(scratch, &entry.viewEntry, 0);
  if (entry.rendererSecondWord != 0) EmitCallObject(scratch, &entry.viewEntry, 2);
  EmitBeginPassByIndex(scratch, &t->effect, context != nullptr ? context->variant : 0, 0, 1);
  EmitSetVertexDeclaration(scratch, &t->viewValue);
  EmitSetStreamSource(scratch, 0, r, 0, kPoolVertexStride);
  EmitSetIndexBuffer(scratch, entry.indexWord != nullptr ? *entry.indexWord : nullptr);
  const uint16_t hideMask = t->hideSelect != 0 ? 0x8000 : 0x1000;
  const Matrix4* combined = GetThreadMatrixBlock(gRenderer.load());
  const uint32_t primitives = entry.primitiveWord != nullptr ? *entry.primitiveWord : 2;
  for (int32_t i = 0; i < pool->count; ++i) {
    // The top bit of word 3 hides the element: 0x80000000 is skipped, 0x7FFFFFFF is not.
    if (pool->records != nullptr && int32_t(pool->records[i][3]) < 0) continue;
    if (pool->flags != nullptr && (pool->flags[i] & hideMask) != 0) continue;
    if (pool->matrices == nullptr) continue;
    Matrix4 product;
    if (combined != nullptr)
      SdkMatrixMultiply(&product, pool->matrices[i], *combined);
    else
      product = pool->matrices[i];
    EmitVertexFloatConstants(scratch, t->parameterIndex, &product, kPoolMatrixRows);
    // A strip of n indices makes n - 2 triangles: 6 gives 4, and the fallback of 2 gives none.
    EmitDrawIndexed(scratch, d3d::kPrimitiveTriangleStrip, 0, 0, primitives - 2);
  }
  // Every early return comes before the pass begins and the loop only skips, so each begun pass is
  // closed.
  EmitEndPass(scratch, &t->effect);
}
