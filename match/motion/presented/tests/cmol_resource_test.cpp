// The 'CMOL' data resource: entry 0 of the delivered pack handed to the
// 'CMOL' object when it is a motion bank; nothing handed over otherwise;
// the object reset by construction and destruction.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "match/motion/presented/cmol_data_resource.h"
#include "tools/fixtures/motion_bank_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "ui/cmol_object.h"

namespace {

class CmolResourceTest : public ::testing::Test {
 protected:
  CmolResourceTest() { gCmolObject = &object_; }
  ~CmolResourceTest() override { gCmolObject = nullptr; }
  engine_test::ArenaHeaps heaps_{size_t(4) << 20, 3, 512};
  CmolObject object_;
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
  const std::vector<uint8_t> bank = Bank();
  std::vector<uint8_t> pack = fixtures::WritePack({{0, fixtures::PackEntryKind::Zlib, bank}});
  {
    CmolDataResource handle;
    EXPECT_EQ(object_.listWord, 0u);
    const uint32_t heapBefore = GetThreadHeap();
    EXPECT_EQ(handle.OnData(pack.data(), uint32_t(pack.size())), 0u);
    EXPECT_EQ(GetThreadHeap(), heapBefore);
    EXPECT_EQ(handle.handedOver, 1u);
    ASSERT_NE(object_.data, nullptr);
    EXPECT_EQ(object_.size, bank.size());
    EXPECT_EQ(std::vector<uint8_t>(object_.data, object_.data + object_.size), bank);
    EXPECT_EQ(object_.listWord, 1u);
    EXPECT_EQ(object_.countWord, 1u);
  }
  EXPECT_EQ(object_.data, nullptr);  // the destruction reset the object
  EXPECT_EQ(object_.listWord, 0u);
}

TEST_F(CmolResourceTest, NothingIsHandedOverWithoutAMotionBank) {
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
    EXPECT_EQ(object_.data, nullptr) << i;
    EXPECT_EQ(object_.listWord, 0u) << i;
  }
  CmolDataResource handle;
  EXPECT_EQ(handle.OnData(nullptr, 0), 0u);
  gCmolObject = nullptr;
  CmolDataResource alone;  // without the object only the handle is made
  std::vector<uint8_t> pack = fixtures::WritePack({{0, fixtures::PackEntryKind::Plain, Bank()}});
  EXPECT_EQ(alone.OnData(pack.data(), uint32_t(pack.size())), 0u);
  EXPECT_EQ(alone.handedOver, 0u);
}

}  // namespace
