// The peer transport: packing queued packets into datagrams, reading packets
// back (a short destination keeps the packet), room checks, the connect,
// close and time-out life cycle between two transports, and hostile
// datagrams that must not reach the ring.
#include "online/peer/peer_transport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

#include "base/blob.h"
#include "online/lockstep/lockstep_containers.h"
#include "online/online_data.h"
#include "online/tests/online_test_support.h"

namespace {

// A transport whose datagrams go to another one's inbox.
class LoopTransport : public PeerConnection {
 public:
  int32_t ReceiveDatagram(uint8_t* buffer, uint32_t capacity) override {
    if (inbox.empty()) return 0;
    std::vector<uint8_t> d = inbox.front();
    inbox.pop_front();
    const uint32_t n = d.size() < capacity ? uint32_t(d.size()) : capacity;
    if (n != 0) std::memcpy(buffer, d.data(), n);
    return int32_t(d.size());
  }
  void SendDatagram(const uint8_t* bytes, uint32_t length, uint32_t) override {
    sent.emplace_back(bytes, bytes + length);
    if (peer != nullptr) peer->inbox.emplace_back(bytes, bytes + length);
  }
  LoopTransport* peer = nullptr;
  std::deque<std::vector<uint8_t>> inbox;
  std::vector<std::vector<uint8_t>> sent;
};

std::vector<uint8_t> Packet(uint32_t totalSize, uint8_t fill) {
  std::vector<uint8_t> p(totalSize, fill);
  PeerPacketWriteEmptyHeader(p.data());
  PeerPacketSetCount(p.data(), kTransportPacketData, totalSize - kPeerPacketHeaderBytes);
  return p;
}

class PeerTransportTest : public ::testing::Test {
 protected:
  PeerTransportTest() {
    PeerTransportCtor(&a);
    PeerTransportCtor(&b);
  }
  void Connect(uint32_t timeoutMs) {
    a.peer = &b;
    b.peer = &a;
    TransportSettings s;
    s.keyId[0] = 0x5A;
    PeerTransportConfigure(&a, &s);
    PeerTransportConfigure(&b, &s);
    PeerTransportOpen(&b, 0);
    PeerTransportOpen(&a, timeoutMs);
    PeerTransportConnect(&a, &b.ownAddress);
  }
  online_test::OnlineHeapFixture fixture;
  LoopTransport a;
  LoopTransport b;
};

TEST_F(PeerTransportTest, ResetDefaultsAndRoom) {
  EXPECT_EQ(a.connectionState, 0u);
  EXPECT_EQ(a.socket, -1);
  EXPECT_EQ(a.settingB, 1u);
  EXPECT_EQ(a.settings.words[2], 2048u);
  EXPECT_EQ(a.outgoing.capacity, kTransportOutgoingBytes);
  EXPECT_EQ(a.incoming.size, kTransportRingBytes);
  EXPECT_EQ(TransportHasRoom(&a, 2048), 0u);
  EXPECT_EQ(TransportHasRoom(&a, 2047), 1u);
  EXPECT_EQ(TransportFreePercent(&a), 100u);
  EXPECT_EQ(TransportInboundHasRoom(&a, 8192), 1u);
  // A reset at the same sizes keeps the storage.
  uint8_t* storage = a.outgoing.data;
  PeerTransportReset(&a);
  EXPECT_EQ(a.outgoing.data, storage);
  TransportSettings s;
  s.words[0] = 7;
  s.words[1] = 9;
  EXPECT_EQ(PeerTransportConfigure(&a, &s), 1u);
  EXPECT_EQ(a.settingA, 7u);
  EXPECT_EQ(a.settingB, 9u);
  EXPECT_EQ(a.connectionState, 1u);
}

TEST_F(PeerTransportTest, FlushPacksPacketsBelowOneKilobyte) {
  for (uint32_t size : {600u, 300u, 200u}) {
    const std::vector<uint8_t> p = Packet(size, uint8_t(size / 100));
    ASSERT_EQ(TransportQueue(&a, p.data(), size, 0), 1u);
  }
  EXPECT_EQ(TransportFreePercent(&a), (2048u - 1100u) * 100u / 2048u);
  ASSERT_EQ(TransportFlush(&a), 1u);
  ASSERT_EQ(a.sent.size(), 2u);
  EXPECT_EQ(a.sent[0].size(), 900u);
  EXPECT_EQ(a.sent[1].size(), 200u);
  EXPECT_EQ(LoadBE16(a.sent[0].data()), 892u);  // the datagram's length minus 8
  EXPECT_EQ(a.sent[0][600 + 8], 3u);            // the second packet follows the first
  EXPECT_EQ(a.outgoing.used, 0u);
  // A full buffer marks the overflow.
  const std::vector<uint8_t> p = Packet(1000, 1);
  ASSERT_EQ(TransportQueue(&a, p.data(), 1000, 0), 1u);
  ASSERT_EQ(TransportQueue(&a, p.data(), 1000, 0), 1u);
  EXPECT_EQ(TransportQueue(&a, p.data(), 1000, 0), 0u);
  EXPECT_EQ(a.connectionState, kTransportOverflowed);
  // A packet no datagram carries is refused without touching the state.
  PeerTransportClearBuffers(&a);
  a.connectionState = 4;
  const std::vector<uint8_t> huge = Packet(1024, 1);
  EXPECT_EQ(TransportQueue(&a, huge.data(), 1024, 0), 0u);
  EXPECT_EQ(a.connectionState, 4u);
}

TEST_F(PeerTransportTest, ConnectSendReadAndClose) {
  Connect(2000);
  EXPECT_EQ(a.connectionState, 3u);
  PeerTransportUpdate(&b);  // takes the request, answers
  EXPECT_EQ(b.connectionState, kConnectionConnected);
  EXPECT_EQ(b.timeoutMs, kTransportDefaultTimeoutMs);
  PeerTransportUpdate(&a);
  ASSERT_EQ(a.connectionState, kConnectionConnected);
  const uint8_t data[5] = {1, 2, 3, 4, 5};
  ASSERT_EQ(PeerTransportSend(&a, data, 5, 0, 0), 1u);
  PeerTransportUpdate(&a);  // flushes
  PeerTransportUpdate(&b);  // receives
  uint8_t out[16] = {};
  // Too small: the shortfall, and the packet stays.
  EXPECT_EQ(TransportReadPacket(&b, out, 6), 6 - 7);
  EXPECT_EQ(TransportReadPacket(&b, out, sizeof(out)), 7);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 7), (std::vector<uint8_t>{0, 5, 1, 2, 3, 4, 5}));
  EXPECT_EQ(TransportReadPacket(&b, out, sizeof(out)), 0);
  // This side closes: state 5 with a 1000 ms wait; the peer reads reason 5.
  PeerTransportClose(&a);
  EXPECT_EQ(a.connectionState, 5u);
  EXPECT_EQ(a.timeoutMs, kTransportCloseTimeoutMs);
  PeerTransportUpdate(&b);
  EXPECT_EQ(b.connectionState, 5u);
  EXPECT_EQ(b.closeReason, 5u);
  PeerTransportUpdate(&a);
  EXPECT_EQ(a.connectionState, 5u);
  EXPECT_EQ(a.closeReason, 0u);
  fixture.Advance(kTransportCloseTimeoutMs);
  TransportCheckTimeout(&a);
  EXPECT_EQ(a.connectionState, 6u);
  EXPECT_EQ(a.socket, -1);
  PeerTransportUpdate(&b);
  EXPECT_EQ(b.connectionState, 6u);
}

