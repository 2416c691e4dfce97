#include "tools/road_writer/roads.h"

#include <iterator>
#include <random>
#include <string_view>
#include <utility>

#include "shell/tests/scripted_roads.h"

namespace road_writer {

namespace {

using scripted_roads::AppendClose;
using scripted_roads::AppendPresses;
using scripted_roads::ScriptPress;

constexpr char kDebugLog[] = "--log_level=debug";

// What every road of a whole match reaches: the named player's match
// against the computer to the judges' cards, its end screens and the front
// end's mode menu again.
const std::vector<std::string> kNamedMatch = {"player record 0 named \"Q1\"",
                                              "front end: the match starts with slot codes 0 and ",
                                              "match flow: step kind 8 -> 9",
                                              "match flow: step kind 9 -> 18",
                                              "match flow: step kind 18 -> 19",
                                              "match flow: step kind 19 -> 20",
                                              "match flow: step kind 17 -> 0",
                                              "front end: step 4",
                                              "front end: step 9"};

std::string Press(int frame, const char* button) {
  return std::to_string(frame) + " 0 " + button + "\n" +
         std::to_string(frame + scripted_roads::kPressHoldFrames) + " 0\n";
}

// A road's presses on pad 0, each `gap` frames after the one before.
struct PressRun {
  std::string* script;
  int frame;
  void Next(int gap, const char* button) {
    frame += gap;
    *script += Press(frame, button);
  }
};

// The pause of a fight: START opens the pause menu at kPauseFrame; the
// player walks the cursor over its rows, takes the settings row and backs
// out of its page to the menu, takes the achievements row and closes the
// console's screen it opens, and backs out of the menu into the fight; the
// second pause leaves the match by the menu's last row (quit to the menu),
// whose message box is answered yes (LEFT lights YES), and the front end
// comes back.
constexpr int kPauseFrame = scripted_roads::kFightBegunFrame;
constexpr int kPauseStep = 50;         // frames the menu's pages take to answer a press
constexpr int kPausePageFrames = 150;  // frames the settings page stays open
constexpr int kPauseRows = 6;
// The second pause leaves the match while the computer's fighter is in a
// move whose motion asks for its navigation task once more after the
// match's tasks are released.
constexpr int kSecondPause = kPauseFrame + 1200;
constexpr int kPauseCloseFrame = kSecondPause + 2000;  // the front end is back and saved by then

std::string PauseRoad() {
  std::string script = scripted_roads::NamedPlayerRoad();
  AppendPresses(&script, scripted_roads::kMatchPresses);
  PressRun run{&script, kPauseFrame};
  script += Press(kPauseFrame, "START");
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
  script += Press(kSecondPause, "START");
  run.Next(kPauseStep, "UP");
  run.Next(kPauseStep, "A");
  run.Next(kPauseStep, "LEFT");
  run.Next(kPauseStep, "A");
  AppendClose(&script, kPauseCloseFrame);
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
  std::string script = scripted_roads::NamedPlayerRoad();
  AppendPresses(&script, scripted_roads::kMatchPresses);
  PressRun run{&script, kPauseFrame};
  script += Press(kPauseFrame, "START");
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
  AppendClose(&script, run.frame + kSettingsPageFrames);
  return script;
}

// The mode menu's rows (FIGHT first) and its presses: the named player's
// road reaches the menu before kModeMenuFirstPress; the menu and the screens
// its rows open answer a press within kModeMenuStep frames.
constexpr int kModeMenuFirstPress = scripted_roads::kMatchPresses[0].frame;
constexpr int kModeMenuStep = 50;
constexpr int kModeMenuRows = 8;
constexpr int kModeMenuRecords = 1;
constexpr int kModeMenuOnline = 2;
constexpr int kModeMenuGallery = 3;
constexpr int kModeMenuMusic = 4;
constexpr int kModeMenuSettings = 5;
constexpr int kModeMenuPlayerSetup = 6;
constexpr int kModeMenuExhibition = 7;
// Frames a row's screen stays before the player backs out of it.
constexpr int kRowScreenFrames = 300;
// The exhibition row starts the game again; the new run plays the road's
// script from its start and is closed at the same frame.
constexpr int kExhibitionFrames = 3 * kRowScreenFrames;
// Nobody presses START: the title's attract time, the automatic match to its
// decision and results (its introduction unpressed before the fight), and the
// title again by this frame.
constexpr int kTitleAloneCloseFrame = 11100 + scripted_roads::kIntroRoadShift;
// The title screen is up well before the frames its presses start at; the
// drawn title road closes a row screen's time after them.
constexpr int kDrawnTitleCloseFrame = scripted_roads::kTitlePressLast + kRowScreenFrames;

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
          {"player record 0 named \"Q1\"", "front end: step 9"}};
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
  for (const ScriptPress& p : scripted_roads::kNamingPresses)
    if (p.frame < kProfileRowsFirstPress) script += Press(p.frame, p.button);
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

// Seeded presses: from the title's first frames (answering whatever comes),
// and from the named player's mode menu.
constexpr uint32_t kTitleSeed = 70;
constexpr uint32_t kModeMenuSeed = 71;
constexpr int kRandomEvery = 23;
constexpr int kRandomFrames = 6000;

}  // namespace

std::string SeededPresses(uint32_t seed, int from, int to, int every) {
  static constexpr const char* kButtons[] = {"A",    "B",     "X",     "Y",    "UP", "DOWN",
                                             "LEFT", "RIGHT", "START", "BACK", "LB", "RB"};
  constexpr uint32_t kCount = sizeof(kButtons) / sizeof(kButtons[0]);
  std::minstd_rand generator(seed);
  std::string script;
  for (int f = from; f <= to; f += every) script += Press(f, kButtons[generator() % kCount]);
  return script;
}

