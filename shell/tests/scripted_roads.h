// Pad scripts of the scripted player's roads through the sample game, shared
// by the process tests and the benchmarks that run `gorvane` as a child.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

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
// The close `frames` after the road's last wait ended (its last box was
// answered, say), wherever that was.
inline void AppendCloseAfterWait(std::string* script, int frames) {
  *script += "+" + std::to_string(frames) + " close\n";
}

// The title's press: START every few frames through a window from the
// frame the roads were first timed on, so a road does not hang on the one
// frame the title screen's press wait opens (a few dozen frames after the
// window's start on the sample, whose logos and notice wait for their
// pictures' loads and whose start-up reads the fighters' profiles and waits
// for the common effect set). The wait takes the first press after it
// opens; the sign-in check, the start-up flow and the new player's first
// screen after it take no START, so the window's later presses reach
// nothing and the road's frames are those of the one press.
inline constexpr int kTitlePressFirst = 600;
inline constexpr int kTitlePressLast = 900;
inline constexpr int kTitlePressEvery = 8;
inline void AppendTitlePresses(std::string* script) {
  for (int f = kTitlePressFirst; f <= kTitlePressLast; f += kTitlePressEvery)
    *script += std::to_string(f) + " 0 START\n" + std::to_string(f + 2) + " 0\n";
}

// The start-up's load on a fresh user folder finds no saved game: the
// console's message box asks whether to create one, then tells that it was
// created. Each box waits for the player; the roads answer each with A as
// it opens ("box A": the press on the frame after the box opened), so a
// notice or load added before them moves none of the road's presses (with
// an online identity the question comes later: the sign-in is read first
// and the content scan reads the sample's downloadable packages). The
// question opens at kFirstStartQuestionFrame on the roads that press START
// at the title (kEarlyStartQuestionFrame on those that press it from the
// start), the second box kCreatedBoxAfterAnswer frames after the answer:
// the frames the roads that answer them by frame (a game started again
// plays its script anew), the test that takes pictures of the box and the
// benchmarks still count on.
inline constexpr int kFirstStartQuestionFrame = 1055;
inline constexpr int kEarlyStartQuestionFrame = 1049;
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
// On the host's clock the boxes open a frame or two apart from run to run:
// A every few frames through a window answers both wherever they open.
inline constexpr int kBoxWindowFirst = 1020;
inline constexpr int kBoxWindowLast = 1490;
inline constexpr int kBoxWindowEvery = 8;
inline void AppendBoxPressWindow(std::string* script) {
  for (int f = kBoxWindowFirst; f <= kBoxWindowLast; f += kBoxWindowEvery)
    *script += std::to_string(f) + " 0 A\n" + std::to_string(f + 2) + " 0\n";
}
// The roads that press START from the start stop by this frame.
inline constexpr int kEarlyStartPressesEnd = 1000;

// The new player names the record: the player backs out of the new
// player's screens without buying, which leads to the profile's screens;
// the keyboard takes "Q1" and leaving the menus saves it. The save's
// notices and the box that tells it was saved hold the front end back for
// kNamingSaveFrames frames after the last B; the road's later presses come
// after them.
inline constexpr ScriptPress kNamingPresses[] = {
    {1500, "B"},    {1600, "B"}, {1700, "B"},                                // the new player's screens
    {1900, "UP"},   {1950, "A"}, {2050, "A"},                                // the profile's keyboard
    {2150, "DOWN"}, {2200, "A"}, {2250, "UP"}, {2300, "A"}, {2350, "LEFT"},  // Q, 1, done
    {2400, "A"},    {2500, "B"}, {2600, "B"}};                               // saved
inline constexpr int kNamingSaveFrames = 530;

// The new player's screens' first panel, the starting set's shop: A asks
// whether to buy, LEFT takes "yes" and A buys the set. The set closes and
// the front end opens the new player's screens again kStartingSetShift
// frames later than the first time, so the presses after it move by that.
inline constexpr ScriptPress kBuyStartingSetPresses[] = {{1500, "A"}, {1600, "LEFT"}, {1700, "A"}};
inline constexpr int kStartingSetShift = 505;
// Set B left after a purchase or sale saves the player's data first: its
// notices hold the front end back this many frames more.
inline constexpr int kSetBExitSaveFrames = 518;
// Out of the new player's screens again into the profile's screens' slot
// menu, then its profile menu opened and both left, which saves the player
// under the default name; the save's notices take kNamingSaveFrames.
inline constexpr ScriptPress kBoughtSetSavePresses[] = {{1500, "B"}, {1600, "B"}, {1700, "B"}, {1900, "UP"},
                                                        {1950, "A"}, {2050, "B"}, {2150, "B"}};

// From the title: the starting set bought, then `presses` (shifted by
// kStartingSetShift), closed at `closeFrame`.
template <size_t N>
inline std::string BoughtSetRoadScript(const ScriptPress (&presses)[N], int closeFrame) {
  std::string script;
  AppendTitlePresses(&script);
  AppendFirstStartBoxPresses(&script);
  AppendPresses(&script, kBuyStartingSetPresses);
  AppendPresses(&script, presses, kStartingSetShift);
  AppendClose(&script, closeFrame);
  return script;
}
// From the title: the starting set bought and the player saved (no close).
inline std::string BoughtStartingSetRoad() {
  std::string script;
  AppendTitlePresses(&script);
  AppendFirstStartBoxPresses(&script);
  AppendPresses(&script, kBuyStartingSetPresses);
  AppendPresses(&script, kBoughtSetSavePresses, kStartingSetShift);
  return script;
}
inline constexpr int kBoughtStartingSetSaved = 2150 + kStartingSetShift + kNamingSaveFrames;
// After the purchase, out of the new player's screens into the slot menu,
// whose second row opens the slot item list of the fighter's place (panel
// kind 3) at kBoughtSetItemListFrame (both shifted).
inline constexpr ScriptPress kBoughtSetItemListPresses[] = {
    {1500, "B"}, {1600, "B"}, {1700, "B"}, {1945, "DOWN"}, {1995, "A"}};
inline constexpr int kBoughtSetItemListFrame = 2013;
// From the title: the starting set bought and its slot item list open (no
// close).
inline std::string BoughtSetItemListRoad() {
  std::string script;
  AppendTitlePresses(&script);
  AppendFirstStartBoxPresses(&script);
  AppendPresses(&script, kBuyStartingSetPresses);
  AppendPresses(&script, kBoughtSetItemListPresses, kStartingSetShift);
  return script;
}

// The shops after the purchase (presses shifted by kStartingSetShift): out
// of the starting set's shop to the shop's category menu, its second row
// (the gloves' shop); the list's first item (free) bought twice, each time
// the equip question answered no; the second item (dearer than the new
// player's money) asked for, whose notice is closed; X through the list's
// orders back to the first; back to the entry menu, its categories' second
// row (the owned items menu) and its second row (the gloves' sell list), X
// through its orders back to the first, and its first item sold; out of
// set B, which saves the trades (the presses after it,
// kShopRoadProfilePresses, move by kSetBExitSaveFrames), to the profile's
// slot menu, its item row (the fighter's place, gloves): the second item
// picked and equipped in the owned item menu; back to the slot menu, the
// profile menu opened and both left, which saves the player.
inline constexpr ScriptPress kShopRoadPresses[] = {
    {1500, "B"},    {1600, "DOWN"}, {1650, "A"},                               // the gloves' shop
    {1750, "A"},    {1800, "LEFT"}, {1850, "A"}, {1950, "A"},                  // bought, not equipped
    {2050, "A"},    {2100, "LEFT"}, {2150, "A"}, {2250, "A"},                  // twice
    {2350, "DOWN"}, {2400, "A"},    {2500, "A"},                               // too dear
    {2520, "X"},    {2540, "X"},    {2560, "X"}, {2580, "X"},                  // each order, the first again
    {2600, "B"},    {2700, "B"},    {2800, "A"}, {2850, "DOWN"}, {2900, "A"},  // the owned items menu
    {3000, "DOWN"}, {3050, "A"},                                               // the gloves' sell list
    {3085, "X"},    {3098, "X"},    {3111, "X"}, {3124, "X"},    {3137, "X"},  // each order, the first again
    {3150, "A"},    {3200, "LEFT"}, {3250, "A"},                               // sold
    {3350, "B"},    {3450, "B"},    {3550, "B"}, {3650, "B"}};                 // out of set B, saved
// After set B's save (kSetBExitSaveFrames later than without it).
inline constexpr ScriptPress kShopRoadProfilePresses[] = {
    {3895, "DOWN"}, {3945, "A"},                                              // the fighter's place
    {4063, "DOWN"}, {4113, "A"},  {4213, "DOWN"}, {4263, "A"},                // equipped
    {4363, "B"},    {4463, "B"},                                              // the slot menu
    {4595, "UP"},   {4645, "UP"}, {4695, "A"},    {4795, "B"}, {4895, "B"}};  // saved
// The panels the road opens (set B's kinds: the gloves' shop, the gloves'
// sell list; set A's: the fighter's place's list) and the frames they open
// on, shifted.
struct ShopRoadPanel {
  char set;
  int kind;
  int frame;
};
inline constexpr ShopRoadPanel kShopRoadPanels[] = {
    {'B', 4, 2173}, {'B', 18, 3573}, {'A', 3, 4468 + kSetBExitSaveFrames}};
// The player is saved by this frame (shifted); the road closes later.
inline constexpr int kShopRoadSaved = 4895 + kSetBExitSaveFrames + kStartingSetShift + kNamingSaveFrames;
inline constexpr int kShopRoadCloseFrame = kShopRoadSaved + 300;
inline std::string ShopRoadScript() {
  std::string script;
  AppendTitlePresses(&script);
  AppendFirstStartBoxPresses(&script);
  AppendPresses(&script, kBuyStartingSetPresses);
  AppendPresses(&script, kShopRoadPresses, kStartingSetShift);
  AppendPresses(&script, kShopRoadProfilePresses, kStartingSetShift + kSetBExitSaveFrames);
  AppendClose(&script, kShopRoadCloseFrame);
  return script;
}

// A purchase kept by screen set B's own save: after the starting set, the
// gloves' shop's free item bought once (the equip question answered no),
// back to the entry menu and out of set B, which saves the player's data as
// it leaves; the save's notices hold the set back kSetBExitSaveFrames
// frames. The road closes in the profile's screens
// that follow, before anything else saves (presses shifted by
// kStartingSetShift).
inline constexpr ScriptPress kSetBExitSavePresses[] = {
    {1500, "B"}, {1600, "DOWN"}, {1650, "A"},               // the gloves' shop
    {1750, "A"}, {1800, "LEFT"}, {1850, "A"}, {1950, "A"},  // bought, not equipped
    {2050, "B"}, {2150, "B"},    {2250, "B"}};              // out of set B
inline constexpr int kSetBExitSaved = 2250 + kStartingSetShift + kSetBExitSaveFrames;
inline constexpr int kSetBExitSaveCloseFrame = kSetBExitSaved + 300;
inline std::string SetBExitSaveScript() {
  return BoughtSetRoadScript(kSetBExitSavePresses, kSetBExitSaveCloseFrame);
}
// The restart on that save: the saved game's box, then from the new
// player's screens (the record is not named yet) into the gloves' shop,
// where A asks about its free item again; closed at kSetBRestartCloseFrame.
inline constexpr ScriptPress kSetBRestartShopPresses[] = {
    {1500, "B"}, {1600, "DOWN"}, {1650, "A"}, {1750, "A"}};
inline constexpr int kSetBRestartCloseFrame = 1900;
inline std::string SetBRestartShopScript() {
  std::string script;
  AppendTitlePresses(&script);
  AppendLoadedBoxPress(&script);
  AppendPresses(&script, kSetBRestartShopPresses);
  AppendClose(&script, kSetBRestartCloseFrame);
  return script;
}

// From the title to the front end's mode menu with the new player named
// (no close).
inline std::string NamedPlayerRoad() {
  std::string script;
  AppendTitlePresses(&script);
  AppendFirstStartBoxPresses(&script);
  AppendPresses(&script, kNamingPresses);
  return script;
}

// The same road by frame, for a road whose game starts again and plays its
// script from the start (the mode menu's exhibition row, the storage
// device pulled out): the new game's first box is the notice that it
// started again, and its start-up asks nothing, so the boxes' presses of
// the first game meet the second's by their frames, which waits would not.
inline std::string NamedPlayerRoadByFrame() {
  std::string script;
  AppendTitlePresses(&script);
  AppendFirstStartBoxPressesAt(&script, kFirstStartQuestionFrame);
  AppendPresses(&script, kNamingPresses);
  return script;
}

