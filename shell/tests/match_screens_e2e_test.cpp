// The screens of a match through the program, as a player meets them: the
// knock-down count over the fight (each new count's number, the finishing
// count), the results' side-by-side choices lit as the d-pad moves them and
// their retry, which plays the same match again, and the judges' cards,
// whose rows show what each round's scorecards hold.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "base/blob.h"
#include "engine/core/log_lines.h"
#include "engine/records/player_record_services.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_image.h"
#include "engine/records/record_store_init.h"
#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/picture_colours.h"
#include "shell/tests/saved_image.h"
#include "shell/tests/scripted_roads.h"
#include "tools/road_writer/roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;
using picture_colours::PixelsIn;
using process_support::CountOf;
using process_support::FrameOf;
using process_support::RunResult;

// A run of these roads ends well within this.
constexpr int kRunTimeoutSeconds = 400;

constexpr char kCountShown[] = LOGLINE_ANNOUNCER_STATE(4);

// The count's announcements of a run: (state, frame) in the order shown,
// and whether each had its layout's state to show.
struct CountAnnouncement {
  int state = -1;
  int frame = -1;
  bool shown = false;
  size_t at = 0;  // where the log names it
};
std::vector<CountAnnouncement> CountAnnouncements(const std::string& log) {
  std::vector<CountAnnouncement> found;
  for (size_t at = log.find(kCountShown); at != std::string::npos; at = log.find(kCountShown, at + 1)) {
    CountAnnouncement a;
    a.state = std::atoi(log.c_str() + at + sizeof kCountShown - 1);
    const size_t end = log.find('\n', at);
    const std::string line = log.substr(at, end - at);
    a.shown = line.find(" shown") != std::string::npos;
    a.frame = FrameOf(log, kCountShown, at);
    a.at = at;
    found.push_back(a);
  }
  return found;
}

std::string Press(int frame, const char* button) {
  return fmt::format("{} 0 {}\n{} 0\n", frame, button, frame + scripted_roads::kPressHoldFrames);
}

bool White(int r, int g, int b) { return r > 230 && g > 230 && b > 230; }
// The finishing count's red, at any light over the fight.
bool CountRed(int r, int g, int b) { return r > 180 && g < 110 && b < 90; }
// The lit choice's gold frame.
bool Gold(int r, int g, int b) { return r > b + 60 && g > b + 40; }

class MatchScreensProcessTest : public process_support::GameRunFixture {
 protected:
  MatchScreensProcessTest() : GameRunFixture("match_screens") {}

  zorn::testing::RgbaImage Picture(int frame) { return picture_colours::ShotOf(Shots(), frame); }
};

