// The scripted player's further roads: the content arrival, the screen
// sets' menus, the lobby's two-console roads and the fight's moves.
#pragma once

#include <string>

#include "shell/tests/scripted_roads_online.h"

namespace scripted_roads {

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
  AppendTitlePresses(&script, kOnlineTitlePressAfter);
  AppendFirstStartBoxPresses(&script);
  AppendCloseAfterWait(&script, kContentArrivalCloseAfter);
  return script;
}

// The profile menu's move lists (frames from the new player's screens'
// opening again): after the starting set's purchase, out of the new player's screens to the
// slot menu and its profile menu; its walk-in row (the walk-in list, panel
// kind 20): the list's second move taken; its stance row (kind 21): the
// first move taken; both menus left, which saves the player.
inline constexpr ScriptPress kMoveListPresses[] = {
    {193, "B"},     {293, "B"},  {393, "B"},                 // the new player's screens
    {593, "UP"},    {643, "A"},                              // the profile menu
    {743, "DOWN"},  {793, "A"},  {893, "DOWN"}, {943, "A"},  // the second walk-in
    {1043, "DOWN"}, {1093, "A"}, {1193, "A"},                // the first stance
    {1293, "B"},    {1393, "B"}};                            // saved
inline std::string MoveListRoad() {
  std::string script = BoughtSetOpenRoad();
  AppendPressesAfterWait(&script, kMoveListPresses);
  AppendWait(&script, kModeMenuWait);
  AppendCloseAfterWait(&script, kCloseAfterSavedModeMenu);
  return script;
}

// The relaunch join: the host takes a session of its own and waits in its
// lobby, its record locked in; the other console is started only once the
// host's session exists and the host has run kRelaunchGuestFromHostFrame
// frames, with launch data of the online kind naming that session (a
// relaunch into an accepted invitation). Its mode menu's online choice
// (counted from the mode menu's wait, which such a start ends on
// kInvitedModeMenuWait) then opens the online menu at its join screen,
// which looks the session up and joins it; A chooses and locks its record
// in the lobby. That A waits for
// what the later console sees: it comes from kRelaunchGuestFirstA and again
// every kRelaunchGuestAEvery frames until its fight begins, however late a
// loaded machine's look-up (the session service's answer and the probe of
// the host) opens the lobby; unloaded, the fight begins before a fifth A,
// so the four A's fall where a player's would. From then on each
// console counts from its own fight's start ("wait fight"; the host's
// comes as much later than the other's as that console started later):
// the later console's Y, and from a little before the bell (thousands of
// frames late on a loaded machine) A every 40 frames on both through the
// end screens until the entry search opens; each closes on its menu.
inline constexpr int kRelaunchGuestFromHostFrame = 4900;
inline constexpr int kRelaunchGuestFirstA = 4230;
inline constexpr int kRelaunchGuestAEvery = 300;
// Frames from the fight's start, and the close's from the entry search's
// opening.
inline constexpr int kRelaunchFightYAfter = 1565;
inline constexpr int kRelaunchAfterFightFirstA = 3865;
inline constexpr int kRelaunchCloseAfterEntrySearch = 2000;
// The wait for the console's fight, then its presses from there (`y`: the
// fight's Y among them).
inline void AppendRelaunchFight(std::string* script, bool y) {
  *script += "wait fight\n";
  if (y)
    *script += "+" + std::to_string(kRelaunchFightYAfter) + " 0 Y\n+" +
               std::to_string(kRelaunchFightYAfter + kPressHoldFrames) + " 0\n";
  *script += "+" + std::to_string(kRelaunchAfterFightFirstA) + " 0 A every " +
             std::to_string(kPairAfterMatchEvery) + "\nwait event entry_search_opened\n+" +
             std::to_string(kRelaunchCloseAfterEntrySearch) + " close\n";
}
inline std::string RelaunchJoinHostScript() {
  std::string script = OnlineMenuRoad();
  AppendPresses(&script, kPairOwnSessionPresses);
  AppendRelaunchFight(&script, false);
  return script;
}
inline std::string RelaunchJoinGuestScript() {
  std::string script = OnlineNamedPlayerRoad();
  AppendPresses(&script, kOnlineChoicePresses);
  script +=
      std::to_string(kRelaunchGuestFirstA) + " 0 A every " + std::to_string(kRelaunchGuestAEvery) + "\n";
  AppendRelaunchFight(&script, true);
  return OnlineScreensWaited(script, kInvitedModeMenuWait);
}

// The road to the match scene, waiting for its fight: the fight's moves
// count their entries from the fight's start, whatever the front end and
// the introduction took before it.
inline std::string MatchFightRoad() {
  std::string script = NamedPlayerRoad();
  AppendMatchPressesByFrame(&script);
  AppendWait(&script, kFightWait);
  return script;
}
// Pad 0 in `state` (its buttons and sticks; empty: all let go) from
// `after` frames after the end of the script's last wait.
inline void AppendPadAfterWait(std::string* script, int after, const std::string& state = {}) {
  *script += "+" + std::to_string(after) + " 0" + (state.empty() ? "" : " " + state) + "\n";
}
// `press` held on pad 0 from `after` frames after the last wait's end,
// then `rest` (the stick still tilted, say) once its hold is over.
inline void AppendHeldAfterWait(std::string* script, int after, const std::string& press,
                                const std::string& rest = {}) {
  AppendPadAfterWait(script, after, press);
  AppendPadAfterWait(script, after + kPressHoldFrames, rest);
}
// The fight's start to where the moves' roads walk at the computer's
// fighter (the stick to the right), as the blows do.
inline constexpr int kWalkInAfterFight = 59;
inline constexpr char kWalkIn[] = "LX=24000";

// The fighters' click move: the road to the match scene; from the
// fight's start the player walks at the computer's fighter (the stick to
// the right) and, once there, presses the left stick's click (the click move,
// which no other road presses) at each of kClickMovePresses, walking on
// between them; closed kClickMoveCloseAfter frames into the fight.
inline constexpr int kClickMovePresses[] = {229, 429};  // from the fight's start
inline constexpr int kClickMoveCloseAfter = 629;
inline std::string ClickMoveRoad() {
  std::string script = MatchFightRoad();
  AppendPadAfterWait(&script, kWalkInAfterFight, kWalkIn);
  for (int f : kClickMovePresses) AppendHeldAfterWait(&script, f, std::string("LS ") + kWalkIn, kWalkIn);
  AppendCloseAfterWait(&script, kClickMoveCloseAfter);
  return script;
}

