// The renderers of a loaded effect file: one object per group, of the class
// its draw mode selects (0 RotatedBillboardRenderer, rotated camera-facing
// quads; 1 BillboardRenderer, camera-facing quads; 2 MatrixQuadRenderer,
// quads placed by each item's matrix). A renderer owns two draw buffers:
// the pass fills one from the group's items while the drawing reads the
// other, and the frame swap exchanges them. The second base,
// EffectDrawResources, holds the per-buffer resource tables and shared
// vector blocks and the two shader handles.
//
// Virtual slots as the loader calls them: 0 the deleting destructor, 1 the
// per-pass fill, 3 the draw, 4 the draw-resources part, 5 the buffer
// allocation, 6 the texture rectangle, 7 the pending rectangle's take-over
// at the end of every fill.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/mutex_record.h"
#include "engine/math/math_types.h"
#include "render/resources/handle_table.h"

struct EffectGroup;
struct DataFileLoader;

// Per-item records of a draw buffer (item i at index i).
struct ColourRecord {
  uint32_t c0, c1, c2, alpha;  // each half the item's byte (0 to 127)
};
struct PlacementRecord {
  float scaleX;
  uint32_t resourceIndex;
  float angle;  // about the view axis, radians
  float scaleY;
};
static_assert(sizeof(ColourRecord) == 16 && sizeof(PlacementRecord) == 16);

// Eight vectors of four words: 0 zero; 1 (untouched, trail copy count,
// trail spacing, block constant); 2 to 5 the texture corners (u, v, 1.0, 0)
// of quad corners 0 to 3; 6 and 7 untouched.
struct SharedVectorBlock {
  uint32_t zeroVector[4];
  uint32_t trailWord;
  uint32_t trailCopyCount;
  float trailSpacing;
  float blockConstant;
  float corners[4][4];
  uint32_t spareVectors[2][4];
};
static_assert(sizeof(SharedVectorBlock) == 128);

// One vertex of the drawn quads (24 bytes): the colour word holds alpha in
// its top byte, then c0, c1, c2.
struct EffectVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(EffectVertex) == 24);
struct QuadTemplate {
  EffectVertex corners[4];  // (-x, -y), (+x, -y), (-x, +y), (+x, +y)
};

class EffectDrawResources {
 public:
  EffectDrawResources();  // ConstructEffectDrawResources: finds the two shader handles
  virtual ~EffectDrawResources();

  HandleRef* resourceTables[2] = {nullptr, nullptr};        // m records per buffer
  SharedVectorBlock* sharedBlocks[2] = {nullptr, nullptr};  // per buffer
  HandleRef shaderHandle{0, nullptr};
  HandleRef namedParameter{0, nullptr};
};

class EffectRenderer {
 public:
  EffectRenderer(EffectGroup* group, uint32_t resourceCount);  // ConstructEffectRenderer
  virtual ~EffectRenderer();                                   // DestroyEffectRendererBase

  virtual void Update();  // slot 1: FillDrawBuffer
  virtual void Reserved() {}
  virtual void Draw() = 0;                                                          // slot 3
  virtual EffectDrawResources* DrawResources() = 0;                                 // slot 4
  virtual void AllocateDrawBuffers(uint32_t itemCapacity, uint32_t resourceCount);  // slot 5
  virtual void SetTextureRect(const float rect[4]);  // slot 6: {uMin, vMin, uMax, vMax}
  virtual void ApplyPendingTextureRect();            // slot 7
  virtual void CopyFillBufferToDrawBuffer();

  MutexRecord lock;  // held by every fill and every draw
  uint32_t itemCapacity = 0;
  int32_t styleWord = -1;  // 1 mode 0, 0 mode 1, 2 mode 2
  EffectGroup* group = nullptr;
  uint32_t resourceCount = 0;
  uint32_t activeWord = 1;
  // The draw buffers.
  std::atomic<uint32_t> filled[2] = {0, 0};
  std::atomic<uint32_t> bufferIndex{0};
  uint8_t* bufferBase[2] = {nullptr, nullptr};
  uint32_t bufferUnits = 0;
  Vector4* positions[2] = {nullptr, nullptr};
  Vector4* previousPositions[2] = {nullptr, nullptr};
  ColourRecord* colours[2] = {nullptr, nullptr};
  PlacementRecord* placements[2] = {nullptr, nullptr};
  Matrix4* matrices[2] = {nullptr, nullptr};
  uint32_t spareWord = 0;
  // A rectangle taken from the group record waits for each buffer's own
  // fill, so the buffer being drawn is never written.
  float pendingRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  uint8_t rectPendingFor[2] = {0, 0};
};

// The three classes; their draw-resources part shares the class.
class RotatedBillboardRenderer final : public EffectRenderer, public EffectDrawResources {
 public:
  RotatedBillboardRenderer(EffectGroup* group, uint32_t resourceCount);
  void Draw() override;  // DrawRotatedBillboards
  EffectDrawResources* DrawResources() override { return this; }
};
class BillboardRenderer final : public EffectRenderer, public EffectDrawResources {
 public:
  BillboardRenderer(EffectGroup* group, uint32_t resourceCount);
  void Draw() override;  // DrawBillboards
  EffectDrawResources* DrawResources() override { return this; }
};
class MatrixQuadRenderer final : public EffectRenderer, public EffectDrawResources {
 public:
  MatrixQuadRenderer(EffectGroup* group, uint32_t resourceCount);
  void Draw() override;  // DrawOrientedQuads
  EffectDrawResources* DrawResources() override { return this; }
  void AllocateDrawBuffers(uint32_t itemCapacity, uint32_t resourceCount) override;
};

// Construction on caller memory (one object of the common size) and the
// deleting destructor (bit 0 of flags frees the object, kind 1).
inline constexpr uint32_t kEffectRendererBytes = sizeof(RotatedBillboardRenderer);
EffectRenderer* ConstructRotatedBillboardRenderer(void* memory, EffectGroup* group, uint32_t resourceCount);
EffectRenderer* ConstructBillboardRenderer(void* memory, EffectGroup* group, uint32_t resourceCount);
EffectRenderer* ConstructMatrixQuadRenderer(void* memory, EffectGroup* group, uint32_t resourceCount);
void InitEffectRenderer(EffectRenderer* renderer, EffectGroup* group, uint32_t resourceCount);
void DestroyEffectRenderer(EffectRenderer* renderer, uint32_t flags);
void DestroyEffectDrawResources(EffectDrawResources* resources, uint32_t flags);
EffectDrawResources* AsDrawResources(EffectRenderer* renderer);

// One renderer per group of the loader's file, from the given heap.
void BuildEffectRenderers(DataFileLoader* loader, uint32_t heap);

// The shared drawing operations.
void BuildQuadTemplate(const EffectDrawResources* resources, QuadTemplate* out, uint32_t k, uint32_t anchor);
uint32_t IsOutsideViewBounds(const EffectDrawResources* resources, const Vector4& p, const Matrix4& m);
void FillDrawBuffer(EffectRenderer* renderer);
void ReleaseDrawBuffers(EffectRenderer* renderer);
// The view bounds the cull test compares with.
int32_t EffectViewBoundHorizontal();
int32_t EffectViewBoundVertical();

// Batches the drawing could not write (the command buffer was full), since
// the start of the program.
uint64_t EffectBatchesDropped();
// The quads (each copy of an item's trail counts) that the calling thread's
// drawing has written, since the thread started.
uint64_t EffectQuadsDrawnOnThisThread();
