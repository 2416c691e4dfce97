// A suite over the network core's membership: the online heap, the service
// manager made with the suite's sink listening, its key records and links,
// and what a link has put on the wire.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "online/session/membership_manager.h"
#include "online/tests/online_test_support.h"
#include "online/transport_bridge.h"

namespace online_test {

// Public: a suite's table of cases reaches the tables from outside.
class MembershipSuite : public ::testing::Test {
 public:
  void TearDown() override { DestroyTransportBridge(); }

  // The service manager with `sink` listening, the own key and the
  // announced host's.
  void OpenMembership(PeerSlotSink* sink, uint32_t localKey, uint32_t hostKey) {
    ASSERT_NE(CreateTransportBridge(0), nullptr);
    membership = GetMembershipManager();
    peerKeys = GetPeerKeyTable();
    TransportBridgeAddPeerSlotSink(GetTransportBridge(), sink);
    peerKeys->localKey = localKey;
    peerKeys->announcedKey = hostKey;
  }
  // The key's record, confirmed (a record it had is replaced).
  void Confirm(uint32_t key) {
    PeerKeysRemoveRecord(peerKeys, key);
    PeerKeyRecord record;
    record.key = key;
    record.associatedWord = 1;
    ASSERT_EQ(PeerKeysAddRecord(peerKeys, &record), 1u);
  }
  // Appends a connected link to the key's member, the loop-back link when
  // `loopback`; the added link, in place.
  PeerLink* AddConnectedLink(uint32_t key, bool loopback) {
    PeerLink link;
    link.id = int32_t(key);
    link.linkState = kLinkConnected;
    link.info.loopback = loopback ? 1u : 0u;
    EXPECT_EQ(LinkVectorAppend(&membership->links, &link), 1u);
    return &membership->links.data[membership->links.count - 1];
  }
  // Members 0..count-1 confirmed, link k to member k and connected; link 0
  // the loop-back link when `ownLoopback`.
  void ConfirmConnectedMembers(uint32_t count, bool ownLoopback) {
    for (uint32_t key = 0; key < count; ++key) {
      ASSERT_NO_FATAL_FAILURE(Confirm(key));
      AddConnectedLink(key, ownLoopback && key == 0);
    }
  }
  // What link `slot` has put on the wire and keeps until acknowledged.
  std::vector<uint8_t> Carried(uint32_t slot) const {
    const TransportBuffer& kept = membership->links.data[slot].connection.layer.channel.resendBuffer;
    return std::vector<uint8_t>(kept.data, kept.data + kept.used);
  }
  static bool Holds(const std::vector<uint8_t>& haystack, const std::vector<uint8_t>& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
  }
  // The keys of the members the session has lost.
  std::vector<uint32_t> Departed() const {
    return std::vector<uint32_t>(membership->departedKeys.data,
                                 membership->departedKeys.data + membership->departedKeys.count);
  }

  OnlineHeapFixture fixture{8u << 20};
  MembershipManager* membership = nullptr;
  PeerKeyTable* peerKeys = nullptr;
};

}  // namespace online_test