TEST_F(PeerTransportTest, ConnectRetriesAndTimesOut) {
  struct Row {
    uint32_t timeout, interval;
  };
  for (const Row& r : {Row{2000, 1000}, Row{20000, 5000}}) {
    SCOPED_TRACE(r.timeout);
    PeerTransportReset(&a);
    a.sent.clear();
    a.peer = nullptr;  // nobody answers
    PeerTransportOpen(&a, r.timeout);
    PeerTransportConnect(&a, &b.ownAddress);
    ASSERT_EQ(a.sent.size(), 1u);
    fixture.Advance(r.interval - 1);
    PeerTransportUpdate(&a);
    EXPECT_EQ(a.sent.size(), 1u);
    fixture.Advance(1);
    PeerTransportUpdate(&a);
    EXPECT_EQ(a.sent.size(), 2u);
    fixture.Advance(r.timeout - r.interval);
    PeerTransportUpdate(&a);
    EXPECT_EQ(a.closeReason, 3u);
    EXPECT_EQ(a.connectionState, 3u);
    EXPECT_EQ(a.timeoutTimer.running, 0u);
    EXPECT_EQ(a.retryTimer.running, 0u);
    const size_t sent = a.sent.size();
    fixture.Advance(r.timeout);
    PeerTransportUpdate(&a);
    EXPECT_EQ(a.sent.size(), sent);  // no more requests after the time-out
  }
}

