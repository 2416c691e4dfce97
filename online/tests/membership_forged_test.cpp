// A session of three consoles over real UDP links in which one member (B)
// sends what only others may send: a member-left notice for another member,
// a host take-over while the host is there, key assignments, member lists,
// host blobs and announcements, another sender's byte, keys beyond the
// session and bodies cut short or too long. Nothing changes on the host or
// on the third member. Then the sends that are allowed: a member that says
// it leaves, the host passing on a loss, and a real take-over once the host
// left.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/blob.h"
#include "online/session/control_bodies.h"
#include "online/session/control_handlers.h"
#include "online/session/control_send.h"
#include "online/session/link_pump.h"
#include "online/session/member_send.h"
#include "online/session/membership_exchange.h"
#include "online/tests/membership_consoles.h"

namespace {

using membership_test::Console;
using membership_test::ConsoleNetwork;
using membership_test::RunUntil;
using ForgedBytes = std::vector<uint8_t>;

ForgedBytes WordBody(uint32_t count, uint32_t word) {
  ForgedBytes b(8);
  StoreBE32(b.data(), count);
  StoreBE32(b.data() + 4, word);
  return b;
}

struct ForgedCase {
  const char* name;
  uint8_t channel;
  uint8_t kind;
  uint8_t sender;  // the byte B writes as the sender
  ForgedBytes body;
};

std::vector<ForgedCase> ForgedCases() {
  ForgedBytes chunk(8 + 52);
  StoreBE32(chunk.data(), 4 + 52);
  StoreBE32(chunk.data() + 4, 0x80000001u | 1u << 8);
  StoreBE32(chunk.data() + 8, 3);   // a member nobody admitted
  StoreBE32(chunk.data() + 12, 1);  // as the host
  ForgedBytes announce(57);
  StoreBE32(announce.data(), 52);
  StoreBE32(announce.data() + 4, 3);
  ForgedBytes blob = WordBody(8, 4);
  blob.insert(blob.end(), {1, 2, 3, 4});
  ForgedBytes longWord = WordBody(4, 2);
  longWord.insert(longWord.end(), 1200, 0xEE);
  ForgedBytes info(56);
  StoreBE32(info.data(), 52);
  StoreBE32(info.data() + 4, 0);  // presents itself as the host
  ForgedBytes again = info;
  StoreBE32(again.data() + 4, 1);  // presents itself once more
  // Points the others at a console that is not B.
  ForgedBytes elsewhere(56);
  StoreBE32(elsewhere.data(), 52);
  const PeerAddress third = membership_test::MemberAddress("127.0.0.9");
  std::copy(third.block, third.block + kPeerAddressBlockBytes, elsewhere.begin() + 16);
  StoreBE16(elsewhere.data() + 52, third.port);
  return {
      {"member 2 left, from a member", 1, kControlMemberLeft, 1, WordBody(4, 2)},
      {"member 2 left, claiming the host's byte", 1, kControlMemberLeft, 0, WordBody(4, 2)},
      {"the receiver itself left", 1, kControlMemberLeft, 1, WordBody(4, 0)},
      {"a key beyond the session left", 1, kControlMemberLeft, 1, WordBody(4, 200)},
      {"the host left, from a member", 1, kControlMemberLeft, 1, WordBody(4, 0xFFFFFFFFu)},
      {"a member-left body cut short", 1, kControlMemberLeft, 1, ForgedBytes{0, 0, 0, 4, 0, 0}},
      {"a member-left body too long", 1, kControlMemberLeft, 1, longWord},
      {"a take-over while the host is there", 1, kControlHostAnnounce, 1, WordBody(0, 0)},
      {"a take-over in the host's name", 1, kControlHostAnnounce, 0, ForgedBytes{0, 0, 0, 0}},
      {"a key assignment", 1, kControlSlotAssigned, 1, WordBody(4, 3)},
      {"a member list", 1, kControlMemberListChunk, 1, chunk},
      {"a member announcement", 1, kControlMemberAnnounce, 1, announce},
      {"a host blob", 1, kControlHostBlob, 1, blob},
      {"a refusal", 1, kControlJoinRefused, 1, WordBody(4, 9)},
      {"a presentation as another member", 1, kControlMemberPresent, 1, info},
      {"a presentation of a member already in", 1, kControlMemberPresent, 1, again},
      {"a join request", 1, kControlJoinRequest, 1, again},
      {"a host blob request", 1, kControlHostBlobRequest, 1, ForgedBytes{0, 0, 0, 0}},
      {"an address of another console", 1, kControlAddressAnnounce, 1, elsewhere},
      {"a message in another member's name", 0, 0, 2, ForgedBytes{'x'}},
  };
}

class MembershipForgedTest : public ::testing::Test {
 protected:
  MembershipForgedTest() : a("127.0.0.2"), b("127.0.0.3"), c("127.0.0.4") {}
  void SetUp() override {
    a.Create();
    b.Create();
    c.Create();
    const SessionParams host = a.Params(true, a.address);
    ASSERT_EQ(NetSessionPhaseA(a.Membership(), &host), 1u);
    ASSERT_TRUE(RunUntil(fixture, {&a}, [&] { return a.Membership()->joined == 1; }));
    for (Console* joiner : {&b, &c}) {
      const SessionParams p = joiner->Params(false, a.address);
      ASSERT_EQ(NetSessionPhaseA(joiner->Membership(), &p), 1u);
      ASSERT_TRUE(RunUntil(fixture, {&a, &b, &c}, [&] {
        return joiner->Membership()->joined == 1 && a.Membership()->state == 0 &&
               b.Membership()->state == 0 && c.Membership()->state == 0;
      }));
    }
    ASSERT_EQ(c.Table().size(), 3u);
  }
  void TearDown() override {
    c.Destroy();
    b.Destroy();
    a.Destroy();
  }

