// The voice packet queue (32, circular, blocks copied) and the voice byte
// block (exactly sized appends).
#include "online/services/voice_containers.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/root/online_alloc.h"
#include "online/tests/online_test_support.h"

namespace {

// The tests run on the fixture's own heap of 1 MiB (1u << 20), so the blocks the containers ask
// for come from there.
class VoiceContainersTest : public ::testing::Test {
 protected:
  // Some tests install an alloc hook that answers null. This body runs before fixture_ is
  // destroyed, so the heap hook is back in place by the time the fixture goes and the next test
  // starts.
  ~VoiceContainersTest() override { SetOnlineAllocHook(OnlineHeapAllocHook); }
  online_test::OnlineHeapFixture fixture_{1u << 20};
};

// The packet only borrows the vector's memory, so the vector must outlive the push. An empty
// vector gives length 0.
VoicePacket Packet(uint64_t sender, std::vector<uint8_t>* bytes) {
  VoicePacket p;
  p.sender.value = sender;
  p.bytes = bytes->data();
  p.length = uint32_t(bytes->size());
  return p;
}

TEST_F(VoiceContainersTest, QueueHoldsThirtyTwoAndWraps) {
  VoicePacketQueue queue;
  std::vector<uint8_t> bytes = {1, 2, 3};
  // The sender doubles as a sequence number, which lets the pops below prove first-in, first-out
  // order.
  for (uint64_t i = 0; i < kVoiceQueueCapacity; ++i) ASSERT_EQ(QueuePush(&queue, Packet(i, &bytes)), 1u) << i;
  EXPECT_EQ(QueuePush(&queue, Packet(99, &bytes)), 0u);
  EXPECT_EQ(QueueFront(&queue)->sender.value, 0u);
  QueuePopFront(&queue);
  // Changing the shared source after 32 pushes tells the blocks apart: the older copies must still
  // start with 1, and the next push must start with 9.
  bytes[0] = 9;
  ASSERT_EQ(QueuePush(&queue, Packet(100, &bytes)), 1u);
  // The new packet took the slot before the oldest one.
  EXPECT_EQ(queue.first, 1u);
  // With first at 1 and 31 packets left, the next free slot is (1 + 31) % 32 = 0, the one the
  // popped packet left.
  EXPECT_EQ(queue.data[0].sender.value, 100u);
  EXPECT_EQ(queue.data[0].bytes[0], 9u);
  EXPECT_NE(queue.data[0].bytes, bytes.data());  // a copy
  // Pops senders 1 to 31, after which the front has to wrap from slot 31 back to slot 0 to find
  // sender 100.
  for (uint64_t expect = 1; expect < kVoiceQueueCapacity; ++expect) {
    ASSERT_EQ(QueueFront(&queue)->sender.value, expect);
    EXPECT_EQ(QueueFront(&queue)->bytes[0], 1u);
    QueuePopFront(&queue);
  }
  EXPECT_EQ(QueueFront(&queue)->sender.value, 100u);
  QueueClear(&queue);
  EXPECT_EQ(queue.count, 0u);
  EXPECT_EQ(QueueFront(&queue), nullptr);
  QueuePopFront(&queue);  // empty: nothing
}

TEST_F(VoiceContainersTest, QueueRefusesWithoutStorageAndKeepsEmptyPacketsBlockless) {
  VoicePacketQueue queue;
  std::vector<uint8_t> none;
  // This push obtains the slot storage while the heap still works, so the refusal of sender 6
  // below comes from its byte block alone.
  ASSERT_EQ(QueuePush(&queue, Packet(5, &none)), 1u);
  EXPECT_EQ(QueueFront(&queue)->bytes, nullptr);
  EXPECT_EQ(QueueFront(&queue)->length, 0u);
  std::vector<uint8_t> bytes = {4};
  SetOnlineAllocHook([](uint32_t, uint32_t, uint32_t) -> void* { return nullptr; });
  EXPECT_EQ(QueuePush(&queue, Packet(6, &bytes)), 0u);
  EXPECT_EQ(queue.count, 1u);
  VoicePacketQueue fresh;
  // An empty packet needs no byte block, so here it is the slot storage of a new queue that cannot
  // be had.
  EXPECT_EQ(QueuePush(&fresh, Packet(6, &none)), 0u);
  EXPECT_EQ(fresh.data, nullptr);
}

TEST_F(VoiceContainersTest, BufferAppendsExactly) {
  VoiceBuffer buffer;
  EXPECT_EQ(BufferAppend(&buffer, nullptr, 0), 0u);  // empty: still no block
  EXPECT_EQ(buffer.bytes, nullptr);
  const uint8_t a[] = {1, 2, 3}, b[] = {4, 5};
  ASSERT_EQ(BufferAppend(&buffer, a, 3), 1u);
  ASSERT_EQ(BufferAppend(&buffer, b, 2), 1u);
  EXPECT_EQ(buffer.allocated, 5u);
  EXPECT_EQ(buffer.length, 5u);
  EXPECT_EQ(std::vector<uint8_t>(buffer.bytes, buffer.bytes + 5), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  SetOnlineAllocHook([](uint32_t, uint32_t, uint32_t) -> void* { return nullptr; });
  // Both hooks fail so that the append finds no memory by either route. The destructor restores
  // only the alloc hook, so the realloc hook is put back by hand below.
  SetOnlineReallocHook([](uint32_t, void*, uint32_t, uint32_t) -> void* { return nullptr; });
  EXPECT_EQ(BufferAppend(&buffer, a, 3), 0u);
  SetOnlineReallocHook(OnlineHeapReallocHook);
  EXPECT_EQ(buffer.length, 5u);
  EXPECT_EQ(buffer.bytes[4], 5u);
  BufferClear(&buffer);
  EXPECT_EQ(buffer.bytes, nullptr);
  // The OR is zero only when both words are zero.
  EXPECT_EQ(buffer.allocated | buffer.length, 0u);
}

// A copy takes the whole block, not only the used bytes, and the source's
// words; onto itself the buffer is kept; without memory the copy is empty.
TEST_F(VoiceContainersTest, BufferCopyTakesTheWholeBlock) {
  VoiceBuffer source;
  const uint8_t a[] = {1, 2, 3};
  ASSERT_EQ(BufferAppend(&source, a, 3), 1u);
  // With 3 bytes allocated and 2 used, a copy that went by length would lose the third byte.
  source.length = 2;  // fewer used than the block holds
  source.spare = 7;
  source.stamp = 0x1122334455667788u;
  VoiceBuffer copy;
  ASSERT_EQ(BufferAppend(&copy, a, 1), 1u);  // an old block, replaced
  ASSERT_EQ(VoiceDataBufferCopy(&copy, &source), 1u);
  ASSERT_NE(copy.bytes, source.bytes);
  EXPECT_EQ(copy.allocated, 3u);
  EXPECT_EQ(copy.length, 2u);
  EXPECT_EQ(copy.spare, 7u);
  EXPECT_EQ(copy.stamp, source.stamp);
  EXPECT_EQ(std::vector<uint8_t>(copy.bytes, copy.bytes + 3), (std::vector<uint8_t>{1, 2, 3}));
  // A copy that freed its destination first would destroy its own source here.
  ASSERT_EQ(VoiceDataBufferCopy(&copy, &copy), 1u);
  EXPECT_EQ(copy.length, 2u);
  EXPECT_EQ(copy.bytes[2], 3u);
  VoiceBuffer empty;
  ASSERT_EQ(VoiceDataBufferCopy(&copy, &empty), 1u);
  EXPECT_EQ(copy.bytes, nullptr);
  EXPECT_EQ(copy.allocated | copy.length, 0u);
  SetOnlineAllocHook([](uint32_t, uint32_t, uint32_t) -> void* { return nullptr; });
  EXPECT_EQ(VoiceDataBufferCopy(&copy, &source), 0u);
  EXPECT_EQ(copy.bytes, nullptr);
  // The source's spare is 7, so a zero shows that a failed copy keeps none of the source's words.
  EXPECT_EQ(copy.allocated | copy.length | copy.spare, 0u);
}

}  // namespace
