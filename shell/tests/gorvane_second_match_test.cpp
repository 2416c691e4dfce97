// The second match of a session plays like the first: the real program
// takes the player through two matches in a row from the front end, after a
// knock-out and after the judges' decision, and the computer's fighter makes
// its moves in both, starting each fight from the same state; each match's
// introduction has its own info plates for its fighters.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine_core_data.h"
#include "engine/core/log_lines.h"
#include "engine/records/records_data.h"
#include "match/arena/arena_data.h"
#include "match/match_sequence.h"
#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/computer_fight_checks.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/picture_colours.h"
#include "shell/tests/scripted_roads.h"
#include "tools/road_writer/roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;
using process_support::CountOf;
using process_support::ExpectInOrder;
using process_support::Lines;
using process_support::ReadFile;
using process_support::Words;
using namespace scripted_roads;

// A run that takes longer is stuck (the shell's timeout ends it with 124).
constexpr int kRunTimeoutSeconds = 600;

// The road of tools/roads/ that plays two whole matches in a row.
constexpr char kTwoMatchesRoad[] = "two_matches";

// The knock-out, then a second match: the road to the match scene, the
// player walking at the computer's fighter and punching (the stick to the
// right, Y every kKnockOutPunchEvery frames) from where the match's A
// presses through the introduction begin (kIntroPressesAfter after the
// mode menu takes presses; kKnockOutIntroPunches of them before the fight
// begins, the last let go after it) until kKnockOutPunchesEndAfter frames
// after the fight's start, by when the computer's fighter is counted out in
// the first round; then A every kMatchPressEvery frames, which confirms the
// victory and the results to the mode menu, carries the front end from it
// into the second match (mode, category, opponent, the record screen all
// take A) and, from that match's fight, through it to the judges' cards and
// the mode menu again. There a few more presses, let go before any could
// start a third match, and the close after the records step.
constexpr int kKnockOutPunchEvery = 15;
constexpr int kKnockOutIntroPunches = 5;
constexpr int kKnockOutIntroLetGoAfter = 1;  // the last of them, from the fight's start
constexpr int kKnockOutFightPunchAfter = 12;
constexpr int kKnockOutPunchesEndAfter = 3327;
constexpr int kKnockOutModeMenuPressAfter = 33;
constexpr int kKnockOutLastPressesLetGoAfter = 157;  // from the mode menu after the second match
constexpr int kKnockOutThenDecisionCloseAfter = 883;
std::string KnockOutThenDecisionScript() {
  std::string script = NamedPlayerRoad();
  AppendMatchMenuPresses(&script);
  const auto punch = [&script](int f, bool letGo = true) {
    script += fmt::format("+{} 0 Y LX=24000\n", f);
    if (letGo) script += fmt::format("+{} 0 LX=24000\n", f + kPressHoldFrames);
  };
  for (int i = 0; i < kKnockOutIntroPunches; ++i)
    punch(kIntroPressesAfter + i * kKnockOutPunchEvery, i + 1 < kKnockOutIntroPunches);
  AppendWait(&script, kFightWait);
  script += fmt::format("+{} 0 LX=24000\n", kKnockOutIntroLetGoAfter);
  for (int f = kKnockOutFightPunchAfter; f < kKnockOutPunchesEndAfter; f += kKnockOutPunchEvery) punch(f);
  AppendMatchPressesToModeMenu(&script, kKnockOutPunchesEndAfter);
  AppendAEveryAfterWait(&script, kKnockOutModeMenuPressAfter);
  AppendWait(&script, kFightWait);
  AppendMatchPressesToModeMenu(&script);
  AppendAEveryAfterWait(&script, kKnockOutModeMenuPressAfter);
  script += fmt::format("+{} 0\n", kKnockOutLastPressesLetGoAfter);
  AppendCloseAfterWait(&script, kKnockOutThenDecisionCloseAfter);
  return script;
}

// What one match of the run's log holds.
struct MatchLog {
  std::string text;                         // from the front end's start of the match to its end
  std::vector<std::string> fightStarts[2];  // each fighter's fight-start lines, first round first
};

