// The scripted player's roads from the title: the start-up's boxes, the
// naming, the new player's set and shops, the whole matches.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/road_writer/roads.h"
#include "tools/sample_data/sample_data.h"

namespace scripted_roads {

struct ScriptPress {
  int frame;
  const char* button;
};

// Frames a press holds its button on pad 0 before the release.
inline constexpr int kPressHoldFrames = 4;

// Each press held on pad 0, then released, `shift` frames later than given.
template <size_t N>
void AppendPresses(std::string* script, const ScriptPress (&presses)[N], int shift = 0) {
  for (const ScriptPress& p : presses)
    *script += std::to_string(p.frame + shift) + " 0 " + p.button + "\n" +
               std::to_string(p.frame + shift + kPressHoldFrames) + " 0\n";
}

inline void AppendClose(std::string* script, int closeFrame) {
  *script += std::to_string(closeFrame) + " close\n";
}

// A script's lines in order (a last line without its newline counts too).
inline std::vector<std::string> ScriptLines(const std::string& script) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < script.size();) {
    size_t end = script.find('\n', at);
    if (end == std::string::npos) end = script.size();
    lines.push_back(script.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}
// An entry numbered by its frame ("4230 0 A"), not a wait or an entry
// counted from one ("+75 0 A").
inline bool IsNumberedEntry(const std::string& line) {
  return !line.empty() && line[0] >= '0' && line[0] <= '9';
}
// The script without its last line (its close).
inline std::string WithoutClose(const std::string& script) {
  return script.substr(0, script.rfind('\n', script.size() - 2) + 1);
}
// A numbered entry counted instead from the end of a wait that the fixed
// clock puts on `waitEnd`.
inline std::string EntryCountedFrom(const std::string& line, int waitEnd) {
  return "+" + std::to_string(std::stoi(line) - waitEnd) + line.substr(line.find(' '));
}
// The close `frames` after the road's last wait ended (its last box was
// answered, say), wherever that was.
inline void AppendCloseAfterWait(std::string* script, int frames) {
  *script += "+" + std::to_string(frames) + " close\n";
}

// The title's press: START kTitlePressAfter frames after the title screen
// begins to wait for it (`wait screen title`), where the roads were timed;
// with an online identity the start-up reads the sign-in first and the
// roads press kOnlineTitlePressAfter frames after the wait. The sign-in
// check, the start-up flow and the new player's first screen after it take
// no START.
inline constexpr int kTitlePressAfter = 6;
inline constexpr int kOnlineTitlePressAfter = 7;
inline constexpr int kTitlePressHoldFrames = 2;
// A wait as the script's next line.
inline void AppendWait(std::string* script, const char* wait) { *script += std::string(wait) + "\n"; }
// The title screen waiting for START, then START on `pad` `after` frames
// after the wait ended.
inline constexpr char kTitleWait[] = "wait screen title";
inline void AppendTitlePressAfterWait(std::string* script, int after, int pad = 0) {
  AppendWait(script, kTitleWait);
  const std::string on = " " + std::to_string(pad);
  *script += "+" + std::to_string(after) + on + " START\n+" + std::to_string(after + kTitlePressHoldFrames) +
             on + "\n";
}
inline void AppendTitlePresses(std::string* script, int after = kTitlePressAfter) {
  AppendTitlePressAfterWait(script, after);
}
// A road that goes no further than the title closes this many frames after
// the title takes START: the start-up's load and the title's stage are
// done long before.
inline constexpr int kTitleRoadCloseAfter = 510;

// The start-up's load on a fresh user folder finds no saved game: the
// console's message box asks whether to create one, then tells that it was
// created. Each box waits for the player; the roads answer each with A as
// it opens ("box A": the press on the frame after the box opened), so a
// notice or load added before them moves none of the road's presses (with
// an online identity the question comes later: the sign-in is read first
// and the content scan reads the sample's downloadable packages). The
// question opens at kFirstStartQuestionFrame on the roads that press START
// at the title, the second box kCreatedBoxAfterAnswer frames after the
// answer: the frames the roads whose game starts itself again still count
// on (the game started again plays the first game's presses anew, by the
// first game's frames, so that road is written by frame first).
inline constexpr int kFirstStartQuestionFrame = 1055;
inline constexpr int kCreatedBoxAfterAnswer = 184;
// The console's box answered with `button` as it opens.
inline void AppendBoxAnswer(std::string* script, const char* button = "A") {
  *script += std::string("box ") + button + "\n";
}
inline void AppendFirstStartBoxPresses(std::string* script) {
  AppendBoxAnswer(script);
  AppendBoxAnswer(script);
}
// The same presses by frame, for the roads whose lines are sorted by
// frame (`questionFrame` is the question's frame).
inline void AppendFirstStartBoxPressesAt(std::string* script, int questionFrame) {
  const int answer = questionFrame + 1;
  const ScriptPress presses[] = {{answer, "A"}, {answer + kCreatedBoxAfterAnswer + 1, "A"}};
  AppendPresses(script, presses);
}
// A start on a sound saved game: the load tells in one box that it was
// loaded; A as it opens.
inline void AppendLoadedBoxPress(std::string* script) { AppendBoxAnswer(script); }
// The last of those presses on the fixed clock.
inline constexpr int LastFirstStartBoxPress(int questionFrame = kFirstStartQuestionFrame) {
  return questionFrame + 1 + kCreatedBoxAfterAnswer + 1;
}

// The new player names the record: the player backs out of the new
// player's screens without buying, which leads to the profile's screens;
// the keyboard takes "Q1" and leaving the menus saves it (frames from the
// new player's screens' taking presses, `wait screen set_b`). The save's
// notices and the box that tells it was saved hold the front end back
// until the mode menu takes presses (kModeMenuWait); the road's later
// presses come after them.
inline constexpr ScriptPress kNamingPresses[] = {
    {193, "B"},    {293, "B"},  {393, "B"},                               // the new player's screens
    {593, "UP"},   {643, "A"},  {743, "A"},                               // the profile's keyboard
    {843, "DOWN"}, {893, "A"},  {943, "UP"}, {993, "A"}, {1043, "LEFT"},  // Q, 1, done
    {1093, "A"},   {1193, "B"}, {1293, "B"}};                             // saved
// The frame the fixed clock ends that wait on, after the start-up's boxes
// of a road without an online identity (as the writer knows it): the frame
// the naming's by-frame form counts from.
inline constexpr int kNewPlayerScreensFixedFrame = road_writer::kNamedRoadWaitEnds.newPlayerScreens;
// The naming's press `i` on the fixed clock.
inline constexpr int NamingPressFrame(size_t i) {
  return kNewPlayerScreensFixedFrame + kNamingPresses[i].frame;
}

// What the roads wait for before they answer a screen: the new player's
// screens (screen set B) and the profile's (screen set A) taking presses as
// each set opens, and the mode menu taking presses.
inline constexpr char kSetBWait[] = "wait screen set_b";
inline constexpr char kSetAWait[] = "wait screen set_a";
inline constexpr char kModeMenuWait[] = "wait screen mode_menu";
// The front end's own question, message or notice that the player answers
// (the request hub's), the console's device selector and the settings'
// system page, each taking presses.
inline constexpr char kRequestWait[] = "wait event request";
inline constexpr char kDeviceSelectorWait[] = "wait event device_selector";
inline constexpr char kSystemPageWait[] = "wait screen system_page";
// Each press held on pad 0, then released, its frame counted from the end
// of the script's last wait (less `less`).
template <size_t N>
void AppendPressesAfterWait(std::string* script, const ScriptPress (&presses)[N], int less = 0) {
  for (const ScriptPress& p : presses)
    *script += "+" + std::to_string(p.frame - less) + " 0 " + p.button + "\n+" +
               std::to_string(p.frame - less + kPressHoldFrames) + " 0\n";
}
// A road that ends once its last save is done closes this many frames after
// the mode menu the front end comes back to takes presses.
inline constexpr int kCloseAfterSavedModeMenu = 175;
// The same for a road that ends once set B's save is done, after the
// profile's screens that follow it take presses.
inline constexpr int kCloseAfterSavedSetA = 177;

// The new player's screens' first panel, the starting set's shop (frames
// from the screens' taking presses): A asks whether to buy, LEFT takes
// "yes" and A buys the set. The set closes and the front end opens the new
// player's screens again; the presses after it count from their taking
// presses again.
inline constexpr ScriptPress kBuyStartingSetPresses[] = {{193, "A"}, {293, "LEFT"}, {393, "A"}};
// Out of the new player's screens again into the profile's screens' slot
// menu, then its profile menu opened and both left, which saves the player
// under the default name.
inline constexpr ScriptPress kBoughtSetSavePresses[] = {{193, "B"}, {293, "B"}, {393, "B"}, {593, "UP"},
                                                        {643, "A"}, {743, "B"}, {843, "B"}};

// From the title to the starting set bought and the new player's screens
// open again, taking presses.
inline std::string BoughtSetOpenRoad() {
  std::string script;
  AppendTitlePresses(&script);
  AppendFirstStartBoxPresses(&script);
  AppendWait(&script, kSetBWait);
  AppendPressesAfterWait(&script, kBuyStartingSetPresses);
  AppendWait(&script, kSetBWait);
  return script;
}
// From the title: the starting set bought, then `presses` (from the new
// player's screens' opening again), closed `closeAfter` frames after that.
template <size_t N>
inline std::string BoughtSetRoadScript(const ScriptPress (&presses)[N], int closeAfter) {
  std::string script = BoughtSetOpenRoad();
  AppendPressesAfterWait(&script, presses);
  AppendCloseAfterWait(&script, closeAfter);
  return script;
}
// From the title: the starting set bought and the player saved, the mode
// menu taking presses (no close).
inline std::string BoughtStartingSetRoad() {
  std::string script = BoughtSetOpenRoad();
  AppendPressesAfterWait(&script, kBoughtSetSavePresses);
  AppendWait(&script, kModeMenuWait);
  return script;
}
// After the purchase, out of the new player's screens into the slot menu,
// whose second row opens the slot item list of the fighter's place (panel
// kind 3) kBoughtSetItemListAfter frames after the screens opened again.
inline constexpr ScriptPress kBoughtSetItemListPresses[] = {
    {193, "B"}, {293, "B"}, {393, "B"}, {638, "DOWN"}, {688, "A"}};
inline constexpr int kBoughtSetItemListAfter = 706;
// From the title: the starting set bought and its slot item list open (no
// close).
inline std::string BoughtSetItemListRoad() {
  std::string script = BoughtSetOpenRoad();
  AppendPressesAfterWait(&script, kBoughtSetItemListPresses);
  return script;
}

// The shops after the purchase (frames from the new player's screens'
// opening again): out of the starting set's shop to the shop's category
// menu, its second row (the gloves' shop); the list's first item (free)
// bought twice, each time the equip question answered no; the second item
// (dearer than the new player's money) asked for, whose notice is closed;
// X through the list's orders back to the first; back to the entry menu,
// its categories' second row (the owned items menu) and its second row
// (the gloves' sell list), X through its orders back to the first, and its
// first item sold; out of set B, which saves the trades, to the profile's
// slot menu (kShopRoadProfilePresses, from the profile's screens' taking
// presses), its item row (the fighter's place, gloves): the second item
// picked and equipped in the owned item menu; back to the slot menu, the
// profile menu opened and both left, which saves the player.
inline constexpr ScriptPress kShopRoadPresses[] = {
    {193, "B"},     {293, "DOWN"},  {343, "A"},                                // the gloves' shop
    {443, "A"},     {493, "LEFT"},  {543, "A"},  {643, "A"},                   // bought, not equipped
    {743, "A"},     {793, "LEFT"},  {843, "A"},  {943, "A"},                   // twice
    {1043, "DOWN"}, {1093, "A"},    {1193, "A"},                               // too dear
    {1213, "X"},    {1233, "X"},    {1253, "X"}, {1273, "X"},                  // each order, the first again
    {1293, "B"},    {1393, "B"},    {1493, "A"}, {1543, "DOWN"}, {1593, "A"},  // the owned items menu
    {1693, "DOWN"}, {1743, "A"},                                               // the gloves' sell list
    {1778, "X"},    {1791, "X"},    {1804, "X"}, {1817, "X"},    {1830, "X"},  // each order, the first again
    {1843, "A"},    {1893, "LEFT"}, {1943, "A"},                               // sold
    {2043, "B"},    {2143, "B"},    {2243, "B"}, {2343, "B"}};                 // out of set B, saved
inline constexpr ScriptPress kShopRoadProfilePresses[] = {
    {122, "DOWN"}, {172, "A"},                                             // the fighter's place
    {290, "DOWN"}, {340, "A"},  {440, "DOWN"}, {490, "A"},                 // equipped
    {590, "B"},    {690, "B"},                                             // the slot menu
    {822, "UP"},   {872, "UP"}, {922, "A"},    {1022, "B"}, {1122, "B"}};  // saved
// The panels the road opens (set B's kinds: the gloves' shop, the gloves'
// sell list, each counted from the new player's screens' opening again;
// set A's: the fighter's place's list, from the profile's screens'
// opening).
struct ShopRoadPanel {
  char set;
  int kind;
  int after;
};
inline constexpr ShopRoadPanel kShopRoadPanels[] = {{'B', 4, 361}, {'B', 18, 1761}, {'A', 3, 190}};
inline std::string ShopRoadScript() {
  std::string script = BoughtSetOpenRoad();
  AppendPressesAfterWait(&script, kShopRoadPresses);
  AppendWait(&script, kSetAWait);
  AppendPressesAfterWait(&script, kShopRoadProfilePresses);
  AppendWait(&script, kModeMenuWait);
  AppendCloseAfterWait(&script, kCloseAfterSavedModeMenu);
  return script;
}

// A purchase kept by screen set B's own save: after the starting set, the
// gloves' shop's free item bought once (the equip question answered no),
// back to the entry menu and out of set B, which saves the player's data as
// it leaves; its notices hold the set back until the profile's screens
// that follow take presses. The road closes there, before anything else
// saves (frames from the new player's screens' opening again).
inline constexpr ScriptPress kSetBExitSavePresses[] = {
    {193, "B"}, {293, "DOWN"}, {343, "A"},              // the gloves' shop
    {443, "A"}, {493, "LEFT"}, {543, "A"}, {643, "A"},  // bought, not equipped
    {743, "B"}, {843, "B"},    {943, "B"}};             // out of set B
inline std::string SetBExitSaveScript() {
  std::string script = BoughtSetOpenRoad();
  AppendPressesAfterWait(&script, kSetBExitSavePresses);
  AppendWait(&script, kSetAWait);
  AppendCloseAfterWait(&script, kCloseAfterSavedSetA);
  return script;
}
// The restart on that save: the saved game's box, then from the new
// player's screens' taking presses (the record is not named yet) into the
// gloves' shop, where A asks about its free item again; closed
// kSetBRestartCloseAfter frames after the screens opened.
inline constexpr ScriptPress kSetBRestartShopPresses[] = {{378, "B"}, {478, "DOWN"}, {528, "A"}, {628, "A"}};
inline constexpr int kSetBRestartCloseAfter = 778;
inline std::string SetBRestartShopScript() {
  std::string script;
  AppendTitlePresses(&script);
  AppendLoadedBoxPress(&script);
  AppendWait(&script, kSetBWait);
  AppendPressesAfterWait(&script, kSetBRestartShopPresses);
  AppendCloseAfterWait(&script, kSetBRestartCloseAfter);
  return script;
}

// From the title to the front end's mode menu with the new player named
// (no close), START `titleAfter` frames after the title takes it.
inline std::string NamedPlayerRoad(int sooner = 0, int titleAfter = kTitlePressAfter) {
  std::string script;
  AppendTitlePresses(&script, titleAfter);
  AppendFirstStartBoxPresses(&script);
  AppendWait(&script, kSetBWait);
  AppendPressesAfterWait(&script, kNamingPresses, sooner);
  return script;
}
// With an online identity the start-up reads the sign-in first and the
// new player's screens take presses this much later; the online roads,
// whose later presses were timed with the naming on the same frames as
// without one, name the player that much sooner after them.
inline constexpr int kOnlineNamingSooner = 89;
inline std::string OnlineNamedPlayerRoad() {
  return NamedPlayerRoad(kOnlineNamingSooner, kOnlineTitlePressAfter);
}

// The same road by frame: the form of a road whose game starts itself
// again (the mode menu's exhibition row, the storage device pulled out)
// before StartedAgainRoad parts it for its two games.
inline std::string NamedPlayerRoadByFrame() {
  std::string script;
  AppendTitlePresses(&script);
  AppendFirstStartBoxPressesAt(&script, kFirstStartQuestionFrame);
  AppendPresses(&script, kNamingPresses, kNewPlayerScreensFixedFrame);
  return script;
}

// A wait of the game started again and the frame the fixed clock ends it
// on, counted from that game's own frame 0.
struct StartedAgainWait {
  const char* wait;
  int end;
};
// The game started again shows the box that tells so (its start-up asks
// nothing else), then its title screen waits for START.
inline constexpr StartedAgainWait kStartedAgainStartWaits[] = {{"wait box", 647}, {kTitleWait, 1100}};
// A game that goes on from its title (START kStartedAgainTitlePress frames
// after the title takes it, where the roads were first timed) shows the box
// that tells its saved game was loaded, then begins the fight of the
// session its start-up opened (after the staged intro's fixed shot over
// the ring); one whose title is left alone runs the automatic match, whose
// fight begins.
inline constexpr int kStartedAgainTitlePress = 4;
inline constexpr StartedAgainWait kStartedAgainSessionWaits[] = {{"wait box", 1464}, {"wait fight", 1991}};
inline constexpr StartedAgainWait kStartedAgainAutomaticWaits[] = {{"wait fight", 3256}};

// The road of a game that starts itself again, from the road by frame
// (`byFrame`, without its close) and its close: the first game answers its
// start-up's boxes as they open, names the player as the named road does
// (from the new player's screens' taking presses) and plays the road's
// other presses by frame; the game started again plays the script's part
// after "started again": the first game's presses anew, each counted from
// the last of that game's own waits (kStartedAgainStartWaits, then the
// session's or the automatic match's) that the fixed clock ends by its
// frame, then the close counted the same way. With `titleStart` the game
// started again presses START only as its title screen takes it and goes
// on into its session; without, it takes no START. The first
// game is closed at the same frame should it not start again.
inline std::string StartedAgainRoad(const std::string& byFrame, int closeFrame, bool titleStart = false) {
  const auto press = [](int frame) {
    return std::to_string(frame) + " 0 A\n" + std::to_string(frame + kPressHoldFrames) + " 0\n";
  };
  // The first game names the player as the named road does, waiting for
  // what it answers; its later entries stay by frame.
  std::string first = byFrame;
  const std::string byFrameNaming = NamedPlayerRoadByFrame();
  if (first.compare(0, byFrameNaming.size(), byFrameNaming) == 0) {
    first.replace(0, byFrameNaming.size(), NamedPlayerRoad());
  } else {
    for (const int answer : {kFirstStartQuestionFrame + 1, LastFirstStartBoxPress()})
      first.replace(first.find(press(answer)), press(answer).size(), "box A\n");
  }
  AppendClose(&first, closeFrame);
  std::vector<StartedAgainWait> waits(std::begin(kStartedAgainStartWaits), std::end(kStartedAgainStartWaits));
  if (titleStart)
    waits.insert(waits.end(), std::begin(kStartedAgainSessionWaits), std::end(kStartedAgainSessionWaits));
  else
    waits.insert(waits.end(), std::begin(kStartedAgainAutomaticWaits), std::end(kStartedAgainAutomaticWaits));
  std::string again;
  size_t next = 0;
  int from = -1;
  // The waits the fixed clock ends by `frame`, each with the title's START
  // of a game that goes on from it.
  const auto waitUpTo = [&](int frame) {
    for (; next < waits.size() && waits[next].end <= frame; ++next) {
      from = waits[next].end;
      if (titleStart && std::string_view(waits[next].wait) == kTitleWait)
        AppendTitlePressAfterWait(&again, kStartedAgainTitlePress);
      else
        AppendWait(&again, waits[next].wait);
    }
  };
  const auto counted = [&](int frame, const std::string& items) {
    return (from < 0 ? std::to_string(frame) : "+" + std::to_string(frame - from)) + " " + items + "\n";
  };
  for (const std::string& line : ScriptLines(byFrame)) {
    // The first game's title press, counted from its title's wait: a game
    // that goes on from its own title waits for it instead, and one left
    // at its title takes none.
    if (!IsNumberedEntry(line)) continue;
    const int frame = std::stoi(line);
    waitUpTo(frame);
    again += counted(frame, line.substr(line.find(' ') + 1));
  }
  waitUpTo(closeFrame);
  return first + "started again\n" + again + counted(closeFrame, "close");
}

// What the roads' presses after the match's start moved by when the
// introduction came: at least the frames it adds to a road whose player
// does not press through it (239: each fighter's solo motion and the
// pair's run whole), in whole steps of the match's presses
// (kMatchPressEvery).
inline constexpr int kIntroRoadShift = 240;
// What the roads' presses after the match scene's start moved back by when
// the start gate stopped waiting two seconds for the stage's figure data
// (its build now ends while the gate waits): that wait, in whole steps of
// the match's presses, so the presses meet the introduction and the fight
// as before.
inline constexpr int kStartGateRoadShift = 120;
// What the roads' presses after a match's round break moved by when the
// break came to show its fighter choice screen: the computer's automatic
// pick (a wait of 120 frames, a press every 8 frames up to its fifth
// option) and the screen's 80 closing frames, in whole steps of the
// match's presses.
inline constexpr int kBreakChoiceRoadShift = 240;
// What a match's start moved by when the figure table's loads came to build
// each fighter's model from its pack: the frames the packs' reads add
// before the introduction begins (a road whose player leaves the
// introduction unpressed meets the fight this much later).
inline constexpr int kModelReadRoadShift = 73;

// From the mode menu to the match scene: the mode menu, the category, the
// opponent and the record screen (frames from the named road's mode menu's
// taking presses, `wait screen mode_menu`).
inline constexpr ScriptPress kMatchPresses[] = {{75, "A"},
                                                {175, "A"},
                                                {375, "A"},  // mode, category, opponent
                                                {575, "A"},
                                                {775, "A"}};  // the record screen
// The frame the fixed clock ends that wait on (no online identity, as the
// writer knows it): the frame the match presses' by-frame form counts
// from.
inline constexpr int kNamedModeMenuFixedFrame = road_writer::kNamedRoadWaitEnds.modeMenu;
// The match's press `i` on the fixed clock.
inline constexpr int MatchPressFrame(size_t i) { return kNamedModeMenuFixedFrame + kMatchPresses[i].frame; }
// The named road's wait for the mode menu, then the match's presses from it.
inline void AppendMatchMenuPresses(std::string* script) {
  AppendWait(script, kModeMenuWait);
  AppendPressesAfterWait(script, kMatchPresses);
}
// The match's presses by frame, `shift` frames later, for the roads whose
// later presses are numbered by frame from the start.
inline void AppendMatchPressesByFrame(std::string* script, int shift = 0) {
  AppendPresses(script, kMatchPresses, kNamedModeMenuFixedFrame + shift);
}

// The front end's boxes on the way to a match: at the mode menu B asks the
// back question and B answers no; the ladder's opponent opens the record
// screen, whose notice B closes (its second button), and A on the record
// screen starts the match, closed once it has begun (frames from the mode
// menu's taking presses). The match's presses come kBoxesShift frames
// later than the whole match's.
inline constexpr int kBoxesShift = 200;
inline constexpr ScriptPress kBoxesBackPresses[] = {{25, "B"}, {95, "B"}};
inline constexpr ScriptPress kBoxesMatchPresses[] = {
    {kMatchPresses[0].frame + kBoxesShift, "A"},
    {kMatchPresses[1].frame + kBoxesShift, "A"},
    {kMatchPresses[2].frame + kBoxesShift, "A"},   // mode, category, opponent
    {kMatchPresses[3].frame + kBoxesShift, "B"},   // the notice
    {kMatchPresses[4].frame + kBoxesShift, "A"}};  // the record screen
inline constexpr int kBoxesCloseAfter = 1245 + kBoxesShift;
inline std::string FrontEndBoxesScript() {
  std::string script = NamedPlayerRoad();
  AppendWait(&script, kModeMenuWait);
  AppendPressesAfterWait(&script, kBoxesBackPresses);
  AppendPressesAfterWait(&script, kBoxesMatchPresses);
  AppendCloseAfterWait(&script, kBoxesCloseAfter);
  return script;
}

// From the title to the match scene, closed at the frame given.
inline std::string MatchSceneRoadScript(int closeFrame) {
  std::string script = NamedPlayerRoad();
  AppendMatchMenuPresses(&script);
  AppendClose(&script, closeFrame);
  return script;
}
// The same, closed `closeAfter` frames after the mode menu takes presses.
inline std::string MatchSceneRoadClosedAfter(int closeAfter) {
  std::string script = NamedPlayerRoad();
  AppendMatchMenuPresses(&script);
  AppendCloseAfterWait(&script, closeAfter);
  return script;
}

// The road to the match scene, then A on the player's pad every
// kMatchPressEvery frames through the introduction (from the mode menu's
// taking presses) and again through the fight (from its start) and the end
// screens (the judging screen's confirming press) until the front end's mode
// menu takes presses again, the pad released then; closed
// kWholeMatchCloseAfter frames later, after the front end's records step has
// saved the match's records.
inline constexpr char kFightWait[] = "wait fight";
inline constexpr int kMatchPressEvery = 40;
inline constexpr int kIntroPressesAfter = 955;  // from the mode menu's taking presses
inline constexpr int kFightPressesAfter = 32;   // from the fight's start
inline constexpr int kWholeMatchCloseAfter = 293;

// The last press of the by-frame matches that tests build: the results are
// confirmed before it, and the front end that comes back after the match
// stays at its mode menu.
inline constexpr int kWholeMatchLastPress =
    11970 + kIntroRoadShift - kStartGateRoadShift + kBreakChoiceRoadShift;
// A on pad 0 every `every` frames from `from` to `to`, each held for a few
// frames.
inline void AppendRepeatedA(std::string* script, int from, int to, int every) {
  for (int f = from; f <= to; f += every)
    *script += std::to_string(f) + " 0 A\n" + std::to_string(f + kPressHoldFrames) + " 0\n";
}
// A on pad 0 from `after` frames after the script's last wait, again every
// `every` frames until the next wait ends or the pad's next entry plays.
inline void AppendAEveryAfterWait(std::string* script, int after, int every = kMatchPressEvery) {
  *script += "+" + std::to_string(after) + " 0 A every " + std::to_string(every) + "\n";
}
// The match's presses from `after` frames after the script's last wait
// through its end screens, every `every` frames, then the wait for the mode
// menu the front end comes back to.
inline void AppendMatchPressesToModeMenu(std::string* script, int after = kFightPressesAfter,
                                         int every = kMatchPressEvery) {
  AppendAEveryAfterWait(script, after, every);
  AppendWait(script, kModeMenuWait);
}
// The presses of a match pressed from its fight's start come every
// kFightPressEvery frames: in the fight each A kicks, and a kick on every
// step of kMatchPressEvery would keep the computer's fighter in its hit
// reactions from one kick to the next. At this pace the two trade: the
// computer's fighter wins the sample's bout on the judges' cards.
inline constexpr int kFightPressEvery = 2 * kMatchPressEvery;

// The match from the mode menu's taking presses: its presses from
// `firstAfter` on (kMatchPresses[0] there) and the A presses through the
// introduction as far after them, to the fight's start.
inline void AppendPressedMatchToFight(std::string* script, int firstAfter = kMatchPresses[0].frame) {
  const int sooner = kMatchPresses[0].frame - firstAfter;
  AppendPressesAfterWait(script, kMatchPresses, sooner);
  AppendAEveryAfterWait(script, kIntroPressesAfter - sooner);
  AppendWait(script, kFightWait);
}
// The same, then the fight's and the end screens' presses to the mode menu
// the front end comes back to.
inline void AppendPressedMatchToModeMenu(std::string* script, int firstAfter = kMatchPresses[0].frame) {
  AppendPressedMatchToFight(script, firstAfter);
  AppendMatchPressesToModeMenu(script, kFightPressesAfter, kFightPressEvery);
}
// The whole match to the mode menu the front end comes back to (no close).
inline std::string WholeMatchToModeMenuRoad() {
  std::string script = NamedPlayerRoad();
  AppendWait(&script, kModeMenuWait);
  AppendPressedMatchToModeMenu(&script);
  return script;
}
// A road closed `frames` after its last wait ended.
inline std::string ClosedAfterWait(std::string script, int frames) {
  AppendCloseAfterWait(&script, frames);
  return script;
}
inline std::string WholeMatchScript() {
  return ClosedAfterWait(WholeMatchToModeMenuRoad(), kWholeMatchCloseAfter);
}

// The frame the fixed clock ends the whole match's wait for the mode menu
// after it on: the frame the whole match's close and the later matches'
// shifts of the roads by frame still count from.
inline constexpr int kWholeMatchModeMenuFixedFrame = road_writer::kNamedRoadWaitEnds.wholeMatchModeMenu;
// The first of the introduction's presses and the whole match's close, on
// the fixed clock.
inline constexpr int kMatchFirstPress = kNamedModeMenuFixedFrame + kIntroPressesAfter;
inline constexpr int kWholeMatchCloseFrame = kWholeMatchModeMenuFixedFrame + kWholeMatchCloseAfter;

// The whole match with an exchange of blows: from the fight's start (the
// introduction unpressed before it) the player walks in hooking and kicking
// in bursts (the stick to the right, AppendPunchBurstsAndWalkBack) from
// kBlowsAfter, where the first blows land and throw their hit sparks, for
// kRoundAttackFrames, then walks back for kRoundRetreatFrames and stands; the same in the
// second round, kSecondRoundAfter frames after the first's punches began
// (the first round, its end and the break take some kSecondRoundAfter -
// 50). The player lands more blows than the computer's fighter (the
// ladder's first opponent), which it does not knock out: the bout goes to
// the judges' cards, which the player wins. The match's presses (each A a
// kick in the fight) go on kBlowsResumeAfter frames after the blows began,
// once the final bell has rung (the second round's minutes after its
// start); closed
// kBlowsMatchCloseAfter frames after the mode menu takes presses again. The
// first round's exchange alone (AppendBlowsAndWalkBack) is kBlowsFrames of
// punches and a walk back of kWalkBackFrames, the presses after it
// kExchangeResumeAfter after the blows began.
inline constexpr int kBlowsAfter = 59;
inline constexpr int kBlowsFrames = 270;
inline constexpr int kBlowsEvery = 15;
inline constexpr int kWalkBackFrames = 60;
inline constexpr int kRoundAttackFrames = 1500;
inline constexpr int kRoundRetreatFrames = 600;
inline constexpr int kSecondRoundAfter = 5650;
inline constexpr int kBlowsResumeAfter = kSecondRoundAfter + sample_data::kSampleRoundMinutes * 3600;
// After the first round's exchange alone, a road's presses go on this many
// frames after the blows began.
inline constexpr int kExchangeResumeAfter = 580;
inline constexpr int kBlowsMatchCloseAfter = 213;
// Punches with the stick to the right from `after` frames after the
// script's last wait for `frames` (hooks: the D-pad's up), then the stick
// to the left for `back` frames and released.
inline void AppendPunchesAndWalkBack(std::string* script, int after, int frames, int back) {
  for (int f = after; f < after + frames; f += kBlowsEvery)
    *script += "+" + std::to_string(f) + " 0 UP LX=24000\n+" + std::to_string(f + kPressHoldFrames) +
               " 0 LX=24000\n";
  const int away = after + frames;
  *script += "+" + std::to_string(away) + " 0 LX=-24000\n+" + std::to_string(away + back) + " 0\n";
}
// The first round's exchange from `after` frames after the fight's wait
// (`frames` of punches), and the walk back.
inline void AppendBlowsAndWalkBack(std::string* script, int after = kBlowsAfter, int frames = kBlowsFrames) {
  AppendPunchesAndWalkBack(script, after, frames, kWalkBackFrames);
}
// Blows in bursts from `from` to `to` frames after the script's last wait:
// the stick towards the other fighter and the hook and the kick by turns
// (the D-pad's up and right, every kBlowsEvery frames: a blow starts each
// time the last has played) for `burstFrames`, a beat of `beat` frames
// apart, the guard (LT) held between them while the wind the burst took
// comes back.
inline void AppendBlowBursts(std::string* script, int from, int to, int burstFrames, int beat) {
  for (int at = from; at < to; at += beat) {
    const int burstEnd = std::min(at + burstFrames, to);
    bool hook = true;
    for (int f = at; f < burstEnd; f += kBlowsEvery, hook = !hook)
      *script += "+" + std::to_string(f) + (hook ? " 0 UP" : " 0 RIGHT") + " LX=24000\n+" +
                 std::to_string(f + kPressHoldFrames) + " 0 LX=24000\n";
    if (burstEnd < to) *script += "+" + std::to_string(burstEnd + kPressHoldFrames) + " 0 LT=255\n";
  }
}
// A round's attack from `after` frames after the script's last wait for
// `frames`: blows in bursts of kRoundBurstFrames, a beat of kRoundBurstBeat
// apart; then the walk back.
inline constexpr int kRoundBurstFrames = 120;
inline constexpr int kRoundBurstBeat = 270;
inline void AppendPunchBurstsAndWalkBack(std::string* script, int after, int frames, int back) {
  AppendBlowBursts(script, after, after + frames, kRoundBurstFrames, kRoundBurstBeat);
  const int away = after + frames;
  *script += "+" + std::to_string(away) + " 0 LX=-24000\n+" + std::to_string(away + back) + " 0\n";
}
// Both rounds' attacks from `after`, then the match's presses to the mode
// menu the front end comes back to.
inline void AppendBlowsToModeMenu(std::string* script, int after = kBlowsAfter) {
  AppendPunchBurstsAndWalkBack(script, after, kRoundAttackFrames, kRoundRetreatFrames);
  AppendPunchBurstsAndWalkBack(script, after + kSecondRoundAfter, kRoundAttackFrames, kRoundRetreatFrames);
  AppendMatchPressesToModeMenu(script, after + kBlowsResumeAfter);
}
// A while after the fight's start (the introduction unpressed), the fight
// running: where the roads that pause the fight open the pause menu.
inline constexpr int kFightBegunAfter = 39;
// From the title to the match's fight (the introduction unpressed), closed
// `closeAfter` frames after the fight's start.
inline std::string FightRoadClosedAfter(int closeAfter) {
  std::string script = NamedPlayerRoad();
  AppendMatchMenuPresses(&script);
  AppendWait(&script, kFightWait);
  AppendCloseAfterWait(&script, closeAfter);
  return script;
}
// The whole match with blows to the mode menu the front end comes back to
// (no close).
inline std::string WholeMatchWithBlowsToModeMenuRoad() {
  std::string script = NamedPlayerRoad();
  AppendMatchMenuPresses(&script);
  AppendWait(&script, kFightWait);
  AppendBlowsToModeMenu(&script);
  return script;
}
inline std::string WholeMatchWithBlowsScript() {
  return ClosedAfterWait(WholeMatchWithBlowsToModeMenuRoad(), kBlowsMatchCloseAfter);
}
// The knock-out: from the introduction's last frames (kKnockOutPunchesAfter
// frames after the mode menu takes presses, kKnockOutIntroPunches of them)
// the player walks at the computer's fighter punching (the stick to the
// right, Y every kBlowsEvery frames), and in the fight hooking and kicking
// in bursts (the D-pad's up and right by turns every kBlowsEvery frames: a
// blow starts each time the last has played), the guard held between them,
// on from kKnockOutFightPunchesAfter after the fight's start until
// kKnockOutPunchesEnd (once the count-out has rung, in the second round),
// so that many hooks and kicks land and throw their hit sparks and the
// computer's fighter goes down, gets up, goes down again and is counted out;
// A every kMatchPressEvery frames
// then confirms the end screens until
// the front end's mode menu takes presses again. The presses go on there:
// the menu's first row starts the same match again (against the ladder's
// next opponent), whose fight stops them at kKnockOutSecondFightLastPress;
// the road closes in that fight, before either fighter goes down.
inline constexpr int kKnockOutPunchesAfter = 1075 + kModelReadRoadShift;
inline constexpr int kKnockOutIntroPunches = 3;
inline constexpr int kKnockOutFightPunchesAfter = 4;
inline constexpr int kKnockOutPunchesEnd = 9000;  // from the fight's start
// The fight's blows come in bursts of kKnockOutBurstFrames, a beat of
// kKnockOutBeat frames apart: four blows, then the guard until the
// wind they took has come back.
inline constexpr int kKnockOutBurstFrames = 180;
inline constexpr int kKnockOutBeat = 300;
inline constexpr int kKnockOutModeMenuPressAfter = 33;
inline constexpr int kKnockOutSecondFightPressAfter = 32;
inline constexpr int kKnockOutSecondFightLastPress = 952;
inline constexpr int kKnockOutCloseAfter = 1612;
// The road to the match scene and the knock-out's punches: those of the
// introduction's last frames, then the fight's, as far apart, the last
// before `endAfterFight` frames after the fight's start.
inline std::string KnockOutPunchesRoad(int endAfterFight = kKnockOutPunchesEnd) {
  std::string script = NamedPlayerRoad();
  AppendMatchMenuPresses(&script);
  const auto blow = [&script](int f, const char* button) {
    script += "+" + std::to_string(f) + " 0 " + button + " LX=24000\n+" +
              std::to_string(f + kPressHoldFrames) + " 0 LX=24000\n";
  };
  for (int i = 0; i < kKnockOutIntroPunches; ++i) blow(kKnockOutPunchesAfter + i * kBlowsEvery, "Y");
  AppendWait(&script, kFightWait);
  AppendBlowBursts(&script, kKnockOutFightPunchesAfter, endAfterFight, kKnockOutBurstFrames, kKnockOutBeat);
  return script;
}
inline std::string KnockOutScript() {
  std::string script = KnockOutPunchesRoad();
  AppendMatchPressesToModeMenu(&script, kKnockOutPunchesEnd);
  AppendAEveryAfterWait(&script, kKnockOutModeMenuPressAfter);
  AppendWait(&script, kFightWait);
  AppendAEveryAfterWait(&script, kKnockOutSecondFightPressAfter);
  script += "+" + std::to_string(kKnockOutSecondFightLastPress + kPressHoldFrames) + " 0\n";
  AppendCloseAfterWait(&script, kKnockOutCloseAfter);
  return script;
}
// On the knock-out road the computer's fighter goes down kKnockDownAfter
// frames after the fight's start (once the finishing blow's reaction has
// played), and the referee counts each number kCountEvery frames after the
// one before, the first kFirstCountAfter frames after the fall.
inline constexpr int kKnockDownAfter = 2590;
inline constexpr int kFirstCountAfter = 30;
inline constexpr int kCountEvery = 60;
inline constexpr int KnockDownCountAfter(int n) {
  return kKnockDownAfter + kFirstCountAfter + (n - 1) * kCountEvery;
}

// The pause menu and its question: in the fight START opens the pause
// menu, DOWN puts its cursor on the second row (quit the match), A asks
// whether to quit and LEFT moves the question's light to the other button;
// the road closes with the question still up (frames from the fight's
// start).
inline constexpr ScriptPress kPauseBoxPresses[] = {{kFightBegunAfter, "START"},
                                                   {kFightBegunAfter + 200, "DOWN"},
                                                   {kFightBegunAfter + 300, "A"},
                                                   {kFightBegunAfter + 500, "LEFT"}};
inline constexpr int kPauseBoxCloseAfter = kFightBegunAfter + 600;
inline std::string PauseQuitBoxRoad() {
  std::string script = NamedPlayerRoad();
  AppendMatchMenuPresses(&script);
  AppendWait(&script, kFightWait);
  AppendPressesAfterWait(&script, kPauseBoxPresses);
  return ClosedAfterWait(script, kPauseBoxCloseAfter);
}

// Two questions: the starting set's shop asks whether to buy (A), LEFT
// moves its light and A buys; the player leaves the profile's screens,
// which saves, and on the mode menu B asks whether to go back to the title
// and DOWN moves that question's light (frames from the mode menu's taking
// presses); the road closes with it still up.
inline constexpr ScriptPress kBackQuestionPresses[] = {{140, "B"}, {290, "DOWN"}};
inline constexpr int kBackQuestionCloseAfter = 390;
inline std::string QuestionsRoad() {
  std::string script = BoughtStartingSetRoad();
  AppendPressesAfterWait(&script, kBackQuestionPresses);
  AppendCloseAfterWait(&script, kBackQuestionCloseAfter);
  return script;
}

// The record chooser taking presses, each time it opens: the roads that go
// through the chooser count their presses from there (so the save that set
// B makes as it leaves to it moves none of them); a match started again
// from the mode menu counts from its fight (kFightWait).
inline constexpr char kRecordChooserWait[] = "wait screen record_chooser";

// One press of `button`, `after` frames after the end of the wait `wait`
// (which comes first).
inline void AppendPressAfter(std::string* script, const char* wait, int after, const char* button) {
  AppendWait(script, wait);
  const ScriptPress press[] = {{after, button}};
  AppendPressesAfterWait(script, press);
}

// After the won match (the trading-blows road's presses): the mode menu's
// records row (from the menu's taking presses again); the record chooser's
// last row (the named player's own screens of set B, from the chooser's
// taking presses) opens the entry menu; its shop row, the gloves' shop, the dearer item bought with the
// match's reward (the equip question answered no), from set B's taking
// presses; out of set B, which saves the purchase, to the chooser: the named
// record, then its first action (its profile), each as the chooser opens;
// the profile's fighter's place's list equips the bought item (a changed
// profile is saved when the profile is left), from the profile's screens'
// taking presses (kMatchShopProfilePresses); the profile menu opened and
// both left, which saves; B on the chooser back to the mode menu, and the
// close a while after the menu takes presses.
inline constexpr ScriptPress kMatchShopChooserPresses[] = {{263, "DOWN"}, {313, "A"}};
inline constexpr ScriptPress kChooserLastRowPresses[] = {{266, "DOWN"}, {316, "DOWN"}, {366, "DOWN"},
                                                         {416, "DOWN"}, {466, "DOWN"}, {516, "DOWN"},
                                                         {566, "DOWN"}, {616, "A"}};
inline constexpr ScriptPress kMatchShopPresses[] = {
    {258, "A"},    {358, "A"},  {458, "DOWN"}, {508, "A"},              // the gloves' shop
    {608, "DOWN"}, {658, "A"},  {708, "LEFT"}, {758, "A"}, {858, "A"},  // bought, not equipped
    {958, "B"},    {1058, "B"}, {1158, "B"},   {1258, "B"}};            // out of set B, saved
// The chooser's A on the record it shows as it opens after set B, and on the
// record's first action (the profile) as it opens again on the actions.
inline constexpr int kChooserRecordAfterSetB = 282;
inline constexpr int kChooserActionAfter = 269;
inline constexpr ScriptPress kMatchShopProfilePresses[] = {
    {238, "DOWN"}, {288, "A"}, {456, "A"},  {606, "DOWN"}, {656, "A"},  // equipped
    {756, "B"},    {856, "B"}, {988, "UP"}, {1038, "UP"},  {1088, "A"}, {1188, "B"}, {1288, "B"}};  // saved
inline constexpr int kMatchShopModeMenuBackAfter = 263;
inline constexpr int kMatchShopCloseAfter = 466;
// The chooser's record (`recordAfter` frames after the chooser opens) and
// its profile action taken, then `profile` from the profile's screens'
// taking presses.
template <size_t N>
void AppendChooserProfile(std::string* script, int recordAfter, const ScriptPress (&profile)[N]) {
  AppendPressAfter(script, kRecordChooserWait, recordAfter, "A");
  AppendPressAfter(script, kRecordChooserWait, kChooserActionAfter, "A");
  AppendWait(script, kSetAWait);
  AppendPressesAfterWait(script, profile);
}
// The match-and-shop road until the mode menu takes presses again after the
// chooser (no close).
inline std::string MatchShopModeMenuRoad() {
  std::string script = WholeMatchWithBlowsToModeMenuRoad();
  AppendPressesAfterWait(&script, kMatchShopChooserPresses);
  AppendWait(&script, kRecordChooserWait);
  AppendPressesAfterWait(&script, kChooserLastRowPresses);
  AppendWait(&script, kSetBWait);
  AppendPressesAfterWait(&script, kMatchShopPresses);
  AppendChooserProfile(&script, kChooserRecordAfterSetB, kMatchShopProfilePresses);
  AppendPressAfter(&script, kRecordChooserWait, kMatchShopModeMenuBackAfter, "B");
  AppendWait(&script, kModeMenuWait);
  return script;
}
inline std::string MatchShopScript() {
  std::string script = MatchShopModeMenuRoad();
  AppendCloseAfterWait(&script, kMatchShopCloseAfter);
  return script;
}

// The levels a match gives the worn items: the match-and-shop road (the
// dearer gloves, which have a price, bought with the first match's reward,
// worn in the fighter's place and saved), then the trading-blows match
// again from the mode menu (its first row again: UP, then the match's
// presses, from the menu's taking presses; the blows, the walk back and the
// match's A presses from the fight's start); the settlement's growth raises
// the levels of the places the player wears items in. Then the mode menu's
// records row, the record chooser's first record and its first action (the
// profile's screens), the fighter's place's list, its item's owned item
// menu and its level row (the level dialog, panel kind 10): one page of the
// amount forward and the money row, whose question is answered yes; out to
// the slot menu, the profile menu opened and both left, which saves, and
// back to the chooser.
inline constexpr int kSecondMatchUpAfter = 136;
inline constexpr int kSecondMatchFirstAfter = 236;  // kMatchPresses[0], the others as far apart
inline constexpr int kSecondMatchBlowsAfter = 69;   // the first blow after the fight's start
// The mode menu's records row after the second match, and the chooser's
// first record as it opens from there.
inline constexpr ScriptPress kChooserAfterMatchPresses[] = {{303, "DOWN"}, {353, "A"}};
inline constexpr int kChooserRecordAfterMenu = 276;
inline constexpr ScriptPress kLevelPurchasePresses[] = {
    {238, "DOWN"},  {288, "A"},                                               // the fighter's place
    {408, "A"},     {508, "DOWN"}, {558, "DOWN"}, {608, "A"},                 // its level dialog
    {708, "RIGHT"}, {758, "DOWN"}, {808, "A"},    {908, "LEFT"}, {958, "A"},  // bought
    {1108, "B"},    {1208, "B"},   {1308, "B"},                               // the slot menu
    {1458, "UP"},   {1508, "A"},   {1608, "B"},   {1708, "B"}};               // saved
// The close after the save, once the chooser it leads back to takes presses.
inline constexpr int kLevelPurchaseCloseAfter = 193;

// The match-and-shop road and the second match, back on the mode menu (no
// close).
inline std::string SecondLevelMatchRoad() {
  std::string script = MatchShopModeMenuRoad();
  // The mode menu kept the records row: up to the match's row first.
  const ScriptPress up[] = {{kSecondMatchUpAfter, "UP"}};
  AppendPressesAfterWait(&script, up);
  AppendPressesAfterWait(&script, kMatchPresses, kMatchPresses[0].frame - kSecondMatchFirstAfter);
  AppendWait(&script, kFightWait);
  AppendBlowsToModeMenu(&script, kSecondMatchBlowsAfter);
  return script;
}
inline std::string LevelPurchaseScript() {
  std::string script = SecondLevelMatchRoad();
  AppendPressesAfterWait(&script, kChooserAfterMatchPresses);
  AppendChooserProfile(&script, kChooserRecordAfterMenu, kLevelPurchasePresses);
  AppendWait(&script, kRecordChooserWait);
  AppendCloseAfterWait(&script, kLevelPurchaseCloseAfter);
  return script;
}

// The record chooser's RESTORE, open once the worn items' levels are worth
// points and the player has points to pay with: the level road up to the
// second match's end (its growth raised the worn gloves' level; the two
// matches' rewards, less the gloves' price, are the pool), then the mode
// menu's records row, the record chooser's first record; DOWN to RESTORE
// and A (from the chooser's opening on the record's actions): its choice
// opens ("HOW?"), A takes its first option (pay from the pool), whose
// question LEFT and A answer yes; the levels come down and the pool pays
// for them. B twice: back to the record list and the mode menu; closed
// kRestoreCloseAfter frames after the menu takes presses.
inline constexpr ScriptPress kRestorePresses[] = {
    {269, "DOWN"}, {319, "A"},    // RESTORE: its choice
    {519, "A"},                   // the first option: pay from the pool
    {719, "LEFT"}, {769, "A"},    // yes
    {1069, "B"},   {1269, "B"}};  // the record list, the mode menu
inline constexpr int kRestoreCloseAfter = 266;
inline std::string RestoreScript() {
  std::string script = SecondLevelMatchRoad();
  AppendPressesAfterWait(&script, kChooserAfterMatchPresses);
  AppendPressAfter(&script, kRecordChooserWait, kChooserRecordAfterMenu, "A");
  AppendWait(&script, kRecordChooserWait);
  AppendPressesAfterWait(&script, kRestorePresses);
  AppendWait(&script, kModeMenuWait);
  AppendCloseAfterWait(&script, kRestoreCloseAfter);
  return script;
}

// Two matches in a row from the front end: after the first match comes back
// to the mode menu, the player takes the same road again.
// The second match's first press after the mode menu takes presses again,
// and the close after the menu the second match comes back to.
inline constexpr int kSecondMatchFirstPressAfter = 393;
inline constexpr int kTwoMatchesCloseAfter = 293;
inline std::string TwoMatchesScript() {
  std::string script = WholeMatchToModeMenuRoad();
  AppendPressedMatchToModeMenu(&script, kSecondMatchFirstPressAfter);
  AppendCloseAfterWait(&script, kTwoMatchesCloseAfter);
  return script;
}

}  // namespace scripted_roads
