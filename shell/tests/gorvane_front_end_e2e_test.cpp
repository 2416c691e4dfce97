// The built program's front end after a match on the scripted roads: the
// records list, the system page, the screens' content, and the same
// script run twice.
#include "engine/core/engine_core_data.h"
#include "engine/core/log_lines.h"
#include "match/match_sequence.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/scripted_run_test.h"
#include "tools/road_writer/roads.h"

namespace {

// The stage's registry records build its light sets every match: the
// sample stage's records (the spot set's id and the stage objects' default
// key) make two light sets while the stage loads, before the fight, and
// nothing in the match complains of them.
void ExpectEveryMatchBuildsTheStagesLightSetsFromItsRegistryRecords(const Result& r,
                                                                    const std::vector<std::string>&,
                                                                    const fs::path&) {
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  const std::string built = fmt::format(LOGLINE_LIGHT_SETS_BUILT({}, {}), sample_data::kSampleStageLightSets,
                                        sample_data::kSampleStageLightTracks);
  const size_t at = r.log.find(built);
  ASSERT_NE(at, std::string::npos) << r.log;
  EXPECT_EQ(r.log.find(built, at + 1), std::string::npos) << r.log;  // once for the one match
  const size_t fight = r.log.find(LOGLINE_MATCH_FLOW_STEP(8, 9));
  ASSERT_NE(fight, std::string::npos) << r.log;
  EXPECT_LT(at, fight);
  for (const char* complaint :
       {"stage registry records", "motion bank", LOGLINE_LIGHT_SETS_NO_ROOM, "'CMOL' channel"})
    EXPECT_EQ(r.log.find(complaint), std::string::npos) << complaint << "\n" << r.log;
}

// The victory's camera event runs the stage effect command with the colour
// code: it builds a 'COBL' colour fade task, a quarter of its frames in and
// three quarters out, once, as the winner is shown; a later one replays the
// winner screen's intro.
void ExpectTheVictorysCameraStartsAColourFadeTask(const Result& r, const std::vector<std::string>&,
                                                  const fs::path&) {
  const int frames = sample_data::kSampleStageEffectFrames;
  const std::string fade = fmt::format(LOGLINE_STAGE_COLOUR_FADE({}, {}), frames / 4, frames * 3 / 4);
  EXPECT_EQ(process_support::CountOf(r.log, fade), 1) << fade << "\n" << r.log;
  process_support::ExpectInOrder(r.log, {LOGLINE_VICTORY_START, fmt::format(" -> {}", kDefaultVictoryAction),
                                         fade, "draws the winner screen"});
  // Later in the victory its camera asks the winner screen to play its
  // intro again, once, while the screen is still up.
  const std::string again = LOGLINE_WINNER_INTRO_AGAIN;
  EXPECT_EQ(process_support::CountOf(r.log, again), 1) << r.log;
  process_support::ExpectInOrder(r.log, {"draws the winner screen", again, LOGLINE_MATCH_FLOW_STEP(19, 20)});
}

// The ring's motion starts the ropes' layer motion on each rope's event
// layer as the ring is built; in the match that motion's event track then
// sets the layer's time, sets it again by the scaled command, fades the
// layer out towards its end and hands it to the still motion, in that order,
// as often as the ring's motion starts it.
void ExpectTheRingsMotionRunsTheLayerCommandsOnItsRopes(const Result& r, const std::vector<std::string>&,
                                                        const fs::path&) {
  const auto line = [](uint8_t code) { return fmt::format(LOGLINE_ATTS_RECORD_LAYER({}, 1), code); };
  const std::string start = line(kAttsCodeStartMotion);
  const std::string setTime = line(kAttsCodeSetTime);
  const std::string scaled = line(kAttsCodeSetTimeScaled);
  const std::string fade = line(kAttsCodeFadeOutToEnd);
  const std::string still = line(kAttsCodeStartMotionByte);
  ASSERT_GT(process_support::CountOf(r.log, setTime), 0) << r.log;
  EXPECT_GE(process_support::CountOf(r.log, start), process_support::CountOf(r.log, setTime)) << r.log;
  for (const std::string& next : {scaled, fade, still})
    EXPECT_EQ(process_support::CountOf(r.log, next), process_support::CountOf(r.log, setTime)) << next << "\n"
                                                                                               << r.log;
  process_support::ExpectInOrder(r.log, {start, setTime, scaled, fade, still});
}

// The whole match's presses: the player's presses cut the introduction's
// solo motions short, and the match after the introduction plays to its
// results and back to the front end; the crowd and the fighters' sounds
// played.
void ExpectThePressesCutTheSoloMotionsShortAndTheMatchPlaysToItsResults(const Result& r,
                                                                        const std::vector<std::string>&,
                                                                        const fs::path&) {
  process_support::ExpectInOrder(
      r.log, {LOGLINE_MATCH_INTRO_BEGUN, LOGLINE_MATCH_INTRO_STATE_OF(1, 2, 1),
              LOGLINE_MATCH_INTRO_STATE_OF(2, 3, 2), LOGLINE_MATCH_INTRO_STEP_STATE(4, 5),
              LOGLINE_MATCH_FLOW_STEP(7, 8), LOGLINE_MATCH_FLOW_STEP(17, 0), LOGLINE_FRONT_END_STEP(0)});
  if (::testing::Test::HasFatalFailure()) return;
  const int second = process_support::FrameOf(r.log, LOGLINE_MATCH_INTRO_STATE_OF(1, 2, 1));
  const int pair = process_support::FrameOf(r.log, LOGLINE_MATCH_INTRO_STATE_OF(2, 3, 2));
  // The presses come every kMatchPressEvery frames: each solo motion ends
  // at the next one, sooner than it would run.
  EXPECT_LE(pair - second, scripted_roads::kMatchPressEvery) << r.log;
  EXPECT_LT(pair - second, 2 * int(sample_data::kSampleIntroSoloKeys) - 2) << r.log;
  // The crowd's first loop (the stage's flag byte 0 picks the plain list).
  EXPECT_NE(r.log.find(LOGLINE_SOUND_CUE_PLAYS(40117)), std::string::npos) << r.log;
  EXPECT_NE(r.log.find(LOGLINE_SOUND_CUE(3)), std::string::npos) << r.log;  // a fighter's cue (30000s)
}

// The round break shows the fighter choice screen: it opens as the break
// starts, the player's A (the confirm press) takes the option under the
// cursor, the computer's fighter chooses automatically once its wait is
// over, the screen closes after its closing frames and before round two,
// and each fighter starts round two with the condition its pick gave it.
void ExpectTheBreakShowsTheFighterChoiceScreenAndItsPicksReachRoundTwo(const Result& r,
                                                                       const std::vector<std::string>&,
                                                                       const fs::path&) {
  using process_support::CountOf;
  using process_support::FrameOf;
  const std::string breakLine = LOGLINE_MATCH_FLOW_STEP(9, 10);
  const std::string opened = LOGLINE_FIGHTER_CHOICE_OPENED;
  const std::string closed = LOGLINE_FIGHTER_CHOICE_CLOSED;
  ASSERT_EQ(CountOf(r.log, breakLine), 1u) << r.log;
  EXPECT_EQ(CountOf(r.log, opened), 1u) << r.log;
  EXPECT_EQ(CountOf(r.log, closed), 1u) << r.log;
  // The player's side is its own; only the computer's is chosen for.
  EXPECT_NE(r.log.find(opened + LOGLINE_FIGHTER_CHOICE_AUTOMATIC(0, 1, 31)), std::string::npos) << r.log;
  EXPECT_EQ(CountOf(r.log, LOGLINE_FIGHTER_CHOOSES_AUTOMATICALLY(1)), 1u) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_FIGHTER_CHOOSES_AUTOMATICALLY(0)), std::string::npos) << r.log;
  process_support::ExpectInOrder(r.log, {opened, breakLine, LOGLINE_FIGHTER_TAKES_OPTION_CONFIRMED(0, 0),
                                         LOGLINE_FIGHTER_TAKES_OPTION(1), closed,
                                         LOGLINE_MATCH_FLOW_STEP(10, 8), LOGLINE_MATCH_FLOW_STEP(8, 9)});
  if (::testing::Test::HasFatalFailure()) return;
  const int openAt = FrameOf(r.log, opened);
  EXPECT_EQ(openAt, FrameOf(r.log, breakLine)) << r.log;
  const int playerAt = FrameOf(r.log, LOGLINE_FIGHTER_TAKES_OPTION(0));
  const int computerAt = FrameOf(r.log, LOGLINE_FIGHTER_TAKES_OPTION(1));
  const int closeAt = FrameOf(r.log, closed);
  // The player's A (every kFightPressEvery frames from the fight on) comes
  // first; the computer's driver presses nothing before its wait is over.
  EXPECT_LE(playerAt - openAt, scripted_roads::kFightPressEvery) << r.log;
  EXPECT_GE(computerAt - openAt, screens_data::kAutoChoiceWait) << r.log;
  EXPECT_GE(closeAt - std::max(playerAt, computerAt), screens_data::kChoiceFinishFrames) << r.log;
  EXPECT_LT(closeAt, FrameOf(r.log, LOGLINE_MATCH_FLOW_STEP(10, 8))) << r.log;
  // Each pick's condition is the one round two starts with.
  const size_t roundTwo = r.log.find(LOGLINE_MATCH_FLOW_STEP(10, 8));
  for (int f = 0; f < 2; ++f) {
    SCOPED_TRACE(f);
    const std::string pick = AfterInLine(r.log, fmt::format(LOGLINE_FIGHTER_TAKES_OPTION({}), f));
    const size_t c = pick.find("condition ");
    ASSERT_NE(c, std::string::npos) << pick;
    const std::string condition = pick.substr(c, pick.find(LOGLINE_FRAME_NOTE) - c);
    const size_t start = r.log.rfind(fmt::format(LOGLINE_FIGHT_START_POSE({}), f), roundTwo);
    ASSERT_NE(start, std::string::npos) << r.log;
    ASSERT_GT(start, r.log.find(closed)) << r.log;
    EXPECT_NE(
        r.log.substr(start, r.log.find('\n', start) - start).find(condition + LOGLINE_FIGHT_START_GAUGE),
        std::string::npos)
        << condition << "\n"
        << r.log;
  }
}

