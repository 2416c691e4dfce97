// The single roads of the online menu, the record selection and set B's
// hub and shops.
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/scripted_roads.h"
#include "tools/road_writer/road_parts.h"
#include "tools/road_writer/roads.h"

namespace road_writer {

using scripted_roads::AppendClose;
using scripted_roads::AppendCloseAfterWait;
using scripted_roads::AppendPresses;
using scripted_roads::ScriptPress;

// The flags of the roads with the online identity of the sample's first
// player.
constexpr char kAliceFlags[] = "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice";

// The online menu, the record selection and set B's hub and shops.
void AddOnlineMenuRoads(std::vector<Road>* out) {
  std::vector<Road>& roads = *out;
  {
    // The hub's registry list, as on the hub road, with A on its first row:
    // the row's item task runs as a system task, its poller follows it to
    // its end and the list takes the pad again; B back to the hub.
    std::string script;
    scripted_roads::AppendTitlePresses(&script, scripted_roads::kOnlineTitlePressAfter);
    scripted_roads::AppendFirstStartBoxPresses(&script);
    // The hub road's presses up to the registry list's opening (its fifth),
    // by the frames the fixed clock gives them after the new player's
    // screens' wait.
    scripted_roads::AppendWait(&script, scripted_roads::kSetBWait);
    const int setB = NewPlayerScreensFrame(kAliceFlags);
    for (int i = 0; i < 5; ++i)
      script +=
          Press(setB + scripted_roads::kSetBHubPresses[i].frame, scripted_roads::kSetBHubPresses[i].button);
    // A where the hub road backs out of the list.
    PressRun run{&script, setB + scripted_roads::kSetBHubPresses[5].frame};
    script += Press(run.frame, "A");
    run.Next(2 * kRowScreenFrames / 3, "B");
    AppendClose(&script, run.frame + kRowScreenFrames);
    roads.push_back(
        {"set_b_registry_task",
         kAliceFlags,
         "With an online identity: the new player's screens' menu hub, its registry list, A on "
         "the list's first row (its item task), then B back to the hub.",
         script,
         {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_SET_B_PANEL(27), LOGLINE_SET_B_COLUMN_TAKES_START(10),
          LOGLINE_SET_B_PANEL(28), LOGLINE_SET_B_ITEM_TASK_STARTED(0), LOGLINE_SET_B_ITEM_TASK_POLLER(0),
          LOGLINE_SET_B_PANEL(27)}});
  }
  {
    // B out of the starting set's shop to the shop's category menu, as on
    // the hub road; its seventh row's page and that page's first row, the
    // catalogue shop; A on its list, Y for the preview, then B back to the
    // menu (which comes back on that page), B to its main page and B on to
    // the entry menu.
    std::string script;
    scripted_roads::AppendTitlePresses(&script, scripted_roads::kOnlineTitlePressAfter);
    scripted_roads::AppendFirstStartBoxPresses(&script);
    scripted_roads::AppendWait(&script, scripted_roads::kSetBWait);
    const int setB = NewPlayerScreensFrame(kAliceFlags);
    script +=
        Press(setB + scripted_roads::kSetBHubPresses[0].frame, scripted_roads::kSetBHubPresses[0].button);
    PressRun run{&script, setB + scripted_roads::kSetBHubPresses[1].frame};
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
         kAliceFlags,
         "With an online identity: the new player's shop's category menu, its catalogue page and "
         "the catalogue shop, A and Y on its list, then B back through the menu to the entry menu.",
         script,
         {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_SET_B_PANEL(2), LOGLINE_SET_B_SHOP_LISTS(1, 0),
          LOGLINE_SET_B_PANEL(13), LOGLINE_SET_B_PANEL(2), LOGLINE_SET_B_PANEL(0)}});
  }
  {
    // Y on the online menu asks for the player's friends list, a system
    // screen over the game; the menu waits for it to close, is idle again,
    // and B takes it back to the front end.
    // Its presses count from the mode menu that the online choice answers.
    std::string script = scripted_roads::OnlineChoiceRoad();
    PressRun run{&script, scripted_roads::kOnlineSecondChoicePresses[0].frame, true};
    script += PressAfterWait(run.frame, "Y");
    run.Next(kRowScreenFrames, "B");
    AppendCloseAfterWait(&script, run.frame + 2 * kRowScreenFrames);
    roads.push_back({"online_menu_friends",
                     kAliceFlags,
                     "With an online identity: Y on the online menu opens the friends list, which closes "
                     "again, then B back to the front end.",
                     script,
                     {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_ONLINE_SCREEN_OPENED(2),
                      LOGLINE_SYSTEM_SCREEN_OPENED, "XamShowFriendsUI for user 0",
                      LOGLINE_ONLINE_SCREEN_STATE(2, 2, 45), LOGLINE_ONLINE_SCREEN_STATE(2, 2, 10),
                      LOGLINE_ONLINE_SCREEN_IN_STATE(2, 4), LOGLINE_FRONT_END_STEP(9)}});
  }
  roads.push_back({"set_b_hub",
                   kAliceFlags,
                   "With an online identity: the new player's screens' menu hub, which lists the title's "
                   "catalogue, its registry list (its entry's items committed to the state and their figures "
                   "shown), motion preview (its entry's motion played) and gallery, each left again.",
                   scripted_roads::SetBHubScript(),
                   {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_SET_B_PANEL(0), LOGLINE_SET_B_PANEL(27),
                    LOGLINE_SET_B_CATALOGUE, LOGLINE_SET_B_COLUMN_TAKES(10, ), LOGLINE_SET_B_PANEL(28),
                    LOGLINE_SET_B_REGISTRY_FIGURES_START " ", LOGLINE_SET_B_PANEL(27),
                    LOGLINE_SET_B_PANEL(39), LOGLINE_SET_B_PREVIEW_RECORD, LOGLINE_SET_B_PANEL(27),
                    LOGLINE_SET_B_PANEL(40), LOGLINE_SET_B_PANEL(27)}});
  {
    // The starting set bought, its item in the fighter's place's list
    // picked, the owned item menu's rows walked and backed out of.
    std::string script = scripted_roads::BoughtSetItemListRoad();
    PressRun run{&script, scripted_roads::kBoughtSetItemListAfter, true};
    run.Next(kModeMenuStep * 2, "A");
    for (int row = 1; row < 4; ++row) run.Next(kModeMenuStep, "DOWN");
    run.Next(kModeMenuStep, "B");
    run.Next(kModeMenuStep * 2, "B");
    scripted_roads::AppendCloseAfterWait(&script, run.frame + kRowScreenFrames);
    roads.push_back({"set_a_items",
                     kDebugLog,
                     "The starting set bought, then the profile's item list of the fighter's place, its item "
                     "picked and the owned item menu walked.",
                     script,
                     {LOGLINE_SET_B_COMMAND(15), LOGLINE_SET_A_SLOT_LISTS(1, 1, ), LOGLINE_SET_A_PANEL(3) " ",
                      LOGLINE_SET_A_PANEL(9) " ", LOGLINE_SET_A_PANEL(3) " "}});
  }
  roads.push_back({"set_a_list_slot_items",
                   kDebugLog,
                   "The starting set bought and the item of a worn place bought again in set B, then the "
                   "profile's list of that place: the item action dialog refused on the equipped item, the "
                   "other equipped, the first sold, and the list's orders.",
                   scripted_roads::ListSlotItemRoad(),
                   {LOGLINE_SET_B_PANEL(10) " ", LOGLINE_PLAYER_DATA_SAVED,
                    LOGLINE_SET_A_LIST_SLOT(8) LOGLINE_SET_A_LIST_ORDER(2, 0), LOGLINE_SET_A_PANEL(11) " ",
                    LOGLINE_SET_A_PANEL(14) " ", LOGLINE_SET_A_PANEL(11) " ", LOGLINE_SET_A_PANEL(14) " ",
                    "of list slot 8 equipped", LOGLINE_SOUND_CUE(10011) " ", LOGLINE_SET_A_PANEL(14) " ",
                    "of list slot 8 sold", LOGLINE_SOUND_CUE(10009) " ",
                    LOGLINE_SET_A_LIST_SLOT(8) LOGLINE_SET_A_LIST_ORDER(1, 0),
                    LOGLINE_SET_A_LIST_SLOT(8) LOGLINE_SET_A_LIST_ORDER(1, 1),
                    LOGLINE_SET_A_LIST_SLOT(8) LOGLINE_SET_A_LIST_ORDER(1, 2),
                    LOGLINE_SET_A_LIST_SLOT(8) LOGLINE_SET_A_LIST_ORDER(1, 0), LOGLINE_SET_A_PANEL(1) " "}});
  roads.push_back({"set_a_move_lists",
                   kDebugLog,
                   "The starting set bought, then the profile menu's walk-in and stance lists, a move taken "
                   "in each, and the save.",
                   scripted_roads::MoveListRoad(),
                   {LOGLINE_SET_A_PANEL(19) " ", LOGLINE_SET_A_CATEGORY "5" LOGLINE_SET_A_CATEGORY_LISTS(2),
                    LOGLINE_SET_A_PANEL(20) LOGLINE_SET_A_PUTS_ITEM,
                    LOGLINE_SET_A_CATEGORY "3" LOGLINE_SET_A_CATEGORY_LISTS(2),
                    LOGLINE_SET_A_PANEL(21) LOGLINE_SET_A_PUTS_ITEM, LOGLINE_PLAYER_DATA_SAVED}});
  {
    // The starting set bought, then the player named on the profile's
    // keyboard: the purchase's answered question no longer holds the keys.
    // The naming's presses count from the screens' opening again as the
    // purchase's did from their first.
    std::string script = scripted_roads::BoughtSetOpenRoad();
    scripted_roads::AppendPressesAfterWait(
        &script, scripted_roads::kNamingPresses,
        scripted_roads::kNamingPresses[0].frame - scripted_roads::kBuyStartingSetPresses[0].frame);
    scripted_roads::AppendWait(&script, scripted_roads::kModeMenuWait);
    scripted_roads::AppendCloseAfterWait(&script, scripted_roads::kCloseAfterSavedModeMenu);
    roads.push_back(
        {"set_a_naming",
         kDebugLog,
         "The starting set bought, then the player named on the profile's keyboard and saved.",
         script,
         {LOGLINE_REQUEST_HUB_SAYS_START(2, 30510) "BUY STARTER SET FOR 0? MONEY LEFT AFTERWARDS: 0.\"",
          LOGLINE_SET_B_COMMAND(15), LOGLINE_TEXT_ENTRY_ACCEPTED(Q1), LOGLINE_PLAYER_RECORD_NAMED(0, Q1),
          LOGLINE_PLAYER_DATA_SAVED}});
  }
  roads.push_back(
      {"shops",
       kDebugLog,
       "The starting set bought, then set B's gloves' shop (an item bought twice, a dearer one asked "
       "for, the list's orders), the gloves' sell list (its orders, one sold), the profile's list of the "
       "fighter's place (the other equipped) and the save.",
       scripted_roads::ShopRoadScript(),
       {LOGLINE_SET_B_COMMAND(15), LOGLINE_SET_B_PANEL(4) " ", LOGLINE_SOUND_CUE(10009) " ",
        LOGLINE_SOUND_CUE(10009) " ", LOGLINE_SET_B_PANEL(18) " ", LOGLINE_SOUND_CUE(10009) " ",
        LOGLINE_SET_A_SLOT_LISTS(1, 2, ), LOGLINE_SET_A_PANEL(9) " ", LOGLINE_SOUND_CUE(10011) " ",
        LOGLINE_PLAYER_DATA_SAVED, LOGLINE_FRONT_END_STEP(9)}});
  roads.push_back(
      {"locked_shop",
       kDebugLog,
       "The new player's trunks' shop, whose last two items are locked: A on each shows the "
       "requirements dialog; then out of set B, the profile menu opened and left, and the save.",
       scripted_roads::LockedShopRoad(),
       {LOGLINE_SET_B_PANEL(3) " ", LOGLINE_REQUEST_HUB_SAYS_START(8, 30236) "YOU CANNOT BUY THIS ITEM YET.",
        "STAMINA LEVEL 4", LOGLINE_REQUEST_HUB_SAYS_START(8, 30236) "YOU CANNOT BUY THIS ITEM YET.",
        "EVERY WIN OF THE FIRST LADDER", LOGLINE_PLAYER_DATA_SAVED, LOGLINE_FRONT_END_STEP(9)}});
  roads.push_back({"profile_rows",
                   kDebugLog,
                   "The profile menu's rows after naming: each row's screen and back, then the save.",
                   ProfileRowsRoad(),
                   {LOGLINE_TEXT_ENTRY_ACCEPTED(Q1), LOGLINE_SET_A_PANEL(20), LOGLINE_SET_A_PANEL(21),
                    LOGLINE_SET_A_PANEL(22), LOGLINE_SET_A_PANEL(23), LOGLINE_PLAYER_DATA_SAVED,
                    LOGLINE_FRONT_END_STEP(9)}});
}

}  // namespace road_writer
