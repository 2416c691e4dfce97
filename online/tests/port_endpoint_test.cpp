// The UDP layer on real loopback sockets: connections of one port share one
// console-protocol socket (the last to leave closes it); each datagram
// reaches the user whose peer sent it; a listening user adopts a new peer
// only from a connect request, answers it and is connected; datagrams from a
// wrong port or an unknown peer go nowhere; sends carry the +6 on the wire
// and leave the caller's bytes alone; a closed receive-enable word leaves
// the socket untouched. The remote peer is a plain console socket on
// another loopback address.
#include "online/transport/port_endpoint.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/blob.h"
#include "online/online_data.h"
#include "online/peer/peer_transport.h"
#include "online/root/online_log.h"
#include "online/tests/online_test_support.h"
#include "online/transport/channel_send.h"
#include "online/transport/transport_ring.h"
#include "runtime/cvar.h"
#include "runtime/log_capture_sink.h"
#include "runtime/xapi/xnet.h"
#include "tools/fixtures/channel_datagram_writer.h"
#include "tools/fixtures/peer_process.h"

namespace {

using fixtures::Bytes;

constexpr uint16_t kPort = 1000;  // the console port both ends use

class PortConnection : public PeerConnection {
 public:
  PortConnection() { PeerTransportCtor(this); }
  int32_t ReceiveDatagram(uint8_t*, uint32_t) override { return 0; }
  void SendDatagram(const uint8_t*, uint32_t, uint32_t) override {}
};

uint32_t Ip(const char* text) {
  IN_ADDR a;
  EXPECT_TRUE(ParseInAddr(text, &a));
  return a.s_addr;
}

// The secure address block the platform gives an IPv4 address.
void SetPeer(PeerConnection* c, const char* ip) {
  XNADDR block;
  ASSERT_EQ(XNetInAddrToXnAddr(IN_ADDR{Ip(ip)}, &block, nullptr), 0);
  std::memcpy(c->peerAddress.block, block.bytes, sizeof(block.bytes));
  c->peerAddress.port = kPort;
}

// A connection to the peer at `ip` in the state given, on the port's socket.
void AttachToPeer(PortConnection* c, const char* ip, uint32_t state) {
  SetPeer(c, ip);
  c->connectionState = state;
  AttachToPortEndpoint(c);
}

// A plain console socket standing for the other console.
class RemoteConsole {
 public:
  RemoteConsole(const char* ip, uint16_t port) : address_{AF_INET_CONSOLE, port, IN_ADDR{Ip(ip)}} {
    socket_ = NetDll_socket(AF_INET_CONSOLE, SOCK_DGRAM_CONSOLE, IPPROTO_VDP_CONSOLE);
    bound = socket_ != INVALID_SOCKET && NetDll_bind(socket_, &address_) == 0;
  }
  ~RemoteConsole() { NetDll_closesocket(socket_); }
  void SendTo(const char* ip, const Bytes& datagram) {
    const XSOCKADDR_IN to{AF_INET_CONSOLE, kPort, IN_ADDR{Ip(ip)}};
    ASSERT_EQ(NetDll_sendto(socket_, datagram.data(), int(datagram.size()), &to), int(datagram.size()));
  }
  // The next datagram (waits up to waitMs); empty when none came.
  Bytes Receive(int32_t waitMs = 1000) {
    XFD_SET set;
    set.count = 1;
    set.sockets[0] = socket_;
    const XTIMEVAL wait{waitMs / 1000, (waitMs % 1000) * 1000};
    if (NetDll_select(int(socket_) + 1, &set, nullptr, nullptr, &wait) != 1) return {};
    uint8_t buffer[2048];
    XSOCKADDR_IN from;
    const int n = NetDll_recvfrom(socket_, buffer, sizeof buffer, &from);
    return n > 0 ? Bytes(buffer, buffer + n) : Bytes{};
  }
  bool bound = false;

