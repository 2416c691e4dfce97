// The single roads of the screen sets and the fight's moves.
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "shell/tests/scripted_roads.h"
#include "tools/road_writer/road_parts.h"
#include "tools/road_writer/roads.h"

namespace road_writer {

using scripted_roads::AppendClose;
using scripted_roads::AppendPresses;
using scripted_roads::ScriptPress;

// Seeded presses, the content arrival, the system page and the screen sets.
void AddScreenSetRoads(std::vector<Road>* out) {
  std::vector<Road>& roads = *out;
  {
    std::string script = SeededPresses(kTitleSeed, 0, kRandomFrames, kRandomEvery);
    AppendClose(&script, kRandomFrames + kRowScreenFrames);
    roads.push_back({"random_title",
                     kDebugLog,
                     "Seeded presses of every button from the title on.",
                     script,
                     {LOGLINE_SCREEN_TABLE_ENTRY(5)}});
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
                     {LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_FRONT_END_STEP(9)}});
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
        "THERE IS NO SAVED GAME", "A NEW SAVED GAME WAS CREATED", LOGLINE_FRONT_END_STEP(25)}});
  roads.push_back(
      {"content_shop",
       "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice --content_arrival_scan=" +
           std::to_string(scripted_roads::kContentArrivalScan),
       "With an online identity: a package whose download finishes during the start-up unlocks the "
       "first of the trunks' shop's locked items: the new player buys it; the second, which the package "
       "only lists, still shows its requirements; out of set B, which saves the purchase.",
       scripted_roads::ContentShopRoad(),
       {"content: the download of SAMPLE_ARRIVAL finished", "catalog of order key 4, level 2",
        "A NEW SAVED GAME WAS CREATED", LOGLINE_SET_B_PANEL(3) " ", "text 30229 \"BUY CHAMPION TRUNKS?",
        "sound: cue 10009 ", "request hub: kind 8 text 30236 \"YOU CANNOT BUY THIS ITEM YET.",
        "screen set B: left with the inventory changed", LOGLINE_PLAYER_DATA_SAVED}});
  roads.push_back({"click_move",
                   kDebugLog,
                   "The fighter's move of the left stick's click (the kick's second form) in the fight, "
                   "twice: its motion's events (a "
                   "limb lock, the partner, contacts, a rope hold, a turn, its sub-states) and its camera "
                   "event (retargets).",
                   scripted_roads::ClickMoveRoad(),
                   {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_FIGHTER_ACTION(0, 20500, 2400),
                    "gRAT: fighter 0 holds body point 0", "match camera: retargeted on a pair",
                    "fighter 0: turned by", LOGLINE_FIGHTER_ACTION(0, 20500, 2400), "fighter 0: turned by"}});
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
       {LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_FRONT_END_STEP(23), "system page: opened on item 0",
        "system page: move 8: item 2", "system page: move 4: item 2", "system page: left",
        "system page: opened on item 0", "system page: closed with option 0 (stored)",
        LOGLINE_FRONT_END_STEP(8), LOGLINE_FRONT_END_STEP(9)}});
  roads.push_back(
      {"system_page_flows",
       kDebugLog,
       "The mode menu's settings row, its four-item menu's system page: its first item saves the game "
       "(the save's question, the device selector, saving over the saved game), its second loads it "
       "(the selector, the load's question), which applies the loaded options and takes the front end "
       "back to the mode menu.",
       scripted_roads::SystemPageFlowsRoad(),
       {LOGLINE_PLAYER_RECORD_NAMED(0, Q1), "system page: opened on item 0",
        "request hub: kind 2 text 30108 \"SAVE THE GAME?\"", "device selector answered",
        "request hub: kind 2 text 30109 ", "request hub: kind 1 text 30106 \"THE GAME WAS SAVED.\"",
        "system page: the save ended with result 1", "device selector answered",
        "request hub: kind 2 text 30178 \"LOAD THE SAVED GAME?\"",
        "request hub: kind 1 text 30112 \"THE SAVED GAME WAS LOADED.\"",
        "system page: the load ended with result 1", "system page: closed with option 1",
        LOGLINE_FRONT_END_STEP(25), LOGLINE_FRONT_END_STEP(9)}});
  roads.push_back(
      {"records_list_rematch",
       kDebugLog,
       "The category menu's records list: the player and the player's guest take a fighter each and "
       "fight; the results' first choice, without a reward, starts the match's scene again.",
       scripted_roads::RecordsListRematchRoad(),
       {LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_FRONT_END_STEP(14), "front end: the match starts",
        LOGLINE_MATCH_FLOW_STEP(20, 13), "scene start: state 0 -> 1", "scene start: state 8 -> 9",
        LOGLINE_MATCH_FLOW_STEP(13, 8), LOGLINE_MATCH_FLOW_STEP(8, 9)}});
  roads.push_back({"set_b_catalogue_list",
                   "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice",
                   "With an online identity: the new player's screens' menu hub, its first catalogue list, "
                   "the cursor moved down and the sort changed twice, then B back to the hub.",
                   scripted_roads::CatalogueListScript(),
                   {"online layer: the online library is running", LOGLINE_SET_B_PANEL(27),
                    LOGLINE_SET_B_PANEL(29), "set B catalogue list: category ", LOGLINE_SET_B_PANEL(27)}});
  roads.push_back(
      {"title_sign_in",
       kDebugLog,
       "START at the title from a second controller that no profile is signed in on: the console's "
       "sign-in screen opens, nobody signs in, the title's notice says so and A closes it; then "
       "START from the first controller starts the game to the first start's question.",
       scripted_roads::TitleSignInScript(),
       {LOGLINE_SCREEN_TABLE_ENTRY(5), "sign-in screen opened", ": local sign-in",
        "request hub: kind 0 text 30528 \"NO PROFILE IS SIGNED IN ON THIS CONTROLLER.\"",
        LOGLINE_SCREEN_TABLE_ENTRY(6), LOGLINE_SCREEN_TABLE_ENTRY(7), "message box opened",
        "\"THERE IS NO SAVED GAME. CREATE ONE?\""}});
  roads.push_back(
      {"online_menu_locked",
       "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice "
       "--online_denied_privileges=254",
       "With an online identity whose account may not play online: the online menu's first two "
       "choices are locked; A on each shows the notice and the menu is idle again after it; B back "
       "to the front end.",
       scripted_roads::LockedOnlineChoicesScript(),
       {"online layer: the online library is running", LOGLINE_ONLINE_SCREEN_OPENED(2),
        "request hub: kind 1 text 30512 \"THIS PROFILE CANNOT PLAY ONLINE.\"",
        LOGLINE_ONLINE_SCREEN_STATE(2, 2, 11), LOGLINE_ONLINE_SCREEN_STATE(2, 2, 12),
        LOGLINE_ONLINE_SCREEN_STATE(2, 2, 10),
        "request hub: kind 1 text 30512 \"THIS PROFILE CANNOT PLAY ONLINE.\"",
        LOGLINE_ONLINE_SCREEN_STATE(2, 2, 11), LOGLINE_ONLINE_SCREEN_STATE(2, 2, 10),
        "online screens: screen 2 in state 4", LOGLINE_FRONT_END_STEP(9)}});
  roads.push_back(
      {"pad_moves",
       kDebugLog,
       "The fighter's pad moves in the fight: the D-pad's up and down throw the punch, its right and left "
       "the kick; A with the stick tilted, twice, the stance command's move.",
       scripted_roads::PadMovesRoad(),
       {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_FIGHTER_ACTION(0, 20500, 2300),
        LOGLINE_FIGHTER_ACTION(0, 20500, 2400), LOGLINE_FIGHTER_ACTION(0, 20500, 2300),
        LOGLINE_FIGHTER_ACTION(0, 20500, 2400), LOGLINE_FIGHTER_ACTION(0, 20500, 2020),
        LOGLINE_FIGHTER_ACTION(0, 20500, 2020)}});
  roads.push_back(
      {"set_a_edit_item",
       kDebugLog,
       "The starting set bought, then the profile's list of the skin's place: its item put on the "
       "fighter, the owned item menu's edit row, the part's entry list and the colour editor (a preset "
       "taken, the saved colours opened and left, the reset), then back to the list.",
       scripted_roads::EditItemRoad(),
       {LOGLINE_SET_A_PANEL(4) " ", LOGLINE_SET_A_PANEL(9) " ", LOGLINE_SET_A_PANEL(15) " ",
        LOGLINE_SET_A_PANEL(18) " ", "screen set A: entry list puts entry ", LOGLINE_SET_A_PANEL(17) " ",
        "screen set A: colour edit of part 0 ", LOGLINE_SET_A_PANEL(18) " ", LOGLINE_SET_A_PANEL(15) " ",
        LOGLINE_SET_A_PANEL(9) " ", LOGLINE_SET_A_PANEL(4) " "}});
  roads.push_back(
      {"set_a_part_menu",
       kDebugLog,
       "The starting set bought, then the profile's list of the first row's place: its item, which has "
       "two parts, put on the fighter; the owned item menu's edit row opens the part menu, whose second "
       "part opens the edit mode menu; then back through the part menu to the list.",
       scripted_roads::PartMenuRoad(),
       {LOGLINE_SET_A_PANEL(2) " ", LOGLINE_SET_A_PANEL(9) " ", LOGLINE_SET_A_PANEL(16) " ",
        LOGLINE_SET_A_PANEL(15) " ", LOGLINE_SET_A_PANEL(16) " ", LOGLINE_SET_A_PANEL(9) " ",
        LOGLINE_SET_A_PANEL(2) " "}});
  roads.push_back(
      {"settle_notice",
       kDebugLog,
       "The trading-blows match with a settle in its fight: the player walks in and lets the "
       "stick go as X takes the stance; the settle scores, and the player's gauge panel shows "
       "the score as a notice during the fight.",
       scripted_roads::SettleNoticeScript(),
       {LOGLINE_MATCH_FLOW_STEP(8, 9), "gauge notice: side 0 shows key ", "gauge notice: side 0 draws ",
        LOGLINE_MATCH_FLOW_STEP(9, 18), LOGLINE_MATCH_FLOW_STEP(17, 0)}});
  roads.push_back(
      {"set_b_gallery",
       "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice",
       "With an online identity: the new player's screens' menu hub, its gallery (its list in a framed "
       "box, its rows clipped to the list's column, the entry's picture framed) held open, then B back to "
       "the hub.",
       scripted_roads::SetBGalleryScript(),
       {"online layer: the online library is running", LOGLINE_SET_B_PANEL(27), LOGLINE_SET_B_PANEL(40),
        LOGLINE_SET_B_PANEL(27)}});
}

