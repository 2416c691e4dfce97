// Peer record tables and record queues: the table's records and end record,
// sums and the drain into a queue, the queue's pushes, look-up by key, making
// room and copying; no write goes past the storage.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/blob.h"
#include "online/lockstep/lockstep_containers.h"
#include "online/peer/peer_message.h"

namespace {

TEST(PeerRecordTest, TablePutFindAndSum) {
  alignas(4) uint8_t storage[64];
  std::memset(storage, 0xEE, sizeof(storage));
  GameDataStore table;
  table.GiveMemory(storage, sizeof(storage));
  EXPECT_EQ(PeerRecordTableFind(&table, 1, 2), 0u);  // the end record at the start
  EXPECT_EQ(table.State(0), kGameRecordEnd);
  const uint8_t data[5] = {1, 2, 3, 4, 5};
  EXPECT_EQ(PeerRecordTablePut(&table, 1, 2, nullptr, 5, 1), 0u);
  EXPECT_EQ(PeerRecordTablePut(&table, 1, 2, data, 0, 1), 0u);
  ASSERT_EQ(PeerRecordTablePut(&table, 1, 2, data, 5, 1), 5u);
  EXPECT_EQ(storage[0], 1);
  EXPECT_EQ(storage[1], 1);
  EXPECT_EQ(storage[2], 2);
  EXPECT_EQ(storage[3], 5);
  EXPECT_EQ(table.State(0), 1u);
  EXPECT_EQ(table.End(), 16u);  // 8 + 5 + 3 of padding
  EXPECT_EQ(table.State(16), kGameRecordEnd);
  EXPECT_EQ(PeerRecordTableFind(&table, 1, 2), 0u);
  EXPECT_EQ(PeerRecordTableFind(&table, 1, 3), 16u);
  ASSERT_EQ(PeerRecordTablePut(&table, 7, 3, data, 3, 0), 3u);  // partial
  EXPECT_EQ(table.State(16), 2u);
  ASSERT_EQ(PeerRecordTablePut(&table, 8, 4, data, 2, 1), 2u);
  EXPECT_EQ(PeerRecordTableSum(&table, 1, 2), 5u);
  // Every other sub-id, partial records ignored.
  EXPECT_EQ(PeerRecordTableSum(&table, 0, 2), 2u);
  // A record that does not fit is refused whole.
  uint8_t big[40] = {};
  EXPECT_EQ(PeerRecordTablePut(&table, 9, 9, big, 40, 1), 0u);
  EXPECT_EQ(PeerRecordTableFind(&table, 9, 9), table.End());
}

TEST(PeerRecordTest, DrainMovesCompleteRecordsOnce) {
  alignas(4) uint8_t tableStorage[64];
  alignas(4) uint8_t queueStorage[128];
  GameDataStore table;
  table.GiveMemory(tableStorage, sizeof(tableStorage));
  MessageStore queue;
  queue.GiveMemory(queueStorage, sizeof(queueStorage));
  const uint8_t data[3] = {7, 8, 9};
  PeerRecordTablePut(&table, 40, 2, data, 3, 1);
  PeerRecordTablePut(&table, 41, 5, data, 2, 1);
  PeerRecordTablePut(&table, 42, 2, data, 1, 0);  // partial: stays
  EXPECT_EQ(PeerRecordTableDrain(&queue, &table, 0x1234, 2, 1), 3u + 8u);
  const uint32_t r = queue.First();
  ASSERT_NE(r, kNoRecord);
  EXPECT_EQ(queue.Sender(r), 2);
  EXPECT_EQ(queue.MessageSize(r), 8u);
  const uint8_t* m = PeerRecordPayload(&queue, r);
  EXPECT_EQ(std::vector<uint8_t>(m, m + 8), (std::vector<uint8_t>{5, 8, 0x12, 0x34, 40, 7, 8, 9}));
  EXPECT_EQ(queue.Next(r), kNoRecord);
  EXPECT_EQ(PeerRecordTableDrain(&queue, &table, 0x1234, 2, 1), 0u);  // consumed: nothing again
  EXPECT_EQ(PeerRecordTableDrain(&queue, &table, 1, 2, 0), 2u + 8u);  // the other sub-id
  // A queue without room stops the drain and leaves the record complete.
  alignas(4) uint8_t tiny[16];
  MessageStore small;
  small.GiveMemory(tiny, sizeof(tiny));
  PeerRecordTablePut(&table, 43, 6, data, 3, 1);
  EXPECT_EQ(PeerRecordTableDrain(&small, &table, 1, 6, 1), 0u);
  EXPECT_EQ(PeerRecordTableSum(&table, 1, 6), 3u);
}

// A queue record holding an 8-byte image whose key (payload bytes 6..7) is k.
void PushKeyed(MessageStore* queue, uint16_t k) {
  RelayMessage m{};
  MakeRelayMessage(&m);
  m.wire[1] = 8;
  uint8_t image[8] = {};
  std::memcpy(image, m.wire, 6);
  StoreBE16(image + 6, k);
  ASSERT_EQ(queue->AppendInput(0, image, 8), 1u);
}

TEST(PeerRecordTest, QueueFindAndPushes) {
  alignas(4) uint8_t storage[96];
  MessageStore queue;
  queue.GiveMemory(storage, sizeof(storage));
  EXPECT_EQ(PeerRecordQueueFind(&queue, 1), kNoRecord);
  EXPECT_EQ(PeerRecordQueueStep(&queue, kNoRecord), 0u);
  PeerControlWord control{};
  MakeKeepAliveControl(&control);
  ASSERT_EQ(PeerRecordQueuePush(&queue, 3, &control), 1u);
  EXPECT_EQ(queue.MessageSize(0), 12u);
  EXPECT_EQ(queue.Sender(0), 3);
  EXPECT_EQ(PeerRecordQueueStep(&queue, 0), 20u);
  PeerControlWord head{};
  MakeAckControl(&head);
  const uint8_t extra[6] = {1, 2, 3, 4, 5, 6};
  // The data record's length covers the 12-byte image and the extra bytes.
  ASSERT_EQ(PeerRecordQueuePushData(&queue, 4, &head, extra, 6), 1u);
  const uint32_t data = PeerRecordQueueNext(&queue, 0);
  ASSERT_EQ(data, 20u);
  EXPECT_EQ(queue.MessageSize(data), 18u);
  EXPECT_EQ(0, std::memcmp(PeerRecordPayload(&queue, data) + 12, extra, 6));
  EXPECT_EQ(PeerRecordQueueNext(&queue, data), kNoRecord);
  // The end marker stands right after the last record.
  EXPECT_EQ(LoadLE32(storage + queue.End()), 1u);
  InputDataMessage five{};
  MakeInputDataMessage(&five);
  five.wire[1] = 5 + 2;
  ASSERT_EQ(PeerRecordQueuePushSmall(&queue, 5, &five, extra, 2), 1u);
  // Full: refused, nothing written.
  const uint32_t end = queue.End();
  uint8_t big[64] = {};
  EXPECT_EQ(PeerRecordQueuePushData(&queue, 4, &head, big, 40), 0u);
  EXPECT_EQ(queue.End(), end);
  PushKeyed(&queue, 0x0102);
  EXPECT_EQ(PeerRecordQueueFind(&queue, 0x0102), end);
}

TEST(PeerRecordTest, MakeRoomDropsWholeKeyRuns) {
  struct Row {
    uint32_t need, removed;
  };
  for (const Row& r : {Row{10, 16}, Row{20, 32}, Row{40, 32}, Row{0, 0}}) {
    alignas(4) uint8_t storage[52];  // three 16-byte records and the end marker
    MessageStore queue;
    queue.GiveMemory(storage, sizeof(storage));
    PushKeyed(&queue, 1);
    PushKeyed(&queue, 1);
    PushKeyed(&queue, 2);
    ASSERT_EQ(queue.End(), 48u);
    PeerRecordQueueMakeRoom(&queue, r.need);
    EXPECT_EQ(48u - queue.End(), r.removed) << r.need;
    EXPECT_NE(PeerRecordQueueFind(&queue, 2), kNoRecord) << "the last record stays";
  }
  // A single record is never removed.
  alignas(4) uint8_t storage[20];
  MessageStore one;
  one.GiveMemory(storage, sizeof(storage));
  PushKeyed(&one, 1);
  PeerRecordQueueMakeRoom(&one, 100);
  EXPECT_EQ(one.End(), 16u);
}

TEST(PeerRecordTest, CopyMakesRoomFirst) {
  alignas(4) uint8_t sourceStorage[32];
  MessageStore source;
  source.GiveMemory(sourceStorage, sizeof(sourceStorage));
  PushKeyed(&source, 9);
  alignas(4) uint8_t storage[52];
  MessageStore queue;
  queue.GiveMemory(storage, sizeof(storage));
  PushKeyed(&queue, 1);
  PushKeyed(&queue, 2);
  PushKeyed(&queue, 3);
  ASSERT_EQ(PeerRecordQueueCopy(&queue, &source, source.First()), 1u);
  EXPECT_EQ(PeerRecordQueueFind(&queue, 1), kNoRecord);  // the oldest made room
  EXPECT_NE(PeerRecordQueueFind(&queue, 9), kNoRecord);
  EXPECT_EQ(LoadLE32(storage + queue.End()), 1u);
}

}  // namespace
