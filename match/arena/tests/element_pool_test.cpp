// The element pool: its allocation on heap 12 (released first when it is
// allocated again), its elements' starting values, and the drawing's
// records for its slot, with the elements it hides.
#include "match/arena/bout/element_pool.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "engine/foundation/heap_new.h"
#include "engine/math/matrix.h"
#include "render/tests/recorded_records.h"
#include "render/tests/render_test_support.h"

namespace {

class ElementPoolTest : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    table_.variantIndex = 2;
    table_.parameterIndex = 40;
    table_.resources[kRenderTableVariants * 3 + 2] = reinterpret_cast<d3d::VertexBuffer*>(&vertexStandIn_);
    table_.slots[3].indexWord = &indexBuffer_;
    table_.slots[3].primitiveWord = &primitives_;
    gRenderTableObject = &table_;
  }
  void TearDown() override {
    gRenderTableObject = nullptr;
    RenderWorld::TearDown();
  }
  std::vector<uint32_t> Types() {
    std::vector<uint32_t> types;
    for (const RecordedRecord& r : RecordedRecords(rt, 0)) types.push_back(r.type);
    return types;
  }

  RenderTableObject table_;
  int vertexStandIn_ = 0;
  d3d::IndexBuffer* indexBuffer_ = nullptr;
  uint32_t primitives_ = 10;
  alignas(16) uint8_t scratch_[64] = {};
};

// Heaps 0..12 of 256 KB each and a last heap.
class ElementPoolHeapTest : public ::testing::Test {
 protected:
  engine_test::ArenaHeaps heaps_{size_t(8) << 20, 13, 256};
};

TEST_F(ElementPoolHeapTest, AllocationOnHeapTwelveAndRelease) {
  ElementPool pool;
  const uint32_t before = engine_test::HeapFreeBytes(kElementPoolHeap);
  pool.Allocate(0);
  pool.Allocate(-3);
  EXPECT_EQ(pool.count, 0);
  EXPECT_EQ(pool.elements, nullptr);
  pool.Allocate(3);
  ASSERT_EQ(pool.count, 3);
  ASSERT_NE(pool.elements, nullptr);
  EXPECT_EQ(HeapArrayCount(pool.elements), 3u);
  EXPECT_LT(engine_test::HeapFreeBytes(kElementPoolHeap), before);
  for (int i = 0; i < 3; ++i) {
    const PoolElement& e = pool.elements[i];
    EXPECT_EQ(e.byteB[0], 0xFF);
    EXPECT_EQ(e.byteB[1], 0x00);  // defined: 0
    EXPECT_EQ(e.valueU, 1.0f);
    EXPECT_EQ(e.vectorV.w, 1.0f);
    EXPECT_EQ(e.rows[3].w, 1.0f);
    EXPECT_EQ(e.matrix, nullptr);
    EXPECT_EQ(pool.flags[i], 0);
  }
  // Allocating again releases the old arrays first.
  const uint32_t once = engine_test::HeapFreeBytes(kElementPoolHeap);
  pool.Allocate(3);
  EXPECT_EQ(engine_test::HeapFreeBytes(kElementPoolHeap), once);
  ElementPoolRelease(&pool);
  EXPECT_EQ(pool.count, 0);
  EXPECT_EQ(engine_test::HeapFreeBytes(kElementPoolHeap), before);
  ElementPoolRelease(&pool);  // empty: only the count

  // A count whose arrays do not fit the heap leaves the pool empty.
  pool.Allocate(1 << 24);
  EXPECT_EQ(pool.count, 0);
  EXPECT_EQ(pool.elements, nullptr);
  EXPECT_EQ(pool.matrices, nullptr);
  EXPECT_EQ(engine_test::HeapFreeBytes(kElementPoolHeap), before);
}

TEST_F(ElementPoolTest, DrawingEmitsTheSlotsRecordsAndSkipsHiddenElements) {
  ElementPool pool;
  pool.slot = 3;
  pool.Allocate(4);
  for (int i = 0; i < 4; ++i) MatrixIdentity(&pool.matrices[i]);
  for (int i = 0; i < 4; ++i)
    for (int w = 0; w < 4; ++w) pool.records[i][w] = 0;
  pool.records[1][3] = 0x80000000u;  // hidden by its record whatever its flags
  pool.flags[2] = 0x1000;            // hidden while the hide select is 0
  pool.flags[3] = 0x8000;
  ElementDrawContext context{1};
  ElementPoolDraw(&pool, &context, scratch_);
  // 34, 6, 5, 14, 12, two elements (0 and 3) of 19 and 15, then 9.
  EXPECT_EQ(Types(), (std::vector<uint32_t>{34, 6, 5, 14, 12, 19, 15, 19, 15, 9}));
  ResetCommandBuffers(rt);
  table_.hideSelect = 1;  // now 0x8000 hides element 3 and element 2 shows
  table_.slots[3].rendererSecondWord = 1;
  ElementPoolDraw(&pool, &context, scratch_);
  EXPECT_EQ(Types(), (std::vector<uint32_t>{34, 34, 6, 5, 14, 12, 19, 15, 19, 15, 9}));

  // No variant, or no resource for the slot: no record at all.
  ResetCommandBuffers(rt);
  table_.variantIndex = -1;
  ElementPoolDraw(&pool, &context, scratch_);
  table_.variantIndex = 1;
  ElementPoolDraw(&pool, &context, scratch_);
  EXPECT_TRUE(Types().empty());
}

}  // namespace
