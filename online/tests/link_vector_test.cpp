// The membership manager's link array: growth keeps every link whole (its
// settings, its queue of received messages, a loop-back link still
// delivering), reserve sizes, refused growth, destruction in place and the
// heap returned.
#include "online/session/link_vector.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/root/framework_heap.h"
#include "online/root/online_alloc.h"
#include "online/session/membership_manager.h"
#include "online/tests/online_test_support.h"
#include "online/transport_bridge.h"

namespace {

// Checks that the link array can move its links without damage, refuse growth cleanly and release
// all they hold. Link derives each field and the queued messages from an id, and ExpectLink works
// the same values out again, so a moved link is checked without keeping a second copy. The tests
// fill arrays through LinkVectorAppend, which also decides when the storage moves, and end by
// freeing the array or destroying the manager that owns it.
class LinkVectorTest : public ::testing::Test {
 protected:
  online_test::OnlineHeapFixture fixture{4u << 20};

  // The byte array dies on return, so the buffer must not go on pointing at it.
  static MessageBuffer Message(uint8_t value) {
    MessageBuffer m;
    const uint8_t bytes[2] = {value, uint8_t(value + 1)};
    MessageBufferSetFirst(&m, bytes, 2);
    return m;
  }
  // A link told apart by its id, peer port and queued messages.
  static PeerLink Link(int32_t id) {
    PeerLink link;
    link.id = id;
    link.info.peer.port = uint16_t(3000 + id);
    link.trailing = uint32_t(id) * 7;
    // Ids give 0, 1 or 2 messages in turn. Id 5 has port 3005, trailing 35 and two messages whose
    // first bytes are 50 and 51.
    for (int32_t i = 0; i < id % 3; ++i) {
      MessageBuffer m = Message(uint8_t(id * 10 + i));
      EXPECT_EQ(MessageQueuePush(&link.messages, &m), 1u);
    }
    return link;
  }
  static void ExpectLink(const PeerLink& link, int32_t id) {
    EXPECT_EQ(link.id, id);
    EXPECT_EQ(link.info.peer.port, uint16_t(3000 + id));
    EXPECT_EQ(link.trailing, uint32_t(id) * 7);
    // Asserted before the walk, so a wrong count ends this helper early. It does not end the
    // calling test, as ASSERT returns only from the function it stands in.
    ASSERT_EQ(link.messages.count, uint32_t(id % 3)) << id;
    int32_t i = 0;
    for (const QueuedMessageNode* node = link.messages.first; node != nullptr; node = node->next, ++i) {
      EXPECT_EQ(node->message.firstLength, 2u);
      EXPECT_EQ(node->message.first[0], uint8_t(id * 10 + i)) << id;
    }
    // The tag belongs to the queue and has to move with it.
    EXPECT_EQ(link.messages.allocationTag, kMembershipAllocTag);
  }
};

TEST_F(LinkVectorTest, AppendsGrowByTheStepAndEveryLinkSurvivesTheMove) {
  const online_test::HeapGivenBack givenBack(&fixture.heap);
  {
    LinkVector links{kMembershipAllocTag, nullptr, 0, 0, 4};
    for (int32_t id = 0; id < 10; ++id) {
      // Destroyed at the end of each round, so the array must hold a link of its own, messages
      // included.
      const PeerLink link = Link(id);
      ASSERT_EQ(LinkVectorAppend(&links, &link), 1u) << id;
      // One slot always stays free: 4 holds three links, 8 holds seven.
      EXPECT_EQ(links.capacity, id < 3 ? 4u : id < 7 ? 8u : 12u) << id;
      // The current allocation tag is shared state; an append must leave it at 0 again.
      EXPECT_EQ(GetOnlineAllocTag(), 0u);
    }
    ASSERT_EQ(links.count, 10u);
    for (int32_t id = 0; id < 10; ++id) ExpectLink(links.data[id], id);
    // Only links and their messages are left: destroying them in place
    // returns the messages, the storage stays.
    PeerLink* storage = links.data;
    DestroyLinksInPlace(&links);
    EXPECT_EQ(links.count, 0u);
    EXPECT_EQ(links.data, storage);
    EXPECT_EQ(links.capacity, 12u);
    LinkVectorFree(&links);
    EXPECT_EQ(links.data, nullptr);
    EXPECT_EQ(links.count, 0u);
    EXPECT_EQ(links.capacity, 0u);
    LinkVectorFree(&links);  // freeing twice does nothing
  }
}

TEST_F(LinkVectorTest, ReserveGrowsByTheStepOrByWholeSteps) {
  struct Case {
    // Case {4, 2, 3, 8}: capacity 4 has 2 free, too few for 3, so one step gives 8. {4, 0, 9, 12}
    // needs three steps. {8, 1, 7, 12} starts from capacity 4 and adds one step of 8. With step 0
    // the capacity becomes exactly the 5 asked for.
    uint32_t step, count, n, capacity;
  };
  // {growth step, links held, room asked, capacity after}
  for (const Case& c :
       std::vector<Case>{{4, 0, 3, 4}, {4, 2, 3, 8}, {4, 0, 9, 12}, {8, 1, 7, 12}, {0, 0, 5, 5}}) {
    LinkVector links{kMembershipAllocTag, nullptr, 0, 0, c.step};
    for (uint32_t i = 0; i < c.count; ++i) {
      const PeerLink link = Link(int32_t(i));
      // The links are put in with a step of 4 whatever the case says, so each non-empty case
      // starts from capacity 4. The case's own step is back before the reserve.
      links.growthStep = 4;
      ASSERT_EQ(LinkVectorAppend(&links, &link), 1u);
      links.growthStep = c.step;
    }
    const uint32_t before = links.capacity;
    EXPECT_EQ(LinkVectorReserve(&links, c.n), 1u);
    EXPECT_EQ(links.capacity, before - c.count >= c.n ? before : c.capacity) << c.step << " " << c.n;
    EXPECT_GE(links.capacity - links.count, c.n);
    for (uint32_t i = 0; i < c.count; ++i) ExpectLink(links.data[i], int32_t(i));
    LinkVectorFree(&links);
  }
  // A growth to capacity 0 is refused and allocates nothing.
  const PeerLink link = Link(1);
  // Set up after the link, whose queued message takes heap memory and would otherwise count
  // against the refused calls.
  const online_test::HeapGivenBack givenBack(&fixture.heap);
  LinkVector none{kMembershipAllocTag, nullptr, 0, 0, 0};
  EXPECT_EQ(LinkVectorGrow(&none, 0), 0u);
  // With step 0 and no storage, an append has nothing to grow to and is refused as well.
  EXPECT_EQ(LinkVectorAppend(&none, &link), 0u);
  EXPECT_EQ(none.data, nullptr);
}

TEST_F(LinkVectorTest, ARefusedGrowthLeavesTheLinksAsTheyWere) {
  LinkVector links{kMembershipAllocTag, nullptr, 0, 0, 2};
  // One slot stays free, so capacity 2 is full with this single link and the next append has to
  // grow.
  const PeerLink first = Link(4);
  ASSERT_EQ(LinkVectorAppend(&links, &first), 1u);
  PeerLink* storage = links.data;
  // Built while the heap is still registered, because its two messages need memory.
  const PeerLink second = Link(5);
  UnregisterOnlineHeap(0);  // every allocation fails
  EXPECT_EQ(LinkVectorAppend(&links, &second), 0u);
  EXPECT_EQ(GetOnlineAllocTag(), 0u);
  // Registered again before the links are freed, since their storage came from this heap.
  RegisterOnlineHeap(0, &fixture.heap);
  EXPECT_EQ(links.data, storage);
  EXPECT_EQ(links.count, 1u);
  EXPECT_EQ(links.capacity, 2u);
  ExpectLink(links.data[0], 4);
  LinkVectorFree(&links);
}

TEST_F(LinkVectorTest, ALoopBackLinkMovedByAGrowthStillDeliversLocally) {
  PeerSlotBroadcaster* peerSlots = CreatePeerSlotBroadcaster();
  ASSERT_NE(peerSlots, nullptr);
  LinkVector links{kMembershipAllocTag, nullptr, 0, 0, 2};
  PeerLink local;
  local.info.loopback = 1;
  local.linkState = kLinkConnected;
  local.id = 0;
  ASSERT_EQ(LinkVectorAppend(&links, &local), 1u);
  // Capacity 2 holds one link and 4 holds three, so these three appends move the loop-back link
  // twice.
  for (int32_t id = 1; id < 4; ++id) {
    const PeerLink other = Link(id);
    ASSERT_EQ(LinkVectorAppend(&links, &other), 1u);
  }
  ASSERT_GT(links.capacity, 2u);  // the loop-back link was moved
  MessageBuffer message = Message(9);
  const uint8_t toUs[4] = {0, 1, 2, 3};
  // The address is taken after the last append; a pointer from before would refer to the old
  // storage.
  EXPECT_EQ(PeerLinkSendMessage(&links.data[0], toUs, &message), 1u);
  EXPECT_EQ(peerSlots->localDeliveries, 1u);
  LinkVectorFree(&links);
  DestroyPeerSlotBroadcaster();
}

TEST_F(LinkVectorTest, TheManagerFreesItsLinksWhenDestroyed) {
  const online_test::HeapGivenBack givenBack(&fixture.heap);
  MembershipManager* membership = CreateMembershipManager(0);
  ASSERT_NE(membership, nullptr);
  EXPECT_EQ(membership->links.allocationTag, kMembershipAllocTag);
  // Ids 0 to 19 bring 19 queued messages along, so the manager has both links and their messages
  // to release.
  for (int32_t id = 0; id < 20; ++id) {
    const PeerLink link = Link(id);
    ASSERT_EQ(LinkVectorAppend(&membership->links, &link), 1u);
  }
  EXPECT_EQ(membership->links.capacity, 32u);
  // The links are not freed by hand, so the guard finds the heap whole only if the manager
  // releases them.
  DestroyMembershipManager();
}

}  // namespace
