// The console sockets' seals, against a seal of the test's own made from
// the stated construction (crypto_kx between the two identities, each
// direction's key bound to the session's id and key, HMAC-SHA-512-256 over
// the trailer's head and the datagram): without a key nothing is sealed and
// plain datagrams are taken; with one, a vouched console's sealed datagram
// opens once, and a copy, a cut or changed one, one under another key, a
// plain one, one sealed with the session's key alone (all a client that
// searched holds), one of a console vouched for in no session of this
// one's, and one claiming the vouched console's name, counter far ahead,
// are refused, each for its reason, and move nothing; counters that
// overtook each other open once each, one too far behind never. What this
// console seals opens with the peer's key only; to an address no vouched
// console is at nothing is sent. On loopback sockets only the vouched
// console's sealed datagrams reach the caller.
#include "runtime/xapi/xsecure.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/blob.h"
#include "runtime/broker/secure_channel.h"
#include "runtime/tests/console_port_base.h"
#include "runtime/xapi/xsocket.h"

namespace {

using zorn::xapi::OpenDatagram;
using zorn::xapi::SealDatagram;
using zorn::xapi::SealEndpoint;
using zorn::xapi::SealResult;
using zorn::xapi::SealVerdict;
using zorn::xapi::SessionKeyId;

constexpr uint8_t kId[8] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr uint8_t kOtherId[8] = {9, 9, 9, 9, 9, 9, 9, 9};
constexpr uint8_t kKey[16] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                              0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F};
const SealEndpoint kAlice{0x7F000002u, 41000};
const SealEndpoint kBob{0x7F000003u, 41000};

// A console of the test's own: its identity and its exchange keys.
struct Console {
  broker::ChannelIdentity identity = broker::NewChannelIdentity();
  uint8_t exchangePublic[32] = {};
  uint8_t exchangeSecret[32] = {};
  Console() {
    EXPECT_EQ(crypto_sign_ed25519_pk_to_curve25519(exchangePublic, identity.publicKey.data()), 0);
    EXPECT_EQ(crypto_sign_ed25519_sk_to_curve25519(exchangeSecret, identity.secretKey.data()), 0);
  }
};

// The key of datagrams from `from` to `to` in the session (`send`), or of
// those `from` takes from `to` (otherwise).
std::vector<uint8_t> DirectionKey(const Console& from, const Console& to, bool send,
                                  const uint8_t id[8] = kId) {
  uint8_t rx[32], tx[32];
  if (std::memcmp(from.exchangePublic, to.exchangePublic, 32) < 0) {
    EXPECT_EQ(
        crypto_kx_client_session_keys(rx, tx, from.exchangePublic, from.exchangeSecret, to.exchangePublic),
        0);
  } else {
    EXPECT_EQ(
        crypto_kx_server_session_keys(rx, tx, from.exchangePublic, from.exchangeSecret, to.exchangePublic),
        0);
  }
  uint8_t context[28] = {'Z', 'S', 'A', '2'};
  std::memcpy(context + 4, id, 8);
  std::memcpy(context + 12, kKey, 16);
  std::vector<uint8_t> key(32);
  crypto_generichash(key.data(), 32, context, sizeof context, send ? tx : rx, 32);
  return key;
}

// `d` sealed under `key`, the trailer naming `sender` and `counter`.
std::vector<uint8_t> SealedWith(const std::vector<uint8_t>& key, const Console& sender, uint64_t counter,
                                std::vector<uint8_t> d, const uint8_t id[8] = kId) {
  uint8_t head[28] = {'Z', 'S', 'A', '2'};
  std::memcpy(head + 4, id, 8);
  const auto fingerprint = zorn::xapi::SealFingerprint(sender.identity.publicKey.data());
  std::memcpy(head + 12, fingerprint.data(), 8);
  StoreBE64(head + 20, counter);
  crypto_auth_hmacsha512256_state state;
  crypto_auth_hmacsha512256_init(&state, key.data(), key.size());
  crypto_auth_hmacsha512256_update(&state, head, sizeof head);
  crypto_auth_hmacsha512256_update(&state, d.data(), d.size());
  uint8_t tag[32];
  crypto_auth_hmacsha512256_final(&state, tag);
  d.insert(d.end(), head, head + sizeof head);
  d.insert(d.end(), tag, tag + sizeof tag);
  return d;
}

class SealTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zorn::xapi::ResetSecurityAssociations();
    zorn::xapi::SetPeerRefresh(nullptr);
    zorn::xapi::SetOpeningDatagram(nullptr);
    zorn::xapi::SetSealIdentity(alice_.identity.publicKey.data(), alice_.identity.secretKey.data());
  }
  void TearDown() override {
    zorn::xapi::SetOpeningDatagram(nullptr);
    zorn::xapi::ResetSecurityAssociations();
  }
  void VouchBob(const uint8_t* session = kId, bool member = true) {
    zorn::xapi::VouchedSession v;
    std::memcpy(v.id.data(), session, v.id.size());
    v.member = member;
    zorn::xapi::VouchPeer(bob_.identity.publicKey.data(), kBob.address, {v});
  }
  // Bob's datagram to Alice as Bob seals it.
  std::vector<uint8_t> FromBob(std::vector<uint8_t> d) {
    return SealedWith(DirectionKey(bob_, alice_, true), bob_, ++bobSent_, std::move(d));
  }
  std::vector<uint8_t> FromCarol(std::vector<uint8_t> d) {
    return SealedWith(DirectionKey(carol_, alice_, true), carol_, ++carolSent_, std::move(d));
  }
  static SealVerdict AtAlice(const std::vector<uint8_t>& d, size_t* own = nullptr) {
    size_t n = d.size();
    const SealVerdict v = OpenDatagram(kBob, kAlice, d.data(), &n);
    if (own != nullptr) *own = n;
    return v;
  }
  Console alice_, bob_, carol_;
  uint64_t bobSent_ = 0, carolSent_ = 0;
};

// An identity's exchange key is the one its pairs are agreed from; bytes
// that are no identity (the curve's small-order points, bytes off the
// curve) have none, and the key asked for is left as it was.
TEST(IdentityExchangeKeyTest, AnIdentityHasItsExchangeKeyAndBytesThatAreNoneHaveNone) {
  const Console console;
  uint8_t exchange[32] = {};
  ASSERT_TRUE(zorn::xapi::IdentityExchangeKey(console.identity.publicKey.data(), exchange));
  EXPECT_EQ(std::memcmp(exchange, console.exchangePublic, 32), 0);
  uint8_t zeros[32] = {}, offCurve[32];
  std::memset(offCurve, 0xFF, sizeof offCurve);
  offCurve[31] = 0x7F;
  for (const uint8_t* bad : {&zeros[0], &offCurve[0]}) {
    uint8_t untouched[32];
    std::memset(untouched, 0xA5, sizeof untouched);
    EXPECT_FALSE(zorn::xapi::IdentityExchangeKey(bad, untouched));
    EXPECT_TRUE(std::all_of(untouched, untouched + 32, [](uint8_t b) { return b == 0xA5; }));
  }
}

TEST_F(SealTest, WithoutAKeyNothingIsSealedAndPlainDatagramsAreTaken) {
  std::vector<uint8_t> d = {1, 2, 3};
  EXPECT_EQ(SealDatagram(kAlice, kBob, &d), SealResult::kPlain);
  EXPECT_EQ(d, (std::vector<uint8_t>{1, 2, 3}));
  size_t own = 0;
  EXPECT_EQ(AtAlice(d, &own), SealVerdict::kPlain);
  EXPECT_EQ(own, 3u);
  EXPECT_FALSE(zorn::xapi::HoldsSessionKeys());
}