std::vector<Road> AllRoads() {
  std::vector<Road> roads;
  roads.push_back(
      {"front_end_boxes",
       kDebugLog,
       "The front end's boxes on the way to a match: the mode menu's back question answered no "
       "with B, the ladder bout's notice over its record screen closed with B, and A on the "
       "record screen starting the match.",
       scripted_roads::FrontEndBoxesScript(),
       {"player record 0 named \"Q1\"", "request hub: kind 2 text 30181 \"GO BACK TO THE TITLE SCREEN?\"",
        "front end: step 10",
        "request hub: kind 8 text 16103 \"A LADDER BOUT: WIN IT TO CLIMB A PLACE UP THE LADDER.\"",
        "front end: step 17", "match flow: step kind 1 -> 2"}});
  roads.push_back({"whole_match", kDebugLog,
                   "The whole scripted match: the title, naming Q1, the mode menu, the match against the "
                   "computer, its end screens, the front end again.",
                   scripted_roads::WholeMatchScript(), [] {
                     // The stage's crowd (its placement and point tables)
                     // is read with the stage, before the player is named.
                     std::vector<std::string> lines = {"stage placement table ", "stage placement table "};
                     lines.insert(lines.end(), kNamedMatch.begin(), kNamedMatch.end());
                     return lines;
                   }()});
  roads.push_back({"trading_blows",
                   kDebugLog,
                   "The whole match with an exchange of blows after the fight's start (hit sparks), won on "
                   "the judges' cards.",
                   scripted_roads::WholeMatchWithBlowsScript(),
                   {"player record 0 named \"Q1\"", "match flow: step kind 8 -> 9", "effect spark: item ",
                    "match flow: step kind 9 -> 18", "match flow: step kind 17 -> 0", "front end: step 9"}});
  roads.push_back({"knock_out",
                   kDebugLog,
                   "The match won by a knock-out: the player walks at the computer's fighter punching, many "
                   "punches land and throw their hit sparks, the fighter goes down and is counted out; the "
                   "end screens and the front end again.",
                   scripted_roads::KnockOutScript(),
                   {"match flow: step kind 8 -> 9", "effect spark: item ", "bout: fighter 1 is knocked down",
                    "match flow: step kind 17 -> 0", "front end: step 9"}});
  roads.push_back({"match_shop",
                   kDebugLog,
                   "The trading-blows match won, then the record chooser's last row into set B's shops: the "
                   "dearer gloves bought with the reward, equipped in the profile and saved.",
                   scripted_roads::MatchShopScript(),
                   {"match flow: step kind 17 -> 0", "record chooser: record 7 taken",
                    "screen set B: panel kind 4 ", "sound: cue 10009 ", "record chooser: action 0 taken",
                    "screen set A: slot 1 lists 1 owned items: ", "sound: cue 10011 ",
                    "player data flow: the player's data were saved", "front end: step 9"}});
  roads.push_back(
      {"item_levels",
       kDebugLog,
       "The match-and-shop road (the dearer gloves bought with the reward and worn), then the "
       "trading-blows match again, whose growth raises the worn gloves' level; the record "
       "chooser's first record's profile, the fighter's place's gloves, their owned item menu's "
       "level row: the level dialog, a lower level bought with money, and the save.",
       scripted_roads::LevelPurchaseScript(),
       {"record chooser: record 7 taken", "sound: cue 10009 ",
        "screen set A: slot 1 lists 1 owned items: ", "match flow: step kind 17 -> 0",
        "record chooser: action 0 taken", "screen set A: panel kind 3 ", "screen set A: panel kind 9 ",
        "screen set A: level dialog of item entry ", "screen set A: panel kind 10 ", "sound: cue 10010 ",
        "screen set A: item entry ", "player data flow: the player's data were saved"}});
  roads.push_back(
      {"record_chooser_restore",
       kDebugLog,
       "The level road to the second match's end (the worn gloves' level raised, the rewards in the "
       "pool), then the record chooser's first record: RESTORE is open, its choice pays from the pool, "
       "the question is answered yes and the levels come down, which closes RESTORE again.",
       scripted_roads::RestoreScript(),
       {"match flow: step kind 17 -> 0", "record chooser: shows the action list of record 0 (actions 110)",
        "record chooser: asks request 1 (text 30223) about record 0",
        "request hub: kind 4 text 30223 \"RESTORE Q1: HOW?\"",
        "record chooser: request 1 about record 0 answered with option 1",
        "request hub: kind 2 text 30226 \"RESTORE Q1 FOR ",
        "record chooser: request 2 about record 0 answered yes", "sound: cue 10010 ",
        "record chooser: shows the record list of record 0 (actions 100)"}});
  // The start-up's box on a sound saved game.
  const std::string kLoadedBox = "\"NOTICE\" \"THE SAVED GAME WAS LOADED.\"";
  roads.push_back(
      {"title_returns",
       kDebugLog,
       "Back to the title twice: the mode menu's back question answered yes, the title left "
       "alone into the automatic match, START ends it, the title's START and the saved game's "
       "box; the same again, then the match, whose fight START pauses and B resumes.",
       scripted_roads::TitleReturnsScript(),
       {"player record 0 named \"Q1\"", "front end: step 25", "automatic match: START on pad 0 ends it",
        "message box opened at frame " + std::to_string(scripted_roads::kFirstReturnBoxFrame) + ": " +
            kLoadedBox,
        "front end: step 25",
        "message box opened at frame " + std::to_string(scripted_roads::kSecondReturnBoxFrame) + ": " +
            kLoadedBox,
        "front end: the match starts with slot codes 0 and ", "match flow: step kind 8 -> 9",
        "in-game flow: pause menu opened for controller 0 at round clock ",
        "in-game flow: pause menu left, the fight resumes at round clock "}});
  roads.push_back({"title_alone",
                   kDebugLog,
                   "The title left alone: the automatic match and the title again.",
                   std::to_string(kTitleAloneCloseFrame) + " close\n",
                   {"title screen: no START for ", "automatic match: stage ",
                    "render task list: made, its job in group 42", "match flow: step kind 8 -> 9",
                    "match flow: step kind 19 -> 20", "match flow: step kind 17 -> 0",
                    "render task list: destroyed", "match scene: the set-up's objects are released"}});
  roads.push_back(
      {"title_drawn_fullscreen",
       std::string(kDebugLog) + " --gpu_plugin=xenos --fullscreen=true",
       "The game as a player starts it: drawn by the GPU plug-in in a fullscreen window, with "
       "its overlay key binds set up; the start-up to the title screen.",
       std::to_string(kDrawnTitleCloseFrame) + " close\n",
       {"Loaded GPU plugin 'xenos'", "screen table: entry 5", "Pad script: window close asked after frame"}});
  {
    std::vector<std::string> reaches = kNamedMatch;
    reaches.insert(reaches.end(), kNamedMatch.begin() + 1, kNamedMatch.end());
    roads.push_back({"two_matches", kDebugLog,
                     "Two whole matches in a row: after the first one the front end's mode menu starts the "
                     "second.",
                     scripted_roads::TwoMatchesScript(), reaches});
  }
  roads.push_back({"stage_choice",
                   kDebugLog,
                   "Two matches on two stages: the whole match on the first stage, then the records list's "
                   "two-player record screen, whose option X moves to the next stage; its "
                   "match loads that stage, whose sloping region moves fighter 0 out from its start place.",
                   scripted_roads::StageChoiceScript(),
                   {"scene services: the scene asks for stage 1", "match flow: step kind 17 -> 0",
                    "record screen: option 3 chosen (row 2)", "scene services: the scene asks for stage 3",
                    "stage: stage 3 loads from \"STG/S0003.PK\"", "bout: fighter 1 placed",
                    "stage: actor 0 held at (", "stage: actor 0 let go"}});
  roads.push_back(
      {"pause_fight",
       kDebugLog,
       "A pause in the fight: the pause menu's rows, its settings page and back, its achievements row's "
       "console screen and back, the fight again; a second pause quits to the menu, YES lit by LEFT in "
       "its box.",
       PauseRoad(),
       {"in-game flow: pause menu opened for controller 0", "in-game flow: draws the pause menu (state 6)",
        "pause menu: row 2 taken on the menu of kind 0", "pause menu: the menu of kind 2 is cancelled",
        "pause menu: row 4 taken on the menu of kind 0", "XamShowAchievementsUI for user 0",
        "XamShowAchievementsUI by the player", "pause menu: the menu of kind 4 is cancelled",
        "pause menu: the menu of kind 0 is cancelled", "in-game flow: pause menu left, the fight resumes",
        "in-game flow: pause menu opened for controller 0", "pause menu: row 0 taken on the menu of kind 5",
        "in-game flow: pause menu left by exit 8", "match flow: step kind 17 -> 0", "front end: step 9"}});
  roads.push_back({"storage_removed_fight",
                   kDebugLog,
                   "The storage device pulled out during the fight: the flow gate puts its message over "
                   "the fight.",
                   scripted_roads::StorageRemovedRoad(),
                   {"request hub: kind 0 text 30102 \"THE STORAGE DEVICE WAS REMOVED.\"",
                    "in-game flow: interrupt overlay of kind 1 opened over state 0",
                    "flow gate: storage device 0 removed, overlay kind 1 opened",
                    "in-game flow: draws the interrupt overlay (state 7)"}});
  roads.push_back(
      {"pause_settings",
       kDebugLog,
       "The pause's settings page: both paged text panels opened and their pages turned both ways, "
       "the options panel's value stepped, accepted and kept when it is opened again; back to the fight.",
       PauseSettingsRoad(),
       {"pause menu: row 2 taken on the menu of kind 0", "sub-panel menu: item 0 opens its panel",
        "paged panel 20039: page 0 of 10 drawn: \"LESSON 1 OF 10\"", "paged panel 20039: page 2 of 10 drawn",
        "paged panel 20039: page 9 of 10 drawn: \"LESSON 10 OF 10\"",
        "sub-panel menu: item 1 opens its panel", "paged panel 20040: page 0 of 17 drawn",
        "paged panel 20040: page 16 of 17 drawn", "paged panel 20040: page 0 of 17 drawn",
        "sub-panel menu: item 2 opens its panel", "settings panel: row 2 shows \"2\"",
        "sub-panel menu: item 2 opens its panel", "settings panel: row 2 shows \"2\"",
        "pause menu: the menu of kind 2 is cancelled", "pause menu: the menu of kind 0 is cancelled",
        "in-game flow: pause menu left, the fight resumes"}});
  roads.push_back({"mode_menu_rows",
                   kDebugLog,
                   "The mode menu's rows: the cursor over each, the record chooser and back, the music row "
                   "(the console's screen it opens closed) and back (its box cancelled), the settings page.",
                   ModeMenuRowsRoad(),
                   {"player record 0 named \"Q1\"", "front end: step 9", "front end: step 21",
                    "front end: step 22", "front end: step 8", "front end: step 9",
                    "XamShowAchievementsUI by the player", "front end: step 23", "front end: step 24"}});
  roads.push_back({"record_chooser",
                   kDebugLog,
                   "The mode menu's records row (the record chooser) and back.",
                   ModeMenuRowRoad(kModeMenuRecords, 4 * kRowScreenFrames),
                   {"front end: step 9", "front end: step 21", "front end: step 22", "front end: step 8",
                    "front end: step 9"}});
  roads.push_back(
      {"record_chooser_panel",
       kDebugLog,
       "The record chooser's statistics panel: its pages turned, A on the named record, its "
       "action list walked, back to the record list and to the mode menu.",
       RecordChooserPanelRoad(),
       {"player record 0 named \"Q1\"", "front end: step 22", "record stats panel: page 1 of record 0",
        "record stats panel: page 2 of record 0", "record stats panel: page 1 of record 0",
        "record chooser: record 0 taken", "record chooser: shows the action list of record 0",
        "record chooser: action 1 ", "record chooser: action 2 ", "record chooser: back from the action list",
        "record chooser: shows the record list of record 0", "record chooser: back from the record list",
        "front end: step 8", "front end: step 9"}});
  roads.push_back(
      {"record_chooser_retire",
       kDebugLog,
       "A second record named from the record chooser's empty row, then the first one retired in the "
       "chooser (its question answered yes) and the second one's profile renamed and saved.",
       RecordChooserRetireRoad(),
       {"player record 0 named \"Q1\"", "record chooser: record 1 taken", "player record 1 named \"Q1\"",
        "player data flow: the player's data were saved",
        "record chooser: shows the action list of record 0 (actions 101)", "record chooser: asks request 5 ",
        "record chooser: request 5 about record 0 answered yes", "record chooser: record 1 taken",
        "text entry: accepted \"Q1Q1\"", "player data flow: the player's data were saved"}});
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
       {"\"THE GAME WAS STARTED AGAIN.\"", "routine table: launch kind 1 runs routine 4",
        "match session: set-up step 4", "match flow: step kind 1 -> 2"}});
  roads.push_back(
      {"session_menu",
       kDebugLog,
       "The match session's menu: BACK's leave question answered no, the menu's page opened and "
       "backed out of, opened again and its entry taken, which ends the session.",
       scripted_roads::SessionMenuRoad(),
       {"match session: set-up step 4", "request hub: kind 2 text 24999",
        "match menu: the leave question answered no", "match menu: selection 1 taken at depth 0",
        "match menu: back to selection 0 at depth -1", "match menu: selection 1 taken at depth 0",
        "match menu: selection 1500 taken at depth 0", "match session: the menu ends with exit code 2"}});
  roads.push_back({"online_menu",
                   "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice",
                   "With an online identity: the mode menu's online row, the online menu's second choice.",
                   [] {
                     std::string script = scripted_roads::OnlineMenuRoad();
                     AppendClose(&script,
                                 scripted_roads::kOnlineSecondChoicePresses[1].frame + 4 * kRowScreenFrames);
                     return script;
                   }(),
                   {"online layer: the online library is running", "player record 0 named \"Q1\"",
                    "front end: step 9", "online screens: screen 2 opened"}});
  {
    // The online menu's third choice: the statistics page over the menu,
    // its two sources switched with the shoulders and left with B, then B
    // on the menu back to the front end.
    std::string script = scripted_roads::NamedPlayerRoad();
    AppendPresses(&script, scripted_roads::kOnlineChoicePresses);
    PressRun run{&script, scripted_roads::kOnlineSecondChoicePresses[0].frame};
    script += Press(run.frame, "DOWN");
    run.Next(kModeMenuStep, "DOWN");
    run.Next(kModeMenuStep, "A");
    run.Next(kRowScreenFrames, "RB");
    run.Next(kRowScreenFrames / 2, "LB");
    run.Next(kRowScreenFrames, "B");
    run.Next(kRowScreenFrames, "B");
    AppendClose(&script, run.frame + 2 * kRowScreenFrames);
    roads.push_back({"online_menu_stats",
                     "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice",
                     "With an online identity: the online menu's third choice, the statistics page, its "
                     "sources switched and the page left, then B back to the front end.",
                     script,
                     {"online layer: the online library is running", "player record 0 named \"Q1\"",
                      "online screens: screen 2 opened", "statistics page: source 1",
                      "statistics page: source 0", "statistics page: source 1", "statistics page: closed",
                      "online screens: screen 2 in state 4", "front end: step 9"}});
  }
  roads.push_back(
      {"record_selection",
       "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice",
       "With an online identity: the online menu's second choice, the entry search's third item (a "
       "session of one's own) and the record selection's record screen for the player's record.",
       scripted_roads::RecordSelectionRoad(),
       {"online layer: the online library is running", "online screens: screen 3 opened",
        "online screens: screen 4 opened", "online screens: record selection phase 3",
        "online screens: record selection phase 4"}});
  roads.push_back(
      {"online_menu_back",
       "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice",
       "With an online identity: the mode menu's online row, then B on the online menu back to the front "
       "end.",
       [] {
         std::string script = scripted_roads::NamedPlayerRoad();
         AppendPresses(&script, scripted_roads::kOnlineChoicePresses);
         // B where the online road takes the menu's second choice.
         const int back = scripted_roads::kOnlineSecondChoicePresses[0].frame;
         script += Press(back, "B");
         AppendClose(&script, back + 2 * kRowScreenFrames);
         return script;
       }(),
       {"online layer: the online library is running", "player record 0 named \"Q1\"", "front end: step 9",
        "online screens: screen 2 opened", "online screens: screen 2 in state 4",
        "online screens: screen 2 in state 5", "front end: step 9"}});
  {
    // The hub's registry list, as on the hub road, with A on its first row:
    // the row's item task runs as a system task, its poller follows it to
    // its end and the list takes the pad again; B back to the hub.
    std::string script;
    scripted_roads::AppendTitlePresses(&script);
    scripted_roads::AppendFirstStartBoxPresses(&script);
    // The hub road's presses up to the registry list's opening (its fifth).
    for (int i = 0; i < 5; ++i)
      script += Press(scripted_roads::kSetBHubPresses[i].frame, scripted_roads::kSetBHubPresses[i].button);
    // A where the hub road backs out of the list.
    PressRun run{&script, scripted_roads::kSetBHubPresses[5].frame};
    script += Press(run.frame, "A");
    run.Next(2 * kRowScreenFrames / 3, "B");
    AppendClose(&script, run.frame + kRowScreenFrames);
    roads.push_back({"set_b_registry_task",
                     "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice",
                     "With an online identity: the new player's screens' menu hub, its registry list, A on "
                     "the list's first row (its item task), then B back to the hub.",
                     script,
                     {"online layer: the online library is running", "screen set B: panel kind 27",
                      "screen set B: column 10 takes record", "screen set B: panel kind 28",
                      "set B item task: started for row 0", "set B item task: poller state 0",
                      "screen set B: panel kind 27"}});
  }
  {
    // B out of the starting set's shop to the shop's category menu, as on
    // the hub road; its seventh row's page and that page's first row, the
    // catalogue shop; A on its list, Y for the preview, then B back to the
    // menu (which comes back on that page), B to its main page and B on to
    // the entry menu.
    std::string script;
    scripted_roads::AppendTitlePresses(&script);
    scripted_roads::AppendFirstStartBoxPresses(&script);
    script += Press(scripted_roads::kSetBHubPresses[0].frame, scripted_roads::kSetBHubPresses[0].button);
    PressRun run{&script, scripted_roads::kSetBHubPresses[1].frame};
    script += Press(run.frame, "DOWN");
    for (int i = 0; i < 5; ++i) run.Next(kModeMenuStep / 2 - 5, "DOWN");
    run.Next(kRowScreenFrames / 3, "A");
    run.Next(kRowScreenFrames / 3, "A");
    run.Next(kRowScreenFrames, "A");
    run.Next(2 * kRowScreenFrames / 3, "Y");
    run.Next(2 * kRowScreenFrames / 3, "B");
    run.Next(2 * kRowScreenFrames / 3, "B");
    run.Next(2 * kRowScreenFrames / 3, "B");
    AppendClose(&script, run.frame + kRowScreenFrames);
    roads.push_back(
        {"set_b_catalogue_shop",
         "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice",
         "With an online identity: the new player's shop's category menu, its catalogue page and "
         "the catalogue shop, A and Y on its list, then B back through the menu to the entry menu.",
         script,
         {"online layer: the online library is running", "screen set B: panel kind 2",
          "set B catalogue shop: category 1 lists 0 items", "screen set B: panel kind 13",
          "screen set B: panel kind 2", "screen set B: panel kind 0"}});
  }
  {
    // Y on the online menu asks for the player's friends list, a system
    // screen over the game; the menu waits for it to close, is idle again,
    // and B takes it back to the front end.
    std::string script = scripted_roads::NamedPlayerRoad();
    AppendPresses(&script, scripted_roads::kOnlineChoicePresses);
    PressRun run{&script, scripted_roads::kOnlineSecondChoicePresses[0].frame};
    script += Press(run.frame, "Y");
    run.Next(kRowScreenFrames, "B");
    AppendClose(&script, run.frame + 2 * kRowScreenFrames);
    roads.push_back(
        {"online_menu_friends",
         "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice",
         "With an online identity: Y on the online menu opens the friends list, which closes "
         "again, then B back to the front end.",
         script,
         {"online layer: the online library is running", "online screens: screen 2 opened",
          "system screen opened", "XamShowFriendsUI for user 0",
          "online screens: screen 2 in state 2 at step 45", "online screens: screen 2 in state 2 at step 10",
          "online screens: screen 2 in state 4", "front end: step 9"}});
  }
  roads.push_back(
      {"set_b_hub",
       "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice",
       "With an online identity: the new player's screens' menu hub, which lists the title's "
       "catalogue, its registry list (its entry's items committed to the state and their figures "
       "shown), motion preview (its entry's motion played) and gallery, each left again.",
       scripted_roads::SetBHubScript(),
       {"online layer: the online library is running", "screen set B: panel kind 0",
        "screen set B: panel kind 27", "set B catalogue: ", "screen set B: column 10 takes record ",
        "screen set B: panel kind 28", "set B registry list: figures of the items ",
        "screen set B: panel kind 27", "screen set B: panel kind 39", "set B motion preview: record ",
        "screen set B: panel kind 27", "screen set B: panel kind 40", "screen set B: panel kind 27"}});
  {
    // The starting set bought, its item in the fighter's place's list
    // picked, the owned item menu's rows walked and backed out of.
    std::string script = scripted_roads::BoughtSetItemListRoad();
    PressRun run{&script, scripted_roads::kBoughtSetItemListFrame + scripted_roads::kStartingSetShift};
    run.Next(kModeMenuStep * 2, "A");
    for (int row = 1; row < 4; ++row) run.Next(kModeMenuStep, "DOWN");
    run.Next(kModeMenuStep, "B");
    run.Next(kModeMenuStep * 2, "B");
    AppendClose(&script, run.frame + kRowScreenFrames);
    roads.push_back({"set_a_items",
                     kDebugLog,
                     "The starting set bought, then the profile's item list of the fighter's place, its item "
                     "picked and the owned item menu walked.",
                     script,
                     {"screen set B: command 15",
                      "screen set A: slot 1 lists 1 owned items: ", "screen set A: panel kind 3 ",
                      "screen set A: panel kind 9 ", "screen set A: panel kind 3 "}});
  }
  roads.push_back({"set_a_move_lists",
                   kDebugLog,
                   "The starting set bought, then the profile menu's walk-in and stance lists, a move taken "
                   "in each, and the save.",
                   scripted_roads::MoveListRoad(),
                   {"screen set A: panel kind 19 ",
                    "screen set A: category 5 lists 2 items: ", "screen set A: panel kind 20 puts item ",
                    "screen set A: category 3 lists 2 items: ", "screen set A: panel kind 21 puts item ",
                    "player data flow: the player's data were saved"}});
  {
    // The starting set bought, then the player named on the profile's
    // keyboard: the purchase's answered question no longer holds the keys.
    std::string script;
    scripted_roads::AppendTitlePresses(&script);
    scripted_roads::AppendFirstStartBoxPresses(&script);
    scripted_roads::AppendPresses(&script, scripted_roads::kBuyStartingSetPresses);
    scripted_roads::AppendPresses(&script, scripted_roads::kNamingPresses, scripted_roads::kStartingSetShift);
    AppendClose(&script, scripted_roads::kNamingPresses[std::size(scripted_roads::kNamingPresses) - 1].frame +
                             scripted_roads::kStartingSetShift + scripted_roads::kNamingSaveFrames +
                             kRowScreenFrames);
    roads.push_back({"set_a_naming",
                     kDebugLog,
                     "The starting set bought, then the player named on the profile's keyboard and saved.",
                     script,
                     {"request hub: kind 2 text 30510 \"BUY STARTER SET FOR 0? MONEY LEFT AFTERWARDS: 0.\"",
                      "screen set B: command 15", "text entry: accepted \"Q1\"",
                      "player record 0 named \"Q1\"", "player data flow: the player's data were saved"}});
  }
  roads.push_back(
      {"shops",
       kDebugLog,
       "The starting set bought, then set B's gloves' shop (an item bought twice, a dearer one asked "
       "for, the list's orders), the gloves' sell list (its orders, one sold), the profile's list of the "
       "fighter's place (the other equipped) and the save.",
       scripted_roads::ShopRoadScript(),
       {"screen set B: command 15", "screen set B: panel kind 4 ", "sound: cue 10009 ", "sound: cue 10009 ",
        "screen set B: panel kind 18 ", "sound: cue 10009 ",
        "screen set A: slot 1 lists 2 owned items: ", "screen set A: panel kind 9 ", "sound: cue 10011 ",
        "player data flow: the player's data were saved", "front end: step 9"}});
  roads.push_back(
      {"locked_shop",
       kDebugLog,
       "The new player's trunks' shop, whose last two items are locked: A on each shows the "
       "requirements dialog; then out of set B, the profile menu opened and left, and the save.",
       scripted_roads::LockedShopRoad(),
       {"screen set B: panel kind 3 ", "request hub: kind 8 text 30236 \"YOU CANNOT BUY THIS ITEM YET.",
        "STAMINA LEVEL 4", "request hub: kind 8 text 30236 \"YOU CANNOT BUY THIS ITEM YET.",
        "EVERY WIN OF THE FIRST LADDER", "player data flow: the player's data were saved",
        "front end: step 9"}});
  roads.push_back(
      {"profile_rows",
       kDebugLog,
       "The profile menu's rows after naming: each row's screen and back, then the save.",
       ProfileRowsRoad(),
       {"text entry: accepted \"Q1\"", "screen set A: panel kind 20", "screen set A: panel kind 21",
        "screen set A: panel kind 22", "screen set A: panel kind 23",
        "player data flow: the player's data were saved", "front end: step 9"}});
  {
    std::string script = SeededPresses(kTitleSeed, 0, kRandomFrames, kRandomEvery);
    AppendClose(&script, kRandomFrames + kRowScreenFrames);
    roads.push_back({"random_title",
                     kDebugLog,
                     "Seeded presses of every button from the title on.",
                     script,
                     {"screen table: entry 5"}});
  }
  {
    std::string script = scripted_roads::NamedPlayerRoad();
    script +=
        SeededPresses(kModeMenuSeed, kModeMenuFirstPress, kModeMenuFirstPress + kRandomFrames, kRandomEvery);
    AppendClose(&script, kModeMenuFirstPress + kRandomFrames + kRowScreenFrames);
    roads.push_back({"random_mode_menu",
                     kDebugLog,
                     "Seeded presses of every button from the mode menu on.",
                     script,
                     {"player record 0 named \"Q1\"", "front end: step 9"}});
  }
  roads.push_back(
      {"content_arrival",
       "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice --content_arrival_scan=" +
           std::to_string(scripted_roads::kContentArrivalScan),
       "With an online identity: a package's download finishes during the start-up; the rescans load its "
       "content pack behind the loading indicator, and the first start's save is created.",
       scripted_roads::ContentArrivalRoad(),
       {"content enumeration: 2 packages listed", "content: the download of SAMPLE_ARRIVAL finished",
        "content enumeration: 3 packages listed", "content package \"SAMPLE_ARRIVAL\" (",
        "catalog of order key 4, level 2", "content2.pak: 2 files registered", "display slots rebuilt: ",
        "record snapshot: the records of ", " unregistered", "content2.pak: 2 files registered",
        "THERE IS NO SAVED GAME", "A NEW SAVED GAME WAS CREATED", "front end: step 25"}});
  roads.push_back({"click_move",
                   kDebugLog,
                   "The fighter's move of the left stick's click (the kick's second form) in the fight, "
                   "twice: its motion's events (a "
                   "limb lock, the partner, contacts, a rope hold, a turn, its sub-states) and its camera "
                   "event (retargets).",
                   scripted_roads::ClickMoveRoad(),
                   {"match flow: step kind 8 -> 9", "fighter 0: action 20500 -> 2400",
                    "gRAT: fighter 0 holds body point 0", "match camera: retargeted on a pair",
                    "fighter 0: turned by", "fighter 0: action 20500 -> 2400", "fighter 0: turned by"}});
  roads.push_back(
      {"session_menu_entries",
       kDebugLog,
       "The match session's menu page: its second entry closes the fight's operation and its third stores "
       "the record values, each placing the fighters again; its first then ends the session.",
       scripted_roads::SessionMenuEntriesRoad(),
       {"match session: set-up step 4", "match menu: selection 1314 taken at depth 0",
        "match scene: placement step 8 -> 11",
        "match menu: the operation's close ends with the fighters placed",
        "match menu: selection 1321 taken at depth 0", "match scene: placement step 8 -> 11",
        "match menu: the values' store ends with the fighters placed",
        "match menu: selection 1500 taken at depth 0", "match session: the menu ends with exit code 2"}});
  roads.push_back(
      {"system_page",
       kDebugLog,
       "The mode menu's settings row, its four-item menu's system page: the cursor over its items, "
       "the option turned both ways, B back; the page again, its option turned off and A closing "
       "the page with it, then B back to the mode menu.",
       scripted_roads::SystemPageRoad(),
       {"player record 0 named \"Q1\"", "front end: step 23", "system page: opened on item 0",
        "system page: move 8: item 2", "system page: move 4: item 2", "system page: left",
        "system page: opened on item 0", "system page: closed with option 0 (stored)", "front end: step 8",
        "front end: step 9"}});
  roads.push_back(
      {"records_list_rematch",
       kDebugLog,
       "The category menu's records list: the player and the player's guest take a fighter each and "
       "fight; the results' first choice, without a reward, starts the match's scene again.",
       scripted_roads::RecordsListRematchRoad(),
       {"player record 0 named \"Q1\"", "front end: step 14", "front end: the match starts",
        "match flow: step kind 20 -> 13", "scene start: state 0 -> 1", "scene start: state 8 -> 9",
        "match flow: step kind 13 -> 8", "match flow: step kind 8 -> 9"}});
  roads.push_back(
      {"set_b_catalogue_list",
       "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice",
       "With an online identity: the new player's screens' menu hub, its first catalogue list, "
       "the cursor moved down and the sort changed twice, then B back to the hub.",
       scripted_roads::CatalogueListScript(),
       {"online layer: the online library is running", "screen set B: panel kind 27",
        "screen set B: panel kind 29", "set B catalogue list: category ", "screen set B: panel kind 27"}});
  roads.push_back(
      {"title_sign_in",
       kDebugLog,
       "START at the title from a second controller that no profile is signed in on: the console's "
       "sign-in screen opens, nobody signs in, the title's notice says so and A closes it; then "
       "START from the first controller starts the game to the first start's question.",
       scripted_roads::TitleSignInScript(),
       {"screen table: entry 5", "sign-in screen opened", ": local sign-in",
        "request hub: kind 0 text 30528 \"NO PROFILE IS SIGNED IN ON THIS CONTROLLER.\"",
        "screen table: entry 6", "screen table: entry 7", "message box opened",
        "\"THERE IS NO SAVED GAME. CREATE ONE?\""}});
  roads.push_back(
      {"online_menu_locked",
       "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice "
       "--online_denied_privileges=254",
       "With an online identity whose account may not play online: the online menu's first two "
       "choices are locked; A on each shows the notice and the menu is idle again after it; B back "
       "to the front end.",
       scripted_roads::LockedOnlineChoicesScript(),
       {"online layer: the online library is running", "online screens: screen 2 opened",
        "request hub: kind 1 text 30512 \"THIS PROFILE CANNOT PLAY ONLINE.\"",
        "online screens: screen 2 in state 2 at step 11", "online screens: screen 2 in state 2 at step 12",
        "online screens: screen 2 in state 2 at step 10",
        "request hub: kind 1 text 30512 \"THIS PROFILE CANNOT PLAY ONLINE.\"",
        "online screens: screen 2 in state 2 at step 11", "online screens: screen 2 in state 2 at step 10",
        "online screens: screen 2 in state 4", "front end: step 9"}});
  roads.push_back(
      {"pad_moves",
       kDebugLog,
       "The fighter's pad moves in the fight: the D-pad's up and down throw the punch, its right and left "
       "the kick; A with the stick tilted, twice, the stance command's move.",
       scripted_roads::PadMovesRoad(),
       {"match flow: step kind 8 -> 9", "fighter 0: action 20500 -> 2300", "fighter 0: action 20500 -> 2400",
        "fighter 0: action 20500 -> 2300", "fighter 0: action 20500 -> 2400",
        "fighter 0: action 20500 -> 2020", "fighter 0: action 20500 -> 2020"}});
  roads.push_back(
      {"set_a_edit_item",
       kDebugLog,
       "The starting set bought, then the profile's list of the skin's place: its item put on the "
       "fighter, the owned item menu's edit row, the part's entry list and the colour editor (a preset "
       "taken, the saved colours opened and left, the reset), then back to the list.",
       scripted_roads::EditItemRoad(),
       {"screen set A: panel kind 4 ", "screen set A: panel kind 9 ", "screen set A: panel kind 15 ",
        "screen set A: panel kind 18 ", "screen set A: entry list puts entry ",
        "screen set A: panel kind 17 ", "screen set A: colour edit of part 0 ",
        "screen set A: panel kind 18 ", "screen set A: panel kind 15 ", "screen set A: panel kind 9 ",
        "screen set A: panel kind 4 "}});
  roads.push_back(
      {"settle_notice",
       kDebugLog,
       "The trading-blows match with a settle in its fight: the player walks in and lets the "
       "stick go as X takes the stance; the settle scores, and the player's gauge panel shows "
       "the score as a notice during the fight.",
       scripted_roads::SettleNoticeScript(),
       {"match flow: step kind 8 -> 9", "gauge notice: side 0 shows key ", "gauge notice: side 0 draws ",
        "match flow: step kind 9 -> 18", "match flow: step kind 17 -> 0"}});
  roads.push_back(
      {"set_b_gallery",
       "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice",
       "With an online identity: the new player's screens' menu hub, its gallery (its list in a framed "
       "box, its rows clipped to the list's column, the entry's picture framed) held open, then B back to "
       "the hub.",
       scripted_roads::SetBGalleryScript(),
       {"online layer: the online library is running", "screen set B: panel kind 27",
        "screen set B: panel kind 40", "screen set B: panel kind 27"}});
  roads.push_back(
      {"stance_answer",
       kDebugLog,
       "The computer's answer to the stance command taken with the stick held down: in the fight the "
       "player takes it three times, and each time the computer's fighter answers with "
       "its second routine: within reach a punch, its stance command at the player and a step aside each "
       "way; beyond it the walk in and the punch; each step started by its break group and ended by its "
       "gate group's counter and waits.",
       scripted_roads::StanceAnswerRoad(),
       {"match flow: step kind 8 -> 9", "fighter 0: action 20500 -> 2020",
        "CMIF: a decision takes trigger 0 response ", "CMIF: fighter 1 issues move 10 ",
        "CMIF: fighter 1 issues move 54 "}});
  roads.push_back({"stage_parts_view",
                   kDebugLog,
                   "The title left alone into the automatic match: the stage's back wall, tested by its part "
                   "of the stage's node trees, is left out while the introduction's camera looks away from "
                   "it and drawn once the fight's camera has it in view.",
                   scripted_roads::StagePartsViewScript(),
                   {"stage: 'wall' is seen through 1 tree nodes", "stage: object 1 leaves the view",
                    "match flow: step kind 8 -> 9", "stage: object 1 comes into the view"}});
  roads.push_back({"chain_punch",
                   kDebugLog,
                   "The punch's follow-up in the fight: a click of the right stick throws the punch and "
                   "opens its window, and the D-pad's up pressed in it chains the punch anew; the second "
                   "click's window is closed by the stick; the third, running ahead with X held, opens the "
                   "window of the stance's rows.",
                   scripted_roads::ChainPunchRoad(),
                   {"match flow: step kind 8 -> 9", "fighter 0: follow-up window on action 2300 (code 0",
                    "fighter 0: follow-up action 2300", "fighter 0: action 2300 -> 2300",
                    "fighter 0: follow-up window closed by the stick",
                    "fighter 0: follow-up window on action 2300 (code 1"}});
  roads.push_back(
      {"second_catalogue",
       "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice",
       "With an online identity: the new player's shop's category menu, its catalogue page's second row "
       "(the catalogue shop's second category, one move the player's from the start and one locked), "
       "then back out of set B, the profile menu opened and left, and the save.",
       scripted_roads::SecondCatalogueRoad(),
       {"online layer: the online library is running", "set B catalogue shop: category 2 lists 2 items",
        "screen set B: panel kind 14", "screen set B: panel kind 0",
        "player data flow: the player's data were saved"}});
  roads.push_back(
      {"stance_hold",
       kDebugLog,
       "The computer's hold, its answer to the stance command taken with the stick held up: "
       "in the fight the player takes it and the computer's fighter holds its ground with its "
       "third routine's step, its gate group waiting on word A toggling, word A, an exchange and the "
       "opponent past its action mark; the command taken with the stick held "
       "down then has the second routine's answer take over.",
       scripted_roads::StanceHoldRoad(),
       {"match flow: step kind 8 -> 9", "fighter 0: action 20500 -> 2020",
        "CMIF: a decision takes trigger 0 response 4",
        "CMIF: fighter 1 step 50 waits on gate waits 10, 2, 50, 51",
        "CMIF: fighter 1 step 50 gate wait 10 state 1 -> 2", "CMIF: fighter 1 issues move 50 ",
        "fighter 0: action 20500 -> 2020", "CMIF: a decision takes trigger 0 response ",
        "CMIF: fighter 1 issues move 10 "}});
  roads.push_back(
      {"trigger_move",
       kDebugLog,
       "The fighter's move of the right trigger (the kick's third form) in the fight, twice: "
       "its motion's events (a preset, the facade's actions, cues, a turn and a step, the turn "
       "back), then its second part, a timed step back and a settle that hands the fighter "
       "back to its stance.",
       scripted_roads::TriggerMoveRoad(),
       {"match flow: step kind 8 -> 9", "fighter 0: action 20500 -> 2400", "fighter 0: action 2400 -> 2400",
        "fighter 0: action 2400 -> 204", "fighter 0: action 204 -> 205", "fighter 0: action 20500 -> 2400"}});
  roads.push_back({"ground_engagement",
                   kDebugLog,
                   "The drop to the mat: in the fight the player takes the stance command with the stick "
                   "held back, whose motion puts the fighter down; the engagement with the computer's "
                   "fighter begins in the gauge mode and, the held action not held, is over once its "
                   "motion has played; the fighter stays down.",
                   scripted_roads::GroundEngagementRoad(),
                   {"match flow: step kind 8 -> 9", "fighter 0: action 20500 -> 2020",
                    "engagement: fighter 0 against fighter 1: begins (gauge)",
                    "engagement: fighter 0 against fighter 1: hold -> ending (stage 0)",
                    "engagement: fighter 0 against fighter 1: over in the ending phase (stage 0)"}});
  return roads;
}

