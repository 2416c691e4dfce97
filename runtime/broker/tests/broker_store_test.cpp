// The broker's store of statistics: a session's commit keeps every user's
// rows of every view or none of them, a failure in its middle included; and
// the broker commits a session's writes only as the session goes, so a
// broker that stops before keeps none of them.
#include "runtime/broker/broker_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/blob.h"
#include "runtime/broker/session_broker.h"

namespace {

using broker::BrokerStatsColumn;
using broker::BrokerUserWrite;
using broker::BrokerViewWrite;
using broker::Bytes;

Bytes Int32(uint32_t v) {
  Bytes b;
  broker::PutU32(&b, v);
  return b;
}

// A ranked match's writes of two players: a win or a loss in view 1, the
// points in view 2.
std::vector<BrokerUserWrite> MatchOf(uint64_t winner, uint64_t loser) {
  return {{winner, {{1, {{1, 1, Int32(1)}}}, {2, {{7, 1, Int32(10)}}}}},
          {loser, {{1, {{2, 1, Int32(1)}}}, {2, {{7, 1, Int32(0)}}}}}};
}

// The user's column of the view; -1 without a row or that column.
int64_t Column(broker::BrokerStore* store, uint32_t view, uint64_t xuid, uint16_t id) {
  broker::BrokerStatsRow row;
  uint32_t rank = 0;
  if (!store->UserRow(view, xuid, &row, &rank)) return -1;
  for (const BrokerStatsColumn& c : row.columns)
    if (c.id == id && c.value.size() == 4) return LoadBE32(c.value.data());
  return -1;
}

class BrokerStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TEST_TMPDIR");
    path_ = std::string(tmp != nullptr ? tmp : "/tmp/") + "broker_store_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite";
    Remove();
  }
  void TearDown() override { Remove(); }
  void Remove() {
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(path_ + end);
  }
  std::unique_ptr<broker::BrokerStore> Open() {
    std::string error;
    auto store = broker::OpenSqliteStore(path_, &error);
    EXPECT_TRUE(store) << error;
    return store;
  }
  // Runs SQL on the file beside the store (a second connection).
  void Sql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message != nullptr ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
  }
  std::string path_;
};

constexpr uint64_t kStoreAlice = 0x101, kStoreBob = 0x202;

// A commit keeps both players' rows of both views; the same session's
// commit again replaces its part (the match counts once); another session
// adds to it.
TEST_F(BrokerStoreTest, ASessionsCommitKeepsEveryRowAndCountsOnce) {
  auto store = Open();
  ASSERT_TRUE(store);
  std::vector<size_t> told;
  ASSERT_TRUE(store->CommitStats(5, MatchOf(kStoreAlice, kStoreBob), [&](size_t n) { told.push_back(n); }));
  EXPECT_EQ(told, (std::vector<size_t>{1, 2}));
  ASSERT_TRUE(store->CommitStats(5, MatchOf(kStoreAlice, kStoreBob)));
  EXPECT_EQ(Column(store.get(), 1, kStoreAlice, 1), 1);
  EXPECT_EQ(Column(store.get(), 2, kStoreAlice, 7), 10);
  EXPECT_EQ(Column(store.get(), 1, kStoreBob, 2), 1);
  EXPECT_EQ(Column(store.get(), 2, kStoreBob, 7), 0);
  ASSERT_TRUE(store->CommitStats(6, MatchOf(kStoreBob, kStoreAlice)));
  EXPECT_EQ(Column(store.get(), 1, kStoreAlice, 1), 1);
  EXPECT_EQ(Column(store.get(), 1, kStoreAlice, 2), 1);
  EXPECT_EQ(Column(store.get(), 2, kStoreBob, 7), 10);
  EXPECT_EQ(store->ViewRowCount(1), 2u);
}

