// The leaderboard through the program: rows that other players' consoles
// wrote to the statistics views of a session broker (here a client of the
// broker in the test's own process, which writes them as a console does)
// are shown by the pause menu's leaderboard row during a fight of a console
// that signed in with an online identity: each row's name and position,
// the view's row count, and the way back to the menu and the fight.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "online/frontend/frontend_data.h"
#include "runtime/broker/broker_protocol.h"
#include "runtime/broker/broker_server.h"
#include "runtime/broker/tests/broker_test_client.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"

namespace {

using broker::Bytes;
using process_support::ExpectInOrder;
using process_support::GameRunFixture;
using process_support::RunGame;
using scripted_roads::ScriptPress;

// The player rows' columns: the schema's five fields under their 16-bit
// column ids, each a 32-bit integer.
Bytes StatsWrite(const Bytes& session, uint64_t xuid, uint32_t view, const int32_t (&columns)[5]) {
  Bytes b = session;
  broker::PutU64(&b, xuid);
  broker::PutU32(&b, 1);
  broker::PutU32(&b, view);
  broker::PutU32(&b, 5);
  for (uint32_t f = 0; f < 5; ++f) {
    const uint16_t column = uint16_t((frontend_data::kPlayerRowFieldIdBase + f) & 0xFFFF);
    broker::PutU8(&b, uint8_t(column >> 8));
    broker::PutU8(&b, uint8_t(column));
    broker::PutU8(&b, 1);  // a 32-bit integer
    broker::PutU32(&b, 4);
    broker::PutU32(&b, uint32_t(columns[f]));
  }
  return b;
}

// The pause opens in the fight as on the pause road; the menu's pages
// answer a press within kStep frames; the leaderboard loads its rows
// through the broker within kLoadFrames.
constexpr int kPauseFrame = scripted_roads::kMatchFirstPress + 200;
constexpr int kStep = 50;
constexpr int kLeaderboardRow = 3;
constexpr int kLoadFrames = 600;
constexpr int kOpenFrame = kPauseFrame + (kLeaderboardRow + 1) * kStep;
constexpr int kCloseFrame = kOpenFrame + kLoadFrames + 4 * kStep;

std::string LeaderboardRoad() {
  std::string script = scripted_roads::NamedPlayerRoad(scripted_roads::kOnlineQuestionFrame);
  scripted_roads::AppendPresses(&script, scripted_roads::kMatchPresses);
  const ScriptPress presses[] = {{kPauseFrame, "START"},
                                 {kPauseFrame + kStep, "DOWN"},
                                 {kPauseFrame + 2 * kStep, "DOWN"},
                                 {kPauseFrame + 3 * kStep, "DOWN"},
                                 {kOpenFrame, "A"},                             // the leaderboard row
                                 {kOpenFrame + kLoadFrames, "B"},               // back to the menu
                                 {kOpenFrame + kLoadFrames + 2 * kStep, "B"}};  // and to the fight
  scripted_roads::AppendPresses(&script, presses);
  scripted_roads::AppendClose(&script, kCloseFrame);
  return script;
}

class LeaderboardE2eTest : public GameRunFixture {
 protected:
  LeaderboardE2eTest() : GameRunFixture("leaderboard_e2e") {}
};

TEST_F(LeaderboardE2eTest, ThePauseMenusLeaderboardShowsTheRowsOthersWrote) {
  broker::BrokerServer server;
  ASSERT_TRUE(server.Start(0));
  // Two other players' consoles, one of which writes both their rows in a
  // session of its own; the broker names a row's player while the player's
  // console is there, so both stay until the run ends.
  constexpr uint64_t kAlice = 0x0009000000000A01ull;
  constexpr uint64_t kBob = 0x0009000000000B02ull;
  broker_test::Client others(server.Port());
  ASSERT_TRUE(others.ok());
  ASSERT_EQ(others.Hello(kAlice, "Alice", 4), 0u);
  broker_test::Client bob(server.Port());
  ASSERT_TRUE(bob.ok());
  ASSERT_EQ(bob.Hello(kBob, "Bob", 5), 0u);
  Bytes create, session;
  broker::PutU32(&create, broker::kSessionFlagHost);
  broker::PutU32(&create, 2);
  broker::PutU32(&create, 0);
  broker::PutU32(&create, 0);
  ASSERT_EQ(others.Status(broker::kOpCreate, create, &session), 0u);
  session.resize(8);
  for (uint32_t view = 1; view <= 2; ++view) {
    ASSERT_EQ(others.Status(broker::kOpStatsWrite, StatsWrite(session, kAlice, view, {3, 1, 4, 1, 5})), 0u);
    ASSERT_EQ(others.Status(broker::kOpStatsWrite, StatsWrite(session, kBob, view, {2, 7, 1, 8, 2})), 0u);
  }

  const std::filesystem::path script = dir_ / "road.txt";
  std::ofstream(script) << LeaderboardRoad();
  process_support::GameRun run = RunOf(script, dir_ / "game.log", 600);
  run.userData = dir_ / "user";
  run.stderrFile = dir_ / "stderr.txt";
  run.flags = {"--log_level=debug", "--online_xuid=0x0009000000000101", "--online_name=Q1",
               "--broker=127.0.0.1:" + std::to_string(server.Port())};
  const process_support::RunResult r = RunGame(run);
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  ExpectInOrder(
      r.log,
      {"online layer: the online library is running", "in-game flow: pause menu opened for controller 0",
       "pause menu: row 3 taken on the menu of kind 0",
       "leaderboard: category 0 row 0 shows Alice at position 1 (2 rows)",
       "leaderboard: category 0 row 1 shows Bob at position 2 (2 rows)",
       "pause menu: the menu of kind 3 is cancelled", "pause menu: the menu of kind 0 is cancelled",
       "in-game flow: pause menu left, the fight resumes"});
  EXPECT_EQ(r.log.find("leaderboard: category 0 has no rows"), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("leaderboard: the load of category"), std::string::npos) << r.log;
}

}  // namespace