// A panel of a road's screen set: its kind and the frame it opens on,
// counted from the end of the wait the road's presses count from.
struct ScreenPanel {
  int kind;
  int after;
};

// The hub road's way in, with an online identity, up to the hub's opening
// (frames from the new player's screens' taking presses): out of the
// starting set's shop and its menu to the entry menu, and its second row.
inline constexpr ScriptPress kSetBHubOpeningPresses[] = {{104, "B"}, {204, "B"}, {304, "DOWN"}, {354, "A"}};
inline std::string SetBHubOpeningScript() {
  std::string script;
  AppendTitlePresses(&script, kOnlineTitlePressAfter);
  AppendFirstStartBoxPresses(&script);
  AppendWait(&script, kSetBWait);
  AppendPressesAfterWait(&script, kSetBHubOpeningPresses);
  return script;
}

// The hub's second item, the first catalogue list (panel kind 29), on the
// hub road's way in: the cursor down twice, the sort changed twice (X),
// then B back to the hub; the frames of its presses, its panels' openings
// (kCatalogueListPanels) and its close count from the new player's screens'
// taking presses.
inline constexpr ScriptPress kCatalogueListPresses[] = {{504, "DOWN"}, {554, "A"},     // the catalogue list
                                                        {704, "DOWN"}, {804, "DOWN"},  // the cursor
                                                        {904, "X"},    {1004, "X"},    // the sort
                                                        {1154, "B"}};                  // the hub again
inline constexpr ScreenPanel kCatalogueListPanels[] = {{27, 372}, {29, 572}, {27, 1172}};
inline constexpr int kCatalogueListCloseAfter = 1404;
inline std::string CatalogueListScript() {
  std::string script = SetBHubOpeningScript();
  AppendPressesAfterWait(&script, kCatalogueListPresses);
  AppendCloseAfterWait(&script, kCatalogueListCloseAfter);
  return script;
}

// The title's START from a second controller that no profile is signed in
// on (plugged in as it presses, kSignInPadPressAfter frames after the title
// waits for START): the title opens the console's sign-in screen for it,
// nobody signs in there, and the title's notice says so; A on the first
// controller closes the notice (from its taking presses), and its START,
// kSignInTitlePressAfter frames after the title waits again, starts the
// game as far as the first start's question, which closes the road
// kSignInCloseAfterQuestion frames after it opens.
inline constexpr int kSignInPadPressAfter = 6;
inline constexpr ScriptPress kSignInNoticeAnswer[] = {{48, "A"}};
inline constexpr int kSignInTitlePressAfter = 134;
inline constexpr int kSignInCloseAfterQuestion = 40;
inline std::string TitleSignInScript() {
  std::string script;
  AppendTitlePressAfterWait(&script, kSignInPadPressAfter, 1);
  AppendWait(&script, kRequestWait);
  AppendPressesAfterWait(&script, kSignInNoticeAnswer);
  AppendTitlePressAfterWait(&script, kSignInTitlePressAfter);
  AppendWait(&script, "wait box");
  AppendCloseAfterWait(&script, kSignInCloseAfterQuestion);
  return script;
}

// The online menu of a player whose online account may not play online
// (the multiplayer privilege denied): its first two choices are locked, so
// A on the first shows the notice instead and the menu is idle again once
// it has gone; the same on the second; then B back to the front end. The
// presses after each notice count from its taking presses
// (kLockedSecondChoicePresses after the first's, kLockedChoiceBackAfter
// and the close after the second's).
inline constexpr ScriptPress kLockedChoicePresses[] = {{3780, "A"}};
inline constexpr ScriptPress kLockedSecondChoicePresses[] = {{354, "DOWN"}, {404, "A"}};
inline constexpr ScriptPress kLockedChoiceBack[] = {{384, "B"}};
inline constexpr int kLockedChoiceCloseAfter = 684;
inline std::string LockedOnlineChoicesScript() {
  std::string script = OnlineNamedPlayerRoad();
  AppendPresses(&script, kOnlineChoicePresses);
  AppendPresses(&script, kLockedChoicePresses);
  AppendWait(&script, kRequestWait);
  AppendPressesAfterWait(&script, kLockedSecondChoicePresses);
  AppendWait(&script, kRequestWait);
  AppendPressesAfterWait(&script, kLockedChoiceBack);
  AppendCloseAfterWait(&script, kLockedChoiceCloseAfter);
  return script;
}

// The fighters' pad moves: the click move's road, with a press of each
// D-pad direction (its command 45 to 48) in place of the clicks, walking on
// between them: up and down throw the punch, right and left the kick; then
// A twice with the stick still tilted, the stance command's move (action
// kSampleCommandAction) each time; closed kPadMovesCloseAfter frames into
// the fight (the presses' frames count from its start too).
inline constexpr ScriptPress kPadMovePresses[] = {{229, "UP"},   {429, "RIGHT"}, {629, "DOWN"},
                                                  {829, "LEFT"}, {1029, "A"},    {1229, "A"}};
inline constexpr int kPadMovesCloseAfter = 1429;
inline std::string PadMovesRoad() {
  std::string script = MatchFightRoad();
  AppendPadAfterWait(&script, kWalkInAfterFight, kWalkIn);
  for (const ScriptPress& p : kPadMovePresses)
    AppendHeldAfterWait(&script, p.frame, std::string(p.button) + " " + kWalkIn, kWalkIn);
  AppendCloseAfterWait(&script, kPadMovesCloseAfter);
  return script;
}