TEST_F(SealTest, AVouchedConsolesDatagramOpensOnceAndEveryForgeryIsRefusedForItsReason) {
  zorn::xapi::HoldSessionKey(kId, kKey);
  VouchBob();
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
  StoreBE64(renumbered.data() + datagram.size() + 20, 1000);
  // What a client that searched can make: the session's key as the MAC key,
  // or its own identity's pair with Alice (vouched for nothing of hers);
  // and Bob's name on a counter far ahead.
  std::vector<uint8_t> sessionKeyOnly(kKey, kKey + 16);
  sessionKeyOnly.resize(32);
  const std::vector<uint8_t> bySessionKey = SealedWith(sessionKeyOnly, bob_, 2, datagram);
  const std::vector<uint8_t> byCarol = SealedWith(DirectionKey(carol_, alice_, true), carol_, 2, datagram);
  const std::vector<uint8_t> farAhead =
      SealedWith(DirectionKey(carol_, alice_, true), bob_, uint64_t(1) << 40, datagram);
  for (const auto& [forged, verdict] :
       std::vector<std::pair<std::vector<uint8_t>, SealVerdict>>{{flipped, SealVerdict::kBadSeal},
                                                                 {cut, SealVerdict::kBadSeal},
                                                                 {otherKey, SealVerdict::kUnknownKey},
                                                                 {renumbered, SealVerdict::kBadSeal},
                                                                 {datagram, SealVerdict::kNotSealed},
                                                                 {bySessionKey, SealVerdict::kBadSeal},
                                                                 {byCarol, SealVerdict::kUnknownPeer},
                                                                 {farAhead, SealVerdict::kBadSeal}})
    EXPECT_EQ(AtAlice(forged), verdict);
  size_t own = 0;
  EXPECT_EQ(AtAlice(sealed, &own), SealVerdict::kOpened);
  EXPECT_EQ(own, datagram.size());
  EXPECT_EQ(AtAlice(sealed), SealVerdict::kReplay);
  // The forgeries moved nothing: Bob's next datagram opens.
  EXPECT_EQ(AtAlice(FromBob(datagram)), SealVerdict::kOpened);
  // A session that ended still opens its late datagrams, and knows copies.
  zorn::xapi::EndSessionKey(kId);
  EXPECT_EQ(AtAlice(sealed), SealVerdict::kReplay);
  EXPECT_EQ(AtAlice(FromBob(datagram)), SealVerdict::kOpened);
}

TEST_F(SealTest, AConsoleVouchedForAnotherSessionOnlyOpensInThatOne) {
  zorn::xapi::HoldSessionKey(kOtherId, kKey);
  zorn::xapi::HoldSessionKey(kId, kKey);
  VouchBob(kOtherId);
  EXPECT_EQ(AtAlice(FromBob({1, 2})), SealVerdict::kUnknownPeer);
  std::vector<uint8_t> d = {3};
  EXPECT_EQ(SealDatagram(kAlice, kBob, &d), SealResult::kNoAssociation);
  EXPECT_EQ(d, std::vector<uint8_t>{3});
  // Vouched for this one as well, it opens here too.
  VouchBob();
  EXPECT_EQ(AtAlice(FromBob({1, 2})), SealVerdict::kOpened);
}

// A console on its way into the session is vouched for until the service's
// next answer; one that is in, for good.
TEST_F(SealTest, AConsoleOnItsWayInIsVouchedForUntilTheNextAnswerOnly) {
  zorn::xapi::HoldSessionKey(kId, kKey);
  VouchBob(kId, false);
  EXPECT_EQ(AtAlice(FromBob({1})), SealVerdict::kOpened);
  zorn::xapi::BeginVouching();  // an answer that no longer names it
  EXPECT_EQ(AtAlice(FromBob({2})), SealVerdict::kUnknownPeer);
  VouchBob(kId, true);
  zorn::xapi::BeginVouching();
  EXPECT_EQ(AtAlice(FromBob({3})), SealVerdict::kOpened);
}

// The join's opening datagram: here, one whose first byte is 1.
bool OpensWithOne(const uint8_t* bytes, size_t n) { return n >= 1 && bytes[0] == 1; }

// A console on its way in gets its opening datagrams in, and nothing else
// until this console has sent to it in the session (its transport answered
// it); a console in the session is taken whatever it sends.
TEST_F(SealTest, AConsoleOnItsWayInGetsOnlyItsOpeningDatagramsInUntilItIsAnswered) {
  zorn::xapi::HoldSessionKey(kId, kKey);
  zorn::xapi::SetOpeningDatagram(OpensWithOne);
  VouchBob(kId, false);
  zorn::xapi::VouchPeer(carol_.identity.publicKey.data(), 0x7F000004u,
                        {zorn::xapi::VouchedSession{SessionKeyId{1, 2, 3, 4, 5, 6, 7, 8}, true}});
  struct Step {
    std::vector<uint8_t> payload;
    SealVerdict verdict;
  };
  for (const Step& step : {Step{{7, 7}, SealVerdict::kNotAnswered}, Step{{1, 7}, SealVerdict::kOpened},
                           Step{{7, 8}, SealVerdict::kNotAnswered}})
    EXPECT_EQ(AtAlice(FromBob(step.payload)), step.verdict);
  EXPECT_STREQ(zorn::xapi::SealVerdictText(SealVerdict::kNotAnswered),
               "from a console on its way in that this console has not answered");
  EXPECT_EQ(AtAlice(FromCarol({7, 7})), SealVerdict::kOpened);
  // Answered: whatever it sends now opens.
  std::vector<uint8_t> answer = {5};
  ASSERT_EQ(SealDatagram(kAlice, kBob, &answer), SealResult::kSealed);
  EXPECT_EQ(AtAlice(FromBob({7, 9})), SealVerdict::kOpened);
}