// The text after the log line's header (its time, thread and channel).
std::string Message(const std::string& line) {
  const size_t at = line.find("] [debug] ");
  return at != std::string::npos ? line.substr(at + 10) : line;
}

// The run's matches, each from the front end's start line to the match
// flow's end.
std::vector<MatchLog> SplitMatches(const std::string& log) {
  std::vector<MatchLog> matches;
  const std::string start = LOGLINE_FRONT_END_MATCH_SLOT_CODES;
  const std::string end = LOGLINE_MATCH_FLOW_STEP(17, 0);
  for (size_t at = log.find(start); at != std::string::npos; at = log.find(start, at + 1)) {
    const size_t stop = log.find(end, at);
    MatchLog match;
    match.text = log.substr(at, stop == std::string::npos ? std::string::npos : stop - at);
    for (const std::string& line : Lines(match.text)) {
      for (int fighter : {0, 1}) {
        // The place line and the pose line of the fighter.
        if (line.find(fmt::format(LOGLINE_FIGHT_START_FIGHTER "{} ", fighter)) != std::string::npos)
          match.fightStarts[fighter].push_back(Message(line));
      }
    }
    matches.push_back(match);
  }
  return matches;
}

// Two matches in a row from the front end: in each round of each the
// computer's fighter closes in on the player and lands blows, and the second match's fight starts with the
// fighters standing, posed and conditioned as at the first's (their places, actions, conditions and every
// bone). `firstOutcome` is the match flow's step after the first match's fight; `bothFighters`: both fighters
// start the second match as the first (the player's presses fall on the same frames of both matches), or only
// the computer's.
void ExpectTheComputersFighterMovesInBothMatchesFromTheSameStart(const std::string& log,
                                                                 const std::string& firstOutcome,
                                                                 bool bothFighters) {
  const std::vector<MatchLog> matches = SplitMatches(log);
  ASSERT_EQ(matches.size(), 2u) << log;
  EXPECT_NE(matches[0].text.find(firstOutcome), std::string::npos) << matches[0].text;
  // The second match runs to its end: the judges' cards or a knock-out.
  EXPECT_TRUE(matches[1].text.find(LOGLINE_MATCH_FLOW_STEP(9, 18)) != std::string::npos ||
              matches[1].text.find(LOGLINE_MATCH_FLOW_STEP(9, 19)) != std::string::npos)
      << matches[1].text;
  for (size_t m = 0; m < matches.size(); ++m) {
    SCOPED_TRACE(fmt::format("match {}", m + 1));
    const std::string& text = matches[m].text;
    // A match decided on the cards has all its rounds, a knock-out fewer.
    const size_t rounds = computer_fight::FightRounds(text).size();
    EXPECT_GE(rounds, 1u) << text;
    if (text.find(LOGLINE_MATCH_FLOW_STEP(9, 18)) != std::string::npos) {
      EXPECT_EQ(rounds, size_t(sample_data::kSampleRoundCount)) << text;
    }
    computer_fight::ExpectTheComputerClosesInAndLandsBlowsInEveryRound(text, 1);
    EXPECT_EQ(text.find(LOGLINE_CMIF_ISSUES(0)), std::string::npos) << text;
    for (int fighter : {0, 1}) {
      // Its place and its pose, at least at the first round's start.
      ASSERT_GE(matches[m].fightStarts[fighter].size(), 2u) << fighter << "\n" << text;
      EXPECT_NE(matches[m].fightStarts[fighter][1].find(" pose: action "), std::string::npos)
          << matches[m].fightStarts[fighter][1];
    }
  }
  for (int fighter : {0, 1}) {
    if (fighter == 0 && !bothFighters) continue;
    SCOPED_TRACE(fmt::format("fighter {}", fighter));
    for (size_t line = 0; line < 2; ++line)
      EXPECT_EQ(matches[1].fightStarts[fighter][line], matches[0].fightStarts[fighter][line]);
  }
  // Two matches and no third.
  EXPECT_EQ(CountOf(log, LOGLINE_MATCH_FLOW_STEP(17, 0)), 2u);
}

