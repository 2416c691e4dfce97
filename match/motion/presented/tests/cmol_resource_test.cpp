// The 'CMOL' data resource: entry 0 of the delivered pack handed to the
// 'CMOL' object (the light-set registry) when it is a motion bank, which
// builds its light sets from it; nothing handed over otherwise; the object
// reset by construction and destruction.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "match/light_set_registry.h"
#include "match/motion/presented/cmol_data_resource.h"
#include "tools/fixtures/motion_bank_writer.h"
#include "tools/fixtures/pack_writer.h"

namespace {

class CmolResourceTest : public ::testing::Test {
 protected:
  CmolResourceTest() {
    CreateLightSetRegistry();
    object_ = gLightSetRegistry;
  }
  ~CmolResourceTest() override { DestroyLightSetRegistry(); }
  const LightList* Records() const { return object_->sourceTable->lists[0]; }
  engine_test::ArenaHeaps heaps_{size_t(4) << 20, 3, 512};
  LightSetRegistry* object_ = nullptr;
};

std::vector<uint8_t> Bank() {
  fixtures::MotionBankSpec recipe;
  fixtures::MotionSpec motion;
  motion.id = 1777;
  motion.frameCount = 2;
  motion.blocks[0] = {0x61, 0};
  recipe.motions = {motion};
  return fixtures::WriteMotionBank(recipe);
}

TEST_F(CmolResourceTest, EntryZeroIsHandedOverAndFreedOnReset) {
  ASSERT_NE(object_, nullptr);
  const std::vector<uint8_t> bank = Bank();
  std::vector<uint8_t> pack = fixtures::WritePack({{0, fixtures::PackEntryKind::Zlib, bank}});
  {
    CmolDataResource handle;
    EXPECT_EQ(object_->built, 0u);
    const uint32_t heapBefore = GetThreadHeap();
    EXPECT_EQ(handle.OnData(pack.data(), uint32_t(pack.size())), 0u);
    EXPECT_EQ(GetThreadHeap(), heapBefore);
    EXPECT_EQ(handle.handedOver, 1u);
    ASSERT_NE(Records(), nullptr);
    EXPECT_EQ(Records()->blockSize, bank.size());
    EXPECT_EQ(std::vector<uint8_t>(Records()->block, Records()->block + Records()->blockSize), bank);
    // One light set of the track's id, switched on.
    ASSERT_EQ(object_->entryCount, 1);
    EXPECT_EQ(object_->entryIds[0], 1777);
    EXPECT_EQ(static_cast<FrameHandler*>(object_->cmolTasksA[0])->enabled.load(), 1u);
    EXPECT_EQ(static_cast<FrameHandler*>(object_->ligxTasks[0])->enabled.load(), 1u);
  }
  // The destruction reset the object.
  EXPECT_EQ(Records(), nullptr);
  EXPECT_EQ(object_->entryCount, 0);
  EXPECT_EQ(object_->built, 0u);
}

TEST_F(CmolResourceTest, NothingIsHandedOverWithoutAMotionBank) {
  ASSERT_NE(object_, nullptr);
  const std::vector<std::vector<uint8_t>> bad = {
      fixtures::WritePack({{1, fixtures::PackEntryKind::Plain, Bank()}}),           // no entry 0
      fixtures::WritePack({{0, fixtures::PackEntryKind::Plain, {1, 2, 3, 4, 5}}}),  // not a bank
      fixtures::WritePack({{0, fixtures::PackEntryKind::Plain, {}}}),               // empty
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    std::vector<uint8_t> pack = bad[i];
    CmolDataResource handle;
    EXPECT_EQ(handle.OnData(pack.data(), uint32_t(pack.size())), 0u) << i;
    EXPECT_EQ(handle.handedOver, 0u) << i;
    EXPECT_EQ(Records(), nullptr) << i;
    EXPECT_EQ(object_->entryCount, 0) << i;
  }
  CmolDataResource handle;
  EXPECT_EQ(handle.OnData(nullptr, 0), 0u);
  LightSetRegistry* registry = gLightSetRegistry;
  gLightSetRegistry = nullptr;
  {
    CmolDataResource alone;  // without the object only the handle is made
    std::vector<uint8_t> pack = fixtures::WritePack({{0, fixtures::PackEntryKind::Plain, Bank()}});
    EXPECT_EQ(alone.OnData(pack.data(), uint32_t(pack.size())), 0u);
    EXPECT_EQ(alone.handedOver, 0u);
  }
  gLightSetRegistry = registry;
}

}  // namespace
