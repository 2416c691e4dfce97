// The membership manager's containers: array growth, the member-information
// list and the link message queue (order, ends, heap returned), the key
// arrays and the address table's consistency check.
#include "online/session/membership_storage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "online/managers/network_core.h"
#include "online/root/framework_heap.h"
#include "online/root/online_alloc.h"
#include "online/session/membership_manager.h"
#include "online/tests/online_test_support.h"
#include "online/transport_bridge.h"

namespace {

// Drives the storage functions directly on local lists, queues and tables, and compares contents,
// counts and end pointers after each group of steps. The list tests build nodes from a predictable
// record, then read them back through both link directions. Tests that need a failed allocation
// take the heap away with UnregisterOnlineHeap and register it again before the storage is cleaned
// up. Two tests create a manager and destroy it themselves, and one creates the network core to
// see table rows arrive there.
class MembershipStorageTest : public ::testing::Test {
 protected:
  online_test::OnlineHeapFixture fixture;

  // Every byte derives from the key, so a copy can be checked from the key alone: key 2 gives
  // address byte 2, port 2002 and blob bytes 2, 3, 4 and so on. The whole blob is filled whatever
  // blobLength says, which lets a test look past the stated length.
  static MemberInfo Info(int32_t key, uint32_t blobLength) {
    MemberInfo info;
    info.key = key;
    info.address.block[4] = uint8_t(key);
    info.address.port = uint16_t(2000 + key);
    info.blobLength = blobLength;
    for (uint32_t i = 0; i < kMessageBlockBytes; ++i) info.blob[i] = uint8_t(i + key);
    return info;
  }
  // Creating a node does not link it; the append does. A null result means the node got no storage
  // and the list was left as it was.
  static MemberInfoNode* Add(MemberInfoList* list, int32_t key) {
    const MemberInfo info = Info(key, 3);
    MemberInfoNode* node = MemberInfoNodeCreate(list, &info);
    if (node != nullptr) MemberInfoListAppend(list, node);
    return node;
  }
  // Walks forward from first and backward from last, inserting at the front on the way back so
  // that both results should read alike. A broken previous pointer or a stale last shows up here
  // even when the forward chain is intact.
  static std::vector<int32_t> Keys(const MemberInfoList& list) {
    std::vector<int32_t> keys;
    for (MemberInfoNode* n = list.first; n != nullptr; n = n->next) keys.push_back(n->info.key);
    std::vector<int32_t> back;
    for (MemberInfoNode* n = list.last; n != nullptr; n = n->previous) back.insert(back.begin(), n->info.key);
    EXPECT_EQ(keys, back) << "the two directions disagree";
    EXPECT_EQ(keys.size(), list.count);
    return keys;
  }
};

TEST_F(MembershipStorageTest, ArraysGrowBySixteenAndNeverFillTheLastSlot) {
  // The final 16 is the growth step; the array starts with no storage, so the first append already
  // has to grow it from 0 to 16.
  PortVector shorts{kMembershipAllocTag, nullptr, 0, 0, 16};
  AddressTextVector texts{kMembershipAllocTag, nullptr, 0, 0, 16};
  for (uint16_t i = 0; i < 16; ++i) {
    ASSERT_EQ(PtrVectorPushBack(&shorts, &i), 1u);
    AddressText t{};
    t.text[0] = char('a' + i);
    ASSERT_EQ(PtrVectorPushBack(&texts, &t), 1u);
    // The 16th append (count 15 before it) grows to 32.
    EXPECT_EQ(shorts.capacity, i < 15 ? 16u : 32u) << i;
    EXPECT_EQ(texts.capacity, i < 15 ? 16u : 32u) << i;
  }
  // Element 15 is the one whose append caused the growth, so it must land in the enlarged storage:
  // 'a' + 15 is 'p'.
  EXPECT_EQ(shorts.data[15], 15u);
  EXPECT_EQ(texts.data[15].text[0], 'p');
  PtrVectorFree(&shorts);
  PtrVectorFree(&texts);
  // No step anywhere: nothing is allocated.
  const online_test::HeapGivenBack givenBack(&fixture.heap);
  PortVector none{kMembershipAllocTag, nullptr, 0, 0, 0};
  EXPECT_EQ(PtrVectorGrow(&none, 0), 0u);
  EXPECT_EQ(none.data, nullptr);
}

TEST_F(MembershipStorageTest, MemberInfoListKeepsOrderAndBothEnds) {
  // Declared ahead of the list so that it is destroyed after it, once the nodes have been
  // released.
  const online_test::HeapGivenBack givenBack(&fixture.heap);
  MemberInfoList list;
  for (int32_t k : {1, 2, 3, 4}) ASSERT_NE(Add(&list, k), nullptr);
  EXPECT_EQ(Keys(list), (std::vector<int32_t>{1, 2, 3, 4}));
  // The copy carries key, address, length and every blob byte.
  const MemberInfoNode* second = MemberInfoListAt(&list, 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->info.address.block[4], 2);
  EXPECT_EQ(second->info.address.port, 2002);
  EXPECT_EQ(second->info.blobLength, 3u);
  // This byte lies far beyond the blobLength of 3, so the copy has to take the full block and not
  // just the stated length.
  EXPECT_EQ(second->info.blob[kMessageBlockBytes - 1], uint8_t(kMessageBlockBytes - 1 + 2));
  EXPECT_EQ(MemberInfoListAt(&list, 4), nullptr);

  MemberInfoListPopFront(&list);
  EXPECT_EQ(Keys(list), (std::vector<int32_t>{2, 3, 4}));
  MemberInfoListPopBack(&list);
  EXPECT_EQ(Keys(list), (std::vector<int32_t>{2, 3}));
  // Unlinking an end moves the end past it (no pointer to a deleted node).
  MemberInfoListUnlink(&list, list.first);
  EXPECT_EQ(Keys(list), (std::vector<int32_t>{3}));
  MemberInfoListPopFront(&list);
  EXPECT_EQ(list.first, nullptr);
  EXPECT_EQ(list.last, nullptr);
  EXPECT_EQ(list.count, 0u);
  MemberInfoListPopBack(&list);  // empty: nothing
  EXPECT_EQ(list.count, 0u);

  // Refilling the emptied list shows that both ends were reset to a usable state. Unlinking index
  // 1 then removes key 6 from the middle and must join 5 and 7 in both directions.
  for (int32_t k : {5, 6, 7}) Add(&list, k);
  MemberInfoListUnlink(&list, MemberInfoListAt(&list, 1));
  EXPECT_EQ(Keys(list), (std::vector<int32_t>{5, 7}));
  MemberInfoListUnlink(&list, list.last);
  EXPECT_EQ(Keys(list), (std::vector<int32_t>{5}));
  MemberInfoListClear(&list);
  EXPECT_EQ(list.first, nullptr);
  EXPECT_EQ(list.count, 0u);
}

TEST_F(MembershipStorageTest, NodesWithoutStorageAreRefused) {
  MemberInfoList list;
  // Added while the heap is still registered, so there is an existing node that the refused
  // creation must leave untouched.
  Add(&list, 1);
  MessageQueue queue;
  MessageBuffer buffer;
  UnregisterOnlineHeap(0);  // every allocation fails
  const MemberInfo info = Info(2, 0);
  EXPECT_EQ(MemberInfoNodeCreate(&list, &info), nullptr);
  EXPECT_EQ(MessageQueuePush(&queue, &buffer), 0u);
  // The failure paths must also leave the current allocation tag at 0, or later allocations would
  // run under a leftover tag.
  EXPECT_EQ(GetOnlineAllocTag(), 0u);
  // Needed before the clear below, which has to give the first node back to this heap.
  RegisterOnlineHeap(0, &fixture.heap);
  EXPECT_EQ(Keys(list), (std::vector<int32_t>{1}));
  EXPECT_EQ(queue.count, 0u);
  EXPECT_EQ(queue.first, nullptr);
  MemberInfoListClear(&list);
}

TEST_F(MembershipStorageTest, MessageQueueCopiesAndDrainsInOrder) {
  const online_test::HeapGivenBack givenBack(&fixture.heap);
  MessageQueue queue;
  // The buffer and its source arrays go out of scope on each pass, so the later reads only work if
  // the queue holds its own copies. Pass 2 queues {2, 4} and {102} with class byte 2.
  for (uint8_t i = 1; i <= 3; ++i) {
    MessageBuffer buffer;
    const uint8_t first[2] = {i, uint8_t(i * 2)};
    const uint8_t second[1] = {uint8_t(i + 100)};
    MessageBufferInit(&buffer, first, 2, second, 1, i, 0);
    ASSERT_EQ(MessageQueuePush(&queue, &buffer), 1u);
  }
  ASSERT_EQ(queue.count, 3u);
  for (uint8_t i = 1; i <= 3; ++i) {
    ASSERT_NE(queue.first, nullptr);
    // The reference points into the front node and is valid only until the pop at the end of this
    // pass.
    const MessageBuffer& m = queue.first->message;
    EXPECT_EQ(m.firstLength, 2u);
    EXPECT_EQ(m.first[1], i * 2);
    EXPECT_EQ(m.secondLength, 1u);
    EXPECT_EQ(m.second[0], i + 100);
    EXPECT_EQ(m.classByte, i);
    EXPECT_EQ(m.sendOption, 0u);
    MessageQueuePopFront(&queue);
  }
  EXPECT_EQ(queue.first, nullptr);
  EXPECT_EQ(queue.last, nullptr);
  EXPECT_EQ(queue.count, 0u);
  MessageBuffer buffer;
  MessageQueuePush(&queue, &buffer);
  MessageQueuePush(&queue, &buffer);
  MessageQueueUnlink(&queue, queue.last);
  EXPECT_EQ(queue.first, queue.last);
  MessageQueueClear(&queue);
}

TEST_F(MembershipStorageTest, ManagerKeyArrays) {
  MembershipManager* membership = CreateMembershipManager(0);
  ASSERT_NE(membership, nullptr);
  // The adjacent 7s catch a removal that steps over the element shifted into the gap, and the last
  // one catches a loop that stops early: {4, 7, 7, 2, 7} must become {4, 2}.
  for (uint32_t k : {4u, 7u, 7u, 2u, 7u}) ASSERT_EQ(PtrVectorPushBack(&membership->departedKeys, &k), 1u);
  RemoveDepartedKey(membership, 7);
  ASSERT_EQ(membership->departedKeys.count, 2u);
  EXPECT_EQ(membership->departedKeys.data[0], 4u);
  EXPECT_EQ(membership->departedKeys.data[1], 2u);

  KeyValuePair out{99, 98};
  EXPECT_EQ(FindPair(membership, 3, &out), 0u);  // empty: out untouched
  EXPECT_EQ(out.key, 99u);
  EXPECT_EQ(out.value, 98u);
  for (KeyValuePair p : {KeyValuePair{5, 2}, KeyValuePair{3, 1}, KeyValuePair{3, 2}})
    ASSERT_EQ(PtrVectorPushBack(&membership->pairs, &p), 1u);
  ASSERT_EQ(FindPair(membership, 3, &out), 1u);
  EXPECT_EQ(out.value, 1u);  // the first match
  // Clearing the pairs gives up their storage as well, and a lookup afterwards must cope with the
  // null array.
  ClearPairs(membership);
  EXPECT_EQ(membership->pairs.count, 0u);
  EXPECT_EQ(membership->pairs.data, nullptr);
  EXPECT_EQ(FindPair(membership, 5, &out), 0u);
  DestroyMembershipManager();
}

TEST_F(MembershipStorageTest, AddressTableCheckNeedsEveryColumnAtTheRowCount) {
  AddressTable table;
  // A value no check would produce, so the 0 expected next proves that the function wrote its
  // output.
  uint32_t rows = 77;
  EXPECT_EQ(AddressTableCheck(&table, &rows), 1u);
  EXPECT_EQ(rows, 0u);
  const uint32_t key = 3;
  const AddressText text{"10.0.0.3"};
  const uint16_t port = 1000;
  void* transport = &table;
  PtrVectorPushBack(&table.keys, &key);
  PtrVectorPushBack(&table.texts, &text);
  PtrVectorPushBack(&table.ports, &port);
  // The columns were filled directly, which does not count a row, so the count is set by hand. A
  // failed check reports 0 rows, not the 1 claimed here.
  table.rowCount = 1;
  rows = 77;
  EXPECT_EQ(AddressTableCheck(&table, &rows), 0u);  // the transports column is short
  EXPECT_EQ(rows, 0u);
  PtrVectorPushBack(&table.transports, &transport);
  EXPECT_EQ(AddressTableCheck(&table, &rows), 1u);
  EXPECT_EQ(rows, 1u);
  AddressTableClearRows(&table);
  EXPECT_EQ(table.keys.count + table.texts.count + table.ports.count + table.transports.count, 0u);
  EXPECT_NE(table.keys.data, nullptr);  // storage kept
}

TEST_F(MembershipStorageTest, AddressTableRowsReachTheNetworkCore) {
  ASSERT_NE(CreateNetworkCore(), nullptr);
  NetworkCoreManager* core = GetNetworkCoreManager();
  {
    // The inner block ends the table's life before the network core is destroyed. Constructing a
    // table does not yet make the core refer to it.
    AddressTable table;
    EXPECT_EQ(core->addressTableRef, nullptr);
    const AddressText text{"10.0.0.7"};
    // Only the address of this variable matters: the core's record must carry the same pointer.
    int transport = 0;
    ASSERT_EQ(AddressTableAddRow(&table, 7, &text, 1001, &transport), 1u);
    EXPECT_EQ(table.rowCount, 1u);
    EXPECT_EQ(table.ports.data[0], 1001u);
    EXPECT_STREQ(table.texts.data[0].text, "10.0.0.7");
    ASSERT_EQ(core->records.count, 1u);
    EXPECT_EQ(core->records.data[0].valueA, 7u);
    EXPECT_EQ(core->records.data[0].value16, 1001u);
    EXPECT_EQ(core->records.data[0].transport, &transport);
    EXPECT_EQ(0, std::memcmp(core->records.data[0].bytes, text.text, 16));
    // A column that cannot grow: 0, the earlier columns keep their element,
    // and the row is not counted.
    for (uint32_t k = 8; k < 22; ++k) ASSERT_EQ(AddressTableAddRow(&table, k, &text, 1000, &transport), 1u);
    // One row plus the fourteen for keys 8 to 21 makes 15, the point at which the next append to a
    // column has to grow it.
    ASSERT_EQ(table.keys.count, 15u);
    UnregisterOnlineHeap(0);
    EXPECT_EQ(AddressTableAddRow(&table, 30, &text, 1000, &transport), 0u);
    // Registered again before the block ends, because the table still owns its columns at that
    // point.
    RegisterOnlineHeap(0, &fixture.heap);
    EXPECT_EQ(table.rowCount, 15u);
    uint32_t rows = 0;
    EXPECT_EQ(AddressTableCheck(&table, &rows), 1u);  // nothing was appended: every column was full
  }
  DestroyNetworkCore();
}

TEST_F(MembershipStorageTest, PairsAreRegisteredInOrder) {
  MembershipManager* membership = CreateMembershipManager(0);
  ASSERT_NE(membership, nullptr);
  ASSERT_EQ(AddPair(membership, 5, 2), 1u);
  ASSERT_EQ(AddPair(membership, 1, 1), 1u);
  KeyValuePair out;
  ASSERT_EQ(FindPair(membership, 1, &out), 1u);
  EXPECT_EQ(out.value, 1u);
  // Key 5 stays in front of the smaller key 1: pairs keep the order of registration and are not
  // sorted.
  EXPECT_EQ(membership->pairs.data[0].key, 5u);
  DestroyMembershipManager();
}

TEST_F(MembershipStorageTest, AQueuedMessageIsCopiedIntoABufferThatKeepsItsSendOption) {
  MessageQueue queue;
  MessageBuffer queued;
  const uint8_t first[3] = {1, 2, 3}, second[2] = {8, 9};
  ASSERT_EQ(MessageBufferInit(&queued, first, 3, second, 2, 0x42, 0), 1u);
  ASSERT_EQ(MessageQueuePush(&queue, &queued), 1u);
  MessageBuffer buffer;
  // The queued message carries send option 0, so a 7 that survives shows the copy skips this
  // field, while the class byte 0x42 is taken over.
  buffer.sendOption = 7;
  MessageBufferCopyFrom(&buffer, queue.first);
  EXPECT_EQ(std::vector<uint8_t>(buffer.first, buffer.first + buffer.firstLength),
            std::vector<uint8_t>(first, first + 3));
  EXPECT_EQ(std::vector<uint8_t>(buffer.second, buffer.second + buffer.secondLength),
            std::vector<uint8_t>(second, second + 2));
  EXPECT_EQ(buffer.classByte, 0x42);
  EXPECT_EQ(buffer.sendOption, 7u);
  MessageQueueClear(&queue);
}

}  // namespace
