// The console sockets' seals: without a key nothing is sealed and plain
// datagrams are taken; with one, a sealed datagram opens once at the
// endpoint it was sealed for, and a copy of it, a cut or changed one, one
// sealed for another endpoint, one under another key and a plain one are
// refused, each for its reason; counters that overtook each other open
// once each, one too far behind never. Two consoles' sockets on loopback:
// only the sealed datagrams of the session's members reach the caller.
#include "runtime/xapi/xsecure.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/blob.h"
#include "runtime/tests/console_port_base.h"
#include "runtime/xapi/xsocket.h"

namespace {

using zorn::xapi::OpenDatagram;
using zorn::xapi::SealDatagram;
using zorn::xapi::SealEndpoint;
using zorn::xapi::SealVerdict;

constexpr uint8_t kId[8] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr uint8_t kOtherId[8] = {9, 9, 9, 9, 9, 9, 9, 9};
constexpr uint8_t kKey[16] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                              0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F};
const SealEndpoint kAlice{0x7F000002u, 41000};
const SealEndpoint kBob{0x7F000003u, 41000};

class SealTest : public ::testing::Test {
 protected:
  void SetUp() override { zorn::xapi::ResetSecurityAssociations(); }
  void TearDown() override { zorn::xapi::ResetSecurityAssociations(); }
  // Bob's datagram to Alice, sealed.
  static std::vector<uint8_t> FromBob(std::vector<uint8_t> d) {
    EXPECT_TRUE(SealDatagram(kBob, kAlice, &d));
    return d;
  }
  static SealVerdict AtAlice(const std::vector<uint8_t>& d, size_t* own = nullptr, SealEndpoint to = kAlice) {
    size_t n = d.size();
    const SealVerdict v = OpenDatagram(kBob, to, d.data(), &n);
    if (own != nullptr) *own = n;
    return v;
  }
};

TEST_F(SealTest, TheTagIsSipHashTwoFour) {
  uint8_t key[16], message[15];
  for (int i = 0; i < 16; ++i) key[i] = uint8_t(i);
  for (int i = 0; i < 15; ++i) message[i] = uint8_t(i);
  EXPECT_EQ(zorn::xapi::SealTag(key, message, 15), 0xa129ca6149be45e5ull);
  EXPECT_EQ(zorn::xapi::SealTag(key, message, 0), 0x726fdb47dd0e0e31ull);
}

TEST_F(SealTest, WithoutAKeyNothingIsSealedAndPlainDatagramsAreTaken) {
  std::vector<uint8_t> d = {1, 2, 3};
  EXPECT_FALSE(SealDatagram(kBob, kAlice, &d));
  EXPECT_EQ(d, (std::vector<uint8_t>{1, 2, 3}));
  size_t own = 0;
  EXPECT_EQ(AtAlice(d, &own), SealVerdict::kPlain);
  EXPECT_EQ(own, 3u);
  EXPECT_FALSE(zorn::xapi::HoldsSessionKeys());
}

TEST_F(SealTest, ASealedDatagramOpensOnceAndEveryForgeryIsRefusedForItsReason) {
  zorn::xapi::HoldSessionKey(kId, kKey);
  const std::vector<uint8_t> datagram = {0, 8, 0, 2, 0, 0, 0, 0x27, 0xAA, 0xBB};
  const std::vector<uint8_t> sealed = FromBob(datagram);
  ASSERT_EQ(sealed.size(), datagram.size() + zorn::xapi::kSealBytes);
  std::vector<uint8_t> flipped = sealed;
  flipped[9] ^= 1;
  std::vector<uint8_t> cut = sealed;
  cut.erase(cut.begin() + 8);
  std::vector<uint8_t> otherKey = sealed;
  std::memcpy(otherKey.data() + datagram.size() + 4, kOtherId, 8);
  std::vector<uint8_t> renumbered = sealed;
  StoreBE64(renumbered.data() + datagram.size() + 12, 1000);
  size_t own = 0;
  EXPECT_EQ(AtAlice(sealed, &own, SealEndpoint{kAlice.address, 41001}), SealVerdict::kBadSeal);
  EXPECT_EQ(AtAlice(flipped), SealVerdict::kBadSeal);
  EXPECT_EQ(AtAlice(cut), SealVerdict::kBadSeal);
  EXPECT_EQ(AtAlice(otherKey), SealVerdict::kUnknownKey);
  EXPECT_EQ(AtAlice(renumbered), SealVerdict::kBadSeal);
  EXPECT_EQ(AtAlice(datagram), SealVerdict::kNotSealed);
  EXPECT_EQ(AtAlice(sealed, &own), SealVerdict::kOpened);
  EXPECT_EQ(own, datagram.size());
  EXPECT_EQ(AtAlice(sealed), SealVerdict::kReplay);
  // A session that ended still opens its late datagrams, and knows copies.
  zorn::xapi::EndSessionKey(kId);
  EXPECT_EQ(AtAlice(sealed), SealVerdict::kReplay);
  const std::vector<uint8_t> late = FromBob(datagram);  // sealed with the key Alice last used
  EXPECT_EQ(AtAlice(late), SealVerdict::kOpened);
}