// The frames the match's introduction adds to a road whose player does not
// press through it (each fighter's solo motion and the pair's run whole).
inline constexpr int kUnpressedIntroFrames = 239;
// What the roads' presses after the match's start moved by when the
// introduction came: at least its unpressed length, in whole steps of the
// match's presses (kMatchPressEvery).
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
// What the automatic match's round break added with its fighter choice
// screen (both fighters' drivers pick): the frames its end, and the title
// after it, came later by.
inline constexpr int kAutomaticBreakChoiceFrames = 96;

// From the mode menu to the match scene: the mode menu, the category, the
// opponent and the record screen.
inline constexpr ScriptPress kMatchPresses[] = {{3330, "A"},
                                                {3430, "A"},
                                                {3630, "A"},  // mode, category, opponent
                                                {3830, "A"},
                                                {4030, "A"}};  // the record screen

// The front end's boxes on the way to a match: at the mode menu B asks the
// back question and B answers no; the ladder's opponent opens the record
// screen, whose notice B closes (its second button), and A on the record
// screen starts the match, closed once it has begun. The match's presses
// come kBoxesShift frames later than the whole match's.
inline constexpr int kBoxesShift = 200;
inline constexpr ScriptPress kBoxesBackPresses[] = {{3280, "B"}, {3350, "B"}};
inline constexpr ScriptPress kBoxesMatchPresses[] = {{3330 + kBoxesShift, "A"},
                                                     {3430 + kBoxesShift, "A"},
                                                     {3630 + kBoxesShift, "A"},   // mode, category, opponent
                                                     {3830 + kBoxesShift, "B"},   // the notice
                                                     {4030 + kBoxesShift, "A"}};  // the record screen
inline constexpr int kBoxesCloseFrame = 4500 + kBoxesShift;
inline std::string FrontEndBoxesScript() {
  std::string script = NamedPlayerRoad();
  AppendPresses(&script, kBoxesBackPresses);
  AppendPresses(&script, kBoxesMatchPresses);
  AppendClose(&script, kBoxesCloseFrame);
  return script;
}

// From the title to the match scene, closed at the frame given.
inline std::string MatchSceneRoadScript(int closeFrame) {
  std::string script = NamedPlayerRoad();
  AppendPresses(&script, kMatchPresses);
  AppendClose(&script, closeFrame);
  return script;
}

// The road to the match scene, then A on the player's pad every 40 frames
// through the match (the judging screen's confirming press), the last one
// before the front end comes back; closed at kWholeMatchCloseFrame, after
// the front end's records step has saved the match's records.
inline constexpr int kWholeMatchCloseFrame =
    12630 + kIntroRoadShift - kStartGateRoadShift + kBreakChoiceRoadShift;
// The last press: the results are confirmed before it, and the front end
// that comes back after the match stays at its mode menu.
inline constexpr int kWholeMatchLastPress =
    11970 + kIntroRoadShift - kStartGateRoadShift + kBreakChoiceRoadShift;
inline constexpr int kMatchFirstPress = 4330 - kStartGateRoadShift;
inline constexpr int kMatchPressEvery = 40;
// A frame of these roads by which the fight has begun and runs: where the
// roads that pause the fight open the pause menu.
inline constexpr int kFightBegunFrame = kMatchFirstPress + 200;

// A on pad 0 every `every` frames from `from` to `to`, each held for a few
// frames.
inline void AppendRepeatedA(std::string* script, int from, int to, int every) {
  for (int f = from; f <= to; f += every)
    *script += std::to_string(f) + " 0 A\n" + std::to_string(f + kPressHoldFrames) + " 0\n";
}

// The match's presses on the player's pad, `shift` frames later.
inline void AppendMatchPresses(std::string* script, int shift = 0) {
  AppendRepeatedA(script, kMatchFirstPress + shift, kWholeMatchLastPress + shift, kMatchPressEvery);
}

inline std::string WholeMatchScript() {
  std::string script = NamedPlayerRoad();
  AppendPresses(&script, kMatchPresses);
  AppendMatchPresses(&script);
  AppendClose(&script, kWholeMatchCloseFrame);
  return script;
}

// The whole match with an exchange of blows: from the fight's start (the
// introduction unpressed before it) the player walks in punching (the stick to the right, Y every kBlowsEvery
// frames) until kBlowsEnd, where the last punches land and throw their hit
// sparks, walks back for kWalkBackFrames, and the whole match's presses go
// on from kBlowsResume; the bout still goes to the judges' cards, which the
// player wins.
// The blows begin and end this much before the shifted match's presses: the
// player's punch lands before the computer's, and no blow is left for the
// final bell to find.
inline constexpr int kBlowsLead = 20;
inline constexpr int kBlowsFirst = kMatchFirstPress + kIntroRoadShift - kBlowsLead;
inline constexpr int kBlowsEnd = 4790 + kIntroRoadShift - kBlowsLead - kStartGateRoadShift;
inline constexpr int kBlowsEvery = 15;
inline constexpr int kWalkBackFrames = 60;
inline constexpr int kBlowsResume =
    4890 + kIntroRoadShift - kStartGateRoadShift;  // the next of the match's presses after the walk back
// The blows from kBlowsFirst to kBlowsEnd and the walk back, `shift` frames
// later.
inline void AppendBlowsAndWalkBack(std::string* script, int shift = 0) {
  for (int f = kBlowsFirst + shift; f < kBlowsEnd + shift; f += kBlowsEvery)
    *script += std::to_string(f) + " 0 Y LX=24000\n" + std::to_string(f + kPressHoldFrames) + " 0 LX=24000\n";
  *script += std::to_string(kBlowsEnd + shift) + " 0 LX=-24000\n" +
             std::to_string(kBlowsEnd + shift + kWalkBackFrames) + " 0\n";
}
inline std::string WholeMatchWithBlowsScript() {
  std::string script = NamedPlayerRoad();
  AppendPresses(&script, kMatchPresses);
  AppendBlowsAndWalkBack(&script);
  AppendRepeatedA(&script, kBlowsResume, kWholeMatchLastPress, kMatchPressEvery);
  AppendClose(&script, kWholeMatchCloseFrame);
  return script;
}

// The knock-out: from the fight's start the player walks at the computer's
// fighter punching (the stick to the right, Y every kBlowsEvery frames)
// until kKnockOutLastPunch, so that many punches land and throw their hit
// sparks and the computer's fighter goes down; A every kMatchPressEvery
// frames then confirms the end screens, and the front end comes back.
inline constexpr int kKnockOutFirstPunch = 4330;
inline constexpr int kKnockOutLastPunch = 8130;
inline std::string KnockOutScript() {
  std::string script = NamedPlayerRoad();
  AppendPresses(&script, kMatchPresses);
  for (int f = kKnockOutFirstPunch; f < kKnockOutLastPunch; f += kBlowsEvery)
    script += std::to_string(f) + " 0 Y LX=24000\n" + std::to_string(f + kPressHoldFrames) + " 0 LX=24000\n";
  AppendRepeatedA(&script, kKnockOutLastPunch, kWholeMatchLastPress, kMatchPressEvery);
  AppendClose(&script, kWholeMatchCloseFrame);
  return script;
}
// On the knock-out road the computer's fighter goes down at
// kKnockDownFrame, and the referee counts each number kCountEvery frames
// after the one before, the first kFirstCountAfter frames after the fall.
inline constexpr int kKnockDownFrame = 4818;
inline constexpr int kFirstCountAfter = 30;
inline constexpr int kCountEvery = 60;
inline constexpr int KnockDownCountFrame(int n) {
  return kKnockDownFrame + kFirstCountAfter + (n - 1) * kCountEvery;
}

// The road's entries before `frame`: its numbered entries before it, and
// its waits and the entries that follow them ("box A", "+30 0 B"), which
// the roads cut here put before the numbered ones they cut.
inline std::string EntriesBefore(const std::string& script, int frame) {
  std::string cut;
  size_t at = 0;
  while (at < script.size()) {
    size_t end = script.find('\n', at);
    if (end == std::string::npos) end = script.size();
    const std::string line = script.substr(at, end - at);
    at = end + 1;
    if (line.empty() || line[0] == '#') continue;
    if (line[0] >= '0' && line[0] <= '9' && std::stoi(line) >= frame) continue;
    cut += line + "\n";
  }
  return cut;
}
// The road's entries before `closeFrame`, then the close there.
inline std::string RoadUpTo(const std::string& script, int closeFrame) {
  std::string cut = EntriesBefore(script, closeFrame);
  AppendClose(&cut, closeFrame);
  return cut;
}

// The pause menu and its question: in the fight START opens the pause
// menu, DOWN puts its cursor on the second row (quit the match), A asks
// whether to quit and LEFT moves the question's light to the other button;
// the road closes with the question still up.
inline constexpr ScriptPress kPauseBoxPresses[] = {{kFightBegunFrame, "START"},
                                                   {kFightBegunFrame + 200, "DOWN"},
                                                   {kFightBegunFrame + 300, "A"},
                                                   {kFightBegunFrame + 500, "LEFT"}};
inline constexpr int kPauseBoxCloseFrame = kFightBegunFrame + 600;
inline std::string PauseQuitBoxRoad() {
  std::string script = NamedPlayerRoad();
  AppendPresses(&script, kMatchPresses);
  AppendPresses(&script, kPauseBoxPresses);
  AppendClose(&script, kPauseBoxCloseFrame);
  return script;
}

// Two questions: the starting set's shop asks whether to buy (A), LEFT
// moves its light and A buys; the player leaves the profile's screens,
// which saves, and on the mode menu B asks whether to go back to the title
// and DOWN moves that question's light; the road closes with it still up.
inline constexpr ScriptPress kBackQuestionPresses[] = {{3450, "B"}, {3600, "DOWN"}};
inline constexpr int kBackQuestionCloseFrame = 3700;
inline std::string QuestionsRoad() {
  std::string script = BoughtStartingSetRoad();
  AppendPresses(&script, kBackQuestionPresses);
  AppendClose(&script, kBackQuestionCloseFrame);
  return script;
}

// After the won match (the trading-blows road's presses): the mode menu's
// records row; the record chooser's last row (the named player's own
// screens of set B) opens the entry menu; its shop row, the gloves' shop,
// the dearer item bought with the match's reward (the equip question
// answered no); out of set B, which saves the purchase, to the chooser
// (the presses after it, kMatchShopProfilePresses, move by
// kSetBExitSaveFrames), the named record's first
// action (its profile), whose fighter's place's list equips the bought item
// (a changed profile is saved when the profile is left); the profile menu
// opened and both left, which saves; B back to the mode menu.
inline constexpr ScriptPress kMatchShopPresses[] = {
    {12800, "DOWN"}, {12850, "A"},  // the record chooser
    {13150, "DOWN"}, {13200, "DOWN"}, {13250, "DOWN"}, {13300, "DOWN"}, {13350, "DOWN"},
    {13400, "DOWN"}, {13450, "DOWN"}, {13500, "A"},                                    // its last row: set B
    {13800, "A"},    {13900, "A"},    {14000, "DOWN"}, {14050, "A"},                   // the gloves' shop
    {14150, "DOWN"}, {14200, "A"},    {14250, "LEFT"}, {14300, "A"},    {14400, "A"},  // bought, not equipped
    {14500, "B"},    {14600, "B"},    {14700, "B"},    {14800, "B"}};                  // out of set B, saved
// After set B's save (kSetBExitSaveFrames later than without it).
inline constexpr ScriptPress kMatchShopProfilePresses[] = {
    {15170, "A"},    {15470, "A"},  // the named record's profile
    {15750, "DOWN"}, {15800, "A"}, {15968, "A"},  {16118, "DOWN"}, {16168, "A"},  // equipped
    {16268, "B"},    {16368, "B"}, {16500, "UP"}, {16550, "UP"},   {16600, "A"},
    {16700, "B"},    {16800, "B"},  // saved
    {17700, "B"}};                  // the mode menu
inline constexpr int kMatchShopCloseFrame = 18200 + kSetBExitSaveFrames + kBreakChoiceRoadShift;
inline std::string MatchShopScript() {
  std::string script = WholeMatchWithBlowsScript();
  script.erase(script.rfind(std::to_string(kWholeMatchCloseFrame) + " close\n"));
  AppendPresses(&script, kMatchShopPresses, kBreakChoiceRoadShift);
  AppendPresses(&script, kMatchShopProfilePresses, kBreakChoiceRoadShift + kSetBExitSaveFrames);
  AppendClose(&script, kMatchShopCloseFrame);
  return script;
}