// The profile's item editing (frames from the new player's screens'
// opening again): after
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
// panel opens on.
inline constexpr ScriptPress kEditItemPresses[] = {
    {193, "B"},     {293, "B"},      {393, "B"},                                   // the slot menu
    {638, "DOWN"},  {688, "DOWN"},   {738, "DOWN"},   {788, "DOWN"},  {838, "A"},  // the skin's list
    {988, "A"},     {1188, "A"},                                                   // kinds 9 and 15
    {1338, "DOWN"}, {1388, "A"},     {1488, "DOWN"},  {1588, "A"},                 // kinds 18 and 17
    {1738, "A"},    {1788, "RIGHT"}, {1838, "A"},                                  // a preset taken
    {1888, "DOWN"}, {1938, "A"},     {1988, "RIGHT"}, {2038, "B"},                 // the saved colours
    {2088, "DOWN"}, {2138, "DOWN"},  {2188, "DOWN"},  {2238, "DOWN"}, {2288, "DOWN"},
    {2338, "DOWN"}, {2388, "A"},                                     // reset
    {2488, "B"},    {2638, "B"},     {2738, "B"},     {2838, "B"}};  // back to the list
inline constexpr ScreenPanel kEditItemPanels[] = {{4, 856},   {9, 1006},  {15, 1206}, {18, 1406}, {17, 1606},
                                                  {18, 2506}, {15, 2656}, {9, 2756},  {4, 2856}};
inline constexpr int kEditItemCloseAfter = 3193;
inline std::string EditItemRoad() { return BoughtSetRoadScript(kEditItemPresses, kEditItemCloseAfter); }

// The part menu (frames from the new player's screens' opening again):
// after the starting set's purchase, out of the new player's screens to the
// slot menu, its first row (the list of sample_data::kSamplePartsItemSlot's
// place, panel kind 2) and A on its item, which puts it on the fighter; the
// owned item menu's edit row opens the part menu (kind 16, the item having
// two parts); the cursor's move to the second part and A on it, the edit
// mode menu (kind 15); B back to the part menu, B to the owned item menu
// and B to the list. kPartMenuPanels names the frame each panel opens on.
inline constexpr ScriptPress kPartMenuPresses[] = {
    {193, "B"},     {293, "B"},  {393, "B"},    // the slot menu
    {638, "A"},     {788, "A"},  {988, "A"},    // kinds 2, 9 and 16
    {1138, "DOWN"}, {1188, "A"},                // the second part: kind 15
    {1338, "B"},    {1488, "B"}, {1638, "B"}};  // back to the list
inline constexpr ScreenPanel kPartMenuPanels[] = {{2, 656},   {9, 806},  {16, 1006}, {15, 1206},
                                                  {16, 1356}, {9, 1506}, {2, 1656}};
inline constexpr int kPartMenuCloseAfter = 1993;
inline std::string PartMenuRoad() { return BoughtSetRoadScript(kPartMenuPresses, kPartMenuCloseAfter); }

// The item list of a place the fighter wears (list slot 8) and its item
// action dialog (frames from the new player's screens' opening again, then
// from the profile's screens'): after the starting
// set's purchase, set B's shop menu's sixth row, its sub-page's first row
// (the list slot's shop, panel kind 10), whose free item is bought again
// and not equipped; out of set B, which saves the trade, to the profile's
// slot menu (kListSlotItemProfilePresses), its sixth row and the sub-page's
// first row: the list (kind 11) holds the set's item and the one bought.
// A on the first (equipped) opens the dialog (kind 14) with both options
// refused, and B leaves it; the second is equipped; the first, now free,
// sold after the question, which takes the dialog back to the list; X
// through the list's three orders, B back to the slot menu.
inline constexpr ScriptPress kListSlotItemPresses[] = {
    {193, "B"},    {293, "DOWN"}, {343, "DOWN"}, {393, "DOWN"},
    {443, "DOWN"}, {493, "DOWN"}, {543, "A"},    {593, "A"},    // the list slot's shop
    {693, "A"},    {743, "LEFT"}, {793, "A"},    {893, "A"},    // bought, not equipped
    {993, "B"},    {1093, "B"},   {1193, "B"},   {1293, "B"}};  // out of set B, saved
inline constexpr ScriptPress kListSlotItemProfilePresses[] = {
    {122, "DOWN"}, {172, "DOWN"},  {222, "DOWN"}, {272, "DOWN"},
    {322, "DOWN"}, {372, "A"},     {422, "A"},  // the list
    {522, "A"},    {572, "DOWN"},  {622, "B"},  // refused
    {722, "DOWN"}, {772, "A"},     {872, "A"},  // equipped
    {972, "B"},    {1072, "UP"},   {1122, "A"},   {1222, "DOWN"},
    {1272, "A"},   {1322, "LEFT"}, {1372, "A"},                  // sold
    {1472, "X"},   {1522, "X"},    {1572, "X"},   {1622, "B"}};  // the orders
inline constexpr int kListSlotItemCloseAfter = 1959;
inline std::string ListSlotItemRoad() {
  std::string script = BoughtSetOpenRoad();
  AppendPressesAfterWait(&script, kListSlotItemPresses);
  AppendWait(&script, kSetAWait);
  AppendPressesAfterWait(&script, kListSlotItemProfilePresses);
  AppendCloseAfterWait(&script, kListSlotItemCloseAfter);
  return script;
}

// The relaunch join whose session look-up fails: started, as the relaunch
// join's later console is, into a session its launch data names, its online
// choice opens the join screen, whose look-up the session service refuses;
// the join screen's notice shows for its five seconds and the screen leaves
// to the online menu, which the console waits for and closes on
// kLookUpFailedCloseAfter frames after it takes presses, however late a
// loaded service's answer brings it back. Its presses before are by frame:
// its pair road counts them from the mode menu's wait (OnlineScreensWaited).
// The other console closes on kLookUpFailedCloseFrame by its own count.
inline constexpr char kOnlineMenuWait[] = "wait event online_menu_opened";
inline constexpr char kEntrySearchOpenedWait[] = "wait event entry_search_opened";
inline constexpr int kLookUpFailedCloseFrame = 4200;
inline constexpr int kLookUpFailedCloseAfter = 355;
// `script`, a road by frame, then `presses`, whose refused request takes
// the console back to a screen: the road waits for it (`wait`) and closes
// `closeAfter` frames after.
template <size_t N>
std::string ClosedBackOnRoad(std::string script, const ScriptPress (&presses)[N], const char* wait,
                             int closeAfter) {
  AppendPresses(&script, presses);
  AppendWait(&script, wait);
  AppendCloseAfterWait(&script, closeAfter);
  return script;
}
inline std::string RelaunchLookUpFailedScript() {
  return ClosedBackOnRoad(OnlineNamedPlayerRoad(), kOnlineChoicePresses, kOnlineMenuWait,
                          kLookUpFailedCloseAfter);
}