  // B sends the bytes to the member `to` over its link.
  void Forge(uint32_t to, uint8_t channel, uint8_t kind, uint8_t sender, const ForgedBytes& body) {
    b.Enter();
    MembershipManager* membership = b.Membership();
    const int32_t slot = FindLinkByKey(membership, to);
    ASSERT_GE(slot, 0);
    MessageBuffer buffer;
    const uint32_t n = body.size() <= kMessageBlockBytes ? uint32_t(body.size()) : kMessageBlockBytes;
    MessageBufferSetFirst(&buffer, body.data(), n);
    const MembershipDescriptor descriptor{channel, kind, 0, sender};
    ASSERT_EQ(SendToSlot(membership, &descriptor, &buffer, slot), 1);
  }
  // A while of updates; the tick moves slowly, so the links' silence limit
  // stays far away over all the cases.
  void Frames() {
    RunUntil(
        fixture, {&a, &b, &c}, [] { return false; }, std::chrono::milliseconds(150), 1);
  }

  ConsoleNetwork network;
  online_test::OnlineHeapFixture fixture{16u << 20};
  Console a, b, c;
};

TEST_F(MembershipForgedTest, WhatOnlyOthersMaySendChangesNothing) {
  const auto tableA = a.Table(), tableC = c.Table();
  const auto heardA = a.heard.events, heardC = c.heard.events;
  size_t probes = 0;
  for (const ForgedCase& f : ForgedCases()) {
    Forge(0, f.channel, f.kind, f.sender, f.body);
    Forge(2, f.channel, f.kind, f.sender, f.body);
    // B's own message after it: once it arrived, so had the forged one
    // (the links deliver in order).
    b.Enter();
    MessageBuffer probe;
    const uint8_t mark[] = {'p'};
    MessageBufferSetFirst(&probe, mark, sizeof mark);
    ASSERT_EQ(SendToMember(b.Membership(), 0, &probe), 1u);
    ASSERT_EQ(SendToMember(b.Membership(), 2, &probe), 1u);
    ++probes;
    ASSERT_TRUE(RunUntil(fixture, {&a, &b, &c}, [&] {
      return a.heard.messages.size() == probes && c.heard.messages.size() == probes;
    })) << f.name;
    Frames();
    EXPECT_EQ(a.Table(), tableA) << f.name;
    EXPECT_EQ(c.Table(), tableC) << f.name;
    EXPECT_EQ(a.heard.events, heardA) << f.name;
    EXPECT_EQ(c.heard.events, heardC) << f.name;
    EXPECT_EQ(a.PeerKeys()->announcedKey, 0u) << f.name;
    EXPECT_EQ(c.PeerKeys()->announcedKey, 0u) << f.name;
    EXPECT_EQ(c.PeerKeys()->localKey, 2u) << f.name;
    EXPECT_EQ(c.Membership()->state, 0u) << f.name;
    EXPECT_EQ(a.Membership()->state, 0u) << f.name;
    EXPECT_EQ(a.heard.messages.back().first, 1u) << f.name;  // only B's own
    EXPECT_EQ(c.heard.messages.size(), probes) << f.name;
    EXPECT_GE(FindLinkByKey(c.Membership(), 0), 0) << f.name;
    EXPECT_GE(FindLinkByKey(a.Membership(), 2), 0) << f.name;
  }
}

TEST_F(MembershipForgedTest, AMemberMaySayItLeaves) {
  c.Enter();
  const MembershipDescriptor left = ControlDescriptor(kControlMemberLeft);
  SendWordToAll(c.Membership(), &left, 2);
  ASSERT_TRUE(RunUntil(fixture, {&a, &b}, [&] { return a.Table().size() == 2 && b.Table().size() == 2; }));
  EXPECT_EQ(a.heard.Count("left 2"), 1u);
  EXPECT_EQ(b.heard.Count("left 2"), 1u);
  EXPECT_EQ(FindLinkByKey(a.Membership(), 2), -1);
}

TEST_F(MembershipForgedTest, TheHostPassesOnALoss) {
  a.Enter();
  const MembershipDescriptor left = ControlDescriptor(kControlMemberLeft);
  SendWordToAll(a.Membership(), &left, 1);
  ASSERT_TRUE(RunUntil(fixture, {&a, &c}, [&] { return c.Table().size() == 2; }));
  EXPECT_EQ(c.heard.Count("left 1"), 1u);
  EXPECT_EQ(c.Table(), (std::vector<std::vector<uint32_t>>{{0, 1, 2}, {2, 1, 4}}));
}

TEST_F(MembershipForgedTest, AMemberTakesOverOnceTheHostLeft) {
  a.Enter();
  ASSERT_EQ(BeginLeave(a.Membership()), 1u);
  ASSERT_TRUE(RunUntil(fixture, {&a, &b, &c}, [&] {
    return a.Membership()->state == kExchangeLeft && b.Table().size() == 2 && c.Table().size() == 2;
  }));
  // B is the new host, as the bridge makes it: its own key first, then the
  // announcement.
  b.Enter();
  b.PeerKeys()->announcedKey = b.PeerKeys()->localKey;
  AnnounceSelfAsHost(b.Membership());
  ASSERT_TRUE(RunUntil(fixture, {&b, &c}, [&] { return c.PeerKeys()->announcedKey == 1u; }));
  EXPECT_EQ(c.heard.Count("host 1"), 1u);
  EXPECT_EQ(b.heard.Count("host 1"), 1u);
  EXPECT_EQ(c.heard.Count("left 0"), 1u);
  EXPECT_EQ(c.Table(), (std::vector<std::vector<uint32_t>>{{1, 1, 3}, {2, 1, 4}}));
}

TEST_F(MembershipForgedTest, WithTheExchangeKindsOffAJoinRequestIsDroppedAndALeaveStillCounts) {
  // B asks to join again and then says it leaves; A's pump runs with the
  // exchange kinds off (as after an exchange time-out).
  ForgedBytes request(56);
  StoreBE32(request.data(), 52);
  StoreBE32(request.data() + 4, 1);
  const uint32_t requests = a.heard.Count("request 1");  // B's own join's
  a.Enter();
  a.Membership()->joiningKey = 1;  // the request would be taken otherwise
  Forge(0, 1, kControlJoinRequest, 1, request);
  Forge(0, 1, kControlMemberLeft, 1, WordBody(4, 1));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (a.Table().size() == 3 && std::chrono::steady_clock::now() < deadline) {
    a.Enter();
    MembershipManager* membership = a.Membership();
    for (uint32_t i = 0; i < membership->links.count; ++i) membership->links.data[i].Step();
    ProcessLinks(membership, 1);
    b.Frame();
  }
  EXPECT_EQ(a.Table(), (std::vector<std::vector<uint32_t>>{{0, 1, 2}, {2, 1, 4}}));
  EXPECT_EQ(a.heard.Count("request 1"), requests);
  EXPECT_EQ(a.heard.Count("left 1"), 1u);
  EXPECT_EQ(a.Membership()->state, 0u);
}

}  // namespace
