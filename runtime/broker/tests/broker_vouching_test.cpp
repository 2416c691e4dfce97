// The broker's list of consoles as each console reads it: consoles whose
// connections come from one address are told apart by the identities their
// channels proved, and the broker vouches for a console on its way into a
// session with that session's host alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "base/blob.h"
#include "runtime/broker/session_broker.h"
#include "runtime/broker/tests/broker_test_client.h"
#include "runtime/xapi/xsecure.h"

namespace {

using broker::Bytes;
using broker_test::Words;

class BrokerVouchingTest : public ::testing::Test {
 protected:
  // The hello of a client whose channel proved an identity of its player's,
  // with the same address block from every client.
  Bytes Hello(uint32_t client, uint64_t xuid) {
    broker::IdentityKey identity{};
    StoreBE64(identity.data(), xuid);
    broker_.Authenticate(client, identity);
    Bytes b;
    broker::PutU64(&b, xuid);
    broker::PutU8(&b, 1);
    broker::PutU8(&b, 'A');
    broker::PutU32(&b, 0x7F000007u);
    broker::PutRaw(&b, Bytes(36, 7).data(), 36);
    return broker_.Handle(client, broker::kOpHello, b);
  }
  static uint32_t Status(const Bytes& reply) {
    return reply.size() >= 4 ? LoadBE32(reply.data()) : 0xFFFFFFFFu;
  }
  broker::SessionBroker broker_;
};

// One console of the broker's list as a client reads it: its address,
// block, player and the sessions the broker vouches for it in (each with
// whether both are in).
struct ListedConsole {
  uint32_t ip = 0;
  std::array<uint8_t, 36> block{};
  uint64_t player = 0;
  std::vector<std::pair<uint64_t, bool>> sessions;
};

std::map<uint64_t, ListedConsole> ListedBy(broker::SessionBroker* b, uint32_t client) {
  const Bytes reply = b->Handle(client, broker::kOpInstances, {});
  std::map<uint64_t, ListedConsole> listed;
  broker::BrokerReader r(reply);
  uint32_t status = 1, n = 0;
  if (!r.U32(&status) || status != 0 || !r.U32(&n)) return listed;
  for (uint32_t i = 0; i < n; ++i) {
    ListedConsole c;
    uint8_t identity[32];
    uint32_t m = 0;
    if (!r.U32(&c.ip) || !r.Raw(c.block.data(), 36) || !r.U64(&c.player) || !r.Raw(identity, 32) ||
        !r.U32(&m))
      return {};
    for (uint32_t k = 0; k < m; ++k) {
      uint8_t id[8], in = 0;
      r.Raw(id, 8);
      r.U8(&in);
      c.sessions.emplace_back(LoadBE64(id), in != 0);
    }
    listed[c.player] = c;
  }
  return listed;
}

// Three consoles whose connections come from one address (a home router's):
// each is listed with a block of its own, naming its proven identity's
// fingerprint, whatever block its hello gave. A console on its way into the
// host's session (it holds it while the slot is open) is vouched for with
// the host alone, never with another console on its way in; once the host
// takes one in, the two are vouched for as both in, and the other is no
// longer vouched for at all.
TEST_F(BrokerVouchingTest,
       ConsolesAtOneAddressAreListedByTheirIdentitiesAndAJoinerIsVouchedWithTheHostAlone) {
  constexpr uint32_t kRouter = 0x0A4E0002u;
  const uint64_t alice = 0x0009000000000001ull, bob = 0x0009000000000002ull, carol = 0x0009000000000003ull;
  for (uint32_t client : {1u, 2u, 3u}) {
    broker_.Connected(client, kRouter);
    ASSERT_EQ(Status(Hello(client, 0x0009000000000000ull + client)), 0u);  // the same block from each
  }
  std::map<uint64_t, ListedConsole> listed = ListedBy(&broker_, 2);
  ASSERT_EQ(listed.size(), 3u);
  std::set<std::array<uint8_t, 36>> blocks;
  for (const auto& [player, c] : listed) {
    SCOPED_TRACE(testing::Message() << "player " << player);
    EXPECT_EQ(c.ip, kRouter);
    EXPECT_EQ(LoadBE32(c.block.data() + 4), kRouter);
    broker::IdentityKey identity{};
    StoreBE64(identity.data(), player);
    const auto fingerprint = zorn::xapi::SealFingerprint(identity.data());  // as the seal names it
    EXPECT_EQ(std::memcmp(c.block.data() + 16, fingerprint.data(), 8), 0);
    EXPECT_TRUE(std::all_of(c.block.begin() + 24, c.block.end(), [](uint8_t b) { return b == 0; }));
    blocks.insert(c.block);
  }
  EXPECT_EQ(blocks.size(), 3u);

  // Alice hosts one public slot; Bob and Carol each make their own copy.
  Bytes created = broker_.Handle(1, broker::kOpCreate, Words({broker::kSessionFlagHost, 2, 0, 0}));
  ASSERT_EQ(Status(created), 0u);
  const Bytes id(created.begin() + 4, created.begin() + 12);
  Bytes join = id;
  broker::PutU32(&join, 1);
  broker::PutU64(&join, alice);
  broker::PutU8(&join, 0);
  ASSERT_EQ(Status(broker_.Handle(1, broker::kOpJoin, join)), 0u);
  for (uint32_t client : {2u, 3u}) {
    Bytes copy = Words({0, 2, 0});
    copy.insert(copy.end(), id.begin(), id.end());
    ASSERT_EQ(Status(broker_.Handle(client, broker::kOpCreate, copy)), 0u);
  }
  const uint64_t session = LoadBE64(id.data());
  using Vouches = std::vector<std::pair<uint64_t, bool>>;
  const Vouches joining = {{session, false}}, in = {{session, true}}, none;
  listed = ListedBy(&broker_, 1);
  EXPECT_EQ(listed[bob].sessions, joining);
  EXPECT_EQ(listed[carol].sessions, joining);
  listed = ListedBy(&broker_, 2);
  EXPECT_EQ(listed[alice].sessions, joining);
  EXPECT_EQ(listed[carol].sessions, none) << "two consoles on their way in are not vouched for each other";

  // The host takes Bob in: the slot is filled.
  join = id;
  broker::PutU32(&join, 1);
  broker::PutU64(&join, bob);
  broker::PutU8(&join, 0);
  ASSERT_EQ(Status(broker_.Handle(1, broker::kOpJoin, join)), 0u);
  listed = ListedBy(&broker_, 1);
  EXPECT_EQ(listed[bob].sessions, in);
  EXPECT_EQ(listed[carol].sessions, none);
  EXPECT_EQ(ListedBy(&broker_, 3)[alice].sessions, none);
  EXPECT_EQ(ListedBy(&broker_, 2)[alice].sessions, in);
}

}  // namespace