// A road by frame whose entry search's first A, at `firstSearch`, comes
// once the host's session surely stands, its search waiting for the
// listing all the same (a loaded host publishes later).
inline std::string LateSearchRoad(const std::string& script, int firstSearch) {
  return ListedSearchRoad(script, firstSearch, firstSearch + kPairFirstSearchListedAfter);
}

// The joining console that leaves the lobby without a record: it starts its
// search once the host's session surely exists, so the first search lists it
// and the next A joins; in the lobby, while its record is still to choose,
// RT opens the card of the host's player, which closes again; then B backs
// out of the record screen, the lobby asks whether to leave the session and
// LEFT, A answers yes (the question starts on no): the lobby puts the session's fighter back in actor slot 0
// and goes back to the entry search. The host, its record locked in,
// closes a while after its lobby shows this console's record gone
// (LobbyHostScript).
inline constexpr ScriptPress kPairLobbyLeaveGuestPresses[] = {
    {5430, "A"}, {5730, "A"}, {6230, "RT=255"}, {6530, "RIGHT"}, {6830, "B"}, {7030, "LEFT"}, {7130, "A"}};
inline constexpr int kPairLobbyLeaveCloseAfter = 792;
// A joining console's road from its late search (`presses`: the search's A
// first, its presses in the lobby from the third) out of the lobby: it
// closes `closeAfter` frames after its entry search opens again, however
// late a loaded broker lets it leave the session.
template <size_t N>
std::string LeavingLobbyGuestRoad(const ScriptPress (&presses)[N], int closeAfter) {
  std::string script = OnlineMenuRoad();
  AppendPresses(&script, presses);
  script = LateSearchRoad(LobbyRoad(script, presses[2].frame, kPairLateLobbyFrame), presses[0].frame);
  AppendWait(&script, kEntrySearchOpenedWait);
  AppendCloseAfterWait(&script, closeAfter);
  return script;
}
inline std::string LobbyLeaveGuestScript() {
  return LeavingLobbyGuestRoad(kPairLobbyLeaveGuestPresses, kPairLobbyLeaveCloseAfter);
}
// The host of a lobby road closes once its lobby shows the other console's
// record gone (it idles in its lobby and runs ahead of a loaded joining
// console, so a close by its own frames can come before the other has
// left), kPairHostAfterLobbyLeft frames later.
inline constexpr int kPairHostAfterLobbyLeft = 4400;
inline std::string LobbyHostScript() {
  std::string script = OnlineMenuRoad();
  AppendPresses(&script, kPairOwnSessionPresses);
  script = HostLobbyRoad(script);
  script += "wait event lobby_record_left\n";
  AppendCloseAfterWait(&script, kPairHostAfterLobbyLeft);
  return script;
}
inline std::string LobbyLeaveHostScript() { return LobbyHostScript(); }

// The trading-blows match with a settle in its fight: after the blows and
// the walk back the whole match's presses go on until kSettleWalkAfter
// (from the fight's start), where the player walks in (the stick to the
// right) for kSettleWalkFrames and then lets the stick go as X takes the
// stance: the fighter settles out of its walk, an event the sample scores,
// so its gauge panel shows the score as a notice. It walks back as long,
// and the match's presses go on from kSettleResumeAfter to the mode menu the
// front end comes back to; the bout still goes to the judges' cards.
inline constexpr int kSettleWalkAfter = kBlowsAfter + kBlowsResumeAfter + 670;
inline constexpr int kSettleWalkFrames = 30;
inline constexpr int kSettleResumeAfter = kBlowsAfter + kBlowsResumeAfter + 23 * kMatchPressEvery;
inline constexpr int kSettleCloseAfter = 213;
inline std::string SettleNoticeScript() {
  std::string script = NamedPlayerRoad();
  AppendMatchMenuPresses(&script);
  AppendWait(&script, kFightWait);
  AppendBlowsAndWalkBack(&script);
  for (int f = kBlowsAfter + kBlowsResumeAfter; f <= kSettleWalkAfter - kMatchPressEvery;
       f += kMatchPressEvery)
    script += "+" + std::to_string(f) + " 0 A\n+" + std::to_string(f + kPressHoldFrames) + " 0\n";
  const int settle = kSettleWalkAfter + kSettleWalkFrames;
  const int back = settle + kPressHoldFrames;
  script += "+" + std::to_string(kSettleWalkAfter) + " 0 LX=24000\n+" + std::to_string(settle) + " 0 X\n+" +
            std::to_string(back) + " 0 LX=-24000\n+" + std::to_string(back + kSettleWalkFrames) + " 0\n";
  AppendMatchPressesToModeMenu(&script, kSettleResumeAfter);
  AppendCloseAfterWait(&script, kSettleCloseAfter);
  return script;
}

// The list-pick pair's joining console, which looks at the listed host's
// card before it picks the row: its search waits for the host's session to
// be listed (whichever search lists it), and X on the list, halfway to the
// next A, opens the host's player card, a system screen that closes again
// before the pick's A.
inline constexpr ScriptPress kPairCardGuestPresses[] = {{4180, "DOWN"}, {4230, "A"}, {4980, "X"},
                                                        {5130, "A"},    {5430, "A"}, {5730, "A"},
                                                        {6030, "A"},    {6330, "A"}, {6630, "A"}};
inline std::string PlayerCardGuestScript() {
  return CloseAfterTheFight(
      ListedSearchRoad(LobbyRoad(OnlineConsoleRoad(kPairCardGuestPresses, kPairListPickCloseFrame),
                                 kPairCardGuestPresses[5].frame, kPairListPickLobbyFrame),
                       kPairCardGuestPresses[1].frame),
      kPairListPickCloseAfterFight);
}

// The joining console that stays in the lobby after a back-out: as on the
// leave road it joins and B backs out of the record screen while its record
// is still to choose, but A answers the lobby's question with no (where it
// starts); the lobby is back on the record's choice, and the next B backs
// out again and LEFT, A answers yes: the session is left as on the leave
// road, and each console closes as on it.
inline constexpr ScriptPress kPairLobbyStayGuestPresses[] = {
    {5430, "A"}, {5730, "A"}, {6830, "B"}, {7030, "A"}, {7430, "B"}, {7630, "LEFT"}, {7730, "A"}};
