// The peer buffers over the lockstep containers: plain buffer appends and
// range removal, the packet header, item and pair lists; every write is held
// to the storage it was given.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "online/lockstep/lockstep_containers.h"
#include "online/online_data.h"

namespace {

// Runs byte buffers, packets and lists over small arrays on the test's own stack, then compares
// the raw bytes as well as the values returned. A container writes straight into the array handed
// to its init call, so the tests can look at what lies past the used part and at the header fields
// in place. The steps within a test build on each other: later expectations count on what earlier
// appends left behind. No state passes from one test to the next.
std::vector<uint8_t> Bytes(const uint8_t* p, uint32_t n) { return std::vector<uint8_t>(p, p + n); }

TEST(PeerBufferTest, AppendFreeAndAt) {
  uint8_t storage[16];
  // The 0xEE fill makes any byte that no append wrote recognisable later.
  std::memset(storage, 0xEE, sizeof(storage));
  ByteQueue buffer;
  EXPECT_EQ(PeerBufferInit(&buffer, storage, 16), 1u);
  uint8_t* next = nullptr;
  EXPECT_EQ(PeerBufferFree(&buffer, &next), 16u);
  EXPECT_EQ(next, storage);
  const uint8_t data[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  EXPECT_EQ(PeerBufferAppend(&buffer, data, 12), 1u);
  EXPECT_EQ(PeerBufferFree(&buffer, &next), 4u);
  EXPECT_EQ(next, storage + 12);
  EXPECT_EQ(PeerBufferAppend(&buffer, data, 5), 0u);  // past the capacity: refused
  EXPECT_EQ(buffer.Used(), 12u);
  // 12 + 5 is 17, one more than the 16 held. The first free byte still has its fill, so the
  // refused append did not copy the part that would have fitted.
  EXPECT_EQ(storage[12], 0xEE);
  EXPECT_EQ(PeerBufferAt(&buffer, 3), storage + 3);
  EXPECT_EQ(PeerBufferAt(&buffer, 17), nullptr);
  EXPECT_EQ(PeerBufferMaxPayload(&buffer), 4u);
}

TEST(PeerBufferTest, RemoveRangeTable) {
  struct Row {
    uint32_t used, offset, count;
    std::vector<uint8_t> after;
    uint32_t usedAfter;
  };
  // A 16-byte buffer holding 1..16 (used as given).
  const Row rows[] = {
      {12, 4, 4, {1, 2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 16, 0, 0, 0, 0}, 8},
      {12, 0, 0, std::vector<uint8_t>(16, 0), 0},
      {12, 2, 16, std::vector<uint8_t>(16, 0), 0},
      {12, 12, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 12},  // offset not below used
      {12, 10, 6, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 0, 0, 0, 0}, 10},        // reaches the capacity
      {12, 8, 6, {1, 2, 3, 4, 5, 6, 7, 8, 15, 16, 0, 0, 0, 0, 0, 0}, 8},         // past the used bytes
  };
  for (const Row& r : rows) {
    uint8_t storage[16];
    std::vector<uint8_t> fill;
    for (uint8_t i = 0; i < r.used; ++i) fill.push_back(uint8_t(i + 1));
    ByteQueue buffer;
    PeerBufferInit(&buffer, storage, 16);
    // Filled after the init, so that the bytes past the used 12 hold 13 to 16 and show up when the
    // tail moves.
    for (uint8_t i = 0; i < 16; ++i) storage[i] = uint8_t(i + 1);
    PeerBufferAppend(&buffer, fill.data(), r.used);
    PeerBufferRemoveRange(&buffer, r.offset, r.count);
    EXPECT_EQ(Bytes(storage, 16), r.after) << r.offset << " " << r.count;
    // The used count never drops below the offset: for 12 used, offset 8 and count 6 it is 8, not
    // 12 - 6 = 6.
    EXPECT_EQ(buffer.Used(), r.usedAfter) << r.offset << " " << r.count;
  }
}

TEST(PeerBufferTest, PacketHeader) {
  uint8_t storage[64] = {};
  OutgoingQueue packet;
  EXPECT_EQ(PeerPacketInit(&packet, storage, sizeof(storage)), 1u);
  EXPECT_EQ(packet.Used(), kPeerPacketHeaderBytes);
  // The leading big-endian word leaves out its own two bytes: an empty packet of 8 bytes stores 6,
  // and 10 payload bytes make it 16.
  EXPECT_EQ(storage[0] << 8 | storage[1], 6);
  EXPECT_EQ(0, std::memcmp(storage + 2, kLockstepRecordMarker, 4));
  EXPECT_EQ(PeerPacketCount(storage), 0u);
  EXPECT_EQ(PeerPacketFlags(storage), 0u);
  EXPECT_EQ(PeerPacketPayloadLength(&packet), 0u);
  const uint8_t data[10] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  ASSERT_EQ(PeerPacketAppend(&packet, 3, data, 10), 1u);
  EXPECT_EQ(storage[0] << 8 | storage[1], 16);
  // One big-endian word holds both values, the count in the upper 11 bits and the flags in the
  // lower 5: 10 and 3 give 0x0143.
  EXPECT_EQ(storage[6] << 8 | storage[7], (10 << 5) | 3);
  EXPECT_EQ(packet.Used(), 18u);
  EXPECT_EQ(PeerPacketPayloadLength(&packet), 10u);
  EXPECT_EQ(Bytes(storage + 8, 10), Bytes(data, 10));
  // More than the storage holds: refused, the header unchanged.
  uint8_t big[60] = {};
  // 18 bytes are in use, so 47 more would need 65 of the 64.
  EXPECT_EQ(PeerPacketAppend(&packet, 1, big, 47), 0u);
  EXPECT_EQ(PeerPacketCount(storage), 10u);
  EXPECT_EQ(PeerPacketFlags(storage), 3u);
  PeerPacketRewind(&packet);
  EXPECT_EQ(packet.Used(), 8u);
  EXPECT_EQ(PeerPacketCount(storage), 0u);
  EXPECT_EQ(storage[0] << 8 | storage[1], 6);
  uint8_t header[8];
  PeerPacketWriteEmptyHeader(header);
  // 2047 is the largest count 11 bits can hold. The flags are cut to 5 bits, so 0x25 is stored as
  // 5 and does not spill into the count.
  PeerPacketSetCount(header, 0x25, 2047);
  EXPECT_EQ(PeerPacketCount(header), 2047u);
  EXPECT_EQ(PeerPacketFlags(header), 5u);
  EXPECT_EQ(header[0] << 8 | header[1], 2053);
}

TEST(PeerBufferTest, ItemAndPairLists) {
  uint8_t storage[16] = {};
  PointerList items;
  PeerListInit(&items, storage, 16);
  const uint8_t a[4] = {1, 2, 3, 4};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PeerListAppendItem(&items, a), 1u);
  // An item takes four bytes, copied into the storage, so 16 bytes hold exactly four.
  EXPECT_EQ(PeerListAppendItem(&items, a), 0u);  // full
  EXPECT_EQ(items.count, 4u);
  EXPECT_EQ(Bytes(storage + 12, 4), Bytes(a, 4));
  EXPECT_EQ(PeerListItemAt(&items, 4), kNoRecord);

  uint8_t pairStorage[16] = {};
  FrameList pairs;
  PeerListInit(&pairs, pairStorage, 16);
  EXPECT_EQ(PeerPairListAdd(&pairs, 7, 9), 1u);
  EXPECT_EQ(PeerPairListAdd(&pairs, 7, 9), 1u);  // present: not added again
  EXPECT_EQ(pairs.count, 1u);
  EXPECT_EQ(PeerPairListAdd(&pairs, 1, 2), 1u);
  EXPECT_EQ(PeerPairListAdd(&pairs, 3, 4), 1u);
  EXPECT_EQ(PeerPairListAdd(&pairs, 5, 6), 0u);  // capacity / 4 - 1 pairs at most
  EXPECT_EQ(PeerPairFirst(&pairs, 0), 7u);
  EXPECT_EQ(PeerPairSecond(&pairs, 0), 9u);
  // A list that never got storage refuses the pair and reads back 0 instead of following a
  // pointer.
  FrameList none;
  EXPECT_EQ(PeerPairListAdd(&none, 1, 1), 0u);
  EXPECT_EQ(PeerPairFirst(&none, 0), 0u);
}

}  // namespace
