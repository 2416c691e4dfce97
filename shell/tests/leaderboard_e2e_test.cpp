// The leaderboard through the program: rows that other players' consoles
// wrote to the statistics views of a session broker (here a client of the
// broker in the test's own process, which writes them as a console does)
// are shown by the pause menu's leaderboard row during a fight of a console
// that signed in with an online identity: each row's name and position,
// the view's row count, their texts drawn over the pause menu, and the way
// back to the menu and the fight. And the rows a ranked match between two
// consoles wrote, shown by one of them in the next match's fight.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log_lines.h"
#include "online/frontend/online_frontend_data.h"
#include "runtime/broker/broker_protocol.h"
#include "runtime/broker/broker_server.h"
#include "runtime/broker/tests/broker_test_client.h"
#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/match_control/match_control_data.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/fixtures/scene_composer.h"
#include "tools/road_writer/roads.h"
#include "tools/sample_data/front_end_looks.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sample_texts.h"

namespace {

using broker::Bytes;
using process_support::ExpectInOrder;
using process_support::GameRunFixture;
using process_support::RunGame;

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

constexpr int kLoadFrames = scripted_roads::kLeaderboardLoadFrames;

// The road pair of tools/roads named `name`.
road_writer::RoadPair PairRoad(const std::string& name) {
  for (road_writer::RoadPair& pair : road_writer::AllRoadPairs())
    if (pair.host.name == name + ".host") return pair;
  ADD_FAILURE() << "no road pair " << name;
  return {};
}

// The one whose host's leaderboard read is refused.
road_writer::RoadPair RefusedReadRoad() { return PairRoad("online_leaderboard_refused"); }

// The flags of that road's console beside its debug log and identity (its
// broker script).
std::vector<std::string> RefusedReadFlags() {
  std::vector<std::string> own;
  for (const std::string& word : process_support::Words(RefusedReadRoad().host.flags))
    if (word.rfind("--broker_script_fail=", 0) == 0) own.push_back(word);
  return own;
}

// How much of the box (x, y, w, h) of the picture is near the colour.
double ShareOfColour(const zorn::testing::RgbaImage& image, int x, int y, int w, int h,
                     const fixtures::SceneColour& colour) {
  const float expected[3] = {colour.r * 255.0f, colour.g * 255.0f, colour.b * 255.0f};
  int match = 0;
  for (int row = y; row < y + h; ++row) {
    for (int column = x; column < x + w; ++column) {
      const uint8_t* p = &image.pixels[(size_t(row) * image.width + size_t(column)) * 4];
      bool near = true;
      for (int c = 0; c < 3; ++c) near = near && std::abs(float(p[c]) - expected[c]) < 24.0f;
      if (near) ++match;
    }
  }
  return double(match) / double(w * h);
}

constexpr uint64_t kAlice = 0x0009000000000A01ull;
constexpr uint64_t kBob = 0x0009000000000B02ull;

class LeaderboardE2eTest : public GameRunFixture {
 protected:
  LeaderboardE2eTest() : GameRunFixture("leaderboard_e2e") {}

