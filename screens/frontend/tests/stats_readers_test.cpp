// The leaderboard's statistics readers over the real online layer and a
// session broker in the same process: rows other consoles wrote to views 1
// and 2 reach the batch with their positions, players, names and columns;
// the view's row count is the total; the active user's own row and position
// come from the read of its id, a user without a row has none; the slot's
// own row is read once until the readers are reset; a reader asked while a
// read runs answers nothing. The user count the failure notices choose by is
// the console's signed-in users.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "base/blob.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "online/front_end_state.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_layer.h"
#include "online/frontend/tests/layer_online.h"
#include "runtime/broker/broker_server.h"
#include "runtime/broker/tests/broker_test_client.h"
#include "runtime/runtime_flags.h"
#include "runtime/xapi/console_identity.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xsession_broker.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/screens/online_screens.h"

namespace {

using broker::Bytes;

// The player rows' columns: the schema's five fields under their 16-bit
// column ids, the way the platform names them.
uint16_t Column(uint32_t field) { return uint16_t((frontend_data::kPlayerRowFieldIdBase + field) & 0xFFFF); }

Bytes StatsWrite(const Bytes& session, uint64_t xuid, uint32_t view, const int32_t (&columns)[5]) {
  Bytes b = session;
  broker::PutU64(&b, xuid);
  broker::PutU32(&b, 1);
  broker::PutU32(&b, view);
  broker::PutU32(&b, 5);
  for (uint32_t f = 0; f < 5; ++f) {
    broker::PutU8(&b, uint8_t(Column(f) >> 8));
    broker::PutU8(&b, uint8_t(Column(f)));
    broker::PutU8(&b, 1);  // a 32-bit integer
    broker::PutU32(&b, 4);
    broker::PutU32(&b, uint32_t(columns[f]));
  }
  return b;
}

class StatsReadersTest : public ::testing::Test {
 protected:
  StatsReadersTest() : heaps_(size_t(8) << 20, frontend_data::kOnlineHeapCategory, 256) {
    EXPECT_TRUE(server_.Start(0));
    FLAGS_broker_storage_() = "127.0.0.1:" + std::to_string(server_.Port());
    zorn::xapi::ResetBrokerClientForTests();
    zorn::xapi::ResetMiscForTests();
    savedRoot_ = gGameRoot;
    root_ = std::make_unique<GameRoot>();
    gGameRoot = root_.get();
    root_->head.words[RootHeadWord::kActiveUser] = 0;
    XUserGetXUID(0, &me_);
    OnlineLayerCreate();
  }
  ~StatsReadersTest() override {
    OnlineLayerDestroy(1);
    gGameRoot = savedRoot_;
    zorn::xapi::ResetBrokerClientForTests();
    FLAGS_broker_storage_() = "";
    zorn::xapi::ResetMiscForTests();
  }

