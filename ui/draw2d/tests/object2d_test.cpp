// The 2D object's construction values and its destruction: the animation
// instances last to first, frame slot objects, an owned or shared slot
// table, deletion through either table of operations.
#include "ui/draw2d/object2d.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "engine/foundation/heap_new.h"
#include "ui/draw2d/draw2d_data.h"

namespace {

class Object2DTest : public ::testing::Test {
 protected:
  engine_test::ArenaHeaps heaps_{size_t(8) << 20};
};

TEST_F(Object2DTest, AFreshObjectHasItsConstructionValues) {
  void* memory = NewObjectBlock(sizeof(Object2D));
  ASSERT_NE(memory, nullptr);
  Object2D* o = Init2DObject(memory, 0);
  ASSERT_EQ(static_cast<void*>(o), memory);
  EXPECT_EQ(o->sceneVersion, 1);
  EXPECT_EQ(o->nodeTable, nullptr);
  EXPECT_EQ(o->wordTable, nullptr);
  EXPECT_EQ(o->imageList, nullptr);
  EXPECT_EQ(o->link, nullptr);
  EXPECT_EQ(o->animationInstances, nullptr);
  EXPECT_EQ(o->slotTable, nullptr);
  EXPECT_EQ(o->builtFlag, 0u);
  EXPECT_EQ(o->loadedFlag, 0u);
  EXPECT_EQ(o->entryKey, 0u);
  for (int32_t i = 0; i < kObject2DFrameSlots; ++i) {
    EXPECT_EQ(o->slotIds[i], draw2d_data::kFirstFrameSlotId + i);
    EXPECT_EQ(o->frameSlotObjects[i], nullptr);
  }
  for (int32_t i = 0; i < kNineSlicePieces; ++i) {
    EXPECT_EQ(o->ownSlices.elementIndices[i], i);
    EXPECT_EQ(o->ownSlices.pieceWidths[i], draw2d_data::kDefaultPieceSize);
    EXPECT_EQ(o->ownSlices.pieceHeights[i], draw2d_data::kDefaultPieceSize);
  }
  EXPECT_EQ(o->accumulatedTranslation.w, draw2d_data::kUnitConstant);
  EXPECT_EQ(o->accumulatedTranslation.x, draw2d_data::kOriginConstant);
  EXPECT_EQ(o->colourFactors[3], draw2d_data::kUnitConstant);
  EXPECT_EQ(o->textAlphaFactor, draw2d_data::kUnitConstant);
  EXPECT_EQ(ResolveLinkedObject2D(o), o);
  Object2D other(0);
  o->link = &other;
  EXPECT_EQ(ResolveLinkedObject2D(o), &other);
  // Deleting an object that was never loaded frees the object alone.
  Object2DDelete(o, 1);
}

// Records the order in which instances give their tables back.
class OrderAllocator : public Ag2dAllocator {
 public:
  OrderAllocator(int id, std::vector<int>* order) : id_(id), order_(order) {}
  void* Allocate(uint32_t bytes) override { return ::operator new(bytes); }
  void Free(void* block) override {
    if (block) {
      order_->push_back(id_);
      ::operator delete(block);
    }
  }

 private:
  int id_;
  std::vector<int>* order_;
};

TEST_F(Object2DTest, DestructionReleasesInstancesLastToFirstAndOnlyAnOwnedSlotTable) {
  std::vector<int> order;
  std::vector<OrderAllocator> allocators;
  for (int i = 0; i < 3; ++i) allocators.emplace_back(i, &order);
  NineSliceDefinition* shared = HeapNewArray<NineSliceDefinition>(kObject2DFrameSlots);
  ASSERT_NE(shared, nullptr);
  shared[5].pieceWidths[8] = 42.0f;
  {
    Object2D borrower(0);
    borrower.animationInstances = HeapNewArray<Ag2dInstance>(3);
    ASSERT_NE(borrower.animationInstances, nullptr);
    for (int i = 0; i < 3; ++i)
      Ag2dInstanceConstruct(&borrower.animationInstances[i], 1, &allocators[size_t(i)]);
    borrower.animationEntryIndices = HeapNewArray<int32_t>(3);
    borrower.animationCount = 3;
    borrower.slotTable = shared;  // taken over from another object: not owned
    Object2D* owner = new Object2D(0);
    owner->slotTable = HeapNewArray<NineSliceDefinition>(kObject2DFrameSlots);
    owner->slotTableOwned = 1;
    ResourceHandle* handle = owner;
    delete handle;  // through the scene handle: the whole object
  }
  // Each instance frees its two entry tables.
  EXPECT_EQ(order, (std::vector<int>{2, 2, 1, 1, 0, 0}));
  EXPECT_EQ(shared[5].pieceWidths[8], 42.0f);
  HeapDeleteArray(shared);
}

}  // namespace