inline constexpr int kPairLobbyStayCloseAfter = 793;
inline std::string LobbyStayGuestScript() {
  return LeavingLobbyGuestRoad(kPairLobbyStayGuestPresses, kPairLobbyStayCloseAfter);
}
inline std::string LobbyStayHostScript() { return LobbyHostScript(); }

// The host's way out of its lobby: the host's own session, its record
// locked in; once the banner says the other console has joined (its best
// session, without choosing a record), B gives the host's record back and
// the next B backs out of the record screen: the lobby asks whether to
// leave and close the session, and LEFT, A answer yes. The host's presses
// from the B on count from the banner, which the road puts on
// kPairHostLeavesJoinedFrame. The joining console hears the host leave, and
// closes once its lobby has gone back to the entry search, counted from
// there (put on kPairHostLeavesGuestBackFrame); the host closes
// kPairHostAfterGuest frames after the joining console's close by the road.
inline constexpr ScriptPress kPairHostLeavesHostPresses[] = {{4130, "DOWN"}, {4180, "DOWN"}, {4230, "A"},
                                                             {4530, "A"},    {4730, "A"},    {6530, "B"},
                                                             {6830, "B"},    {7030, "LEFT"}, {7130, "A"}};
inline constexpr int kPairHostLeavesJoinedFrame = 6230;
inline constexpr ScriptPress kPairHostLeavesGuestPresses[] = {{5430, "A"}, {5730, "A"}};
inline constexpr int kPairHostLeavesGuestBackFrame = 8330;
inline constexpr int kPairHostLeavesCloseFrame = 8630;
inline std::string HostLeavesHostScript() {
  return HostLobbyRoad(WaitingRoad(
      OnlineConsoleRoad(kPairHostLeavesHostPresses, kPairHostLeavesCloseFrame + kPairHostAfterGuest),
      kPairHostLeavesHostPresses[5].frame, "member_joined", kPairHostLeavesJoinedFrame));
}
inline std::string HostLeavesGuestScript() {
  return LateSearchRoad(
      WaitingRoad(OnlineConsoleRoad(kPairHostLeavesGuestPresses, kPairHostLeavesCloseFrame),
                  kPairHostLeavesCloseFrame, "entry_search_opened", kPairHostLeavesGuestBackFrame),
      kPairHostLeavesGuestPresses[0].frame);
}

// The host whose session create the session service refuses: the entry
// search's third item opens the record selection, whose A locks the
// player's record in and creates the session; the create's notice shows and
// the record selection goes back to the entry search, where the console
// stays: it closes kCreateRefusedCloseAfter frames after that entry
// search's opening, however late a loaded broker refuses. The other console closes on
// kCreateRefusedCloseFrame by its own count: it answers nothing on the way.
inline constexpr ScriptPress kCreateRefusedPresses[] = {
    {4130, "DOWN"}, {4180, "DOWN"}, {4230, "A"}, {4530, "A"}};
inline constexpr int kCreateRefusedCloseFrame = 5400;
inline constexpr int kCreateRefusedCloseAfter = 445;
inline std::string CreateRefusedScript() {
  return ClosedBackOnRoad(OnlineMenuRoad(), kCreateRefusedPresses, kEntrySearchOpenedWait,
                          kCreateRefusedCloseAfter);
}

// The console whose session search the session service refuses: the entry
// search's first item (the best session) starts the search; its notice
// shows and the entry search goes back to the online menu; the console
// closes kSearchRefusedCloseAfter frames after that menu takes presses
// again. The other console closes on kSearchRefusedCloseFrame by its own
// count: it answers nothing on the way.
inline constexpr ScriptPress kSearchRefusedPresses[] = {{4230, "A"}};
inline constexpr int kSearchRefusedCloseFrame = 5000;
inline constexpr int kSearchRefusedCloseAfter = 388;
inline std::string SearchRefusedScript() {
  return ClosedBackOnRoad(OnlineMenuRoad(), kSearchRefusedPresses, kOnlineMenuWait, kSearchRefusedCloseAfter);
}

// The menu hub's gallery, straight from the hub's opening on the hub
// road's way in: the cursor down to the hub's ninth item and A; the
// gallery stays open until kSetBGalleryBackAfter, then B goes back to the
// hub. The frames of its presses, its panels' openings
// (kSetBGalleryPanels) and its close count from the new player's screens'
// taking presses.
inline constexpr int kSetBGalleryBackAfter = 1104;
inline constexpr ScriptPress kSetBGalleryPresses[] = {
    {504, "DOWN"}, {524, "DOWN"}, {544, "DOWN"}, {564, "DOWN"}, {584, "DOWN"},
    {604, "DOWN"}, {624, "DOWN"}, {644, "DOWN"}, {704, "A"},    {kSetBGalleryBackAfter, "B"}};
inline constexpr ScreenPanel kSetBGalleryPanels[] = {{27, 372}, {40, 722}, {27, 1122}};
inline constexpr int kSetBGalleryCloseAfter = 1304;
inline std::string SetBGalleryScript() {
  std::string script = SetBHubOpeningScript();
  AppendPressesAfterWait(&script, kSetBGalleryPresses);
  AppendCloseAfterWait(&script, kSetBGalleryCloseAfter);
  return script;
}

// The computer's answer to the stance command taken with the stick held
// down: the road to the match scene; in the fight the player holds the
// stick down and takes the stance command with A (the command's bank of
// that quarter, which no other road's player takes) at each of
// kStanceAnswerPresses, the stick at rest between them, so the computer's
// fighter answers each time with its second routine's steps (the first as
// the fight begins, while it still walks in from its starting place);
// closed kStanceAnswerCloseAfter frames into the fight (the commands'
// frames count from its start too).
inline constexpr int kStanceAnswerPresses[] = {19, 1029, 1829};
inline constexpr int kStanceAnswerBackFrames = 30;
inline constexpr int kStanceAnswerCloseAfter = 2629;
// The stance command from `after` frames after the last wait's end: the
// stick tilted (`stick`), A kStanceAnswerBackFrames later with it, then
// all let go.
inline void AppendStanceCommandAfterWait(std::string* script, int after, const std::string& stick) {
  AppendPadAfterWait(script, after, stick);
  AppendHeldAfterWait(script, after + kStanceAnswerBackFrames, "A " + stick);
}
inline std::string StanceAnswerRoad() {
  std::string script = MatchFightRoad();
  for (int f : kStanceAnswerPresses) AppendStanceCommandAfterWait(&script, f, "LY=-24000");
  AppendCloseAfterWait(&script, kStanceAnswerCloseAfter);
  return script;
}