// The levels a match gives the worn items: the match-and-shop road (the
// dearer gloves, which have a price, bought with the first match's reward,
// worn in the fighter's place and saved), then the trading-blows match
// again from the mode menu (its first row again), kLevelRoadShift later
// than the first; the
// settlement's growth raises the levels of the places the player wears
// items in. Then the mode menu's records row, the record chooser's first
// record and its first action (the profile's screens), the fighter's
// place's list, its item's owned item menu and its level row (the level
// dialog, panel kind 10): one page of the amount forward and the money row,
// whose question is answered yes; out to the slot menu, the profile menu
// opened and both left, which saves.
inline constexpr int kLevelRoadShift = 14880 + kSetBExitSaveFrames;
inline constexpr ScriptPress kLevelPurchasePresses[] = {
    {13040, "DOWN"},  {13090, "A"},                                                     // the record chooser
    {13400, "A"},     {13700, "A"},                                                     // record 0's profile
    {13980, "DOWN"},  {14030, "A"},                                                     // the fighter's place
    {14150, "A"},     {14250, "DOWN"}, {14300, "DOWN"}, {14350, "A"},                   // its level dialog
    {14450, "RIGHT"}, {14500, "DOWN"}, {14550, "A"},    {14650, "LEFT"}, {14700, "A"},  // bought
    {14850, "B"},     {14950, "B"},    {15050, "B"},                                    // the slot menu
    {15200, "UP"},    {15250, "A"},    {15350, "B"},    {15450, "B"}};                  // saved
inline constexpr int kLevelPurchaseSaved = 15450 + kLevelRoadShift + kNamingSaveFrames;
inline constexpr int kLevelPurchaseCloseFrame = kLevelPurchaseSaved + 300;
// The match-and-shop road and the second match, back on the mode menu (no
// close).
inline std::string SecondLevelMatchRoad() {
  std::string script = MatchShopScript();
  script.erase(script.rfind(std::to_string(kMatchShopCloseFrame) + " close\n"));
  // The mode menu kept the records row: up to the match's row first.
  const ScriptPress up[] = {{kMatchPresses[0].frame - 100, "UP"}};
  AppendPresses(&script, up, kLevelRoadShift);
  AppendPresses(&script, kMatchPresses, kLevelRoadShift);
  AppendBlowsAndWalkBack(&script, kLevelRoadShift);
  AppendRepeatedA(&script, kBlowsResume + kLevelRoadShift, kWholeMatchLastPress + kLevelRoadShift,
                  kMatchPressEvery);
  return script;
}
inline std::string LevelPurchaseScript() {
  std::string script = SecondLevelMatchRoad();
  AppendPresses(&script, kLevelPurchasePresses, kLevelRoadShift);
  AppendClose(&script, kLevelPurchaseCloseFrame);
  return script;
}

// The record chooser's RESTORE, open once the worn items' levels are worth
// points and the player has points to pay with: the level road up to the
// second match's end (its growth raised the worn gloves' level; the two
// matches' rewards, less the gloves' price, are the pool), then the mode
// menu's records row, the record chooser's first record; DOWN to RESTORE
// and A: its choice opens ("HOW?"), A takes its first option (pay from the
// pool), whose question LEFT and A answer yes; the levels come down and
// the pool pays for them. B twice: back to the record list and the mode
// menu; closed kRestoreCloseFrames later.
inline constexpr ScriptPress kRestorePresses[] = {
    {13040, "DOWN"}, {13090, "A"},   // the record chooser
    {13400, "A"},                    // record 0's actions
    {13700, "DOWN"}, {13750, "A"},   // RESTORE: its choice
    {13950, "A"},                    // the first option: pay from the pool
    {14150, "LEFT"}, {14200, "A"},   // yes
    {14500, "B"},    {14700, "B"}};  // the record list, the mode menu
inline constexpr int kRestoreCloseFrames = 300;
inline constexpr int kRestoreCloseFrame = 14700 + kLevelRoadShift + kRestoreCloseFrames;
inline std::string RestoreScript() {
  std::string script = SecondLevelMatchRoad();
  AppendPresses(&script, kRestorePresses, kLevelRoadShift);
  AppendClose(&script, kRestoreCloseFrame);
  return script;
}

// Two matches in a row from the front end: after the first match comes back
// to the mode menu, the player takes the same road again, shifted in time.
inline constexpr int kSecondMatchShift = 9400 + kIntroRoadShift - kStartGateRoadShift +
                                         kBreakChoiceRoadShift;  // the first match is back and saved by then
inline constexpr int kTwoMatchesCloseFrame = kWholeMatchCloseFrame + kSecondMatchShift;
inline std::string TwoMatchesScript() {
  std::string script = NamedPlayerRoad();
  AppendPresses(&script, kMatchPresses);
  AppendMatchPresses(&script);
  AppendPresses(&script, kMatchPresses, kSecondMatchShift);
  AppendMatchPresses(&script, kSecondMatchShift);
  AppendClose(&script, kTwoMatchesCloseFrame);
  return script;
}

// Back to the title twice, then a fight. On the named player's mode menu
// B asks whether to go back and DOWN and A say yes: the title comes back.
// Left alone it runs the automatic match, whose fight START ends at
// kAutomaticMatchEndPress; START every few frames through a window that
// closes before the start-up's box then leads past the title to the box
// that tells the saved game was loaded (at kFirstReturnBoxFrame), which A
// answers, and the mode menu is back kFirstReturnShift frames later than on
// the named player's road. The same return again from there (the title
// answered at once, without the automatic match), its presses that much
// later; the box comes at kSecondReturnBoxFrame and the mode menu
// kTitleReturnsMatchShift frames later than on the named player's road. The
// whole match's presses from the mode menu, that much later, start the
// match and cut its introduction short; in the fight START at
// kTitleReturnsPauseFrame opens the pause menu and B resumes the fight at
// kTitleReturnsResumeFrame.
inline constexpr ScriptPress kBackToTitlePresses[] = {{3330, "B"}, {3400, "DOWN"}, {3450, "A"}};
inline constexpr int kAutomaticMatchEndPress = 6000;
inline constexpr int kFirstReturnStartFirst = 6400;
inline constexpr int kFirstReturnStartLast = 6700;
inline constexpr int kFirstReturnBoxFrame = 6750;
inline constexpr int kFirstReturnShift = 3537;
inline constexpr int kSecondReturnStartFirst = 7100;
inline constexpr int kSecondReturnStartLast = 7400;
inline constexpr int kSecondReturnBoxFrame = 7448;
inline constexpr int kTitleReturnsMatchShift = 4235;
inline constexpr int kTitleReturnsPauseFrame = kFightBegunFrame + kTitleReturnsMatchShift + 200;
inline constexpr int kTitleReturnsResumeFrame = kTitleReturnsPauseFrame + 300;
inline constexpr int kTitleReturnsCloseFrame = kTitleReturnsResumeFrame + 200;
inline std::string TitleReturnsScript() {
  std::string script = NamedPlayerRoad();
  auto start = [&script](int first, int last) {
    for (int f = first; f <= last; f += kTitlePressEvery)
      script += std::to_string(f) + " 0 START\n" + std::to_string(f + 2) + " 0\n";
  };
  const ScriptPress endAutomatic[] = {{kAutomaticMatchEndPress, "START"}};
  const ScriptPress firstBox[] = {{kFirstReturnBoxFrame + 1, "A"}};
  const ScriptPress secondBox[] = {{kSecondReturnBoxFrame + 1, "A"}};
  AppendPresses(&script, kBackToTitlePresses);
  AppendPresses(&script, endAutomatic);
  start(kFirstReturnStartFirst, kFirstReturnStartLast);
  AppendPresses(&script, firstBox);
  AppendPresses(&script, kBackToTitlePresses, kFirstReturnShift);
  start(kSecondReturnStartFirst, kSecondReturnStartLast);
  AppendPresses(&script, secondBox);
  AppendPresses(&script, kMatchPresses, kTitleReturnsMatchShift);
  AppendRepeatedA(&script, kMatchFirstPress + kTitleReturnsMatchShift,
                  kTitleReturnsPauseFrame - kMatchPressEvery, kMatchPressEvery);
  const ScriptPress pause[] = {{kTitleReturnsPauseFrame, "START"}, {kTitleReturnsResumeFrame, "B"}};
  AppendPresses(&script, pause);
  AppendClose(&script, kTitleReturnsCloseFrame);
  return script;
}

// Three whole matches in a row, the record screen backed out of between
// the first two. In each match's fight the player walks back (the stick to
// the left) from kWalkFrom for kWalkFrames, the whole match's presses going
// on around the walk. After the first match the mode menu's FIGHT, the
// category, the opponent and the box before the record screen take A
// (kBackOutPresses), B on the record screen goes back to the ladder and B
// there to the mode menu, so the second match starts kBackOutShift frames
// later than the two-match road's, and the third kSecondMatchShift after
// it.
inline constexpr int kWalkFrom = 4500;
inline constexpr int kWalkFrames = 90;
inline constexpr ScriptPress kBackOutPresses[] = {{13090, "A"}, {13190, "A"}, {13390, "A"},
                                                  {13590, "A"}, {13900, "B"}, {14300, "B"}};
// The ladder shown again after the record screen's B, and the mode menu
// after the second B.
inline constexpr int kBackOutLadderFrame = 14200;
inline constexpr int kBackOutModeMenuFrame = 14500;
inline constexpr int kBackOutShift = 1678;
inline constexpr int kThreeMatchShifts[3] = {0, kSecondMatchShift + kBackOutShift,
                                             2 * kSecondMatchShift + kBackOutShift};
inline constexpr int kThreeMatchesCloseFrame = kWholeMatchCloseFrame + kThreeMatchShifts[2];
inline std::string ThreeMatchesScript() {
  std::string script = NamedPlayerRoad();
  for (int shift : kThreeMatchShifts) {
    AppendPresses(&script, kMatchPresses, shift);
    AppendRepeatedA(&script, kMatchFirstPress + shift, kWalkFrom + shift - 1, kMatchPressEvery);
    script += std::to_string(kWalkFrom + shift) + " 0 LX=-24000\n" +
              std::to_string(kWalkFrom + kWalkFrames + shift) + " 0\n";
    // The next press of the match's steps after the walk.
    const int resume =
        kMatchFirstPress + (kWalkFrom + kWalkFrames - kMatchFirstPress + kMatchPressEvery - 1) /
                               kMatchPressEvery * kMatchPressEvery;
    AppendRepeatedA(&script, resume + shift, kWholeMatchLastPress + shift, kMatchPressEvery);
    if (shift == 0) AppendPresses(&script, kBackOutPresses);
  }
  AppendClose(&script, kThreeMatchesCloseFrame);
  return script;
}

// The mode menu's online choice: the cursor down twice, then A.
inline constexpr ScriptPress kOnlineChoicePresses[] = {{3330, "DOWN"}, {3380, "DOWN"}, {3430, "A"}};
// The online menu's second choice.
inline constexpr ScriptPress kOnlineSecondChoicePresses[] = {{3780, "DOWN"}, {3830, "A"}};

// The named player's road to the mode menu's online choice, closed at the
// frame given.
inline std::string OnlineChoiceScript(int closeFrame) {
  std::string script = NamedPlayerRoad();
  AppendPresses(&script, kOnlineChoicePresses);
  AppendClose(&script, closeFrame);
  return script;
}

// The named player's road into the online menu's second choice (no close).
inline std::string OnlineMenuRoad() {
  std::string script = NamedPlayerRoad();
  AppendPresses(&script, kOnlineChoicePresses);
  AppendPresses(&script, kOnlineSecondChoicePresses);
  return script;
}

// Two consoles on the online menu's second choice beside the session broker
// (the host on its own address, the joining console on the other's).

// The road into the online menu's second choice, the console's own presses,
// then A every `repeatEvery` frames from `repeatFrom` to `repeatTo` (none when
// `repeatTo` is below it), closed at `closeFrame`.
template <size_t N>
std::string OnlineConsoleRoad(const ScriptPress (&own)[N], int closeFrame, int repeatFrom = 0,
                              int repeatTo = -1, int repeatEvery = 1) {
  std::string script = OnlineMenuRoad();
  AppendPresses(&script, own);
  AppendRepeatedA(&script, repeatFrom, repeatTo, repeatEvery);
  AppendClose(&script, closeFrame);
  return script;
}

// The two-console match's own presses on the online menu: the host takes a
// session of its own (the entry search's third item) and locks its record
// in; the joining console takes the best session, A answering the search's
// question to search again until the host's session is listed, then
// accepting it; then one Y in the fight on each console, the other's later.
inline constexpr ScriptPress kPairMatchHostPresses[] = {{4130, "DOWN"}, {4180, "DOWN"}, {4230, "A"},
                                                        {4530, "A"},    {4730, "A"},    {8530, "Y"}};
