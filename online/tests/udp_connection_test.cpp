// The peer transport on the UDP layer against another console on a second
// loopback address (a plain console socket with a reliable channel of its
// own): listening and adopting the console that asks, connecting until it
// accepts, messages both ways with their game-data length, a read into a
// buffer too small, the peer's disconnect and our own, and a connect attempt
// that nobody answers (requests each second until the time-out, then none);
// the packet read and the lockstep's datagram calls on the connection, and a
// take-over that moves the port's registration.
#include "online/transport/udp_connection.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/blob.h"
#include "online/lockstep/session_peer.h"
#include "online/online_data.h"
#include "online/peer/peer_transport.h"
#include "online/tests/channel_test_support.h"
#include "online/tests/online_test_support.h"
#include "online/transport/channel_send.h"
#include "online/transport/peer_link.h"
#include "online/transport/port_endpoint.h"
#include "online/transport/transport_ring.h"
#include "online/transport_bridge.h"
#include "runtime/cvar.h"
#include "runtime/xapi/xnet.h"
#include "tools/fixtures/peer_process.h"

namespace {

using UdpBytes = std::vector<uint8_t>;
constexpr uint16_t kUdpTestPort = 1000;

uint32_t IpOf(const char* text) {
  IN_ADDR a;
  EXPECT_TRUE(ParseInAddr(text, &a));
  return a.s_addr;
}

PeerAddress AddressOf(const char* ip) {
  XNADDR block;
  EXPECT_EQ(XNetInAddrToXnAddr(IN_ADDR{IpOf(ip)}, &block, nullptr), 0);
  PeerAddress a(block.bytes);
  a.port = kUdpTestPort;
  return a;
}

// The other console: its own socket and channel, sending to 127.0.0.2.
class RemotePeer : public ChannelConnection {
 public:
  explicit RemotePeer(const char* ip) {
    const XSOCKADDR_IN at{AF_INET_CONSOLE, kUdpTestPort, IN_ADDR{IpOf(ip)}};
    socket_ = NetDll_socket(AF_INET_CONSOLE, SOCK_DGRAM_CONSOLE, IPPROTO_VDP_CONSOLE);
    bound = socket_ != INVALID_SOCKET && NetDll_bind(socket_, &at) == 0;
    EXPECT_TRUE(ReliableChannelCtor(&channel));
    EXPECT_EQ(TransportBufferResize(&queue, kTransportOutgoingBytes), 1);
  }
  ~RemotePeer() override {
    NetDll_closesocket(socket_);
    ChannelDtor(&channel);
    TransportBufferRelease(&queue);
  }
  bool DeliveryHasRoom(uint32_t) override { return true; }
  int DeliveryAppend(const uint8_t* bytes, uint32_t count) override {
    ring.insert(ring.end(), bytes, bytes + count);
    return 1;
  }
  int32_t TransportSend(const uint8_t* message, uint32_t size) override {
    UdpBytes wire(message, message + size);
    StoreBE16(wire.data(), uint16_t(LoadBE16(wire.data()) + kChannelLengthFieldBias));
    const XSOCKADDR_IN to{AF_INET_CONSOLE, kUdpTestPort, IN_ADDR{IpOf("127.0.0.2")}};
    return NetDll_sendto(socket_, wire.data(), int(wire.size()), &to);
  }
  uint32_t QueueSend(const uint8_t* bytes, uint32_t count, uint32_t flush) override {
    if (TransportBufferAppend(&queue, bytes, count) == 0) return 0;
    return flush ? ConnectionFlushQueue(&channel, this, &queue) : 1;
  }
  uint32_t GetState() override { return state; }
  void SetState(uint32_t s) override { state = s; }
  // Takes every datagram that arrives within waitMs.
  void Pump(int32_t waitMs = 200) {
    for (;;) {
      XFD_SET set;
      set.count = 1;
      set.sockets[0] = socket_;
      const XTIMEVAL wait{0, waitMs * 1000};
      if (NetDll_select(int(socket_) + 1, &set, nullptr, nullptr, &wait) != 1) return;
      uint8_t buffer[2048];
      XSOCKADDR_IN from;
      const int n = NetDll_recvfrom(socket_, buffer, sizeof buffer, &from);
      if (n <= 0) return;
      ++received;
      EXPECT_EQ(from.port, kUdpTestPort);
      EXPECT_EQ(TransportBufferAppend(&channel.incomingBuffer, buffer, uint32_t(n)), 1);
      ChannelProcessIncoming(&channel, this);
      waitMs = 20;
    }
  }
  // Payloads delivered, in order.
  std::vector<UdpBytes> Payloads() const {
    std::vector<UdpBytes> out;
    for (auto& [number, payload] : online_test::RingMessages(ring)) out.push_back(std::move(payload));
    return out;
  }
  uint32_t SendData(const UdpBytes& data) {
    return ChannelSendData(&channel, this, data.data(), uint32_t(data.size()), 1, 0);
  }