namespace {

// What each console's log shows of an online match it hosts or joins, from
// the lobby on: both records committed, the online set-up, the fight to its
// bell and the judges' cards, the end screens, the session left and
// deleted, and the entry search again.
std::vector<std::string> OnlineMatchReaches() {
  return {"online screens: lobby records in states 19 and 19",
          "match flow: step kind 2 -> 4",
          "online match: state 5 -> 6",
          "match flow: step kind 8 -> 9",
          "online match: every participant ended at ",
          "online match: state 12 -> 13",
          "judging screen: 1 rounds on the cards",
          "match flow: step kind 9 -> 18",
          "match flow: step kind 19 -> 20",
          "match flow: step kind 17 -> 0",
          "online screens: screen 11 opened",
          "online session: left the session; deleting it",
          "online session: the session is deleted (code 0x0)",
          "online screens: screen 3 opened"};
}

// The refusals of the refused-request roads: COUNT,CODE,KIND[,AT[,NTH]] of
// the broker's script (its request kinds: 2 create, 4 join, 8 change, 9
// search, 18 statistics write, 19 statistics read) with the session service's
// codes: a create not possible now, the search service's own failure, a
// session that cannot be found, the statistics service's write and read
// failures.
constexpr char kCreateRefusal[] = "1,0x80155100,2";
constexpr char kSearchRefusal[] = "1,0x80156204,9";
constexpr char kJoinRefusal[] = "1,0x80155201,2";
constexpr char kStandingsRefusal[] = "2,0x80150007,18,2";
constexpr char kLeaderboardRefusal[] = "1,0x80151003,19";
// A change not possible now, at this console's third change of its session.
constexpr char kMemberUpdateRefusal[] = "1,0x80155100,8,8,3";
// The same refusal at its second change: the add of the other console's
// player once that player is ready.
constexpr char kReadyAddRefusal[] = "1,0x80155100,8,8,2";

}  // namespace