// The computer's fighter fights: in both rounds it walks in on the player,
// who stands and kicks where it started, its distance falling from move to
// move until it punches within reach, and lands blows.
void ExpectTheComputersFighterClosesInAndLandsBlowsInEachRound(const Result& r,
                                                               const std::vector<std::string>&,
                                                               const fs::path&) {
  computer_fight::ExpectTheComputerClosesInAndLandsBlowsInEveryRound(r.log, 1);
}

// In the automatic match both fighters are the computer's, and each closes
// in and lands blows in both rounds.
void ExpectBothComputerFightersCloseInAndLandBlowsInEachRound(const Result& r,
                                                              const std::vector<std::string>&,
                                                              const fs::path&) {
  for (int fighter : {0, 1})
    computer_fight::ExpectTheComputerClosesInAndLandsBlowsInEveryRound(r.log, fighter);
}

// The whole-match road of tools/roads/ is this match's script.
void ExpectTheWholeMatchRoadReachesWhatItSays(const Result& r, const std::vector<std::string>&,
                                              const fs::path&) {
  process_support::ExpectTheRoadReachesWhatItSays(r.log, "whole_match", WholeMatchScript());
}

}  // namespace

// ---- The records list ------------------------------------------------------

// The category menu's records list (its seventh row) opens the two-player
// record screen: the player takes the named record and the player's guest
// the sample's first fighter, and the match starts. At its end the results
// offer no reward on the records list, and their first choice starts the
// match's scene again: the scene start sequence runs through its states
// (the arena reset, the fades to black and back, the flow's text step) and
// the fight begins anew.
TEST_F(ScriptedRunTest, TheRecordsListsMatchStartsItsSceneAgainFromTheResults) {
  Result r =
      RunScript(scripted_roads::RecordsListRematchRoad(), dir_ / "hashes.txt", {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  size_t at = r.log.find(LOGLINE_FRONT_END_STEP(11));
  for (const char* line :
       {LOGLINE_FRONT_END_STEP(14), LOGLINE_FRONT_END_STEP(16), LOGLINE_FRONT_END_STEP(17),
        LOGLINE_FRONT_END_MATCH_STARTS, LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_MATCH_FLOW_STEP(19, 20),
        LOGLINE_MATCH_FLOW_STEP(20, 13), LOGLINE_SCENE_START_STATE(0, 1), LOGLINE_SCENE_START_STATE(1, 2),
        LOGLINE_SCENE_START_STATE(3, 4), LOGLINE_SCENE_START_STATE(4, 5), LOGLINE_SCENE_START_STATE(5, 6),
        LOGLINE_SCENE_START_STATE(6, 7), LOGLINE_SCENE_START_STATE(7, 8), LOGLINE_SCENE_START_STATE(8, 9),
        LOGLINE_MATCH_FLOW_STEP(13, 8), LOGLINE_MATCH_FLOW_STEP(8, 9)}) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  EXPECT_EQ(r.log.find(LOGLINE_RECORD_SCREEN_NO_FIGHTER), std::string::npos) << r.log;
  // The match went on: the front end did not come back before the close.
  EXPECT_EQ(r.log.find(LOGLINE_FRONT_END_STEP(), r.log.find(LOGLINE_MATCH_FLOW_STEP(20, 13))),
            std::string::npos)
      << r.log;
  // The close came that long after the road's wait for the new fight ended.
  const int rematch = process_support::LastWaitEnd(r.log, "fight");
  ASSERT_GE(rematch, 0) << r.log;
  EXPECT_NE(r.log.find(fmt::format(LOGLINE_PAD_SCRIPT_CLOSE_ASKED_AFTER({}),
                                   rematch + scripted_roads::kRecordsListCloseAfter)),
            std::string::npos)
      << r.log;
}

// ---- The system page ---------------------------------------------------------

// The mode menu's settings row opens the four-item menu; its last item, the
// system page, answers the pad: DOWN walks its three items (and round to
// the first), RIGHT and LEFT on the last item turn its option off and on
// again (the option's line taking the text of each value), B leaves the
// page for the four-item menu; opened again, its option turned off and A
// on that item close the page with the option stored; B then leaves the
// four-item menu for the mode menu.
TEST_F(ScriptedRunTest, TheSystemPageWalksItsItemsTurnsItsOptionAndClosesWithIt) {
  Result r = RunScript(scripted_roads::SystemPageRoad(), dir_ / "hashes.txt", {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  const std::string on = std::to_string(hmcl_data::kSystemOptionOnText);
  const std::string off = std::to_string(hmcl_data::kSystemOptionOffText);
  const std::vector<std::string> lines = {LOGLINE_PLAYER_RECORD_NAMED(0, Q1),
                                          LOGLINE_FRONT_END_STEP(9),
                                          LOGLINE_FRONT_END_STEP(23),
                                          LOGLINE_FRONT_END_STEP(24),
                                          LOGLINE_SYSTEM_PAGE_OPENED_ON(0, 1),
                                          LOGLINE_SYSTEM_PAGE_MOVE(2, 1, 1) + on + ")",
                                          LOGLINE_SYSTEM_PAGE_MOVE(2, 2, 1) + on + ")",
                                          LOGLINE_SYSTEM_PAGE_MOVE(8, 2, 0) + off + ")",
                                          LOGLINE_SYSTEM_PAGE_MOVE(4, 2, 1) + on + ")",
                                          LOGLINE_SYSTEM_PAGE_MOVE(2, 0, 1) + on + ")",
                                          LOGLINE_SYSTEM_PAGE_LEFT,
                                          LOGLINE_SYSTEM_PAGE_OPENED_ON(0, 1),
                                          LOGLINE_SYSTEM_PAGE_MOVE(8, 2, 0) + off + ")",
                                          LOGLINE_SYSTEM_PAGE_CLOSED_STORED(0),
                                          LOGLINE_FRONT_END_STEP(8),
                                          LOGLINE_FRONT_END_STEP(9)};
  ASSERT_NO_FATAL_FAILURE(process_support::ExpectInOrder(r.log, lines));
  // The page was left once and closed once; the four-item menu was opened
  // once and left once.
  EXPECT_EQ(CountOf(r.log, LOGLINE_SYSTEM_PAGE_OPENED), 2u);
  EXPECT_EQ(CountOf(r.log, LOGLINE_SYSTEM_PAGE_LEFT), 1u);
  EXPECT_EQ(CountOf(r.log, LOGLINE_SYSTEM_PAGE_CLOSED), 1u);
  EXPECT_EQ(CountOf(r.log, LOGLINE_FRONT_END_STEP(23)), 1u);
}

// The system page's first item saves the game and its second loads it, as
// the player sees it: the save asks through the request hub, the device
// selector asks for the device, the save asks before it saves over the game
// saved at the naming and tells that it saved; the load asks through the
// selector and the hub, finds the named player's record and tells that it
// loaded, and the page closes itself and the front end comes back to the
// mode menu.
TEST_F(ScriptedRunTest, TheSystemPageSavesTheGameAndLoadsItAgain) {
  Result r = RunScript(scripted_roads::SystemPageFlowsRoad(), dir_ / "hashes.txt", {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  const std::vector<std::string> lines = {LOGLINE_PLAYER_RECORD_NAMED(0, Q1),
                                          LOGLINE_FRONT_END_STEP(9),
                                          LOGLINE_SYSTEM_PAGE_OPENED_ON(0, 1),
                                          LOGLINE_REQUEST_HUB_SAYS(2, 30108, SAVE THE GAME?),
                                          "device selector opened",
                                          "device selector answered",
                                          LOGLINE_REQUEST_HUB_TEXT_START(6, 30101),
                                          LOGLINE_REQUEST_HUB_TEXT_START(2, 30109),
                                          LOGLINE_REQUEST_HUB_TEXT_START(6, 30105),
                                          LOGLINE_REQUEST_HUB_SAYS(1, 30106, THE GAME WAS SAVED.),
                                          LOGLINE_SYSTEM_PAGE_SAVE_ENDED(1),
                                          LOGLINE_SYSTEM_PAGE_MOVE_ITEM(2, 1),
                                          "device selector answered",
                                          LOGLINE_REQUEST_HUB_SAYS(2, 30178, LOAD THE SAVED GAME?),
                                          LOGLINE_SAVED_RECORD_IN_USE(0, Q1),
                                          LOGLINE_REQUEST_HUB_SAYS(1, 30112, THE SAVED GAME WAS LOADED.),
                                          LOGLINE_SYSTEM_PAGE_LOAD_ENDED(1),
                                          LOGLINE_SYSTEM_PAGE_CLOSED_WITH(1),
                                          LOGLINE_FRONT_END_STEP(25),
                                          LOGLINE_FRONT_END_STEP(9)};
  ASSERT_NO_FATAL_FAILURE(process_support::ExpectInOrder(r.log, lines));
  // Neither question was left unanswered: nothing asked whether to go on
  // without saving.
  EXPECT_EQ(r.log.find(LOGLINE_REQUEST_TEXT_ID(30107)), std::string::npos) << r.log;
}

// The screens of the scripted road are drawn: under a private X server with
// the GPU plug-in, the picture of a frame on each screen (the logos, the
// notice, the title screen, the new player's shop, the profile menu and
// its keyboard, the mode menu, the category menu and its ladder, the record
// screen) shows more than one flat colour and text in the sample font's
// white or gold ink, where a screen that draws nothing is black.
TEST_F(ScriptedRunTest, TheFrontEndsScreensOnTheScriptedRoadShowTheirContent) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  struct Shot {
    const char* screen;
    int frame;
  };
  // Where the fixed clock ends the road's wait for the title.
  const int titleTakesStart =
      road_writer::FixedClockWaitEnds(scripted_roads::NamedPlayerRoad(), "").front().second;
  // The frames: the sample's logos and notice before the title's press,
  // the title screen after its press (it stands until the start-up flow has
  // run), and a few frames before each later press of the road (its screen
  // then stands).
  const Shot shots[] = {
      {"dark logo", 200},
      {"notice", 450},
      {"title screen", titleTakesStart + 10},  // shown until the start-up flow ends
      {"shop", scripted_roads::NamingPressFrame(0) - 50},
      {"profile menu", scripted_roads::NamingPressFrame(5) - 10},
      {"keyboard", scripted_roads::NamingPressFrame(10) - 20},
      {"mode menu", scripted_roads::MatchPressFrame(0) - 40},
      {"category menu", scripted_roads::MatchPressFrame(1) - 20},
      {"ladder", scripted_roads::MatchPressFrame(2) - 40},
      {"record screen", scripted_roads::MatchPressFrame(4) - 40},
  };
  std::string frames;
  for (const Shot& s : shots) frames += (frames.empty() ? "" : ",") + std::to_string(s.frame);
  const fs::path pictures = dir_ / "shots";
  fs::create_directories(pictures);
  std::string script = scripted_roads::NamedPlayerRoad();
  scripted_roads::AppendMatchMenuPresses(&script);
  scripted_roads::AppendCloseAfterWait(
      &script, scripted_roads::kMatchPresses[4].frame + scripted_roads::kPressHoldFrames);
  const fs::path file = dir_ / "script.txt";
  std::ofstream(file) << script;
  const Result r =
      Launch({"--game_data_root=" + SampleData().string(), "--gpu_plugin=xenos"},
             {"SDL_VIDEODRIVER=x11", std::string(zorn::xapi::kPadScriptVariable) + "=" + file.string(),
              std::string(zorn::xapi::kTestClockVariable) + "=" + std::string(zorn::xapi::kFixedClockValue),
              std::string(zorn::xapi::kScreenshotDirVariable) + "=" + pictures.string(),
              std::string(zorn::xapi::kScreenshotFramesVariable) + "=" + frames});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.screen);
    zorn::testing::RgbaImage image;
    ASSERT_TRUE(
        zorn::testing::ReadPngFile((pictures / fmt::format("frame-{:06}.png", s.frame)).string(), &image));
    std::set<uint32_t> colours;
    size_t ink = 0;
    for (size_t p = 0; p + 3 < image.pixels.size(); p += 4) {
      const uint8_t red = image.pixels[p], green = image.pixels[p + 1], blue = image.pixels[p + 2];
      if (colours.size() < 64) colours.insert(uint32_t(red) << 16 | uint32_t(green) << 8 | blue);
      if (red > 200 && green > 160 && (blue > 200 || blue < 120)) ++ink;
    }
    EXPECT_GE(colours.size(), 3u);
    EXPECT_GT(ink, size_t(200)) << "no text";
  }
}

namespace {

// The frame a step line of the debug log names (" at frame N" after it).
std::optional<int> StepFrame(const std::string& log, const std::string& line) {
  const std::string key = line + LOGLINE_FRAME_NOTE;
  const size_t at = log.find(key);
  if (at == std::string::npos) return std::nullopt;
  return std::atoi(log.c_str() + at + key.size());
}

// On from the mode menu to a match against the computer-controlled second
// fighter: the named player takes the mode menu's first choice, the first
// category, its opponent on the ladder (the sample's rule record) and the
// record screen's choices; the record screen names the animations its
// layer lacks instead of waiting for them, and the mode switch starts the
// match scene (Sequence 6), whose match flow runs.
void ExpectAScriptedPlayerChoosesAnOpponentAndTheMatchSceneLoads(const Result& r,
                                                                 const std::vector<std::string>& lines,
                                                                 const fs::path&) {
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_WARNING), std::string::npos) << r.log;
  // The match's two sides are the player's record 0 and the chosen
  // opponent (its first variant's code), and both stand in the ring before
  // the match flow runs.
  const uint32_t opponentCode = uint32_t(sample_data::kSampleOpponentCategory) * 100u;
  const std::string sides = fmt::format(LOGLINE_FRONT_END_MATCH_CODES(0, {}), opponentCode);
  const std::string placed0 = LOGLINE_BOUT_PLACED_FIGURE(0, 0);
  const std::string placed1 = fmt::format(LOGLINE_BOUT_PLACED_FIGURE(1, {}), opponentCode);
  ASSERT_NO_FATAL_FAILURE(process_support::ExpectInOrder(
      r.log, {LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_FRONT_END_STEP(9), LOGLINE_FRONT_END_STEP(10),
              LOGLINE_FRONT_END_STEP(11), LOGLINE_FRONT_END_STEP(15), LOGLINE_FRONT_END_STEP(16),
              LOGLINE_FRONT_END_STEP(17), LOGLINE_FRONT_END_STEP(25), sides, placed0, placed1,
              LOGLINE_MATCH_FLOW_STEP(1, 2)}));
  // Each missing animation of the record screen's layer is named once.
  for (const char* missing : {LOGLINE_RECORD_SCREEN_MARKER_ELEMENT, LOGLINE_RECORD_SCREEN_BANNER_ELEMENT,
                              LOGLINE_RECORD_SCREEN_OPTION_CELL}) {
    const size_t first = r.log.find(missing);
    EXPECT_NE(first, std::string::npos) << missing << "\n" << r.log;
    EXPECT_EQ(r.log.find(missing, first + 1), std::string::npos) << missing;
  }
  // The road closed as long after the mode menu took presses as it says.
  const int modeMenu = process_support::LastWaitEnd(r.log, "mode_menu");
  ASSERT_GE(modeMenu, 0) << r.log;
  ASSERT_EQ(lines.size(), size_t(modeMenu + kMatchSceneCloseAfter + 1));
  EXPECT_NE(lines.back().find(process_support::SequenceWord(kFightSceneSequenceName)), std::string::npos)
      << lines.back();
}

// The whole match from the title: the road above to the match scene, then
// the match against the computer-controlled fighter with A pressed on the
// player's pad every 80 frames (a kick in the fight, the judging screen's
// confirming press after it). The
// stage's figure data finishes its build while the start gate waits, so the
// gate opens within a few frames, long before its give-up; no knock-out
// comes on the sample: round one runs to its bell, the break comes,
// round two runs to the final bell, and the judges' cards decide. The
// in-game flow draws through the whole match (its drawing job names each
// state it draws as it reaches it): the fight's HUD from the intro's end,
// then the judging screen, whose marks come in as it is drawn; the
// player's press confirms it, the winner and the results screens follow,
// the match flow ends and the front end comes back through its records
// step to its mode menu.
void ExpectAScriptedPlayersMatchAgainstTheComputerRunsToTheDecisionAndTheFrontEndComesBack(
    const Result& r, const std::vector<std::string>& lines, const fs::path&) {
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  const uint32_t opponentCode = uint32_t(sample_data::kSampleOpponentCategory) * 100u;
  const std::string gate = LOGLINE_START_GATE_FIGURES_UNBUILT;
  size_t at = 0;
  for (const std::string& line :
       std::vector<std::string>{LOGLINE_PLAYER_RECORD_NAMED(0, Q1),
                                fmt::format(LOGLINE_FRONT_END_MATCH_CODES(0, {}), opponentCode),
                                LOGLINE_BOUT_PLACED_FIGURE(0, 0),
                                fmt::format(LOGLINE_BOUT_PLACED_FIGURE(1, {}), opponentCode),
                                LOGLINE_BOUT_FACES(0, 1, 1),  // the player and the computer
                                LOGLINE_BOUT_FACES(1, 0, 0),  // face each other
                                LOGLINE_MATCH_FLOW_STEP(5, 6),
                                LOGLINE_MATCH_FLOW_STEP(6, 7),
                                LOGLINE_IN_GAME_DRAWS(the fight HUD, 0),
                                LOGLINE_MATCH_FLOW_STEP(8, 9),   // round one
                                LOGLINE_MATCH_FLOW_STEP(9, 10),  // its bell: the break
                                LOGLINE_MATCH_FLOW_STEP(10, 8),
                                LOGLINE_MATCH_FLOW_STEP(8, 9),   // round two
                                LOGLINE_MATCH_FLOW_STEP(9, 18),  // the final bell: the judges' cards
                                LOGLINE_IN_GAME_DRAWS(the judging screen, 3),
                                LOGLINE_MATCH_FLOW_STEP(18, 19),  // the winner's victory
                                LOGLINE_IN_GAME_DRAWS(the winner screen, 2),
                                LOGLINE_MATCH_FLOW_STEP(19, 20),  // the results
                                LOGLINE_IN_GAME_DRAWS(the results screen, 5),
                                LOGLINE_MATCH_FLOW_STEP(20, 15),
                                LOGLINE_MATCH_FLOW_STEP(17, 0),
                                LOGLINE_FRONT_END_STEP(0),
                                LOGLINE_FRONT_END_STEP(4),   // the records step
                                LOGLINE_FRONT_END_STEP(9)})  // the mode menu
  {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  // The figure data is built before the gate gives up on it; two rounds,
  // one break. The drawn marks come in.
  EXPECT_EQ(r.log.find(gate), std::string::npos) << r.log;
  const std::optional<int> gateEntered = StepFrame(r.log, LOGLINE_MATCH_FLOW_STEP(5, 6));
  const std::optional<int> gateOpened = StepFrame(r.log, LOGLINE_MATCH_FLOW_STEP(6, 7));
  ASSERT_TRUE(gateEntered && gateOpened) << r.log;
  EXPECT_LT(*gateOpened - *gateEntered, kStartGateStoreWaitFrames);
  EXPECT_EQ(r.log.find(LOGLINE_MARKS_NOT_IN), std::string::npos) << r.log;
  const std::string breakLine = LOGLINE_MATCH_FLOW_STEP(9, 10);
  EXPECT_EQ(r.log.find(breakLine), r.log.rfind(breakLine)) << r.log;
  // The road closed as long after the mode menu the match came back to
  // took presses as it says.
  const int modeMenu = process_support::LastWaitEnd(r.log, "mode_menu");
  ASSERT_GE(modeMenu, 0) << r.log;
  ASSERT_EQ(lines.size(), size_t(modeMenu + scripted_roads::kWholeMatchCloseAfter + 1));
  EXPECT_NE(lines.back().find(process_support::SequenceWord(kDefaultSequenceName)), std::string::npos)
      << lines.back();
  EXPECT_EQ(r.log.find(LOGLINE_FRONT_END_STEP(10), r.log.find(LOGLINE_MATCH_FLOW_STEP(17, 0))),
            std::string::npos);
}

// The records a match leaves: the whole match from the title, then the
// saved game in the run's user folder read back with the game's own record
// readers. The match is counted once in the named player's record (record 0,
// "Q1"), as the log says (a win or a loss), and in the record store's
// totals, a new save's first match; the front end's records step saved
// them, and the statics' changed mark was cleared as the save began.
void ExpectAScriptedPlayersMatchIsCountedInTheSavedRecords(const Result& r, const std::vector<std::string>&,
                                                           const fs::path& dataHome) {
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  ASSERT_NO_FATAL_FAILURE(process_support::ExpectInOrder(
      r.log,
      {LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_MATCH_FLOW_STEP(9, 18), LOGLINE_MATCH_FLOW_STEP(17, 0),
       LOGLINE_FRONT_END_STEP(4), LOGLINE_FRONT_END_STEP(5), LOGLINE_FRONT_END_STEP(9)}));
  // The record counts the match once: a win (wins 1, losses 0, special
  // wins N) or a loss (wins 0, losses 1, special wins 0).
  const state_records::Records counted = state_records::Of(r.state, state_records::kind::kRecord);
  ASSERT_EQ(counted.size(), 1u) << state_records::Text(r.state);
  const state_records::Record& outcome = counted.front();
  EXPECT_EQ(outcome.Int("record"), 0) << outcome.Text();
  const bool won = outcome.Word("outcome") == "win";
  EXPECT_TRUE(won || outcome.Word("outcome") == "loss") << outcome.Text();
  EXPECT_EQ(outcome.Int("wins"), won ? 1 : 0) << outcome.Text();
  EXPECT_EQ(outcome.Int("losses"), won ? 0 : 1) << outcome.Text();
  if (!won) EXPECT_EQ(outcome.Int("special"), 0) << outcome.Text();
  const std::vector<uint8_t> image = process_support::ReadFileBytes(process_support::SaveFileIn(dataHome));
  ASSERT_EQ(image.size(), SaveImageLayout::kSize);
  EXPECT_EQ(LoadBE32(image.data() + SaveImageLayout::kChecksum),
            SaveImageChecksum(image.data(), image.size()));
  const uint8_t* store = image.data() + SaveImageLayout::kStoreBlock;
  const uint8_t* player = store + RecordStoreSectionLayout::kPlayerRecords;  // record 0
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(player + PlayerRecordLayout::kInUseByte)), "Q1");
  // Counters 0 wins, 1 losses, 2 special wins (wins whose bout ended with
  // round-end code 2 count there too).
  const uint8_t* inventory = store + RecordStoreSectionLayout::kBase;
  EXPECT_EQ(GetRecordCounter(player, 0), won ? 1 : 0);
  EXPECT_EQ(GetRecordCounter(player, 1), won ? 0 : 1);
  for (int32_t which = 0; which < 3; ++which)
    EXPECT_EQ(GetResultCounter(inventory, which), GetRecordCounter(player, which)) << which;
  // The match paid its reward into the new player's empty balance.
  EXPECT_EQ(int32_t(LoadBE32(inventory + RecordStoreInitLayout::kBalance)),
            won ? sample_data::kSampleWinReward : sample_data::kSampleLossReward);
  const uint8_t* statics = image.data() + SaveImageLayout::kStatics;
  EXPECT_EQ(LoadBE32(statics + RecordStaticsLayout::kChangedWord), 0u);
}

// Nobody presses START: once the press wait has run its attract time the
// title screen fades out and the title's table starts the automatic match.
// Its stage and its two distinct fighters are the next whose data the
// sample holds; both stand in the ring under computer control, the match
// flow runs its rounds and comes to its decision, and with nobody to press
// the judging, winner and results screens go on by themselves. The fight
// sequence then hands back to the title's table, which shows the title
// screen again. Nobody's record is touched: no saved game is made.
void ExpectNobodyPressingStartRunsTheAutomaticMatchToItsDecisionAndBackToTheTitle(
    const Result& r, const std::vector<std::string>& lines, const fs::path& dataHome) {
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  int stage = 0, fighterA = 0, fighterB = 0;
  ASSERT_EQ(std::sscanf(AfterInLine(r.log, LOGLINE_AUTOMATIC_MATCH_START).c_str(), "%d, fighters %d and %d",
                        &stage, &fighterA, &fighterB),
            3)
      << r.log;
  EXPECT_NE(fighterA, fighterB);
  size_t at = 0;
  for (const std::string& line : std::vector<std::string>{
           LOGLINE_SCREEN_TABLE_ENTRY(5), LOGLINE_TITLE_NO_START, LOGLINE_SCREEN_TABLE_ENTRY(9),
           LOGLINE_AUTOMATIC_MATCH_START, fmt::format(LOGLINE_BOUT_PLACED_FIGURE(0, {}), fighterA * 100),
           fmt::format(LOGLINE_BOUT_PLACED_FIGURE(1, {}), fighterB * 100), LOGLINE_BOUT_FACES(0, 0, 1),
           LOGLINE_BOUT_FACES(1, 1, 0), LOGLINE_MATCH_FLOW_STEP(5, 6), LOGLINE_MATCH_FLOW_STEP(6, 7),
           LOGLINE_MATCH_FLOW_STEP(8, 9),  // round one
       }) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  // The decision: the judges' cards at the final bell, or a knock-out.
  const size_t cards = r.log.find(LOGLINE_MATCH_FLOW_STEP(9, 18), at);
  const size_t knockOut = r.log.find(LOGLINE_MATCH_FLOW_STEP(9, 19), at);
  ASSERT_TRUE(cards != std::string::npos || knockOut != std::string::npos) << r.log;
  if (cards != std::string::npos && (knockOut == std::string::npos || cards < knockOut)) {
    // On the cards every round was fought: the break came between them.
    const size_t breakAt = r.log.find(LOGLINE_MATCH_FLOW_STEP(9, 10), at);
    ASSERT_NE(breakAt, std::string::npos) << r.log;
    EXPECT_LT(breakAt, cards);
    EXPECT_NE(r.log.find(LOGLINE_MATCH_FLOW_STEP(10, 8), breakAt), std::string::npos) << r.log;
  }
  const state_records::Records victories = state_records::Of(r.state, state_records::kind::kVictory);
  ASSERT_FALSE(victories.empty()) << state_records::Text(r.state);
  const int victor = int(victories.front().Int("winner")), loser = int(victories.front().Int("loser"));
  EXPECT_NE(victor, loser);
  EXPECT_TRUE(victor == 0 || victor == 1) << victor;
  if (cards != std::string::npos) {
    // The cards of every round are summed; the higher total wins (fighter
    // 0 on a tie).
    const state_records::Records given = state_records::Of(r.state, state_records::kind::kCards);
    ASSERT_FALSE(given.empty()) << state_records::Text(r.state);
    const long long rounds = given.front().Int("rounds"), total0 = given.front().Int("first"),
                    total1 = given.front().Int("second"), winner = given.front().Int("winner");
    EXPECT_EQ(rounds, int(sample_data::kSampleRoundCount));
    EXPECT_EQ(winner, total0 < total1 ? 1 : 0);
    EXPECT_EQ(victor, winner);
  }
  at = cards != std::string::npos ? cards : knockOut;
  for (const char* line : {LOGLINE_MATCH_FLOW_STEP(19, 20),  // the results
                           LOGLINE_MATCH_FLOW_STEP(20, 15), LOGLINE_MATCH_FLOW_STEP(17, 0)}) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  // The front end never came, and nothing was saved.
  EXPECT_EQ(r.log.find(LOGLINE_FRONT_END_STEP()), std::string::npos) << r.log;
  EXPECT_EQ(SavedGameBytesIn(dataHome), -1);
  // The frames: the title's table, the fight, then the title's table again.
  // The run closed as long after the title came back as its script says.
  const int title = process_support::LastWaitEnd(r.log, "title");
  ASSERT_GE(title, 0) << r.log;
  ASSERT_EQ(lines.size(), size_t(title + kAutomaticMatchCloseAfter + 1));
  const std::vector<std::string> road = process_support::SequenceRoad(lines);
  ASSERT_GE(road.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(road.begin(), road.begin() + 3),
            (std::vector<std::string>{"ScreenTable", "FightScene", "ScreenTable"}));
}

// The record screen's fighter preview: the screen asks the fighter slot
// controller for both sides' participants (the player's record and the
// chosen opponent), and each side is spawned, loaded, attached and shown
// while the screen is up, before the match starts.
void ExpectTheRecordScreenShowsBothSidesFightersBeforeTheMatch(const Result& r,
                                                               const std::vector<std::string>&,
                                                               const fs::path&) {
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  const size_t screen = r.log.find(LOGLINE_FRONT_END_STEP(16));
  ASSERT_NE(screen, std::string::npos) << r.log;
  const size_t match = r.log.find(LOGLINE_FRONT_END_MATCH_SLOT_CODES, screen);
  ASSERT_NE(match, std::string::npos) << r.log;
  for (int side : {0, 1}) {
    size_t at = screen;
    for (const char* step : {"1 -> 2", "2 -> 3", "3 -> 4", "4 -> 5"}) {
      at = r.log.find(fmt::format(LOGLINE_FIGHTER_SIDE_STATE({}, {}), side, step), at);
      ASSERT_NE(at, std::string::npos) << side << " " << step << "\n" << r.log;
    }
    EXPECT_LT(at, match) << side;
  }
}

// At the bell of a round that is not the last both fighters reach a
// round-end state (their stance, or the round-end action a move hands them
// to as it ends), so the round goes to the break without the fight step
// giving up on a fighter, and the rounds follow each other.
void ExpectAtEachBellBothFightersReachARoundEndStateAndTheRoundsFollow(const Result& r,
                                                                       const std::vector<std::string>&,
                                                                       const fs::path&) {
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_FIGHT_NO_ROUND_END), std::string::npos) << r.log;
  process_support::ExpectInOrder(
      r.log, {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_MATCH_FLOW_STEP(9, 10), LOGLINE_MATCH_FLOW_STEP(10, 8),
              LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_MATCH_FLOW_STEP(9, 18)});
}