// Consoles behind one router share its address: each is known by its block
// (its identity's fingerprint in it) under a handle of its own, sent to at
// its own port base there, or at its own machine's address when this
// console is behind the same router; a datagram is its sender's by the
// identity that sealed it, whatever address it came from, and replies go
// where it came from (the router may have moved the port).
TEST_F(SealTest, ConsolesSharingAnAddressAreToldApartByTheirBlocksAndAnsweredWhereTheyCameFrom) {
  zorn::xapi::HoldSessionKey(kId, kKey);
  constexpr uint32_t kRouter = 0x0A4E0002u;
  uint8_t bobBlock[36], carolBlock[36];
  zorn::xapi::MakeServiceBlock(0x0A4F0102u, kRouter, 40000, bob_.identity.publicKey.data(), bobBlock);
  zorn::xapi::MakeServiceBlock(0x0A4F0202u, kRouter, 41000, carol_.identity.publicKey.data(), carolBlock);
  EXPECT_TRUE(zorn::xapi::IsServiceBlock(bobBlock));
  const zorn::xapi::VouchedSession in{SessionKeyId{1, 2, 3, 4, 5, 6, 7, 8}, true};
  zorn::xapi::VouchPeer(bob_.identity.publicKey.data(), bobBlock, {in});
  zorn::xapi::VouchPeer(carol_.identity.publicKey.data(), carolBlock, {in});
  uint32_t bob = 0, carol = 0;
  ASSERT_TRUE(zorn::xapi::PeerHandleOf(bobBlock, &bob));
  ASSERT_TRUE(zorn::xapi::PeerHandleOf(carolBlock, &carol));
  EXPECT_NE(bob, carol);
  EXPECT_TRUE(zorn::xapi::IsPeerHandle(bob) && zorn::xapi::IsPeerHandle(carol));
  EXPECT_FALSE(zorn::xapi::IsPeerHandle(kRouter));
  uint8_t back[36] = {};
  ASSERT_TRUE(zorn::xapi::PeerBlockOf(carol, back));
  EXPECT_EQ(std::memcmp(back, carolBlock, 36), 0);
  const SealEndpoint own{0x0A4E0009u, 41000};
  const auto wireOf = [&own](uint32_t handle, uint16_t ownPort = 41000) {
    std::vector<uint8_t> d = {0, 6};
    SealEndpoint wire{};
    EXPECT_EQ(SealDatagram({own.address, ownPort}, {handle, 1000}, &d, &wire), SealResult::kSealed);
    return std::make_pair(wire.address, wire.port);
  };
  using Wire = std::pair<uint32_t, uint16_t>;
  struct Case {
    uint32_t online;  // where the service reaches this console
    Wire bob, carol;
  };
  for (const Case& c : {Case{0x0A4E0009u, {kRouter, 41000}, {kRouter, 42000}},
                        Case{kRouter, {0x0A4F0102u, 41000}, {0x0A4F0202u, 42000}}}) {
    zorn::xapi::SetSealOnlineAddress(c.online);
    EXPECT_EQ(wireOf(bob), c.bob);
    EXPECT_EQ(wireOf(carol), c.carol);
  }
  zorn::xapi::SetSealOnlineAddress(0x0A4E0009u);
  // Carol's datagram from the address and port Bob sent from is Carol's;
  // Bob's, through a port the router moved, is his, and is answered there.
  struct Arrival {
    std::vector<uint8_t> sealed;
    SealEndpoint from;
    uint32_t sender;
  };
  for (const Arrival& a :
       {Arrival{FromBob({1}), {kRouter, 50123}, bob}, Arrival{FromCarol({2}), {kRouter, 50123}, carol}}) {
    size_t n = a.sealed.size();
    uint32_t sender = 0;
    EXPECT_EQ(OpenDatagram(a.from, own, a.sealed.data(), &n, &sender), SealVerdict::kOpened);
    EXPECT_EQ(sender, a.sender);
  }
  EXPECT_EQ(wireOf(bob), (Wire{kRouter, 50123}));
  EXPECT_EQ(wireOf(carol), (Wire{kRouter, 50123}));
  EXPECT_EQ(wireOf(bob, 41001), (Wire{kRouter, 41000})) << "another port of this console's was not answered";
  // A handle of no console known is sent nothing.
  std::vector<uint8_t> d = {0, 6};
  EXPECT_EQ(SealDatagram(own, {carol + 1000, 1000}, &d), SealResult::kNoAssociation);
}