 private:
  XSOCKADDR_IN address_;
  SOCKET socket_ = INVALID_SOCKET;
};

// Waits until the socket has something to read (up to a second).
bool Readable(int32_t socket) {
  XFD_SET set;
  set.count = 1;
  set.sockets[0] = socket;
  const XTIMEVAL second{1, 0};
  return NetDll_select(socket + 1, &set, nullptr, nullptr, &second) == 1;
}

// The numbers of the messages in a connection's delivery ring.
std::vector<uint16_t> DeliveredNumbers(PeerConnection* c) {
  std::vector<uint16_t> out;
  TransportRing& r = c->incoming;
  uint32_t at = 0;
  while (TransportRingUsed(r) - at >= kChannelHeaderBytes) {
    uint8_t header[kChannelHeaderBytes];
    TransportRingPeek(r, at, header, sizeof header);
    const TransportMessageHeader h = ReadChannelHeader(header);
    out.push_back(h.sequence);
    at += kChannelHeaderBytes + h.payloadLength;
  }
  return out;
}

class PortEndpointTest : public ::testing::Test {
 protected:
  PortEndpointTest() {
    // A port base held by this test: ctest runs the suite's tests side by
    // side, and other suites and build trees bind loopback ports too.
    zorn::cvar::SetFlagByName("net_port_base", std::to_string(portBase_.base()).c_str());
    zorn::cvar::SetFlagByName("net_ip", "127.0.0.2");
  }
  void SetUp() override {
    if (!portBase_.held()) GTEST_SKIP() << "no loopback port base is free here";
  }
  ~PortEndpointTest() override {
    zorn::cvar::SetFlagByName("net_ip", "127.0.0.1");
    zorn::cvar::SetFlagByName("net_port_base", "40000");
  }
  // Both loopback addresses can be had here.
  bool CanBind() {
    RemoteConsole probe("127.0.0.2", 1010);
    return probe.bound;
  }
  peer_process::HeldPortBase portBase_ = peer_process::TakeSuitePortBase();
  online_test::OnlineHeapFixture fixture_{4u << 20};
};

TEST_F(PortEndpointTest, ConnectionsOfOnePortShareOneSocketUntilTheLastLeaves) {
  if (!CanBind()) GTEST_SKIP() << "127.0.0.2 cannot be bound here";
  {
    PortConnection first, second;
    AttachToPortEndpoint(&first);
    AttachToPortEndpoint(&second);
    AttachToPortEndpoint(&second);  // attached once only
    ASSERT_EQ(PortEndpointRegistry().count, 1u);
    PortEndpoint* endpoint = FindPortEndpoint(kPort);
    ASSERT_NE(endpoint, nullptr);
    EXPECT_NE(endpoint->socket, -1);
    EXPECT_EQ(endpoint->users.count, 2u);
    EXPECT_EQ(first.socket, endpoint->socket);
    EXPECT_EQ(second.socket, endpoint->socket);
    EXPECT_EQ(TransportOpen(&first), 0u);  // it has a socket
    // The first leaves: the socket stays for the second.
    DetachFromPortEndpoint(&first);
    EXPECT_EQ(first.socket, -1);
    EXPECT_EQ(endpoint->users.count, 1u);
    EXPECT_EQ(PortEndpointRegistry().count, 1u);
    // A console on the port's address still reaches the socket.
    RemoteConsole remote("127.0.0.3", kPort);
    remote.SendTo("127.0.0.2", fixtures::ChannelHeaderOnly(7, 1, 0));
    EXPECT_TRUE(Readable(second.socket));
    DetachFromPortEndpoint(&second);
    EXPECT_EQ(second.socket, -1);
    EXPECT_EQ(PortEndpointRegistry().count, 0u);
    // A connection going away leaves its port too.
    auto third = std::make_unique<PortConnection>();
    AttachToPortEndpoint(third.get());
    EXPECT_EQ(PortEndpointRegistry().count, 1u);
    third.reset();
    EXPECT_EQ(PortEndpointRegistry().count, 0u);
  }
  EXPECT_EQ(PortEndpointRegistry().count, 0u);
}

TEST_F(PortEndpointTest, DatagramsReachThePeersConnectionAndAListenerAdoptsOnlyAConnectRequest) {
  if (!CanBind()) GTEST_SKIP() << "127.0.0.2 cannot be bound here";
  RemoteConsole known("127.0.0.3", kPort);
  RemoteConsole newcomer("127.0.0.4", kPort);
  RemoteConsole stranger("127.0.0.5", kPort);
  RemoteConsole wrongPort("127.0.0.3", kPort + 1);
  ASSERT_TRUE(known.bound && newcomer.bound && stranger.bound && wrongPort.bound);
  PortConnection connected, listening;
  SetPeer(&connected, "127.0.0.3");
  connected.connectionState = kConnectionConnected;
  listening.connectionState = kConnectionListening;
  char text[kPeerAddressTextBytes] = {};
  uint16_t port = 0;
  ConnectionAttach(&connected, &connected.ownAddress, text, &port);
  EXPECT_STREQ(text, "127.0.0.2");
  EXPECT_EQ(port, kPort);
  // The remote address was cleared by the attach: set it again.
  SetPeer(&connected, "127.0.0.3");
  AttachToPortEndpoint(&listening);

  // Data from an unknown console and data from the right console on a
  // wrong port go nowhere; the known console's data reaches its connection.
  stranger.SendTo("127.0.0.2", fixtures::ChannelReliable(2, 0, {0xAA}));
  wrongPort.SendTo("127.0.0.2", fixtures::ChannelReliable(2, 0, {0xBB}));
  known.SendTo("127.0.0.2", fixtures::ChannelReliable(2, 0, {0xCC}));
  ASSERT_TRUE(Readable(listening.socket));
  TransportReceive(&listening.layer.channel, &listening);  // drains all three
  EXPECT_EQ(DeliveredNumbers(&connected), (std::vector<uint16_t>{2}));
  EXPECT_TRUE(DeliveredNumbers(&listening).empty());
  EXPECT_EQ(listening.connectionState, kConnectionListening);

  // A connect request from a new console: the listener takes it as its peer,
  // accepts and is connected.
  newcomer.SendTo("127.0.0.2", fixtures::ChannelHeaderOnly(kChannelConnectRequest, 1, 0));
  ASSERT_TRUE(Readable(connected.socket));
  TransportReceive(&connected.layer.channel, &connected);  // any user's pass serves the port
  EXPECT_EQ(listening.connectionState, kConnectionConnected);
  XNADDR newcomerBlock;
  XNetInAddrToXnAddr(IN_ADDR{Ip("127.0.0.4")}, &newcomerBlock, nullptr);
  EXPECT_EQ(std::memcmp(listening.peerAddress.block, newcomerBlock.bytes, kPeerAddressBlockBytes), 0);
  EXPECT_EQ(listening.peerAddress.port, kPort);
  const Bytes accept = newcomer.Receive();
  ASSERT_EQ(accept.size(), kChannelHeaderBytes);
  EXPECT_EQ(LoadBE16(accept.data()), kChannelLengthFieldBias);  // length 0, +6 on the wire
  EXPECT_EQ(LoadBE32(accept.data() + 4) & 0x1F, kChannelConnectAccept);
  EXPECT_TRUE(known.Receive(50).empty());
  EXPECT_TRUE(stranger.Receive(50).empty());
}

// Datagrams from the peer's address that its channel could not have sent
// (random bytes, a cut copy of a sound one, a number far off) are dropped
// and counted before any of them is used; the first of each kind in a
// stretch is named in a warning with the peer's address, and the peer's
// sound datagrams around them are delivered in order.
TEST_F(PortEndpointTest, AForgedStormFromThePeersAddressIsDroppedAndNamedOncePerKind) {
  if (!CanBind()) GTEST_SKIP() << "127.0.0.2 cannot be bound here";
  RemoteConsole peer("127.0.0.3", kPort);
  ASSERT_TRUE(peer.bound);
  PortConnection connected;
  SetPeer(&connected, "127.0.0.3");
  connected.connectionState = kConnectionConnected;
  char text[kPeerAddressTextBytes] = {};
  uint16_t port = 0;
  ConnectionAttach(&connected, &connected.ownAddress, text, &port);
  SetPeer(&connected, "127.0.0.3");
  auto sink = std::make_shared<zorn::LogCaptureSink>();
  OnlineLog().sinks().push_back(sink);
  auto warnings = [&] {
    std::vector<std::string> out;
    for (const zorn::CapturedLogLine& line : sink->Snapshot())
      if (line.level == int(spdlog::level::warn)) out.push_back(line.message);
    return out;
  };
  auto drain = [&] {
    while (Readable(connected.socket)) TransportReceive(&connected.layer.channel, &connected);
  };
  const Bytes sound = fixtures::ChannelReliable(2, 0, {0xCC, 0xDD});
  peer.SendTo("127.0.0.2", sound);
  uint32_t seed = 12345;
  int sent = 0;
  for (int i = 0; i < 40; ++i, ++sent) {
    Bytes junk(8 + i % 24);
    for (uint8_t& b : junk) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
    junk[7] = uint8_t((junk[7] & 0xE0) | 9);  // a type no channel sends
    peer.SendTo("127.0.0.2", junk);
  }
  for (int i = 0; i < 10; ++i, ++sent) peer.SendTo("127.0.0.2", Bytes(sound.begin(), sound.end() - 1));
  for (int i = 0; i < 10; ++i, ++sent)
    peer.SendTo("127.0.0.2", fixtures::ChannelReliable(uint16_t(20000 + 2 * i), 0, {1}));
  peer.SendTo("127.0.0.2", fixtures::ChannelReliable(4, 0, {0xEE}));
  drain();
  EXPECT_EQ(DeliveredNumbers(&connected), (std::vector<uint16_t>{2, 4}));
  EXPECT_EQ(connected.layer.droppedDatagrams, uint32_t(sent));
  EXPECT_EQ(connected.layer.faults.dropped[0], 40u);
  EXPECT_EQ(connected.layer.faults.dropped[1], 10u);
  EXPECT_EQ(connected.layer.faults.dropped[2], 10u);
  std::vector<std::string> named = warnings();
  ASSERT_EQ(named.size(), 3u);
  for (const char* kind : {"forged", "truncated", "out-of-order"}) {
    const bool found = std::any_of(named.begin(), named.end(), [&](const std::string& w) {
      return w.find("from peer 127.0.0.3 port 1000: " + std::string(kind) + " (") != std::string::npos;
    });
    EXPECT_TRUE(found) << kind;
  }
  // More of a kind within the stretch: counted, not named again; after a
  // quiet stretch the kind is named once more with the count so far.
  fixture_.Advance(kPeerFaultQuietMs - 1);
  peer.SendTo("127.0.0.2", Bytes(sound.begin(), sound.end() - 1));
  drain();
  EXPECT_EQ(warnings().size(), 3u);
  fixture_.Advance(kPeerFaultQuietMs);
  peer.SendTo("127.0.0.2", Bytes(sound.begin(), sound.end() - 1));
  drain();
  named = warnings();
  ASSERT_EQ(named.size(), 4u);
  EXPECT_NE(named.back().find(
                "a datagram of 9 bytes from peer 127.0.0.3 port 1000: truncated (12 truncated so far)"),
            std::string::npos)
      << named.back();
  OnlineLog().sinks().pop_back();
  DetachFromPortEndpoint(&connected);
}

TEST_F(PortEndpointTest, ASendCarriesTheSixOnTheWireAndLeavesTheCallersBytes) {
  if (!CanBind()) GTEST_SKIP() << "127.0.0.2 cannot be bound here";
  RemoteConsole peer("127.0.0.3", kPort);
  PortConnection c;
  AttachToPeer(&c, "127.0.0.3", 3);  // connecting: the destination is computed
  const Bytes message = fixtures::WriteChannelMessage(
      {kChannelReliableData, 2, 0, {1, 2, 3}, 3, true, -1});  // length field 3 as the layer above wrote it
  Bytes mine = message;
  ASSERT_EQ(TransportSend(&c, mine.data(), uint32_t(mine.size())), int32_t(mine.size()));
  EXPECT_EQ(mine, message);
  const Bytes wire = peer.Receive();
  ASSERT_EQ(wire.size(), message.size());
  EXPECT_EQ(LoadBE16(wire.data()), 3 + kChannelLengthFieldBias);
  EXPECT_TRUE(std::equal(wire.begin() + 2, wire.end(), message.begin() + 2));
  // Connected, the destination stays as computed even when the address
  // would give another.
  c.connectionState = kConnectionConnected;
  SetPeer(&c, "127.0.0.9");
  ASSERT_GT(TransportSend(&c, mine.data(), uint32_t(mine.size())), 0);
  EXPECT_EQ(peer.Receive().size(), message.size());
}

TEST_F(PortEndpointTest, AClosedReceiveEnableWordLeavesTheSocketAlone) {
  if (!CanBind()) GTEST_SKIP() << "127.0.0.2 cannot be bound here";
  RemoteConsole peer("127.0.0.3", kPort);
  PortConnection c;
  AttachToPeer(&c, "127.0.0.3", kConnectionConnected);
  peer.SendTo("127.0.0.2", fixtures::ChannelReliable(2, 0, {7}));
  ASSERT_TRUE(Readable(c.socket));
  c.layer.channel.channelFlag = 0;
  TransportReceive(&c.layer.channel, &c);
  EXPECT_TRUE(DeliveredNumbers(&c).empty());
  EXPECT_TRUE(Readable(c.socket));  // still waiting
  c.layer.channel.channelFlag = 1;
  TransportReceive(&c.layer.channel, &c);
  EXPECT_EQ(DeliveredNumbers(&c), (std::vector<uint16_t>{2}));
}

// A peer's disconnect is answered; the acknowledge of our own disconnect
// leaves the port.
TEST_F(PortEndpointTest, TheDisconnectHandshakeLeavesThePort) {
  if (!CanBind()) GTEST_SKIP() << "127.0.0.2 cannot be bound here";
  RemoteConsole peer("127.0.0.3", kPort);
  PortConnection c;
  AttachToPeer(&c, "127.0.0.3", kConnectionConnected);
  ASSERT_EQ(ChannelSendDisconnect(&c.layer.channel, ConnectionChannelSide(&c)), 1u);
  const Bytes sent = peer.Receive();
  ASSERT_EQ(sent.size(), kChannelHeaderBytes);
  EXPECT_EQ(LoadBE32(sent.data() + 4) & 0x1F, kChannelDisconnect);
  peer.SendTo("127.0.0.2", fixtures::ChannelHeaderOnly(kChannelDisconnectAck, 1, 0));
  ASSERT_TRUE(Readable(c.socket));
  TransportReceive(&c.layer.channel, &c);
  EXPECT_EQ(c.connectionState, kChannelStateDisconnected);
  EXPECT_EQ(c.socket, -1);
  EXPECT_EQ(PortEndpointRegistry().count, 0u);
}

}  // namespace