inline constexpr ScriptPress kPairMatchGuestPresses[] = {{4230, "A"}, {4530, "A"}, {4830, "A"}, {5130, "A"},
                                                         {5430, "A"}, {5730, "A"}, {6030, "A"}, {6330, "A"},
                                                         {6630, "A"}, {6930, "A"}, {9130, "Y"}};
// The joining console's presses to the lobby without the fight's Y.
inline constexpr ScriptPress kPairJoinPresses[] = {{4230, "A"}, {4530, "A"}, {4830, "A"}, {5130, "A"},
                                                   {5430, "A"}, {5730, "A"}, {6030, "A"}, {6330, "A"},
                                                   {6630, "A"}, {6930, "A"}};
// The host's presses to its own session's lobby, its record locked in.
inline constexpr ScriptPress kPairOwnSessionPresses[] = {
    {4130, "DOWN"}, {4180, "DOWN"}, {4230, "A"}, {4530, "A"}, {4730, "A"}};
// The joining console's by the list: DOWN to the second item, then A every
// 300 frames: it answers the search's question while none is listed, picks
// the listed row and accepts the card.
inline constexpr ScriptPress kPairListPickPresses[] = {{4180, "DOWN"}, {4230, "A"}, {4530, "A"}, {4830, "A"},
                                                       {5130, "A"},    {5430, "A"}, {5730, "A"}, {6030, "A"},
                                                       {6330, "A"},    {6630, "A"}};
// The joining console closes once the list pick's countdown has run out,
// the host kPairListPickHostAfter frames later (below).
inline constexpr int kPairListPickCloseFrame = 7530;

// Online matches in a row, the two consoles swapping roles: console 0 takes
// the host's presses in the first match and the joining console's in the
// second, console 1 the other way round. The online match's one round ends
// at its bell, some 10,000 frames in (a few hundred frames later when the
// other's search lists the session one question later, and up to some
// 1,500 later on a loaded machine, where the lockstep waits many frames for
// the other console); from then on A every 40 frames confirms the judging
// and the result screens. The entry
// search comes back when the results end, and an A there starts a search
// whose question the next A answers with another search; so once the
// results are surely over, an A starts a search (or answers the question)
// and B answers the question with no: each console is on the entry search's
// menu, its cursor on the first item, when the next match's road begins,
// kPairNextMatchFrames after the match before.
inline constexpr int kPairMatches = 3;
inline constexpr int kPairNextMatchFrames = 10200;
inline constexpr int kPairAfterMatchFirstA = 10230;
inline constexpr int kPairAfterMatchLastA = 12230;
inline constexpr int kPairAfterMatchEvery = 40;
inline constexpr ScriptPress kPairSettlePresses[] = {{12830, "A"}, {13230, "B"}};
// The first match's close; each further match closes the console later.
inline constexpr int kPairMatchCloseFrame = 15330;
inline std::string SwappingRolesScript(int console, int matches = kPairMatches) {
  std::string script = OnlineMenuRoad();
  for (int m = 0; m < matches; ++m) {
    const int shift = m * kPairNextMatchFrames;
    if ((console + m) % 2 == 0) {
      AppendPresses(&script, kPairMatchHostPresses, shift);
    } else {
      AppendPresses(&script, kPairMatchGuestPresses, shift);
    }
    AppendRepeatedA(&script, kPairAfterMatchFirstA + shift, kPairAfterMatchLastA + shift,
                    kPairAfterMatchEvery);
    AppendPresses(&script, kPairSettlePresses, shift);
  }
  AppendClose(&script, kPairMatchCloseFrame + (matches - 1) * kPairNextMatchFrames);
  return script;
}

// The joining console's window closes in the middle of the fight; the host
// presses A every 40 frames after it, on the entry search it comes back to.
inline constexpr int kDepartureGuestCloseFrame = 8830;
inline constexpr int kDepartureHostCloseFrame = 12530;
inline constexpr int kDepartureHostFirstA = 9230;
inline constexpr int kDepartureHostLastA = 11430;
inline std::string DepartureHostScript() {
  return OnlineConsoleRoad(kPairMatchHostPresses, kDepartureHostCloseFrame, kDepartureHostFirstA,
                           kDepartureHostLastA, kPairAfterMatchEvery);
}
inline std::string DepartureGuestScript() {
  return OnlineConsoleRoad(kPairJoinPresses, kDepartureGuestCloseFrame);
}

// The joining console's network cable is pulled in the middle of the fight
// (from the departure road's close frame on): it keeps running but neither
// console hears the other again. Each finds the other silent, the session
// times out, and both come back to their entry search; the host presses A
// every 40 frames there, as on the departure road, until long after.
inline constexpr int kCablePulledGuestFrame = kDepartureGuestCloseFrame;
inline constexpr int kCablePulledCloseFrame = 17000;
inline constexpr int kCablePulledHostLastA = 16000;
inline void AppendCable(std::string* script, int frame, bool out) {
  *script += std::to_string(frame) + (out ? " cable out\n" : " cable in\n");
}
inline std::string CablePulledHostScript() {
  return OnlineConsoleRoad(kPairMatchHostPresses, kCablePulledCloseFrame, kDepartureHostFirstA,
                           kCablePulledHostLastA, kPairAfterMatchEvery);
}
inline std::string CablePulledGuestScript() {
  std::string script = OnlineMenuRoad();
  AppendPresses(&script, kPairJoinPresses);
  AppendCable(&script, kCablePulledGuestFrame, true);
  AppendClose(&script, kCablePulledCloseFrame);
  return script;
}

// The joining console's own network link goes down in the middle of the
// fight (from the departure road's close frame on): it keeps running, its
// link status reports no link and its sockets can neither send nor
// receive. The host presses A every 40 frames after it, as on the cable
// road, until long after.
inline constexpr int kLinkDownGuestFrame = kDepartureGuestCloseFrame;
inline constexpr int kLinkDownCloseFrame = kCablePulledCloseFrame;
inline void AppendLink(std::string* script, int frame, bool down) {
  *script += std::to_string(frame) + (down ? " link down\n" : " link up\n");
}
inline std::string LinkDownHostScript() { return CablePulledHostScript(); }
inline std::string LinkDownGuestScript() {
  std::string script = OnlineMenuRoad();
  AppendPresses(&script, kPairJoinPresses);
  AppendLink(&script, kLinkDownGuestFrame, true);
  AppendClose(&script, kLinkDownCloseFrame);
  return script;
}

// The pause menu's leaderboard row: its pages answer a press within
// kPausePageStep frames, and the leaderboard loads its rows through the
// broker within kLeaderboardLoadFrames.
inline constexpr int kPausePageStep = 50;
inline constexpr int kPauseLeaderboardRow = 3;
inline constexpr int kLeaderboardLoadFrames = 600;
inline constexpr int LeaderboardOpenFrame(int pauseFrame) {
  return pauseFrame + (kPauseLeaderboardRow + 1) * kPausePageStep;
}
// The pause menu opened in a fight at `pauseFrame`, `downs` rows down to
// the leaderboard row, which is taken; once its rows are in, B back to the
// menu and B again to the fight.
inline void AppendLeaderboardVisit(std::string* script, int pauseFrame, int downs) {
  const int open = LeaderboardOpenFrame(pauseFrame);
  const auto press = [&](int frame, const char* button) {
    *script +=
        std::to_string(frame) + " 0 " + button + "\n" + std::to_string(frame + kPressHoldFrames) + " 0\n";
  };
  press(pauseFrame, "START");
  for (int row = 1; row <= downs; ++row) press(pauseFrame + row * kPausePageStep, "DOWN");
  press(open, "A");
  press(open + kLeaderboardLoadFrames, "B");
  press(open + kLeaderboardLoadFrames + 2 * kPausePageStep, "B");
}

// The frame after the visit's last release.
inline constexpr int LeaderboardVisitEndFrame(int pauseFrame) {
  return LeaderboardOpenFrame(pauseFrame) + kLeaderboardLoadFrames + 2 * kPausePageStep + kPressHoldFrames;
}

// From `frame` on the script stands still on the frames the game holds
// (on), or no longer (off): runtime/xapi/xtest_frames.h.
inline void AppendHold(std::string* script, int frame, bool on) {
  *script += std::to_string(frame) + (on ? " hold on\n" : " hold off\n");
}

// Three ranked matches against the other console (the online menu's first
// choice), console 0 hosting each with its own session and console 1
// joining the best one. After each bell A every 40 frames confirms the
// judging, the winner and the results; then A and B leave the entry
// search's question, each console on the entry search's menu. In the
// second and the third match's fight the host opens the pause menu and
// takes its leaderboard row (online the row before it is disabled, so two
// rows down), waits for its rows and goes back to the fight: the rows of
// the matches before. As in the matches in a row, the bell may come late
// on a loaded machine: the confirmations go on long enough.
inline constexpr ScriptPress kRankedChoicePresses[] = {{3830, "A"}};
inline constexpr int kRankedAfterBellFrom = 10230, kRankedAfterBellTo = 12230, kRankedAfterBellEvery = 40;
inline constexpr ScriptPress kRankedSettlePresses[] = {{12830, "A"}, {13230, "B"}};
inline constexpr int kRankedMatches = 3;
inline constexpr int kRankedNextMatchFrames = 10200;
// The leaderboard visit in the second match's fight (a match later in the
// third's).
inline constexpr int kRankedPauseFrame = 8530 + kRankedNextMatchFrames + 300;
inline constexpr int kRankedCloseFrame = 15330 + (kRankedMatches - 1) * kRankedNextMatchFrames;

inline std::string RankedConsoleScript(int console) {
  const bool host = console == 0;
  std::string s = NamedPlayerRoad();
  AppendPresses(&s, kOnlineChoicePresses);
  AppendPresses(&s, kRankedChoicePresses);
  for (int m = 0; m < kRankedMatches; ++m) {
    const int shift = m * kRankedNextMatchFrames;
    if (host) {
      AppendPresses(&s, kPairMatchHostPresses, shift);
    } else {
      AppendPresses(&s, kPairMatchGuestPresses, shift);
    }
    if (host && m > 0) {
      // The fight goes on under the pause menu, and the lockstep holds the
      // frames on which it waits for the other console: none of them reads
      // a press, so the visit's script stands still on them (from a little
      // before its first press, which must not begin on a held frame).
      const int pause = kRankedPauseFrame + (m - 1) * kRankedNextMatchFrames;
      AppendHold(&s, pause - kPressHoldFrames, true);
      AppendLeaderboardVisit(&s, pause, 2);
      AppendHold(&s, LeaderboardVisitEndFrame(pause), false);
    }
    AppendRepeatedA(&s, kRankedAfterBellFrom + shift, kRankedAfterBellTo + shift, kRankedAfterBellEvery);
    if (m + 1 < kRankedMatches) AppendPresses(&s, kRankedSettlePresses, shift);
  }
  AppendClose(&s, kRankedCloseFrame);
  return s;
}

// The entry search's third item (a session of one's own), which opens the
// record selection with its record screen; the frame of its picture, once
// the screen has faded in, and the road's close.
inline constexpr ScriptPress kRecordSelectionPresses[] = {{4130, "DOWN"}, {4180, "DOWN"}, {4230, "A"}};
inline constexpr int kRecordSelectionShotFrame = 4480;
inline constexpr int kRecordSelectionCloseFrame = 4730;

// The road to the record selection with an online identity (closed).
inline std::string RecordSelectionRoad() {
  std::string script = OnlineMenuRoad();
  AppendPresses(&script, kRecordSelectionPresses);
  AppendClose(&script, kRecordSelectionCloseFrame);
  return script;
}

// Where both consoles of a pair can be in one session at their close, the
// joining console closes first and the host kPairHostAfterGuest frames
// later, as on the departure road: by then the other's departure has been
// dealt with (in the fight it ends the host's match and takes it back to
// the entry search). Closed on one frame, the consoles, which run at their
// own pace on the fixed clock, can part by a second or more (under load by
// far more), and the later one's close can come while its library leaves
// the session.
inline constexpr int kPairHostAfterGuest = kDepartureHostCloseFrame - kDepartureGuestCloseFrame;
// On the list-pick road the other's departure takes the host out of the
// session before its close, by the same margin.
inline constexpr int kPairListPickHostAfter = kPairHostAfterGuest;