// The locked goods: from the new player's starting set's shop, B to the
// shop's category menu and A on its first row (the trunks' shop, panel
// kind 3, whose last two items are locked); the cursor down to the first
// locked item and A: the requirements dialog, closed with A; the second
// locked item and its dialog the same; then out of set B and the
// profile's slot menu's profile menu opened and both left, which saves
// the player under the default name (from the profile's screens' taking
// presses, kProfileMenuSavePresses). The shop opens kTrunksShopPanelAfter
// frames after set B takes presses, and kLockedDialogPresses are the two A's
// that open dialogs (both from there).
inline constexpr ScriptPress kLockedShopPresses[] = {
    {193, "B"},    {293, "A"},                             // the trunks' shop
    {393, "DOWN"}, {443, "DOWN"}, {493, "A"}, {593, "A"},  // the first locked item's dialog
    {693, "DOWN"}, {743, "A"},    {843, "A"},              // the second's
    {943, "B"},    {1043, "B"},   {1143, "B"}};            // out of set B
// The profile's screens' profile menu opened and both left, which saves.
inline constexpr ScriptPress kProfileMenuSavePresses[] = {{77, "UP"}, {127, "A"}, {227, "B"}, {327, "B"}};
inline constexpr int kTrunksShopPanelAfter = 311;
inline constexpr int kLockedDialogPresses[] = {kLockedShopPresses[4].frame, kLockedShopPresses[7].frame};
inline std::string LockedShopRoad() {
  std::string script;
  AppendTitlePresses(&script);
  AppendFirstStartBoxPresses(&script);
  AppendWait(&script, kSetBWait);
  AppendPressesAfterWait(&script, kLockedShopPresses);
  AppendWait(&script, kSetAWait);
  AppendPressesAfterWait(&script, kProfileMenuSavePresses);
  AppendWait(&script, kModeMenuWait);
  AppendCloseAfterWait(&script, kCloseAfterSavedModeMenu);
  return script;
}

// The locked goods again, on a loaded saved game whose player has what
// the first locked item needs (the sample's roads earn no levels: its
// test gives the save the level): the load's box, then the front end's
// notice of the newly unlocked item closed with A, counted from the
// notice's taking presses (`wait event request`); the mode menu's records
// row (from the menu's taking presses), the record chooser's last row (the
// player's own screens of set B, as on the match-and-shop road), its entry
// menu's shops and the trunks' shop (opening kLockedBuyShopPanelAfter
// frames after set B takes presses), the cursor down to the item, bought
// (LEFT, A) and the equip question answered no, from set B's taking
// presses; out of set B,
// which saves the purchase, to the chooser: the record's profile (its first
// action, each A as the chooser opens), the trunks' place's list, the item
// picked and equipped, from the profile's screens' taking presses; back to
// the slot menu, its profile menu opened and both left, which saves the
// changed profile, and the close once the chooser takes presses again.
inline constexpr ScriptPress kLockedBuyNoticePress[] = {{70, "A"}};  // from the notice's taking presses
inline constexpr ScriptPress kLockedBuyChooserPresses[] = {{298, "DOWN"}, {348, "A"}};
inline constexpr ScriptPress kLockedBuyPresses[] = {
    {226, "A"},    {326, "A"},    {476, "A"},                              // the trunks' shop
    {576, "DOWN"}, {626, "DOWN"}, {676, "A"},  {776, "LEFT"}, {826, "A"},  // bought
    {926, "A"},                                                            // not equipped
    {1026, "B"},   {1126, "B"},   {1226, "B"}, {1326, "B"}};               // out of set B, saved
inline constexpr ScriptPress kLockedBuyProfilePresses[] = {
    {256, "A"}, {424, "A"}, {574, "DOWN"}, {624, "A"},                              // equipped
    {724, "B"}, {824, "B"}, {956, "UP"},   {1006, "A"}, {1106, "B"}, {1206, "B"}};  // saved
inline constexpr int kLockedBuyShopPanelAfter = 494;
inline constexpr int kLockedBuyCloseAfter = 193;
inline std::string LockedBuyRoad() {
  std::string script;
  AppendTitlePresses(&script);
  AppendLoadedBoxPress(&script);
  AppendWait(&script, kRequestWait);
  AppendPressesAfterWait(&script, kLockedBuyNoticePress);
  AppendWait(&script, kModeMenuWait);
  AppendPressesAfterWait(&script, kLockedBuyChooserPresses);
  AppendWait(&script, kRecordChooserWait);
  AppendPressesAfterWait(&script, kChooserLastRowPresses);
  AppendWait(&script, kSetBWait);
  AppendPressesAfterWait(&script, kLockedBuyPresses);
  AppendChooserProfile(&script, kChooserRecordAfterSetB, kLockedBuyProfilePresses);
  AppendWait(&script, kRecordChooserWait);
  AppendCloseAfterWait(&script, kLockedBuyCloseAfter);
  return script;
}

// Downloaded content unlocking an item: the content arrival's start-up,
// whose arriving package makes the trunks' shop's first locked item
// available and lists the second; from the starting set's shop to the
// trunks' shop (from set B's taking presses, which comes later than on the
// other start-ups; the shop opens kTrunksShopPanelAfter frames after it),
// the first locked item offered and
// bought (LEFT, A), the equip question answered no; the second's
// requirements dialog, closed; out of set B, which saves the purchase, and
// the road closes once the profile's screens after it take presses.
inline constexpr ScriptPress kContentShopPresses[] = {
    {193, "B"},    {293, "A"},                                            // the trunks' shop
    {393, "DOWN"}, {443, "DOWN"}, {493, "A"}, {593, "LEFT"}, {643, "A"},  // bought
    {743, "A"},                                                           // not equipped
    {843, "DOWN"}, {893, "A"},    {993, "A"},                             // the second's dialog
    {1093, "B"},   {1193, "B"},   {1293, "B"}};                           // out of set B, saved
