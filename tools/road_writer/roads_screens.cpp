// The single roads of the screen sets and the fight's moves.
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/scripted_roads.h"
#include "shell/tests/scripted_roads_sign_in.h"
#include "tools/road_writer/road_parts.h"
#include "tools/road_writer/roads.h"

namespace road_writer {

using scripted_roads::AppendClose;
using scripted_roads::AppendPresses;
using scripted_roads::ScriptPress;

// Seeded presses, the content arrival, the system page and the screen sets.
void AddScreenSetRoads(std::vector<Road>* out) {
  // Roads are appended and nothing is cleared, so entries already in the vector stay ahead of
  // these, in the order of the pushes. The pointer is dereferenced at once, so it must not be
  // null.
  std::vector<Road>& roads = *out;
  {
    // The third argument is the frame the presses end at, not a length. It equals kRandomFrames
    // here only because the first press is at frame 0; the mode menu's road below has to add its
    // start.
    std::string script = SeededPresses(kTitleSeed, 0, kRandomFrames, kRandomEvery);
    // The close comes kRowScreenFrames after the end of the presses, so that whatever the last of
    // them set going still has frames to run.
    AppendClose(&script, kRandomFrames + kRowScreenFrames);
    // A road is filled by position: name, flags, description, script, then the log lines it lists.
    // Swapping two of the strings would still compile. The one line listed is the title's own
    // screen entry, and nothing is said of where the seeded presses lead.
    roads.push_back({"random_title",
                     kDebugLog,
                     "Seeded presses of every button from the title on.",
                     script,
                     {LOGLINE_SCREEN_TABLE_ENTRY(5)}});
  }
  {
    // The presses go after a fixed script that brings a named player to the mode menu, so the seed
    // acts on a known screen and not on the title.
    std::string script = scripted_roads::NamedPlayerRoad();
    // The frames share one scale with the prefix and do not start again at its end. With a first
    // press at 100 and 500 random frames, say, the third argument is 600. A longer prefix
    // therefore needs a later kModeMenuFirstPress, or the seeded presses would fall among the
    // prefix's own.
    script +=
        SeededPresses(kModeMenuSeed, kModeMenuFirstPress, kModeMenuFirstPress + kRandomFrames, kRandomEvery);
    // All three terms are needed: without kModeMenuFirstPress the close would land that many
    // frames early, while seeded presses could still be due.
    AppendClose(&script, kModeMenuFirstPress + kRandomFrames + kRowScreenFrames);
    // Both lines belong to the way in: the record gets its name, then the front end reaches step
    // 9, the step other roads here also list for the mode menu. They show that the prefix worked
    // before the seeded part began.
    roads.push_back({"random_mode_menu",
                     kDebugLog,
                     "Seeded presses of every button from the mode menu on.",
                     script,
                     {LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_FRONT_END_STEP(9)}});
  }
  // The scan setting comes from the scripted_roads constant, so the number is not repeated here.
  // The listed packages go from 2 to 3 once the download is finished. The registration of
  // content2.pak stands twice on purpose, with the unregistering between: the pack is loaded,
  // dropped and loaded again. The plain literals do not follow a change to the LOGLINE macros and
  // must be kept in step with the log by hand.
  roads.push_back(
      {"content_arrival",
       "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice --content_arrival_scan=" +
           std::to_string(scripted_roads::kContentArrivalScan),
       "With an online identity: a package's download finishes during the start-up; the rescans load its "
       "content pack behind the loading indicator, and the first start's save is created.",
       scripted_roads::ContentArrivalRoad(),
       {LOGLINE_CONTENT_LISTED(2), LOGLINE_CONTENT_DOWNLOAD_FINISHED(SAMPLE_ARRIVAL),
        LOGLINE_CONTENT_LISTED(3), "content package \"SAMPLE_ARRIVAL\" (", "catalog of order key 4, level 2",
        "content2.pak: 2 files registered", LOGLINE_DISPLAY_SLOTS_REBUILT_START, LOGLINE_RECORD_SNAPSHOT,
        LOGLINE_CONTENT_UNREGISTERED, "content2.pak: 2 files registered", "THERE IS NO SAVED GAME",
        "A NEW SAVED GAME WAS CREATED", LOGLINE_FRONT_END_STEP(25)}});
  // The purchase has to come first: its question is text 30229, while the refusal, 30236, belongs
  // to the second item and shows that being listed by the package does not unlock it. Leaving set
  // B is then listed as a change, followed by the save. The question's literal stops before its
  // closing quote, so it covers just the start of the message.
  roads.push_back(
      {"content_shop",
       "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice --content_arrival_scan=" +
           std::to_string(scripted_roads::kContentArrivalScan),
       "With an online identity: a package whose download finishes during the start-up unlocks the "
       "first of the trunks' shop's locked items: the new player buys it; the second, which the package "
       "only lists, still shows its requirements; out of set B, which saves the purchase.",
       scripted_roads::ContentShopRoad(),
       {LOGLINE_CONTENT_DOWNLOAD_FINISHED(SAMPLE_ARRIVAL), "catalog of order key 4, level 2",
        "A NEW SAVED GAME WAS CREATED", LOGLINE_SET_B_PANEL(3) " ", "text 30229 \"BUY CHAMPION TRUNKS?",
        LOGLINE_SOUND_CUE(10009) " ",
        LOGLINE_REQUEST_HUB_SAYS_START(8, 30236) "YOU CANNOT BUY THIS ITEM YET.",
        LOGLINE_SET_B_LEFT_CHANGED_START, LOGLINE_PLAYER_DATA_SAVED}});
  // Action 2400 is also what the D-pad's and the trigger's kicks log, so that line alone does not
  // tell this form apart; the hold point, camera and turn lines do. The action and the turn are
  // listed a second time for the second click, the hold and the camera once.
  roads.push_back({"click_move",
                   kDebugLog,
                   "The fighter's move of the left stick's click (the kick's second form) in the fight, "
                   "twice: its motion's events (a "
                   "limb lock, the partner, contacts, a rope hold, a turn, its sub-states) and its camera "
                   "event (retargets).",
                   scripted_roads::ClickMoveRoad(),
                   {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_FIGHTER_ACTION(0, 20500, 2400),
                    LOGLINE_HOLDS_POINT_START(0, 0), LOGLINE_MATCH_CAMERA_START LOGLINE_CAMERA_PAIR_WORDS,
                    LOGLINE_FIGHTER(0) LOGLINE_TURNED_BY_WORDS, LOGLINE_FIGHTER_ACTION(0, 20500, 2400),
                    LOGLINE_FIGHTER(0) LOGLINE_TURNED_BY_WORDS}});
  // The entries are taken in the order second, third, first, because the first ends the session
  // and nothing could be chosen after it. Selections 1314 and 1321 are each followed by the
  // placement step from 8 to 11 and by their own end line; 1500 is followed by the menu's end.
  roads.push_back(
      {"session_menu_entries",
       kDebugLog,
       "The match session's menu page: its second entry closes the fight's operation and its third stores "
       "the record values, each placing the fighters again; its first then ends the session.",
       scripted_roads::SessionMenuEntriesRoad(),
       {LOGLINE_MATCH_SESSION_SETUP_STEP(4), LOGLINE_MATCH_MENU_SELECTION_TAKEN(1314, 0),
        LOGLINE_MATCH_SCENE_PLACEMENT_STEP(8, 11), LOGLINE_MATCH_MENU_CLOSE_ENDS_PLACED,
        LOGLINE_MATCH_MENU_SELECTION_TAKEN(1321, 0), LOGLINE_MATCH_SCENE_PLACEMENT_STEP(8, 11),
        LOGLINE_MATCH_MENU_STORE_ENDS_PLACED, LOGLINE_MATCH_MENU_SELECTION_TAKEN(1500, 0),
        LOGLINE_MATCH_MENU_ENDS(2)}});
  // The page is opened twice to tell its two ways out apart: B gives the plain left line, A the
  // closed line with the stored value, 0 for the option turned off. Both openings are on item 0,
  // although the cursor was moved during the first visit.
  roads.push_back(
      {"system_page",
       kDebugLog,
       "The mode menu's settings row, its four-item menu's system page: the cursor over its items, "
       "the option turned both ways, B back; the page again, its option turned off and A closing "
       "the page with it, then B back to the mode menu.",
       scripted_roads::SystemPageRoad(),
       {LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_FRONT_END_STEP(23), LOGLINE_SYSTEM_PAGE_OPENED_ON_ITEM(0),
        LOGLINE_SYSTEM_PAGE_MOVE_ITEM(8, 2), LOGLINE_SYSTEM_PAGE_MOVE_ITEM(4, 2), LOGLINE_SYSTEM_PAGE_LEFT,
        LOGLINE_SYSTEM_PAGE_OPENED_ON_ITEM(0), LOGLINE_SYSTEM_PAGE_CLOSED_STORED(0),
        LOGLINE_FRONT_END_STEP(8), LOGLINE_FRONT_END_STEP(9)}});
  // Saving comes before loading, so the load reads what this run has just written. The device
  // selector is answered once for each, hence its two lines. Most hub messages are given with
  // their words and closing quote; 30109 is given by number alone, so its wording is left open.
  roads.push_back(
      {"system_page_flows",
       kDebugLog,
       "The mode menu's settings row, its four-item menu's system page: its first item saves the game "
       "(the save's question, the device selector, saving over the saved game), its second loads it "
       "(the selector, the load's question), which applies the loaded options and takes the front end "
       "back to the mode menu.",
       scripted_roads::SystemPageFlowsRoad(),
       {LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_SYSTEM_PAGE_OPENED_ON_ITEM(0),
        LOGLINE_REQUEST_HUB_SAYS_START(2, 30108) "SAVE THE GAME?\"", LOGLINE_DEVICE_SELECTOR_ANSWERED,
        LOGLINE_REQUEST_HUB_TEXT_START(2, 30109),
        LOGLINE_REQUEST_HUB_SAYS_START(1, 30106) "THE GAME WAS SAVED.\"", LOGLINE_SYSTEM_PAGE_SAVE_ENDED(1),
        LOGLINE_DEVICE_SELECTOR_ANSWERED, LOGLINE_REQUEST_HUB_SAYS_START(2, 30178) "LOAD THE SAVED GAME?\"",
        LOGLINE_REQUEST_HUB_SAYS_START(1, 30112) "THE SAVED GAME WAS LOADED.\"",
        LOGLINE_SYSTEM_PAGE_LOAD_ENDED(1), LOGLINE_SYSTEM_PAGE_CLOSED_WITH(1), LOGLINE_FRONT_END_STEP(25),
        LOGLINE_FRONT_END_STEP(9)}});
  // The flow steps form a chain: 20 to 13 is the results' choice taken, then 13 to 8 and 8 to 9
  // lead into the fight again. Since they stand after the match's start and the step out of 20,
  // the 8 to 9 listed here is the rematch's and not the first fight's.
  roads.push_back(
      {"records_list_rematch",
       kDebugLog,
       "The category menu's records list: the player and the player's guest take a fighter each and "
       "fight; the results' first choice, without a reward, starts the match's scene again.",
       scripted_roads::RecordsListRematchRoad(),
       {LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_FRONT_END_STEP(14), LOGLINE_FRONT_END_MATCH_STARTS,
        LOGLINE_MATCH_FLOW_STEP(20, 13), LOGLINE_SCENE_START_STATE(0, 1), LOGLINE_SCENE_START_STATE(8, 9),
        LOGLINE_MATCH_FLOW_STEP(13, 8), LOGLINE_MATCH_FLOW_STEP(8, 9)}});
  // Panel 27 is the hub and 29 the list. The second 27 is the way back: without it the road would
  // look the same if B did nothing.
  roads.push_back({"set_b_catalogue_list",
                   "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice",
                   "With an online identity: the new player's screens' menu hub, its first catalogue list, "
                   "the cursor moved down and the sort changed twice, then B back to the hub.",
                   scripted_roads::CatalogueListScript(),
                   {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_SET_B_PANEL(27), LOGLINE_SET_B_PANEL(29),
                    LOGLINE_SET_B_CATALOGUE_LIST_CATEGORY, LOGLINE_SET_B_PANEL(27)}});
  // The flags come from scripted_roads, beside the script that relies on them, because the failed
  // profile read has to be set up before the first frame. The added " at" carries each step line
  // on past its number, which keeps step 2 apart from step 20, both of them listed here.
  roads.push_back(
      {"sign_in_prompt",
       scripted_roads::kSignInPromptFlags,
       "The console could not read the player's profile as the game started: the front end's "
       "sign-in prompt waits for a press, A on the first controller reads the profile again "
       "and the front end goes on to the new player's screens.",
       scripted_roads::SignInPromptScript(),
       {LOGLINE_FRONT_END_STEP(1) " at", LOGLINE_FRONT_END_STEP(20) " at", LOGLINE_SOUND_CUE_PLAYS(10000),
        LOGLINE_FRONT_END_STEP(2) " at", LOGLINE_FRONT_END_STEP(7) " at", LOGLINE_SET_B_PANEL(15)}});
  // The second controller goes first, while the title is still up; once the first controller's
  // START is taken the title is gone. Screen entries 6 and 7 are therefore listed after the
  // notice: they belong to the START that works.
  roads.push_back(
      {"title_sign_in",
       kDebugLog,
       "START at the title from a second controller that no profile is signed in on: the console's "
       "sign-in screen opens, nobody signs in, the title's notice says so and A closes it; then "
       "START from the first controller starts the game to the first start's question.",
       scripted_roads::TitleSignInScript(),
       {LOGLINE_SCREEN_TABLE_ENTRY(5), "sign-in screen opened", ": local sign-in",
        LOGLINE_REQUEST_HUB_SAYS_START(0, 30528) "NO PROFILE IS SIGNED IN ON THIS CONTROLLER.\"",
        LOGLINE_SCREEN_TABLE_ENTRY(6), LOGLINE_SCREEN_TABLE_ENTRY(7), LOGLINE_MESSAGE_BOX_OPENED,
        "\"THERE IS NO SAVED GAME. CREATE ONE?\""}});
  // Notice 30512 is listed twice, once for each locked choice. After the first, the states run 11,
  // 12, 10, and 10 is the menu idle again; after the second, 11 and 10 are listed and 12 is left
  // out. The second choice can be pressed only once the menu is back at 10.
  roads.push_back(
      {"online_menu_locked",
       "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice "
       "--online_denied_privileges=254",
       "With an online identity whose account may not play online: the online menu's first two "
       "choices are locked; A on each shows the notice and the menu is idle again after it; B back "
       "to the front end.",
       scripted_roads::LockedOnlineChoicesScript(),
       {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_ONLINE_SCREEN_OPENED(2),
        LOGLINE_REQUEST_HUB_SAYS_START(1, 30512) "THIS PROFILE CANNOT PLAY ONLINE.\"",
        LOGLINE_ONLINE_SCREEN_STATE(2, 2, 11), LOGLINE_ONLINE_SCREEN_STATE(2, 2, 12),
        LOGLINE_ONLINE_SCREEN_STATE(2, 2, 10),
        LOGLINE_REQUEST_HUB_SAYS_START(1, 30512) "THIS PROFILE CANNOT PLAY ONLINE.\"",
        LOGLINE_ONLINE_SCREEN_STATE(2, 2, 11), LOGLINE_ONLINE_SCREEN_STATE(2, 2, 10),
        LOGLINE_ONLINE_SCREEN_IN_STATE(2, 4), LOGLINE_FRONT_END_STEP(9)}});
  // In these lines the first number is the fighter, the second the action left and the third the
  // one entered. Hook 2310 and kick 2400 alternate, so the four directions are pressed in turn and
  // not as two pairs. Every move starts from 20500, so the fighter must be back there before the
  // next press counts.
  roads.push_back(
      {"pad_moves",
       kDebugLog,
       "The fighter's pad moves in the fight: the D-pad's up and down throw the hook, its right and left "
       "the kick; A with the stick tilted, twice, the stance command's move.",
       scripted_roads::PadMovesRoad(),
       {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_FIGHTER_ACTION(0, 20500, 2310),
        LOGLINE_FIGHTER_ACTION(0, 20500, 2400), LOGLINE_FIGHTER_ACTION(0, 20500, 2310),
        LOGLINE_FIGHTER_ACTION(0, 20500, 2400), LOGLINE_FIGHTER_ACTION(0, 20500, 2020),
        LOGLINE_FIGHTER_ACTION(0, 20500, 2020)}});
  // The panels are a way in and the same way out: 4, 9, 15, 18, then the colour editor's 17, and
  // back through 18, 15, 9 and 4. The starting set has to be bought first, or there would be no
  // owned item to edit. The trailing spaces are part of the listed text.
  roads.push_back(
      {"set_a_edit_item",
       kDebugLog,
       "The starting set bought, then the profile's list of the skin's place: its item put on the "
       "fighter, the owned item menu's edit row, the part's entry list and the colour editor (a preset "
       "taken, the saved colours opened and left, the reset), then back to the list.",
       scripted_roads::EditItemRoad(),
       {LOGLINE_SET_A_PANEL(4) " ", LOGLINE_SET_A_PANEL(9) " ", LOGLINE_SET_A_PANEL(15) " ",
        LOGLINE_SET_A_PANEL(18) " ", LOGLINE_SET_A_ENTRY_LIST, LOGLINE_SET_A_PANEL(17) " ",
        LOGLINE_SET_A_COLOUR_EDIT_START(0) " ", LOGLINE_SET_A_PANEL(18) " ", LOGLINE_SET_A_PANEL(15) " ",
        LOGLINE_SET_A_PANEL(9) " ", LOGLINE_SET_A_PANEL(4) " "}});
  // An item of two parts puts panel 16, the part menu, between the owned item menu's 9 and the
  // edit mode menu's 15; the road above goes from 9 to 15 directly. The way back passes 16 again,
  // so the list reads 2, 9, 16, 15, 16, 9, 2.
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
  // The place of the notice lines is the point: they stand between step 8 to 9, where the fight
  // begins, and 19 to 20, so a notice that came only after the fight would not fit. One line is
  // for the notice being set, the other for its being drawn.
  roads.push_back({"settle_notice",
                   kDebugLog,
                   "The trading-blows match with a settle in its fight: the player walks in and lets the "
                   "stick go as X takes the stance; the settle scores, and the player's gauge panel shows "
                   "the score as a notice during the fight.",
                   scripted_roads::SettleNoticeScript(),
                   {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_GAUGE_NOTICE_SHOWS_KEY(0) " ",
                    LOGLINE_GAUGE_NOTICE_DRAWS_START(0) " ", LOGLINE_MATCH_FLOW_STEP(19, 20),
                    LOGLINE_MATCH_FLOW_STEP(17, 0)}});
  // The lines cover the path only, from hub 27 to gallery 40 and back. The framed box, the clipped
  // rows and the picture have no line of their own; holding the gallery open gives them frames to
  // be drawn in.
  roads.push_back(
      {"set_b_gallery",
       "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice",
       "With an online identity: the new player's screens' menu hub, its gallery (its list in a framed "
       "box, its rows clipped to the list's column, the entry's picture framed) held open, then B back to "
       "the hub.",
       scripted_roads::SetBGalleryScript(),
       {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_SET_B_PANEL(27), LOGLINE_SET_B_PANEL(40),
        LOGLINE_SET_B_PANEL(27)}});
}

// The fight's moves and answers.
void AddFightRoads(std::vector<Road>* out) {
  // As in the function above, roads are added behind what the vector holds, so the order of the
  // two calls decides the order of the whole list.
  std::vector<Road>& roads = *out;
  // Fighter 0 is the player and 1 the computer's. The number after the issued move is a literal
  // with a trailing space, so "10 " is not met by a longer number beginning with 10. Of the
  // routine's several steps, the list names moves 10 and 54.
  roads.push_back(
      {"stance_answer",
       kDebugLog,
       "The computer's answer to the stance command taken with the stick to the fighter's side: in the "
       "fight the player takes it three times, and each time the computer's fighter answers with "
       "its second routine: within reach a punch, its stance command at the player and a step aside each "
       "way; beyond it the walk in and the punch; each step started by its break group and ended by its "
       "gate group's counter and waits.",
       scripted_roads::StanceAnswerRoad(),
       {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_FIGHTER_ACTION(0, 20500, 2020),
        LOGLINE_CMIF_DECISION_RESPONSE(0), LOGLINE_CMIF_ISSUES_MOVE(1) "10 ",
        LOGLINE_CMIF_ISSUES_MOVE(1) "54 "}});
  // The fight's step 8 to 9 divides the list: the wall must be left out before it, during the
  // introduction, and come back after it. A wall that was drawn all along, or never returned,
  // would miss one of the two lines.
  roads.push_back({"stage_parts_view",
                   kDebugLog,
                   "The title left alone into the automatic match: the stage's back wall, tested by its part "
                   "of the stage's node trees, is left out while the introduction's camera looks away from "
                   "it and drawn once the fight's camera has it in view.",
                   scripted_roads::StagePartsViewScript(),
                   {LOGLINE_STAGE_SEEN_THROUGH(wall, 1), LOGLINE_STAGE_OBJECT_LEAVES(1),
                    LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_STAGE_OBJECT_COMES(1)}});
  // The last number of the window line tells the rows apart: 0 for the plain click, 1 for the
  // click with X held. The follow-up shows as action 2300 giving way to 2320 directly, without a
  // return to 20500 between, which is what makes it a chain and not a new punch.
  roads.push_back({"chain_punch",
                   kDebugLog,
                   "The jab's follow-up in the fight: a click of the right stick throws the jab and "
                   "opens its window, and the D-pad's up pressed in it chains the follow-up, a straight "
                   "right; the second click's window is closed by the stick; the third, running ahead with "
                   "X held, opens the window of the stance's rows.",
                   scripted_roads::ChainPunchRoad(),
                   {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_FOLLOW_UP_WINDOW_CODE(0, 2300, 0),
                    LOGLINE_FOLLOW_UP_ACTION_START(0, 2320), LOGLINE_FIGHTER_ACTION(0, 2300, 2320),
                    LOGLINE_FOLLOW_UP_CLOSED(0), LOGLINE_FOLLOW_UP_WINDOW_CODE(0, 2300, 1)}});
  // The save is listed last, after the way out of set B and the profile menu, so a script that
  // stopped inside the shop would not reach it. Nothing in the list tells the owned move from the
  // locked one; the shop's line covers the listing as a whole.
  roads.push_back(
      {"second_catalogue",
       "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice",
       "With an online identity: the new player's shop's category menu, its catalogue page's second row "
       "(the catalogue shop's second category, one move the player's from the start and one locked), "
       "then back out of set B, the profile menu opened and left, and the save.",
       scripted_roads::SecondCatalogueRoad(),
       {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_SET_B_SHOP_LISTS(2, 2), LOGLINE_SET_B_PANEL(14),
        LOGLINE_SET_B_PANEL(0), LOGLINE_PLAYER_DATA_SAVED}});
  // Move 50 marks the hold and move 10 the second routine, as in the stance answer's road, so
  // going from 50 to 10 shows the takeover. The player's action is 2020 both times; only the stick
  // differs, and the computer's answer shows it. The first decision is listed with its 4, the last
  // without a number.
  roads.push_back(
      {"stance_hold",
       kDebugLog,
       "The computer's hold, its answer to the stance command taken with the stick held up: "
       "in the fight the player takes it and the computer's fighter holds its ground with its "
       "third routine's step, its gate group waiting on word A toggling, word A, an exchange, the "
       "opponent past its action mark and the fighters no longer facing; the command taken with "
       "the stick held down then has the second routine's answer take over.",
       scripted_roads::StanceHoldRoad(),
       {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_FIGHTER_ACTION(0, 20500, 2020),
        LOGLINE_CMIF_DECISION_RESPONSE(0) "4",
        LOGLINE_CMIF_FIGHTER_STEP(1, 50) LOGLINE_CMIF_WAITS_ON_GATES "10, 2, 50, 51",
        LOGLINE_CMIF_FIGHTER_STEP(1, 50) LOGLINE_CMIF_GATE_WAIT_STATE(10, 1, 2),
        LOGLINE_CMIF_ISSUES_MOVE(1) "50 ", LOGLINE_FIGHTER_ACTION(0, 20500, 2020),
        LOGLINE_CMIF_DECISION_RESPONSE(0), LOGLINE_CMIF_ISSUES_MOVE(1) "10 "}});
  // The actions can be followed link by link: 20500 to 2400 is the kick, 2400 to 2400 its second
  // part, 2400 to 204 the step back and 204 to 205 the settle. The final 20500 to 2400 is the
  // second press, possible only because the fighter was handed back to its stance.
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
  // The presses work against the referee's count: all four parts must be filled before ten, or the
  // fighter would not be up in time. The "1 " keeps its space so that a count of 10 does not meet
  // it. Stage 4 then stands for the four filled parts, and the gauge screen closes before the
  // engagement is over.
  roads.push_back(
      {"ground_engagement",
       kDebugLog,
       "The drop to the mat: in the fight the player takes the stance command with the stick "
       "held back, whose motion puts the fighter down; the engagement with the computer's "
       "fighter begins in the gauge mode and opens the fighter gauge screen, the player's "
       "gauges at the bottom left, and the referee counts over the fighter; the player turns "
       "the stick round and presses the D-pad, which fills the engagement's four parts one by "
       "one, and the fighter gets up before ten: the count ends, the gauge screen closes and "
       "the engagement is over.",
       scripted_roads::GroundEngagementRoad(),
       {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_FIGHTER_ACTION(0, 20500, 2020),
        LOGLINE_FIGHTER_ACTION_GOES_ON(0, 2051, 7), LOGLINE_GAUGE_SCREEN_OPENED,
        LOGLINE_ENGAGEMENT_BEGINS(0, 1, gauge), LOGLINE_BOUT_COUNTED(0) "1 ",
        LOGLINE_FIGHTER_ACTION_GOES_ON(0, 2051, 0), LOGLINE_ENGAGEMENT(0, 1) "stage 4 ",
        LOGLINE_GAUGE_SCREEN_CLOSED, LOGLINE_ENGAGEMENT_PHASE(0, 1, hold, ending, 4),
        LOGLINE_BOUT_UP_AT_COUNT(0), LOGLINE_ENGAGEMENT_OVER_IN(0, 1, ending) LOGLINE_ENGAGEMENT_STAGE(4)}});
  // The guard comes first because it needs the computer to kick while the player only stands
  // close: kick 2400 from fighter 1 meets guard 2003 of fighter 0, which the next line shows being
  // entered. The grab is 2240, and the paired line carries the same number for both fighters, so
  // the throw grows out of that grab.
  roads.push_back(
      {"fight_moves",
       kDebugLog,
       "The fight's moves beside the jab: the player walks at the computer's fighter and "
       "stands in its close guard, where the computer's kick is guarded and softened; it kicks, "
       "and the kick lands; it grabs, and the grab, landing on the fighter in front of it, "
       "turns into the pair's throw, which puts that fighter on the mat and up again.",
       scripted_roads::FightMovesRoad(),
       {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_GUARD_SOFTENED(0, 1, 2400, 2003),
        LOGLINE_FIGHTER_ACTION(0, 20500, 2003), LOGLINE_FIGHTER_ACTION(0, 20500, 2400), LOGLINE_HIT_LANDS(0),
        LOGLINE_FIGHTER_ACTION(0, 20500, 2240), LOGLINE_PAIRED_ACTION(0, 1, 2240, 30)}});
}

}  // namespace road_writer