// The joining console backs out: it searches by the list only once the
// host's session surely stands (a search of its own some 2,000 frames
// after the host's), A picks the listed row, B backs out of its summary
// card to the entry search's menu, and B on the menu leaves the entry
// search for the online menu. The host closes kPairHostAfterGuest frames
// after this console.
inline constexpr ScriptPress kPairCardBackPresses[] = {
    {6080, "DOWN"}, {6130, "A"}, {6430, "A"}, {6730, "B"}, {7030, "B"}};
inline constexpr int kPairCardBackCloseFrame = 7430;
inline std::string CardBackGuestScript() {
  return OnlineConsoleRoad(kPairCardBackPresses, kPairCardBackCloseFrame);
}
inline std::string CardBackHostScript() {
  return OnlineConsoleRoad(kPairOwnSessionPresses, kPairCardBackCloseFrame + kPairHostAfterGuest);
}
// The joining console's close on the road of the join to the records'
// commit, in the fight.
inline constexpr int kPairJoinCloseFrame = 9530;

// The road to the match scene, then the stick held on pad 0 from the
// match's first press (an "LX=..." or "LY=..." entry), back at rest at
// `restFrame` when it is above 0; closed at `closeFrame`.
inline std::string StickHeldScript(const char* stick, int restFrame, int closeFrame) {
  std::string script = NamedPlayerRoad();
  AppendPresses(&script, kMatchPresses);
  script += std::to_string(kMatchFirstPress) + " 0 " + stick + "\n";
  if (restFrame > 0) script += std::to_string(restFrame) + " 0\n";
  AppendClose(&script, closeFrame);
  return script;
}

// The new player's screens' menu hub, with an online identity (its
// start-up question later than without one): the player backs out of the
// starting set's shop and its menu to the entry menu, takes its second row
// (the hub, which lists the title's catalogue), opens the hub's first item
// (the registry list), backs out, goes down to the eighth (the motion
// preview, where Y plays the entry's motion on the preview figure), backs
// out, takes the ninth (the gallery) and backs out again.
// kSetBHubPanelFrames names the frame each of those panels opens on.
inline constexpr int kSetBHubPreviewPlayFrame = 2900;
inline constexpr ScriptPress kSetBHubPresses[] = {
    {1500, "B"},    {1600, "B"},  // to the entry menu
    {1700, "DOWN"}, {1750, "A"},  // the hub
    {1900, "A"},    {2300, "B"},  // the registry list
    {2500, "DOWN"}, {2520, "DOWN"}, {2540, "DOWN"},
    {2560, "DOWN"}, {2580, "DOWN"}, {2600, "DOWN"},
    {2620, "DOWN"}, {2700, "A"},    {kSetBHubPreviewPlayFrame, "Y"},
    {3100, "B"},                                   // the motion preview
    {3400, "DOWN"}, {3500, "A"},    {3900, "B"}};  // the gallery
struct SetBHubPanel {
  int kind;
  int frame;
};
inline constexpr SetBHubPanel kSetBHubPanelFrames[] = {{27, 1768}, {28, 1918}, {27, 2318}, {39, 2718},
                                                       {27, 3118}, {40, 3518}, {27, 3918}};
inline constexpr int kSetBHubCloseFrame = 4200;
// The starting set's shop, before the road's first press: its first set
// highlighted, faded in.
inline constexpr int kSetBHubShopFrame = 1460;
inline std::string SetBHubScript() {
  std::string script;
  AppendTitlePresses(&script);
  AppendFirstStartBoxPresses(&script);
  AppendPresses(&script, kSetBHubPresses);
  AppendClose(&script, kSetBHubCloseFrame);
  return script;
}

// The mode menu's exhibition entry (UP, A) restarts the game, which plays
// the script from its start: its box that tells of the restart is answered
// by the road's first box press, and START in the window before the road's
// next box press (the first game's start-up is still busy then) takes its
// title on to the match session. Both games close at kExhibitionCloseFrame,
// after the first game's last press.
inline constexpr int kExhibitionStartFirst = kFirstStartQuestionFrame + 9;
inline constexpr int kExhibitionStartLast = LastFirstStartBoxPress() - 10;
inline constexpr ScriptPress kExhibitionPresses[] = {{kMatchPresses[0].frame, "UP"},
                                                     {kMatchPresses[0].frame + 60, "A"}};
inline constexpr int kExhibitionCloseFrame = kMatchPresses[0].frame + 200;
inline std::string ExhibitionSessionRoad() {
  std::string presses = NamedPlayerRoadByFrame();
  for (int f = kExhibitionStartFirst; f < kExhibitionStartLast; f += kTitlePressEvery)
    presses += std::to_string(f) + " 0 START\n" + std::to_string(f + 2) + " 0\n";
  AppendPresses(&presses, kExhibitionPresses);
  // The lines in frame order (a stable sort keeps a press before its
  // release).
  std::vector<std::pair<int, std::string>> lines;
  for (size_t at = 0; at < presses.size();) {
    const size_t end = presses.find('\n', at);
    const std::string line = presses.substr(at, end - at);
    lines.emplace_back(std::stoi(line), line);
    at = end + 1;
  }
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string script;
  for (const auto& line : lines) script += line.second + "\n";
  AppendClose(&script, kExhibitionCloseFrame);
  return script;
}

// The match session's menu, on the exhibition road's session: BACK in the
// fight asks whether to leave (B answers no and the menu starts again),
// START opens the menu's page, B backs out of it, START opens it again and
// A on its entry ends the session (exit code 2).
inline constexpr int kSessionMenuGap = 200;  // frames the session's menu takes to answer a press
inline constexpr ScriptPress kSessionMenuPresses[] = {{kExhibitionCloseFrame, "BACK"},
                                                      {kExhibitionCloseFrame + kSessionMenuGap, "B"},
                                                      {kExhibitionCloseFrame + 2 * kSessionMenuGap, "START"},
                                                      {kExhibitionCloseFrame + 3 * kSessionMenuGap, "B"},
                                                      {kExhibitionCloseFrame + 4 * kSessionMenuGap, "START"},
                                                      {kExhibitionCloseFrame + 5 * kSessionMenuGap, "A"}};
inline constexpr int kSessionMenuCloseFrame = kExhibitionCloseFrame + 7 * kSessionMenuGap;
// The exhibition road's session, the presses given in it, closed at the
// frame given.
template <size_t N>
std::string SessionPressesRoad(const ScriptPress (&presses)[N], int closeFrame) {
  std::string script = ExhibitionSessionRoad();
  script.erase(script.find(std::to_string(kExhibitionCloseFrame) + " close\n"));
  AppendPresses(&script, presses);
  AppendClose(&script, closeFrame);
  return script;
}
inline std::string SessionMenuRoad() {
  return SessionPressesRoad(kSessionMenuPresses, kSessionMenuCloseFrame);
}

// The match session's menu page's further entries, on the exhibition
// road's session: START opens the page, DOWN and A take its second entry
// (the fight's operation closed and the fighters placed again); the page
// comes back on that entry once they are placed, and DOWN and A take its
// third (the record values stored and the fighters placed again); once the
// page is back again, DOWN (round to the first entry) and A end the session.
inline constexpr int kSessionEntriesGap = kSessionMenuGap;
inline constexpr int kSessionEntriesPlaced = 2 * kSessionMenuGap;  // the page is back by then
inline constexpr int kSessionEntriesFirst = kExhibitionCloseFrame;
inline constexpr int kSessionEntriesSecond =
    kSessionEntriesFirst + 2 * kSessionEntriesGap + kSessionEntriesPlaced;
inline constexpr int kSessionEntriesLast = kSessionEntriesSecond + kSessionEntriesGap + kSessionEntriesPlaced;
inline constexpr ScriptPress kSessionEntriesPresses[] = {
    {kSessionEntriesFirst, "START"},
    {kSessionEntriesFirst + kSessionEntriesGap, "DOWN"},
    {kSessionEntriesFirst + 2 * kSessionEntriesGap, "A"},  // the second entry
    {kSessionEntriesSecond, "DOWN"},
    {kSessionEntriesSecond + kSessionEntriesGap, "A"},  // the third entry
    {kSessionEntriesLast, "DOWN"},
    {kSessionEntriesLast + kSessionEntriesGap, "A"}};  // the first entry
inline constexpr int kSessionEntriesCloseFrame = kSessionEntriesLast + 3 * kSessionEntriesGap;
inline std::string SessionMenuEntriesRoad() {
  return SessionPressesRoad(kSessionEntriesPresses, kSessionEntriesCloseFrame);
}

// The mode menu's settings row opens the four-item menu, whose last item
// is the system page: the cursor down over its three items and round to
// the first, the option of its last item turned off and on again, then B
// back to the four-item menu; A opens the page again, the cursor goes down
// to its last item, whose option is turned off, and A there closes the page
// with it; B then leaves the four-item menu for the mode menu.
inline constexpr int kSystemPageStep = 50;        // the menus answer a press within this
inline constexpr int kSystemPageOpen = 300;       // a menu or page has faded in by then
inline constexpr int kSystemPageSettingsRow = 5;  // the mode menu's row of the four-item menu
inline constexpr int kSystemPageItem = 3;         // the four-item menu's item of the system page
inline constexpr int kSystemPageFirstPress = kMatchPresses[0].frame;
inline constexpr int kSystemPageMenuFrame =
    kSystemPageFirstPress + (kSystemPageSettingsRow + 1) * kSystemPageStep;  // the settings row taken
inline constexpr int kSystemPagePageFrame =
    kSystemPageMenuFrame + kSystemPageOpen + kSystemPageItem * kSystemPageStep;  // the system page taken
inline constexpr int kSystemPageBackFrame = kSystemPagePageFrame + kSystemPageOpen + 6 * kSystemPageStep;
inline constexpr int kSystemPageAgainFrame = kSystemPageBackFrame + kSystemPageOpen;  // opened again
inline constexpr int kSystemPageChooseFrame = kSystemPageAgainFrame + kSystemPageOpen + 4 * kSystemPageStep;
inline constexpr int kSystemPageLeaveFrame = kSystemPageChooseFrame + kSystemPageOpen;
inline constexpr int kSystemPageCloseFrame = kSystemPageLeaveFrame + 2 * kSystemPageOpen;
inline std::string SystemPageRoad() {
  std::string script = NamedPlayerRoad();
  const auto press = [&](int at, const char* button) {
    const ScriptPress one[] = {{at, button}};
    AppendPresses(&script, one);
  };
  const auto presses = [&](int from, std::initializer_list<const char*> buttons) {
    for (const char* button : buttons) {
      press(from, button);
      from += kSystemPageStep;
    }
  };
  int frame = kSystemPageFirstPress;
  for (int row = 0; row < kSystemPageSettingsRow; ++row, frame += kSystemPageStep) press(frame, "DOWN");
  press(kSystemPageMenuFrame, "A");
  frame = kSystemPageMenuFrame + kSystemPageOpen;
  for (int item = 0; item < kSystemPageItem; ++item, frame += kSystemPageStep) press(frame, "DOWN");
  press(kSystemPagePageFrame, "A");
  presses(kSystemPagePageFrame + kSystemPageOpen, {"DOWN", "DOWN", "RIGHT", "LEFT", "DOWN"});
  press(kSystemPageBackFrame, "B");
  press(kSystemPageAgainFrame, "A");
  presses(kSystemPageAgainFrame + kSystemPageOpen, {"DOWN", "DOWN", "RIGHT"});
  press(kSystemPageChooseFrame, "A");
  press(kSystemPageLeaveFrame, "B");
  AppendClose(&script, kSystemPageCloseFrame);
  return script;
}

// The mode menu's first row, the category menu's records list (its seventh
// row): the two-player record screen, where the player takes a fighter and
// the player's guest the other; A every kMatchPressEvery frames confirms
// the screen, goes through the match and its end screens and takes the
// results' first choice, which on the records list gives no reward and
// starts the match's scene again; closed in the new fight.
inline constexpr ScriptPress kRecordsListPresses[] = {
    {3330, "A"}, {3430, "DOWN"}, {3480, "DOWN"}, {3530, "DOWN"}, {3580, "DOWN"}, {3630, "DOWN"}, {3680, "A"}};
inline constexpr int kRecordsListFirstA = 3930;
inline constexpr int kRecordsListLastA =
    11900 + kBreakChoiceRoadShift;  // the results' choice is taken by then
inline constexpr int kRecordsListCloseFrame = 12300 + kBreakChoiceRoadShift;
inline std::string RecordsListRematchRoad() {
  std::string script = NamedPlayerRoad();
  AppendPresses(&script, kRecordsListPresses);
  AppendRepeatedA(&script, kRecordsListFirstA, kRecordsListLastA, kMatchPressEvery);
  AppendClose(&script, kRecordsListCloseFrame);
  return script;
}