TEST_F(PeerTransportTest, HostileDatagramsNeverReachTheRing) {
  Connect(0);
  PeerTransportUpdate(&b);
  PeerTransportUpdate(&a);
  ASSERT_EQ(b.connectionState, kConnectionConnected);
  std::vector<std::vector<uint8_t>> bad;
  bad.push_back({0, 6, 'G', 'V'});  // shorter than a header
  std::vector<uint8_t> p = Packet(20, 1);
  p[3] = 'X';  // wrong marker
  bad.push_back(p);
  p = Packet(20, 1);
  PeerPacketSetCount(p.data(), 0, 13);  // count beyond the datagram
  bad.push_back(p);
  p = Packet(20, 1);
  p.push_back(0);  // a trailing byte that is no packet
  bad.push_back(p);
  bad.push_back(std::vector<uint8_t>(1500, 0));  // more than a datagram holds
  for (const auto& d : bad) b.inbox.push_back(d);
  PeerTransportUpdate(&b);
  EXPECT_EQ(b.layer.droppedDatagrams, bad.size());
  uint8_t out[64];
  EXPECT_EQ(TransportReadPacket(&b, out, sizeof(out)), 0);
  EXPECT_EQ(b.connectionState, kConnectionConnected);
  // A well-formed datagram of two packets after them is read whole.
  std::vector<uint8_t> two = Packet(10, 7);
  const std::vector<uint8_t> second = Packet(12, 8);
  two.insert(two.end(), second.begin(), second.end());
  b.inbox.push_back(two);
  PeerTransportUpdate(&b);
  EXPECT_EQ(TransportReadPacket(&b, out, sizeof(out)), 4);
  EXPECT_EQ(TransportReadPacket(&b, out, sizeof(out)), 6);
  EXPECT_EQ(out[2], 8);
}

TEST_F(PeerTransportTest, TakeOverMovesTheConnection) {
  Connect(0);
  PeerTransportUpdate(&b);
  PeerTransportUpdate(&a);
  LoopTransport c;
  PeerTransportCtor(&c);
  const std::vector<uint8_t> p = Packet(30, 4);
  TransportQueue(&a, p.data(), 30, 0);
  PeerTransportTakeOver(&c, &a);
  EXPECT_EQ(c.connectionState, kConnectionConnected);
  EXPECT_EQ(c.outgoing.used, 30u);
  EXPECT_EQ(c.layer.registered, 1u);
  EXPECT_EQ(a.layer.registered, 0u);
  EXPECT_EQ(0, std::memcmp(c.peerAddress.block, a.peerAddress.block, sizeof(c.peerAddress.block)));
  EXPECT_EQ(c.opened, 0u);
}

}  // namespace