  void Tick() {
    FrontEndStateFrame(gFrontEndState);
    OnlineServicesTick(gFrontEndState);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  void GoOnline() { online_test::RunLayerUntilOnline(); }
  // Runs the layer until user 0's request ends; 1 succeeded, -1 failed.
  int32_t Settle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      Tick();
      const int32_t r = CallRootEntryForUser(gFrontEndState, 0);
      if (r != 0) return r;
    }
    return 0;
  }
  // Alice's console hosts a session that takes in Bob's console and, when
  // asked, a console of the active user under this console's identity;
  // each writes its own player's rows: Alice's and Bob's to the views, the
  // active user's to view 1. The broker names a row's player while the
  // player's console is there, so the consoles stay; each lets the session
  // go, and a later call writes in a session of its own.
  void WriteRows(bool withOwnRow) {
    if (!alice_) {
      alice_ = std::make_unique<broker_test::Client>(server_.Port());
      bob_ = std::make_unique<broker_test::Client>(server_.Port());
      ASSERT_EQ(alice_->Hello(kAlice, "Alice", 2), 0u);
      ASSERT_EQ(bob_->Hello(kBob, "", 3), 0u);  // Bob never says his name
    }
    if (withOwnRow && !own_) {
      own_ = std::make_unique<broker_test::Client>(server_.Port(), &zorn::xapi::ConsoleIdentity());
      ASSERT_EQ(own_->Hello(me_, "", 4), 0u);
    }
    Bytes create, session;
    broker::PutU32(&create, broker::kSessionFlagHost);
    broker::PutU32(&create, 3);
    broker::PutU32(&create, 0);
    broker::PutU32(&create, 0);
    ASSERT_EQ(alice_->Status(broker::kOpCreate, create, &session), 0u);
    session.resize(8);
    Bytes hold = broker_test::Words({0, 2, 0});
    hold.insert(hold.end(), session.begin(), session.end());
    const auto takeIn = [&](broker_test::Client* console, uint64_t xuid) {
      ASSERT_EQ(console->Status(broker::kOpCreate, hold), 0u);
      Bytes join = session;
      broker::PutU32(&join, 1);
      broker::PutU64(&join, xuid);
      broker::PutU8(&join, 0);
      ASSERT_EQ(alice_->Status(broker::kOpJoin, join), 0u);
    };
    takeIn(bob_.get(), kBob);
    if (withOwnRow) takeIn(own_.get(), me_);
    ASSERT_EQ(alice_->Status(broker::kOpStatsWrite, StatsWrite(session, kAlice, 1, {3, 1, 4, 1, 5})), 0u);
    ASSERT_EQ(bob_->Status(broker::kOpStatsWrite, StatsWrite(session, kBob, 1, {2, 7, 1, 8, 2})), 0u);
    ASSERT_EQ(bob_->Status(broker::kOpStatsWrite, StatsWrite(session, kBob, 2, {9, 0, 0, 0, 6})), 0u);
    if (withOwnRow) {
      ASSERT_EQ(own_->Status(broker::kOpStatsWrite, StatsWrite(session, me_, 1, {1, 2, 3, 4, 5})), 0u);
    }
    // The session's writes are kept, whole, as its last console lets it go.
    for (broker_test::Client* console : {alice_.get(), bob_.get(), withOwnRow ? own_.get() : nullptr})
      if (console != nullptr) {
        ASSERT_EQ(console->Status(broker::kOpDelete, session), 0u);
      }
  }

  static constexpr uint64_t kAlice = 0x0009000000000A01ull;
  static constexpr uint64_t kBob = 0x0009000000000B02ull;
  engine_test::ArenaHeaps heaps_;
  broker::BrokerServer server_;
  std::unique_ptr<broker_test::Client> alice_, bob_, own_;
  std::unique_ptr<GameRoot> root_;
  GameRoot* savedRoot_ = nullptr;
  uint64_t me_ = 0;
};

TEST_F(StatsReadersTest, TheBatchAndTheOwnRowAreTheRowsTheViewHolds) {
  WriteRows(true);
  GoOnline();
  // View 1 is slot 0's.
  ResetStatsReaders();
  StartStatsRead(0);
  EXPECT_EQ(ReadOwnStatsRow(0), 0);  // running: nothing read yet
  ASSERT_EQ(Settle(), 1);
  ASSERT_EQ(ReadOwnStatsRow(0), 1);
  EXPECT_EQ(GetOwnStatsRank(), 3u);  // written third
  RequestStatsRows(0, 1);
  EXPECT_EQ(GetStatsBatchRows(), 0u);
  ASSERT_EQ(Settle(), 1);
  EXPECT_EQ(GetStatsTotalRows(), 3u);
  ASSERT_EQ(GetStatsBatchRows(), 3u);
  struct Expected {
    uint64_t rank, player;
    const char* name;
    int32_t columns[5];
  };
  const Expected rows[] = {{1, kAlice, "Alice", {3, 1, 4, 1, 5}},
                           {2, kBob, "", {2, 7, 1, 8, 2}},  // Bob never said his name
                           {3, me_, nullptr, {1, 2, 3, 4, 5}}};
  for (int32_t i = 0; i < 3; ++i) {
    OnlineStatsRow row;
    ASSERT_EQ(ReadStatsRowAt(i, &row), 1) << i;
    EXPECT_EQ(row.rank, rows[i].rank) << i;
    EXPECT_EQ(row.playerId, rows[i].player) << i;
    if (rows[i].name != nullptr) {
      EXPECT_EQ(std::string(row.name), rows[i].name) << i;
    }
    for (int32_t c = 0; c < 5; ++c) EXPECT_EQ(row.columns[c], rows[i].columns[c]) << i << "/" << c;
  }
  OnlineStatsRow past;
  past.rank = 9;
  EXPECT_EQ(ReadStatsRowAt(3, &past), 0);
  EXPECT_EQ(past.rank, 0u);
  EXPECT_EQ(ReadStatsRowAt(-1, &past), 0);
  OnlineStatsRow own;
  ASSERT_EQ(ReadOwnStatsRowRecord(&own), 1);
  EXPECT_EQ(own.rank, 3u);
  EXPECT_EQ(own.playerId, me_);
  EXPECT_EQ(own.columns[4], 5);

  // View 2 (slot 1): only Bob's row; the active user has none there.
  StartStatsRead(1);
  ASSERT_EQ(Settle(), 1);
  EXPECT_EQ(ReadOwnStatsRow(1), 0);
  EXPECT_EQ(GetOwnStatsRank(), 0u);
  EXPECT_EQ(ReadOwnStatsRowRecord(&own), 0);
  RequestStatsRows(1, 1);
  ASSERT_EQ(Settle(), 1);
  EXPECT_EQ(GetStatsTotalRows(), 1u);
  ASSERT_EQ(GetStatsBatchRows(), 1u);
  OnlineStatsRow bob;
  ASSERT_EQ(ReadStatsRowAt(0, &bob), 1);
  EXPECT_EQ(bob.playerId, kBob);
  EXPECT_EQ(bob.columns[0], 9);
  EXPECT_EQ(bob.columns[4], 6);
}

