// A player's registration released by the broker's operator: the store
// forgets the identity (and only it), the next hello registers the one its
// channel proves and no other key after it; and the clients that never
// prove an identity, closed once the handshake's wait has run out.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "base/blob.h"
#include "runtime/broker/broker_server.h"
#include "runtime/broker/broker_store.h"
#include "runtime/broker/secure_channel.h"
#include "runtime/broker/session_broker.h"
#include "runtime/broker/tests/broker_test_client.h"
#include "runtime/cvar.h"
#include "runtime/runtime_flags.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xsession_broker.h"

namespace {

using broker::Bytes;

constexpr uint64_t kReleasedPlayer = 0x0009000000000101ull, kOtherPlayer = 0x0009000000000202ull;

broker::IdentityKey Key(uint8_t fill) {
  broker::IdentityKey key;
  key.fill(fill);
  return key;
}

// A data file of the test's own, removed at its end.
class BrokerStoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    path_ = std::string(tmp != nullptr && *tmp != '\0' ? tmp : P_tmpdir) + "/broker_forget-" +
            std::to_string(::getpid()) + ".sqlite";
    Remove();
  }
  void TearDown() override { Remove(); }
  void Remove() const {
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path_ + suffix).c_str());
  }
  std::unique_ptr<broker::BrokerStore> Open() const {
    std::string error;
    std::unique_ptr<broker::BrokerStore> store = broker::OpenSqliteStore(path_, &error);
    EXPECT_NE(store, nullptr) << error;
    return store;
  }
  std::string path_;
};

// The release forgets the player's identity and name, kept so in the file;
// the player's standings and every other player stay as they were. A
// player not registered is released as a change of nothing.
TEST_F(BrokerStoreFileTest, AReleasedPlayerLosesItsIdentityAloneAndKeepsItsStandings) {
  {
    std::unique_ptr<broker::BrokerStore> store = Open();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->RegisterPlayer(kReleasedPlayer, Key(0xA1), "Alice"));
    ASSERT_TRUE(store->RegisterPlayer(kOtherPlayer, Key(0xB0), "Bob"));
    const broker::BrokerViewWrite wins{7, {{1, 1, broker_test::Words({3})}}};
    ASSERT_TRUE(store->CommitStats(1, {broker::BrokerUserWrite{kReleasedPlayer, {wins}}}));
    std::optional<broker::IdentityKey> forgotten;
    ASSERT_TRUE(store->ForgetPlayer(kReleasedPlayer, &forgotten)) << store->LastError();
    EXPECT_EQ(forgotten, Key(0xA1));
    ASSERT_TRUE(store->ForgetPlayer(kReleasedPlayer, &forgotten));
    EXPECT_EQ(forgotten, std::nullopt);
    ASSERT_TRUE(store->ForgetPlayer(0x0009000000000999ull, &forgotten));
    EXPECT_EQ(forgotten, std::nullopt);
  }
  std::unique_ptr<broker::BrokerStore> store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->PlayerIdentity(kReleasedPlayer), std::nullopt);
  EXPECT_EQ(store->PlayerName(kReleasedPlayer), "");
  EXPECT_EQ(store->PlayerIdentity(kOtherPlayer), Key(0xB0));
  EXPECT_EQ(store->PlayerName(kOtherPlayer), "Bob");
  broker::BrokerStatsRow row;
  uint32_t rank = 0;
  ASSERT_TRUE(store->UserRow(7, kReleasedPlayer, &row, &rank));
  ASSERT_EQ(row.columns.size(), 1u);
  EXPECT_EQ(row.columns[0].value, broker_test::Words({3}));
  // Registered anew, the player has the new identity.
  ASSERT_TRUE(store->RegisterPlayer(kReleasedPlayer, Key(0xA2), "Alice"));
  EXPECT_EQ(store->PlayerIdentity(kReleasedPlayer), Key(0xA2));
}

class BrokerHelloTest : public broker_test::InProcessBrokerTest {
 protected:
  // The status of the hello of client `client`, whose channel proved `key`.
  uint32_t Hello(uint32_t client, uint64_t xuid, const broker::IdentityKey& key) {
    return Status(InProcessBrokerTest::Hello(client, xuid, 2, key));
  }
};