// Two matches on two stages: the whole match against the computer (its
// record screen, of one player, takes the first stage it offers), then from
// the mode menu the records list's two-player record screen, where the
// player's X moves the option from the first row to the next stage that may
// be chosen before the fighters are taken; its match and
// the rematch are played as on the records-list road.
inline constexpr int kStageChoiceFrame = 3850;
inline constexpr int kStageChoiceCloseFrame = kRecordsListCloseFrame + kSecondMatchShift;
inline std::string StageChoiceScript() {
  std::string script = NamedPlayerRoad();
  AppendPresses(&script, kMatchPresses);
  AppendMatchPresses(&script);
  AppendPresses(&script, kRecordsListPresses, kSecondMatchShift);
  const int choice = kStageChoiceFrame + kSecondMatchShift;
  script += std::to_string(choice) + " 0 X\n" + std::to_string(choice + kPressHoldFrames) + " 0\n";
  AppendRepeatedA(&script, kRecordsListFirstA + kSecondMatchShift, kRecordsListLastA + kSecondMatchShift,
                  kMatchPressEvery);
  AppendClose(&script, kStageChoiceCloseFrame);
  return script;
}

// A package's download finishes during the start-up (the sample's arriving
// package, at the content enumeration kContentArrivalScan): the rescans
// after it load its content pack and show the loading indicator before the
// load, so the first start's question opens later than on the other roads;
// its boxes are answered as each opens, and the road closes
// kContentArrivalCloseAfter frames after the second, once the front end
// has come.
inline constexpr int kContentArrivalScan = 2;
inline constexpr int kContentArrivalCloseAfter = 300;
inline std::string ContentArrivalRoad() {
  std::string script;
  AppendTitlePresses(&script);
  AppendFirstStartBoxPresses(&script);
  AppendCloseAfterWait(&script, kContentArrivalCloseAfter);
  return script;
}

// The profile menu's move lists (presses shifted by kStartingSetShift):
// after the starting set's purchase, out of the new player's screens to the
// slot menu and its profile menu; its walk-in row (the walk-in list, panel
// kind 20): the list's second move taken; its stance row (kind 21): the
// first move taken; both menus left, which saves the player.
inline constexpr ScriptPress kMoveListPresses[] = {
    {1500, "B"},    {1600, "B"}, {1700, "B"},                  // the new player's screens
    {1900, "UP"},   {1950, "A"},                               // the profile menu
    {2050, "DOWN"}, {2100, "A"}, {2200, "DOWN"}, {2250, "A"},  // the second walk-in
    {2350, "DOWN"}, {2400, "A"}, {2500, "A"},                  // the first stance
    {2600, "B"},    {2700, "B"}};                              // saved
inline constexpr int kMoveListSaved = 2700 + kStartingSetShift + kNamingSaveFrames;
inline constexpr int kMoveListCloseFrame = kMoveListSaved + 300;
inline std::string MoveListRoad() { return BoughtSetRoadScript(kMoveListPresses, kMoveListCloseFrame); }

// The relaunch join: the host takes a session of its own and waits in its
// lobby, its record locked in; the other console is started only once the
// host's session exists and the host has run kRelaunchGuestFromHostFrame
// frames, with launch data of the online kind naming that session (a
// relaunch into an accepted invitation). Its mode menu's online choice then
// opens the online menu at its join screen, which looks the session up and
// joins it; A chooses and locks its record in the lobby, Y in the fight,
// and from the bell A every 40 frames, then A and B, take it through the end
// screens to the entry search's menu. Its fight begins sooner after its
// start than on the pair roads (no search waits for the host's session). Its frames count from its own
// start, the host's from the host's: the host's fight comes the later
// console's road later than on the pair roads, by as much as the two
// consoles' paces differ, so the host presses A every 40 frames from its
// lobby (where its record is locked in and A changes nothing) through the
// fight, the end screens and on the entry search it comes back to.
inline constexpr int kRelaunchGuestFromHostFrame = 4900;
inline constexpr ScriptPress kRelaunchGuestPresses[] = {
    {4230, "A"}, {4530, "A"}, {4830, "A"}, {5130, "A"}, {7030, "Y"}};
inline constexpr int kRelaunchGuestFirstA = 9330;
inline constexpr int kRelaunchGuestLastA = 10530;
inline constexpr ScriptPress kRelaunchGuestSettlePresses[] = {{11130, "A"}, {11530, "B"}};
inline constexpr int kRelaunchGuestCloseFrame = 13630;
inline constexpr int kRelaunchHostFirstA = 9500;
inline constexpr int kRelaunchHostLastA = 21000;
inline constexpr int kRelaunchHostCloseFrame = 24000;
inline std::string RelaunchJoinHostScript() {
  return OnlineConsoleRoad(kPairOwnSessionPresses, kRelaunchHostCloseFrame, kRelaunchHostFirstA,
                           kRelaunchHostLastA, kPairAfterMatchEvery);
}
inline std::string RelaunchJoinGuestScript() {
  std::string script = NamedPlayerRoad();
  AppendPresses(&script, kOnlineChoicePresses);
  AppendPresses(&script, kRelaunchGuestPresses);
  AppendRepeatedA(&script, kRelaunchGuestFirstA, kRelaunchGuestLastA, kPairAfterMatchEvery);
  AppendPresses(&script, kRelaunchGuestSettlePresses);
  AppendClose(&script, kRelaunchGuestCloseFrame);
  return script;
}

// The fighters' click move: the road to the match scene; from the
// fight's start the player walks at the computer's fighter (the stick to
// the right) and, once there, presses the left stick's click (the click move,
// which no other road presses) at each of kClickMovePresses, walking on
// between them; closed at kClickMoveCloseFrame.
inline constexpr int kClickMovePresses[] = {4600, 4800};
inline constexpr int kClickMoveCloseFrame = 5000;
inline std::string ClickMoveRoad() {
  std::string script = NamedPlayerRoad();
  AppendPresses(&script, kMatchPresses);
  script += std::to_string(kBlowsFirst) + " 0 LX=24000\n";
  for (int f : kClickMovePresses)
    script += std::to_string(f) + " 0 LS LX=24000\n" + std::to_string(f + kPressHoldFrames) + " 0 LX=24000\n";
  AppendClose(&script, kClickMoveCloseFrame);
  return script;
}

// The hub's second item, the first catalogue list (panel kind 29), on the
// hub road's way in: the cursor down twice, the sort changed twice (X),
// then B back to the hub. kCatalogueListPanelFrames names the frame each
// panel opens on.
inline constexpr ScriptPress kCatalogueListPresses[] = {{1900, "DOWN"}, {1950, "A"},     // the catalogue list
                                                        {2100, "DOWN"}, {2200, "DOWN"},  // the cursor
                                                        {2300, "X"},    {2400, "X"},     // the sort
                                                        {2550, "B"}};                    // the hub again
inline constexpr SetBHubPanel kCatalogueListPanelFrames[] = {{27, 1768}, {29, 1968}, {27, 2568}};
inline constexpr int kCatalogueListCloseFrame = 2800;
// The hub road up to the hub's opening (its fourth press).
inline std::string SetBHubOpeningScript() {
  std::string script;
  AppendTitlePresses(&script);
  AppendFirstStartBoxPresses(&script);
  for (int i = 0; i < 4; ++i)
    script += std::to_string(kSetBHubPresses[i].frame) + " 0 " + kSetBHubPresses[i].button + "\n" +
              std::to_string(kSetBHubPresses[i].frame + kPressHoldFrames) + " 0\n";
  return script;
}
inline std::string CatalogueListScript() {
  std::string script = SetBHubOpeningScript();
  AppendPresses(&script, kCatalogueListPresses);
  AppendClose(&script, kCatalogueListCloseFrame);
  return script;
}

// The title's START from a second controller that no profile is signed in
// on: the title opens the console's sign-in screen for it, nobody signs in
// there, and the title's notice says so; A on the first controller closes
// the notice, and its START (through the usual window, later) starts the
// game as far as the first start's question. Pad 1 presses START every
// few frames from the usual window's start until the notice is up.
inline constexpr int kSignInPadPressLast = 872;
inline constexpr int kSignInNoticeAnswer = 950;
inline constexpr int kSignInTitlePressFirst = 1100;
inline constexpr int kSignInTitlePressLast = 1400;
inline constexpr int kSignInCloseFrame = 1500;
inline std::string TitleSignInScript() {
  std::string script;
  for (int f = kTitlePressFirst; f <= kSignInPadPressLast; f += kTitlePressEvery)
    script += std::to_string(f) + " 1 START\n" + std::to_string(f + 2) + " 1\n";
  const ScriptPress answer[] = {{kSignInNoticeAnswer, "A"}};
  AppendPresses(&script, answer);
  for (int f = kSignInTitlePressFirst; f <= kSignInTitlePressLast; f += kTitlePressEvery)
    script += std::to_string(f) + " 0 START\n" + std::to_string(f + 2) + " 0\n";
  AppendClose(&script, kSignInCloseFrame);
  return script;
}

// The online menu of a player whose online account may not play online
// (the multiplayer privilege denied): its first two choices are locked, so
// A on the first shows the notice instead and the menu is idle again once
// it has gone; the same on the second; then B back to the front end.
inline constexpr ScriptPress kLockedChoicePresses[] = {{3780, "A"}, {4150, "DOWN"}, {4200, "A"}, {4600, "B"}};
inline constexpr int kLockedChoiceCloseFrame = 4900;
inline std::string LockedOnlineChoicesScript() {
  std::string script = NamedPlayerRoad();
  AppendPresses(&script, kOnlineChoicePresses);
  AppendPresses(&script, kLockedChoicePresses);
  AppendClose(&script, kLockedChoiceCloseFrame);
  return script;
}

// The fighters' pad moves: the click move's road, with a press of each
// D-pad direction (its command 45 to 48) in place of the clicks, walking on
// between them: up and down throw the punch, right and left the kick; then
// A twice with the stick still tilted, the stance command's move (action
// kSampleCommandAction) each time; closed at kPadMovesCloseFrame.
inline constexpr ScriptPress kPadMovePresses[] = {{4600, "UP"},   {4800, "RIGHT"}, {5000, "DOWN"},
                                                  {5200, "LEFT"}, {5400, "A"},     {5600, "A"}};
inline constexpr int kPadMovesCloseFrame = 5800;
inline std::string PadMovesRoad() {
  std::string script = NamedPlayerRoad();
  AppendPresses(&script, kMatchPresses);
  script += std::to_string(kBlowsFirst) + " 0 LX=24000\n";
  for (const ScriptPress& p : kPadMovePresses)
    script += std::to_string(p.frame) + " 0 " + p.button + " LX=24000\n" +
              std::to_string(p.frame + kPressHoldFrames) + " 0 LX=24000\n";
  AppendClose(&script, kPadMovesCloseFrame);
  return script;
}

// The profile's item editing (presses shifted by kStartingSetShift): after
// the starting set's purchase, out of the new player's screens to the slot
// menu, its fifth row (the list of the skin's place, panel kind 4) and A on
// its item, which puts it on the fighter; the owned item menu's edit row
// (kind 9 to the edit mode menu, kind 15, the item having one part); its
// second row, the part's entry list (kind 18), which puts its first entry
// on the part, then its second after the cursor's move (each repaints the
// fighter's skin: the first has no layer, the second one); A on it, the
// colour editor (kind 17): its preset row opened, the next preset taken,
// its saved colours' row opened and left, its reset row; then B back
// through the panels to the list. kEditItemPanels names the frame each
// panel opens on (shifted).
inline constexpr ScriptPress kEditItemPresses[] = {
    {1500, "B"},    {1600, "B"},     {1700, "B"},                                   // the slot menu
    {1945, "DOWN"}, {1995, "DOWN"},  {2045, "DOWN"},  {2095, "DOWN"}, {2145, "A"},  // the skin's list
    {2295, "A"},    {2495, "A"},                                                    // kinds 9 and 15
    {2645, "DOWN"}, {2695, "A"},     {2795, "DOWN"},  {2895, "A"},                  // kinds 18 and 17
    {3045, "A"},    {3095, "RIGHT"}, {3145, "A"},                                   // a preset taken
    {3195, "DOWN"}, {3245, "A"},     {3295, "RIGHT"}, {3345, "B"},                  // the saved colours
    {3395, "DOWN"}, {3445, "DOWN"},  {3495, "DOWN"},  {3545, "DOWN"}, {3595, "DOWN"},
    {3645, "DOWN"}, {3695, "A"},                                     // reset
    {3795, "B"},    {3945, "B"},     {4045, "B"},     {4145, "B"}};  // back to the list
