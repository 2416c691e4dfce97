// The session broker: frames cut from a stream in any pieces and a broken
// stream refused; over TCP on 127.0.0.1, a host's session created with a
// random id and key and found by another client's search once a slot is
// filled, a client's create of that id answered with its identity, a full
// session refused without change, unknown sessions, the modify's refused
// flags, a host's delete, a session kept for a member after the host's
// delete, the QoS reply data of a key id, a client that
// goes away ending its sessions and memberships, the filter search by the
// host user's contexts and properties, statistics per view and user,
// presence and the consoles connected; the test operations refused by a
// broker not started for tests, and a client's stream of random requests,
// whose refused ones are named and change nothing, leaving the other
// consoles' sessions and answers as they were.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/blob.h"
#include "runtime/broker/broker_server.h"
#include "runtime/broker/tests/broker_test_client.h"

namespace {

using broker::Bytes;
using broker_test::Client;
using broker_test::Context;
using broker_test::Members;
using broker_test::Property;
using broker_test::StatsRead;
using broker_test::StatsWrite;
using broker_test::WithId;
using broker_test::Words;

TEST(BrokerFrames, FramesAreCutFromAnyPiecesAndABrokenStreamIsRefused) {
  const Bytes a = broker::EncodeFrame({broker::kOpSearch, 7, {1, 2, 3}});
  const Bytes b = broker::EncodeFrame({broker::kOpEnd, 8, {}});
  Bytes stream = a;
  stream.insert(stream.end(), b.begin(), b.end());
  broker::FrameDecoder decoder;
  broker::BrokerFrame f;
  for (uint8_t byte : stream) decoder.Append(&byte, 1);
  ASSERT_EQ(decoder.Next(&f), 1);
  EXPECT_EQ(f.op, broker::kOpSearch);
  EXPECT_EQ(f.requestId, 7u);
  EXPECT_EQ(f.body, (Bytes{1, 2, 3}));
  ASSERT_EQ(decoder.Next(&f), 1);
  EXPECT_EQ(f.op, broker::kOpEnd);
  EXPECT_EQ(decoder.Next(&f), 0);
  for (uint32_t length : {0u, 5u, broker::kBrokerMaxFrameBytes + 1}) {
    broker::FrameDecoder broken;
    Bytes bad;
    broker::PutU32(&bad, length);
    bad.resize(bad.size() + 8);
    broken.Append(bad.data(), bad.size());
    EXPECT_EQ(broken.Next(&f), -1) << length;
    EXPECT_EQ(broken.Next(&f), -1);
  }
}

class BrokerTest : public ::testing::Test {
 protected:
  // A broker for tests: the scripted failures and holds are taken.
  void SetUp() override { ASSERT_TRUE(server_.Start(0, true)); }
  broker::BrokerServer server_;
};

TEST_F(BrokerTest, AHostsSessionIsFoundJoinedAndDeleted) {
  Client host(server_.Port()), client(server_.Port());
  ASSERT_TRUE(host.Ok() && client.Ok());
  EXPECT_EQ(client.Status(broker::kOpSearch, Bytes{0, 0, 0, 8}), broker::kBrokerNoHello);
  ASSERT_EQ(host.Hello(0x0009000000000001ull, "Alice", 2), 0u);
  ASSERT_EQ(client.Hello(0x0009000000000002ull, "Bob", 3), 0u);
  Bytes created;
  Bytes create;
  broker::PutU32(&create, broker::kSessionFlagHost | 0x400);
  broker::PutU32(&create, 1);
  broker::PutU32(&create, 1);
  ASSERT_EQ(host.Status(broker::kOpCreate, create, &created), 0u);
  ASSERT_EQ(created.size(), 8u + 36u + 16u);
  const uint8_t* id = created.data();
  EXPECT_EQ(created[8 + 7], 2u);  // the host's address block
  // Not in use yet: nobody finds it.
  Bytes found;
  ASSERT_EQ(client.Status(broker::kOpSearch, Bytes{0, 0, 0, 8}, &found), 0u);
  EXPECT_EQ(LoadBE32(found.data()), 0u);
  ASSERT_EQ(host.Status(broker::kOpJoin, Members(id, {{0x0009000000000001ull, 0}})), 0u);
  ASSERT_EQ(client.Status(broker::kOpSearch, Bytes{0, 0, 0, 8}, &found), 0u);
  ASSERT_EQ(LoadBE32(found.data()), 1u);
  EXPECT_EQ(std::memcmp(found.data() + 4, id, 8), 0);
  EXPECT_EQ(std::memcmp(found.data() + 4 + 44, created.data() + 44, 16), 0);  // the key
  EXPECT_EQ(LoadBE32(found.data() + 4 + 60 + 8), 1u);                         // one public slot filled
  // The host does not find its own session.
  ASSERT_EQ(host.Status(broker::kOpSearch, Bytes{0, 0, 0, 8}, &found), 0u);
  EXPECT_EQ(LoadBE32(found.data()), 0u);
  // The client's create of that id answers its identity.
  Bytes clientCreate;
  broker::PutU32(&clientCreate, 0x400);
  broker::PutU32(&clientCreate, 1);
  broker::PutU32(&clientCreate, 1);
  clientCreate.insert(clientCreate.end(), id, id + 8);
  Bytes identity;
  ASSERT_EQ(client.Status(broker::kOpCreate, clientCreate, &identity), 0u);
  EXPECT_EQ(identity, created);
  // The public slot is taken: a second public member is refused, a
  // private one fits; nothing changes on a refusal.
  EXPECT_EQ(host.Status(broker::kOpJoin, Members(id, {{0x0009000000000002ull, 1}, {0x55, 0}})),
            broker::kBrokerSessionFull);
  EXPECT_EQ(client.Status(broker::kOpJoin, Members(id, {{0x0009000000000002ull, 1}})), 0u);
  // The started word is the host's: the member's start is its own copy's.
  EXPECT_EQ(client.Status(broker::kOpStart, WithId(id)), 0u);
  EXPECT_EQ(server_.Dump().find("started"), std::string::npos);
  EXPECT_EQ(host.Status(broker::kOpStart, WithId(id)), 0u);
  EXPECT_NE(server_.Dump().find("started"), std::string::npos);
  EXPECT_EQ(client.Status(broker::kOpModify, WithId(id, {0x200 | 0x800, 1, 1})), broker::kBrokerBadRequest);
  EXPECT_EQ(host.Status(broker::kOpEnd, WithId(id)), 0u);
  EXPECT_EQ(client.Status(broker::kOpLeave, Members(id, {{0x0009000000000002ull, 1}})), 0u);
  const uint8_t unknown[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  EXPECT_EQ(client.Status(broker::kOpStart, WithId(unknown)), broker::kBrokerUnknownSession);
  // A client's delete drops only its hold; the host's, the last, ends the session.
  EXPECT_EQ(client.Status(broker::kOpDelete, WithId(id)), 0u);
  EXPECT_EQ(server_.SessionCount(), 1u);
  EXPECT_EQ(host.Status(broker::kOpDelete, WithId(id)), 0u);
  EXPECT_EQ(server_.SessionCount(), 0u);
  // Malformed bodies are answered, never read past.
  EXPECT_EQ(client.Status(broker::kOpJoin, WithId(id, {1000000})), broker::kBrokerBadRequest);
  EXPECT_EQ(client.Status(broker::kOpCreate, Bytes{1}), broker::kBrokerBadRequest);
}

TEST_F(BrokerTest, ASearchByIdsAnswersTheKnownSessionsInTheirOrder) {
  Client host(server_.Port()), client(server_.Port());
  ASSERT_TRUE(host.Ok() && client.Ok());
  ASSERT_EQ(host.Hello(0x0009000000000001ull, "Alice", 2), 0u);
  ASSERT_EQ(client.Hello(0x0009000000000002ull, "Bob", 3), 0u);
  Bytes create;
  broker::PutU32(&create, broker::kSessionFlagHost);
  broker::PutU32(&create, 3);
  broker::PutU32(&create, 1);
  Bytes first, second;
  ASSERT_EQ(host.Status(broker::kOpCreate, create, &first), 0u);
  ASSERT_EQ(host.Status(broker::kOpCreate, create, &second), 0u);
  ASSERT_EQ(host.Status(broker::kOpJoin, Members(second.data(), {{0x0009000000000001ull, 1}})), 0u);
  const uint8_t unknown[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  Bytes ids;
  broker::PutU32(&ids, 3);
  broker::PutRaw(&ids, second.data(), 8);
  broker::PutRaw(&ids, unknown, 8);
  broker::PutRaw(&ids, first.data(), 8);  // not in use: found by its id all the same
  Bytes found;
  ASSERT_EQ(client.Status(broker::kOpSearchByIds, ids, &found), 0u);
  // No contexts; the one property is the host's name, "Alice" in UTF-16.
  constexpr size_t kEntry = 8 + 36 + 16 + 16 + 8 + 8 + 10;
  ASSERT_EQ(found.size(), 4 + 2 * kEntry);
  EXPECT_EQ(LoadBE32(found.data()), 2u);
  EXPECT_EQ(std::memcmp(found.data() + 4, second.data(), 8 + 36 + 16), 0);  // id, host, key
  EXPECT_EQ(LoadBE32(found.data() + 4 + 60), 3u);                           // public slots
  EXPECT_EQ(LoadBE32(found.data() + 4 + 64), 1u);                           // private slots
  EXPECT_EQ(LoadBE32(found.data() + 4 + 72), 1u);                           // the private one filled
  EXPECT_EQ(LoadBE32(found.data() + 4 + 80), 1u);
  EXPECT_EQ(LoadBE32(found.data() + 4 + 84), broker::kHostNameProperty);
  EXPECT_EQ(std::memcmp(found.data() + 4 + kEntry, first.data(), 8), 0);
  // A count that does not match the ids sent is refused, never read past.
  Bytes bad;
  broker::PutU32(&bad, 1000);
  broker::PutRaw(&bad, unknown, 8);
  EXPECT_EQ(client.Status(broker::kOpSearchByIds, bad, &found), broker::kBrokerBadRequest);
  EXPECT_EQ(client.Status(broker::kOpSearchByIds, Bytes{0, 0}, &found), broker::kBrokerBadRequest);
}

TEST_F(BrokerTest, AScriptFailsTheNextRequests) {
  Client a(server_.Port());
  ASSERT_EQ(a.Hello(1, "A", 2), 0u);
  ASSERT_EQ(a.Status(broker::kOpScriptFail, Words({2, 0x80155100})), 0u);
  const Bytes search{0, 0, 0, 8};
  // The notices nobody waits for are not counted.
  EXPECT_EQ(a.Status(broker::kOpUserContext, Context(0, 0x800A, 1)), 0u);
  EXPECT_EQ(a.Status(broker::kOpSearch, search), 0x80155100u);
  EXPECT_EQ(a.Status(broker::kOpSearch, search), 0x80155100u);
  EXPECT_EQ(a.Status(broker::kOpSearch, search), 0u);
}

// A script that names a kind of request fails only requests of that kind:
// the others before and between them are answered as usual, and a key's
// QoS data (a notice nobody waits for) is never failed.
TEST_F(BrokerTest, AScriptOfOneKindFailsOnlyThatKind) {
  Client a(server_.Port());
  ASSERT_EQ(a.Hello(1, "A", 2), 0u);
  ASSERT_EQ(a.Status(broker::kOpScriptFail, Words({1, 0x80156204, broker::kOpCreate})), 0u);
  const uint8_t key[8] = {4, 4, 4, 4, 4, 4, 4, 4};
  EXPECT_EQ(a.Status(broker::kOpQosListen, WithId(key, {0, 0})), 0u);
  EXPECT_EQ(a.Status(broker::kOpQosLookup, Words({0})), 0u);
  EXPECT_EQ(a.Status(broker::kOpSearch, Words({8})), 0u);
  const Bytes create = Words({broker::kSessionFlagHost, 1, 1});
  Bytes created;
  EXPECT_EQ(a.Status(broker::kOpCreate, create, &created), 0x80156204u);
  EXPECT_TRUE(created.empty());
  EXPECT_EQ(server_.SessionCount(), 0u);
  // The script is used up: the next create makes its session.
  EXPECT_EQ(a.Status(broker::kOpCreate, create, &created), 0u);
  EXPECT_EQ(server_.SessionCount(), 1u);
}

// A script of the sending client's own requests: two consoles that send
// the scripted kind together, the other's first. The other's requests are
// answered as usual and use up nothing; the scripting client's fail, as
// many as scripted. A script of any client's requests fails whichever
// comes first.
TEST_F(BrokerTest, AScriptOfOnesOwnRequestsFailsOnlyThatClientsAsManyAsScripted) {
  Client a(server_.Port()), b(server_.Port());
  ASSERT_TRUE(a.Ok() && b.Ok());
  ASSERT_EQ(a.Hello(1, "A", 2), 0u);
  ASSERT_EQ(b.Hello(2, "B", 3), 0u);
  const Bytes search = Words({8});
  ASSERT_EQ(
      a.Status(broker::kOpScriptFail, Words({2, 0x80155100, broker::kOpSearch, broker::kScriptOwnClient})),
      0u);
  EXPECT_EQ(b.Status(broker::kOpSearch, search), 0u);
  EXPECT_EQ(b.Status(broker::kOpSearch, search), 0u);
  EXPECT_EQ(a.Status(broker::kOpSearch, search), 0x80155100u);
  EXPECT_EQ(b.Status(broker::kOpSearch, search), 0u);
  EXPECT_EQ(a.Status(broker::kOpSearch, search), 0x80155100u);
  EXPECT_EQ(a.Status(broker::kOpSearch, search), 0u);
  ASSERT_EQ(
      a.Status(broker::kOpScriptFail, Words({1, 0x80155100, broker::kOpSearch, broker::kScriptAnyClient})),
      0u);
  EXPECT_EQ(b.Status(broker::kOpSearch, search), 0x80155100u);
  EXPECT_EQ(a.Status(broker::kOpSearch, search), 0u);
}

// A script whose body does not parse, or names no kind of request the
// broker has or no client the broker can tell, is refused and scripts
// nothing.
TEST_F(BrokerTest, AMalformedScriptIsRefused) {
  Client a(server_.Port());
  ASSERT_EQ(a.Hello(1, "A", 2), 0u);
  Bytes cut = Words({1, 0x80155100});
  cut.push_back(0);
  for (const Bytes& body :
       {Words({1}), Words({1, 0x80155100, 0x10000}), cut, Words({1, 0x80155100, broker::kOpSearch, 2}),
        Words({1, 0x80155100, broker::kOpSearch, broker::kScriptOwnClient, 0})}) {
    EXPECT_EQ(a.Status(broker::kOpScriptFail, body), broker::kBrokerBadRequest);
    EXPECT_EQ(a.Status(broker::kOpSearch, Words({8})), 0u);
  }
}

TEST_F(BrokerTest, AHeldRequestIsNeverAnswered) {
  Client a(server_.Port());
  ASSERT_EQ(a.Hello(1, "A", 2), 0u);
  ASSERT_EQ(a.Status(broker::kOpScriptHold, Bytes{0, 0, 0, 1}), 0u);
  const Bytes search{0, 0, 0, 8};
  ASSERT_TRUE(a.SendFrame({broker::kOpSearch, 500, search}));
  // The next request's answer is the first to come.
  Bytes found;
  EXPECT_EQ(a.Status(broker::kOpSearch, search, &found), 0u);
  EXPECT_EQ(found, (Bytes{0, 0, 0, 0}));
}

TEST_F(BrokerTest, QosReplyDataIsAnsweredByKeyId) {
  Client host(server_.Port()), client(server_.Port());
  ASSERT_EQ(host.Hello(1, "A", 2), 0u);
  ASSERT_EQ(client.Hello(2, "B", 3), 0u);
  const uint8_t key[8] = {5, 5, 5, 5, 5, 5, 5, 5};
  Bytes listen = WithId(key, {0, 3});
  listen.insert(listen.end(), {7, 8, 9});
  ASSERT_EQ(host.Status(broker::kOpQosListen, listen), 0u);
  const uint8_t other[8] = {6, 6, 6, 6, 6, 6, 6, 6};
  Bytes lookup;
  broker::PutU32(&lookup, 2);
  broker::PutRaw(&lookup, key, 8);
  broker::PutRaw(&lookup, other, 8);
  Bytes answer;
  ASSERT_EQ(client.Status(broker::kOpQosLookup, lookup, &answer), 0u);
  ASSERT_EQ(answer, (Bytes{0, 0, 0, 2, 0x0B, 0, 0, 0, 3, 7, 8, 9, 0x01, 0, 0, 0, 0}));
  ASSERT_EQ(host.Status(broker::kOpQosListen, WithId(key, {1, 0})), 0u);  // released
  ASSERT_EQ(client.Status(broker::kOpQosLookup, lookup, &answer), 0u);
  EXPECT_EQ(answer[4], 0x01);
}

TEST_F(BrokerTest, AClientThatGoesAwayEndsItsSessionsAndMemberships) {
  auto host = std::make_unique<Client>(server_.Port());
  Client client(server_.Port());
  ASSERT_EQ(host->Hello(1, "A", 2), 0u);
  ASSERT_EQ(client.Hello(2, "B", 3), 0u);
  Bytes create, created;
  broker::PutU32(&create, 1);
  broker::PutU32(&create, 2);
  broker::PutU32(&create, 0);
  ASSERT_EQ(host->Status(broker::kOpCreate, create, &created), 0u);
  Bytes mine;
  broker::PutU32(&mine, 1);
  broker::PutU32(&mine, 2);
  broker::PutU32(&mine, 0);
  Bytes clientSession;
  ASSERT_EQ(client.Status(broker::kOpCreate, mine, &clientSession), 0u);
  ASSERT_EQ(host->Status(broker::kOpJoin, Members(clientSession.data(), {{1, 0}})), 0u);
  EXPECT_EQ(server_.SessionCount(), 2u);
  host.reset();  // the connection closes
  for (int i = 0; i < 100 && server_.SessionCount() != 1; ++i) usleep(10000);
  EXPECT_EQ(server_.SessionCount(), 1u);
  EXPECT_NE(server_.Dump().find("slots 0/2"), std::string::npos);  // its membership went too
  // A broken stream ends the connection as well: the reply never comes.
  const uint8_t garbage[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
  client.SendRaw(garbage, sizeof garbage);
  EXPECT_TRUE(client.Call(broker::kOpEnd, Bytes(8, 0)).empty());
  for (int i = 0; i < 100 && server_.SessionCount() != 0; ++i) usleep(10000);
  EXPECT_EQ(server_.SessionCount(), 0u);
  EXPECT_EQ(server_.Dump().find("session"), std::string::npos);
}

// A host's session in use: created by user 0 of `host` with two public
// slots, its own member in one. Its id.
Bytes HostedSession(Client* host, uint64_t xuid) {
  Bytes create, created;
  broker::PutU32(&create, broker::kSessionFlagHost);
  broker::PutU32(&create, 2);
  broker::PutU32(&create, 0);
  broker::PutU32(&create, 0);  // the creating user
  EXPECT_EQ(host->Status(broker::kOpCreate, create, &created), 0u);
  created.resize(8);
  EXPECT_EQ(host->Status(broker::kOpJoin, Members(created.data(), {{xuid, 0}})), 0u);
  return created;
}

// The guest's part of a hosted session, as a joining console and its host
// make it: the guest's create of the id (its own copy, a hold), its own
// player's join, and the host's join of that player (taking it in).
void TakePart(Client* host, Client* guest, const Bytes& session, uint64_t xuid) {
  Bytes create = Words({0, 2, 0});
  create.insert(create.end(), session.begin(), session.begin() + 8);
  EXPECT_EQ(guest->Status(broker::kOpCreate, create), 0u);
  EXPECT_EQ(guest->Status(broker::kOpJoin, Members(session.data(), {{xuid, 0}})), 0u);
  EXPECT_EQ(host->Status(broker::kOpJoin, Members(session.data(), {{xuid, 0}})), 0u);
}

// Each console lets the session go (its delete): the match's statistics
// are committed as the last one does.
void EndSession(std::initializer_list<Client*> consoles, const Bytes& session) {
  for (Client* c : consoles) EXPECT_EQ(c->Status(broker::kOpDelete, WithId(session.data())), 0u);
}

// A search of at most `most` sessions with these filters.
Bytes Filters(uint32_t most, std::initializer_list<std::pair<uint32_t, uint32_t>> contexts,
              std::initializer_list<std::pair<uint32_t, Bytes>> properties) {
  Bytes b;
  broker::PutU32(&b, most);
  broker::PutU32(&b, uint32_t(contexts.size()));
  for (const auto& [id, value] : contexts) {
    broker::PutU32(&b, id);
    broker::PutU32(&b, value);
  }
  broker::PutU32(&b, uint32_t(properties.size()));
  for (const auto& [id, value] : properties) {
    broker::PutU32(&b, id);
    broker::PutU32(&b, uint32_t(value.size()));
    b.insert(b.end(), value.begin(), value.end());
  }
  return b;
}

TEST_F(BrokerTest, AFilterSearchFindsTheSessionsWhoseHostUserHasEveryFilter) {
  Client host(server_.Port()), other(server_.Port()), client(server_.Port());
  ASSERT_EQ(host.Hello(1, "A", 2), 0u);
  ASSERT_EQ(other.Hello(3, "C", 4), 0u);
  ASSERT_EQ(client.Hello(2, "B", 3), 0u);
  const Bytes name{0, 'G', 0, 'o'};
  ASSERT_EQ(host.Status(broker::kOpUserContext, Context(0, 0x800A, 1)), 0u);
  ASSERT_EQ(host.Status(broker::kOpUserContext, Context(0, 0x800B, 7)), 0u);
  ASSERT_EQ(host.Status(broker::kOpUserContext, Context(0, 0x800B, 0)), 0u);  // set again: replaced
  ASSERT_EQ(host.Status(broker::kOpUserProperty, Property(0, 0x40008109, name)), 0u);
  ASSERT_EQ(other.Status(broker::kOpUserContext, Context(0, 0x800A, 2)), 0u);
  const Bytes hosted = HostedSession(&host, 1);
  HostedSession(&other, 3);
  struct Case {
    const char* what;
    Bytes search;
    uint32_t found;
  } cases[] = {
      {"no filters", Bytes{0, 0, 0, 8}, 2},
      {"both contexts", Filters(8, {{0x800A, 1}, {0x800B, 0}}, {}), 1},
      {"contexts and the name", Filters(8, {{0x800A, 1}}, {{0x40008109, name}}), 1},
      {"another context value", Filters(8, {{0x800A, 1}, {0x800B, 1}}, {}), 0},
      {"another name", Filters(8, {}, {{0x40008109, Bytes{0, 'G'}}}), 0},
      {"a context nobody has", Filters(8, {{0x800C, 0}}, {}), 0},
      {"the other's context", Filters(8, {{0x800A, 2}}, {}), 1},
      {"at most one", Filters(1, {}, {}), 1},
  };
  for (const Case& c : cases) {
    Bytes found;
    ASSERT_EQ(client.Status(broker::kOpSearch, c.search, &found), 0u) << c.what;
    EXPECT_EQ(LoadBE32(found.data()), c.found) << c.what;
  }
  // The entry carries the host user's contexts and properties.
  Bytes found;
  ASSERT_EQ(client.Status(broker::kOpSearch, Filters(8, {{0x800A, 1}}, {}), &found), 0u);
  ASSERT_EQ(LoadBE32(found.data()), 1u);
  const uint8_t* e = found.data() + 4;
  EXPECT_EQ(std::memcmp(e, hosted.data(), 8), 0);
  EXPECT_EQ(LoadBE32(e + 76), 2u);  // contexts
  EXPECT_EQ(LoadBE32(e + 80), 0x800Au);
  EXPECT_EQ(LoadBE32(e + 84), 1u);
  EXPECT_EQ(LoadBE32(e + 88), 0x800Bu);
  EXPECT_EQ(LoadBE32(e + 92), 0u);
  EXPECT_EQ(LoadBE32(e + 96), 1u);  // properties
  EXPECT_EQ(LoadBE32(e + 100), 0x40008109u);
  EXPECT_EQ(LoadBE32(e + 104), 4u);
  EXPECT_EQ(Bytes(e + 108, e + 112), name);
  EXPECT_EQ(found.size(), 4u + 112u);
  // Malformed filters and values are refused, never read past.
  Bytes tooMany = Filters(8, {}, {});
  StoreBE32(tooMany.data() + 4, 1000);
  EXPECT_EQ(client.Status(broker::kOpSearch, tooMany), broker::kBrokerBadRequest);
  Bytes cut = Filters(8, {}, {{0x40008109, name}});
  cut.resize(cut.size() - 1);
  EXPECT_EQ(client.Status(broker::kOpSearch, cut), broker::kBrokerBadRequest);
  EXPECT_EQ(host.Status(broker::kOpUserContext, Context(4, 0x800A, 1)), broker::kBrokerBadRequest);
  EXPECT_EQ(host.Status(broker::kOpUserProperty, Property(0, 1, Bytes(broker::kBrokerMostValueBytes + 1))),
            broker::kBrokerBadRequest);
}

TEST_F(BrokerTest, StatisticsAreKeptPerViewAndUser) {
  Client host(server_.Port()), client(server_.Port());
  ASSERT_EQ(host.Hello(1, "Alice", 2), 0u);
  ASSERT_EQ(client.Hello(2, "Bob", 3), 0u);
  const Bytes session = HostedSession(&host, 1);
  TakePart(&host, &client, session, 2);
  const uint8_t unknown[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  EXPECT_EQ(client.Status(broker::kOpStatsWrite, StatsWrite(Bytes(unknown, unknown + 8), 2, 5, {})),
            broker::kBrokerUnknownSession);
  ASSERT_EQ(host.Status(broker::kOpStatsWrite,
                        StatsWrite(session, 1, 5, {{1, 1, {0, 0, 0, 3}}, {2, 1, {0, 0, 0, 9}}})),
            0u);
  ASSERT_EQ(client.Status(broker::kOpStatsWrite, StatsWrite(session, 2, 5, {{1, 1, {0, 0, 0, 4}}})), 0u);
  ASSERT_EQ(host.Status(broker::kOpStatsWrite, StatsWrite(session, 1, 5, {{1, 1, {0, 0, 0, 6}}})),
            0u);  // replaced
  ASSERT_EQ(host.Status(broker::kOpStatsWrite, StatsWrite(session, 1, 6, {{1, 1, {0, 0, 0, 1}}})), 0u);
  // Nothing shows while the session lasts: its writes are kept, whole,
  // when it goes.
  Bytes rows;
  ASSERT_EQ(client.Status(broker::kOpStatsRead, StatsRead(5, {1}, {1}), &rows), 0u);
  EXPECT_EQ(LoadBE32(rows.data()), 0u);
  EXPECT_EQ(LoadBE32(rows.data() + 8 + 8), 0u);  // no rank: no row
  EndSession({&host, &client}, session);
  ASSERT_EQ(client.Status(broker::kOpStatsRead, StatsRead(5, {1}, {1, 77}), &rows), 0u);
  Bytes expected;
  broker::PutU32(&expected, 2);  // rows of the view
  broker::PutU32(&expected, 2);  // asked for
  broker::PutU64(&expected, 1);
  broker::PutU32(&expected, 1);  // ranked first: written first
  broker::PutU8(&expected, 5);
  broker::PutRaw(&expected, reinterpret_cast<const uint8_t*>("Alice"), 5);
  broker::PutU32(&expected, 1);  // only the column asked for
  for (uint8_t b : {0, 1, 1}) broker::PutU8(&expected, b);
  broker::PutU32(&expected, 4);
  for (uint8_t b : {0, 0, 0, 6}) broker::PutU8(&expected, b);
  broker::PutU64(&expected, 77);  // no row: rank 0, no name, no columns
  broker::PutU32(&expected, 0);
  broker::PutU8(&expected, 0);
  broker::PutU32(&expected, 0);
  EXPECT_EQ(rows, expected);
  ASSERT_EQ(client.Status(broker::kOpStatsRead, StatsRead(5, {1, 2}, {2}), &rows), 0u);
  EXPECT_EQ(LoadBE32(rows.data() + 8 + 8), 2u);  // Bob second
  // Enumerations: from a rank on, and around a user (a third player, who
  // writes its row in a session of its own).
  Client third(server_.Port());
  ASSERT_EQ(third.Hello(3, "Carol", 4), 0u);
  const Bytes own = HostedSession(&third, 3);
  ASSERT_EQ(third.Status(broker::kOpStatsWrite, StatsWrite(own, 3, 5, {{1, 1, {0, 0, 0, 1}}})), 0u);
  EndSession({&third}, own);
  auto window = [&](uint8_t aroundUser, uint64_t from, uint32_t count) {
    Bytes b;
    broker::PutU32(&b, 5);
    broker::PutU32(&b, 0);  // no columns
    broker::PutU8(&b, aroundUser);
    broker::PutU64(&b, from);
    broker::PutU32(&b, count);
    Bytes answer;
    EXPECT_EQ(client.Status(broker::kOpStatsEnumerate, b, &answer), 0u);
    std::vector<std::pair<uint64_t, uint32_t>> users;  // user, rank
    for (size_t at = 8, i = 0; i < LoadBE32(answer.data() + 4); ++i) {
      users.emplace_back(LoadBE64(answer.data() + at), LoadBE32(answer.data() + at + 8));
      at += 8 + 4 + 1 + answer[at + 12] + 4;  // no columns asked for
    }
    EXPECT_EQ(LoadBE32(answer.data()), 3u);
    return users;
  };
  using Ranked = std::vector<std::pair<uint64_t, uint32_t>>;
  EXPECT_EQ(window(0, 2, 5), (Ranked{{2, 2}, {3, 3}}));
  EXPECT_EQ(window(0, 1, 1), (Ranked{{1, 1}}));
  EXPECT_EQ(window(0, 9, 2), Ranked{});
  EXPECT_EQ(window(1, 3, 2), (Ranked{{2, 2}, {3, 3}}));
  EXPECT_EQ(window(1, 77, 2), (Ranked{{1, 1}, {2, 2}}));  // an unknown user: from the top
  Bytes noCount;
  broker::PutU32(&noCount, 5);
  broker::PutU32(&noCount, 0);
  broker::PutU8(&noCount, 0);
  broker::PutU64(&noCount, 1);
  broker::PutU32(&noCount, 0);
  EXPECT_EQ(client.Status(broker::kOpStatsEnumerate, noCount), broker::kBrokerBadRequest);
  // Malformed bodies are refused.
  Bytes cut = StatsWrite(session, 1, 5, {{1, 1, {0, 0, 0, 3}}});
  cut.pop_back();
  EXPECT_EQ(host.Status(broker::kOpStatsWrite, cut), broker::kBrokerBadRequest);
  Bytes read = StatsRead(5, {1}, {1});
  read.push_back(0);
  EXPECT_EQ(client.Status(broker::kOpStatsRead, read), broker::kBrokerBadRequest);
}

// Each session writes its increments of the players' rows: an integer
// column adds what every session wrote, a session's own later write of it
// replaces its earlier part (a match counts once however often its player's
// console writes), and any other column is replaced.
TEST_F(BrokerTest, IntegerStatisticsAddUpOncePerSession) {
  Client host(server_.Port()), client(server_.Port());
  ASSERT_EQ(host.Hello(1, "Alice", 2), 0u);
  ASSERT_EQ(client.Hello(2, "Bob", 3), 0u);
  const auto column = [](uint16_t id, uint8_t type, uint64_t value) {
    Bytes b;
    if (type == 2) {
      broker::PutU64(&b, value);
    } else {
      broker::PutU32(&b, uint32_t(value));
    }
    return std::tuple<uint16_t, uint8_t, Bytes>{id, type, b};
  };
  const Bytes first = HostedSession(&host, 1), second = HostedSession(&host, 1);
  TakePart(&host, &client, first, 2);
  TakePart(&host, &client, second, 2);
  // The first match: both consoles write Bob's row of one win, a 64-bit
  // score and a float (Bob's own console's write is the one kept).
  for (Client* console : {&host, &client})
    ASSERT_EQ(console->Status(
                  broker::kOpStatsWrite,
                  StatsWrite(first, 2, 5, {column(3, 1, 1), column(9, 2, 70), column(4, 5, 0x3f800000)})),
              0u);
  // The second: Bob wins again, then a later write of the same session
  // says two (it replaces that session's part).
  ASSERT_EQ(
      client.Status(broker::kOpStatsWrite, StatsWrite(second, 2, 5, {column(3, 1, 1), column(9, 2, 30)})),
      0u);
  ASSERT_EQ(client.Status(broker::kOpStatsWrite,
                          StatsWrite(second, 2, 5, {column(3, 1, 2), column(4, 5, 0x40000000)})),
            0u);
  EndSession({&host, &client}, first);
  EndSession({&host, &client}, second);
  Bytes rows;
  ASSERT_EQ(client.Status(broker::kOpStatsRead, StatsRead(5, {3, 9, 4}, {2}), &rows), 0u);
  broker::BrokerReader r(rows);
  uint32_t total = 0, asked = 0, rank = 0, columns = 0;
  uint64_t user = 0;
  uint8_t nameLength = 0;
  ASSERT_TRUE(r.U32(&total) && r.U32(&asked) && r.U64(&user) && r.U32(&rank) && r.U8(&nameLength));
  std::string name(nameLength, '\0');
  r.Raw(reinterpret_cast<uint8_t*>(name.data()), nameLength);
  EXPECT_EQ(name, "Bob");
  ASSERT_TRUE(r.U32(&columns));
  ASSERT_EQ(columns, 3u);
  std::map<uint16_t, Bytes> values;
  for (uint32_t c = 0; c < columns; ++c) {
    uint8_t high = 0, low = 0, type = 0;
    uint32_t length = 0;
    ASSERT_TRUE(r.U8(&high) && r.U8(&low) && r.U8(&type) && r.U32(&length));
    Bytes value(length);
    r.Raw(value.data(), length);
    values[uint16_t(high << 8 | low)] = value;
  }
  EXPECT_EQ(LoadBE32(values[3].data()), 3u);           // 1 from the first match, 2 from the second
  EXPECT_EQ(LoadBE64(values[9].data()), 100u);         // 70 + 30
  EXPECT_EQ(LoadBE32(values[4].data()), 0x40000000u);  // replaced
}

// A found session carries its host's name (the hello's) as the platform's
// host-name text, UTF-16BE, after the host user's own properties.
TEST_F(BrokerTest, AFoundSessionNamesItsHost) {
  Client host(server_.Port()), client(server_.Port());
  ASSERT_EQ(host.Hello(1, "Alice", 2), 0u);
  ASSERT_EQ(client.Hello(2, "Bob", 3), 0u);
  const Bytes session = HostedSession(&host, 1);
  Bytes found;
  ASSERT_EQ(client.Status(broker::kOpSearch, Bytes{0, 0, 0, 8}, &found), 0u);
  ASSERT_EQ(LoadBE32(found.data()), 1u);
  EXPECT_EQ(std::memcmp(found.data() + 4, session.data(), 8), 0);
  broker::BrokerReader r(found);
  uint32_t n = 0, contexts = 0, properties = 0, id = 0, length = 0;
  uint8_t skipped[8 + 36 + 16 + 16];
  ASSERT_TRUE(r.U32(&n) && r.Raw(skipped, sizeof skipped) && r.U32(&contexts));
  ASSERT_EQ(contexts, 0u);
  ASSERT_TRUE(r.U32(&properties));
  ASSERT_EQ(properties, 1u);
  ASSERT_TRUE(r.U32(&id) && r.U32(&length));
  EXPECT_EQ(id, broker::kHostNameProperty);
  Bytes text(length);
  r.Raw(text.data(), length);
  EXPECT_EQ(text, (Bytes{0, 'A', 0, 'l', 0, 'i', 0, 'c', 0, 'e'}));
  EXPECT_EQ(r.Left(), 0u);
}

// The host deletes its session while the other console still holds it
// (the two end a match at their own pace): the other's statistics writes
// are still taken and read back, nobody's search offers the session any
// more, and the session goes with the other's own delete.
TEST_F(BrokerTest, AHostsDeleteLeavesTheSessionToAMemberStillInIt) {
  Client host(server_.Port()), client(server_.Port()), third(server_.Port());
  ASSERT_TRUE(host.Ok() && client.Ok() && third.Ok());
  ASSERT_EQ(host.Hello(1, "Alice", 2), 0u);
  ASSERT_EQ(client.Hello(2, "Bob", 3), 0u);
  ASSERT_EQ(third.Hello(3, "Carol", 4), 0u);
  const Bytes session = HostedSession(&host, 1);
  Bytes mine = Words({0, 2, 0});
  mine.insert(mine.end(), session.begin(), session.end());
  TakePart(&host, &client, session, 2);
  Bytes found;
  ASSERT_EQ(third.Status(broker::kOpSearch, Words({8}), &found), 0u);
  ASSERT_EQ(LoadBE32(found.data()), 1u);
  ASSERT_EQ(host.Status(broker::kOpStatsWrite, StatsWrite(session, 1, 5, {{1, 1, {0, 0, 0, 3}}})), 0u);
  ASSERT_EQ(host.Status(broker::kOpLeave, Members(session.data(), {{1, 0}})), 0u);
  ASSERT_EQ(host.Status(broker::kOpDelete, WithId(session.data())), 0u);
  EXPECT_EQ(server_.SessionCount(), 1u);
  EXPECT_EQ(client.Status(broker::kOpStatsWrite, StatsWrite(session, 2, 5, {{1, 1, {0, 0, 0, 4}}})), 0u);
  EXPECT_EQ(client.Status(broker::kOpEnd, WithId(session.data())), 0u);
  // Nobody hosts it now: no search offers it, though one still plays in it,
  // and a newcomer can neither find it by its id nor take a handle on it;
  // the member still finds it.
  Bytes byId = Words({1});
  byId.insert(byId.end(), session.begin(), session.end());
  for (Client* searcher : {&third, &host}) {
    ASSERT_EQ(searcher->Status(broker::kOpSearch, Words({8}), &found), 0u);
    EXPECT_EQ(LoadBE32(found.data()), 0u);
    ASSERT_EQ(searcher->Status(broker::kOpSearchByIds, byId, &found), 0u);
    EXPECT_EQ(LoadBE32(found.data()), 0u);
  }
  ASSERT_EQ(client.Status(broker::kOpSearchByIds, byId, &found), 0u);
  EXPECT_EQ(LoadBE32(found.data()), 1u);
  EXPECT_EQ(third.Status(broker::kOpCreate, mine), broker::kBrokerUnknownSession);
  // A second delete of the host's changes nothing; the member's ends it.
  EXPECT_EQ(host.Status(broker::kOpDelete, WithId(session.data())), 0u);
  EXPECT_EQ(server_.SessionCount(), 1u);
  EXPECT_EQ(client.Status(broker::kOpDelete, WithId(session.data())), 0u);
  EXPECT_EQ(server_.SessionCount(), 0u);
  EXPECT_EQ(client.Status(broker::kOpStatsWrite, StatsWrite(session, 2, 5, {{1, 1, {0, 0, 0, 5}}})),
            broker::kBrokerUnknownSession);
  // The session's writes, the host's and the member's after the host's
  // delete, kept together as it went.
  Bytes rows;
  ASSERT_EQ(third.Status(broker::kOpStatsRead, StatsRead(5, {1}, {2}), &rows), 0u);
  ASSERT_GE(rows.size(), 20u);
  EXPECT_EQ(LoadBE32(rows.data()), 2u);                    // both rows of the view
  EXPECT_EQ(LoadBE64(rows.data() + 8), 2u);                // Bob's
  EXPECT_EQ(LoadBE32(rows.data() + 16), 2u);               // ranked second
  EXPECT_EQ(LoadBE32(rows.data() + rows.size() - 4), 4u);  // the value the member wrote
}

// A member's hold goes with its connection too: the session of a host that
// deleted it ends once the member's console goes away.
TEST_F(BrokerTest, AMembersHoldGoesWithItsConnection) {
  Client host(server_.Port());
  auto client = std::make_unique<Client>(server_.Port());
  ASSERT_EQ(host.Hello(1, "Alice", 2), 0u);
  ASSERT_EQ(client->Hello(2, "Bob", 3), 0u);
  const Bytes session = HostedSession(&host, 1);
  Bytes mine = Words({0, 2, 0});
  mine.insert(mine.end(), session.begin(), session.end());
  ASSERT_EQ(client->Status(broker::kOpCreate, mine), 0u);
  ASSERT_EQ(host.Status(broker::kOpDelete, WithId(session.data())), 0u);
  EXPECT_EQ(server_.SessionCount(), 1u);
  client.reset();  // the connection closes
  for (int i = 0; i < 100 && server_.SessionCount() != 0; ++i) usleep(10000);
  EXPECT_EQ(server_.SessionCount(), 0u);
  EXPECT_EQ(server_.Dump().find("session"), std::string::npos) << server_.Dump();
}

// Each console changes only what is its own. The guest's leave of the
// host and of itself takes the guest out alone: the host stays, the session
// stays listed, and the guest joins again. A third client that searched
// (and so holds the key) can take no one out, change, start, end or take
// over the session, publish its reply data or write its statistics; each
// refusal is named.
TEST_F(BrokerTest, AConsoleChangesOnlyWhatIsItsOwn) {
  Client host(server_.Port()), guest(server_.Port()), third(server_.Port());
  ASSERT_EQ(host.Hello(1, "A", 2), 0u);
  ASSERT_EQ(guest.Hello(2, "B", 3), 0u);
  ASSERT_EQ(third.Hello(3, "C", 4), 0u);
  const Bytes session = HostedSession(&host, 1);
  TakePart(&host, &guest, session, 2);
  const uint8_t* id = session.data();
  auto listedFills = [&] {
    Bytes found;
    EXPECT_EQ(third.Status(broker::kOpSearch, Words({8}), &found), 0u);
    return found.size() >= 4 + 76 && LoadBE32(found.data()) == 1 ? LoadBE32(found.data() + 4 + 68) : 0u;
  };
  ASSERT_EQ(listedFills(), 2u);
  Bytes stats = WithId(id);
  broker::PutU64(&stats, 1);
  broker::PutU32(&stats, 0);
  Bytes qos = WithId(id, {0, 2});
  qos.push_back(1);
  qos.push_back(2);
  const struct {
    const char* what;
    uint16_t op;
    Bytes body;
  } refused[] = {
      {"a leave of the host", broker::kOpLeave, Members(id, {{1, 0}})},
      {"a join of another player", broker::kOpJoin, Members(id, {{9, 0}})},
      {"a modify", broker::kOpModify, WithId(id, {0, 4, 0})},
      {"a take-over", broker::kOpModify, WithId(id, {broker::kSessionFlagHost, 2, 0})},
      {"a start", broker::kOpStart, WithId(id)},
      {"a host change", broker::kOpHostChange, WithId(id)},
      {"reply data", broker::kOpQosListen, qos},
      {"statistics of the host", broker::kOpStatsWrite, stats},
  };
  const std::string before = server_.Dump();
  for (const auto& r : refused) EXPECT_EQ(third.Status(r.op, r.body), broker::kBrokerNotHost) << r.what;
  EXPECT_EQ(server_.Dump(), before);
  // The guest, which holds the session, may not take the host over either.
  EXPECT_EQ(guest.Status(broker::kOpHostChange, WithId(id)), broker::kBrokerNotHost);
  // Its leave of the host is its own copy's; of itself, the session's.
  EXPECT_EQ(guest.Status(broker::kOpLeave, Members(id, {{1, 0}})), 0u);
  EXPECT_EQ(listedFills(), 2u);
  EXPECT_EQ(guest.Status(broker::kOpLeave, Members(id, {{2, 0}})), 0u);
  EXPECT_EQ(listedFills(), 1u);
  // Its own join again asks for the slot; the host's join fills it.
  EXPECT_EQ(guest.Status(broker::kOpJoin, Members(id, {{2, 0}})), 0u);
  EXPECT_EQ(listedFills(), 1u);
  EXPECT_EQ(host.Status(broker::kOpJoin, Members(id, {{2, 0}})), 0u);
  EXPECT_EQ(listedFills(), 2u);
}

// A stranger that joins its own player into a listed session's open slot
// fills nothing: the slot stays the guest's to take, and the stranger is
// a console on its way in until the host takes it in.
TEST_F(BrokerTest, AStrangersOwnJoinKeepsNoSlotFromTheGuest) {
  Client host(server_.Port()), guest(server_.Port()), stranger(server_.Port());
  ASSERT_EQ(host.Hello(1, "A", 2), 0u);
  ASSERT_EQ(guest.Hello(2, "B", 3), 0u);
  ASSERT_EQ(stranger.Hello(3, "C", 4), 0u);
  Bytes create = Words({broker::kSessionFlagHost, 2, 0});
  Bytes session;
  ASSERT_EQ(host.Status(broker::kOpCreate, create, &session), 0u);
  ASSERT_EQ(host.Status(broker::kOpJoin, Members(session.data(), {{1, 0}})), 0u);
  Bytes copy = Words({0, 2, 0});
  copy.insert(copy.end(), session.begin(), session.begin() + 8);
  ASSERT_EQ(stranger.Status(broker::kOpCreate, copy), 0u);
  EXPECT_EQ(stranger.Status(broker::kOpJoin, Members(session.data(), {{3, 0}})), 0u);
  TakePart(&host, &guest, session, 2);
  Bytes found;
  ASSERT_EQ(stranger.Status(broker::kOpSearch, Words({8}), &found), 0u);
  ASSERT_EQ(LoadBE32(found.data()), 1u);
  EXPECT_EQ(LoadBE32(found.data() + 4 + 68), 2u);  // the host and the guest
  // The session is full now: the host can take the stranger in no more.
  EXPECT_EQ(host.Status(broker::kOpJoin, Members(session.data(), {{3, 0}})), broker::kBrokerSessionFull);
}

TEST_F(BrokerTest, PresenceAndTheConnectedConsolesAreAnswered) {
  Client host(server_.Port()), client(server_.Port());
  ASSERT_EQ(host.Hello(1, "A", 2), 0u);
  ASSERT_EQ(client.Hello(2, "B", 3), 0u);
  const Bytes session = HostedSession(&host, 1);
  Bytes ask;
  broker::PutU32(&ask, 3);
  for (uint64_t id : {1ull, 2ull, 99ull}) broker::PutU64(&ask, id);
  Bytes presence;
  ASSERT_EQ(client.Status(broker::kOpPresence, ask, &presence), 0u);
  Bytes expected;
  broker::PutU32(&expected, 3);
  broker::PutU64(&expected, 1);
  broker::PutU8(&expected, 1);
  broker::PutRaw(&expected, session.data(), 8);
  broker::PutU64(&expected, 2);  // online, in no session
  broker::PutU8(&expected, 1);
  broker::PutRaw(&expected, Bytes(8, 0).data(), 8);
  broker::PutU64(&expected, 99);  // unknown
  broker::PutU8(&expected, 0);
  broker::PutRaw(&expected, Bytes(8, 0).data(), 8);
  EXPECT_EQ(presence, expected);
  ask.pop_back();
  EXPECT_EQ(client.Status(broker::kOpPresence, ask), broker::kBrokerBadRequest);
  Bytes consoles;
  ASSERT_EQ(client.Status(broker::kOpInstances, {}, &consoles), 0u);
  // Each: address, block, player, identity and no session shared (the
  // client is in none).
  constexpr size_t kEntry = 4 + 36 + 8 + 32 + 4;
  ASSERT_EQ(consoles.size(), 4u + 2 * kEntry);
  EXPECT_EQ(LoadBE32(consoles.data()), 2u);
  EXPECT_EQ(LoadBE32(consoles.data() + 4), 0x7F000002u);
  EXPECT_EQ(consoles[4 + 4 + 7], 2u);  // its block
  EXPECT_EQ(LoadBE64(consoles.data() + 4 + 40), 1u);
  EXPECT_TRUE(std::equal(consoles.begin() + 4 + 48, consoles.begin() + 4 + 80, host.Identity().begin()));
  EXPECT_EQ(LoadBE32(consoles.data() + 4 + 80), 0u);
  EXPECT_EQ(LoadBE32(consoles.data() + 4 + kEntry), 0x7F000003u);
}

using BrokerInProcessTest = broker_test::InProcessBrokerTest;

TEST_F(BrokerInProcessTest, WithoutTestOperationsTheScriptsAreRefusedNamedAndScriptNothing) {
  ASSERT_EQ(Status(Hello(1, 0x0009000000000001ull, 2)), 0u);
  EXPECT_EQ(Status(broker_.Handle(1, broker::kOpScriptFail, Words({5, 0x80155100}))),
            broker::kBrokerNoTestOperations);
  EXPECT_EQ(Status(broker_.Handle(1, broker::kOpScriptHold, Words({5}))), broker::kBrokerNoTestOperations);
  // Nothing fails or is held.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Status(broker_.Handle(1, broker::kOpSearch, Words({8}))), 0u);
  EXPECT_EQ(LinesWith("refused a request of operation 13 (8 bytes) from client 1: a test operation"), 1u);
  EXPECT_EQ(LinesWith("refused a request of operation 22 (4 bytes) from client 1: a test operation"), 1u);
  // Allowed, they are taken.
  broker_.AllowTestOperations(true);
  EXPECT_EQ(Status(broker_.Handle(1, broker::kOpScriptFail, Words({1, 0x80155100}))), 0u);
  EXPECT_EQ(Status(broker_.Handle(1, broker::kOpSearch, Words({8}))), 0x80155100u);
}

// A client's script of its own requests ends when it goes: a client given
// its number later is not failed.
TEST_F(BrokerInProcessTest, AScriptOfOnesOwnRequestsGoesWithTheClient) {
  broker_.AllowTestOperations(true);
  ASSERT_EQ(Status(Hello(1, 0x0009000000000001ull, 2)), 0u);
  ASSERT_EQ(Status(broker_.Handle(1, broker::kOpScriptFail,
                                  Words({1, 0x80155100, broker::kOpSearch, broker::kScriptOwnClient}))),
            0u);
  broker_.Disconnect(1);
  ASSERT_EQ(Status(Hello(1, 0x0009000000000002ull, 3)), 0u);
  EXPECT_EQ(Status(broker_.Handle(1, broker::kOpSearch, Words({8}))), 0u);
}

// A console is known by where its connection comes from: a console on
// another machine cannot name another address for itself (its peers would
// send there), and the hello's answer tells it that address; on the
// loopback the console's own loopback address holds, so consoles on one
// machine keep apart. Without a connection's address (the broker in
// process) the console's own stands.
TEST_F(BrokerInProcessTest, AConsoleIsKnownByTheAddressItsConnectionComesFrom) {
  struct Case {
    std::optional<uint32_t> seen;
    uint8_t claimedLast;  // 127.0.0.claimedLast, or 10.1.1.1 when 0
    uint32_t known;
  };
  const Case cases[] = {
      {0x0A000205u, 2, 0x0A000205u},  // from 10.0.2.5, claiming 127.0.0.2
      {0x0A000205u, 0, 0x0A000205u},  // from 10.0.2.5, claiming 10.1.1.1
      {0x7F000001u, 3, 0x7F000003u},  // over the loopback, claiming 127.0.0.3
      {0x7F000001u, 0, 0x7F000001u},  // over the loopback, claiming 10.1.1.1
      {std::nullopt, 4, 0x7F000004u},
  };
  uint32_t client = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "client " << client);
    if (c.seen) broker_.Connected(client, *c.seen);
    broker::IdentityKey identity{};
    StoreBE64(identity.data(), 0x0009000000000100ull + client);
    broker_.Authenticate(client, identity);
    const uint32_t claimed = c.claimedLast != 0 ? 0x7F000000u | c.claimedLast : 0x0A010101u;
    Bytes hello;
    broker::PutU64(&hello, 0x0009000000000100ull + client);
    broker::PutU8(&hello, 0);
    broker::PutU32(&hello, claimed);
    uint8_t block[36] = {};
    StoreBE32(block + 4, claimed);
    broker::PutRaw(&hello, block, sizeof block);
    const Bytes answer = broker_.Handle(client, broker::kOpHello, hello);
    ASSERT_EQ(answer.size(), 8u);
    EXPECT_EQ(Status(answer), 0u);
    EXPECT_EQ(LoadBE32(answer.data() + 4), c.known);
    // Its peers find it there, its block carrying the same address.
    const Bytes consoles = broker_.Handle(client, broker::kOpInstances, {});
    bool listed = false;
    for (size_t at = 8; at + 40 <= consoles.size(); at += 40)
      listed = listed ||
               (LoadBE32(consoles.data() + at) == c.known && LoadBE32(consoles.data() + at + 8) == c.known);
    EXPECT_TRUE(listed);
    broker_.Disconnect(client);
    ++client;
  }
}

TEST_F(BrokerInProcessTest, RefusedRequestsAreNamedAFewAtATimeAndCountedWhenTheClientGoes) {
  EXPECT_EQ(Status(broker_.Handle(3, broker::kOpSearch, Words({8}))), broker::kBrokerNoHello);
  EXPECT_EQ(LinesWith("operation 9 (4 bytes) from client 3: no hello came first"), 1u);
  ASSERT_EQ(Status(Hello(3, 0x0009000000000003ull, 4)), 0u);
  EXPECT_EQ(Status(broker_.Handle(3, 99, {})), broker::kBrokerBadRequest);
  EXPECT_EQ(LinesWith("operation 99 (0 bytes) from client 3: an operation the broker does not know"), 1u);
  EXPECT_EQ(Status(broker_.Handle(3, broker::kOpJoin, Bytes{1, 2})), broker::kBrokerBadRequest);
  EXPECT_EQ(LinesWith("operation 4 (2 bytes) from client 3: a body the broker does not take"), 1u);
  for (int i = 0; i < 20; ++i) broker_.Handle(3, broker::kOpCreate, {});
  EXPECT_EQ(LinesWith("refused a request"), size_t(broker::kBrokerNamedRefusals));
  EXPECT_EQ(LinesWith("its further refused requests are counted only"), 1u);
  broker_.Disconnect(3);
  EXPECT_EQ(LinesWith("client 3 went away; 23 of its requests were refused"), 1u);
}

// A console's stream of well-framed requests of random operations and
// bodies beside two consoles in a session: every refused one changes
// nothing, and the consoles' answers and later requests are those of a
// broker that never saw the stream.
TEST_F(BrokerInProcessTest, ARandomStreamOfRequestsLeavesTheOtherConsolesAsTheyWere) {
  constexpr uint64_t kHostXuid = 0x0009000000000011ull, kGuestXuid = 0x0009000000000012ull;
  ASSERT_EQ(Status(Hello(1, kHostXuid, 2)), 0u);
  ASSERT_EQ(Status(Hello(2, kGuestXuid, 3)), 0u);
  ASSERT_EQ(Status(broker_.Handle(1, broker::kOpUserContext, Context(0, 0x800A, 3))), 0u);
  const Bytes created = broker_.Handle(1, broker::kOpCreate, Words({broker::kSessionFlagHost, 2, 0}));
  ASSERT_EQ(Status(created), 0u);
  const uint8_t* id = created.data() + 4;
  ASSERT_EQ(Status(broker_.Handle(1, broker::kOpJoin, Members(id, {{kHostXuid, 0}}))), 0u);
  const Bytes search = Words({8, 1, 0x800A, 3, 0});
  const Bytes found = broker_.Handle(2, broker::kOpSearch, search);
  ASSERT_EQ(Status(found), 0u);
  ASSERT_EQ(LoadBE32(found.data() + 4), 1u);
  const std::string before = broker_.Dump();

  ASSERT_EQ(Status(Hello(3, 0x0009000000000013ull, 4)), 0u);
  std::mt19937 random(93);
  size_t refused = 0, taken = 0;
  for (int i = 0; i < 20000; ++i) {
    const uint16_t op = uint16_t(random() % 30);
    Bytes body(random() % 48);
    for (uint8_t& b : body) b = uint8_t(random());
    // Now and then a body that parses as a count or an id and a count.
    if (body.size() >= 4 && random() % 4 == 0) body[0] = body[1] = body[2] = 0;
    const std::string state = broker_.Dump();
    const uint32_t status = Status(broker_.Handle(3, op, body));
    if (status == broker::kBrokerBadRequest || status == broker::kBrokerNoTestOperations) {
      ++refused;
      ASSERT_EQ(broker_.Dump(), state) << "operation " << op;
    } else {
      taken += status == 0 ? 1 : 0;
    }
  }
  EXPECT_GT(refused, 0u);
  EXPECT_GT(taken, 0u);
  EXPECT_EQ(LinesWith("from client 3"), size_t(broker::kBrokerNamedRefusals));
  broker_.Disconnect(3);
  EXPECT_EQ(broker_.Dump(), before);
  EXPECT_EQ(broker_.Handle(2, broker::kOpSearch, search), found);
  // The consoles' later requests are answered as usual.
  Bytes join = Words({0, 0, 0});
  broker::PutRaw(&join, id, 8);
  EXPECT_EQ(Status(broker_.Handle(2, broker::kOpCreate, join)), 0u);
  EXPECT_EQ(Status(broker_.Handle(1, broker::kOpJoin, Members(id, {{kGuestXuid, 0}}))), 0u);
  EXPECT_EQ(Status(broker_.Handle(1, broker::kOpStart, WithId(id))), 0u);
  EXPECT_EQ(Status(broker_.Handle(1, broker::kOpEnd, WithId(id))), 0u);
  EXPECT_EQ(Status(broker_.Handle(2, broker::kOpDelete, WithId(id))), 0u);
  EXPECT_EQ(Status(broker_.Handle(1, broker::kOpDelete, WithId(id))), 0u);
  EXPECT_EQ(broker_.SessionCount(), 0u);
}

}  // namespace