// A player whose console lost its identity is refused under the new one,
// the refusal named once with the registered identity and the operator's
// release; after the release the next hello registers its identity (named),
// and from then on every other key is refused again, the earlier one too.
TEST_F(BrokerHelloTest, AReleasedPlayerIsTakenByTheNextHelloAndByNoOtherKeyAfterIt) {
  ASSERT_EQ(Hello(1, kReleasedPlayer, Key(0xA1)), 0u);
  EXPECT_EQ(LinesWith("the player 0009000000000101 is registered with the identity " +
                      broker::IdentityText(Key(0xA1).data())),
            1u);
  EXPECT_EQ(Hello(2, kReleasedPlayer, Key(0xA2)), broker::kBrokerNotThatPlayer);
  EXPECT_EQ(LinesWith("registered with the identity " + broker::IdentityText(Key(0xA1).data()) +
                      ", not with " + broker::IdentityText(Key(0xA2).data())),
            1u);
  EXPECT_EQ(LinesWith("--forget_player=0x0009000000000101"), 1u);
  EXPECT_EQ(LinesWith("from client 2"), 1u) << "one line for the refusal";
  // Refused, the client has no hello: its requests are refused as such.
  EXPECT_EQ(LoadBE32(broker_.Handle(2, broker::kOpSearch, broker_test::Words({8})).data()),
            broker::kBrokerNoHello);
  std::optional<broker::IdentityKey> forgotten;
  ASSERT_TRUE(broker_.Store().ForgetPlayer(kReleasedPlayer, &forgotten));
  EXPECT_EQ(Hello(2, kReleasedPlayer, Key(0xA2)), 0u);
  EXPECT_EQ(LinesWith("is registered with the identity " + broker::IdentityText(Key(0xA2).data())), 1u);
  EXPECT_EQ(Hello(3, kReleasedPlayer, Key(0xA3)), broker::kBrokerNotThatPlayer);
  EXPECT_EQ(Hello(4, kReleasedPlayer, Key(0xA1)), broker::kBrokerNotThatPlayer);
  EXPECT_EQ(broker_.Store().PlayerIdentity(kReleasedPlayer), Key(0xA2));
  // The other player was never touched.
  EXPECT_EQ(Hello(5, kOtherPlayer, Key(0xB0)), 0u);
}

// A socket connected to the broker, closed when it goes.
struct RawClient {
  explicit RawClient(uint16_t port) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(0x7F000001u);
    a.sin_port = htons(port);
    connected = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~RawClient() {
    if (fd >= 0) ::close(fd);
  }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;
  void Send(const Bytes& bytes) const {
    EXPECT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
  }
  // True once the broker has closed the connection (what it sent before is
  // read past); false when it is still open at the bound.
  bool ClosedWithin(std::chrono::seconds bound) const {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      uint8_t buffer[512];
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return true;
    }
    return false;
  }
  int fd = -1;
  bool connected = false;
};

// With a short handshake's wait, a client that sends nothing, one that
// sends a part of its hello and one whose hello is answered but that never
// proves its identity are each closed and named; a client that proved its
// identity is not, however long it stays idle, and its requests are
// answered.
TEST(BrokerHandshakeWaitTest, AClientThatNeverProvesItselfIsClosedAndOneThatDidStays) {
  constexpr int kWaitMs = 200;
  broker::BrokerServer server;
  server.SetHandshakeWait(kWaitMs);
  ASSERT_TRUE(server.Start(0));
  broker_test::Client proved(server.Port());
  ASSERT_EQ(proved.Hello(kReleasedPlayer, "Alice", 2), 0u);
  broker::SecureChannel console(true, broker::NewChannelIdentity());
  const Bytes hello = console.Start();
  struct Case {
    const char* name;
    Bytes sent;
  };
  const Case cases[] = {
      {"nothing", {}},
      {"a part of its hello", Bytes(hello.begin(), hello.begin() + 6)},
      {"its hello and never its proof", hello},
  };
  testing::internal::CaptureStderr();
  std::vector<std::unique_ptr<RawClient>> clients;
  for (const Case& c : cases) {
    clients.push_back(std::make_unique<RawClient>(server.Port()));
    ASSERT_TRUE(clients.back()->connected) << c.name;
    if (!c.sent.empty()) clients.back()->Send(c.sent);
  }
  for (size_t i = 0; i < clients.size(); ++i)
    EXPECT_TRUE(clients[i]->ClosedWithin(std::chrono::seconds(60))) << cases[i].name;
  // Well past the wait, the proved client is still served.
  std::this_thread::sleep_for(std::chrono::milliseconds(3 * kWaitMs));
  EXPECT_EQ(proved.Status(broker::kOpSearch, broker_test::Words({8})), 0u);
  server.Stop();
  const std::string errors = testing::internal::GetCapturedStderr();
  size_t named = 0;
  for (size_t at = 0;
       (at = errors.find("proved no identity within the handshake's wait", at)) != std::string::npos; ++at)
    ++named;
  EXPECT_EQ(named, clients.size()) << errors;
}