TEST_F(SealTest, CountersThatOvertookEachOtherOpenOnceAndOneTooFarBehindNever) {
  zorn::xapi::HoldSessionKey(kId, kKey);
  VouchBob();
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

// A console not vouched for yet is asked after once: vouched by the ask,
// its datagram opens.
Console* gRefreshBob = nullptr;
int gRefreshes = 0;

TEST_F(SealTest, WhatThisConsoleSealsOpensWithThePeersKeyAndAnUnknownPeerIsAskedAfter) {
  zorn::xapi::HoldSessionKey(kId, kKey);
  gRefreshBob = &bob_;
  gRefreshes = 0;
  zorn::xapi::SetPeerRefresh([] {
    ++gRefreshes;
    zorn::xapi::VouchPeer(gRefreshBob->identity.publicKey.data(), kBob.address,
                          {zorn::xapi::VouchedSession{SessionKeyId{1, 2, 3, 4, 5, 6, 7, 8}, true}});
  });
  std::vector<uint8_t> d = {7, 7, 7};
  ASSERT_EQ(SealDatagram(kAlice, kBob, &d), SealResult::kSealed);
  EXPECT_EQ(gRefreshes, 1);
  // Bob's key for what he takes from Alice is the one it opens under.
  const std::vector<uint8_t> expected = SealedWith(DirectionKey(bob_, alice_, false), alice_, 1, {7, 7, 7});
  EXPECT_EQ(d, expected);
  EXPECT_NE(d, SealedWith(DirectionKey(carol_, alice_, false), alice_, 1, {7, 7, 7}));
  std::vector<uint8_t> elsewhere = {1};
  EXPECT_EQ(SealDatagram(kAlice, SealEndpoint{0x7F000009u, 41000}, &elsewhere), SealResult::kNoAssociation);
  EXPECT_EQ(gRefreshes, 2);
  zorn::xapi::SetPeerRefresh(nullptr);
}

// Alice leaves the session and joins it again: the session service gives
// her the same key anew, and her counters for Bob go on from where they
// were, so Bob, who still holds what he took, opens what she seals next.
// A key that is another under the same id starts the pair afresh.
TEST_F(SealTest, TheSameSessionsKeyGivenAgainKeepsThePairsCounters) {
  zorn::xapi::HoldSessionKey(kId, kKey);
  VouchBob();
  for (uint64_t counter = 1; counter <= 3; ++counter) {
    std::vector<uint8_t> d = {uint8_t(counter)};
    ASSERT_EQ(SealDatagram(kAlice, kBob, &d), SealResult::kSealed);
    EXPECT_EQ(LoadBE64(d.data() + d.size() - zorn::xapi::kSealBytes + 20), counter);
  }
  zorn::xapi::EndSessionKey(kId);
  zorn::xapi::HoldSessionKey(kId, kKey);  // joined again
  std::vector<uint8_t> again = {4};
  ASSERT_EQ(SealDatagram(kAlice, kBob, &again), SealResult::kSealed);
  EXPECT_EQ(LoadBE64(again.data() + again.size() - zorn::xapi::kSealBytes + 20), 4u);
  uint8_t otherKey[16];
  std::memcpy(otherKey, kKey, sizeof otherKey);
  otherKey[0] ^= 1;
  zorn::xapi::HoldSessionKey(kId, otherKey);
  std::vector<uint8_t> fresh = {5};
  ASSERT_EQ(SealDatagram(kAlice, kBob, &fresh), SealResult::kSealed);
  EXPECT_EQ(LoadBE64(fresh.data() + fresh.size() - zorn::xapi::kSealBytes + 20), 1u);
}

// Alice's console socket on loopback beside a plain socket at Bob's address
// and console port: Bob's sealed datagram reaches her; the same bytes again,
// a plain datagram, one sealed with the session's key alone and one of a
// console vouched for nothing do not, and are counted. What she sends Bob
// goes sealed for him.
TEST_F(SealTest, OnlyTheVouchedConsolesSealedDatagramsReachTheConsole) {
  const zorn::testing::ConsolePortBase held;
  if (!held.held()) GTEST_SKIP() << "no loopback port base is free here";
  zorn::testing::LoopbackConsoles two;
  if (!zorn::testing::OpenLoopbackConsoles(&two))
    GTEST_SKIP() << "127.0.0.2 / 127.0.0.3 cannot be bound here";
  const SOCKET a = two.a;
  NetDll_closesocket(two.b);
  SOCKET bob = NetDll_socket(AF_INET_CONSOLE, SOCK_DGRAM_CONSOLE, IPPROTO_UDP_CONSOLE);
  const XSOCKADDR_IN bobAt{AF_INET_CONSOLE, uint16_t(held.base() + 1000), two.second};
  ASSERT_EQ(NetDll_bind(bob, &bobAt), 0);
  zorn::xapi::HoldSessionKey(kId, kKey);
  zorn::xapi::VouchPeer(bob_.identity.publicKey.data(), two.second.s_addr,
                        {zorn::xapi::VouchedSession{SessionKeyId{1, 2, 3, 4, 5, 6, 7, 8}, true}});
  auto receive = [&](uint8_t* buffer, int capacity, XSOCKADDR_IN* from) {
    XFD_SET set;
    set.count = 1;
    set.sockets[0] = a;
    const XTIMEVAL second{1, 0};
    if (NetDll_select(int(a) + 1, &set, nullptr, nullptr, &second) != 1) return -1;
    return NetDll_recvfrom(a, buffer, capacity, from);
  };
  const XSOCKADDR_IN toA{AF_INET_CONSOLE, uint16_t(held.base() + 1000), two.first};
  const std::vector<uint8_t> bytes = {0, 6, 0, 2};
  const std::vector<uint8_t> wire = FromBob(bytes);
  ASSERT_EQ(NetDll_sendto(bob, wire.data(), int(wire.size()), &toA), int(wire.size()));
  uint8_t buffer[128] = {};
  XSOCKADDR_IN from;
  ASSERT_EQ(receive(buffer, sizeof buffer, &from), 4);
  EXPECT_EQ(std::memcmp(buffer, bytes.data(), 4), 0);
  EXPECT_EQ(from.port, 1000);

  const uint32_t before = zorn::xapi::UnsealedDatagramCount();
  std::vector<uint8_t> sessionKeyOnly(kKey, kKey + 16);
  sessionKeyOnly.resize(32);
  for (const std::vector<uint8_t>& forged :
       {wire, bytes, SealedWith(sessionKeyOnly, bob_, 5, bytes),
        SealedWith(DirectionKey(carol_, alice_, true), carol_, 5, bytes)}) {
    ASSERT_EQ(NetDll_sendto(bob, forged.data(), int(forged.size()), &toA), int(forged.size()));
    EXPECT_EQ(receive(buffer, sizeof buffer, &from), 0);
  }
  EXPECT_EQ(zorn::xapi::UnsealedDatagramCount(), before + 4);

  ASSERT_EQ(NetDll_sendto(a, bytes.data(), 4, &bobAt), 4);
  uint8_t caught[128] = {};
  int n = 0;
  for (int i = 0; i < 1000 && n == 0; ++i) n = NetDll_recvfrom(bob, caught, sizeof caught, &from);
  ASSERT_EQ(n, int(4 + zorn::xapi::kSealBytes));
  EXPECT_EQ(std::vector<uint8_t>(caught, caught + n),
            SealedWith(DirectionKey(bob_, alice_, false), alice_, 1, bytes));
  NetDll_closesocket(bob);
  NetDll_closesocket(a);
}

}  // namespace
