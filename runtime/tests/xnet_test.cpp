// The network start-up stand-ins and the user name and id queries the online
// library asks for.
#include "runtime/xapi/xnet.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/cvar.h"
#include "runtime/log_capture_sink.h"
#include "runtime/logging.h"
#include "runtime/runtime_flags.h"
#include "runtime/tests/console_port_base.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xsocket.h"
#include "runtime/xapi/xtest_frames.h"
#include "runtime/xapi/xtime.h"
#include "tools/fixtures/peer_process.h"

namespace {

class XNetStandIns : public ::testing::Test {
 protected:
  XNetStandIns() {
    zorn::xapi::ClearNetworkCallLog();
    zorn::xapi::ClearInjectedErrors();
    zorn::xapi::ResetConfigForTests();
  }
  ~XNetStandIns() override {
    while (zorn::xapi::NetStartupDepth() > 0) XNetCleanup();
    while (zorn::xapi::OnlineStartupDepth() > 0) XOnlineCleanup();
    zorn::xapi::ClearInjectedErrors();
    zorn::xapi::ResetConfigForTests();
    zorn::cvar::SetFlagByName("online_name", "");
    zorn::cvar::SetFlagByName("online_xuid", "0");
  }
};

TEST_F(XNetStandIns, StartupKeepsTheRecordAndTheOrder) {
  XNetStartupParams p;
  p.cfgSizeOfStruct = 13;
  p.cfgQosDataLimitDiv4 = 144;
  EXPECT_EQ(XNetStartup(&p), 0);
  EXPECT_EQ(zorn::xapi::LastXNetStartupParams().cfgQosDataLimitDiv4, 144);
  WSADATA data;
  EXPECT_EQ(WSAStartup(0x0202, &data), 0);
  EXPECT_EQ(zorn::xapi::LastWsaStartupVersion(), 0x0202);
  EXPECT_EQ(XOnlineStartup(), 0u);
  EXPECT_EQ(zorn::xapi::NetStartupDepth(), 1);
  EXPECT_EQ(zorn::xapi::OnlineStartupDepth(), 1);
  EXPECT_EQ(XOnlineCleanup(), 0u);
  EXPECT_EQ(WSACleanup(), 0);
  EXPECT_EQ(XNetCleanup(), 0);
  EXPECT_EQ(zorn::xapi::NetworkCallLog(),
            (std::vector<std::string>{"XNetStartup", "WSAStartup", "XOnlineStartup", "XOnlineCleanup",
                                      "WSACleanup", "XNetCleanup"}));
  EXPECT_EQ(zorn::xapi::NetStartupDepth(), 0);
}

TEST_F(XNetStandIns, AnInjectedErrorIsAnsweredAndStartsNothing) {
  zorn::xapi::InjectError("XOnlineStartup", 5);
  EXPECT_EQ(XOnlineStartup(), 5u);
  EXPECT_EQ(zorn::xapi::OnlineStartupDepth(), 0);
  EXPECT_EQ(XOnlineStartup(), 0u);  // armed once
  zorn::xapi::InjectError("XNetStartup", 7);
  XNetStartupParams p;
  EXPECT_EQ(XNetStartup(&p), 7);
  EXPECT_EQ(zorn::xapi::NetStartupDepth(), 0);
  EXPECT_EQ(zorn::xapi::NetworkCallLog(),
            (std::vector<std::string>{"XOnlineStartup", "XOnlineStartup", "XNetStartup"}));
}

TEST_F(XNetStandIns, AddressText) {
  IN_ADDR a;
  a.s_addr = 0x7F000001u;
  char text[16];
  EXPECT_EQ(XNetInAddrToString(a, text, sizeof text), 0);
  EXPECT_STREQ(text, "127.0.0.1");
  a.s_addr = 0xFFFFFFFFu;
  EXPECT_EQ(XNetInAddrToString(a, text, sizeof text), 0);
  EXPECT_STREQ(text, "255.255.255.255");
  char small[8];
  EXPECT_NE(XNetInAddrToString(a, small, sizeof small), 0);
  EXPECT_LT(std::strlen(small), sizeof small);
}

TEST_F(XNetStandIns, UserNamesAndIds) {
  char name[32];
  EXPECT_EQ(XUserGetName(DWORD(-1), name, sizeof name), ERROR_NO_SUCH_USER);
  EXPECT_EQ(XUserGetName(4, name, sizeof name), ERROR_NO_SUCH_USER);
  EXPECT_EQ(XUserGetName(1, name, sizeof name), ERROR_NOT_LOGGED_ON);
  zorn::xapi::SetUserName(0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  ASSERT_EQ(XUserGetName(0, name, sizeof name), ERROR_SUCCESS);
  EXPECT_EQ(std::strlen(name), 15u);  // names end within 16 bytes
  char tiny[4];
  ASSERT_EQ(XUserGetName(0, tiny, sizeof tiny), ERROR_SUCCESS);
  EXPECT_STREQ(tiny, "ABC");
  uint64_t xuid = 0;
  EXPECT_EQ(XUserGetXUID(DWORD(-1), &xuid), ERROR_NO_SUCH_USER);
  zorn::xapi::SetUserXuid(0, 0x0009000000000ABCull);
  ASSERT_EQ(XUserGetXUID(0, &xuid), ERROR_SUCCESS);
  EXPECT_EQ(xuid, 0x0009000000000ABCull);
  // The flags fill user 0.
  ASSERT_TRUE(zorn::cvar::SetFlagByName("online_name", "Flagged"));
  ASSERT_TRUE(zorn::cvar::SetFlagByName("online_xuid", "12345"));
  ASSERT_EQ(XUserGetName(0, name, sizeof name), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Flagged");
  ASSERT_EQ(XUserGetXUID(0, &xuid), ERROR_SUCCESS);
  EXPECT_EQ(xuid, 12345u);
}

}  // namespace

TEST(XNetTest, LinkIsUpUntilScriptedDown) {
  zorn::xapi::ResetNetForTests();
  const DWORD up = XNetGetEthernetLinkStatus();
  EXPECT_NE(up & XNET_ETHERNET_LINK_ACTIVE, 0u);
  zorn::xapi::SetEthernetLinkUp(false);
  EXPECT_EQ(XNetGetEthernetLinkStatus(), 0u);
  zorn::xapi::SetEthernetLinkUp(true);
  EXPECT_EQ(XNetGetEthernetLinkStatus(), up);
  EXPECT_EQ(zorn::xapi::EthernetLinkQueries(), 3);
  zorn::xapi::ResetNetForTests();
  EXPECT_EQ(zorn::xapi::EthernetLinkQueries(), 0);
}

TEST(XNetTest, AddressBlockCarriesTheInstanceIp) {
  XNADDR block;
  ASSERT_EQ(XNetGetTitleXnAddr(&block), kXnAddrKnown);
  IN_ADDR ip;
  ASSERT_EQ(XNetXnAddrToInAddr(&block, nullptr, &ip), 0);
  EXPECT_EQ(ip.s_addr, 0x7F000001u);  // net_ip's default
  EXPECT_EQ(block.bytes[8], 1000 >> 8);
  EXPECT_EQ(block.bytes[9], 1000 & 0xFF);
  for (int i : {0, 1, 2, 3, 10, 35}) EXPECT_EQ(block.bytes[i], 0) << i;
  XNADDR again;
  ASSERT_EQ(XNetInAddrToXnAddr(IN_ADDR{0x7F000003u}, &again, nullptr), 0);
  IN_ADDR back;
  ASSERT_EQ(XNetXnAddrToInAddr(&again, nullptr, &back), 0);
  EXPECT_EQ(back.s_addr, 0x7F000003u);
  EXPECT_NE(XNetXnAddrToInAddr(nullptr, nullptr, &back), 0);
  // A block this platform does not make does not translate, whichever byte
  // is off, and the answer is left alone.
  for (int at : {0, 3, 8, 9, 10, 20, 35}) {
    XNADDR odd = again;
    odd.bytes[at] ^= 0x40;
    IN_ADDR untouched{0x01020304u};
    EXPECT_NE(XNetXnAddrToInAddr(&odd, nullptr, &untouched), 0) << at;
    EXPECT_EQ(untouched.s_addr, 0x01020304u) << at;
  }
  char text[16];
  ASSERT_EQ(XNetInAddrToString(IN_ADDR{0xFFFFFFFFu}, text, sizeof text), 0);
  EXPECT_STREQ(text, "255.255.255.255");
  char tiny[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
  EXPECT_NE(XNetInAddrToString(IN_ADDR{0xFFFFFFFFu}, tiny, sizeof tiny), 0);
  EXPECT_EQ(tiny[0], 0);
}

TEST(XSocketTest, DatagramsTravelBetweenTwoSockets) {
  IN_ADDR loop;
  ASSERT_TRUE(ParseInAddr("127.0.0.1", &loop));
  EXPECT_FALSE(ParseInAddr("127.0.0", &loop));
  EXPECT_FALSE(ParseInAddr("1.2.3.256", &loop));
  ASSERT_TRUE(ParseInAddr("127.0.0.1", &loop));
  SOCKET a = NetDll_socket(AF_INET_CONSOLE, SOCK_DGRAM_CONSOLE, IPPROTO_UDP_CONSOLE);
  SOCKET b = NetDll_socket(AF_INET_CONSOLE, SOCK_DGRAM_CONSOLE, IPPROTO_UDP_CONSOLE);
  ASSERT_NE(a, INVALID_SOCKET);
  ASSERT_NE(b, INVALID_SOCKET);
  EXPECT_EQ(NetDll_socket(AF_INET_CONSOLE, 1, 0), INVALID_SOCKET);  // streams are not offered
  // Ports of a base held by this test: other tests bind loopback ports beside it.
  const peer_process::HeldPortBase held = peer_process::TakeSuitePortBase();
  if (!held.held()) GTEST_SKIP() << "no loopback port base is free here";
  const uint16_t port = uint16_t(held.base() + peer_process::kSuiteConsolePort);
  XSOCKADDR_IN at{AF_INET_CONSOLE, port, loop};
  XSOCKADDR_IN bt{AF_INET_CONSOLE, uint16_t(port + 1), loop};
  ASSERT_EQ(NetDll_bind(a, &at), 0);
  ASSERT_EQ(NetDll_bind(b, &bt), 0);
  uint8_t buffer[16];
  XSOCKADDR_IN from;
  EXPECT_EQ(NetDll_recvfrom(b, buffer, sizeof buffer, &from), 0);  // nothing waits: no block
  const uint8_t bytes[3] = {1, 2, 3};
  ASSERT_EQ(NetDll_sendto(a, bytes, 3, &bt), 3);
  int n = 0;
  for (int i = 0; i < 1000 && n == 0; ++i) n = NetDll_recvfrom(b, buffer, sizeof buffer, &from);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(buffer[2], 3);
  EXPECT_EQ(from.port, at.port);
  EXPECT_EQ(from.address.s_addr, loop.s_addr);
  EXPECT_EQ(NetDll_closesocket(a), 0);
  EXPECT_EQ(NetDll_closesocket(b), 0);
}

// What a console-protocol socket's capture saw.
struct CapturedDatagrams {
  std::vector<std::vector<uint8_t>> datagrams;
  std::vector<uint16_t> ports;
};
void CaptureDatagram(const uint8_t* bytes, int length, const XSOCKADDR_IN* to, void* context) {
  auto* seen = static_cast<CapturedDatagrams*>(context);
  seen->datagrams.emplace_back(bytes, bytes + length);
  seen->ports.push_back(to->port);
}

// Waits (up to a second) for a datagram on s.
int ReceiveSoon(SOCKET s, uint8_t* buffer, int capacity, XSOCKADDR_IN* from) {
  XFD_SET set;
  set.count = 1;
  set.sockets[0] = s;
  const XTIMEVAL second{1, 0};
  if (NetDll_select(int(s) + 1, &set, nullptr, nullptr, &second) != 1) return 0;
  return NetDll_recvfrom(s, buffer, capacity, from);
}

// Two instances on one machine: console ports below 1024 live at
// net_port_base + port on the instance's own address, and a source from that
// range reads as the console port again.
TEST(XSocketTest, ConsoleSocketsOfTwoInstancesSeeTheConsolesOwnPorts) {
  const zorn::testing::ConsolePortBase held;
  if (!held.held()) GTEST_SKIP() << "no loopback port base is free here";
  const int base = held.base();
  IN_ADDR hostA, hostB;
  ASSERT_TRUE(ParseInAddr("127.0.0.2", &hostA));
  ASSERT_TRUE(ParseInAddr("127.0.0.3", &hostB));
  SOCKET a = NetDll_socket(AF_INET_CONSOLE, SOCK_DGRAM_CONSOLE, IPPROTO_VDP_CONSOLE);
  SOCKET b = NetDll_socket(AF_INET_CONSOLE, SOCK_DGRAM_CONSOLE, IPPROTO_VDP_CONSOLE);
  ASSERT_NE(a, INVALID_SOCKET);
  ASSERT_NE(b, INVALID_SOCKET);
  uint32_t on = 1;
  EXPECT_EQ(NetDll_ioctlsocket(a, FIONBIO_CONSOLE, &on), 0);
  EXPECT_EQ(NetDll_ioctlsocket(a, 0x1234, &on), SOCKET_ERROR);
  const uint32_t one = 1;
  EXPECT_EQ(NetDll_setsockopt(a, SOL_SOCKET_CONSOLE, SO_REUSEADDR_CONSOLE, &one, 4), 0);
  EXPECT_EQ(NetDll_setsockopt(a, SOL_SOCKET_CONSOLE, 99, &one, 4), SOCKET_ERROR);
  const XSOCKADDR_IN atA{AF_INET_CONSOLE, 1000, hostA};
  const XSOCKADDR_IN atB{AF_INET_CONSOLE, 1000, hostB};
  if (NetDll_bind(a, &atA) != 0 || NetDll_bind(b, &atB) != 0) {
    NetDll_closesocket(a);
    NetDll_closesocket(b);
    GTEST_SKIP() << "127.0.0.2 / 127.0.0.3 cannot be bound here";
  }
  // Nothing waits: the zero time-out answers at once.
  XFD_SET set;
  set.count = 1;
  set.sockets[0] = b;
  const XTIMEVAL zero{};
  EXPECT_EQ(NetDll_select(int(b) + 1, &set, nullptr, nullptr, &zero), 0);
  EXPECT_EQ(NetDll_select(int(b) + 1, &set, &set, nullptr, &zero), SOCKET_ERROR);

  CapturedDatagrams seen;
  zorn::xapi::SetDatagramCapture(CaptureDatagram, &seen);
  const uint8_t bytes[4] = {0, 6, 0, 2};
  ASSERT_EQ(NetDll_sendto(a, bytes, 4, &atB), 4);
  uint8_t buffer[16] = {};
  XSOCKADDR_IN from;
  ASSERT_EQ(ReceiveSoon(b, buffer, sizeof buffer, &from), 4);
  EXPECT_EQ(from.port, 1000);  // base + 1000 on the wire
  EXPECT_EQ(from.address.s_addr, hostA.s_addr);
  EXPECT_EQ(buffer[1], 6);
  ASSERT_EQ(seen.datagrams.size(), 1u);
  EXPECT_EQ(seen.datagrams[0], std::vector<uint8_t>(bytes, bytes + 4));
  EXPECT_EQ(seen.ports[0], 1000);

  // The loss hook drops every datagram at 100 %, and none at 0 %.
  zorn::xapi::SetDatagramLoss(7, 100);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(NetDll_sendto(a, bytes, 4, &atB), 4);
  EXPECT_EQ(zorn::xapi::DroppedDatagramCount(), 3u);
  set.count = 1;
  set.sockets[0] = b;
  const XTIMEVAL brief{0, 50000};
  EXPECT_EQ(NetDll_select(int(b) + 1, &set, nullptr, nullptr, &brief), 0);
  zorn::xapi::SetDatagramLoss(0, 0);
  ASSERT_EQ(NetDll_sendto(b, bytes, 4, &atA), 4);
  EXPECT_EQ(ReceiveSoon(a, buffer, sizeof buffer, &from), 4);
  EXPECT_EQ(from.address.s_addr, hostB.s_addr);
  EXPECT_EQ(seen.datagrams.size(), 5u);

  // The pulled cable: a datagram already on its way is dropped on arrival,
  // sends go nowhere (reported as sent, not captured), a select finds
  // nothing ready; once the cable is back the link works again.
  ASSERT_EQ(NetDll_sendto(b, bytes, 4, &atA), 4);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  zorn::xapi::SetCablePulled(true);
  EXPECT_EQ(NetDll_sendto(a, bytes, 4, &atB), 4);
  EXPECT_EQ(NetDll_recvfrom(a, buffer, sizeof buffer, &from), 0);
  set.count = 1;
  set.sockets[0] = b;
  EXPECT_EQ(NetDll_select(int(b) + 1, &set, nullptr, nullptr, &brief), 0);
  // A wait for ever could never end.
  set.count = 1;
  EXPECT_EQ(NetDll_select(int(b) + 1, &set, nullptr, nullptr, nullptr), SOCKET_ERROR);
  EXPECT_EQ(NetDll_recvfrom(b, buffer, sizeof buffer, &from), 0);
  EXPECT_EQ(zorn::xapi::CableDroppedCount(), 2u);
  EXPECT_EQ(seen.datagrams.size(), 6u);
  zorn::xapi::SetCablePulled(false);
  set.count = 1;
  set.sockets[0] = b;
  EXPECT_EQ(NetDll_select(int(b) + 1, &set, nullptr, nullptr, &brief), 0);
  ASSERT_EQ(NetDll_sendto(b, bytes, 4, &atA), 4);
  EXPECT_EQ(ReceiveSoon(a, buffer, sizeof buffer, &from), 4);

  // The console's own link goes down: the link status answers no link, a
  // send fails (nothing captured, nothing sent), a datagram already on its
  // way is dropped on arrival, and the live area's listeners hear the
  // change; once the link is up again all of it is undone.
  HANDLE live = XNotifyCreateListener(XNOTIFY_LIVE);
  ASSERT_NE(live, nullptr);
  ASSERT_EQ(NetDll_sendto(b, bytes, 4, &atA), 4);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  zorn::xapi::SetNetworkLinkDown(true);
  EXPECT_TRUE(zorn::xapi::NetworkLinkDown());
  EXPECT_FALSE(zorn::xapi::CablePulled());
  EXPECT_EQ(XNetGetEthernetLinkStatus(), 0u);
  EXPECT_EQ(NetDll_sendto(a, bytes, 4, &atB), SOCKET_ERROR);
  EXPECT_EQ(zorn::xapi::LinkDownRefusedSends(), 1u);
  EXPECT_EQ(seen.datagrams.size(), 8u);
  EXPECT_EQ(NetDll_recvfrom(a, buffer, sizeof buffer, &from), 0);
  set.count = 1;
  set.sockets[0] = a;
  EXPECT_EQ(NetDll_select(int(a) + 1, &set, nullptr, nullptr, &brief), 0);
  DWORD id = 0;
  uintptr_t parameter = 7;
  ASSERT_TRUE(XNotifyGetNext(live, 0, &id, &parameter));
  EXPECT_EQ(id, XN_LIVE_LINK_STATE_CHANGED);
  EXPECT_EQ(parameter, 0u);
  // Down again changes nothing and tells nobody.
  zorn::xapi::SetNetworkLinkDown(true);
  EXPECT_FALSE(XNotifyGetNext(live, 0, &id, &parameter));
  zorn::xapi::SetNetworkLinkDown(false);
  ASSERT_TRUE(XNotifyGetNext(live, 0, &id, &parameter));
  EXPECT_EQ(id, XN_LIVE_LINK_STATE_CHANGED);
  EXPECT_EQ(parameter, 1u);
  EXPECT_NE(XNetGetEthernetLinkStatus(), 0u);
  EXPECT_EQ(zorn::xapi::LinkDownRefusedSends(), 0u);
  ASSERT_EQ(NetDll_sendto(b, bytes, 4, &atA), 4);
  EXPECT_EQ(ReceiveSoon(a, buffer, sizeof buffer, &from), 4);
  CloseHandle(live);
  zorn::xapi::SetDatagramCapture(nullptr, nullptr);

  // A plain UDP socket keeps the host's port numbers.
  SOCKET plain = NetDll_socket(AF_INET_CONSOLE, SOCK_DGRAM_CONSOLE, IPPROTO_UDP_CONSOLE);
  XSOCKADDR_IN atPlain{AF_INET_CONSOLE, uint16_t(base + 1001), hostA};
  ASSERT_EQ(NetDll_bind(plain, &atPlain), 0);
  ASSERT_EQ(NetDll_sendto(a, bytes, 4, &atPlain), 4);
  ASSERT_EQ(ReceiveSoon(plain, buffer, sizeof buffer, &from), 4);
  EXPECT_EQ(from.port, base + 1000);
  EXPECT_EQ(NetDll_closesocket(plain), 0);
  EXPECT_EQ(NetDll_closesocket(a), 0);
  EXPECT_EQ(NetDll_closesocket(b), 0);
}

// The console time a console's datagrams have gone unanswered: counted from
// the first send after the last arrival, ended by an arrival, and not
// counted while the console's own cable is pulled.
TEST(XSocketTest, TheUnansweredTimeRunsFromTheFirstSendUntilADatagramArrives) {
  const zorn::testing::ConsolePortBase held;
  if (!held.held()) GTEST_SKIP() << "no loopback port base is free here";
  zorn::testing::LoopbackConsoles two;
  if (!zorn::testing::OpenLoopbackConsoles(&two))
    GTEST_SKIP() << "127.0.0.2 / 127.0.0.3 cannot be bound here";
  const SOCKET a = two.a, b = two.b;
  const XSOCKADDR_IN atB = two.atB;
  zorn::xapi::SetClockSource(zorn::xapi::MakeFixedClock());
  // The host clock comes back however the test ends.
  struct HostClockBack {
    ~HostClockBack() { zorn::xapi::SetClockSource(nullptr); }
  } hostClockBack;
  zorn::xapi::SetFixedClockFrame(0);
  const uint8_t bytes[4] = {0, 6, 0, 2};
  uint8_t buffer[16] = {};
  XSOCKADDR_IN from;
  // What an earlier test left waiting is answered first.
  ASSERT_EQ(NetDll_sendto(a, bytes, 4, &atB), 4);
  ASSERT_EQ(ReceiveSoon(b, buffer, sizeof buffer, &from), 4);
  EXPECT_FALSE(zorn::xapi::UnansweredDatagramTimes().has_value());

  zorn::xapi::SetFixedClockFrame(60);
  ASSERT_EQ(NetDll_sendto(a, bytes, 4, &atB), 4);
  ASSERT_TRUE(zorn::xapi::UnansweredDatagramTimes().has_value());
  EXPECT_EQ(zorn::xapi::UnansweredDatagramTimes()->sinceFirstMs, 0u);
  zorn::xapi::SetFixedClockFrame(120);
  ASSERT_EQ(NetDll_sendto(a, bytes, 4, &atB), 4);  // a later send waits with the first
  ASSERT_TRUE(zorn::xapi::UnansweredDatagramTimes().has_value());
  EXPECT_EQ(zorn::xapi::UnansweredDatagramTimes()->sinceFirstMs, 1000u);
  EXPECT_EQ(zorn::xapi::UnansweredDatagramTimes()->sinceLastMs, 0u);
  zorn::xapi::SetCablePulled(true);
  EXPECT_FALSE(zorn::xapi::UnansweredDatagramTimes().has_value());
  zorn::xapi::SetCablePulled(false);
  zorn::xapi::SetFixedClockFrame(960);
  ASSERT_TRUE(zorn::xapi::UnansweredDatagramTimes().has_value());
  EXPECT_EQ(zorn::xapi::UnansweredDatagramTimes()->sinceFirstMs, 15000u);
  EXPECT_EQ(zorn::xapi::UnansweredDatagramTimes()->sinceLastMs, 14000u);
  ASSERT_EQ(ReceiveSoon(b, buffer, sizeof buffer, &from), 4);
  EXPECT_FALSE(zorn::xapi::UnansweredDatagramTimes().has_value());
  ASSERT_EQ(ReceiveSoon(b, buffer, sizeof buffer, &from), 4);
  EXPECT_EQ(NetDll_closesocket(a), 0);
  EXPECT_EQ(NetDll_closesocket(b), 0);
}

// A console's port is its own though the transport asks for address reuse:
// neither another program's socket (with reuse of its own) nor a second
// console socket can bind it while it is bound, the refusal is named once
// with the host port and what to do (the title's attempts again and again
// are not), and the datagrams keep reaching the console. A port taken again
// once it was bound is named again.
TEST(XSocketTest, AConsolesPortIsBoundExclusivelyAndATakenOneIsNamedOnce) {
  const zorn::testing::ConsolePortBase held;
  if (!held.held()) GTEST_SKIP() << "no loopback port base is free here";
  const int base = held.base();
  IN_ADDR host;
  ASSERT_TRUE(ParseInAddr("127.0.0.2", &host));
  const uint32_t one = 1;
  SOCKET console = NetDll_socket(AF_INET_CONSOLE, SOCK_DGRAM_CONSOLE, IPPROTO_VDP_CONSOLE);
  ASSERT_NE(console, INVALID_SOCKET);
  EXPECT_EQ(NetDll_setsockopt(console, SOL_SOCKET_CONSOLE, SO_REUSEADDR_CONSOLE, &one, 4), 0);
  const XSOCKADDR_IN at{AF_INET_CONSOLE, 1000, host};
  ASSERT_EQ(NetDll_bind(console, &at), 0);

  // Another program on the same address and port, asking for reuse too.
  const int other = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(other, 0);
  const int on = 1;
  ASSERT_EQ(::setsockopt(other, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on), 0);
  sockaddr_in hostPort{};
  hostPort.sin_family = AF_INET;
  hostPort.sin_addr.s_addr = htonl(host.s_addr);
  hostPort.sin_port = htons(uint16_t(base + 1000));
  EXPECT_NE(::bind(other, reinterpret_cast<const sockaddr*>(&hostPort), sizeof hostPort), 0);

  auto sink = std::make_shared<zorn::LogCaptureSink>();
  zorn::AddSink(sink);
  const auto takenLines = [&] {
    size_t n = 0;
    for (const zorn::CapturedLogLine& line : sink->Snapshot())
      n += line.message.rfind(LOGLINE_SOCKETS_PORT_TAKEN, 0) == 0 ? 1 : 0;
    return n;
  };
  SOCKET second = NetDll_socket(AF_INET_CONSOLE, SOCK_DGRAM_CONSOLE, IPPROTO_VDP_CONSOLE);
  EXPECT_EQ(NetDll_setsockopt(second, SOL_SOCKET_CONSOLE, SO_REUSEADDR_CONSOLE, &one, 4), 0);
  for (int attempt = 0; attempt < 20; ++attempt) EXPECT_EQ(NetDll_bind(second, &at), SOCKET_ERROR);
  const std::string named = LOGLINE_SOCKETS_PORT_TAKEN "1000 (host port " + std::to_string(base + 1000) +
                            " on 127.0.0.2) is held by another program";
  std::string line;
  for (const zorn::CapturedLogLine& l : sink->Snapshot())
    if (l.level == int(spdlog::level::err) && l.message.rfind(named, 0) == 0) line = l.message;
  EXPECT_EQ(takenLines(), 1u);
  EXPECT_NE(line.find("--net_ip"), std::string::npos) << line;
  EXPECT_NE(line.find("--net_port_base"), std::string::npos) << line;

  // What is sent to the port reaches the console that holds it.
  const uint8_t bytes[2] = {4, 2};
  ASSERT_EQ(::sendto(other, bytes, 2, 0, reinterpret_cast<const sockaddr*>(&hostPort), sizeof hostPort), 2);
  uint8_t buffer[4];
  XSOCKADDR_IN from;
  EXPECT_EQ(ReceiveSoon(console, buffer, sizeof buffer, &from), 2);

  // Freed, the port binds; taken once more, it is named once more.
  NetDll_closesocket(console);
  ASSERT_EQ(NetDll_bind(second, &at), 0);
  SOCKET third = NetDll_socket(AF_INET_CONSOLE, SOCK_DGRAM_CONSOLE, IPPROTO_VDP_CONSOLE);
  EXPECT_EQ(NetDll_bind(third, &at), SOCKET_ERROR);
  EXPECT_EQ(NetDll_bind(third, &at), SOCKET_ERROR);
  zorn::RemoveSink(sink);
  EXPECT_EQ(takenLines(), 2u);
  ::close(other);
  NetDll_closesocket(third);
  NetDll_closesocket(second);
}

// "Any" binds the instance's own address.
TEST(XSocketTest, AConsoleSocketBoundToAnyListensOnTheInstancesAddress) {
  const zorn::testing::ConsolePortBase held;
  if (!held.held()) GTEST_SKIP() << "no loopback port base is free here";
  const int base = held.base();
  zorn::cvar::SetFlagByName("net_ip", "127.0.0.2");
  SOCKET a = NetDll_socket(AF_INET_CONSOLE, SOCK_DGRAM_CONSOLE, IPPROTO_VDP_CONSOLE);
  const XSOCKADDR_IN any{AF_INET_CONSOLE, 1000, IN_ADDR{0}};
  const bool bound = NetDll_bind(a, &any) == 0;
  SOCKET b = NetDll_socket(AF_INET_CONSOLE, SOCK_DGRAM_CONSOLE, IPPROTO_UDP_CONSOLE);
  IN_ADDR loop, second;
  ASSERT_TRUE(ParseInAddr("127.0.0.1", &loop));
  ASSERT_TRUE(ParseInAddr("127.0.0.2", &second));
  const uint8_t bytes[2] = {9, 9};
  uint8_t buffer[4];
  XSOCKADDR_IN from;
  if (bound) {
    // Sent to 127.0.0.1 it finds nobody; sent to 127.0.0.2 it arrives.
    const XSOCKADDR_IN toLoop{AF_INET_CONSOLE, uint16_t(base + 1000), loop};
    const XSOCKADDR_IN toSecond{AF_INET_CONSOLE, uint16_t(base + 1000), second};
    NetDll_sendto(b, bytes, 2, &toLoop);
    ASSERT_EQ(NetDll_sendto(b, bytes, 2, &toSecond), 2);
    EXPECT_EQ(ReceiveSoon(a, buffer, sizeof buffer, &from), 2);
    EXPECT_EQ(NetDll_recvfrom(a, buffer, sizeof buffer, &from), 0);  // only the one
  }
  NetDll_closesocket(a);
  NetDll_closesocket(b);
  zorn::cvar::SetFlagByName("net_ip", "127.0.0.1");
  if (!bound) GTEST_SKIP() << "127.0.0.2 cannot be bound here";
}
