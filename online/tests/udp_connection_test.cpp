// The peer transport on the UDP layer against another console on a second
// loopback address (a plain console socket with a reliable channel of its
// own): listening and adopting the console that asks, connecting until it
// accepts, messages both ways with their game-data length, a read into a
// buffer too small, the peer's disconnect and our own, and a connect attempt
// that nobody answers (requests each second until the time-out, then none).
#include "online/transport/udp_connection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/blob.h"
#include "online/online_data.h"
#include "online/peer/peer_transport.h"
#include "online/tests/online_test_support.h"
#include "online/transport/channel_send.h"
#include "online/transport/port_endpoint.h"
#include "runtime/cvar.h"
#include "runtime/xapi/xnet.h"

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
    for (size_t at = 0; at + kChannelHeaderBytes <= ring.size();) {
      const TransportMessageHeader h = ReadChannelHeader(ring.data() + at);
      out.emplace_back(ring.begin() + long(at + kChannelHeaderBytes),
                       ring.begin() + long(at + kChannelHeaderBytes + h.payloadLength));
      at += kChannelHeaderBytes + h.payloadLength;
    }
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
    zorn::cvar::SetFlagByName("net_port_base", "47800");
    zorn::cvar::SetFlagByName("net_ip", "127.0.0.2");
  }
  ~UdpConnectionTest() override {
    zorn::xapi::SetDatagramCapture(nullptr, nullptr);
    zorn::cvar::SetFlagByName("net_ip", "127.0.0.1");
    zorn::cvar::SetFlagByName("net_port_base", "40000");
  }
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
  remote.Pump();
  ASSERT_EQ(remote.Payloads().size(), 1u);
  EXPECT_EQ(remote.Payloads()[0], (UdpBytes{1, 2, 3}));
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

}  // namespace
