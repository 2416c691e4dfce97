// The transport's linear byte buffer: appends, inserts in the middle, the
// erase rules, copies and a block that could not be had.
#include "online/transport/transport_buffer.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/root/online_alloc.h"
#include "online/tests/online_test_support.h"

namespace {

class TransportBufferTest : public ::testing::Test {
 protected:
  ~TransportBufferTest() override {
    TransportBufferRelease(&a_);
    TransportBufferRelease(&b_);
    SetOnlineAllocHook(OnlineHeapAllocHook);
  }
  std::vector<uint8_t> Used(const TransportBuffer& b) { return {b.data, b.data + b.used}; }
  std::vector<uint8_t> Block(const TransportBuffer& b) { return {b.data, b.data + b.capacity}; }
  online_test::OnlineHeapFixture fixture_{1u << 20};
  TransportBuffer a_;
  TransportBuffer b_;
};

const uint8_t kBytes[] = {1, 2, 3, 4, 5, 6, 7, 8};

TEST_F(TransportBufferTest, AppendAndInsertKeepTheTailAndRefuseOverflow) {
  ASSERT_EQ(TransportBufferResize(&a_, 8), 1);
  EXPECT_EQ(TransportBufferAt(&a_, 0), a_.data);  // empty but allocated
  EXPECT_EQ(TransportBufferAt(&a_, 8), nullptr);
  EXPECT_EQ(TransportBufferAppend(&a_, kBytes, 4), 1);
  EXPECT_EQ(TransportBufferInsert(&a_, 4, kBytes + 6, 1), 1);  // at the length: appends
  EXPECT_EQ(TransportBufferInsert(&a_, 1, kBytes + 4, 2), 1);
  EXPECT_EQ(Used(a_), (std::vector<uint8_t>{1, 5, 6, 2, 3, 4, 7}));
  EXPECT_EQ(TransportBufferInsert(&a_, 1, kBytes, 2), 0);
  EXPECT_EQ(TransportBufferAppend(&a_, kBytes, 2), 0);
  EXPECT_EQ(Used(a_), (std::vector<uint8_t>{1, 5, 6, 2, 3, 4, 7}));
  EXPECT_EQ(TransportBufferAppend(&a_, kBytes, 1), 1);
  EXPECT_EQ(a_.used, 8u);
}

struct EraseCase {
  uint32_t offset;
  uint32_t count;
  std::vector<uint8_t> block;  // the whole block afterwards
  uint32_t used;
};

TEST_F(TransportBufferTest, EraseTable) {
  const EraseCase cases[] = {
      {0, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 0},            // count 0 empties
      {2, 8, {0, 0, 0, 0, 0, 0, 0, 0}, 0},            // count at the capacity empties
      {1, 2, {1, 4, 5, 6, 0, 0, 0, 0}, 4},            // the middle
      {6, 1, {1, 2, 3, 4, 5, 6, 0, 0}, 6},            // at or past the used bytes: nothing
      {3, 5, {1, 2, 3, 0, 0, 0, 0, 0}, 3},            // reaching the capacity truncates
      {4, 0xFFFFFFF0u, {0, 0, 0, 0, 0, 0, 0, 0}, 0},  // a huge count empties
      {0xFFFFFFF0u, 4, {1, 2, 3, 4, 5, 6, 0, 0}, 6},  // an offset that would wrap: nothing
      {4, 3, {1, 2, 3, 4, 0, 0, 0, 0}, 4},            // used inside the range
  };
  for (const EraseCase& c : cases) {
    ASSERT_EQ(TransportBufferResize(&a_, 8), 1);
    TransportBufferAppend(&a_, kBytes, 6);
    TransportBufferErase(&a_, c.offset, c.count);
    EXPECT_EQ(Block(a_), c.block) << c.offset << "+" << c.count;
    EXPECT_EQ(a_.used, c.used) << c.offset << "+" << c.count;
  }
}

TEST_F(TransportBufferTest, AssignCopiesIntoItsOwnBlock) {
  ASSERT_EQ(TransportBufferResize(&a_, 8), 1);
  TransportBufferAppend(&a_, kBytes, 3);
  EXPECT_EQ(TransportBufferAssign(&a_, a_), &a_);
  EXPECT_EQ(Used(a_), (std::vector<uint8_t>{1, 2, 3}));

  ASSERT_EQ(TransportBufferResize(&b_, 4), 1);
  TransportBufferAssign(&b_, a_);
  EXPECT_EQ(b_.capacity, 8u);
  EXPECT_NE(b_.data, a_.data);
  EXPECT_EQ(Used(b_), (std::vector<uint8_t>{1, 2, 3}));
  uint8_t* kept = b_.data;
  TransportBufferAppend(&a_, kBytes, 1);
  TransportBufferAssign(&b_, a_);
  EXPECT_EQ(b_.data, kept);  // same capacity: the same block
  EXPECT_EQ(Used(b_), (std::vector<uint8_t>{1, 2, 3, 1}));
  TransportBufferRelease(&b_);
  EXPECT_EQ(b_.data, nullptr);
  EXPECT_EQ(b_.capacity, 0u);
  EXPECT_EQ(b_.used, 0u);
}

TEST_F(TransportBufferTest, ABlockThatCouldNotBeHadTakesNothing) {
  SetOnlineAllocHook([](uint32_t, uint32_t, uint32_t) -> void* { return nullptr; });
  EXPECT_EQ(TransportBufferResize(&a_, 8), 0);
  EXPECT_EQ(a_.data, nullptr);
  EXPECT_EQ(a_.capacity, 0u);
  EXPECT_EQ(TransportBufferAppend(&a_, kBytes, 1), 0);
  EXPECT_EQ(TransportBufferAt(&a_, 0), nullptr);
  TransportBufferErase(&a_, 0, 0);
  EXPECT_EQ(a_.used, 0u);
}

}  // namespace