// --- twins: one script run twice, byte for byte ---------------------------

// A script run twice on the fixed clock: the boot's seed, every timer and
// every background load land on the same frames, so both runs write the
// same frame-hash file, byte for byte. The second run can put the job
// workers on the game thread (a run's frames must not follow how their
// groups are spread) or run on a slower host, each frame starting late (a
// run's frames must not follow the host's speed), and the first can log at
// debug level (the log must not change the frames either). A road's other checks are made on its
// first run, at debug level, so that the road runs no more often than its
// twins need; the two-match road's twins run in the second-match test.
struct TwinCase {
  const char* name;
  std::string script;
  int closeFrame;                        // -1: where the first run's log names the close
  bool secondInline = false;             // the second run's job workers run inline
  const char* firstDebugLine = nullptr;  // the first run logs at debug level and holds this line
  const char* sequenceSeen = nullptr;    // a sequence some frame's line names
  const char* lastSequence = nullptr;    // the sequence of the last frame's line
  // Checks made on the first run, which then logs at debug level; each is
  // named in its failures.
  std::vector<NamedRunCheck> firstRunChecks = {};
  // The second run's frame delay in microseconds (0: none).
  int secondFrameDelay = 0;
};

// A frame delay that makes a host several times slower than an unloaded
// one runs the scripted frames.
constexpr int kSlowHostFrameDelay = 3000;