// The knock-out: each new count of the fighter who is down shows its number
// (the announcer's count state n - 1 for the count n); the count the
// fighter gets up from ends with its leaving state (19 + n, the number it
// last showed), the count that reaches the rules' limit with its finishing
// state (59 + n), in white and in red on the plate over the fight; the
// frame before the count shows none.
// On the results that follow, the d-pad's up and down leave CONTINUE lit,
// right lights RETRY, and A on it plays the same match again (the fight
// begins anew, no front end between) with the first match booked once.
TEST_F(MatchScreensProcessTest, TheCountShowsEachNumberAndRetryPlaysTheMatchAgain) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  const std::string road = scripted_roads::KnockOutScript();
  // The run without pictures tells the frames of the counts and of the
  // results; the drawn run takes the same road to them.
  const RunResult first = RunNamedScript(road, "first", kRunTimeoutSeconds);
  ASSERT_EQ(first.exitCode, 0) << first.log;
  // The first match's counts (the road goes on into the same match again,
  // where the computer's fighter may put the player down in turn).
  const std::vector<CountAnnouncement> all =
      CountAnnouncements(first.log.substr(0, first.log.find(LOGLINE_MATCH_FLOW_STEP(19, 20))));
  // The knock-out road's computer fighter gets up from its first count and
  // is counted out at its last: each begins at state 0.
  std::vector<std::vector<CountAnnouncement>> sequences;
  for (const CountAnnouncement& a : all) {
    if (a.state == 0 || sequences.empty()) sequences.emplace_back();
    sequences.back().push_back(a);
  }
  ASSERT_GE(sequences.size(), 2u) << first.log;
  const std::vector<CountAnnouncement>& upFrom = sequences.front();
  ASSERT_GE(upFrom.size(), 2u) << first.log;
  const int upAt = int(upFrom.size()) - 1;  // the numbers it showed
  for (int k = 0; k < upAt; ++k) EXPECT_EQ(upFrom[size_t(k)].state, k) << k;
  EXPECT_EQ(upFrom.back().state, 19 + upAt);
  EXPECT_TRUE(upFrom.back().shown);
  const std::vector<CountAnnouncement>& counts = sequences.back();
  ASSERT_EQ(counts.size(), size_t(sample_data::kSampleCountLimit)) << first.log;
  for (size_t k = 0; k < counts.size(); ++k) {
    const int n = int(k) + 1;
    const int state = n < int(sample_data::kSampleCountLimit) ? n - 1 : 59 + n;
    EXPECT_EQ(counts[k].state, state) << n;
    EXPECT_TRUE(counts[k].shown) << n;
    // The count's number is on the screen from the frame its cue sounds.
    EXPECT_EQ(counts[k].frame,
              FrameOf(first.log, fmt::format(LOGLINE_SOUND_CUE_PLAYS({}), 60148 + n), counts.front().at))
        << n;
  }
  const int results = FrameOf(first.log, LOGLINE_MATCH_FLOW_STEP(19, 20));
  ASSERT_GT(results, counts.back().frame) << first.log;

  // The drawn run: the same presses up to the results, then the results'
  // own once they read the pads (half a second after they open): A skips
  // the counting, DOWN and UP, RIGHT, and A takes the choice.
  const int skip = results + 45, down = skip + 50, up = down + 40, right = up + 40, take = right + 50;
  // The press that took the winner's screen on to the results is kept, with
  // its release, and the road's repeated presses end there.
  std::string script =
      road_writer::EntriesBeforeFrame(road, "", results + scripted_roads::kPressHoldFrames + 1) +
      fmt::format("{} 0\n", results + scripted_roads::kPressHoldFrames + 1) + Press(skip, "A") +
      Press(down, "DOWN") + Press(up, "UP") + Press(right, "RIGHT") + Press(take, "A");
  const int close = take + 900;
  scripted_roads::AppendClose(&script, close);
  std::ofstream(dir_ / "drawn.pad.txt") << script;
  const int before = counts.front().frame - 40, one = counts.front().frame + 6,
            last = counts.back().frame + 6;
  const int lit[3] = {down + 20, up + 20, right + 20};
  const std::string shots = fmt::format("{},{},{},{},{},{}", before, one, last, lit[0], lit[1], lit[2]);
  process_support::GameRun drawn =
      ScreenRunOf(dir_ / "drawn.pad.txt", xvfb.display(), kRunTimeoutSeconds, shots);
  // A user folder of its own: the first run's save would change the road.
  drawn.userData = dir_ / "drawn-user";
  const RunResult r = RunGame(drawn);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(FrameOf(r.log, LOGLINE_MATCH_FLOW_STEP(19, 20)), results) << r.log;

  // The count's box: its number in white for the first count, in red for
  // the finishing one; nothing of either before the count.
  const int w = sample_data::kSampleCountBox[0], h = sample_data::kSampleCountBox[1];
  const int x = int(sample_data::kSampleCountCentre[0]) - w / 2,
            y = int(sample_data::kSampleCountCentre[1]) - h / 2;
  // A glyph cell is kSampleCountGlyphScale / 2 pixels square on the screen;
  // the number 1 holds nine cells of the 3 x 5 font.
  const int cell = (sample_data::kSampleCountGlyphScale / 2) * (sample_data::kSampleCountGlyphScale / 2);
  const zorn::testing::RgbaImage none = Picture(before), first_count = Picture(one), finish = Picture(last);
  ASSERT_FALSE(none.pixels.empty() || first_count.pixels.empty() || finish.pixels.empty());
  EXPECT_GT(PixelsIn(first_count, x, y, w, h, White), 6 * cell);
  EXPECT_LT(PixelsIn(none, x, y, w, h, White), cell);
  EXPECT_GT(PixelsIn(finish, x, y, w, h, CountRed), 10 * cell);
  EXPECT_LT(PixelsIn(none, x, y, w, h, CountRed), cell);

  // The results' choices: the frame of the lit one is gold, the others' not.
  const int cw = int(sample_data::kSampleResultsChoiceSize[0]),
            ch = int(sample_data::kSampleResultsChoiceSize[1]);
  const int cy = int(sample_data::kSampleResultsChoiceY) - ch / 2;
  const int expected[3] = {0, 0, 1};  // after DOWN, after UP, after RIGHT
  for (int shot = 0; shot < 3; ++shot) {
    SCOPED_TRACE(lit[shot]);
    const zorn::testing::RgbaImage image = Picture(lit[shot]);
    ASSERT_FALSE(image.pixels.empty());
    for (int c = 0; c < 3; ++c) {
      const int cx = int(sample_data::kSampleResultsChoiceX[c]) - cw / 2;
      const int gold = PixelsIn(image, cx, cy, cw, ch, Gold);
      if (c == expected[shot]) {
        EXPECT_GT(gold, cw) << "choice " << c << " is not lit";
      } else {
        EXPECT_LT(gold, cw / 8) << "choice " << c << " is lit";
      }
    }
  }

  // RETRY: the match ends and its fight begins again, with the same
  // fighters, before the front end could come back; the first match is
  // booked once.
  const size_t ended = r.log.find(LOGLINE_MATCH_FLOW_STEP(20, 15));
  ASSERT_NE(ended, std::string::npos) << r.log;
  const size_t again = r.log.find(LOGLINE_MATCH_FLOW_STEP(8, 9), ended);
  ASSERT_NE(again, std::string::npos) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_FRONT_END_STEP(), ended), std::string::npos) << r.log;
  EXPECT_EQ(CountOf(r.log.substr(ended), LOGLINE_MATCH_FLOW_STEP(8, 9)), 1u) << r.log;
  const std::string opponent = LOGLINE_BOUT_PLACED_FIGURE(1, );
  const size_t placed = r.log.find(opponent);
  ASSERT_NE(placed, std::string::npos) << r.log;
  const std::string figure = r.log.substr(placed, r.log.find('\n', placed) - placed);
  EXPECT_NE(r.log.find(figure, ended), std::string::npos) << r.log;
  EXPECT_EQ(state_records::Where(state_records::Where(r.state, state_records::kind::kRecord, "record", "0"),
                                 state_records::kind::kRecord, "outcome", "win")
                .size(),
            1u)
      << state_records::Text(r.state);
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
}