TEST_F(StatsReadersTest, TheOwnRowIsReadOnceUntilTheReadersAreReset) {
  WriteRows(false);
  GoOnline();
  ResetStatsReaders();
  StartStatsRead(0);
  ASSERT_EQ(Settle(), 1);
  EXPECT_EQ(ReadOwnStatsRow(0), 0);  // no row of the active user yet
  // A row written since is not seen while slot 0's own row is had ...
  WriteRows(true);
  StartStatsRead(0);
  ASSERT_EQ(Settle(), 1);
  EXPECT_EQ(ReadOwnStatsRow(0), 0);
  // ... and is once the readers are reset.
  ResetStatsReaders();
  StartStatsRead(0);
  ASSERT_EQ(Settle(), 1);
  EXPECT_EQ(ReadOwnStatsRow(0), 1);
  EXPECT_EQ(GetOwnStatsRank(), 3u);
}

TEST_F(StatsReadersTest, ABatchFromAPositionStartsThere) {
  WriteRows(true);
  GoOnline();
  RequestStatsRows(0, 2);
  ASSERT_EQ(Settle(), 1);
  EXPECT_EQ(GetStatsTotalRows(), 3u);
  ASSERT_EQ(GetStatsBatchRows(), 2u);
  OnlineStatsRow row;
  ASSERT_EQ(ReadStatsRowAt(0, &row), 1);
  EXPECT_EQ(row.rank, 2u);
  EXPECT_EQ(row.playerId, kBob);
}

TEST_F(StatsReadersTest, TheUserCountIsTheConsolesSignedInUsers) {
  struct Case {
    DWORD states[XUSER_MAX_COUNT];
    int32_t count;
  };
  constexpr DWORD kOut = eXUserSigninState_NotSignedIn;
  constexpr DWORD kLocal = eXUserSigninState_SignedInLocally;
  constexpr DWORD kLive = eXUserSigninState_SignedInToLive;
  for (const Case& k : {Case{{kLive, kOut, kOut, kOut}, 1}, Case{{kLocal, kOut, kLive, kOut}, 2},
                        Case{{kOut, kOut, kOut, kOut}, 0}, Case{{kLive, kLocal, kLive, kLocal}, 4}}) {
    for (DWORD user = 0; user < XUSER_MAX_COUNT; ++user)
      zorn::xapi::SetSigninStateSilently(user, k.states[user]);
    EXPECT_EQ(CountSignedInUsers(), k.count);
  }
  // Before the online front end's state object exists there is none.
  FrontEndState* state = gFrontEndState;
  gFrontEndState = nullptr;
  EXPECT_EQ(CountSignedInUsers(), 0);
  gFrontEndState = state;
  zorn::xapi::ResetConfigForTests();
}

}  // namespace