  // Two other players' consoles, which write their rows in a session of
  // one's that takes the other in; the broker names a row's player while the player's
  // console is there, so both stay until the run ends. Then the road runs
  // on a console signed in with an online identity (drawing on the display
  // when one is given, with the further environment entries).
  process_support::RunResult RunWithRows(const std::string& display = {},
                                         const std::vector<std::string>& environment = {},
                                         const std::vector<std::string>& roadFlags = {}) {
    broker::BrokerServer server;
    EXPECT_TRUE(server.Start(0, true));  // a broker for tests: the road's script is taken
    broker_test::Client alice(server.Port());
    broker_test::Client bob(server.Port());
    EXPECT_TRUE(alice.Ok() && bob.Ok());
    EXPECT_EQ(alice.Hello(kAlice, "Alice", 4), 0u);
    EXPECT_EQ(bob.Hello(kBob, "Bob", 5), 0u);
    Bytes create, session;
    broker::PutU32(&create, broker::kSessionFlagHost);
    broker::PutU32(&create, 2);
    broker::PutU32(&create, 0);
    broker::PutU32(&create, 0);
    EXPECT_EQ(alice.Status(broker::kOpCreate, create, &session), 0u);
    session.resize(8);
    // Bob's console takes part too, taken in by Alice's: each player's
    // console writes its own rows.
    Bytes hold;
    for (uint32_t word : {0u, 2u, 0u}) broker::PutU32(&hold, word);
    hold.insert(hold.end(), session.begin(), session.end());
    EXPECT_EQ(bob.Status(broker::kOpCreate, hold), 0u);
    Bytes join = session;
    broker::PutU32(&join, 1);
    broker::PutU64(&join, kBob);
    broker::PutU8(&join, 0);
    EXPECT_EQ(alice.Status(broker::kOpJoin, join), 0u);
    for (uint32_t view = 1; view <= 2; ++view) {
      EXPECT_EQ(alice.Status(broker::kOpStatsWrite, StatsWrite(session, kAlice, view, {3, 1, 4, 1, 5})), 0u);
      EXPECT_EQ(bob.Status(broker::kOpStatsWrite, StatsWrite(session, kBob, view, {2, 7, 1, 8, 2})), 0u);
    }
    // The session's rows are kept, whole, as its last console lets it go.
    EXPECT_EQ(alice.Status(broker::kOpDelete, session), 0u);
    EXPECT_EQ(bob.Status(broker::kOpDelete, session), 0u);
    const std::filesystem::path script = dir_ / "road.txt";
    std::ofstream(script) << scripted_roads::LeaderboardVisitScript();
    process_support::GameRun run = RunOf(script, dir_ / "game.log", 600);
    run.userData = dir_ / "user";
    run.stderrFile = dir_ / "stderr.txt";
    run.flags = {"--log_level=debug", "--online_xuid=0x0009000000000101", "--online_name=Q1",
                 "--broker=127.0.0.1:" + std::to_string(server.Port())};
    run.flags.insert(run.flags.end(), roadFlags.begin(), roadFlags.end());
    run.display = display;
    if (!display.empty()) run.gpuPlugin = "xenos";
    run.environment = environment;
    return RunGame(run);
  }
};

// The run ended by its close and logged no error.
void ExpectCleanExit(const process_support::RunResult& r) {
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
}

// Before the rows, the leaderboard's load reads the console's user list
// once (the library's user-list request; this console has no friends, so
// the list is empty) and waits for it.
TEST_F(LeaderboardE2eTest, ThePauseMenusLeaderboardShowsTheRowsOthersWrote) {
  const process_support::RunResult r = RunWithRows();
  ExpectCleanExit(r);
  ExpectInOrder(r.log,
                {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_PAUSE_OPENED(0), LOGLINE_PAUSE_MENU_ROW_TAKEN(3, 0),
                 LOGLINE_USER_LIST_GAVE(0), LOGLINE_LEADERBOARD_ROW_SHOWS_AT(0, 0, Alice, 1, 2),
                 LOGLINE_LEADERBOARD_ROW_SHOWS_AT(0, 1, Bob, 2, 2), LOGLINE_PAUSE_MENU_CANCELLED(3),
                 LOGLINE_PAUSE_MENU_CANCELLED(0), LOGLINE_PAUSE_RESUMED});
  // The leaderboard is opened once: the pause menu it comes back to waits
  // for the player.
  EXPECT_EQ(process_support::CountOf(r.log, LOGLINE_PAUSE_MENU_ROW(3)), 1u) << r.log;
  EXPECT_EQ(process_support::CountOf(r.log, LOGLINE_USER_LIST_GAVE_START), 1u) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LEADERBOARD_NO_ROWS(0)), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LEADERBOARD_LOAD), std::string::npos) << r.log;
}

