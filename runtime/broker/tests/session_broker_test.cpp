// The session broker: frames cut from a stream in any pieces and a broken
// stream refused; over TCP on 127.0.0.1, a host's session created with a
// random id and key and found by another client's search once a slot is
// filled, a client's create of that id answered with its identity, a full
// session refused without change, unknown sessions, the modify's refused
// flags, a host's delete, the QoS reply data of a key id, and a client that
// goes away ending its sessions and memberships.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/blob.h"
#include "runtime/broker/broker_server.h"

namespace {

using broker::Bytes;

class Client {
 public:
  explicit Client(uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    ok_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~Client() { Close(); }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  bool ok() const { return ok_; }
  void SendRaw(const uint8_t* bytes, size_t n) { EXPECT_EQ(::send(fd_, bytes, n, 0), ssize_t(n)); }
  // Sends a request and waits for its reply's body.
  Bytes Call(uint16_t op, const Bytes& body) {
    broker::BrokerFrame f{op, ++id_, body};
    const Bytes wire = broker::EncodeFrame(f);
    EXPECT_EQ(::send(fd_, wire.data(), wire.size(), 0), ssize_t(wire.size()));
    broker::BrokerFrame reply;
    for (;;) {
      if (decoder_.Next(&reply) == 1) break;
      uint8_t buffer[4096];
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return {};
      decoder_.Append(buffer, size_t(n));
    }
    EXPECT_EQ(reply.op, op | broker::kBrokerReplyBit);
    EXPECT_EQ(reply.requestId, id_);
    return reply.body;
  }
  uint32_t Status(uint16_t op, const Bytes& body, Bytes* rest = nullptr) {
    const Bytes reply = Call(op, body);
    if (reply.size() < 4) return 0xFFFFFFFFu;
    if (rest != nullptr) rest->assign(reply.begin() + 4, reply.end());
    return LoadBE32(reply.data());
  }
  uint32_t Hello(uint64_t xuid, const std::string& name, uint8_t ipLast) {
    Bytes b;
    broker::PutU64(&b, xuid);
    broker::PutU8(&b, uint8_t(name.size()));
    broker::PutRaw(&b, reinterpret_cast<const uint8_t*>(name.data()), name.size());
    broker::PutU32(&b, 0x7F000000u | ipLast);
    uint8_t block[36] = {};
    block[4] = 127;
    block[7] = ipLast;
    broker::PutRaw(&b, block, sizeof block);
    return Status(broker::kOpHello, b);
  }

 private:
  int fd_ = -1;
  bool ok_ = false;
  uint32_t id_ = 0;
  broker::FrameDecoder decoder_;
};

Bytes WithId(const uint8_t* id, std::initializer_list<uint32_t> words = {}) {
  Bytes b(id, id + 8);
  for (uint32_t w : words) broker::PutU32(&b, w);
  return b;
}

Bytes Members(const uint8_t* id, std::initializer_list<std::pair<uint64_t, uint8_t>> members) {
  Bytes b = WithId(id, {uint32_t(members.size())});
  for (const auto& [xuid, priv] : members) {
    broker::PutU64(&b, xuid);
    broker::PutU8(&b, priv);
  }
  return b;
}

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
  void SetUp() override { ASSERT_TRUE(server_.Start(0)); }
  broker::BrokerServer server_;
};

TEST_F(BrokerTest, AHostsSessionIsFoundJoinedAndDeleted) {
  Client host(server_.Port()), client(server_.Port());
  ASSERT_TRUE(host.ok() && client.ok());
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
  EXPECT_EQ(client.Status(broker::kOpJoin, Members(id, {{0x0009000000000002ull, 1}, {0x55, 0}})),
            broker::kBrokerSessionFull);
  EXPECT_EQ(client.Status(broker::kOpJoin, Members(id, {{0x0009000000000002ull, 1}})), 0u);
  EXPECT_EQ(client.Status(broker::kOpStart, WithId(id)), 0u);
  EXPECT_NE(server_.Dump().find("started"), std::string::npos);
  EXPECT_EQ(client.Status(broker::kOpModify, WithId(id, {0x200 | 0x800, 1, 1})), broker::kBrokerBadRequest);
  EXPECT_EQ(client.Status(broker::kOpEnd, WithId(id)), 0u);
  EXPECT_EQ(client.Status(broker::kOpLeave, Members(id, {{0x0009000000000002ull, 1}})), 0u);
  const uint8_t unknown[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  EXPECT_EQ(client.Status(broker::kOpStart, WithId(unknown)), broker::kBrokerUnknownSession);
  // A client's delete drops only its handle; the host's ends the session.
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
  ASSERT_TRUE(host.ok() && client.ok());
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
  constexpr size_t kEntry = 8 + 36 + 16 + 16;
  ASSERT_EQ(found.size(), 4 + 2 * kEntry);
  EXPECT_EQ(LoadBE32(found.data()), 2u);
  EXPECT_EQ(std::memcmp(found.data() + 4, second.data(), 8 + 36 + 16), 0);  // id, host, key
  EXPECT_EQ(LoadBE32(found.data() + 4 + 60), 3u);                           // public slots
  EXPECT_EQ(LoadBE32(found.data() + 4 + 64), 1u);                           // private slots
  EXPECT_EQ(LoadBE32(found.data() + 4 + 72), 1u);                           // the private one filled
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
  Bytes script;
  broker::PutU32(&script, 2);
  broker::PutU32(&script, 0x80155100);
  ASSERT_EQ(a.Status(broker::kOpScriptFail, script), 0u);
  const Bytes search{0, 0, 0, 8};
  EXPECT_EQ(a.Status(broker::kOpSearch, search), 0x80155100u);
  EXPECT_EQ(a.Status(broker::kOpSearch, search), 0x80155100u);
  EXPECT_EQ(a.Status(broker::kOpSearch, search), 0u);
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

}  // namespace