std::vector<RoadPair> AllRoadPairs() {
  // The two online identities: Alice on the first console, Bob on the other.
  const std::string alice = "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice";
  const std::string bob = "--log_level=debug --online_xuid=0x0009000000000202 --online_name=Bob";
  const auto pair = [&](const std::string& name, Road host, Road guest) {
    host.name = name + ".host";
    host.flags = alice;
    guest.name = name + ".guest";
    guest.flags = bob;
    return RoadPair{std::move(host), std::move(guest)};
  };
  std::vector<RoadPair> pairs;
  {
    const std::vector<std::string> match = OnlineMatchReaches();
    const std::vector<std::string> hosting = {
        "online screens: record selection phase 5",
        "online services: 128 reply bytes for probes of this host: published",
        "online screens: screen 5 opened"};
    const std::vector<std::string> joining = {"online screens: entry search listed 1 sessions",
                                              "online services: a listed host answered (128 reply bytes)",
                                              "online screens: entry search step 10",
                                              "online screens: screen 5 opened"};
    std::vector<std::string> reaches[2];
    for (int console = 0; console < 2; ++console) {
      reaches[console] = {"online layer: the online library is running", "player record 0 named \"Q1\"",
                          "online screens: screen 3 opened"};
      for (int m = 0; m < scripted_roads::kPairMatches; ++m) {
        const std::vector<std::string>& own = (console + m) % 2 == 0 ? hosting : joining;
        reaches[console].insert(reaches[console].end(), own.begin(), own.end());
        reaches[console].insert(reaches[console].end(), match.begin(), match.end());
      }
    }
    pairs.push_back(
        pair("online_matches",
             {"", "",
              "Three online matches in a row against the other console, the roles swapping: this "
              "console hosts the first and the third (a session of its own from the entry search) "
              "and joins the other's second (the best session), each to its judging, results, the "
              "session's leave and the entry search again.",
              scripted_roads::SwappingRolesScript(0), reaches[0]},
             {"", "",
              "Three online matches in a row against the other console, the roles swapping: this "
              "console joins the first and the third (the best session) and hosts the second, each "
              "to its judging, results, the session's leave and the entry search again.",
              scripted_roads::SwappingRolesScript(1), reaches[1]}));
  }
  // The records' lock is logged on the frame of the session's state 15 or
  // the next, as the other console's message arrives: the test looks for it
  // apart from these lines.
  {
    // A ranked match writes both statistics views and then the standings.
    const std::vector<std::string> ranked = {
        "match flow: step kind 8 -> 9", "session statistics: view 0", "session statistics: view 1",
        "session statistics: mode 1 standings", "online session: the session is deleted (code 0x0)"};
    std::vector<std::string> host = {"online layer: the online library is running"}, guest = host;
    for (std::vector<std::string>* console : {&host, &guest})
      for (int m = 0; m < scripted_roads::kRankedMatches; ++m)
        console->insert(console->end(), ranked.begin(), ranked.end());
    // In the second and the third match's fight: the pause menu's
    // leaderboard row, both players' rows as the matches before wrote them,
    // and back to the fight.
    const std::vector<std::string> visit = {
        "pause menu: row 3 taken on the menu of kind 0",
        "leaderboard: category 0 row 0 shows Alice at position 1 (2 rows)",
        "leaderboard: category 0 row 1 shows Bob at position 2 (2 rows)",
        "in-game flow: pause menu left, the fight resumes"};
    for (int m = scripted_roads::kRankedMatches - 1; m > 0; --m)
      host.insert(host.begin() + 1 + long(m * ranked.size()) + 1, visit.begin(), visit.end());
    pairs.push_back(pair(
        "online_ranked",
        {"", "",
         "Three ranked matches (the online menu's first choice) hosted from the entry search, each writing "
         "both statistics views and the standings; in the second and the third match's fight the pause "
         "menu's leaderboard shows both players' rows with the wins of the matches before, and the fight "
         "goes on.",
         scripted_roads::RankedConsoleScript(0), host},
        {"", "",
         "Three ranked matches (the online menu's first choice) joined from the entry search, each writing "
         "both statistics views and the standings.",
         scripted_roads::RankedConsoleScript(1), guest}));
  }
  pairs.push_back(pair(
      "online_list_pick",
      {"",
       "",
       "A session of its own from the online menu's entry search, its record locked in; the other console "
       "joins it from the list, the lobby's countdown runs out, and the other's departure takes this console "
       "out of the session and back to the entry search.",
       scripted_roads::OnlineConsoleRoad(
           scripted_roads::kPairOwnSessionPresses,
           scripted_roads::kPairListPickCloseFrame + scripted_roads::kPairListPickHostAfter),
       {"online layer: the online library is running", "online screens: screen 5 opened",
        "online screens: the banner shows \"Bob HAS JOINED.\"", "online screens: session state 15",
        "online screens: session state 16",
        "online match: participant 1 left; notice \"Bob HAS LEFT THE MATCH.\"",
        "online session: the session is deleted (code 0x0)", "online screens: screen 3 opened"}},
      {"",
       "",
       "The online menu's entry search by the list: the other console's session listed, its row picked, the "
       "summary card accepted, the lobby's countdown run out.",
       scripted_roads::OnlineConsoleRoad(scripted_roads::kPairListPickPresses,
                                         scripted_roads::kPairListPickCloseFrame),
       {"online layer: the online library is running", "online screens: screen 3 opened",
        "online screens: entry search listed 1 sessions", "online screens: entry search step 5",
        "online screens: entry search step 6", "online screens: entry search step 8",
        "online screens: entry search step 9", "online screens: entry search step 10",
        "online screens: screen 5 opened", "online screens: session state 15",
        "online screens: session state 16"}}));
  pairs.push_back(pair(
      "online_card_back",
      {"",
       "",
       "A session of its own from the online menu's entry search, its record locked in, listed to the other "
       "console, which backs out of its card and its search.",
       scripted_roads::CardBackHostScript(),
       {"online layer: the online library is running", "online screens: screen 5 opened"}},
      {"",
       "",
       "The online menu's entry search by the list: the other console's session listed, its row picked, B "
       "backs out of the summary card to the search's menu and B on the menu leaves the search for the "
       "online menu.",
       scripted_roads::CardBackGuestScript(),
       {"online layer: the online library is running", "online screens: screen 3 opened",
        "online screens: entry search listed 1 sessions", "online screens: entry search step 6",
        "online screens: the card names \"Alice\"", "online screens: entry search step 9",
        "online screens: entry search step 1", "online screens: entry search step 2",
        "online screens: screen 3 in state 4", "online screens: screen 2 opened"}}));
  pairs.push_back(pair(
      "online_departure",
      {"",
       "",
       "An online match hosted from the entry search whose other player's window closes mid-fight: the win "
       "by "
       "departure, the session left and deleted, the entry search again.",
       scripted_roads::DepartureHostScript(),
       {"match flow: step kind 8 -> 9",
        "online match: participant 1 left; notice \"Bob HAS LEFT THE MATCH.\"",
        "online match: the win by departure of slot 0", "online match: state 6 -> 13",
        "match flow: step kind 9 -> 15", "match flow: step kind 17 -> 0", "online screens: screen 11 opened",
        "online session: the session is deleted (code 0x0)", "online screens: screen 3 opened",
        "online screens: entry search step 4"}},
      {"",
       "",
       "The other console's online session joined from the entry search, its window closed mid-fight: the "
       "online library stops before the exit.",
       scripted_roads::DepartureGuestScript(),
       {"match flow: step kind 8 -> 9", "Window closing, shutting down...",
        "online layer: the online library stopped", "Title terminated; hard-exiting process."}}));
  pairs.push_back(pair(
      "online_cable_pulled",
      {"",
       "",
       "An online match hosted from the entry search whose other console's network cable is pulled "
       "mid-fight: the other falls silent, the session times out, the win by departure, the session left "
       "and deleted, the entry search again.",
       scripted_roads::CablePulledHostScript(),
       {"match flow: step kind 8 -> 9", "lockstep: the session timed out (-10003) in (7, 5)",
        "[warning] lockstep: peer 1 went silent: nothing from it for ",
        "online match: participant 1 left; notice \"Bob HAS LEFT THE MATCH.\"",
        "online match: the win by departure of slot 0", "match flow: step kind 9 -> 15",
        "online session: the session is deleted (code 0x0)", "online screens: screen 3 opened",
        "online screens: entry search step 4"}},
      {"",
       "",
       "The other console's online session joined from the entry search, its network cable pulled "
       "mid-fight: it finds the host silent, the session times out, and it is back on its entry search.",
       scripted_roads::CablePulledGuestScript(),
       {"match flow: step kind 8 -> 9", "Pad script: the network cable is pulled at frame",
        "[warning] lockstep: peer 0 went silent: nothing from it for ",
        "online match: participant 0 left; notice \"Alice HAS LEFT THE MATCH.\"",
        "match flow: step kind 9 -> 15", "online screens: screen 3 opened"}}));
  pairs.push_back(
      pair("online_link_down",
           {"",
            "",
            "An online match hosted from the entry search whose other console loses its own network link "
            "mid-fight: the other falls silent, the session times out and stops in order, the win by "
            "departure, the session left and deleted, the entry search again.",
            scripted_roads::LinkDownHostScript(),
            {"match flow: step kind 8 -> 9", "lockstep: the session timed out (-10003) in (7, 5)",
             "[warning] lockstep: peer 1 went silent: nothing from it for ",
             "network session: the session timed out; stopping it in order",
             "lockstep: stopping the session at frame", "lockstep: the stop is settled at frame",
             "online match: participant 1 left; notice \"Bob HAS LEFT THE MATCH.\"",
             "online match: the win by departure of slot 0", "match flow: step kind 9 -> 15",
             "online session: the session is deleted (code 0x0)", "online screens: screen 3 opened",
             "online screens: entry search step 4"}},
           {"",
            "",
            "The other console's online session joined from the entry search, its own network link lost "
            "mid-fight: it counts itself gone, leaves and deletes the session, tells its player it is no "
            "longer online and, with no link, goes back to the front end.",
            scripted_roads::LinkDownGuestScript(),
            {"match flow: step kind 8 -> 9", "Pad script: the console's network link goes down at frame",
             "notification manager: a peer event (reason 11) in a game begins the game's end",
             "online match: this console's own participant 1 is gone; no notice",
             "online session: the session is deleted (code 0x0)", "online screens: screen 11 opened",
             "request hub: kind 1 text 30235 \"YOU ARE NO LONGER ONLINE.\"",
             "online menu: no network link; on to the front end", "title screen: "}}));
  {
    // The relaunch join: the host's session joined by the other console's
    // start-up, and the match played to its end on both.
    const std::vector<std::string> match = OnlineMatchReaches();
    std::vector<std::string> host = {
        "online layer: the online library is running", "online screens: record selection phase 5",
        "online screens: screen 5 opened", "online screens: the banner shows \"Bob HAS JOINED.\""};
    std::vector<std::string> guest = {"online layer: the online library is running",
                                      "player record 0 named \"Q1\"", "online screens: screen 6 opened",
                                      "online services: a listed host answered (128 reply bytes)",
                                      "online screens: screen 5 opened"};
    host.insert(host.end(), match.begin(), match.end());
    guest.insert(guest.end(), match.begin(), match.end());
    pairs.push_back(pair(
        "online_relaunch_join",
        {"", "",
         "A session of its own from the online menu's entry search, its record locked in, waiting in its "
         "lobby "
         "for the other console, which is started later and joins it at its start-up; the match to its "
         "judging, the session's leave and the entry search again.",
         scripted_roads::RelaunchJoinHostScript(), host},
        {"", "",
         "Started as a relaunch into the other console's session (launch data of the online kind naming it, "
         "written once the session exists): the online choice opens the online menu at its join screen, "
         "which "
         "looks the session up through the session service and joins it; the match to its judging, the "
         "session's leave and the entry search.",
         scripted_roads::RelaunchJoinGuestScript(), guest}));
  }
  // The host of the lobby roads: its record locked in, it sees the other
  // console join and leave again.
  const std::vector<std::string> lobbyHost = {
      "online layer: the online library is running", "online screens: screen 5 opened",
      "online screens: the banner shows \"Bob HAS JOINED.\"",
      "online screens: lobby records in states 9 and 4", "online screens: lobby records in states 9 and 0"};
  pairs.push_back(pair(
      "online_lobby_leave",
      {"", "",
       "A session of its own from the online menu's entry search, its record locked in; the other "
       "console joins and leaves the lobby again without a record.",
       scripted_roads::LobbyLeaveHostScript(), lobbyHost},
      {"",
       "",
       "The online menu's best session joined once the other console hosts it; in the lobby, before a "
       "record is chosen, RT opens the host's player card, which closes again; B backs out of the record "
       "screen, the lobby asks whether to leave and LEFT, A answer yes: the session is left, actor slot 0 "
       "is set up again from parameter record 1 and the lobby goes back to the entry search.",
       scripted_roads::LobbyLeaveGuestScript(),
       {"online layer: the online library is running", "online screens: entry search listed 1 sessions",
        "online screens: entry search step 10", "online screens: screen 5 opened",
        "XamShowGamerCardUIForXUID for user 0 (player 0x0009000000000101)",
        "request hub: kind 2 text 30214 \"LEAVE THE LOBBY?\"", "online screens: session state 28",
        "online session: the session is deleted (code 0x0)", "online screens: session state 31",
        "online screens: actor slot 0 set up again for fighter", "online screens: session state 34",
        "online screens: screen 3 opened"}}));
  pairs.push_back(pair(
      "online_player_card",
      {"",
       "",
       "A session of its own from the online menu's entry search, its record locked in; the other console "
       "looks at this player's card on its list before it joins, the lobby's countdown runs out, and the "
       "other's departure takes this console out of the session and back to the entry search.",
       scripted_roads::OnlineConsoleRoad(
           scripted_roads::kPairOwnSessionPresses,
           scripted_roads::kPairListPickCloseFrame + scripted_roads::kPairListPickHostAfter),
       {"online layer: the online library is running", "online screens: screen 5 opened",
        "online screens: the banner shows \"Bob HAS JOINED.\"", "online screens: session state 15",
        "online session: the session is deleted (code 0x0)", "online screens: screen 3 opened"}},
      {"",
       "",
       "The online menu's entry search by the list, X after each of its searches: the other console's "
       "session listed, X on its row opens that player's card, which closes again; the row picked, the "
       "summary card accepted, the lobby's countdown run out.",
       scripted_roads::PlayerCardGuestScript(),
       {"online layer: the online library is running", "online screens: entry search listed 1 sessions",
        "online screens: entry search step 6", "system screen opened",
        "XamShowGamerCardUIForXUID for user 0 (player 0x0009000000000101)",
        "online screens: entry search step 8", "online screens: entry search step 10",
        "online screens: screen 5 opened", "online screens: session state 15",
        "online screens: session state 16"}}));
  pairs.push_back(pair(
      "online_lobby_stay",
      {"", "",
       "A session of its own from the online menu's entry search, its record locked in; the other "
       "console joins, stays after a back-out and then leaves the lobby without a record.",
       scripted_roads::LobbyStayHostScript(), lobbyHost},
      {"",
       "",
       "The online menu's best session joined once the other console hosts it; in the lobby, before a "
       "record is chosen, B backs out of the record screen and A answers the lobby's question with no: "
       "the lobby is back on the record's choice; B backs out again and LEFT, A answer yes: the session "
       "is left and the lobby goes back to the entry search.",
       scripted_roads::LobbyStayGuestScript(),
       {"online layer: the online library is running", "online screens: entry search step 10",
        "online screens: screen 5 opened", "request hub: kind 2 text 30214 \"LEAVE THE LOBBY?\"",
        "online screens: screen 5 in state 2 at step 34", "online screens: screen 5 in state 2 at step 10",
        "request hub: kind 2 text 30214 \"LEAVE THE LOBBY?\"",
        "online screens: screen 5 in state 4 at step 10", "online session: the session is deleted (code 0x0)",
        "online screens: screen 3 opened"}}));
  pairs.push_back(pair(
      "online_host_leaves",
      {"",
       "",
       "A session of its own from the online menu's entry search, its record locked in; once the other "
       "console has joined, B gives the record back, B backs out of the record screen and LEFT, A answer "
       "the lobby's question yes: the session is left and deleted and the lobby goes back to the entry "
       "search.",
       scripted_roads::HostLeavesHostScript(),
       {"online layer: the online library is running", "online screens: screen 5 opened",
        "online screens: the banner shows \"Bob HAS JOINED.\"",
        "request hub: kind 2 text 30215 \"LEAVE THE LOBBY AND CLOSE YOUR SESSION?\"",
        "online screens: screen 5 in state 4 at step 10", "online session: the session is deleted (code 0x0)",
        "online screens: screen 3 opened"}},
      {"",
       "",
       "The online menu's best session joined once the other console hosts it; in the lobby, without a "
       "record chosen, the console hears the host leave the session.",
       scripted_roads::HostLeavesGuestScript(),
       {"online layer: the online library is running", "online screens: screen 5 opened",
        "online screens: lobby records in states 4 and 4", "left the session (code 0x2000000b)"}}));
  // The roads whose session service refuses a request: the flag of the
  // console that meets the refusal scripts the broker just before that
  // console's first request of the kind (a create, a search, a statistics
  // write or read; a join rides on a create of the known session), as the
  // process tests beside a broker script it.
  const auto addRefusing = [&](RoadPair p, bool hostRefused, const char* script) {
    (hostRefused ? p.host : p.guest).flags += std::string(" --broker_script_fail=") + script;
    pairs.push_back(std::move(p));
  };
  const std::string waits = "The online menu's second choice, where the console waits for its close.";
  const std::vector<std::string> waitReaches = {"online layer: the online library is running",
                                                "online screens: screen 3 opened"};
  {
    addRefusing(
        pair("online_create_refused",
             {"",
              "",
              "The entry search's third item, whose record selection locks the record in and creates "
              "a session of its own: the session service refuses the create as not possible now, the "
              "create's notice shows and the record selection goes back to the entry search.",
              scripted_roads::CreateRefusedScript(),
              {"online screens: screen 4 opened",
               "session broker: scripted to fail the next 1 requests of kind 2 with 0x80155100",
               "online layer: the request of kind 13 in user 0's slot failed (state 3, code 0x40000008)",
               "text 30204 \"", "online screens: screen 4 in state 4", "online screens: screen 3 opened"}},
             {"", "", waits, scripted_roads::OnlineMenuWaitScript(scripted_roads::kCreateRefusedCloseFrame),
              waitReaches}),
        true, kCreateRefusal);
  }
  {
    addRefusing(
        pair("online_search_refused",
             {"", "", waits, scripted_roads::OnlineMenuWaitScript(scripted_roads::kSearchRefusedCloseFrame),
              waitReaches},
             {"",
              "",
              "The entry search's first item (the best session): the session service refuses the "
              "search with its own failure, the search's notice shows and the entry search goes back "
              "to the online menu.",
              scripted_roads::SearchRefusedScript(),
              {"online screens: screen 3 opened",
               "session broker: scripted to fail the next 1 requests of kind 9 with 0x80156204",
               "online layer: the request of kind 16 in user 0's slot failed (state 3, code 0x40000006)",
               "text 30205 \"", "online screens: screen 3 in state 4", "online screens: screen 2 opened"}}),
        false, kSearchRefusal);
  }
  {
    addRefusing(
        pair(
            "online_join_refused",
            {"",
             "",
             "A session of its own from the online menu's entry search, its record locked in; the other "
             "console's "
             "first join of it is refused, its next one joins, and the match starts.",
             scripted_roads::PairLobbyHostScript(),
             {"online layer: the online library is running", "online screens: screen 5 opened",
              "online screens: lobby records in states 9 and 4"}},
            {"",
             "",
             "The online menu's best session, A answering the search's question until the other console's "
             "session is listed: the session service refuses the join as a session that cannot be found, the "
             "join's notice shows and the entry search goes back to the online menu; the next presses search "
             "again, join the session and start the match.",
             scripted_roads::PairLobbyGuestScript(),
             {"online screens: entry search step 10", "online screens: screen 3 in state 2 at step 29",
              "session broker: scripted to fail the next 1 requests of kind 2 with 0x80155201",
              "online layer: the request of kind 18 in user 0's slot failed (state 3, code 0x40000003)",
              "text 30203 \"", "online screens: screen 2 opened", "online screens: entry search step 10",
              "online screens: screen 5 opened", "match flow: step kind 2 -> 4"}}),
        false, kJoinRefusal);
  }
  {
    // Both consoles' writes of the standings fail; the host's flag scripts
    // both at its create, long before either is written.
    const std::vector<std::string> refused = {
        "match flow: step kind 8 -> 9",
        "session statistics: mode ",
        "online layer: the request of kind 36 in user 0's slot failed (state 3, code 0x40000001)",
        "the rest is not written",
        "online session: the session is deleted",
        "online screens: screen 3 opened"};
    std::vector<std::string> host = {
        "session broker: scripted to fail the next 2 requests of kind 18 with 0x80150007"};
    host.insert(host.end(), refused.begin(), refused.end());
    addRefusing(pair("online_standings_refused",
                     {"", "",
                      "An online match hosted from the entry search whose standings the statistics service "
                      "refuses at its end: no notice, the judging and results, the session's leave and the "
                      "entry search again.",
                      scripted_roads::SwappingRolesScript(0, 1), host},
                     {"", "",
                      "The other console's online session joined from the entry search, its standings "
                      "refused at the match's end: no notice, the judging and results, the session's leave "
                      "and the entry search again.",
                      scripted_roads::SwappingRolesScript(1, 1), refused}),
                true, kStandingsRefusal);
  }
  {
    addRefusing(
        pair(
            "online_leaderboard_refused",
            {"",
             "",
             "A match against the computer with an online identity, in whose fight the pause menu's "
             "leaderboard "
             "row is taken: the statistics service refuses the read of the player's own row, the "
             "leaderboard's "
             "notice shows and the pause menu takes the player back to the fight.",
             scripted_roads::LeaderboardVisitScript(),
             {"in-game flow: pause menu opened for controller 0",
              "pause menu: row 3 taken on the menu of kind 0",
              "session broker: scripted to fail the next 1 requests of kind 19 with 0x80151003",
              "online layer: the request of kind 38 in user 0's slot failed (state 3, code 0x40000007)",
              "leaderboard: the load of category 0 failed at step 4",
              "pause menu: the menu of kind 0 is cancelled",
              "in-game flow: pause menu left, the fight resumes"}},
            {"", "", waits, scripted_roads::OnlineMenuWaitScript(scripted_roads::kLeaderboardVisitCloseFrame),
             waitReaches}),
        true, kLeaderboardRefusal);
  }
  {
    // Once both records are committed, each lobby's request before the
    // match (the member update) tells the session service who is in and
    // ends with a change of the session's slots: the host's is its third
    // change (its first comes with its own join at its create, its second
    // with the join of the other console's player, once that player is
    // ready, so the lobby's update has nobody left to join).
    addRefusing(
        pair("online_member_update_refused",
             {"",
              "",
              "A session of its own from the entry search, both records committed: the session service "
              "refuses "
              "the change of the session that the lobby's member update asks for; the lobby's notice "
              "shows, "
              "and once it has gone the session is left and deleted and the entry search comes back.",
              scripted_roads::PairLobbyHostScript(),
              {"online screens: session state 20",
               "session broker: scripted to fail the next 1 requests of kind 8 with 0x80155100",
               "online layer: the request of kind 42 in user 0's slot failed (state 3, code 0x40000008)",
               "text 30203 \"", "online screens: screen 5 in state 2 at step 9",
               "online screens: screen 5 in state 4", "online session: the session is deleted (code 0x0)",
               "online screens: screen 3 opened"}},
             {"",
              "",
              "The best session joined from the entry search, both records committed: the other console's "
              "member "
              "update is refused, so this console's ends failed too; its notice shows and the session is "
              "left and "
              "deleted, and the entry search comes back.",
              scripted_roads::PairLobbyGuestScript(),
              {"online screens: session state 20",
               "online layer: the request of kind 42 in user 0's slot failed (state 3, code 0x10000006)",
               "text 30222 \"", "online screens: screen 5 in state 4",
               "online session: the session is deleted (code 0x0)", "online screens: screen 3 opened"}}),
        true, kMemberUpdateRefusal);
    // The host's add of the joining player at that player's ready refused:
    // its library leaves the session on its own while the lobby waits, and
    // the other console's join meets a session whose host is gone.
    addRefusing(
        pair("online_ready_add_refused",
             {"",
              "",
              "A session of its own from the entry search, its record committed: the session service "
              "refuses the add of the other console's player once that player is ready, and the library "
              "leaves the session; the lobby shows the notice of a session that could not be joined, and "
              "once it has gone the session is left and deleted and the entry search comes back.",
              scripted_roads::PairLobbyHostScript(),
              {"online screens: session state 10",
               "session broker: scripted to fail the next 1 requests of kind 8 with 0x80155100",
               "online layer: peer 0 left the session (code 0x2000000b)",
               "online screens: the session's host left while the lobby waited in state 10", "text 30203 \"",
               "online screens: screen 5 in state 2 at step 9", "online screens: screen 5 in state 4",
               "online session: the session is deleted (code 0x0)", "online screens: screen 3 opened"}},
             {"",
              "",
              "The best session joined from the entry search while its host's add of this console's player "
              "is refused: the host leaves the session, the join's notice of a session that could not be "
              "joined shows and the entry search comes back.",
              scripted_roads::PairLobbyGuestScript(),
              {"online screens: screen 3 in state 2 at step 29", "text 30203 \"",
               "online screens: entry search step 2"}}),
        true, kReadyAddRefusal);
  }
  return pairs;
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
