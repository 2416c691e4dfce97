// The element pool: a container of drawable elements with three parallel
// arrays (one 4x4 matrix, one four-word record and one 16-bit flag word per
// element), allocated on heap 12, and its drawing, which emits the pool's
// render command records for its slot of the render table object. The
// common fields belong to the motion code's pool base; the pool declares
// them itself.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "render/resources/handle_table.h"

namespace d3d {
class IndexBuffer;
class VertexBuffer;
}  // namespace d3d

inline constexpr uint32_t kElementPoolHeap = 12;

// A drawable element: its words, bytes B0..B3 (B0, B2, B3 0xFF; B1 0),
// value U, vector V, four rows R, and the pointers to its matrix, record
// and flag word (set by the pool's users).
class PoolElement {
 public:
  PoolElement();           // ConstructPoolElement
  virtual ~PoolElement();  // DestroyPoolElement

  uint16_t wordA = 0;
  uint8_t zeroedBytes[6] = {};
  uint8_t byteB[4] = {0xFF, 0x00, 0xFF, 0xFF};
  uint16_t wordC = 0;
  float valueU;
  Vector4 vectorV;
  Vector4 rows[4];
  Matrix4* matrix = nullptr;
  uint32_t* record = nullptr;
  uint16_t* flags = nullptr;
};

// The render table object's per-slot entries and what the pool's drawing
// reads of it (the fighter code's object, as far as these fields).
struct RenderTableSlot {
  HandleRef viewEntry{0, nullptr};               // command 34's object
  uint32_t rendererSecondWord = 0;               // non-zero: command 34 again with argument 2
  d3d::IndexBuffer* const* indexWord = nullptr;  // command 12's buffer
  const uint32_t* primitiveWord = nullptr;       // command 15's count + 2
};
inline constexpr uint32_t kRenderTableSlots = 20;
inline constexpr uint32_t kRenderTableVariants = 7;
struct RenderTableObject {
  HandleRef effect{0, nullptr};     // commands 6 and 9
  HandleRef viewValue{0, nullptr};  // command 5's declaration
  uint16_t parameterIndex = 0;      // command 19's register
  int32_t variantIndex = -1;        // -1: no drawing
  uint32_t hideSelect = 0;          // non-zero hides flag 0x8000, else 0x1000
  RenderTableSlot slots[kRenderTableSlots];
  d3d::VertexBuffer* resources[kRenderTableVariants * kRenderTableSlots] = {};
};
extern RenderTableObject* gRenderTableObject;

// The draw context the pool is drawn with: its variant (SelectDrawVariant).
struct ElementDrawContext {
  uint32_t variant = 0;
};

class ElementPool {
 public:
  ElementPool() = default;  // ConstructElementPool
  virtual ~ElementPool();   // DeleteElementPool's body: ElementPoolRelease
  // ElementPoolAllocate: on heap 12, n elements constructed in order and the
  // three arrays (flags 0); nothing for n <= 0. Arrays held before are
  // released first. When any allocation fails the pool stays empty
  // (count 0).
  virtual void Allocate(int32_t n);
  // ElementPoolDraw.
  virtual void Draw(const ElementDrawContext* context, void* scratch);

  int32_t count = 0;
  uint32_t slot = 0;
  PoolElement* elements = nullptr;
  Matrix4* matrices = nullptr;
  uint32_t (*records)[4] = nullptr;
  uint16_t* flags = nullptr;
};

ElementPool* DeleteElementPool(ElementPool* pool, uint32_t flags);
// Elements destroyed (last first) and freed, the arrays freed, count 0.
void ElementPoolRelease(ElementPool* pool);
// Nothing for an empty pool, a variant index of -1 or no resource for the
// slot; else the slot's set-up records, then for each element that is not
// hidden (word 3 of its record negative, or its flag word with the hide
// bit) its matrix times the thread's combined matrix and its draw, then the
// close record.
void ElementPoolDraw(ElementPool* pool, const ElementDrawContext* context, void* scratch);