// Presses made as the results open are not the results': a player who
// pressed on through the winner screen, the stick still pushed from the
// fight, and whose A lands as the results come up, neither skips their
// counting nor moves their choice to RETRY; a press once they have
// settled skips the counting, the next takes CONTINUE, and the front end
// comes back.
TEST_F(MatchScreensProcessTest, PressesAsTheResultsOpenDoNotChooseForThePlayer) {
  const std::string road = scripted_roads::KnockOutScript();
  const RunResult first = RunNamedScript(road, "first", kRunTimeoutSeconds);
  ASSERT_EQ(first.exitCode, 0) << first.log;
  const int results = FrameOf(first.log, LOGLINE_MATCH_FLOW_STEP(19, 20));
  ASSERT_GT(results, 0) << first.log;
  // The road's presses up to the results (its punches, the stick pushed,
  // go on through the end screens), then the stick pushed anew and A.
  std::string script =
      road_writer::EntriesBeforeFrame(road, "", results + scripted_roads::kPressHoldFrames + 1) +
      fmt::format("{} 0\n{} 0 LX=24000\n", results + 6, results + 8) + Press(results + 14, "A") +
      Press(results + 60, "A") + Press(results + 120, "A");
  scripted_roads::AppendClose(&script, results + 900);
  std::ofstream(dir_ / "pressed.pad.txt") << script;
  // A user folder of its own: the first run's save would change the road.
  const RunResult r = RunGame(
      DebugRunOf(dir_ / "pressed.pad.txt", dir_ / "pressed.log", dir_ / "pressed-user", kRunTimeoutSeconds));
  ASSERT_EQ(r.exitCode, 0) << r.log;
  const size_t ended = r.log.find(LOGLINE_MATCH_FLOW_STEP(20, 15));
  ASSERT_NE(ended, std::string::npos) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_MATCH_FLOW_STEP(8, 9), ended), std::string::npos) << r.log;  // no replay
  EXPECT_NE(r.log.find(LOGLINE_FRONT_END_STEP(), ended), std::string::npos) << r.log;
  // The skip came with the second A, not the first: the choice was taken a
  // while after it.
  EXPECT_GT(FrameOf(r.log, LOGLINE_MATCH_FLOW_STEP(20, 15)), results + 120) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
}