// A failure in the middle of the commit (the second player's row refused
// by the file, the first's already written) keeps nothing of the session:
// no row of either player in either view; the store takes the next commit.
TEST_F(BrokerStoreTest, AFailureInTheMiddleOfTheCommitKeepsNothing) {
  {
    auto store = Open();
    ASSERT_TRUE(store);
  }
  Sql("CREATE TRIGGER refuse_bob BEFORE INSERT ON stats_rows WHEN NEW.xuid = " + std::to_string(kStoreBob) +
      " BEGIN SELECT RAISE(ABORT, 'no room for this row'); END;");
  auto store = Open();
  ASSERT_TRUE(store);
  std::vector<size_t> told;
  EXPECT_FALSE(store->CommitStats(5, MatchOf(kStoreAlice, kStoreBob), [&](size_t n) { told.push_back(n); }));
  EXPECT_EQ(told, std::vector<size_t>{1});  // Alice's rows were written, Bob's failed
  EXPECT_NE(store->LastError().find("no room for this row"), std::string::npos) << store->LastError();
  for (uint32_t view : {1u, 2u}) EXPECT_EQ(store->ViewRowCount(view), 0u) << view;
  EXPECT_EQ(Column(store.get(), 1, kStoreAlice, 1), -1);
  store.reset();
  // Nothing of it in the file either; once the file takes Bob's rows the
  // session's commit keeps both.
  Sql("DROP TRIGGER refuse_bob;");
  store = Open();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->ViewRowCount(1), 0u);
  ASSERT_TRUE(store->CommitStats(5, MatchOf(kStoreAlice, kStoreBob)));
  EXPECT_EQ(Column(store.get(), 1, kStoreAlice, 1), 1);
  EXPECT_EQ(Column(store.get(), 1, kStoreBob, 2), 1);
}

// The broker stages a session's writes: none shows while the session
// lasts, and a broker that goes before the session does keeps none; the
// session's going (its last holder's delete) commits them all.
TEST_F(BrokerStoreTest, TheBrokerCommitsASessionsWritesAsTheSessionGoes) {
  const auto hello = [](broker::SessionBroker* b, uint32_t client, uint64_t xuid, broker::IdentityKey key) {
    b->Authenticate(client, key);
    Bytes h;
    broker::PutU64(&h, xuid);
    broker::PutU8(&h, 1);
    broker::PutU8(&h, 'x');
    broker::PutU32(&h, 0x7F000002u);
    broker::PutRaw(&h, Bytes(broker::kBrokerAddressBytes).data(), broker::kBrokerAddressBytes);
    return LoadBE32(b->Handle(client, broker::kOpHello, h).data());
  };
  const auto write = [](broker::SessionBroker* b, const Bytes& id, uint64_t xuid, uint32_t view) {
    Bytes w = id;
    broker::PutU64(&w, xuid);
    broker::PutU32(&w, 1);
    broker::PutU32(&w, view);
    broker::PutU32(&w, 1);
    for (uint8_t x : {0, 1, 1}) broker::PutU8(&w, x);
    broker::PutU32(&w, 4);
    broker::PutU32(&w, 1);
    return LoadBE32(b->Handle(1, broker::kOpStatsWrite, w).data());
  };
  const auto session = [](broker::SessionBroker* b) {
    Bytes create;
    for (uint32_t w : {broker::kSessionFlagHost, 2u, 0u, 0u}) broker::PutU32(&create, w);
    const Bytes created = b->Handle(1, broker::kOpCreate, create);
    EXPECT_EQ(LoadBE32(created.data()), 0u);
    return Bytes(created.begin() + 4, created.begin() + 12);
  };
  broker::IdentityKey key{};
  key[0] = 1;
  {
    broker::SessionBroker b(Open());
    ASSERT_EQ(hello(&b, 1, kStoreAlice, key), 0u);
    const Bytes id = session(&b);
    ASSERT_EQ(write(&b, id, kStoreAlice, 1), 0u);
    ASSERT_EQ(write(&b, id, kStoreAlice, 2), 0u);
    EXPECT_EQ(b.Store().ViewRowCount(1), 0u);
  }  // the broker goes with the session still held
  {
    broker::SessionBroker b(Open());
    EXPECT_EQ(b.Store().ViewRowCount(1), 0u);
    EXPECT_EQ(b.Store().ViewRowCount(2), 0u);
    ASSERT_EQ(hello(&b, 1, kStoreAlice, key), 0u);
    const Bytes id = session(&b);
    ASSERT_EQ(write(&b, id, kStoreAlice, 1), 0u);
    ASSERT_EQ(write(&b, id, kStoreAlice, 2), 0u);
    EXPECT_EQ(LoadBE32(b.Handle(1, broker::kOpDelete, id).data()), 0u);
    EXPECT_EQ(Column(&b.Store(), 1, kStoreAlice, 1), 1);
    EXPECT_EQ(Column(&b.Store(), 2, kStoreAlice, 1), 1);
  }
}

}  // namespace