// The fight's moves and answers.
void AddFightRoads(std::vector<Road>* out) {
  std::vector<Road>& roads = *out;
  roads.push_back(
      {"stance_answer",
       kDebugLog,
       "The computer's answer to the stance command taken with the stick held down: in the fight the "
       "player takes it three times, and each time the computer's fighter answers with "
       "its second routine: within reach a punch, its stance command at the player and a step aside each "
       "way; beyond it the walk in and the punch; each step started by its break group and ended by its "
       "gate group's counter and waits.",
       scripted_roads::StanceAnswerRoad(),
       {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_FIGHTER_ACTION(0, 20500, 2020),
        "CMIF: a decision takes trigger 0 response ", "CMIF: fighter 1 issues move 10 ",
        "CMIF: fighter 1 issues move 54 "}});
  roads.push_back({"stage_parts_view",
                   kDebugLog,
                   "The title left alone into the automatic match: the stage's back wall, tested by its part "
                   "of the stage's node trees, is left out while the introduction's camera looks away from "
                   "it and drawn once the fight's camera has it in view.",
                   scripted_roads::StagePartsViewScript(),
                   {"stage: 'wall' is seen through 1 tree nodes", "stage: object 1 leaves the view",
                    LOGLINE_MATCH_FLOW_STEP(8, 9), "stage: object 1 comes into the view"}});
  roads.push_back({"chain_punch",
                   kDebugLog,
                   "The punch's follow-up in the fight: a click of the right stick throws the punch and "
                   "opens its window, and the D-pad's up pressed in it chains the punch anew; the second "
                   "click's window is closed by the stick; the third, running ahead with X held, opens the "
                   "window of the stance's rows.",
                   scripted_roads::ChainPunchRoad(),
                   {LOGLINE_MATCH_FLOW_STEP(8, 9), "fighter 0: follow-up window on action 2300 (code 0",
                    "fighter 0: follow-up action 2300", LOGLINE_FIGHTER_ACTION(0, 2300, 2300),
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
        LOGLINE_SET_B_PANEL(14), LOGLINE_SET_B_PANEL(0), LOGLINE_PLAYER_DATA_SAVED}});
  roads.push_back(
      {"stance_hold",
       kDebugLog,
       "The computer's hold, its answer to the stance command taken with the stick held up: "
       "in the fight the player takes it and the computer's fighter holds its ground with its "
       "third routine's step, its gate group waiting on word A toggling, word A, an exchange and the "
       "opponent past its action mark; the command taken with the stick held "
       "down then has the second routine's answer take over.",
       scripted_roads::StanceHoldRoad(),
       {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_FIGHTER_ACTION(0, 20500, 2020),
        "CMIF: a decision takes trigger 0 response 4",
        "CMIF: fighter 1 step 50 waits on gate waits 10, 2, 50, 51",
        "CMIF: fighter 1 step 50 gate wait 10 state 1 -> 2", "CMIF: fighter 1 issues move 50 ",
        LOGLINE_FIGHTER_ACTION(0, 20500, 2020), "CMIF: a decision takes trigger 0 response ",
        "CMIF: fighter 1 issues move 10 "}});
  roads.push_back({"trigger_move",
                   kDebugLog,
                   "The fighter's move of the right trigger (the kick's third form) in the fight, twice: "
                   "its motion's events (a preset, the facade's actions, an effect at the fighter, a turn "
                   "and a step, the turn "
                   "back), then its second part, a timed step back and a settle that hands the fighter "
                   "back to its stance.",
                   scripted_roads::TriggerMoveRoad(),
                   {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_FIGHTER_ACTION(0, 20500, 2400),
                    LOGLINE_FIGHTER_ACTION(0, 2400, 2400), LOGLINE_FIGHTER_ACTION(0, 2400, 204),
                    LOGLINE_FIGHTER_ACTION(0, 204, 205), LOGLINE_FIGHTER_ACTION(0, 20500, 2400)}});
  roads.push_back(
      {"ground_engagement",
       kDebugLog,
       "The drop to the mat: in the fight the player takes the stance command with the stick "
       "held back, whose motion puts the fighter down; the engagement with the computer's "
       "fighter begins in the gauge mode and opens the fighter gauge screen, the player's "
       "gauges at the bottom left; the held action not held, the gauge screen closes and the "
       "engagement is over once its motion has played; the fighter stays down.",
       scripted_roads::GroundEngagementRoad(),
       {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_FIGHTER_ACTION(0, 20500, 2020), LOGLINE_GAUGE_SCREEN_OPENED,
        "engagement: fighter 0 against fighter 1: begins (gauge)", LOGLINE_GAUGE_SCREEN_CLOSED,
        "engagement: fighter 0 against fighter 1: hold -> ending (stage 0)",
        "engagement: fighter 0 against fighter 1: over in the ending phase (stage 0)"}});
}

}  // namespace road_writer