inline std::string ContentShopRoad() {
  std::string script;
  AppendTitlePresses(&script, kOnlineTitlePressAfter);
  AppendFirstStartBoxPresses(&script);
  AppendWait(&script, kSetBWait);
  AppendPressesAfterWait(&script, kContentShopPresses);
  AppendWait(&script, kSetAWait);
  AppendCloseAfterWait(&script, kCloseAfterSavedSetA);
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
  return HostLobbyRoad(OnlineConsoleRoad(kPairOwnSessionPresses, kPairJoinCloseFrame + kPairHostAfterGuest));
}
inline std::string PairLobbyGuestScript() {
  return ListedSearchRoad(OnlineConsoleRoad(kPairJoinPresses, kPairJoinCloseFrame),
                          kPairJoinPresses[0].frame);
}
// The joining console of the refused join: from its search's listing A
// every kPairSearchEvery frames joins, and answers whatever the refusal
// brings back (the online menu, or the entry search's menu taking an item
// again) with the next search and join, until its lobby takes presses
// (whichever join got through, however late a loaded broker answers); there
// A locks its record in kJoinRefusedLockAfter frames later (and once more
// a search's step after, as the road by frame had it), and the console
// closes kJoinRefusedCloseAfterFight frames into its fight.
inline constexpr int kJoinRefusedLockAfter = 117;
inline constexpr int kJoinRefusedCloseAfterFight = 1167;
inline std::string JoinRefusedGuestScript() {
  const ScriptPress search[] = {kPairJoinPresses[0]};
  std::string script = OnlineMenuRoad();
  AppendPresses(&script, search);
  script = ListedSearchRoad(script, search[0].frame);
  script += "+" + std::to_string(kPairJoinPresses[3].frame - kPairListedFrame) + " 0 A every " +
            std::to_string(kPairSearchEvery) + "\nwait event lobby_opened\n";
  for (const int after : {kJoinRefusedLockAfter, kJoinRefusedLockAfter + kPairSearchEvery})
    script += "+" + std::to_string(after) + " 0 A\n+" + std::to_string(after + kPressHoldFrames) + " 0\n";
  script += "wait fight\n";
  AppendCloseAfterWait(&script, kJoinRefusedCloseAfterFight);
  return script;
}
// The joining console of the refused member update: its presses in the
// lobby count from the lobby's opening; the lobby shows the notice and
// leaves the session, and it closes once its entry search has opened again
// (put on kPairLobbyGuestBackFrame), counted from there.
inline constexpr int kPairLobbyGuestBackFrame = kPairJoinCloseFrame - 300;
inline std::string PairLobbyGuestUntilBackScript() {
  return JoinedLobbyRoad(WaitingRoad(OnlineConsoleRoad(kPairJoinPresses, kPairJoinCloseFrame),
                                     kPairJoinCloseFrame, "entry_search_opened", kPairLobbyGuestBackFrame));
}

// A match against the computer with an online identity: in the fight the
// pause menu opens and its leaderboard row is taken (offline the row
// before it is enabled, so three rows down); once the rows are in, B back
// to the menu and B again to the fight, which goes on to the close.
inline constexpr int kLeaderboardVisitPauseFrame = kFightBegunFrame;
inline constexpr int kLeaderboardVisitCloseFrame =
    LeaderboardOpenFrame(kLeaderboardVisitPauseFrame) + kLeaderboardLoadFrames + 4 * kPausePageStep;
inline std::string LeaderboardVisitScript() {
  std::string script = OnlineNamedPlayerRoad();
  AppendMatchPressesByFrame(&script);
  AppendLeaderboardVisit(&script, kLeaderboardVisitPauseFrame, 3);
  AppendClose(&script, kLeaderboardVisitCloseFrame);
  return script;
}

// The stage's parts in the view: the title left alone into the automatic
// match, whose introduction shows the ring from its front (the hall's back
// wall behind the camera) and whose fight, from its start, from the
// fighters' side; the close comes a few seconds into the fight.
inline constexpr int kStagePartsViewCloseAfter = 233;
inline std::string StagePartsViewScript() {
  std::string script;
  AppendWait(&script, kFightWait);
  AppendCloseAfterWait(&script, kStagePartsViewCloseAfter);
  return script;
}

// The punch's follow-up: the road to the match scene; from the fight's
// start the player walks at the computer's fighter (the stick to the
// right) until kChainStandAfter and stands, the stick at rest; there each
// click of the right stick at kChainPunchClicks throws the punch and opens
// its 'CCBO' window (no other road clicks it). kChainUpAfter frames after
// the first click the D-pad's up (the CCBO command table's first pad
// condition) chains the punch anew; kChainStickAfter frames after the
// second the stick is tilted again, past the window's end, which hands
// the fighter back to its navigation. From kChainRunAfter the player runs
// at the other fighter (the stick fully tilted to the left, where the
// player's fighter faces in the camera's view once the computer's fighter
// has come in on it) holding X (stance command 51, which no fight of
// another road holds), and the third click, running ahead, opens the
// window of the stance's rows, which X held keeps open.
// Closed kChainPunchCloseAfter frames into the fight (the other frames
// count from its start too).
inline constexpr int kChainStandAfter = 219;
inline constexpr int kChainPunchClicks[] = {229, 429, 529};
inline constexpr int kChainUpAfter = 6;
inline constexpr int kChainStickAfter = 24;
inline constexpr int kChainRunAfter = 479;
inline constexpr int kChainPunchCloseAfter = 629;
inline std::string ChainPunchRoad() {
  std::string script = MatchFightRoad();
  AppendPadAfterWait(&script, kWalkInAfterFight, kWalkIn);
  AppendPadAfterWait(&script, kChainStandAfter);
  const ScriptPress presses[] = {{kChainPunchClicks[0], "RS"},
                                 {kChainPunchClicks[0] + kChainUpAfter, "UP"},
                                 {kChainPunchClicks[1], "RS"}};
  AppendPressesAfterWait(&script, presses);
  AppendPadAfterWait(&script, kChainPunchClicks[1] + kChainStickAfter, kWalkIn);
  const std::string run = "X LX=-32767";
  AppendPadAfterWait(&script, kChainRunAfter, run);
  AppendHeldAfterWait(&script, kChainPunchClicks[2], "X RS LX=-32767", run);
  AppendCloseAfterWait(&script, kChainPunchCloseAfter);
  return script;
}