  bool bound = false;
  ReliableChannel channel;
  TransportBuffer queue;
  UdpBytes ring;
  uint32_t state = 2;
  int received = 0;

 private:
  SOCKET socket_ = INVALID_SOCKET;
};

// Steps the connection until `done` holds (the remote answers in between).
template <typename Done>
bool StepUntil(PeerConnection* c, RemotePeer* remote, Done done) {
  for (int i = 0; i < 50 && !done(); ++i) {
    ConnectionStep(c);
    remote->Pump(10);
  }
  ConnectionStep(c);
  return done();
}

class UdpConnectionTest : public ::testing::Test {
 protected:
  UdpConnectionTest() {
    // A port base held by this test: ctest runs the suite's tests side by
    // side, and other suites and build trees bind loopback ports too.
    zorn::cvar::SetFlagByName("net_port_base", std::to_string(portBase_.base()).c_str());
    zorn::cvar::SetFlagByName("net_ip", "127.0.0.2");
  }
  void SetUp() override {
    if (!portBase_.held()) GTEST_SKIP() << "no loopback port base is free here";
  }
  ~UdpConnectionTest() override {
    zorn::xapi::SetDatagramCapture(nullptr, nullptr);
    zorn::cvar::SetFlagByName("net_ip", "127.0.0.1");
    zorn::cvar::SetFlagByName("net_port_base", "40000");
  }
  peer_process::HeldPortBase portBase_ = peer_process::TakeSuitePortBase();
  online_test::OnlineHeapFixture fixture_{4u << 20};
};

TEST_F(UdpConnectionTest, AListenerAdoptsTheAskingConsoleAndMessagesGoBothWays) {
  RemotePeer remote("127.0.0.3");
  if (!remote.bound) GTEST_SKIP() << "127.0.0.3 cannot be bound here";
  UdpPeerTransport listener;
  ASSERT_EQ(PeerTransportOpen(&listener, 0), 1u);  // the peer transport's own entry
  EXPECT_EQ(listener.connectionState, kConnectionListening);
  remote.state = 3;
  ASSERT_EQ(ChannelSendConnectRequest(&remote.channel, &remote), 1u);
  ASSERT_TRUE(StepUntil(&listener, &remote, [&] { return remote.state == kConnectionConnected; }));
  EXPECT_EQ(listener.connectionState, kConnectionConnected);
  const PeerAddress expected = AddressOf("127.0.0.3");
  EXPECT_EQ(std::memcmp(listener.peerAddress.block, expected.block, kPeerAddressBlockBytes), 0);

  // Ours to the console: the game-data length travels with the payload.
  const UdpBytes ours{0, 3, 1, 2, 3};
  ASSERT_EQ(ConnectionSendMessage(&listener, ours.data(), uint32_t(ours.size()), 1, 0), 1u);
  ASSERT_EQ(PeerTransportSend(&listener, ours.data(), uint32_t(ours.size()), 0, 0), 1u);  // unreliable
  remote.Pump();
  ASSERT_EQ(remote.Payloads().size(), 2u);
  EXPECT_EQ(remote.Payloads()[0], (UdpBytes{1, 2, 3}));
  EXPECT_EQ(remote.Payloads()[1], (UdpBytes{1, 2, 3}));
  EXPECT_EQ(ReadChannelHeader(remote.ring.data() + kChannelHeaderBytes + 3).type, kChannelUnreliableData);
  // The console's to us, read back whole; a short buffer keeps it.
  ASSERT_EQ(remote.SendData(UdpBytes{0, 2, 9, 8}), 1u);
  uint8_t buffer[16] = {};
  ASSERT_TRUE(StepUntil(&listener, &remote, [&] { return TransportRingUsed(listener.incoming) != 0; }));
  EXPECT_EQ(ConnectionReadMessage(&listener, buffer, 3), -1);
  EXPECT_EQ(ConnectionReadMessage(&listener, buffer, sizeof buffer), 4);
  EXPECT_EQ(UdpBytes(buffer, buffer + 4), (UdpBytes{0, 2, 9, 8}));
  EXPECT_EQ(ConnectionReadMessage(&listener, buffer, sizeof buffer), 0);
  EXPECT_EQ(ConnectionHasRoom(&listener, 100), 1u);

  // The console disconnects: answered, and the connection ends closed by
  // the peer, off its port.
  remote.state = kConnectionConnected;
  ASSERT_EQ(ChannelSendDisconnect(&remote.channel, &remote), 1u);
  ASSERT_TRUE(
      StepUntil(&listener, &remote, [&] { return listener.connectionState == kChannelStateDisconnected; }));
  EXPECT_EQ(listener.closeReason, kConnectionStatusClosed);
  EXPECT_EQ(listener.socket, -1);
  EXPECT_EQ(PortEndpointRegistry().count, 0u);
  remote.Pump();
  EXPECT_EQ(remote.state, kChannelStateDisconnected);  // it got the acknowledge
  EXPECT_EQ(ConnectionSendMessage(&listener, ours.data(), uint32_t(ours.size()), 1, 0), 0u);
}

TEST_F(UdpConnectionTest, AConnectionAsksUntilAcceptedAndItsOwnDisconnectIsAcknowledged) {
  RemotePeer remote("127.0.0.3");
  if (!remote.bound) GTEST_SKIP() << "127.0.0.3 cannot be bound here";
  UdpPeerTransport caller;
  const PeerAddress peer = AddressOf("127.0.0.3");
  ASSERT_EQ(PeerTransportConnect(&caller, &peer), 1u);
  EXPECT_EQ(caller.connectionState, 3u);
  ASSERT_TRUE(StepUntil(&caller, &remote, [&] { return caller.connectionState == kConnectionConnected; }));
  EXPECT_EQ(remote.state, kConnectionConnected);
  PeerTransportClose(&caller);
  EXPECT_EQ(caller.connectionState, kChannelStateDisconnecting);
  PeerTransportClose(&caller);  // pending: nothing more
  ASSERT_TRUE(
      StepUntil(&caller, &remote, [&] { return caller.connectionState == kChannelStateDisconnected; }));
  EXPECT_EQ(caller.closeReason, 0u);  // ended by the acknowledge
  EXPECT_EQ(caller.socket, -1);
  EXPECT_EQ(remote.state, kChannelStateDisconnecting);
}

// A listener connected to the console (its connect request answered).
bool ConnectListener(UdpPeerTransport* listener, RemotePeer* remote) {
  if (PeerTransportOpen(listener, 0) != 1) return false;
  remote->state = 3;
  if (ChannelSendConnectRequest(&remote->channel, remote) != 1) return false;
  return StepUntil(listener, remote, [&] { return remote->state == kConnectionConnected; });
}

TEST_F(UdpConnectionTest, TheReadPacketPrefixIsTheGameDataLengthAndTheLockstepReadsThroughIt) {
  RemotePeer remote("127.0.0.3");
  if (!remote.bound) GTEST_SKIP() << "127.0.0.3 cannot be bound here";
  UdpPeerTransport listener;
  ASSERT_TRUE(ConnectListener(&listener, &remote));
  // A link frame: game-data length 3 + 8, two bytes of second block after
  // the first, so the payload (13) is not the game-data length (11).
  const UdpBytes frame{0, 11, 'G', 'V', 'L', 'K', 1, 2, 3, 4, 5, 6, 7, 8, 9};
  ASSERT_EQ(remote.SendData(frame), 1u);
  ASSERT_TRUE(StepUntil(&listener, &remote, [&] { return TransportRingUsed(listener.incoming) != 0; }));
  uint8_t out[64] = {};
  EXPECT_EQ(TransportReadPacket(&listener, out, 0), 0);
  EXPECT_EQ(TransportReadPacket(&listener, out, 14), -1);  // too small: the message stays whole
  ASSERT_EQ(TransportReadPacket(&listener, out, sizeof out), 15);
  EXPECT_EQ(UdpBytes(out, out + 15), frame);
  EXPECT_EQ(TransportReadPacket(&listener, out, sizeof out), 0);

  // The lockstep's datagram (its first field counts the bytes after it)
  // comes back whole through the connection's datagram read.
  UdpBytes datagram{0, 8};
  datagram.insert(datagram.end(), kLockstepRecordMarker, kLockstepRecordMarker + 4);
  datagram.insert(datagram.end(), {0, 2 << 5 | 1, 2, 4});  // two payload bytes from console 1
  ASSERT_EQ(remote.SendData(datagram), 1u);
  ASSERT_TRUE(StepUntil(&listener, &remote, [&] { return TransportRingUsed(listener.incoming) != 0; }));
  ASSERT_EQ(PeerConnectionReceive(&listener, out, sizeof out), 10);
  EXPECT_EQ(UdpBytes(out, out + 10), datagram);
  EXPECT_EQ(LoadBE16(out), 10 - 2);

  // And the lockstep's send: one reliable channel message, its first field
  // the game-data length; a closed connection sends nothing.
  ASSERT_EQ(PeerConnectionSend(&listener, datagram.data(), uint32_t(datagram.size()), 1, 0), 1u);
  remote.Pump();
  ASSERT_EQ(remote.Payloads().size(), 1u);
  EXPECT_EQ(ReadChannelHeader(remote.ring.data()).type, kChannelReliableData);
  EXPECT_EQ(ReadChannelHeader(remote.ring.data()).lengthField, 8u);
  EXPECT_EQ(remote.Payloads()[0], UdpBytes(datagram.begin() + 2, datagram.end()));
  EXPECT_EQ(listener.lostWord, 0);
  remote.state = kConnectionConnected;
  ASSERT_EQ(ChannelSendDisconnect(&remote.channel, &remote), 1u);
  for (int i = 0; i < 50 && listener.connectionState != kChannelStateDisconnected; ++i) {
    PeerConnectionStep(&listener);  // the lockstep's step of its connections
    remote.Pump(10);
  }
  EXPECT_EQ(listener.connectionState, kChannelStateDisconnected);
  EXPECT_EQ(listener.lostWord, -1);
  EXPECT_EQ(PeerConnectionSend(&listener, datagram.data(), uint32_t(datagram.size()), 1, 0), 0u);
  EXPECT_EQ(PeerConnectionReceive(&listener, out, sizeof out), 0);
  // Configured again (a link re-armed): no longer lost.
  ConnectionConfigure(&listener, &listener.settings);
  EXPECT_EQ(listener.lostWord, 0);
}

TEST_F(UdpConnectionTest, ATakeOverMovesThePortRegistrationToTheHeir) {
  RemotePeer remote("127.0.0.3");
  if (!remote.bound) GTEST_SKIP() << "127.0.0.3 cannot be bound here";
  UdpPeerTransport heir;
  {
    UdpPeerTransport listener;
    ASSERT_TRUE(ConnectListener(&listener, &remote));
    ASSERT_EQ(PortEndpointRegistry().count, 1u);
    PortEndpoint* endpoint = FindPortEndpoint(kUdpTestPort);
    ASSERT_NE(endpoint, nullptr);
    const int32_t shared = endpoint->socket;
    PeerTransportTakeOver(&heir, &listener);
    EXPECT_EQ(heir.connectionState, kConnectionConnected);
    EXPECT_EQ(heir.socket, shared);
    EXPECT_EQ(heir.layer.attached, 1u);
    EXPECT_EQ(listener.socket, -1);
    EXPECT_EQ(listener.layer.attached, 0u);
    // One entry, in the same place, now naming the heir.
    ASSERT_EQ(endpoint->users.count, 1u);
    EXPECT_EQ(endpoint->users.head->value, &heir);
  }
  // The old connection is gone; the port is still open for the heir, which
  // receives the console's messages and sends to it.
  ASSERT_EQ(PortEndpointRegistry().count, 1u);
  ASSERT_EQ(remote.SendData(UdpBytes{0, 2, 4, 2}), 1u);
  ASSERT_TRUE(StepUntil(&heir, &remote, [&] { return TransportRingUsed(heir.incoming) != 0; }));
  uint8_t out[16] = {};
  ASSERT_EQ(ConnectionReadMessage(&heir, out, sizeof out), 4);
  EXPECT_EQ(UdpBytes(out, out + 4), (UdpBytes{0, 2, 4, 2}));
  const UdpBytes ours{0, 1, 7};
  ASSERT_EQ(PeerTransportSend(&heir, ours.data(), uint32_t(ours.size()), 1, 0), 1u);
  remote.Pump();
  ASSERT_EQ(remote.Payloads().size(), 1u);
  EXPECT_EQ(remote.Payloads()[0], (UdpBytes{7}));
  // The heir leaves last: the port closes.
  PeerTransportClose(&heir);
  ASSERT_TRUE(StepUntil(&heir, &remote, [&] { return heir.connectionState == kChannelStateDisconnected; }));
  EXPECT_EQ(PortEndpointRegistry().count, 0u);
}

TEST_F(UdpConnectionTest, ATakeOverOfAnUnattachedConnectionLeavesThePortAlone) {
  UdpPeerTransport heir, idle;
  ASSERT_EQ(PeerTransportOpen(&heir, 0), 1u);  // the heir listened on the port
  ASSERT_EQ(PortEndpointRegistry().count, 1u);
  PeerTransportTakeOver(&heir, &idle);
  // The heir left its own registration (the last user: the port closed)
  // and took nothing.
  EXPECT_EQ(heir.socket, -1);
  EXPECT_EQ(heir.layer.attached, 0u);
  EXPECT_EQ(heir.connectionState, 0u);
  EXPECT_EQ(PortEndpointRegistry().count, 0u);
  EXPECT_EQ(PortEndpointTransferUser(&idle, &heir), 0u);
}

// What the console sockets sent.
void CountDatagram(const uint8_t*, int, const XSOCKADDR_IN*, void* context) { ++*static_cast<int*>(context); }

TEST_F(UdpConnectionTest, AnUnansweredConnectAsksEachSecondUntilItsTimeOut) {
  RemotePeer probe("127.0.0.3");
  if (!probe.bound) GTEST_SKIP() << "127.0.0.3 cannot be bound here";
  int sent = 0;
  zorn::xapi::SetDatagramCapture(CountDatagram, &sent);
  UdpPeerTransport caller;
  TransportSetTimeout(&caller, 2500);
  const PeerAddress nobody = AddressOf("127.0.0.9");
  ASSERT_EQ(PeerTransportConnect(&caller, &nobody), 1u);
  EXPECT_EQ(sent, 1);
  for (int ms = 0; ms < 5000; ms += 100) {
    fixture_.Advance(100);
    PeerTransportUpdate(&caller);
  }
  EXPECT_EQ(sent, 3);  // at 0, 1000 and 2000 ms
  EXPECT_EQ(caller.closeReason, kConnectionStatusTimedOut);
  EXPECT_EQ(caller.connectionState, 3u);  // the layer above decides
}

// ---------------------------------------------------------------------------
// The peer link over the same connection.

TEST(PeerLinkTable, StatusWordsMapToLinkCodes) {
  online_test::OnlineHeapFixture fixture{2u << 20};
  PeerLink link;
  const uint32_t codes[] = {0, 4, 1, 3, 2, 10, 11, 5, 0, 0};
  for (uint32_t status = 0; status < 10; ++status) {
    link.connection.closeReason = status;
    EXPECT_EQ(PeerLinkMapConnectionState(&link), codes[status]) << status;
    EXPECT_EQ(link.linkCode, codes[status]);
  }
}

TEST(PeerLinkTable, LoopBackDeliversLocallyAndNeverTouchesTheNetwork) {
  online_test::OnlineHeapFixture fixture{2u << 20};
  PeerSlotBroadcaster* peerSlots = CreatePeerSlotBroadcaster();
  ASSERT_NE(peerSlots, nullptr);
  PeerLink link;
  link.info.loopback = 1;
  link.linkState = kLinkConnected;
  link.id = 3;
  MessageBuffer message;
  const uint8_t toUs[4] = {0, 1, 2, 3}, toOther[4] = {1, 1, 2, 3};
  EXPECT_EQ(PeerLinkSendMessage(&link, toUs, &message), 1u);
  EXPECT_EQ(PeerLinkSendMessage(&link, toOther, &message), 1u);  // dropped
  EXPECT_EQ(peerSlots->localDeliveries, 1u);
  uint8_t tag[4];
  EXPECT_EQ(PeerLinkReceiveMessage(&link, tag, &message), 0u);
  ConnectionConfigure(&link.connection, &link.connection.settings);
  link.linkState = kLinkIdle;
  PeerLinkStep(&link);
  EXPECT_EQ(link.connection.connectionState, 1u);  // not started
  EXPECT_EQ(link.connection.socket, -1);
  // Closing or stopping in loop-back mode makes the link idle at once.
  link.linkState = kLinkConnected;
  link.Close();
  EXPECT_EQ(link.linkState, kLinkIdle);
  DestroyPeerSlotBroadcaster();
}

MessageBuffer Blocks(UdpBytes first, UdpBytes second) {
  MessageBuffer m;
  MessageBufferSetFirst(&m, first.data(), uint32_t(first.size()));
  MessageBufferSetSecond(&m, second.data(), uint32_t(second.size()));
  return m;
}

// A frame as the console sends it: {u16 length, magic, tag, blocks}.
UdpBytes Frame(uint16_t length, const uint8_t* magic, UdpBytes rest) {
  UdpBytes f(2);
  StoreBE16(f.data(), length);
  f.insert(f.end(), magic, magic + 4);
  f.insert(f.end(), rest.begin(), rest.end());
  return f;
}

TEST_F(UdpConnectionTest, ALinkListensCarriesFramesBothWaysAndListensAgainAfterThePeerCloses) {
  RemotePeer remote("127.0.0.3");
  if (!remote.bound) GTEST_SKIP() << "127.0.0.3 cannot be bound here";
  PeerLink link;
  link.info.listen = 1;
  PeerAddressCopy(&link.info.local, &link.connection.ownAddress);
  ConnectionConfigure(&link.connection, &link.connection.settings);
  PeerLinkStep(&link);
  EXPECT_EQ(link.linkState, kLinkStarting);
  EXPECT_EQ(link.connection.connectionState, kConnectionListening);
  remote.state = 3;
  ChannelSendConnectRequest(&remote.channel, &remote);
  for (int i = 0; i < 50 && link.linkState != kLinkConnected; ++i) {
    remote.Pump(10);
    PeerLinkStep(&link);
  }
  ASSERT_EQ(link.linkState, kLinkConnected);
  EXPECT_EQ(link.connected, 1u);
  EXPECT_EQ(link.connection.timeoutMs, kPeerLinkSilenceTimeoutMs);
  remote.Pump();

  // Ours: one frame, its length field the first block's length + 8.
  const uint8_t tag[4] = {1, 7, 9, 0};
  MessageBuffer out = Blocks({1, 2, 3}, {4, 5});
  ASSERT_EQ(PeerLinkSendMessage(&link, tag, &out), 1u);
  remote.Pump();
  ASSERT_EQ(remote.Payloads().size(), 1u);
  const TransportMessageHeader h = ReadChannelHeader(remote.ring.data());
  EXPECT_EQ(h.lengthField, 3 + 8);
  UdpBytes expected(kPeerLinkMagic, kPeerLinkMagic + 4);
  expected.insert(expected.end(), {1, 7, 9, 0, 1, 2, 3, 4, 5});
  EXPECT_EQ(remote.Payloads()[0], expected);

  // The console's: a good frame, an empty one, hostile ones skipped.
  const uint8_t wrongMagic[4] = {'X', 'X', 'X', 'X'};
  remote.SendData(Frame(8 + 2, kPeerLinkMagic, {5, 6, 7, 8, 0xA, 0xB, 0xC}));
  remote.SendData(Frame(8, kPeerLinkMagic, {1, 2, 3, 4}));
  remote.SendData(Frame(12, wrongMagic, {1, 2, 3, 4, 1, 2, 3, 4}));
  remote.SendData(Frame(4, kPeerLinkMagic, {1, 2, 3, 4}));              // length below 8
  remote.SendData(Frame(8 + 100, kPeerLinkMagic, {1, 2, 3, 4, 1, 2}));  // first block past the frame
  remote.SendData(Frame(8, kPeerLinkMagic, {9, 9, 9, 9, 0xEE}));
  for (int i = 0; i < 5; ++i) PeerLinkStep(&link);
  uint8_t got[4] = {};
  MessageBuffer in = Blocks({0x55}, {0x66});
  ASSERT_EQ(PeerLinkReceiveMessage(&link, got, &in), 1u);
  EXPECT_EQ(UdpBytes(got, got + 4), (UdpBytes{5, 6, 7, 8}));
  EXPECT_EQ(in.classByte, 7);
  EXPECT_EQ(UdpBytes(in.first, in.first + in.firstLength), (UdpBytes{0xA, 0xB}));
  EXPECT_EQ(UdpBytes(in.second, in.second + in.secondLength), (UdpBytes{0xC}));
  MessageBuffer kept = Blocks({0x55}, {0x66});
  ASSERT_EQ(PeerLinkReceiveMessage(&link, got, &kept), 1u);  // empty blocks: the message keeps its own
  EXPECT_EQ(UdpBytes(got, got + 4), (UdpBytes{1, 2, 3, 4}));
  EXPECT_EQ(kept.firstLength, 1u);
  EXPECT_EQ(kept.secondLength, 1u);
  ASSERT_EQ(PeerLinkReceiveMessage(&link, got, &kept), 1u);  // the three hostile ones skipped
  EXPECT_EQ(UdpBytes(got, got + 4), (UdpBytes{9, 9, 9, 9}));
  EXPECT_EQ(UdpBytes(kept.second, kept.second + kept.secondLength), (UdpBytes{0xEE}));
  EXPECT_EQ(PeerLinkReceiveMessage(&link, got, &kept), 0u);
  // Only frames that do not fit: the call gives up with 0, not 1.
  for (int i = 0; i < 31; ++i) remote.SendData(Frame(12, wrongMagic, {1, 2, 3, 4}));
  for (int i = 0; i < 10; ++i) PeerLinkStep(&link);
  EXPECT_EQ(PeerLinkReceiveMessage(&link, got, &kept), 0u);
  EXPECT_EQ(UdpBytes(got, got + 4), (UdpBytes{9, 9, 9, 9}));

  // The console closes: the link sees it closed by the peer and listens again.
  remote.state = kConnectionConnected;
  ChannelSendDisconnect(&remote.channel, &remote);
  for (int i = 0; i < 50 && link.linkState == kLinkConnected; ++i) PeerLinkStep(&link);
  EXPECT_EQ(link.linkState, kLinkIdle);  // closed by the peer, then re-armed
  EXPECT_EQ(link.info.listen, 1u);
  EXPECT_EQ(link.connected, 0u);
  EXPECT_EQ(link.id, -1);
  EXPECT_EQ(link.connection.connectionState, 1u);
  PeerLinkStep(&link);
  EXPECT_EQ(link.connection.connectionState, kConnectionListening);
  EXPECT_EQ(link.linkState, kLinkStarting);
}

TEST_F(UdpConnectionTest, AStoppedLinkEndsIdleAndACopyCarriesItsQueue) {
  PeerLink link;
  MessageBuffer m = Blocks({1}, {});
  ASSERT_EQ(MessageQueuePush(&link.messages, &m), 1u);
  link.trailing = 5;
  link.info.parameter = 9;
  PeerLink copy(link);
  EXPECT_EQ(copy.messages.count, 1u);
  EXPECT_EQ(copy.trailing, 5u);
  EXPECT_EQ(copy.info.parameter, 9u);
  EXPECT_EQ(copy.silenceTimeout, kPeerLinkSilenceTimeoutMs);
  // Stopped while idle: only the queue and the stop word change; the next
  // step with the connection configured ends it, then it goes idle.
  ConnectionConfigure(&link.connection, &link.connection.settings);
  EXPECT_EQ(link.Disconnect(), 1u);
  EXPECT_EQ(link.messages.count, 0u);
  EXPECT_EQ(link.linkState, kLinkIdle);
  EXPECT_EQ(link.stop, 1u);
  PeerLinkStep(&link);
  EXPECT_EQ(link.linkState, kLinkEnded);
  EXPECT_EQ(link.connection.connectionState, kChannelStateDisconnected);
  PeerLinkStep(&link);
  EXPECT_EQ(link.linkState, kLinkIdle);
  EXPECT_EQ(link.connection.connectionState, 0u);
  // Closing an idle link leaves the connection but forgets the peer.
  link.info.peer.port = 4242;
  link.Close();
  EXPECT_EQ(link.info.peer.port, kPeerAddressDefaultPort);
}

}  // namespace