// RETRY saves the match first: the knock-out's win is saved (the save's
// notices come) before the replay's fight begins, so a close during the
// replay keeps it.
TEST_F(MatchScreensProcessTest, RetrySavesTheMatchBeforeTheReplay) {
  const std::string road = scripted_roads::KnockOutScript();
  const RunResult first = RunNamedScript(road, "first", kRunTimeoutSeconds);
  ASSERT_EQ(first.exitCode, 0) << first.log;
  const int results = FrameOf(first.log, LOGLINE_MATCH_FLOW_STEP(19, 20));
  ASSERT_GT(results, 0) << first.log;
  // A skips the counting, RIGHT lights RETRY, A takes it; the run closes
  // a while into the replay's fight (a wait for each round the road's own
  // waits did not see, then the replay's: the road waits for the first
  // round's fight only).
  const size_t rounds = CountOf(first.log.substr(0, first.log.find(LOGLINE_MATCH_FLOW_STEP(19, 20))),
                                LOGLINE_MATCH_FLOW_STEP(8, 9));
  ASSERT_GE(rounds, 1u) << first.log;
  std::string script =
      road_writer::EntriesBeforeFrame(road, "", results + scripted_roads::kPressHoldFrames + 1) +
      fmt::format("{} 0\n", results + scripted_roads::kPressHoldFrames + 1) + Press(results + 45, "A") +
      Press(results + 95, "RIGHT") + Press(results + 145, "A");
  for (size_t k = 0; k < rounds; ++k) script += "wait fight\n";
  script += "+120 close\n";
  std::ofstream(dir_ / "retry.pad.txt") << script;
  const fs::path user = dir_ / "retry-user";
  const RunResult r =
      RunGame(DebugRunOf(dir_ / "retry.pad.txt", dir_ / "retry.log", user, kRunTimeoutSeconds));
  ASSERT_EQ(r.exitCode, 0) << r.log;
  const size_t shown = r.log.find(LOGLINE_MATCH_FLOW_STEP(19, 20));
  const size_t chosen = r.log.find(LOGLINE_MATCH_FLOW_STEP(20, 15), shown);
  ASSERT_NE(chosen, std::string::npos) << r.log;
  const size_t replay = r.log.find(LOGLINE_MATCH_FLOW_STEP(8, 9), chosen);
  ASSERT_NE(replay, std::string::npos) << r.log;
  // The results step ends once the save has.
  const size_t saved = r.log.find(LOGLINE_REQUEST_HUB_SAYS_START(1, 30106) "THE GAME WAS SAVED.", shown);
  EXPECT_LT(saved, chosen) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_FRONT_END_STEP(), chosen), std::string::npos) << r.log;
  // The saved game holds the first match's win.
  const std::string image = process_support::SavedGameImage(user);
  ASSERT_FALSE(image.empty());
  const auto* store = reinterpret_cast<const uint8_t*>(image.data()) + SaveImageLayout::kStoreBlock;
  EXPECT_EQ(GetRecordCounter(store + RecordStoreSectionLayout::kPlayerRecords, 0), 1);
  EXPECT_EQ(int32_t(LoadBE32(store + RecordStoreSectionLayout::kBase + RecordStoreInitLayout::kBalance)),
            sample_data::kSampleWinReward);
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
}

// The judges' cards after a match in which blows landed: once the rows are
// all revealed, each round's two cells show the points the two fighters'
// scorecards hold for that round, and the totals their sums.
TEST_F(MatchScreensProcessTest, TheJudgesCardsShowEachRoundsScorecards) {
  const RunResult r = RunScript(scripted_roads::WholeMatchWithBlowsScript(), kRunTimeoutSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  const state_records::Records given = state_records::Of(r.state, state_records::kind::kCards);
  const state_records::Records shown = state_records::Of(r.state, state_records::kind::kCard);
  ASSERT_FALSE(given.empty()) << state_records::Text(r.state);
  ASSERT_FALSE(shown.empty()) << state_records::Text(r.state);
  const state_records::Record& cards = given.front();
  const state_records::Record& table = shown.front();
  EXPECT_LE(cards.frame, table.frame) << cards.Text() << "\n" << table.Text();
  // Each round's two cells show the two scorecards' points of the round.
  long long total[2] = {0, 0};
  int rounds = 0;
  bool scored = false;
  while (cards.Has("first" + std::to_string(rounds + 1))) {
    ++rounds;
    SCOPED_TRACE(testing::Message() << "round " << rounds);
    for (int k = 0; k < 2; ++k) {
      const std::string cell = (k == 0 ? "first" : "second") + std::to_string(rounds);
      const long long points = cards.Int(cell);
      EXPECT_EQ(table.Word(cell), std::to_string(points)) << table.Text();
      total[k] += points;
      scored = scored || points != 0;
    }
  }
  EXPECT_FALSE(table.Has("first" + std::to_string(rounds + 1))) << table.Text();
  EXPECT_EQ(rounds, int(sample_data::kSampleRoundCount)) << cards.Text();
  EXPECT_TRUE(scored) << "no round scored: " << cards.Text();
  EXPECT_EQ(table.Word("first"), std::to_string(total[0])) << table.Text();
  EXPECT_EQ(table.Word("second"), std::to_string(total[1])) << table.Text();
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
}

}  // namespace