TEST_F(SealTest, CountersThatOvertookEachOtherOpenOnceAndOneTooFarBehindNever) {
  zorn::xapi::HoldSessionKey(kId, kKey);
  std::vector<std::vector<uint8_t>> sealed;
  for (int i = 0; i < 100; ++i) sealed.push_back(FromBob({uint8_t(i)}));
  EXPECT_EQ(AtAlice(sealed[10]), SealVerdict::kOpened);
  EXPECT_EQ(AtAlice(sealed[9]), SealVerdict::kOpened);  // overtaken by the one after it
  EXPECT_EQ(AtAlice(sealed[9]), SealVerdict::kReplay);
  EXPECT_EQ(AtAlice(sealed[10]), SealVerdict::kReplay);
  EXPECT_EQ(AtAlice(sealed[80]), SealVerdict::kOpened);
  EXPECT_EQ(AtAlice(sealed[80 - int(zorn::xapi::kSealReplayWindow)]), SealVerdict::kOpened);
  EXPECT_EQ(AtAlice(sealed[80 - int(zorn::xapi::kSealReplayWindow) - 1]), SealVerdict::kReplay);
  EXPECT_EQ(AtAlice(sealed[11]), SealVerdict::kReplay);  // more than the window behind
  EXPECT_EQ(AtAlice(sealed[79]), SealVerdict::kOpened);
  EXPECT_EQ(AtAlice(sealed[99]), SealVerdict::kOpened);
  EXPECT_EQ(AtAlice(sealed[80]), SealVerdict::kReplay);
}

// Two consoles' sockets of one session on loopback: the member's sealed
// datagram reaches the other; the same bytes sent again by another program
// with the member's address (here: from a plain socket of the member's
// address), and a plain datagram, do not, and are counted.
TEST_F(SealTest, OnlyTheMembersSealedDatagramsReachTheConsole) {
  const zorn::testing::ConsolePortBase held;
  if (!held.held()) GTEST_SKIP() << "no loopback port base is free here";
  zorn::testing::LoopbackConsoles two;
  if (!zorn::testing::OpenLoopbackConsoles(&two))
    GTEST_SKIP() << "127.0.0.2 / 127.0.0.3 cannot be bound here";
  const IN_ADDR alice = two.first, bob = two.second;
  const SOCKET a = two.a, b = two.b;
  const XSOCKADDR_IN atA = two.atA;
  zorn::xapi::HoldSessionKey(kId, kKey);
  std::vector<std::vector<uint8_t>> seen;
  zorn::xapi::SetDatagramCapture(
      [](const uint8_t* bytes, int n, const XSOCKADDR_IN*, void* out) {
        static_cast<std::vector<std::vector<uint8_t>>*>(out)->emplace_back(bytes, bytes + n);
      },
      &seen);
  const uint8_t bytes[4] = {0, 6, 0, 2};
  ASSERT_EQ(NetDll_sendto(b, bytes, 4, &atA), 4);
  zorn::xapi::SetDatagramCapture(nullptr, nullptr);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], std::vector<uint8_t>(bytes, bytes + 4));  // the capture shows the caller's bytes
  auto receive = [&](uint8_t* buffer, int capacity, XSOCKADDR_IN* from) {
    XFD_SET set;
    set.count = 1;
    set.sockets[0] = a;
    const XTIMEVAL second{1, 0};
    if (NetDll_select(int(a) + 1, &set, nullptr, nullptr, &second) != 1) return -1;
    return NetDll_recvfrom(a, buffer, capacity, from);
  };
  uint8_t buffer[64] = {};
  XSOCKADDR_IN from;
  ASSERT_EQ(receive(buffer, sizeof buffer, &from), 4);
  EXPECT_EQ(std::memcmp(buffer, bytes, 4), 0);
  EXPECT_EQ(from.port, 1000);

  // Bob's datagram as it goes on the wire (caught by a plain socket), and
  // the bare one, sent by another program with Bob's address: neither
  // reaches Alice's console.
  SOCKET spy = NetDll_socket(AF_INET_CONSOLE, SOCK_DGRAM_CONSOLE, IPPROTO_UDP_CONSOLE);
  IN_ADDR spyAddress;
  ASSERT_TRUE(ParseInAddr("127.0.0.4", &spyAddress));
  const XSOCKADDR_IN spyAt{AF_INET_CONSOLE, uint16_t(held.base() + 1002), spyAddress};
  ASSERT_EQ(NetDll_bind(spy, &spyAt), 0);
  ASSERT_EQ(NetDll_sendto(b, bytes, 4, &spyAt), 4);
  uint8_t wire[64] = {};
  int caught = 0;
  for (int i = 0; i < 1000 && caught == 0; ++i) caught = NetDll_recvfrom(spy, wire, sizeof wire, &from);
  ASSERT_EQ(caught, int(4 + zorn::xapi::kSealBytes));
  const uint32_t before = zorn::xapi::UnsealedDatagramCount();
  SOCKET other = NetDll_socket(AF_INET_CONSOLE, SOCK_DGRAM_CONSOLE, IPPROTO_UDP_CONSOLE);
  const XSOCKADDR_IN otherAt{AF_INET_CONSOLE, uint16_t(held.base() + 1001), bob};
  ASSERT_EQ(NetDll_bind(other, &otherAt), 0);
  const XSOCKADDR_IN toA{AF_INET_CONSOLE, uint16_t(held.base() + 1000), alice};
  ASSERT_EQ(NetDll_sendto(other, wire, caught, &toA), caught);
  ASSERT_EQ(NetDll_sendto(other, bytes, 4, &toA), 4);
  EXPECT_EQ(receive(buffer, sizeof buffer, &from), 0);
  EXPECT_EQ(receive(buffer, sizeof buffer, &from), 0);
  EXPECT_EQ(zorn::xapi::UnsealedDatagramCount(), before + 2);
  NetDll_closesocket(spy);
  NetDll_closesocket(other);
  NetDll_closesocket(a);
  NetDll_closesocket(b);
}

}  // namespace