// The leaderboard whose read of the player's own row the statistics
// service refuses (the refused-read road's broker script, at the console's
// first read): the read (request kind 38) ends failed with the service's
// answer as the library gives it, the leaderboard shows its notice that the
// statistics could not be read and goes back to the pause menu, which takes
// the player back to the fight.
TEST_F(LeaderboardE2eTest, ARefusedReadShowsTheLeaderboardsNoticeAndGoesBack) {
  const road_writer::RoadPair road = RefusedReadRoad();
  EXPECT_EQ(road.host.script,
            road_writer::AnchoredToWaits(scripted_roads::LeaderboardVisitScript(), road.host.flags));
  const std::vector<std::string> flags = RefusedReadFlags();
  ASSERT_EQ(flags.size(), 1u) << road.host.flags;
  const process_support::RunResult r = RunWithRows({}, {}, flags);
  ExpectCleanExit(r);
  ExpectInOrder(r.log, road.host.reaches);
  ExpectInOrder(r.log,
                {LOGLINE_PAUSE_OPENED(0), LOGLINE_PAUSE_MENU_ROW_TAKEN(3, 0),
                 LOGLINE_ONLINE_LAYER_REQUEST_FAILED(38, 0) LOGLINE_ONLINE_REQUEST_FAILED_WITH(3, 0x40000007),
                 LOGLINE_LEADERBOARD_LOAD_FAILED(0, 4),
                 fmt::format("text {} \"{}\"", match_data::kMessageNoStats,
                             sample_data::SampleTextOf(uint32_t(match_data::kMessageNoStats))),
                 LOGLINE_PAUSE_MENU_CANCELLED(0), LOGLINE_PAUSE_RESUMED});
  EXPECT_EQ(r.log.find(LOGLINE_LEADERBOARD_ROW_SHOWS(0, 0)), std::string::npos) << r.log;
  EXPECT_FALSE(sample_data::SampleTextOf(uint32_t(match_data::kMessageNoStats)).empty());
}

// What reaches the screen: the leaderboard's panel over the pause menu
// with its two rows' texts, and no text where a third row would stand;
// before the row is taken only the pause menu shows.
TEST_F(LeaderboardE2eTest, TheLeaderboardsRowsAreDrawnOverThePauseMenu) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  // The leaderboard's row is taken kLeaderboardVisitPauseAfter and the
  // pause menu's steps after the fight's start, which the fixed clock puts
  // where it puts the named road's (the run's wait shows it did).
  const int fight = road_writer::kNamedRoadWaitEnds.unpressedFight;
  const int open = fight + scripted_roads::LeaderboardOpenFrame(scripted_roads::kLeaderboardVisitPauseAfter);
  const int before = open - 10;
  const int shown = open + kLoadFrames / 2;
  const std::filesystem::path shots = dir_ / "shots";
  std::filesystem::create_directories(shots);
  const process_support::RunResult r =
      RunWithRows(xvfb.display(), {std::string(zorn::xapi::kScreenshotDirVariable) + "=" + shots.string(),
                                   std::string(zorn::xapi::kScreenshotFramesVariable) + "=" +
                                       std::to_string(before) + "," + std::to_string(shown)});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_EQ(process_support::LastWaitEnd(r.log, "fight"), fight) << r.log;
  zorn::testing::RgbaImage pictures[2];
  for (int i = 0; i < 2; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", i == 0 ? before : shown);
    ASSERT_TRUE(zorn::testing::ReadPngFile((shots / name).string(), &pictures[i])) << r.log;
    ASSERT_EQ(pictures[i].pixels.size(), size_t(pictures[i].width) * pictures[i].height * 4);
  }
  const int left = int(sample_data::kSampleLeaderboardLeft), top = int(sample_data::kSampleLeaderboardTop);
  const int rowHeight = int(sample_data::kSampleLeaderboardRowHeight);
  const int line = int(sample_data::looks::kLine);
  // The panel's strip left of the pause menu's, under the rows' positions.
  const int stripX = left + 10, stripY = top + 16 + 3 * rowHeight, stripH = 8 * rowHeight;
  ASSERT_LT(stripX + 50, int(sample_data::kSamplePauseLeft));
  EXPECT_GT(ShareOfColour(pictures[1], stripX, stripY, 50, stripH, sample_data::looks::kPanel), 0.8);
  EXPECT_LT(ShareOfColour(pictures[0], stripX, stripY, 50, stripH, sample_data::looks::kPanel), 0.3);
  // The ink of the names of rows 0 and 1, none on row 2.
  const auto ink = [&](int row) {
    return ShareOfColour(pictures[1], left + 120, top + 16 + row * rowHeight, 120, line,
                         sample_data::looks::kInk);
  };
  EXPECT_GT(ink(0), 0.05);
  EXPECT_GT(ink(1), 0.05);
  EXPECT_LT(ink(2), 0.01);
}

}  // namespace