// Both matches of the two-match road run to their ends (the judges'
// decision, or a knock-out the computer's fighter deals the player who only
// kicks) and the results, and the front end comes back to its mode menu
// after each. The
// first match's release closes the in-game flow's end-of-match screens and
// its set-up's objects go with it, so the second visit of the record screen
// and the second match find nothing of the first on the re-carved heaps;
// nothing of the first match is freed by the second.
void ExpectBothMatchesRunToTheirEndsAndTheFrontEndComesBackAfterEach(const std::string& log,
                                                                     const std::vector<std::string>& hashes) {
  EXPECT_EQ(log.find(LOGLINE_LOG_ERROR), std::string::npos) << log;
  EXPECT_EQ(log.find(LOGLINE_NOT_AN_ENGINE_HEAP_BLOCK), std::string::npos) << log;
  EXPECT_EQ(log.find(LOGLINE_HANDLER_STILL_REGISTERED), std::string::npos) << log;
  // Each match's end releases what its set-up made, so the second set-up
  // finds nothing of the first one's left in the globals.
  EXPECT_EQ(CountOf(log, LOGLINE_MATCH_SETUP_RELEASED), 2u) << log;
  EXPECT_EQ(log.find(LOGLINE_MATCH_SETUP_LAST_MATCH_LEFT), std::string::npos) << log;
  const uint32_t opponentCode = uint32_t(sample_data::kSampleOpponentCategory) * 100u;
  const std::string sides = fmt::format(LOGLINE_FRONT_END_MATCH_CODES(0, {}), opponentCode);
  const std::vector<MatchLog> matches = SplitMatches(log);
  ASSERT_EQ(matches.size(), 2u) << log;
  std::vector<std::string> steps = {LOGLINE_PLAYER_RECORD_NAMED(0, Q1)};
  size_t breaks = 0;
  for (size_t k = 0; k < 2; ++k) {
    // The road from the mode menu: category, opponent, the record screen.
    if (k == 1)
      steps.insert(steps.end(),
                   {LOGLINE_FRONT_END_STEP(10), LOGLINE_FRONT_END_STEP(11), LOGLINE_FRONT_END_STEP(15),
                    LOGLINE_FRONT_END_STEP(16), LOGLINE_FRONT_END_STEP(17), LOGLINE_FRONT_END_STEP(25)});
    steps.insert(steps.end(), {sides, LOGLINE_MATCH_FLOW_STEP(5, 6), LOGLINE_MATCH_FLOW_STEP(8, 9)});
    const std::string& text = matches[k].text;
    // The break and round two, unless the first round ended it.
    if (text.find(LOGLINE_MATCH_FLOW_STEP(9, 10)) != std::string::npos) {
      ++breaks;
      steps.insert(steps.end(), {LOGLINE_MATCH_FLOW_STEP(9, 10), LOGLINE_MATCH_FLOW_STEP(8, 9)});
    }
    if (text.find(LOGLINE_MATCH_FLOW_STEP(9, 18)) != std::string::npos) {
      // The judges' cards.
      steps.insert(steps.end(), {LOGLINE_MATCH_FLOW_STEP(9, 18), LOGLINE_MATCH_FLOW_STEP(18, 19)});
    } else {
      // The knock-out: no judges.
      steps.push_back(LOGLINE_MATCH_FLOW_STEP(9, 19));
    }
    steps.insert(steps.end(),
                 {LOGLINE_MATCH_FLOW_STEP(19, 20), LOGLINE_MATCH_FLOW_STEP(17, 0), LOGLINE_FRONT_END_STEP(0),
                  LOGLINE_FRONT_END_STEP(4),    // the records step
                  LOGLINE_FRONT_END_STEP(9)});  // the mode menu
  }
  ExpectInOrder(log, steps);
  // The first match goes the distance: the player only kicks, and the
  // ladder's first opponent does not put it down for good in the first.
  EXPECT_NE(matches[0].text.find(LOGLINE_MATCH_FLOW_STEP(9, 18)), std::string::npos) << matches[0].text;
  // Two matches, each with its breaks, and no third.
  EXPECT_EQ(CountOf(log, LOGLINE_MATCH_FLOW_STEP(17, 0)), 2u) << log;
  EXPECT_EQ(CountOf(log, LOGLINE_MATCH_FLOW_STEP(9, 10)), breaks) << log;
  // The road closes a while after the mode menu the second match comes
  // back to takes presses.
  const int modeMenu = process_support::LastWaitEnd(log, "mode_menu");
  ASSERT_GE(modeMenu, 0) << log;
  ASSERT_EQ(hashes.size(), size_t(modeMenu + kTwoMatchesCloseAfter + 1));
  EXPECT_NE(hashes.back().find(process_support::SequenceWord(kDefaultSequenceName)), std::string::npos)
      << hashes.back();
}

