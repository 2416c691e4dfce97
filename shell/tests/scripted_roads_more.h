// The scripted player's further roads: the content arrival, the screen
// sets' menus, the pause menu's leaderboard and the fight's moves.
#pragma once

#include <iterator>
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

// The road to the match scene, waiting for its fight: the fight's moves
// count their entries from the fight's start, whatever the front end and
// the introduction took before it.
inline std::string MatchFightRoad() {
  std::string script = NamedPlayerRoad();
  AppendMatchMenuPresses(&script);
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
// From the fight's start, between the computer's blows: the move's own pad
// vibration does not fall on a frame where a blow shakes the pad already.
inline constexpr int kClickMovePresses[] = {229, 400};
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
// and the close after the second's); the online choice and the first A
// come by frame, counted from the mode menu's taking presses on the fixed
// clock.
inline constexpr ScriptPress kLockedChoicePresses[] = {{525, "A"}};
inline constexpr ScriptPress kLockedSecondChoicePresses[] = {{354, "DOWN"}, {404, "A"}};
inline constexpr ScriptPress kLockedChoiceBack[] = {{384, "B"}};
inline constexpr int kLockedChoiceCloseAfter = 684;
inline std::string LockedOnlineChoicesScript() {
  std::string script = OnlineNamedPlayerRoad();
  AppendPresses(&script, kOnlineChoicePresses, kNamedModeMenuFixedFrame);
  AppendPresses(&script, kLockedChoicePresses, kNamedModeMenuFixedFrame);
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
// A twice with the stick held towards the other fighter (the walk's tilt),
// the stance command's move (action kSampleCommandAction) each time; closed
// kPadMovesCloseAfter frames into the fight (the presses' frames count from
// its start too).
inline constexpr ScriptPress kPadMovePresses[] = {{229, "UP"},   {429, "RIGHT"}, {629, "DOWN"},
                                                  {829, "LEFT"}, {1029, "A"},    {1229, "A"}};
inline constexpr int kPadMovesCloseAfter = 1429;
// The command's quarter is read around the fighter's facing, and the sticks
// in the ring camera's frame, which keeps the pair side-on: the walk's
// tilt points at the other fighter, the quarter in front, however the
// blows have turned the pair round (the quarter behind is the drop to the
// mat).
inline constexpr const char* kPadMovesCommandStick = kWalkIn;
inline std::string PadMovesRoad() {
  std::string script = MatchFightRoad();
  AppendPadAfterWait(&script, kWalkInAfterFight, kWalkIn);
  for (const ScriptPress& p : kPadMovePresses) {
    const std::string button = p.button;
    AppendHeldAfterWait(&script, p.frame, button + " " + (button == "A" ? kPadMovesCommandStick : kWalkIn),
                        kWalkIn);
  }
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

// The trading-blows match with a settle in its fight: after the blows and
// the walk back the whole match's presses go on until kSettleWalkAfter
// (from the fight's start), where the player walks in (the stick to the
// right) for kSettleWalkFrames and then lets the stick go as X takes the
// stance: the fighter settles out of its walk, an event the sample scores,
// so its gauge panel shows the score as a notice. It walks back as long,
// and the match's presses go on from kSettleResumeAfter to the mode menu the
// front end comes back to; on the fixed clock their kicks knock the
// computer's fighter down twice, it gets up both times and the bout goes to
// the judges.
inline constexpr int kSettleWalkAfter = kBlowsAfter + kExchangeResumeAfter + 670;
inline constexpr int kSettleWalkFrames = 30;
inline constexpr int kSettleResumeAfter = kBlowsAfter + kExchangeResumeAfter + 23 * kMatchPressEvery;
inline constexpr int kSettleCloseAfter = 213;
inline std::string SettleNoticeScript() {
  std::string script = NamedPlayerRoad();
  AppendMatchMenuPresses(&script);
  AppendWait(&script, kFightWait);
  AppendBlowsAndWalkBack(&script);
  for (int f = kBlowsAfter + kExchangeResumeAfter; f <= kSettleWalkAfter - kMatchPressEvery;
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
// to the fighter's side: the road to the match scene; in the fight the
// player tilts the stick that way (kStanceAnswerSticks) and takes the stance
// command with A (the command's bank of that quarter, which no other road's
// player takes) at each of
// kStanceAnswerPresses, the stick at rest between them, so the computer's
// fighter answers each time with its second routine's steps (the first as
// the fight begins, while it still walks in from its starting place; the
// others between the computer's blows, which keep a command struck as it is
// taken from starting);
// closed kStanceAnswerCloseAfter frames into the fight (the commands'
// frames count from its start too).
inline constexpr int kStanceAnswerPresses[] = {19, 1359, 1779};
// The stick's tilt at each command. Its quarter is read around the
// fighter's facing, in the view's frame, and the blows it takes turn the
// fighter while the ring camera goes round the pair: held down it is the
// answer's quarter at the start, and it turns with the fighter (down and
// right, then right) for the later commands, so that each is taken in that
// quarter and none in the one behind the fighter (the drop to the mat).
inline constexpr const char* kStanceAnswerSticks[] = {"LY=-24000", "LX=17000 LY=-17000", "LX=24000"};
static_assert(std::size(kStanceAnswerSticks) == std::size(kStanceAnswerPresses));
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
  for (size_t p = 0; p < std::size(kStanceAnswerPresses); ++p)
    AppendStanceCommandAfterWait(&script, kStanceAnswerPresses[p], kStanceAnswerSticks[p]);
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

// A match against the computer with an online identity (its presses from
// the mode menu's taking presses, its introduction unpressed): in the fight
// the pause menu opens kLeaderboardVisitPauseAfter frames after it begins
// and its leaderboard row is taken (offline the row before it is enabled,
// so three rows down); once the rows are in, B back to the menu and B again
// to the fight, which goes on to the close. The other console of its pair
// closes kLeaderboardOtherCloseAfter frames after its entry search opens,
// about as late.
inline constexpr int kLeaderboardVisitPauseAfter = 39;
inline constexpr int kLeaderboardVisitCloseAfter =
    LeaderboardOpenFrame(kLeaderboardVisitPauseAfter) + kLeaderboardLoadFrames + 4 * kPausePageStep;
inline constexpr int kLeaderboardOtherCloseAfter = 1556;
inline std::string LeaderboardVisitScript() {
  std::string script = OnlineNamedPlayerRoad();
  AppendMatchMenuPresses(&script);
  AppendWait(&script, kFightWait);
  // The visit's entries, numbered from the fight's start, count from its wait.
  std::string visit;
  AppendLeaderboardVisit(&visit, kLeaderboardVisitPauseAfter, 3);
  for (const std::string& line : ScriptLines(visit))
    if (!line.empty()) script += "+" + line + "\n";
  AppendCloseAfterWait(&script, kLeaderboardVisitCloseAfter);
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
// at the other fighter (the stick fully tilted to the right, towards the
// computer's fighter, which the player's fighter faces) holding X (stance
// command 51, which no fight of another road holds), and the third click,
// running ahead, opens the window of the stance's rows, which X held keeps
// open.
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
  const std::string run = "X LX=32767";
  AppendPadAfterWait(&script, kChainRunAfter, run);
  AppendHeldAfterWait(&script, kChainPunchClicks[2], "X RS LX=32767", run);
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

// The fight's moves beside the jab: the road to the match scene; from
// kFightMovesWalkIn after the fight's start the player walks at the
// computer's fighter (the stick to the right) and from kFightMovesHold to
// kFightMovesHoldEnd stands in its close guard (LT held with the stick
// down), which softens the computer's kicks (the side blows it throws at a
// fighter in its guard); then it walks on,
// kicks (A with the stick at rest) at each of kFightMovesKicks, walks on
// again and grabs (LB) at each of kFightMovesGrabs; closed
// kFightMovesCloseAfter frames into the fight (every press counts from its
// start too).
inline constexpr int kFightMovesWalkIn = 4;
inline constexpr int kFightMovesHold = 100;
inline constexpr int kFightMovesHoldEnd = 250;
inline constexpr int kFightMovesKicks[] = {280, 310, 340};
inline constexpr int kFightMovesWalkOn = 360;
inline constexpr int kFightMovesGrabs[] = {389, 429, 469, 509, 549};
inline constexpr int kFightMovesCloseAfter = 700;
inline std::string FightMovesRoad() {
  std::string script = MatchFightRoad();
  AppendPadAfterWait(&script, kFightMovesWalkIn, kWalkIn);
  AppendPadAfterWait(&script, kFightMovesHold, "LT=255 LY=-32000");
  AppendPadAfterWait(&script, kFightMovesHoldEnd, kWalkIn);
  for (int f : kFightMovesKicks) AppendHeldAfterWait(&script, f, "A");
  AppendPadAfterWait(&script, kFightMovesWalkOn, kWalkIn);
  for (int f : kFightMovesGrabs) AppendHeldAfterWait(&script, f, std::string("LB ") + kWalkIn, kWalkIn);
  AppendCloseAfterWait(&script, kFightMovesCloseAfter);
  return script;
}

// The trigger move: the road to the match scene; from the fight's start
// the player walks at the computer's fighter (the stick to the right) and,
// once there, pulls the right trigger (the trigger move, which no other
// road pulls) at each of kTriggerMovePresses, walking on between them;
// closed kTriggerMoveCloseAfter frames into the fight (the pulls' frames
// count from its start too). The second pull comes after a jab of the
// computer's, so that no heavier blow of its takes the fighter out of the
// move's step.
inline constexpr int kTriggerMovePresses[] = {229, 339};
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