std::vector<TwinCase> TwinCases() {
  // The road into the front end: the title screen, its START (pressed
  // every few frames, so the frame it is taken on shows), the start-up
  // flow, the front end's menus taking A and DOWN, and the new player's
  // screens, whose item set shop loads another set's appearance on a DOWN,
  // opens its question on an A and buys the set on LEFT and A, then hand
  // back to the front end.
  std::string frontEnd;
  for (int f = 10; f < 700; f += 4) frontEnd += fmt::format("{} 0 START\n{} 0\n", f, f + 2);
  frontEnd += "800 0 A\n802 0\n900 0 DOWN\n902 0\n1000 0 A\n1002 0\n";
  // The start-up's two boxes (no saved game yet: create it; it was created).
  scripted_roads::AppendFirstStartBoxPresses(&frontEnd);
  frontEnd += "1300 0 DOWN\n1302 0\n1500 0 A\n1502 0\n1600 0 LEFT\n1602 0\n1700 0 A\n1702 0\n2000 close\n";
  const std::string presses = "0 0 START\n3 0\n6 0 A B\n8 1 UP\n11 0\n14 1 off\n";
  // The roads that count their close from a wait close where the fixed
  // clock plays it.
  const std::string matchScene = MatchSceneRoadClosedAfter(kMatchSceneCloseAfter);
  const int matchSceneClose = road_writer::FixedClockCloseFrame(matchScene, "");
  const std::string wholeMatch = WholeMatchScript();
  const int wholeMatchClose = road_writer::FixedClockCloseFrame(wholeMatch, "");
  return {
      // A few presses at the title screen.
      {"AShortScript", presses + "60 close\n", 60},
      {"AShortScriptWithJobWorkersInline", presses + "100 close\n", 100, true},
      {"TheRoadIntoTheFrontEnd", frontEnd, 2000, false, LOGLINE_SET_B_COMMAND(15), nullptr, "ScreenSetB"},
      {"TheRoadIntoTheFrontEndOnASlowerHost",
       frontEnd,
       2000,
       false,
       nullptr,
       nullptr,
       "ScreenSetB",
       {},
       kSlowHostFrameDelay},
      // The naming on the keyboard, the save, the front end's menus, the
      // record screen and the match scene's first frames.
      {"TheRoadToTheMatchScene",
       matchScene,
       matchSceneClose,
       false,
       nullptr,
       nullptr,
       "FightScene",
       {{"the chosen opponent's match scene loads",
         &ExpectAScriptedPlayerChoosesAnOpponentAndTheMatchSceneLoads},
        {"the record screen shows both sides' fighters",
         &ExpectTheRecordScreenShowsBothSidesFightersBeforeTheMatch}}},
      {"TheRoadToTheMatchSceneWithJobWorkersInline", matchScene, matchSceneClose, true, nullptr, nullptr,
       "FightScene"},
      {"TheRoadToTheMatchSceneOnASlowerHost",
       matchScene,
       matchSceneClose,
       false,
       nullptr,
       nullptr,
       "FightScene",
       {},
       kSlowHostFrameDelay},
      // The start gate, both rounds, the break and the judges' cards.
      {"TheMatchAgainstTheComputer",
       wholeMatch,
       wholeMatchClose,
       false,
       nullptr,
       "FightScene",
       "Sequence",
       {{"the match runs to the decision and the front end comes back",
         &ExpectAScriptedPlayersMatchAgainstTheComputerRunsToTheDecisionAndTheFrontEndComesBack},
        {"the match is counted in the saved records", &ExpectAScriptedPlayersMatchIsCountedInTheSavedRecords},
        {"both fighters reach a round-end state at each bell",
         &ExpectAtEachBellBothFightersReachARoundEndStateAndTheRoundsFollow},
        {"the stage's light sets are built", &ExpectEveryMatchBuildsTheStagesLightSetsFromItsRegistryRecords},
        {"the whole-match road file", &ExpectTheWholeMatchRoadReachesWhatItSays},
        {"the computer's fighter closes in and lands blows in each round",
         &ExpectTheComputersFighterClosesInAndLandsBlowsInEachRound},
        {"the break's fighter choice screen takes both picks into round two",
         &ExpectTheBreakShowsTheFighterChoiceScreenAndItsPicksReachRoundTwo},
        {"the victory's camera starts a colour fade task", &ExpectTheVictorysCameraStartsAColourFadeTask},
        {"the ring's motion runs the layer commands on its ropes",
         &ExpectTheRingsMotionRunsTheLayerCommandsOnItsRopes},
        {"the presses cut the introduction's solo motions short",
         &ExpectThePressesCutTheSoloMotionsShortAndTheMatchPlaysToItsResults}}},
      // The attract time, the computer's fighting, the rounds, the decision
      // and the return to the title.
      {"TheAutomaticMatch",
       AutomaticMatchScript(),
       -1,
       false,
       nullptr,
       "FightScene",
       "ScreenTable",
       {{"the automatic match runs to its decision and back to the title",
         &ExpectNobodyPressingStartRunsTheAutomaticMatchToItsDecisionAndBackToTheTitle},
        {"both computer fighters close in and land blows in each round",
         &ExpectBothComputerFightersCloseInAndLandBlowsInEachRound}}},
  };
}