// Each match's introduction builds the display of each of its two fighters,
// its info plate, on the screen heap as it begins, and the match releases
// both once the introduction is over: the second match builds its own and
// finds none of the first's.
void ExpectEachMatchBuildsItsFightersInfoPlatesAndReleasesThem(const std::string& log) {
  const std::vector<MatchLog> matches = SplitMatches(log);
  ASSERT_EQ(matches.size(), 2u) << log;
  for (size_t m = 0; m < matches.size(); ++m) {
    SCOPED_TRACE(fmt::format("match {}", m + 1));
    const std::string& text = matches[m].text;
    ExpectInOrder(text, {LOGLINE_INFO_PLATE_BUILT(0), LOGLINE_INFO_PLATE_BUILT(1), LOGLINE_MATCH_INTRO_BEGUN,
                         LOGLINE_INFO_PLATE_RELEASED(0), LOGLINE_INFO_PLATE_RELEASED(1),
                         LOGLINE_MATCH_FLOW_STEP(8, 9)});
    for (int fighter : {0, 1}) {
      EXPECT_EQ(CountOf(text, fmt::format(LOGLINE_INFO_PLATE_BUILT({}), fighter)), 1u) << text;
      EXPECT_EQ(CountOf(text, fmt::format(LOGLINE_INFO_PLATE_RELEASED({}), fighter)), 1u) << text;
    }
  }
  // No plate outside the two matches, and none of another actor: each
  // built and released once, and the first fighter's shown and hidden by
  // its solo motion's camera at most once.
  const size_t switches =
      CountOf(log, LOGLINE_INFO_PLATE_SHOWS(0)) + CountOf(log, LOGLINE_INFO_PLATE_SHOWS(1)) +
      CountOf(log, LOGLINE_INFO_PLATE_HIDES(0)) + CountOf(log, LOGLINE_INFO_PLATE_HIDES(1));
  EXPECT_LE(switches, 4u) << log;
  EXPECT_EQ(CountOf(log, LOGLINE_INFO_PLATE), 8u + switches) << log;
}

// Every fight of the run, the later matches' and a rematch's too, starts
// with both fighters taking part (their frame runs pose them and run their
// tasks) and present (drawn): neither the last match's loser nor a fighter
// the record screen loaded and hid sits one out.
void ExpectBothFightersTakePartInEveryFight(const std::string& log, size_t fights) {
  for (int fighter : {0, 1}) {
    SCOPED_TRACE(fmt::format("fighter {}", fighter));
    const std::string line = fmt::format(LOGLINE_FIGHT_START_PART({}), fighter);
    EXPECT_EQ(CountOf(log, line), fights) << log;
    EXPECT_EQ(CountOf(log, line + "1, present 1"), fights) << log;
  }
}

class SecondMatchTest : public process_support::GameRunFixture {
 protected:
  SecondMatchTest() : GameRunFixture("second_match") {}

  // The scripted program on the sample data, on the fixed clock, from a
  // console without a saved game (its own user and data-home folders under
  // `name`), with the given flags and its frame hashes in <name>.hashes.
  process_support::RunResult Run(const fs::path& scriptFile, const std::string& name,
                                 const std::vector<std::string>& flags) {
    process_support::GameRun run = RunOf(scriptFile, dir_ / (name + ".log"), kRunTimeoutSeconds);
    run.userData = dir_ / name / "user";
    run.environment = {"XDG_DATA_HOME=" + (dir_ / name / "xdg").string()};
    run.flags = flags;
    run.frameHashFile = dir_ / (name + ".hashes");
    run.stderrFile = dir_ / (name + ".stderr");
    return process_support::RunGame(run);
  }
};

