#include "tools/road_writer/roads.h"

#include <fmt/format.h>

#include <iterator>
#include <random>
#include <string_view>

#include "engine/core/log_lines.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/manager/states/hmcl_data.h"
#include "shell/tests/scripted_roads.h"
#include "tools/road_writer/road_parts.h"

namespace road_writer {

namespace {

using scripted_roads::AppendClose;
using scripted_roads::AppendCloseAfterWait;
using scripted_roads::AppendPresses;
using scripted_roads::ScriptPress;

// What every road of a whole match reaches: the named player's match
// against the computer to its winner (the judges' cards or a knock-out:
// a player who does not fight to win may go either way on the host's
// clock, whose boot seeds another fight on every run), its end screens and
// the front end's mode menu again.
const std::vector<std::string> kNamedMatch = {
    LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_FRONT_END_MATCH_CODES_START(0), LOGLINE_MATCH_FLOW_STEP(8, 9),
    LOGLINE_MATCH_FLOW_STEP(19, 20),    LOGLINE_MATCH_FLOW_STEP(17, 0),         LOGLINE_FRONT_END_STEP(4),
    LOGLINE_FRONT_END_STEP(9)};

// The pause of a fight: START opens the pause menu kPauseAfter frames
// after the fight's start (the entries count from there); the
// player walks the cursor over its rows, takes the settings row and backs
// out of its page to the menu, takes the achievements row and closes the
// console's screen it opens, and backs out of the menu into the fight; the
// second pause leaves the match by the menu's last row (quit to the menu),
// whose message box is answered yes (LEFT lights YES), and the front end
// comes back: the road closes kPauseCloseAfter frames after its mode menu
// takes presses.
constexpr int kPauseAfter = scripted_roads::kFightBegunAfter;
constexpr int kPauseStep = 50;         // frames the menu's pages take to answer a press
constexpr int kPausePageFrames = 150;  // frames the settings page stays open
constexpr int kPauseRows = 6;
// The second pause leaves the match while the computer's fighter is in a
// move whose motion asks for its navigation task once more after the
// match's tasks are released.
constexpr int kSecondPause = kPauseAfter + 1200;
constexpr int kPauseCloseAfter = 1195;  // the front end is back and saved by then

// The road to the match scene, its wait for the fight, and START there.
PressRun PausedFightRoad(std::string* script) {
  *script = scripted_roads::NamedPlayerRoad();
  scripted_roads::AppendMatchMenuPresses(script);
  scripted_roads::AppendWait(script, scripted_roads::kFightWait);
  *script += PressAfterWait(kPauseAfter, "START");
  return {script, kPauseAfter, true};
}

std::string PauseRoad() {
  std::string script;
  PressRun run = PausedFightRoad(&script);
  // Every row once, down and back up to the first.
  for (int row = 1; row < kPauseRows; ++row) run.Next(kPauseStep, "DOWN");
  for (int row = 1; row < kPauseRows; ++row) run.Next(kPauseStep, "UP");
  // The settings row, its page and back; the achievements row (the
  // records row, which the offline player has not, passed over), its
  // console screen and back; B resumes the fight.
  run.Next(kPauseStep, "DOWN");
  run.Next(kPauseStep, "DOWN");
  run.Next(kPauseStep, "A");
  run.Next(kPausePageFrames, "B");
  run.Next(2 * kPauseStep, "DOWN");
  run.Next(kPauseStep, "A");
  run.Next(kPauseStep, "B");
  run.Next(2 * kPauseStep, "B");
  // The menu's last row: quit to the menu, confirmed in its box.
  run.frame = kSecondPause;
  script += PressAfterWait(kSecondPause, "START");
  run.Next(kPauseStep, "UP");
  run.Next(kPauseStep, "A");
  run.Next(kPauseStep, "LEFT");
  run.Next(kPauseStep, "A");
  scripted_roads::AppendWait(&script, scripted_roads::kModeMenuWait);
  scripted_roads::AppendCloseAfterWait(&script, kPauseCloseAfter);
  return script;
}

// The pause's settings page: the pause menu's settings row opens its
// three items' panels in turn. The first paged text panel turns forward
// two pages, back past its first page to its last, and closes with B; the
// second turns back to its last page and forward to its first and closes
// with A; the options panel steps its third row's value up twice with X and
// accepts, and reopened shows the value kept before it is left with B. B
// leaves the settings page and the pause menu, and the fight goes on.
constexpr int kSettingsPageFrames = 300;  // the fight after the pause, before the close

std::string PauseSettingsRoad() {
  std::string script;
  PressRun run = PausedFightRoad(&script);
  for (const char* button : {"DOWN", "DOWN", "A"}) run.Next(kPauseStep, button);
  // The first paged panel.
  for (const char* button : {"A", "RB", "RB", "LB", "LB", "LB", "B"}) run.Next(kPauseStep, button);
  // The second.
  for (const char* button : {"DOWN", "A", "LB", "RB", "A"}) run.Next(kPauseStep, button);
  // The options: the third row up two values, accepted; opened again, left.
  for (const char* button : {"DOWN", "A", "DOWN", "DOWN", "X", "X", "A", "A", "B"})
    run.Next(kPauseStep, button);
  // Out of the settings page and the pause menu.
  for (const char* button : {"B", "B"}) run.Next(kPauseStep, button);
  scripted_roads::AppendCloseAfterWait(&script, run.frame + kSettingsPageFrames);
  return script;
}

// HOW TO PLAY, every lesson: the pause menu's settings row opens the first
// paged panel, RB turns it through its lessons and on to the first again, B
// closes it, and B twice leaves the settings page and the pause menu.
constexpr int kLessons = 10;
std::string HowToPlayRoad() {
  std::string script;
  PressRun run = PausedFightRoad(&script);
  for (const char* button : {"DOWN", "DOWN", "A", "A"}) run.Next(kPauseStep, button);
  for (int page = 1; page <= kLessons; ++page) run.Next(kPauseStep, "RB");
  for (const char* button : {"B", "B", "B"}) run.Next(kPauseStep, button);
  scripted_roads::AppendCloseAfterWait(&script, run.frame + kSettingsPageFrames);
  return script;
}

// MOVE LIST, every page: the pause menu's settings row, the sub-panel
// menu's second item opens the second paged panel, RB turns it through its
// pages and on to the first again, B closes it, and B twice leaves the
// settings page and the pause menu.
std::string MoveListRoad() {
  std::string script;
  PressRun run = PausedFightRoad(&script);
  for (const char* button : {"DOWN", "DOWN", "A", "DOWN", "A"}) run.Next(kPauseStep, button);
  for (int page = 1; page <= hmcl_data::kPanelBPages; ++page) run.Next(kPauseStep, "RB");
  for (const char* button : {"B", "B", "B"}) run.Next(kPauseStep, button);
  scripted_roads::AppendCloseAfterWait(&script, run.frame + kSettingsPageFrames);
  return script;
}

// What the move list's road reaches: every page drawn in order, then the
// first again, and the fight resumed.
std::vector<std::string> MoveListReaches() {
  std::vector<std::string> reaches = {LOGLINE_PAUSE_MENU_ROW_TAKEN(2, 0), LOGLINE_SUB_PANEL_OPENS(1)};
  for (int page = 0; page <= hmcl_data::kPanelBPages; ++page)
    reaches.push_back(fmt::format(LOGLINE_PAGED_PANEL_DRAWN({}, {}, {}), hmcl_data::kPanelBHeaderId,
                                  page % hmcl_data::kPanelBPages, hmcl_data::kPanelBPages));
  for (const char* line :
       {LOGLINE_PAUSE_MENU_CANCELLED(2), LOGLINE_PAUSE_MENU_CANCELLED(0), LOGLINE_PAUSE_RESUMED})
    reaches.push_back(line);
  return reaches;
}

// The mode menu's rows, FIGHT first.
constexpr int kModeMenuRows = 8;
constexpr int kModeMenuRecords = 1;
constexpr int kModeMenuOnline = 2;
constexpr int kModeMenuGallery = 3;
constexpr int kModeMenuMusic = 4;
constexpr int kModeMenuSettings = 5;
constexpr int kModeMenuPlayerSetup = 6;
constexpr int kModeMenuExhibition = 7;
// The online menu's road closes this long after the entry search that its
// second choice opens takes presses.
constexpr int kOnlineMenuCloseAfter = 1176;
// The exhibition row starts the game again; the new run plays the road's
// script from its start and is closed at the same frame.
constexpr int kExhibitionFrames = 3 * kRowScreenFrames;
// Nobody presses START: the title's attract time, the automatic match to its
// decision and results (its introduction unpressed before the fight), and the
// title again by this frame.
constexpr int kTitleAloneCloseFrame = 11100 + scripted_roads::kIntroRoadShift;

// The cursor over every row of the mode menu and back to the first; the
// records row (the record chooser) and back; the music row, which opens the
// console's achievements screen that B closes, then B, whose box asking to
// go back is cancelled with B; last the settings row, whose page holds the
// player.
std::string ModeMenuRowsRoad() {
  std::string script = scripted_roads::NamedPlayerRoad();
  PressRun run{&script, kModeMenuFirstPress - kModeMenuStep};
  for (int row = 1; row < kModeMenuRows; ++row) run.Next(kModeMenuStep, "DOWN");
  for (int row = 1; row < kModeMenuRows; ++row) run.Next(kModeMenuStep, "UP");
  for (int row = 0; row < kModeMenuRecords; ++row) run.Next(kModeMenuStep, "DOWN");
  run.Next(kModeMenuStep, "A");
  run.Next(kRowScreenFrames, "B");
  run.frame += kRowScreenFrames - kModeMenuStep;
  for (int row = kModeMenuRecords; row < kModeMenuMusic; ++row) run.Next(kModeMenuStep, "DOWN");
  run.Next(kModeMenuStep, "A");
  run.Next(kRowScreenFrames, "B");
  run.Next(kRowScreenFrames, "B");
  run.Next(kRowScreenFrames, "B");
  run.frame += kRowScreenFrames - kModeMenuStep;
  for (int row = kModeMenuMusic; row < kModeMenuSettings; ++row) run.Next(kModeMenuStep, "DOWN");
  run.Next(kModeMenuStep, "A");
  AppendClose(&script, run.frame + 2 * kRowScreenFrames);
  return script;
}

// One row of the mode menu: the cursor down to it, A, then B twice; closed
// `frames` after the A.
std::string ModeMenuRowRoad(int row, int frames) {
  // The exhibition row starts the game again, which plays the road anew.
  std::string script = row == kModeMenuExhibition ? scripted_roads::NamedPlayerRoadByFrame()
                                                  : scripted_roads::NamedPlayerRoad();
  PressRun run{&script, kModeMenuFirstPress - kModeMenuStep};
  for (int r = 0; r < row; ++r) run.Next(kModeMenuStep, "DOWN");
  run.Next(kModeMenuStep, "A");
  const int taken = run.frame;
  run.Next(kRowScreenFrames, "B");
  run.Next(kRowScreenFrames, "B");
  if (row == kModeMenuExhibition) return scripted_roads::StartedAgainRoad(script, taken + frames);
  AppendClose(&script, taken + frames);
  return script;
}

// The road of a mode menu row whose screen B leaves at once: the named
// player back on the mode menu.
Road ModeMenuRowAndBack(const char* name, const std::string& row, int index) {
  return {name,
          kDebugLog,
          "The mode menu's " + row + ", then B.",
          ModeMenuRowRoad(index, 4 * kRowScreenFrames),
          {LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_FRONT_END_STEP(9)}};
}

// The record chooser with its statistics panel: the records row, the
// panel's pages turned (next twice, previous once, each page shown for
// kChooserPageFrames), A on the named record, whose action list the cursor
// walks (A on each row: the actions not open to the record are refused),
// B back to the record list and B back to the mode menu.
constexpr int kChooserOpenFrames = 300;  // the chooser and its panel have faded in
constexpr int kChooserPageFrames = 150;
std::string RecordChooserPanelRoad() {
  std::string script = scripted_roads::NamedPlayerRoad();
  PressRun run{&script, kModeMenuFirstPress - kModeMenuStep};
  for (int r = 0; r < kModeMenuRecords; ++r) run.Next(kModeMenuStep, "DOWN");
  run.Next(kModeMenuStep, "A");
  run.Next(kChooserOpenFrames, "RB");
  run.Next(kChooserPageFrames, "RB");
  run.Next(kChooserPageFrames, "LB");
  run.Next(kChooserPageFrames, "A");
  run.Next(kChooserOpenFrames, "DOWN");
  run.Next(kModeMenuStep, "A");
  run.Next(kModeMenuStep, "DOWN");
  run.Next(kModeMenuStep, "A");
  run.Next(kModeMenuStep, "UP");
  run.Next(kModeMenuStep, "UP");
  run.Next(kModeMenuStep, "B");
  run.Next(kChooserOpenFrames, "B");
  AppendClose(&script, run.frame + kRowScreenFrames);
  return script;
}

// A second named record, and the first one retired: the records row; the
// chooser's second row (an empty record) opens the new player's screens
// for it, left with B as on the naming road into its profile's screens,
// whose message box is answered with A; the keyboard takes "Q1" and leaving
// saves the record. The records row again: A on the first record, its
// action list's last row (retire, open with two named records) asks, and
// LEFT, A say yes; the record list comes back with the first record free.
// The second record's first action (play) opens its profile, whose
// keyboard adds "Q1" to its name, and leaving saves the store without the
// retired record.
constexpr int kRetireChooserFrames = 320;     // the chooser has faded in
constexpr int kNewRecordScreensFrames = 233;  // the new record's screens take B
constexpr int kNewRecordBoxFrames = 217;      // the profile's box is open
constexpr int kRetireNamedFrames = 850;       // saved, the mode menu is back
constexpr int kRetireQuestionFrames = 200;    // the question is open
constexpr int kRetireCloseFrames = 1000;      // the rename is saved by then
// The naming road's presses from the slot menu's UP on, shifted to `from`.
void AppendKeyboardPresses(PressRun* run, int from) {
  constexpr size_t kFirstKeyboardPress = 3;  // kNamingPresses' UP after the three B
  const int shift = from - scripted_roads::kNamingPresses[kFirstKeyboardPress].frame;
  for (size_t i = kFirstKeyboardPress; i < std::size(scripted_roads::kNamingPresses); ++i) {
    const ScriptPress& p = scripted_roads::kNamingPresses[i];
    run->frame = p.frame + shift;
    *run->script += Press(run->frame, p.button);
  }
}
std::string RecordChooserRetireRoad() {
  std::string script = scripted_roads::NamedPlayerRoad();
  PressRun run{&script, kModeMenuFirstPress - kModeMenuStep};
  for (int r = 0; r < kModeMenuRecords; ++r) run.Next(kModeMenuStep, "DOWN");
  run.Next(kModeMenuStep, "A");
  run.Next(kRetireChooserFrames, "DOWN");
  run.Next(kModeMenuStep, "A");
  run.Next(kNewRecordScreensFrames, "B");
  run.Next(2 * kModeMenuStep, "B");
  run.Next(2 * kModeMenuStep, "B");
  run.Next(kNewRecordBoxFrames, "A");
  AppendKeyboardPresses(&run, run.frame + 3 * kModeMenuStep);
  for (int r = 0; r < kModeMenuRecords; ++r) run.Next(kRetireNamedFrames, "DOWN");
  run.Next(kModeMenuStep, "A");
  run.Next(kChooserOpenFrames, "A");
  run.Next(kChooserOpenFrames, "DOWN");
  run.Next(kModeMenuStep, "DOWN");
  run.Next(kModeMenuStep, "A");
  run.Next(kRetireQuestionFrames, "LEFT");
  run.Next(kModeMenuStep, "A");
  run.Next(kChooserOpenFrames, "DOWN");
  run.Next(kModeMenuStep, "A");
  run.Next(kChooserOpenFrames, "A");
  AppendKeyboardPresses(&run, run.frame + kChooserOpenFrames + kModeMenuStep);
  AppendClose(&script, run.frame + kRetireCloseFrames);
  return script;
}

}  // namespace

// The profile menu after naming: the named player's road up to the
// keyboard's last press, then each row below the name once (A, and B back),
// the cursor back on the name, B out of the menu and B out of the player's
// menu, which saves the player; the front end's mode menu comes after.
constexpr int kProfileRowsFirstPress = 2450;  // after the keyboard's last press
constexpr int kProfileRows = 7;
constexpr int kProfileRowFrames = 300;
constexpr int kProfileSaveFrames = 1200;  // the save's notices and box, the front end after them
std::string ProfileRowsRoad() {
  std::string script;
  scripted_roads::AppendTitlePresses(&script);
  scripted_roads::AppendFirstStartBoxPresses(&script);
  scripted_roads::AppendWait(&script, scripted_roads::kSetBWait);
  for (size_t i = 0; i < std::size(scripted_roads::kNamingPresses); ++i)
    if (scripted_roads::NamingPressFrame(i) < kProfileRowsFirstPress)
      script += Press(scripted_roads::NamingPressFrame(i), scripted_roads::kNamingPresses[i].button);
  PressRun run{&script, kProfileRowsFirstPress - kProfileRowFrames};
  for (int row = 1; row < kProfileRows; ++row) {
    run.Next(kProfileRowFrames, "DOWN");
    run.Next(kModeMenuStep, "A");
    run.Next(kProfileRowFrames - 2 * kModeMenuStep, "B");
    run.frame -= kProfileRowFrames - kModeMenuStep;  // the next row's DOWN is a row's frames after this one's
  }
  run.frame += kProfileRowFrames - kModeMenuStep;
  for (int row = 1; row < kProfileRows; ++row) run.Next(kModeMenuStep, "UP");
  run.Next(kModeMenuStep, "B");
  run.Next(2 * kModeMenuStep, "B");
  AppendClose(&script, run.frame + kProfileSaveFrames);
  return script;
}

std::string SeededPresses(uint32_t seed, int from, int to, int every) {
  static constexpr const char* kButtons[] = {"A",    "B",     "X",     "Y",    "UP", "DOWN",
                                             "LEFT", "RIGHT", "START", "BACK", "LB", "RB"};
  constexpr uint32_t kCount = sizeof(kButtons) / sizeof(kButtons[0]);
  std::minstd_rand generator(seed);
  std::string script;
  for (int f = from; f <= to; f += every) script += Press(f, kButtons[generator() % kCount]);
  return script;
}

// The matches against the computer's fighter that show how it fights.
void AddComputerFightRoads(std::vector<Road>* out) {
  std::vector<Road>& roads = *out;
  roads.push_back(
      {"stand_still",
       kDebugLog,
       "The whole match with a player who does nothing once the fight begins: the computer's "
       "fighter walks in, lands blow after blow and wins; the end screens and the front end again.",
       scripted_roads::StandStillScript(),
       {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_CMIF_ISSUES_MOVE(1), LOGLINE_HIT_LANDS(1),
        LOGLINE_MATCH_FLOW_STEP(17, 0), LOGLINE_FRONT_END_STEP(9)}});
  roads.push_back(
      {"count_get_up",
       kDebugLog,
       "The whole match against the ladder's last opponent with a player who stands still: the "
       "computer's fighter knocks it down in the first round and stands off while the referee counts; "
       "the player turns the stick round and presses the D-pad, and its fighter gets up before ten, "
       "its condition back only to its ceiling; it stands still again, and the next round starts with "
       "it at its ceiling too; the end screens and the front end again.",
       scripted_roads::CountGetUpScript(),
       {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_KNOCKED_DOWN(0), LOGLINE_ENGAGEMENT_BEGINS(0, 1, gauge),
        LOGLINE_BOUT_COUNTED(0) "1 ", LOGLINE_ENGAGEMENT(0, 1) "stage 4 ", LOGLINE_BOUT_UP_AT_COUNT(0),
        LOGLINE_ENGAGEMENT_CEILINGS(0, 1), LOGLINE_MATCH_FLOW_STEP(10, 8), LOGLINE_MATCH_FLOW_STEP(17, 0),
        LOGLINE_FRONT_END_STEP(9)}});
  roads.push_back({"stand_still_last_opponent",
                   kDebugLog,
                   "The whole match against the ladder's last opponent with a player who does nothing once "
                   "the fight begins: the computer plays at its hardest level and wins; the end screens and "
                   "the front end again.",
                   scripted_roads::StandStillLastOpponentScript(),
                   {LOGLINE_CMIF_PLAYS_AT_LEVEL(1, 4), LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_HIT_LANDS(1),
                    LOGLINE_MATCH_FLOW_STEP(17, 0), LOGLINE_FRONT_END_STEP(9)}});
  roads.push_back(
      {"to_the_ropes",
       kDebugLog,
       "The whole match with a player who sidesteps to the ropes once the fight begins and stays "
       "there: the computer's fighter follows, presses and lands blow after blow; the end screens "
       "and the front end again.",
       scripted_roads::RopesScript(),
       {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_STAGE_ACTOR_HELD_AT(0), LOGLINE_HIT_LANDS(1),
        LOGLINE_MATCH_FLOW_STEP(17, 0), LOGLINE_FRONT_END_STEP(9)}});
  roads.push_back({"attack_unguarded",
                   kDebugLog,
                   "The whole match with a player who attacks without guarding: the stick towards the "
                   "computer's fighter and the punch again and again through both rounds; both land blows; "
                   "the end screens and the front end again.",
                   scripted_roads::AttackScript(),
                   {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_HIT_LANDS(0), LOGLINE_HIT_LANDS(1),
                    LOGLINE_MATCH_FLOW_STEP(17, 0), LOGLINE_FRONT_END_STEP(9)}});
}

// One way of fighting each, through a whole ladder bout and its end screens:
// the measures of whether the fight is one of skill (the stand-still road
// against the last opponent above is one of them).
void AddStrategyRoads(std::vector<Road>* out) {
  // Each opponent wears its own data file's trunks: the last its orange
  // shift, the first its blue (tools/sample_data/sample_item_colours.h).
  const std::string lastTrunks = LOGLINE_FIGHTER_WEARS(1, 1031, 3) "FF156EE2" LOGLINE_FIGHTER_ITEM_MODE "1";
  const std::string firstTrunks = LOGLINE_FIGHTER_WEARS(1, 1031, 3) "FF334DBF" LOGLINE_FIGHTER_ITEM_MODE "0";
  const std::vector<std::string> lastOpponent = {LOGLINE_CMIF_PLAYS_AT_LEVEL(1, 4), lastTrunks,
                                                 LOGLINE_MATCH_FLOW_STEP(8, 9),
                                                 LOGLINE_MATCH_FLOW_STEP(17, 0), LOGLINE_FRONT_END_STEP(9)};
  out->push_back(
      {"rush_last_opponent", kDebugLog,
       "The whole match against the ladder's last opponent with a player who holds the stick towards "
       "it and punches every 12 frames through both rounds; the end screens and the front end again.",
       scripted_roads::RushLastOpponentScript(), lastOpponent});
  out->push_back(
      {"kicks_every_40_last_opponent", kDebugLog,
       "The whole match against the ladder's last opponent with a player who only kicks (A) every 40 "
       "frames without moving, on through the end screens; the front end again.",
       scripted_roads::KicksLastOpponentScript(scripted_roads::kSlowKickEvery), lastOpponent});
  out->push_back(
      {"kicks_every_30_last_opponent", kDebugLog,
       "The whole match against the ladder's last opponent with a player who only kicks (A) every 30 "
       "frames without moving, on through the end screens; the front end again.",
       scripted_roads::KicksLastOpponentScript(scripted_roads::kQuickKickEvery), lastOpponent});
  out->push_back(
      {"kicks_every_40_first_opponent",
       kDebugLog,
       "The whole match against the ladder's first opponent with a player who only kicks (A) every 40 "
       "frames without moving, on through the end screens; the front end again.",
       scripted_roads::KicksFirstOpponentScript(scripted_roads::kSlowKickEvery),
       {LOGLINE_CMIF_PLAYS_AT_LEVEL(1, 0), firstTrunks, LOGLINE_MATCH_FLOW_STEP(8, 9),
        LOGLINE_MATCH_FLOW_STEP(17, 0), LOGLINE_FRONT_END_STEP(9)}});
  out->push_back(
      {"circling_last_opponent", kDebugLog,
       "The whole match against the ladder's last opponent with a player who holds the stick sideways "
       "and keeps walking around it through both rounds; the end screens and the front end again.",
       scripted_roads::CirclingLastOpponentScript(), lastOpponent});
  out->push_back(
      {"guard_counter_first_opponent",
       kDebugLog,
       "The whole match against the ladder's first opponent with a player who guards (LT held), steps in "
       "with two hooks, steps out and guards again, through both rounds; the end screens and the "
       "front end again.",
       scripted_roads::GuardCounterFirstOpponentScript(),
       {LOGLINE_CMIF_PLAYS_AT_LEVEL(1, 0), firstTrunks, LOGLINE_MATCH_FLOW_STEP(8, 9),
        LOGLINE_MATCH_FLOW_STEP(17, 0), LOGLINE_FRONT_END_STEP(9)}});
}

// The whole matches, the title and the fight's pauses.
void AddMatchRoads(std::vector<Road>* out) {
  std::vector<Road>& roads = *out;
  roads.push_back(
      {"front_end_boxes",
       kDebugLog,
       "The front end's boxes on the way to a match: the mode menu's back question answered no "
       "with B, the ladder bout's notice over its record screen closed with B, and A on the "
       "record screen starting the match.",
       scripted_roads::FrontEndBoxesScript(),
       {LOGLINE_PLAYER_RECORD_NAMED(0, Q1),
        LOGLINE_REQUEST_HUB_SAYS_START(2, 30181) "GO BACK TO THE TITLE SCREEN?\"", LOGLINE_FRONT_END_STEP(10),
        LOGLINE_REQUEST_HUB_SAYS_START(8, 16103) "A LADDER BOUT: WIN IT TO CLIMB A PLACE UP THE LADDER.\"",
        LOGLINE_FRONT_END_STEP(17), LOGLINE_MATCH_FLOW_STEP(1, 2)}});
  roads.push_back({"whole_match", kDebugLog,
                   "The whole scripted match: the title, naming Q1, the mode menu, the match against the "
                   "computer to its winner, its end screens, the front end again.",
                   scripted_roads::WholeMatchScript(), [] {
                     // The stage's crowd (its placement and point tables)
                     // is read with the stage, before the player is named.
                     std::vector<std::string> lines = {"stage placement table ", "stage placement table "};
                     lines.insert(lines.end(), kNamedMatch.begin(), kNamedMatch.end());
                     return lines;
                   }()});
  roads.push_back(
      {"trading_blows",
       kDebugLog,
       "The whole match with an exchange of blows after the fight's start (hit sparks), won on "
       "the judges' cards.",
       scripted_roads::WholeMatchWithBlowsScript(),
       {LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_EFFECT_SPARK_ITEM,
        LOGLINE_MATCH_FLOW_STEP(9, 18), LOGLINE_MATCH_FLOW_STEP(17, 0), LOGLINE_FRONT_END_STEP(9)}});
  roads.push_back(
      {"second_round_points",
       kDebugLog,
       "The whole match whose points come in the second round: the player stands still through the "
       "first, walks in punching at the second's start and walks back; the judges' cards add up both "
       "rounds.",
       scripted_roads::SecondRoundBlowsScript(),
       {LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_MATCH_FLOW_STEP(10, 8),
        LOGLINE_EFFECT_SPARK_ITEM, LOGLINE_DECISION_START, LOGLINE_MATCH_FLOW_STEP(9, 18),
        LOGLINE_MATCH_FLOW_STEP(17, 0), LOGLINE_FRONT_END_STEP(9)}});
  roads.push_back(
      {"knock_out",
       kDebugLog,
       "The match won by a knock-out: the player walks at the computer's fighter hooking and "
       "kicking in bursts, guarding between them while its wind comes back; many blows land and "
       "throw their hit sparks, the fighter goes down, is counted and gets up before ten at the "
       "count its schedule gives; in the second round the blows put it down again, and this time "
       "its schedule keeps it down and it is counted out; the end screens and the front end again.",
       scripted_roads::KnockOutScript(),
       {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_EFFECT_SPARK_ITEM, LOGLINE_KNOCKED_DOWN(1),
        LOGLINE_BOUT_UP_AT_COUNT(1), LOGLINE_KNOCKED_DOWN(1), LOGLINE_BOUT_COUNTED_OUT(1),
        LOGLINE_MATCH_FLOW_STEP(17, 0), LOGLINE_FRONT_END_STEP(9)}});
  roads.push_back({"guard_exchange",
                   kDebugLog,
                   "A round of exchanges: the player walks in, stands in its guard, answers with a jab, the "
                   "follow-up, a hook and a kick and stands in its close guard, again and again; the blows "
                   "are graded by their weight, and each fighter's guard softens some of the other's.",
                   scripted_roads::GuardExchangeRoad(),
                   {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_HIT_GRADE_START, LOGLINE_GUARD_START}});
  roads.push_back({"match_shop",
                   kDebugLog,
                   "The trading-blows match won, then the record chooser's last row into set B's shops: the "
                   "dearer gloves bought with the reward, equipped in the profile and saved.",
                   scripted_roads::MatchShopScript(),
                   {LOGLINE_MATCH_FLOW_STEP(17, 0), LOGLINE_RECORD_CHOOSER_TAKEN(record, 7),
                    LOGLINE_SET_B_PANEL(4) " ", LOGLINE_SOUND_CUE(10009) " ",
                    LOGLINE_RECORD_CHOOSER_TAKEN(action, 0), LOGLINE_SET_A_SLOT_LISTS(1, 1, ),
                    LOGLINE_SOUND_CUE(10011) " ", LOGLINE_PLAYER_DATA_SAVED, LOGLINE_FRONT_END_STEP(9)}});
  roads.push_back({"item_levels",
                   kDebugLog,
                   "The match-and-shop road (the dearer gloves bought with the reward and worn), then the "
                   "trading-blows match again, whose growth raises the worn gloves' level; the record "
                   "chooser's first record's profile, the fighter's place's gloves, their owned item menu's "
                   "level row: the level dialog, a lower level bought with money, and the save.",
                   scripted_roads::LevelPurchaseScript(),
                   {LOGLINE_RECORD_CHOOSER_TAKEN(record, 7), LOGLINE_SOUND_CUE(10009) " ",
                    LOGLINE_SET_A_SLOT_LISTS(1, 1, ), LOGLINE_MATCH_FLOW_STEP(17, 0),
                    LOGLINE_RECORD_CHOOSER_TAKEN(action, 0), LOGLINE_SET_A_PANEL(3) " ",
                    LOGLINE_SET_A_PANEL(9) " ", LOGLINE_SET_A_LEVEL_DIALOG, LOGLINE_SET_A_PANEL(10) " ",
                    LOGLINE_SOUND_CUE(10010) " ", LOGLINE_SET_A_ITEM_ENTRY, LOGLINE_PLAYER_DATA_SAVED}});
  roads.push_back(
      {"record_chooser_restore",
       kDebugLog,
       "The level road to the second match's end (the worn gloves' level raised, the rewards in the "
       "pool), then the record chooser's first record: RESTORE is open, its choice pays from the pool, "
       "the question is answered yes and the levels come down, which closes RESTORE again.",
       scripted_roads::RestoreScript(),
       {LOGLINE_MATCH_FLOW_STEP(17, 0), LOGLINE_RECORD_CHOOSER_SHOWS_LIST(action, 0) "110)",
        LOGLINE_RECORD_CHOOSER_ASKS(1) "(text 30223) about record 0",
        LOGLINE_REQUEST_HUB_SAYS_START(4, 30223) "RESTORE Q1: HOW?\"",
        LOGLINE_RECORD_CHOOSER_ANSWERED(1, 0) "with option 1",
        LOGLINE_REQUEST_HUB_SAYS_START(2, 30226) "RESTORE Q1 FOR ",
        LOGLINE_RECORD_CHOOSER_ANSWERED(2, 0) "yes", LOGLINE_SOUND_CUE(10010) " ",
        LOGLINE_RECORD_CHOOSER_SHOWS_LIST(record, 0) "100)"}});
  roads.push_back(
      {"title_returns",
       kDebugLog,
       "Back to the title twice: the mode menu's back question answered yes, the title left "
       "alone into the automatic match, START ends it, the title's START and the saved game's "
       "box; the same again, then the match, whose fight START pauses and B resumes.",
       scripted_roads::TitleReturnsScript(),
       {LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_FRONT_END_STEP(25), LOGLINE_AUTOMATIC_MATCH_ENDED(0),
        kLoadedBox, LOGLINE_FRONT_END_STEP(25), kLoadedBox, LOGLINE_FRONT_END_MATCH_CODES_START(0),
        LOGLINE_MATCH_FLOW_STEP(8, 9), "in-game flow: pause menu opened for controller 0 at round clock ",
        "in-game flow: pause menu left, the fight resumes at round clock "}});
  roads.push_back(
      {"title_alone",
       kDebugLog,
       "The title left alone: the automatic match and the title again.",
       std::to_string(kTitleAloneCloseFrame) + " close\n",
       {LOGLINE_TITLE_NO_START, LOGLINE_AUTOMATIC_MATCH_START, LOGLINE_RENDER_TASK_LIST_MADE(42),
        LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_MATCH_FLOW_STEP(19, 20), LOGLINE_MATCH_FLOW_STEP(17, 0),
        LOGLINE_RENDER_TASK_LIST_DESTROYED, LOGLINE_MATCH_SETUP_RELEASED}});
  roads.push_back({"title_drawn_fullscreen",
                   std::string(kDebugLog) + " --gpu_plugin=xenos --fullscreen=true",
                   "The game as a player starts it: drawn by the GPU plug-in in a fullscreen window, with "
                   "its overlay key binds set up; the start-up to the title screen.",
                   std::string(scripted_roads::kTitleWait) + "\n+" +
                       std::to_string(scripted_roads::kTitleRoadCloseAfter) + " close\n",
                   {"Loaded GPU plugin 'xenos'", LOGLINE_SCREEN_TABLE_ENTRY(5),
                    LOGLINE_PAD_SCRIPT_CLOSE_ASKED_AFTER_FRAME}});
  {
    std::vector<std::string> reaches = kNamedMatch;
    reaches.insert(reaches.end(), kNamedMatch.begin() + 1, kNamedMatch.end());
    roads.push_back({"two_matches", kDebugLog,
                     "Two whole matches in a row: after the first one the front end's mode menu starts the "
                     "second (on the fixed clock the player, who only kicks, wins both on the cards).",
                     scripted_roads::TwoMatchesScript(), reaches});
  }
  roads.push_back({"stage_choice",
                   kDebugLog,
                   "Two matches on two stages: the whole match on the first stage, then the records list's "
                   "two-player record screen, whose option X moves to the next stage; its "
                   "match loads that stage, whose sloping region moves fighter 0 out from its start place.",
                   scripted_roads::StageChoiceScript(),
                   {LOGLINE_SCENE_ASKS_STAGE(1), LOGLINE_MATCH_FLOW_STEP(17, 0),
                    LOGLINE_RECORD_SCREEN_OPTION_CHOSEN(3) " (row 2)", LOGLINE_SCENE_ASKS_STAGE(3),
                    LOGLINE_STAGE_LOADS_START(3) "STG/S0003.PK\"", LOGLINE_BOUT_PLACED(1),
                    LOGLINE_STAGE_ACTOR_HELD(0), LOGLINE_STAGE_ACTOR_LET_GO_START(0)}});
  roads.push_back(
      {"pause_fight",
       kDebugLog,
       "A pause in the fight: the pause menu's rows, its settings page and back, its achievements row's "
       "console screen and back, the fight again; a second pause quits to the menu, YES lit by LEFT in "
       "its box.",
       PauseRoad(),
       {"in-game flow: pause menu opened for controller 0", "in-game flow: draws the pause menu (state 6)",
        LOGLINE_PAUSE_MENU_ROW_TAKEN(2, 0), LOGLINE_PAUSE_MENU_CANCELLED(2),
        LOGLINE_PAUSE_MENU_ROW_TAKEN(4, 0), "XamShowAchievementsUI for user 0",
        "XamShowAchievementsUI by the player", LOGLINE_PAUSE_MENU_CANCELLED(4),
        LOGLINE_PAUSE_MENU_CANCELLED(0), LOGLINE_PAUSE_RESUMED,
        "in-game flow: pause menu opened for controller 0", LOGLINE_PAUSE_MENU_ROW_TAKEN(0, 5),
        "in-game flow: pause menu left by exit 8", LOGLINE_MATCH_FLOW_STEP(17, 0),
        LOGLINE_FRONT_END_STEP(9)}});
  roads.push_back({"storage_removed_fight",
                   kDebugLog,
                   "The storage device pulled out during the fight: the flow gate puts its message over "
                   "the fight.",
                   scripted_roads::StorageRemovedRoad(),
                   {LOGLINE_REQUEST_HUB_SAYS_START(0, 30102) "THE STORAGE DEVICE WAS REMOVED.\"",
                    "in-game flow: interrupt overlay of kind 1 opened over state 0",
                    LOGLINE_STORAGE_REMOVED(0, 1), "in-game flow: draws the interrupt overlay (state 7)"}});
  roads.push_back(
      {"how_to_play",
       kDebugLog,
       "HOW TO PLAY from the pause's settings page: every one of its ten lessons turned to in order and "
       "drawn with its lines, and the first again; back to the fight.",
       HowToPlayRoad(),
       {LOGLINE_PAUSE_MENU_ROW_TAKEN(2, 0), "sub-panel menu: item 0 opens its panel",
        LOGLINE_PAGED_PANEL_DRAWN(20039, 0, 10), LOGLINE_PAGED_PANEL_DRAWN(20039, 1, 10),
        LOGLINE_PAGED_PANEL_DRAWN(20039, 2, 10), LOGLINE_PAGED_PANEL_DRAWN(20039, 3, 10),
        LOGLINE_PAGED_PANEL_DRAWN(20039, 4, 10), LOGLINE_PAGED_PANEL_DRAWN(20039, 5, 10),
        LOGLINE_PAGED_PANEL_DRAWN(20039, 6, 10), LOGLINE_PAGED_PANEL_DRAWN(20039, 7, 10),
        LOGLINE_PAGED_PANEL_DRAWN(20039, 8, 10), LOGLINE_PAGED_PANEL_DRAWN(20039, 9, 10),
        LOGLINE_PAGED_PANEL_DRAWN(20039, 0, 10), LOGLINE_PAUSE_MENU_CANCELLED(2),
        LOGLINE_PAUSE_MENU_CANCELLED(0), LOGLINE_PAUSE_RESUMED}});
  roads.push_back({"move_list", kDebugLog,
                   "MOVE LIST from the pause's settings page: every one of its pages turned to in order and "
                   "drawn with the moves it lists, and the first again; back to the fight.",
                   MoveListRoad(), MoveListReaches()});
  roads.push_back(
      {"pause_settings",
       kDebugLog,
       "The pause's settings page: both paged text panels opened and their pages turned both ways, "
       "the options panel's value stepped, accepted and kept when it is opened again; back to the fight.",
       PauseSettingsRoad(),
       {LOGLINE_PAUSE_MENU_ROW_TAKEN(2, 0), "sub-panel menu: item 0 opens its panel",
        LOGLINE_PAGED_PANEL_DRAWN(20039, 0, 10) ": \"LESSON 1 OF 10\"",
        LOGLINE_PAGED_PANEL_DRAWN(20039, 2, 10),
        LOGLINE_PAGED_PANEL_DRAWN(20039, 9, 10) ": \"LESSON 10 OF 10\"", LOGLINE_SUB_PANEL_OPENS(1),
        LOGLINE_PAGED_PANEL_DRAWN(20040, 0, 17), LOGLINE_PAGED_PANEL_DRAWN(20040, 16, 17),
        LOGLINE_PAGED_PANEL_DRAWN(20040, 0, 17), "sub-panel menu: item 2 opens its panel",
        LOGLINE_SETTINGS_PANEL_ROW(2) "2\"", "sub-panel menu: item 2 opens its panel",
        LOGLINE_SETTINGS_PANEL_ROW(2) "2\"", LOGLINE_PAUSE_MENU_CANCELLED(2), LOGLINE_PAUSE_MENU_CANCELLED(0),
        LOGLINE_PAUSE_RESUMED}});
}

// The mode menu's rows and the screens they open.
void AddModeMenuRoads(std::vector<Road>* out) {
  std::vector<Road>& roads = *out;
  roads.push_back(
      {"mode_menu_rows",
       kDebugLog,
       "The mode menu's rows: the cursor over each, the record chooser and back, the music row "
       "(the console's screen it opens closed) and back (its box cancelled), the settings page.",
       ModeMenuRowsRoad(),
       {LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_FRONT_END_STEP(9), LOGLINE_FRONT_END_STEP(21),
        LOGLINE_FRONT_END_STEP(22), LOGLINE_FRONT_END_STEP(8), LOGLINE_FRONT_END_STEP(9),
        "XamShowAchievementsUI by the player", LOGLINE_FRONT_END_STEP(23), LOGLINE_FRONT_END_STEP(24)}});
  roads.push_back({"record_chooser",
                   kDebugLog,
                   "The mode menu's records row (the record chooser) and back.",
                   ModeMenuRowRoad(kModeMenuRecords, 4 * kRowScreenFrames),
                   {LOGLINE_FRONT_END_STEP(9), LOGLINE_FRONT_END_STEP(21), LOGLINE_FRONT_END_STEP(22),
                    LOGLINE_FRONT_END_STEP(8), LOGLINE_FRONT_END_STEP(9)}});
  roads.push_back(
      {"record_chooser_panel",
       kDebugLog,
       "The record chooser's statistics panel: its pages turned, A on the named record, its "
       "action list walked, back to the record list and to the mode menu.",
       RecordChooserPanelRoad(),
       {LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_FRONT_END_STEP(22), LOGLINE_RECORD_STATS_PAGE(1, 0),
        LOGLINE_RECORD_STATS_PAGE(2, 0), LOGLINE_RECORD_STATS_PAGE(1, 0),
        LOGLINE_RECORD_CHOOSER_TAKEN(record, 0), LOGLINE_RECORD_CHOOSER_SHOWS_LIST_OF(action, 0),
        LOGLINE_RECORD_CHOOSER_PICKS(action, 1), LOGLINE_RECORD_CHOOSER_PICKS(action, 2),
        LOGLINE_RECORD_CHOOSER_BACK(action), LOGLINE_RECORD_CHOOSER_SHOWS_LIST_OF(record, 0),
        LOGLINE_RECORD_CHOOSER_BACK(record), LOGLINE_FRONT_END_STEP(8), LOGLINE_FRONT_END_STEP(9)}});
  roads.push_back(
      {"record_chooser_retire",
       kDebugLog,
       "A second record named from the record chooser's empty row, then the first one retired in the "
       "chooser (its question answered yes) and the second one's profile renamed and saved.",
       RecordChooserRetireRoad(),
       {LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_RECORD_CHOOSER_TAKEN(record, 1),
        LOGLINE_PLAYER_RECORD_NAMED(1, Q1), LOGLINE_PLAYER_DATA_SAVED,
        LOGLINE_RECORD_CHOOSER_SHOWS_LIST(action, 0) "101)", LOGLINE_RECORD_CHOOSER_ASKS(5),
        LOGLINE_RECORD_CHOOSER_ANSWERED(5, 0) "yes", LOGLINE_RECORD_CHOOSER_TAKEN(record, 1),
        LOGLINE_TEXT_ENTRY_ACCEPTED(Q1Q1), LOGLINE_PLAYER_DATA_SAVED}});
  roads.push_back(
      ModeMenuRowAndBack("mode_menu_online", "online row without an online identity", kModeMenuOnline));
  roads.push_back(ModeMenuRowAndBack("mode_menu_gallery", "gallery row", kModeMenuGallery));
  roads.push_back(ModeMenuRowAndBack("mode_menu_player_setup", "player set-up row", kModeMenuPlayerSetup));
  roads.push_back({"mode_menu_exhibition",
                   kDebugLog,
                   "The mode menu's exhibition row, which starts the game again.",
                   ModeMenuRowRoad(kModeMenuExhibition, kExhibitionFrames),
                   {"\"THE GAME WAS STARTED AGAIN.\""}});
  roads.push_back(
      {"exhibition_session",
       kDebugLog,
       "The mode menu's exhibition row starts the game again; START at the new game's title opens "
       "the match session.",
       scripted_roads::ExhibitionSessionRoad(),
       {"\"THE GAME WAS STARTED AGAIN.\"", LOGLINE_ROUTINE_TABLE_RUNS(1, 4),
        LOGLINE_MATCH_SESSION_SETUP_STEP(4), LOGLINE_MATCH_FLOW_STEP(1, 2)}});
  roads.push_back({"session_menu",
                   kDebugLog,
                   "The match session's menu: BACK's leave question answered no, the menu's page opened and "
                   "backed out of, opened again and its entry taken, which ends the session.",
                   scripted_roads::SessionMenuRoad(),
                   {LOGLINE_MATCH_SESSION_SETUP_STEP(4), LOGLINE_REQUEST_HUB_TEXT(2, 24999),
                    LOGLINE_MATCH_MENU_LEAVE_ANSWERED(no), LOGLINE_MATCH_MENU_SELECTION_TAKEN(1, 0),
                    LOGLINE_MATCH_MENU_BACK(0, -1), LOGLINE_MATCH_MENU_SELECTION_TAKEN(1, 0),
                    LOGLINE_MATCH_MENU_SELECTION_TAKEN(1500, 0), LOGLINE_MATCH_MENU_ENDS(2)}});
  roads.push_back({"online_menu",
                   "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice",
                   "With an online identity: the mode menu's online row, the online menu's second choice.",
                   [] {
                     // Closed a while after the entry search the choices open.
                     std::string script = scripted_roads::OnlineSearchRoad();
                     AppendCloseAfterWait(&script, kOnlineMenuCloseAfter);
                     return script;
                   }(),
                   {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_PLAYER_RECORD_NAMED(0, Q1),
                    LOGLINE_FRONT_END_STEP(9), LOGLINE_ONLINE_SCREEN_OPENED(2)}});
  {
    // The online menu's third choice: the statistics page over the menu,
    // its two sources switched with the shoulders and left with B, then B
    // on the menu back to the front end.
    // Its presses count from the mode menu that the online choice answers.
    std::string script = scripted_roads::OnlineChoiceRoad();
    PressRun run{&script, scripted_roads::kOnlineSecondChoicePresses[0].frame, true};
    script += PressAfterWait(run.frame, "DOWN");
    run.Next(kModeMenuStep, "DOWN");
    run.Next(kModeMenuStep, "A");
    run.Next(kRowScreenFrames, "RB");
    run.Next(kRowScreenFrames / 2, "LB");
    run.Next(kRowScreenFrames, "B");
    run.Next(kRowScreenFrames, "B");
    AppendCloseAfterWait(&script, run.frame + 2 * kRowScreenFrames);
    roads.push_back(
        {"online_menu_stats",
         "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice",
         "With an online identity: the online menu's third choice, the statistics page, its "
         "sources switched and the page left, then B back to the front end.",
         script,
         {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_ONLINE_SCREEN_OPENED(2),
          LOGLINE_STATISTICS_PAGE_SOURCE(1), LOGLINE_STATISTICS_PAGE_SOURCE(0),
          LOGLINE_STATISTICS_PAGE_SOURCE(1), LOGLINE_STATISTICS_PAGE_CLOSED,
          LOGLINE_ONLINE_SCREEN_IN_STATE(2, 4), LOGLINE_FRONT_END_STEP(9)}});
  }
  roads.push_back(
      {"record_selection",
       "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice",
       "With an online identity: the online menu's second choice, the entry search's third item (a "
       "session of one's own) and the record selection's record screen for the player's record.",
       scripted_roads::RecordSelectionRoad(),
       {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_ONLINE_SCREEN_OPENED(3), LOGLINE_ONLINE_SCREEN_OPENED(4),
        LOGLINE_RECORD_SELECTION_PHASE(3), LOGLINE_RECORD_SELECTION_PHASE(4)}});
  roads.push_back(
      {"online_menu_back",
       "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice",
       "With an online identity: the mode menu's online row, then B on the online menu back to the front "
       "end.",
       [] {
         // Counted from the mode menu that the online choice answers.
         std::string script = scripted_roads::OnlineChoiceRoad();
         // B where the online road takes the menu's second choice.
         const int back = scripted_roads::kOnlineSecondChoicePresses[0].frame;
         script += PressAfterWait(back, "B");
         AppendCloseAfterWait(&script, back + 2 * kRowScreenFrames);
         return script;
       }(),
       {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_FRONT_END_STEP(9),
        LOGLINE_ONLINE_SCREEN_OPENED(2), LOGLINE_ONLINE_SCREEN_IN_STATE(2, 4),
        LOGLINE_ONLINE_SCREEN_IN_STATE(2, 5), LOGLINE_FRONT_END_STEP(9)}});
}

std::vector<Road> AllRoads() {
  std::vector<Road> roads;
  for (void (*add)(std::vector<Road>*) :
       {AddMatchRoads, AddComputerFightRoads, AddStrategyRoads, AddModeMenuRoads, AddOnlineMenuRoads,
        AddScreenSetRoads, AddFightRoads})
    add(&roads);
  for (Road& road : roads) road.script = AnchoredToWaits(road.script, road.flags);
  return roads;
}

std::string RoadFile(const Road& road) {
  return "# flags: " + road.flags + "\n# " + road.about + "\n" + road.script;
}

std::string FlagsOfRoadFile(const std::string& file) {
  constexpr std::string_view kFlags = "# flags: ";
  const std::string first = file.substr(0, file.find('\n'));
  if (first.compare(0, kFlags.size(), kFlags) != 0) return {};
  return first.substr(kFlags.size());
}

}  // namespace road_writer