// The catalogue shop's second category: with an online identity, from the
// new player's starting set's shop, B to the shop's category menu, its
// seventh row's page and that page's second row (panel kind 14), which
// lists the sample's catalogue moves; then B back through the menu to the
// entry menu, out of set B, and the profile menu opened and left, which
// saves the player under the default name (with the moves' unlock flags).
inline constexpr ScriptPress kSecondCataloguePresses[] = {
    {104, "B"},    {204, "DOWN"}, {224, "DOWN"}, {244, "DOWN"},
    {264, "DOWN"}, {284, "DOWN"}, {304, "DOWN"}, {404, "A"},    // the catalogue page
    {504, "DOWN"}, {554, "A"},                                  // its second row's shop
    {854, "B"},    {1054, "B"},   {1254, "B"},   {1454, "B"}};  // out of set B
inline std::string SecondCatalogueRoad() {
  std::string script;
  AppendTitlePresses(&script, kOnlineTitlePressAfter);
  AppendFirstStartBoxPresses(&script);
  AppendWait(&script, kSetBWait);
  AppendPressesAfterWait(&script, kSecondCataloguePresses);
  AppendWait(&script, kSetAWait);
  AppendPressesAfterWait(&script, kProfileMenuSavePresses);
  AppendWait(&script, kModeMenuWait);
  AppendCloseAfterWait(&script, kCloseAfterSavedModeMenu);
  return script;
}
// That road's save again, its player given the locked catalogue move's
// level (no sample road earns it): the load's box, then the front end's
// notice of the newly unlocked move closed with A as the locked goods'
// notice is, from its taking presses.
inline constexpr int kCatalogueMoveNoticeCloseAfter = kLockedBuyNoticePress[0].frame + 300;
inline std::string CatalogueMoveNoticeRoad() {
  std::string script;
  AppendTitlePresses(&script);
  AppendLoadedBoxPress(&script);
  AppendWait(&script, kRequestWait);
  AppendPressesAfterWait(&script, kLockedBuyNoticePress);
  AppendCloseAfterWait(&script, kCatalogueMoveNoticeCloseAfter);
  return script;
}

// The storage device pulled out during the fight: the console's hard drive
// (the only device, so no device is left for the saves) is removed
// kStorageRemovedAfter frames after the fight begins (its introduction
// unpressed); the game puts its storage message over the fight until the
// close, kStorageRemovedCloseGap frames later. The message starts the game
// again, and that game plays the first one's entries anew, its removal
// among them, by the frames the fixed clock gives them (StartedAgainRoad).
inline constexpr int kStorageRemovedAfter = 39;
inline constexpr int kStorageRemovedCloseGap = 300;
inline std::string StorageRemovedRoad() {
  std::string script = MatchFightRoad();
  script += "+" + std::to_string(kStorageRemovedAfter) + " storage off\n";
  AppendCloseAfterWait(&script, kStorageRemovedAfter + kStorageRemovedCloseGap);
  std::string byFrame = NamedPlayerRoadByFrame();
  AppendMatchPressesByFrame(&byFrame);
  const int removed = road_writer::kNamedRoadWaitEnds.unpressedFight + kStorageRemovedAfter;
  byFrame += std::to_string(removed) + " storage off\n";
  const std::string both = StartedAgainRoad(byFrame, removed + kStorageRemovedCloseGap);
  return script + both.substr(both.find("started again\n"));
}

// The computer's hold, its answer to the stance command taken with the
// stick held up: the road to the match scene; in the fight the player
// holds the stick up and takes the stance command with A (the command's
// bank of that quarter, which no other road's player takes) at
// kStanceHoldPresses[0], so the computer's fighter holds its ground with
// its third routine's step, and then with the stick held down (the second
// routine's answer, which takes over) at kStanceHoldPresses[1], the stick at
// rest between them; closed kStanceHoldCloseAfter frames into the fight
// (the presses' frames count from its start too).
inline constexpr int kStanceHoldPresses[] = {229, 829};
inline constexpr int kStanceHoldCloseAfter = 1429;
inline std::string StanceHoldRoad() {
  std::string script = MatchFightRoad();
  for (int k = 0; k < 2; ++k)
    AppendStanceCommandAfterWait(&script, kStanceHoldPresses[k], k == 0 ? "LY=24000" : "LY=-24000");
  AppendCloseAfterWait(&script, kStanceHoldCloseAfter);
  return script;
}

// The drop to the mat: the road to the match scene; in the fight the
// player holds the stick back (away from the other fighter) and takes the
// stance command with A at kGroundPress (the command's bank of that
// quarter, whose motion puts the fighter down and so starts its engagement
// with the other fighter); the stick at rest after it; closed at
// kGroundCloseAfter frames into the fight (the press's frame counts from
// its start too), well after the engagement is over.
inline constexpr int kGroundPress = 229;
inline constexpr int kGroundCloseAfter = 1029;
inline std::string GroundEngagementRoad() {
  std::string script = MatchFightRoad();
  AppendStanceCommandAfterWait(&script, kGroundPress, "LX=-24000");
  AppendCloseAfterWait(&script, kGroundCloseAfter);
  return script;
}

// The trigger move: the road to the match scene; from the fight's start
// the player walks at the computer's fighter (the stick to the right) and,
// once there, pulls the right trigger (the trigger move, which no other
// road pulls) at each of kTriggerMovePresses, walking on between them;
// closed kTriggerMoveCloseAfter frames into the fight (the pulls' frames
// count from its start too).
inline constexpr int kTriggerMovePresses[] = {229, 429};
inline constexpr int kTriggerMoveCloseAfter = 629;
inline std::string TriggerMoveRoad() {
  std::string script = MatchFightRoad();
  AppendPadAfterWait(&script, kWalkInAfterFight, kWalkIn);
  for (int f : kTriggerMovePresses)
    AppendHeldAfterWait(&script, f, std::string("RT=255 ") + kWalkIn, kWalkIn);
  AppendCloseAfterWait(&script, kTriggerMoveCloseAfter);
  return script;
}

}  // namespace scripted_roads