// The knock-out, then a second match after a decision.
TEST_F(SecondMatchTest, AfterAKnockOutTheComputersFighterMovesInBothMatchesFromTheSameStart) {
  std::ofstream(dir_ / "script.txt") << KnockOutThenDecisionScript();
  const process_support::RunResult r = Run(dir_ / "script.txt", "run", {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  ExpectTheComputersFighterMovesInBothMatchesFromTheSameStart(r.log, LOGLINE_MATCH_FLOW_STEP(9, 19), false);
}

// The stage-choice road: the whole match takes the stage its one-player
// record screen offers first (already loaded by the boot), then the records
// list's two-player record screen, whose option X moves past the locked
// stage to the next one, plays its match on that stage: the bout's set-up
// asks for it and the director loads its file before the fighters are
// placed, with that stage's collision task; nothing else loads a stage.
TEST_F(SecondMatchTest, TheSecondMatchLoadsTheStageItsRecordScreenChose) {
  std::ofstream(dir_ / "script.txt") << StageChoiceScript();
  const process_support::RunResult r = Run(dir_ / "script.txt", "run", {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  const int32_t first = sample_data::kSampleStageLooks[0].code;
  int32_t chosen = 0;
  for (const sample_data::SampleStageLook& look : sample_data::kSampleStageLooks)
    if (chosen == 0 && look.code != first && uint32_t(look.code) != records_data::kLockedStageCode)
      chosen = look.code;
  ASSERT_NE(chosen, 0);
  auto loads = [](int32_t code) {
    char name[64];
    std::snprintf(name, sizeof name, kStageFileFormat, code);
    return fmt::format(LOGLINE_STAGE_LOADS({}, {}), code, name);
  };
  ExpectInOrder(r.log,
                {loads(first), fmt::format(LOGLINE_SCENE_ASKS_STAGE({}), first), LOGLINE_BOUT_PLACED(1),
                 LOGLINE_MATCH_FLOW_STEP(17, 0), fmt::format(LOGLINE_RECORD_SCREEN_OPTION_CHOSEN({}), chosen),
                 fmt::format(LOGLINE_SCENE_ASKS_STAGE({}), chosen), loads(chosen), LOGLINE_STAGE_TRIP_TASK,
                 LOGLINE_BOUT_PLACED(0), LOGLINE_MATCH_FLOW_STEP(8, 9)});
  EXPECT_EQ(CountOf(r.log, " loads from \"STG"), 2u) << r.log;
  EXPECT_EQ(CountOf(r.log, fmt::format(LOGLINE_SHUTDOWN_ARENA_DELETED({}), chosen)), 1u) << r.log;

  // The chosen stage's slope lies under fighter 0's start place: the
  // sphere under its feet is set onto the sloping plane, which moves it out
  // toward its ropes, so the collision pass holds fighter 0 and lets it go
  // once the moves are too small to count: farther out than it started,
  // never sideways, and within the slope. The first stage has no such
  // region, and nothing holds fighter 0 on it.
  ASSERT_EQ(chosen, sample_data::kSampleRegionStage);
  const size_t chosenLoad = r.log.find(loads(chosen));
  ASSERT_NE(chosenLoad, std::string::npos);
  EXPECT_EQ(CountOf(r.log.substr(0, chosenLoad), LOGLINE_STAGE_ACTOR_HELD_AT(0)), 0u) << r.log;
  const std::string second = r.log.substr(chosenLoad);
  const std::string held = LOGLINE_STAGE_ACTOR_HELD(0), letGo = LOGLINE_STAGE_ACTOR_LET_GO(0);
  ExpectInOrder(second, {LOGLINE_BOUT_PLACED(0), held, letGo, LOGLINE_MATCH_FLOW_STEP(8, 9)});
  float heldX = -1.0f, heldZ = 0.0f, farthestX = -1.0f, farthestZ = 0.0f;
  ASSERT_EQ(std::sscanf(second.c_str() + second.find(held) + held.size(), "%f, %f)", &heldX, &heldZ), 2);
  ASSERT_EQ(std::sscanf(second.c_str() + second.find(letGo) + letGo.size(), "%f out on x and %f on z",
                        &farthestX, &farthestZ),
            2);
  const float start = float(sample_data::kSampleFighterStartZ);
  EXPECT_LT(heldZ, -start);
  EXPECT_EQ(heldX, 0.0f);
  EXPECT_EQ(farthestX, 0.0f);
  EXPECT_GT(farthestZ, start);
  EXPECT_LE(farthestZ, start + sample_data::kSampleSlopeRegionHalf);

  // The chosen stage's figure pack gives the crowd's figure kind a skinned
  // mesh of one sub-mesh per influence count: its loader names them, the
  // skinning job's first pass writes each through its kernel, and as the
  // figures' action bends their bones every kernel writes the vertices
  // elsewhere. The first stage's figures have no mesh and nothing skins.
  ASSERT_EQ(chosen, sample_data::kSampleSkinnedFigureStage);
  const int32_t vertices = 2 * sample_data::kSampleSkinnedPanelColumns;
  std::string kinds, skinned;
  for (int32_t influences : sample_data::kSampleSkinnedFigureInfluences) {
    kinds += fmt::format(" {}x{}", vertices, influences);
    skinned += fmt::format("{}1 of {} ({} vertices)", skinned.empty() ? "" : ", ", influences, vertices);
  }
  const size_t subMeshes = std::size(sample_data::kSampleSkinnedFigureInfluences);
  const std::string meshLine = fmt::format(LOGLINE_FIGURES_MESH_SLOT_HOLDS({}, {}, {}),
                                           sample_data::kSampleSkinnedFigureKind, subMeshes, kinds);
  const std::string skinLine = fmt::format(LOGLINE_FIGURES_SKINNED({}), subMeshes);
  EXPECT_EQ(CountOf(r.log.substr(0, chosenLoad), LOGLINE_FIGURES_MESH_SLOT), 0u) << r.log;
  EXPECT_EQ(CountOf(r.log.substr(0, chosenLoad), skinLine), 0u) << r.log;
  ExpectInOrder(second, {meshLine, skinLine + skinned, LOGLINE_MATCH_FLOW_STEP(8, 9)});
  EXPECT_EQ(CountOf(second, LOGLINE_FIGURES_MESH_SLOT), 1u) << second;
  const std::string skinnedFrom = second.substr(second.find(skinLine));
  for (int32_t influences : sample_data::kSampleSkinnedFigureInfluences) {
    const std::string moved = fmt::format(LOGLINE_FIGURES_SKINNED_TO_MOVED({}), influences);
    EXPECT_EQ(CountOf(skinnedFrom, moved), 1u) << second;
  }

  // The second match's fighters come from the records list's two-player
  // record screen, which hides both and shows only the first again; the
  // road's last presses take the results' first choice into a rematch,
  // whose first fight starts with the second match's loser.
  ExpectInOrder(r.log, {LOGLINE_RECORD_SCREEN_OPTION, LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_VICTORY_START,
                        LOGLINE_MATCH_FLOW_STEP(20, 13), LOGLINE_MATCH_FLOW_STEP(13, 8)});
  ExpectBothFightersTakePartInEveryFight(r.log, 5);
}

// Frames of the stage-choice road as drawn: one of each match's fight
// scene, the same number of frames after it began (the first match on the
// first stage, the second on the stage whose figure pack holds the skinned
// mesh), as its introduction frames the first fighter, before any blow of
// the fight moves the fighters and the camera with them. The second match
// is played from the mode menu the whole match comes back to. The scene
// begins before its fighters' model packs are read, the introduction once
// they are.
constexpr uint64_t kFightFramesIn = 60 + scripted_roads::kModelReadRoadShift;
constexpr uint64_t kFirstStageFightFrame = 4114 + kFightFramesIn;
constexpr uint64_t kSkinnedStageFightFrame =
    scripted_roads::kWholeMatchModeMenuFixedFrame + 1117 + kFightFramesIn;

// The first frame of the fight scene at or before `frame` (the hash lines
// name each frame's scene).
uint64_t FightSceneStart(const std::vector<std::string>& hashes, uint64_t frame) {
  uint64_t start = frame;
  while (start > 0 && start < hashes.size() &&
         hashes[start - 1].find(process_support::SequenceWord(kFightSceneSequenceName)) != std::string::npos)
    --start;
  return start;
}

// The stage-choice road drawn by the GPU plug-in: the second match's stage
// shows its figures' skinned panels in the figures' colour where they
// stand, between the stage's own colours; the first stage, whose figures
// have no mesh, shows none of that colour, where the panels stand on the
// second stage or anywhere else.
TEST_F(SecondMatchTest, TheSecondStagesSkinnedFiguresAreDrawnAndTheFirstStageDrawsAsBefore) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << xvfb.failure();
  std::ofstream(dir_ / "script.txt") << StageChoiceScript();
  process_support::GameRun run = RunOf(dir_ / "script.txt", dir_ / "drawn.log", kRunTimeoutSeconds);
  run.userData = dir_ / "drawn" / "user";
  run.environment = process_support::ScreenshotEnvironment(
      dir_ / "shots", fmt::format("{},{}", kFirstStageFightFrame, kSkinnedStageFightFrame));
  run.environment.push_back("XDG_DATA_HOME=" + (dir_ / "drawn" / "xdg").string());
  run.flags = {"--log_level=debug"};
  run.frameHashFile = dir_ / "drawn.hashes";
  run.stderrFile = dir_ / "drawn.stderr";
  run.display = xvfb.display();
  run.gpuPlugin = "xenos";
  const process_support::RunResult r = process_support::RunGame(run);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  // The skinned stage's display draws from the frame both sets are skinned;
  // the first stage's never does.
  char chosenLoad[64];
  std::snprintf(chosenLoad, sizeof chosenLoad, kStageFileFormat, sample_data::kSampleSkinnedFigureStage);
  const std::string drawnLine = LOGLINE_FIGURES_DRAWN_SKINNED;
  const size_t second = r.log.find(fmt::format(LOGLINE_STAGE_LOADS_FROM({}), chosenLoad));
  ASSERT_NE(second, std::string::npos) << r.log;
  EXPECT_EQ(CountOf(r.log.substr(0, second), drawnLine), 0u) << r.log;
  EXPECT_EQ(CountOf(r.log.substr(second), drawnLine), 1u) << r.log;

  // Both frames the same time into their fights.
  const std::vector<std::string> hashes = r.frameHashLines;
  ASSERT_GT(hashes.size(), size_t(kSkinnedStageFightFrame));
  for (uint64_t frame : {kFirstStageFightFrame, kSkinnedStageFightFrame}) {
    EXPECT_NE(hashes[frame].find(process_support::SequenceWord(kFightSceneSequenceName)), std::string::npos)
        << hashes[frame];
    EXPECT_EQ(frame - FightSceneStart(hashes, frame), kFightFramesIn) << frame;
  }

  zorn::testing::RgbaImage first, skinned;
  ASSERT_TRUE(zorn::testing::ReadPngFile(
      (dir_ / "shots" / fmt::format("frame-{:06}.png", kFirstStageFightFrame)).string(), &first));
  ASSERT_TRUE(zorn::testing::ReadPngFile(
      (dir_ / "shots" / fmt::format("frame-{:06}.png", kSkinnedStageFightFrame)).string(), &skinned));
  const float(&figure)[4] = sample_data::kSampleStageFigureColour;
  // The region the panels cover on the skinned stage: every pixel in the
  // figures' colour, and their bounding box.
  uint32_t left = skinned.width, right = 0, top = skinned.height, bottom = 0;
  zorn::testing::RgbaImage one{1, 1, std::vector<uint8_t>(4)};
  auto isFigure = [&](const zorn::testing::RgbaImage& image, uint32_t x, uint32_t y) {
    std::copy_n(&image.pixels[(size_t(y) * image.width + x) * 4], 4, one.pixels.begin());
    return picture_colours::PixelsOfColour(one, figure) == 1;
  };
  size_t figurePixels = 0;
  for (uint32_t y = 0; y < skinned.height; ++y)
    for (uint32_t x = 0; x < skinned.width; ++x) {
      if (!isFigure(skinned, x, y)) continue;
      ++figurePixels;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  // The panels stand out: more than a few stray pixels of the colour.
  EXPECT_GT(figurePixels, size_t(skinned.width) * skinned.height / 2000) << figurePixels;
  ASSERT_LE(left, right);
  // Around them the stage's own floor shows: its colour lies in the frame
  // and the figures' colour is none of the stage's.
  const sample_data::SampleStageLook& look =
      sample_data::SampleStageLookOf(sample_data::kSampleSkinnedFigureStage);
  EXPECT_GT(picture_colours::PixelsOfColour(skinned, look.floor), 0u);
  // The first stage shows none of the figures' colour, in that region or
  // anywhere: its figures have no mesh and its display draws nothing.
  size_t firstInRegion = 0;
  for (uint32_t y = top; y <= bottom; ++y)
    for (uint32_t x = left; x <= right; ++x) firstInRegion += isFigure(first, x, y) ? 1 : 0;
  EXPECT_EQ(firstInRegion, 0u) << "region " << left << "," << top << " - " << right << "," << bottom;
  EXPECT_EQ(picture_colours::PixelsOfColour(first, figure), 0u);
}

// The two-match road of tools/roads/, run twice on the fixed clock: once
// with the flags of its file (the debug log), once at the default log
// level. The boot's seed, every timer and every background load land on the
// same frames, so both runs write the same frame-hash file, byte for byte
// (the log must not change the frames). The first run's log serves every
// check of the road: it reaches what the road file says, both matches run
// to the decision with the front end back after each, the computer's
// fighter moves in both from the same start, and each match builds and
// releases its fighters' info plates.
TEST_F(SecondMatchTest, TheTwoMatchRoadRunTwiceGivesTheSameFramesAndBothMatchesRunToTheirEnds) {
  const std::vector<road_writer::Road> roads = road_writer::AllRoads();
  const auto road = std::find_if(roads.begin(), roads.end(),
                                 [](const road_writer::Road& r) { return r.name == kTwoMatchesRoad; });
  ASSERT_NE(road, roads.end());
  const fs::path file = fs::path(GORVANE_ROADS_DIR) / (road->name + ".txt");
  const std::string flags = road_writer::FlagsOfRoadFile(ReadFile(file));
  EXPECT_EQ(flags, road->flags);
  const process_support::RunResult first = Run(file, "first", Words(flags));
  const process_support::RunResult second = Run(file, "second", {});
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;
  const std::string hashes = ReadFile(dir_ / "first.hashes");
  const std::vector<std::string> lines = Lines(hashes);
  {
    SCOPED_TRACE("the same frames twice");
    for (const process_support::RunResult* r : {&first, &second}) {
      EXPECT_EQ(r->log.find(LOGLINE_TEST_JOB_WORKERS(inline)), std::string::npos) << r->log;
      // Neither run gave up waiting for background work on the fixed clock.
      EXPECT_EQ(r->log.find(LOGLINE_FIXED_CLOCK_PENDING), std::string::npos) << r->log;
    }
    EXPECT_NE(hashes.find(process_support::SequenceWord(kFightSceneSequenceName)), std::string::npos);
    process_support::ExpectSameFrameHashes(hashes, ReadFile(dir_ / "second.hashes"));
  }
  {
    SCOPED_TRACE("the road file reaches what it says");
    ExpectInOrder(first.log, road->reaches);
  }
  {
    SCOPED_TRACE("both matches reach the decision");
    ExpectBothMatchesRunToTheirEndsAndTheFrontEndComesBackAfterEach(first.log, lines);
  }
  {
    SCOPED_TRACE("the computer's fighter in both matches");
    ExpectTheComputersFighterMovesInBothMatchesFromTheSameStart(first.log, LOGLINE_MATCH_FLOW_STEP(9, 18),
                                                                true);
  }
  {
    SCOPED_TRACE("both fighters in every fight");
    // The first match's loser too, whose status word its victory cleared.
    ExpectBothFightersTakePartInEveryFight(first.log, 4);
  }
  {
    SCOPED_TRACE("the fighters' info plates in both matches");
    ExpectEachMatchBuildsItsFightersInfoPlatesAndReleasesThem(first.log);
  }
}

}  // namespace