// The console's side of a refused identity, over a broker whose data file
// has the console's player registered under another key: the hello is
// refused, the console's requests end with that refusal without reaching
// the broker, and once the operator releases the player (on the data file,
// the broker running), the console's next try sends its hello again,
// registers its identity and is served; no restart.
TEST_F(BrokerStoreFileTest, AConsoleRefusedItsIdentityIsServedAtItsNextTryAfterTheRelease) {
  {
    std::unique_ptr<broker::BrokerStore> store = Open();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->RegisterPlayer(kReleasedPlayer, Key(0x77), "Alice"));
  }
  broker::BrokerServer server(Open());
  ASSERT_TRUE(server.Start(0));
  ASSERT_TRUE(zorn::cvar::SetFlagByName("online_xuid", "0x0009000000000101"));
  FLAGS_broker_storage_() = "127.0.0.1:" + std::to_string(server.Port());
  zorn::xapi::ResetBrokerClientForTests();
  // A host's create of a session (handle 7, two public slots).
  auto create = [] {
    uint8_t identity[60] = {};
    const uint32_t info = zorn::xapi::RegisterMessageBlock(identity, 60);
    uint8_t nonce[8] = {};
    const uint32_t nonceBlock = zorn::xapi::RegisterMessageBlock(nonce, 8);
    uint8_t block[28 + 60] = {};
    StoreBE32(block, 7);
    StoreBE32(block + 4, 0x401);
    StoreBE32(block + 12, 2);
    StoreBE32(block + 16, 1);
    StoreBE32(block + 20, info);
    StoreBE32(block + 24, nonceBlock);
    OVERLAPPED o{};
    DWORD status = XMsgStartIORequest(kXmsgUserApp, 0xB0010, &o, block, sizeof block);
    for (int i = 0; i < 5000 && status == ERROR_IO_PENDING; ++i) {
      status = __atomic_load_n(&o.Internal, __ATOMIC_ACQUIRE);
      if (status == ERROR_IO_PENDING) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    zorn::xapi::ReleaseMessageBlock(info);
    zorn::xapi::ReleaseMessageBlock(nonceBlock);
    return status;
  };
  EXPECT_EQ(create(), broker::kBrokerNotThatPlayer);
  EXPECT_TRUE(zorn::xapi::BrokerRefusesIdentity());
  EXPECT_EQ(server.SessionCount(), 0u);
  {
    std::unique_ptr<broker::BrokerStore> operatorsView = Open();
    ASSERT_NE(operatorsView, nullptr);
    std::optional<broker::IdentityKey> forgotten;
    ASSERT_TRUE(operatorsView->ForgetPlayer(kReleasedPlayer, &forgotten));
    EXPECT_EQ(forgotten, Key(0x77));
  }
  EXPECT_EQ(create(), 0u);
  EXPECT_FALSE(zorn::xapi::BrokerRefusesIdentity());
  EXPECT_EQ(server.SessionCount(), 1u);
  zorn::xapi::ResetBrokerClientForTests();
  FLAGS_broker_storage_() = "";
  ASSERT_TRUE(zorn::cvar::SetFlagByName("online_xuid", "0"));
}

}  // namespace