struct EditItemPanel {
  int kind;
  int frame;
};
inline constexpr EditItemPanel kEditItemPanels[] = {
    {4, 2163}, {9, 2313}, {15, 2513}, {18, 2713}, {17, 2913}, {18, 3813}, {15, 3963}, {9, 4063}, {4, 4163}};
inline constexpr int kEditItemCloseFrame = 4500 + kStartingSetShift;
inline std::string EditItemRoad() { return BoughtSetRoadScript(kEditItemPresses, kEditItemCloseFrame); }

// The relaunch join whose session look-up fails: started, as the relaunch
// join's later console is, into a session its launch data names, its online
// choice opens the join screen, whose look-up the session service refuses;
// the join screen's notice shows for its five seconds and the screen leaves
// to the online menu, where the console stays until kLookUpFailedCloseFrame.
inline constexpr int kLookUpFailedCloseFrame = 4200;
inline std::string RelaunchLookUpFailedScript() { return OnlineChoiceScript(kLookUpFailedCloseFrame); }

// The joining console that leaves the lobby without a record: it starts its
// search once the host's session surely exists, so the first search lists it
// and the next A joins; in the lobby, while its record is still to choose,
// RT opens the card of the host's player, which closes again; then B backs
// out of the record screen, the lobby asks whether to leave the session and
// LEFT, A answers yes (the question starts on no): the lobby puts the session's fighter back in actor slot 0
// and goes back. The host, its record locked in, closes
// kPairHostAfterGuest frames after this console.
inline constexpr ScriptPress kPairLobbyLeaveGuestPresses[] = {
    {5430, "A"}, {5730, "A"}, {6230, "RT=255"}, {6530, "RIGHT"}, {6830, "B"}, {7030, "LEFT"}, {7130, "A"}};
inline constexpr int kPairLobbyLeaveCloseFrame = 8030;
inline std::string LobbyLeaveGuestScript() {
  return OnlineConsoleRoad(kPairLobbyLeaveGuestPresses, kPairLobbyLeaveCloseFrame);
}
inline std::string LobbyLeaveHostScript() {
  return OnlineConsoleRoad(kPairOwnSessionPresses, kPairLobbyLeaveCloseFrame + kPairHostAfterGuest);
}

// The trading-blows match with a settle in its fight: after the blows and
// the walk back the whole match's presses go on until kSettleWalkFrame,
// where the player walks in (the stick to the right) for kSettleWalkFrames
// and then lets the stick go as X takes the stance: the fighter settles out
// of its walk, an event the sample scores, so its gauge panel shows the
// score as a notice. It walks back as long, and the match's presses go on
// from kSettleResume; the bout still goes to the judges' cards.
inline constexpr int kSettleWalkFrame = kBlowsResume + 670;
inline constexpr int kSettleWalkFrames = 30;
inline constexpr int kSettleResume = kBlowsResume + 23 * kMatchPressEvery;
inline std::string SettleNoticeScript() {
  std::string script = NamedPlayerRoad();
  AppendPresses(&script, kMatchPresses);
  AppendBlowsAndWalkBack(&script);
  AppendRepeatedA(&script, kBlowsResume, kSettleWalkFrame - kMatchPressEvery, kMatchPressEvery);
  const int settle = kSettleWalkFrame + kSettleWalkFrames;
  const int back = settle + kPressHoldFrames;
  script += std::to_string(kSettleWalkFrame) + " 0 LX=24000\n" + std::to_string(settle) + " 0 X\n" +
            std::to_string(back) + " 0 LX=-24000\n" + std::to_string(back + kSettleWalkFrames) + " 0\n";
  AppendRepeatedA(&script, kSettleResume, kWholeMatchLastPress, kMatchPressEvery);
  AppendClose(&script, kWholeMatchCloseFrame);
  return script;
}

// The list-pick pair's joining console, which looks at the listed host's
// card before it picks the row. Its A presses are the list pick's, every
// 300 frames; whichever of them starts the search that lists the host's
// session (the host creates it at about the same frame as the joining
// console's second search, so it can be the first, second, third or a
// later search), the list is up from a few frames after that A to the next
// one. So an X follows each A that can start that search, 150 frames later,
// halfway to the next A: exactly one of them lands on the list and opens
// the host's player card, a system screen that closes again before the
// pick's A. The others land where X does nothing: the search's question,
// the summary card, the join's status and the lobby before its countdown
// runs out.
inline constexpr ScriptPress kPairCardGuestPresses[] = {
    {4180, "DOWN"}, {4230, "A"}, {4380, "X"}, {4530, "A"}, {4680, "X"}, {4830, "A"}, {4980, "X"}, {5130, "A"},
    {5280, "X"},    {5430, "A"}, {5580, "X"}, {5730, "A"}, {6030, "A"}, {6330, "A"}, {6630, "A"}};
inline std::string PlayerCardGuestScript() {
  return OnlineConsoleRoad(kPairCardGuestPresses, kPairListPickCloseFrame);
}

// The joining console that stays in the lobby after a back-out: as on the
// leave road it joins and B backs out of the record screen while its record
// is still to choose, but A answers the lobby's question with no (where it
// starts); the lobby is back on the record's choice, and the next B backs
// out again and LEFT, A answers yes: the session is left as on the leave
// road. The host closes kPairHostAfterGuest frames after this console.
inline constexpr ScriptPress kPairLobbyStayGuestPresses[] = {
    {5430, "A"}, {5730, "A"}, {6830, "B"}, {7030, "A"}, {7430, "B"}, {7630, "LEFT"}, {7730, "A"}};
inline constexpr int kPairLobbyStayCloseFrame = 8630;
inline std::string LobbyStayGuestScript() {
  return OnlineConsoleRoad(kPairLobbyStayGuestPresses, kPairLobbyStayCloseFrame);
}
inline std::string LobbyStayHostScript() {
  return OnlineConsoleRoad(kPairOwnSessionPresses, kPairLobbyStayCloseFrame + kPairHostAfterGuest);
}

// The host's way out of its lobby: the host's own session, its record
// locked in; once the other console has joined (its best session, without
// choosing a record), B gives the host's record back and the next B backs
// out of the record screen: the lobby asks whether to leave and close the
// session, and LEFT, A answer yes. The joining console closes first, the
// host kPairHostAfterGuest frames later.
inline constexpr ScriptPress kPairHostLeavesHostPresses[] = {{4130, "DOWN"}, {4180, "DOWN"}, {4230, "A"},
                                                             {4530, "A"},    {4730, "A"},    {6530, "B"},
                                                             {6830, "B"},    {7030, "LEFT"}, {7130, "A"}};
inline constexpr ScriptPress kPairHostLeavesGuestPresses[] = {{5430, "A"}, {5730, "A"}};
inline constexpr int kPairHostLeavesCloseFrame = 8630;
inline std::string HostLeavesHostScript() {
  return OnlineConsoleRoad(kPairHostLeavesHostPresses, kPairHostLeavesCloseFrame + kPairHostAfterGuest);
}
inline std::string HostLeavesGuestScript() {
  return OnlineConsoleRoad(kPairHostLeavesGuestPresses, kPairHostLeavesCloseFrame);
}

// The host whose session create the session service refuses: the entry
// search's third item opens the record selection, whose A locks the
// player's record in and creates the session; the create's notice shows and
// the record selection goes back to the entry search, where the console
// stays until kCreateRefusedCloseFrame.
inline constexpr ScriptPress kCreateRefusedPresses[] = {
    {4130, "DOWN"}, {4180, "DOWN"}, {4230, "A"}, {4530, "A"}};
inline constexpr int kCreateRefusedCloseFrame = 5400;
inline std::string CreateRefusedScript() {
  return OnlineConsoleRoad(kCreateRefusedPresses, kCreateRefusedCloseFrame);
}

// The console whose session search the session service refuses: the entry
// search's first item (the best session) starts the search; its notice
// shows and the entry search goes back to the online menu, where the
// console stays until kSearchRefusedCloseFrame.
inline constexpr ScriptPress kSearchRefusedPresses[] = {{4230, "A"}};
inline constexpr int kSearchRefusedCloseFrame = 5000;
inline std::string SearchRefusedScript() {
  return OnlineConsoleRoad(kSearchRefusedPresses, kSearchRefusedCloseFrame);
}

// The menu hub's gallery, straight from the hub's opening on the hub
// road's way in: the cursor down to the hub's ninth item and A; the
// gallery stays open until kSetBGalleryBackFrame, then B goes back to the
// hub. kSetBGalleryPanelFrames names the frame each panel opens on.
inline constexpr int kSetBGalleryBackFrame = 2500;
inline constexpr ScriptPress kSetBGalleryPresses[] = {
    {1900, "DOWN"}, {1920, "DOWN"}, {1940, "DOWN"}, {1960, "DOWN"}, {1980, "DOWN"},
    {2000, "DOWN"}, {2020, "DOWN"}, {2040, "DOWN"}, {2100, "A"},    {kSetBGalleryBackFrame, "B"}};
inline constexpr SetBHubPanel kSetBGalleryPanelFrames[] = {{27, 1768}, {40, 2118}, {27, 2518}};
inline constexpr int kSetBGalleryCloseFrame = 2700;
inline std::string SetBGalleryScript() {
  std::string script = SetBHubOpeningScript();
  AppendPresses(&script, kSetBGalleryPresses);
  AppendClose(&script, kSetBGalleryCloseFrame);
  return script;
}

// The computer's answer to the stance command taken with the stick held
// down: the road to the match scene; in the fight the player holds the
// stick down and takes the stance command with A (the command's bank of
// that quarter, which no other road's player takes) at each of
// kStanceAnswerPresses, the stick at rest between them, so the computer's
// fighter answers each time with its second routine's steps (the first as
// the fight begins, while it still walks in from its starting place);
// closed at kStanceAnswerCloseFrame.
inline constexpr int kStanceAnswerPresses[] = {4390, 5400, 6200};
inline constexpr int kStanceAnswerBackFrames = 30;
inline constexpr int kStanceAnswerCloseFrame = 7000;
inline std::string StanceAnswerRoad() {
  std::string script = NamedPlayerRoad();
  AppendPresses(&script, kMatchPresses);
  for (int f : kStanceAnswerPresses) {
    const int a = f + kStanceAnswerBackFrames;
    script += std::to_string(f) + " 0 LY=-24000\n" + std::to_string(a) + " 0 A LY=-24000\n" +
              std::to_string(a + kPressHoldFrames) + " 0\n";
  }
  AppendClose(&script, kStanceAnswerCloseFrame);
  return script;
}

// The locked goods: from the new player's starting set's shop, B to the
// shop's category menu and A on its first row (the trunks' shop, panel
// kind 3, whose last two items are locked); the cursor down to the first
// locked item and A: the requirements dialog, closed with A; the second
// locked item and its dialog the same; then out of set B and the
// profile's slot menu's profile menu opened and both left, which saves
// the player under the default name. kLockedShopPanelFrame is the frame
// the shop opens on; kLockedDialogPresses the two A's that open dialogs.
inline constexpr ScriptPress kLockedShopPresses[] = {
    {1500, "B"},    {1600, "A"},                                // the trunks' shop
    {1700, "DOWN"}, {1750, "DOWN"}, {1800, "A"}, {1900, "A"},   // the first locked item's dialog
    {2000, "DOWN"}, {2050, "A"},    {2150, "A"},                // the second's
    {2250, "B"},    {2350, "B"},    {2450, "B"},                // out of set B
    {2650, "UP"},   {2700, "A"},    {2800, "B"}, {2900, "B"}};  // saved
inline constexpr int kLockedShopPanelFrame = 1618;
inline constexpr int kLockedDialogPresses[] = {1800, 2050};
inline constexpr int kLockedShopSaved = 2900 + kNamingSaveFrames;
inline constexpr int kLockedShopCloseFrame = kLockedShopSaved + 300;
inline std::string LockedShopRoad() {
  std::string script;
  AppendTitlePresses(&script);
  AppendFirstStartBoxPresses(&script);
  AppendPresses(&script, kLockedShopPresses);
  AppendClose(&script, kLockedShopCloseFrame);
  return script;
}