namespace {

using process_support::ConsoleRun;

// The ranked road pair of tools/roads.
road_writer::RoadPair RankedRoad() { return PairRoad("online_ranked"); }

class RankedPairLeaderboardTest : public process_support::ConsolesFixture {
 protected:
  // Port bases away from the other two-console tests' ranges.
  RankedPairLeaderboardTest()
      : ConsolesFixture("ranked_leaderboard", GORVANE_SESSION_BROKER_PATH, {46976, 100, 43}) {}
};

// Two consoles take the online menu's first choice, the ranked match: the
// host (Alice) makes a session of its own, the other (Bob) joins it. At the
// ranked match's end each console writes both players' rows to the
// statistics views through the broker, then the session's standings (the
// unranked match writes the standings only). The two play three ranked
// matches; in the second's and the third's fight the host opens the pause
// menu and takes its leaderboard row: the leaderboard loads the rows the
// matches before wrote, both players' under their names, with each one's
// wins and losses and its ratio of wins, and the way back leads to the
// fight.
TEST_F(RankedPairLeaderboardTest, TheLeaderboardShowsTheWinsOfTheRankedMatchesBefore) {
  ConsoleRun host, guest;
  const road_writer::RoadPair road = RankedRoad();
  if (!RunPair(road.host.script, road.guest.script, &host, &guest)) return;
  ExpectInOrder(host.log, road.host.reaches, "host");
  ExpectInOrder(guest.log, road.guest.reaches, "guest");
  constexpr int kMatches = scripted_roads::kRankedMatches;
  // The winner of each match as the host judged it, and each console's
  // log cut into its matches.
  std::vector<int> winners;
  std::vector<std::string> hostMatches;
  for (const ConsoleRun* run : {&host, &guest}) {
    const std::string who = run == &host ? "host" : "guest";
    EXPECT_EQ(run->log.find(LOGLINE_LOG_ERROR), std::string::npos) << who << "\n" << run->log;
    EXPECT_EQ(run->log.find(LOGLINE_LOG_WARNING), std::string::npos) << who << "\n" << run->log;
    std::vector<size_t> starts;
    for (size_t at = run->log.find(LOGLINE_MATCH_FLOW_STEP(8, 9)); at != std::string::npos;
         at = run->log.find(LOGLINE_MATCH_FLOW_STEP(8, 9), at + 1))
      starts.push_back(at);
    ASSERT_EQ(starts.size(), size_t(kMatches)) << who << "\n" << run->log;
    starts.push_back(run->log.size());
    const std::vector<state_records::Records> parts = state_records::Matches(run->state);
    ASSERT_EQ(parts.size(), size_t(kMatches)) << who << "\n" << state_records::Text(run->state);
    for (int match = 0; match < kMatches; ++match) {
      SCOPED_TRACE(testing::Message() << who << " match " << match + 1);
      const std::string section = run->log.substr(starts[match], starts[match + 1] - starts[match]);
      if (run == &host) hostMatches.push_back(section);
      // Each ranked match writes both views and the standings, in this
      // order, with the host's row (slot 0) first. The other player may
      // leave the session first (the two run at their own pace): the host
      // then frees its record, and a row made after that names nobody and
      // is not written (that player's own console wrote it). The views'
      // rows are made as the statistics are loaded, the standings a little
      // later.
      const std::string hostRow = " rows 0x9000000000101 score ", guestId = "0x9000000000202";
      const std::string left = "; row 1 is not written, its player has left";
      const size_t loaded = section.find(LOGLINE_SESSION_STATS_ROWS_LOADED(2, 0x9000000000101));
      const size_t made = section.find(LOGLINE_SESSION_STATS_STANDINGS_MADE(0x9000000000101));
      ASSERT_NE(loaded, std::string::npos) << section;
      ASSERT_NE(made, std::string::npos) << section;
      const size_t departed = section.find(LOGLINE_LOBBY_PEER_LEFT_RECORD_FREE(1));
      const bool goneAtLoad = departed < loaded, goneAtStandings = departed < made;
      // Only the host frees a record, and only after the match.
      if (run == &guest) {
        EXPECT_EQ(departed, std::string::npos) << section;
      }
      const std::string guestRow = goneAtLoad ? left + "\n" : " and " + guestId + " score ";
      ExpectInOrder(section,
                    {LOGLINE_VICTORY_START, LOGLINE_SESSION_STATS_VIEW(0) + hostRow, guestRow,
                     LOGLINE_SESSION_STATS_VIEW(1) + hostRow, guestRow,
                     LOGLINE_SESSION_STATS_MODE_STANDINGS(1) " 0x9000000000101 ",
                     goneAtStandings ? left + "\n" : " and " + guestId + " ", LOGLINE_SESSION_DELETED(0x0)},
                    who);
      // No row of id 0 reaches the broker.
      for (const char* zero : {" rows 0x0 ", " standings 0x0 ", " and 0x0 "})
        EXPECT_EQ(section.find(zero), std::string::npos) << zero << "\n" << section;
      // The match's outcome is the session's result: the winner's standing
      // is 1 and the loser's 0, in the order of the slots.
      const state_records::Records& part = parts[size_t(match)];
      const state_records::Records victories = state_records::Of(part, state_records::kind::kVictory);
      ASSERT_FALSE(victories.empty()) << state_records::Text(part);
      const int winner = int(victories.front().Int("winner"));
      ASSERT_TRUE(winner == 0 || winner == 1) << state_records::Text(part);
      if (run == &host) {
        winners.push_back(winner);
      } else {
        EXPECT_EQ(winner, winners[size_t(match)]) << "the consoles judge alike";
      }
      EXPECT_NE(section.find(LOGLINE_MATCH_SUMMARY_BOUT_END), std::string::npos) << section;
      const state_records::Records standings =
          state_records::Where(part, state_records::kind::kStandings, "mode", "1");
      ASSERT_FALSE(standings.empty()) << state_records::Text(part);
      EXPECT_EQ(standings.front().Word("id0"), "0x9000000000101") << standings.front().Text();
      EXPECT_EQ(standings.front().Int("standing0"), winner == 0 ? 1 : 0) << standings.front().Text();
    }
    const state_records::Records standings =
        state_records::Where(run->state, state_records::kind::kStandings, "mode", "1");
    EXPECT_EQ(standings.size(), size_t(kMatches)) << state_records::Text(run->state);
    for (const state_records::Record& r : standings) EXPECT_EQ(r.Int("begun"), 1) << r.Text();
    EXPECT_EQ(run->log.find(LOGLINE_SESSION_STATS_NOT_BEGUN), std::string::npos) << who << "\n" << run->log;
    // A console may come to its writes after the other has already deleted
    // the session they played in (the two run at their own pace): the
    // session stays for it until its own delete, so no write is refused.
    EXPECT_EQ(run->log.find(LOGLINE_SESSION_STATS_REST_NOT_WRITTEN), std::string::npos) << who << "\n"
                                                                                        << run->log;
  }
  // The host's leaderboard in the second and the third match's fight: the
  // rows of both players, under the names their consoles signed in with,
  // each with the wins and losses of the matches before (each session
  // counted once: both consoles write both rows, and each row keeps what
  // its own player's console wrote) and its ratio of wins, and nothing else. The lockstep holds the frames on
  // which it waits for the other console, and none of them reads or counts a press: the visit's script stands
  // still on them, and a press held through them is one press (the visit's DOWNs take the cursor to the
  // leaderboard row, however long the stalls in them).
  ASSERT_EQ(winners.size(), size_t(kMatches));
  for (int match = 1; match < kMatches; ++match) {
    SCOPED_TRACE(testing::Message() << "the visit of match " << match + 1);
    int wins[2] = {0, 0};
    for (int before = 0; before < match; ++before) ++wins[winners[size_t(before)]];
    const std::string& section = hostMatches[size_t(match)];
    // The rows in the order the broker ranks them: the order in which each
    // player's own console first wrote its row.
    const size_t top = section.find(LOGLINE_STATISTICS_ROW(0, 1));
    ASSERT_NE(top, std::string::npos) << section;
    const bool aliceFirst = section.compare(top + std::string_view(LOGLINE_STATISTICS_ROW(0, 1)).size(), 16,
                                            "0009000000000101") == 0;
    std::vector<std::string> visit = {LOGLINE_PAD_SCRIPT_HOLDS, LOGLINE_PAUSE_OPENED(0),
                                      LOGLINE_PAUSE_MENU_ROW_TAKEN(3, 0)};
    for (int position = 0; position < 2; ++position) {
      const int slot = (position == 0) == aliceFirst ? 0 : 1;
      const char* name = slot == 0 ? "Alice" : "Bob";
      const int won = wins[slot], lost = match - wins[slot];
      visit.push_back(fmt::format(LOGLINE_STATISTICS_ROW({}, {}) "{}"
                                                                 " \"{}\" columns ",
                                  position, position + 1, slot == 0 ? "0009000000000101" : "0009000000000202",
                                  name));
      visit.push_back(
          fmt::format(LOGLINE_LEADERBOARD_ROW_SHOWS_AT(0, {}, {}, {}, 2), position, name, position + 1));
      visit.push_back(fmt::format(LOGLINE_LEADERBOARD_ROW(0, {}) LOGLINE_LEADERBOARD_RATIO
                                  "{:.1f}" LOGLINE_LEADERBOARD_RATIO_OF({}, {}),
                                  position, 100.0 * won / match, won, lost));
    }
    for (const char* line : {LOGLINE_PAUSE_MENU_CANCELLED(3), LOGLINE_PAUSE_MENU_CANCELLED(0),
                             LOGLINE_PAUSE_RESUMED, LOGLINE_MATCH_FLOW_STEP(9, 18)})
      visit.push_back(line);
    ExpectInOrder(section, visit, "host");
    // The script runs with the frames again once the visit is over.
    EXPECT_NE(section.find(LOGLINE_PAD_SCRIPT_HOLDS_NO_LONGER, section.find(LOGLINE_PAUSE_MENU_CANCELLED(3))),
              std::string::npos)
        << section;
    EXPECT_EQ(section.find(LOGLINE_LEADERBOARD_ROW(0, 2)), std::string::npos) << section;
    // The START that opens the menu is the menu's: the fighter goes on
    // under it and takes START as no attack (no any-button bit beside it).
    const size_t opened = section.find(LOGLINE_PAUSE_OPENED(0));
    const size_t start = section.rfind(LOGLINE_ONLINE_MATCH_INPUT "0x", opened);
    ASSERT_NE(start, std::string::npos) << section;
    const std::string startOnly = LOGLINE_ONLINE_MATCH_INPUT "0x00000100 ";
    EXPECT_EQ(section.compare(start, startOnly.size(), startOnly), 0)
        << section.substr(start, section.find('\n', start) - start);
    EXPECT_EQ(section.find(LOGLINE_LEADERBOARD_LOAD), std::string::npos) << section;
  }
  // The pause on one console keeps the pair in step: both judge the last
  // match alike.
  const auto lastVictory = [](const state_records::Records& state) {
    const state_records::Records victories = state_records::Of(state, state_records::kind::kVictory);
    return victories.empty() ? std::string() : victories.back().Body();
  };
  EXPECT_FALSE(lastVictory(host.state).empty()) << state_records::Text(host.state);
  EXPECT_EQ(lastVictory(host.state), lastVictory(guest.state));
  EXPECT_EQ(StopBroker(), 0);
}

}  // namespace