// The case's name in the test's listing, not its bytes.
void PrintTo(const TwinCase& c, std::ostream* os) { *os << c.name; }

// The warnings of drawing that did not fit its command buffer.
constexpr const char* kDroppedCommandRecords = LOGLINE_RENDER_COMMANDS_DROPPED;
constexpr const char* kFullEffectBuffer = LOGLINE_EFFECT_BUFFER_FULL;

class TwinRunTest : public ScriptedRunTest, public ::testing::WithParamInterface<TwinCase> {};

TEST_P(TwinRunTest, TheSameScriptTwiceGivesByteIdenticalFrameHashes) {
  const TwinCase& c = GetParam();
  const fs::path first = dir_ / "first.txt";
  const fs::path second = dir_ / "second.txt";
  const std::vector<std::string> firstFlags = c.firstDebugLine != nullptr || !c.firstRunChecks.empty()
                                                  ? std::vector<std::string>{"--log_level=debug"}
                                                  : std::vector<std::string>{};
  Result a = RunScript(c.script, first, {}, firstFlags);
  ASSERT_EQ(a.exitCode, 0) << a.stderrText;
  const std::string hashesA = ReadFile(first);
  const std::vector<std::string> lines = Lines(hashesA);
  // Before the second run, which starts again without a saved game.
  for (const NamedRunCheck& check : c.firstRunChecks) {
    SCOPED_TRACE(check.what);
    check.check(a, lines, dir_ / "xdg");
  }
  std::vector<std::string> secondEnvironment;
  if (c.secondFrameDelay != 0)
    secondEnvironment.push_back(std::string(zorn::xapi::kFrameDelayVariable) + "=" +
                                std::to_string(c.secondFrameDelay));
  Result b =
      RunScript(c.script, second, c.secondInline ? std::string(zorn::xapi::kInlineJobWorkersValue) : "", {},
                secondEnvironment);
  ASSERT_EQ(b.exitCode, 0) << b.stderrText;
  EXPECT_EQ(b.log.find(fmt::format(LOGLINE_TEST_FRAME_DELAY({}), c.secondFrameDelay)) != std::string::npos,
            c.secondFrameDelay != 0)
      << b.log;
  EXPECT_EQ(a.log.find(LOGLINE_TEST_JOB_WORKERS(inline)), std::string::npos) << a.log;
  EXPECT_EQ(b.log.find(LOGLINE_TEST_JOB_WORKERS(inline)) != std::string::npos, c.secondInline) << b.log;
  // Neither run gave up waiting for background work on the fixed clock,
  // and each worker's drawing fitted its command buffer, inline or not.
  for (const Result* r : {&a, &b}) {
    EXPECT_EQ(r->log.find(LOGLINE_FIXED_CLOCK_PENDING), std::string::npos) << r->log;
    EXPECT_EQ(r->log.find(kDroppedCommandRecords), std::string::npos) << r->log;
    EXPECT_EQ(r->log.find(kFullEffectBuffer), std::string::npos) << r->log;
  }
  if (c.firstDebugLine != nullptr) {
    EXPECT_NE(a.log.find(c.firstDebugLine), std::string::npos) << a.log;
  }
  const int closeFrame =
      c.closeFrame >= 0
          ? c.closeFrame
          : std::atoi(AfterInLine(a.log, LOGLINE_PAD_SCRIPT_CLOSE_ASKED_AFTER_FRAME " ").c_str());
  ASSERT_GT(closeFrame, 0) << a.log;
  ASSERT_EQ(lines.size(), size_t(closeFrame + 1)) << hashesA;
  if (c.sequenceSeen != nullptr) {
    EXPECT_NE(hashesA.find(fmt::format(" {} ", c.sequenceSeen)), std::string::npos);
  }
  if (c.lastSequence != nullptr) {
    EXPECT_NE(lines.back().find(fmt::format(" {} ", c.lastSequence)), std::string::npos) << lines.back();
  }
  process_support::ExpectSameFrameHashes(hashesA, ReadFile(second));
}

INSTANTIATE_TEST_SUITE_P(Roads, TwinRunTest, ::testing::ValuesIn(TwinCases()),
                         [](const ::testing::TestParamInfo<TwinCase>& info) { return info.param.name; });

}  // namespace