// The locked goods again, on a loaded saved game whose player has what
// the first locked item needs (the sample's roads earn no levels: its
// test gives the save the level): the load's box, then the front end's
// notice of the newly unlocked item closed with A; the mode menu's records
// row, the record chooser's last row (the player's own screens of set B),
// its entry menu's shops and the trunks' shop (opening at
// kLockedBuyShopPanelFrame), the cursor down to the item, bought (LEFT,
// A) and the equip question answered no; out of set B, which saves the
// purchase, the record's profile (its first action; the presses from here
// on move by kSetBExitSaveFrames), the trunks' place's list, the item picked
// and equipped; back to the slot menu, its profile menu opened and both
// left, which saves the changed profile.
inline constexpr ScriptPress kLockedBuyPresses[] = {
    {1150, "A"},                  // the notice
    {1500, "DOWN"}, {1550, "A"},  // the record chooser
    {1850, "DOWN"}, {1900, "DOWN"}, {1950, "DOWN"}, {2000, "DOWN"}, {2050, "DOWN"},
    {2100, "DOWN"}, {2150, "DOWN"}, {2200, "A"},                                  // its last row: set B
    {2500, "A"},    {2600, "A"},    {2750, "A"},                                  // the trunks' shop
    {2850, "DOWN"}, {2900, "DOWN"}, {2950, "A"},    {3050, "LEFT"}, {3100, "A"},  // bought
    {3200, "A"},                                                                  // not equipped
    {3300, "B"},    {3400, "B"},    {3500, "B"},    {3600, "B"}};                 // out of set B, saved
// After set B's save (kSetBExitSaveFrames later than without it).
inline constexpr ScriptPress kLockedBuyProfilePresses[] = {
    {3970, "A"}, {4270, "A"},                                                          // the profile
    {4600, "A"}, {4768, "A"}, {4918, "DOWN"}, {4968, "A"},                             // equipped
    {5068, "B"}, {5168, "B"}, {5300, "UP"},   {5350, "A"}, {5450, "B"}, {5550, "B"}};  // saved
inline constexpr int kLockedBuyShopPanelFrame = 2768;
inline constexpr int kLockedBuySaved = 5550 + kSetBExitSaveFrames + kNamingSaveFrames;
inline constexpr int kLockedBuyCloseFrame = kLockedBuySaved + 300;
inline std::string LockedBuyRoad() {
  std::string script;
  AppendTitlePresses(&script);
  AppendLoadedBoxPress(&script);
  AppendPresses(&script, kLockedBuyPresses);
  AppendPresses(&script, kLockedBuyProfilePresses, kSetBExitSaveFrames);
  AppendClose(&script, kLockedBuyCloseFrame);
  return script;
}

// The other console of a pair road whose console meets a refused request
// on its own: it goes to the online menu's second choice and waits there,
// asking the session service for nothing of the refused kinds, until
// `closeFrame`.
inline std::string OnlineMenuWaitScript(int closeFrame) {
  std::string script = OnlineMenuRoad();
  AppendClose(&script, closeFrame);
  return script;
}

// Two consoles to one lobby: the host takes a session of its own and locks
// its record in; the joining console takes the best session, its A
// answering the search's question until the host's session is listed, then
// joining it and locking its record in. The joining console closes at
// kPairJoinCloseFrame (in the fight when the match starts), the host once
// that departure has been dealt with. The roads of a refused join (whose
// later presses search again and join) and of a refused member update run
// on them.
inline std::string PairLobbyHostScript() {
  return OnlineConsoleRoad(kPairOwnSessionPresses, kPairJoinCloseFrame + kPairHostAfterGuest);
}
inline std::string PairLobbyGuestScript() { return OnlineConsoleRoad(kPairJoinPresses, kPairJoinCloseFrame); }

// A match against the computer with an online identity: in the fight the
// pause menu opens and its leaderboard row is taken (offline the row
// before it is enabled, so three rows down); once the rows are in, B back
// to the menu and B again to the fight, which goes on to the close.
inline constexpr int kLeaderboardVisitPauseFrame = kFightBegunFrame;
inline constexpr int kLeaderboardVisitCloseFrame =
    LeaderboardOpenFrame(kLeaderboardVisitPauseFrame) + kLeaderboardLoadFrames + 4 * kPausePageStep;
inline std::string LeaderboardVisitScript() {
  std::string script = NamedPlayerRoad();
  AppendPresses(&script, kMatchPresses);
  AppendLeaderboardVisit(&script, kLeaderboardVisitPauseFrame, 3);
  AppendClose(&script, kLeaderboardVisitCloseFrame);
  return script;
}

// The stage's parts in the view: the title left alone into the automatic
// match, whose introduction shows the ring from its front (the hall's back
// wall behind the camera) and whose fight, from its start, from the
// fighters' side; the close comes a few seconds into the fight.
inline constexpr int kStagePartsViewCloseFrame = 3000;
inline std::string StagePartsViewScript() { return std::to_string(kStagePartsViewCloseFrame) + " close\n"; }

// The punch's follow-up: the road to the match scene; from the fight's
// start the player walks at the computer's fighter (the stick to the
// right) until kChainStandFrame and stands, the stick at rest; there each
// click of the right stick at kChainPunchClicks throws the punch and opens
// its 'CCBO' window (no other road clicks it). kChainUpAfter frames after
// the first click the D-pad's up (the CCBO command table's first pad
// condition) chains the punch anew; kChainStickAfter frames after the
// second the stick is tilted again, past the window's end, which hands
// the fighter back to its navigation. From kChainRunFrame the player runs
// at the other fighter (the stick fully tilted to the left, where the
// player's fighter faces in the camera's view once the computer's fighter
// has come in on it) holding X (stance command 51, which no fight of
// another road holds), and the third click, running ahead, opens the
// window of the stance's rows, which X held keeps open.
// Closed at kChainPunchCloseFrame.
inline constexpr int kChainStandFrame = 4590;
inline constexpr int kChainPunchClicks[] = {4600, 4800, 4900};
inline constexpr int kChainUpAfter = 6;
inline constexpr int kChainStickAfter = 24;
inline constexpr int kChainRunFrame = 4850;
inline constexpr int kChainPunchCloseFrame = 5000;
inline std::string ChainPunchRoad() {
  std::string script = NamedPlayerRoad();
  AppendPresses(&script, kMatchPresses);
  script += std::to_string(kBlowsFirst) + " 0 LX=24000\n" + std::to_string(kChainStandFrame) + " 0\n";
  const ScriptPress presses[] = {{kChainPunchClicks[0], "RS"},
                                 {kChainPunchClicks[0] + kChainUpAfter, "UP"},
                                 {kChainPunchClicks[1], "RS"}};
  AppendPresses(&script, presses);
  script += std::to_string(kChainPunchClicks[1] + kChainStickAfter) + " 0 LX=24000\n";
  const std::string run = " 0 X LX=-32767\n";
  script += std::to_string(kChainRunFrame) + run + std::to_string(kChainPunchClicks[2]) +
            " 0 X RS LX=-32767\n" + std::to_string(kChainPunchClicks[2] + kPressHoldFrames) + run;
  AppendClose(&script, kChainPunchCloseFrame);
  return script;
}

// The catalogue shop's second category: with an online identity, from the
// new player's starting set's shop, B to the shop's category menu, its
// seventh row's page and that page's second row (panel kind 14), which
// lists the sample's catalogue moves; then B back through the menu to the
// entry menu, out of set B, and the profile menu opened and left, which
// saves the player under the default name (with the moves' unlock flags).
inline constexpr ScriptPress kSecondCataloguePresses[] = {
    {1500, "B"},    {1600, "DOWN"}, {1620, "DOWN"}, {1640, "DOWN"},
    {1660, "DOWN"}, {1680, "DOWN"}, {1700, "DOWN"}, {1800, "A"},   // the catalogue page
    {1900, "DOWN"}, {1950, "A"},                                   // its second row's shop
    {2250, "B"},    {2450, "B"},    {2650, "B"},    {2850, "B"},   // out of set B
    {3050, "UP"},   {3100, "A"},    {3200, "B"},    {3300, "B"}};  // saved
inline constexpr int kSecondCatalogueSaved = 3300 + kNamingSaveFrames;
inline constexpr int kSecondCatalogueCloseFrame = kSecondCatalogueSaved + 300;
inline std::string SecondCatalogueRoad() {
  std::string script;
  AppendTitlePresses(&script);
  AppendFirstStartBoxPresses(&script);
  AppendPresses(&script, kSecondCataloguePresses);
  AppendClose(&script, kSecondCatalogueCloseFrame);
  return script;
}
// That road's save again, its player given the locked catalogue move's
// level (no sample road earns it): the load's box, then the front end's
// notice of the newly unlocked move closed with A where the locked goods'
// notice is.
inline constexpr int kCatalogueMoveNoticePress = kLockedBuyPresses[0].frame;
inline constexpr int kCatalogueMoveNoticeCloseFrame = kCatalogueMoveNoticePress + 300;
inline std::string CatalogueMoveNoticeRoad() {
  std::string script;
  AppendTitlePresses(&script);
  AppendLoadedBoxPress(&script);
  const ScriptPress presses[] = {{kCatalogueMoveNoticePress, "A"}};
  AppendPresses(&script, presses);
  AppendClose(&script, kCatalogueMoveNoticeCloseFrame);
  return script;
}

// The storage device pulled out during the fight: the console's hard drive
// (the only device, so no device is left for the saves) is removed at
// kStorageRemovedFrame, once the fight runs; the game puts its storage
// message over the fight until the close, kStorageRemovedCloseGap frames
// later.
inline constexpr int kStorageRemovedFrame = kFightBegunFrame;
inline constexpr int kStorageRemovedCloseGap = 300;
inline std::string StorageRemovedRoad() {
  std::string script = NamedPlayerRoadByFrame();
  AppendPresses(&script, kMatchPresses);
  script += std::to_string(kStorageRemovedFrame) + " storage off\n";
  AppendClose(&script, kStorageRemovedFrame + kStorageRemovedCloseGap);
  return script;
}

// The computer's hold, its answer to the stance command taken with the
// stick held up: the road to the match scene; in the fight the player
// holds the stick up and takes the stance command with A (the command's
// bank of that quarter, which no other road's player takes) at
// kStanceHoldPresses[0], so the computer's fighter holds its ground with
// its third routine's step, and then with the stick held down (the second
// routine's answer, which takes over) at kStanceHoldPresses[1], the stick at
// rest between them; closed at kStanceHoldCloseFrame.
inline constexpr int kStanceHoldPresses[] = {4600, 5200};
inline constexpr int kStanceHoldCloseFrame = 5800;
inline std::string StanceHoldRoad() {
  std::string script = NamedPlayerRoad();
  AppendPresses(&script, kMatchPresses);
  for (int k = 0; k < 2; ++k) {
    const int f = kStanceHoldPresses[k];
    const int a = f + kStanceAnswerBackFrames;
    const std::string stick = k == 0 ? " LY=24000" : " LY=-24000";
    script += std::to_string(f) + " 0" + stick + "\n" + std::to_string(a) + " 0 A" + stick + "\n" +
              std::to_string(a + kPressHoldFrames) + " 0\n";
  }
  AppendClose(&script, kStanceHoldCloseFrame);
  return script;
}

// The drop to the mat: the road to the match scene; in the fight the
// player holds the stick back (away from the other fighter) and takes the
// stance command with A at kGroundPress (the command's bank of that
// quarter, whose motion puts the fighter down and so starts its engagement
// with the other fighter); the stick at rest after it; closed at
// kGroundCloseFrame, well after the engagement is over.
inline constexpr int kGroundPress = 4600;
inline constexpr int kGroundCloseFrame = 5400;
inline std::string GroundEngagementRoad() {
  std::string script = NamedPlayerRoad();
  AppendPresses(&script, kMatchPresses);
  const int a = kGroundPress + kStanceAnswerBackFrames;
  script += std::to_string(kGroundPress) + " 0 LX=-24000\n" + std::to_string(a) + " 0 A LX=-24000\n" +
            std::to_string(a + kPressHoldFrames) + " 0\n";
  AppendClose(&script, kGroundCloseFrame);
  return script;
}

// The trigger move: the road to the match scene; from the fight's start
// the player walks at the computer's fighter (the stick to the right) and,
// once there, pulls the right trigger (the trigger move, which no other
// road pulls) at each of kTriggerMovePresses, walking on between them;
// closed at kTriggerMoveCloseFrame.
inline constexpr int kTriggerMovePresses[] = {4600, 4800};
inline constexpr int kTriggerMoveCloseFrame = 5000;
inline std::string TriggerMoveRoad() {
  std::string script = NamedPlayerRoad();
  AppendPresses(&script, kMatchPresses);
  script += std::to_string(kBlowsFirst) + " 0 LX=24000\n";
  for (int f : kTriggerMovePresses)
    script +=
        std::to_string(f) + " 0 RT=255 LX=24000\n" + std::to_string(f + kPressHoldFrames) + " 0 LX=24000\n";
  AppendClose(&script, kTriggerMoveCloseFrame);
  return script;
}

}  // namespace scripted_roads
