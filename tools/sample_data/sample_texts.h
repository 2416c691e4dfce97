// The sample's texts: the text table's placeholder texts by id, as the
// record sets' packs in directory TEXT hold them (text_sample.cpp), and
// the sets the game loads. Upper case only: the sample font's small
// letters are small.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "online/frontend/online_frontend_data.h"
#include "screens/frontend/frontend_data.h"
#include "screens/ingame_screens/screens_data.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/match_control/match_control_data.h"
#include "screens/services/service_data.h"
#include "screens/set_b/set_b_data.h"
#include "tools/fixtures/disc_writer.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sample_move_list.h"

namespace sample_data {

struct SampleText {
  uint32_t id;
  const char* text;
};

inline constexpr SampleText kSampleTexts[] = {
    // The title screen's overlay and the system dialogs.
    {kSampleGameNameText, "GORVANE"},
    {manager_data::kMsgPressStart, "PRESS START"},
    {manager_data::kMsgBackToTitleQuestion, "GO BACK TO THE TITLE SCREEN?"},
    {manager_data::kMsgSaveColoursQuestion, "SAVE THE COLOURS?"},
    {30174, "QUESTION"},
    {30175, "NOTICE"},
    {20030, "YES"},
    {20031, "NO"},
    {20032, "OK"},
    {kSampleSpecialPanelPromptText, "A: OK"},
    {manager_data::kMsgSaveCreated, "A NEW SAVED GAME WAS CREATED."},
    // The title's notice to a controller that no profile came to after the
    // console's sign-in.
    {30528, "NO PROFILE IS SIGNED IN ON THIS CONTROLLER."},
    // The system flows' messages, questions and notices (save, load,
    // sign-in, storage device and content).
    {manager_data::kMsgCheckingDevice, "CHECKING THE STORAGE DEVICE."},
    {manager_data::kMsgDeviceRemoved, "THE STORAGE DEVICE WAS REMOVED."},
    {manager_data::kMsgDeviceUnusable, "THE STORAGE DEVICE COULD NOT BE USED."},
    {manager_data::kMsgNoFreeSpace, "THERE IS NOT ENOUGH FREE SPACE ON THE STORAGE DEVICE."},
    {manager_data::kMsgSavingGame, "SAVING. DO NOT SWITCH OFF THE CONSOLE."},
    {manager_data::kMsgGameSaved, "THE GAME WAS SAVED."},
    {manager_data::kMsgGameNotSavedGoOn, "THE GAME WAS NOT SAVED. GO ON WITHOUT SAVING?"},
    {manager_data::kMsgSaveGameQuestion, "SAVE THE GAME?"},
    {manager_data::kMsgSaveOverQuestion, "A SAVED GAME IS ON THE STORAGE DEVICE. SAVE OVER IT?"},
    {manager_data::kMsgLoadingGame, "LOADING. DO NOT SWITCH OFF THE CONSOLE."},
    {manager_data::kMsgNoSaveCreateQuestion, "THERE IS NO SAVED GAME. CREATE ONE?"},
    {manager_data::kMsgGameLoaded, "THE SAVED GAME WAS LOADED."},
    {manager_data::kMsgCreatingSave, "CREATING A NEW SAVED GAME."},
    {manager_data::kMsgNoDeviceGoOn, "WITHOUT A STORAGE DEVICE NOTHING IS SAVED. GO ON WITHOUT SAVING?"},
    {manager_data::kMsgNotSignedInGoOn, "NO PLAYER IS SIGNED IN. GO ON WITHOUT SIGNING IN?"},
    {30117, "THE GAME WAS STARTED AGAIN."},
    {manager_data::kMsgLoadFailedBackupNext,
     "THE SAVED GAME COULD NOT BE LOADED. IF ITS STORAGE DEVICE IS CHOSEN AGAIN, ITS BACKUP COPY IS LOADED "
     "WHERE THERE IS ONE."},
    {manager_data::kMsgNoSaveOnDevice, "THERE IS NO SAVED GAME ON THE STORAGE DEVICE."},
    {manager_data::kMsgDeviceRemovedWhileLoading, "THE STORAGE DEVICE WAS REMOVED WHILE LOADING."},
    {manager_data::kMsgSaveDamaged, "THE SAVED GAME IS DAMAGED."},
    {manager_data::kMsgSaveDamagedCreateQuestion,
     "THE SAVED GAME IS DAMAGED. CREATE A NEW ONE IN ITS PLACE? IF NOT, ITS BACKUP COPY IS LOADED WHERE "
     "THERE IS ONE."},
    {30146, "NOTICE"},
    {manager_data::kMsgSavePlayerQuestion, "SAVE THE PLAYER?"},
    {manager_data::kMsgDeviceRemovedPlayerNotSaved,
     "THE STORAGE DEVICE WAS REMOVED. THE PLAYER WAS NOT SAVED."},
    {manager_data::kMsgPlayerNotSaved, "THE PLAYER COULD NOT BE SAVED."},
    {manager_data::kMsgSavingPlayer, "SAVING THE PLAYER. DO NOT SWITCH OFF THE CONSOLE."},
    {manager_data::kMsgContentNotWrittenGoOn, "THE CONTENT WAS NOT WRITTEN. GO ON WITHOUT IT?"},
    {manager_data::kMsgNoFreeSpaceKbNeeded, "NOT ENOUGH FREE SPACE: %s KB ARE NEEDED."},
    {manager_data::kMsgWritingContent, "WRITING THE CONTENT. DO NOT SWITCH OFF THE CONSOLE."},
    {manager_data::kMsgPreparingContent, "PREPARING THE CONTENT."},
    {manager_data::kMsgPlayerSaved, "THE PLAYER WAS SAVED."},
    {manager_data::kMsgWriting, "WRITING. DO NOT SWITCH OFF THE CONSOLE."},
    {manager_data::kMsgContentWritten, "THE CONTENT WAS WRITTEN."},
    {manager_data::kMsgPreparing, "PREPARING."},
    {manager_data::kMsgPlaceInUseQuestion, "THIS PLACE IS IN USE. WRITE OVER IT?"},
    {manager_data::kMsgEmptyPlaceQuestion, "WRITE TO THIS EMPTY PLACE?"},
    {manager_data::kMsgCheckingSave, "CHECKING THE SAVED GAME."},
    {manager_data::kMsgSaveOfAnotherPlayerQuestion,
     "THE SAVED GAME BELONGS TO ANOTHER PLAYER. SAVE OVER IT?"},
    {manager_data::kMsgPleaseWait, "PLEASE WAIT."},
    {manager_data::kMsgReadingContent, "READING THE CONTENT."},
    {manager_data::kMsgContentRead, "THE CONTENT WAS READ."},
    {manager_data::kMsgDeviceChangedSavedOnNew,
     "THE STORAGE DEVICE CHANGED. THE GAME IS SAVED ON THE NEW ONE."},
    {manager_data::kMsgDeviceRemovedContentUnchanged,
     "THE STORAGE DEVICE WAS REMOVED. THE CONTENT WAS NOT CHANGED."},
    {manager_data::kMsgDeleteContentQuestion, "DELETE THIS CONTENT?"},
    {manager_data::kMsgDeleteAllContentQuestion, "DELETE ALL OF THIS CONTENT?"},
    {manager_data::kMsgContentNotChanged, "THE CONTENT COULD NOT BE CHANGED."},
    {manager_data::kMsgSaveMismatch, "THE SAVED GAME DOES NOT MATCH THIS GAME DATA."},
    {manager_data::kMsgDeleting, "DELETING. DO NOT SWITCH OFF THE CONSOLE."},
    {manager_data::kMsgLoadSaveQuestion, "LOAD THE SAVED GAME?"},
    {manager_data::kMsgSaveNotLoadedNothingSaved, "THE SAVED GAME WAS NOT LOADED. NOTHING IS SAVED."},
    {manager_data::kMsgSaveMismatchRepairQuestion,
     "THE SAVED GAME DOES NOT MATCH THIS GAME DATA. REPAIR IT?"},
    {24998, "GORVANE SAVE"},
    {20101, "LOADING"},
    {20102, "SAVING"},
    // The new player's screens: the item sets' shop and its menus.
    {14200, "TRUNKS"},
    {14201, "GLOVES"},
    {14202, "SHOES >"},
    {14203, "ROBES >"},
    {14204, "TAPES"},
    {14205, "TATTOOS >"},
    {14206, "ENTRANCE >"},
    {14250, "BUY TRUNKS"},
    {14400, "SHOP"},
    {14401, "OWNED ITEMS"},
    {14450, "BUY NEW ITEMS"},
    {14600, "STARTER SET"},
    {14601, "FIGHTER SET"},
    {14602, "CHAMPION SET"},
    {14610, "THE SET EVERY NEW PLAYER STARTS WITH"},
    // The item set shop's purchase question (the set, its price, the money
    // left after it) and its notice when the owned items have no room for
    // the set's items.
    {30510, "BUY <$ARG1> FOR <$ARG2>?\nMONEY LEFT AFTERWARDS: <$ARG3>."},
    {30504, "THERE IS NO ROOM FOR THE ITEMS OF THIS SET."},
    {14611, "A SET FOR THE RING"},
    {14612, "A SET FOR CHAMPIONS"},
    // Statistics rows and units.
    {13680, "POWER"},
    {13684, "SPEED"},
    {13685, "STAMINA"},
    {13686, "REACH"},
    {13687, "DEFENCE"},
    {13688, "TECHNIQUE"},
    {13689, "GUTS"},
    {13690, "WEIGHT"},
    {13720, "PTS"},
    // The profile's screens: the slot menu (its header, the labels of the
    // rows that open a sub-menu and every row's caption; the rows that open
    // a place's list take the place's name), its first visit's hint, the
    // profile menu, the keyboard.
    {13620, "PLAYER"},
    {13626, "PROFILE"},
    {13640, "SHOES >"},
    {13641, "ROBES >"},
    {13642, "TATTOOS >"},
    {16040, "PUT TRUNKS ON THE FIGHTER"},
    {16041, "PUT GLOVES ON THE FIGHTER"},
    {16042, "RUNNING SHOES OR BOXING BOOTS"},
    {16043, "SHORT OR LONG ROBES"},
    {16044, "PUT TAPES ON THE FIGHTER"},
    {16045, "ARM, BACK OR CHEST TATTOOS"},
    {16046, "NAME THE PLAYER: NAME, NICKNAME, HOME AND MORE"},
    {16060, "PUT RUNNING SHOES ON THE FIGHTER"},
    {16061, "PUT BOXING BOOTS ON THE FIGHTER"},
    {16062, "PUT A SHORT ROBE ON THE FIGHTER"},
    {16063, "PUT A LONG ROBE ON THE FIGHTER"},
    {16064, "TATTOO THE FIGHTER'S ARMS"},
    {16065, "TATTOO THE FIGHTER'S BACK"},
    {16066, "TATTOO THE FIGHTER'S CHEST"},
    {30532, "CHOOSE A PLACE TO DRESS THE FIGHTER, OR PROFILE TO NAME THE PLAYER. B SAVES AND LEAVES."},
    {16080, "NAME"},
    {16081, "NICKNAME"},
    {16082, "HOME"},
    {16083, "STYLE"},
    {16084, "ENTRANCE"},
    {16085, "VOICE"},
    {16086, "MUSIC"},
    // The default names of the seven player records.
    {15000, "PLAYER"},
    {15001, "PLAYER 2"},
    {15002, "PLAYER 3"},
    {15003, "PLAYER 4"},
    {15004, "PLAYER 5"},
    {15005, "PLAYER 6"},
    {15006, "PLAYER 7"},
    {25004, "<"},
    {25008, ">"},
    {25029, "DEL"},
    {25030, "SPACE"},
    {25031, "DONE"},
    {25102, "OK"},
    // The front end's main menu (labels, title and caption targets) and
    // fight menu.
    {kSampleMainMenuTitleText, "MAIN MENU"},
    {kSampleMainMenuTexts + 0, "FIGHT"},
    {kSampleMainMenuTexts + 1, "RECORDS"},
    {kSampleMainMenuTexts + 2, "ONLINE"},
    {kSampleMainMenuTexts + 3, "GALLERY"},
    {kSampleMainMenuTexts + 4, "MUSIC"},
    {kSampleMainMenuTexts + 5, "SETTINGS"},
    {kSampleMainMenuTexts + 6, "EXTRAS"},
    {kSampleMainMenuTexts + 7, "PLAYER SETUP"},
    {kSampleMainMenuTexts + 8, "EXHIBITION"},
    {48, "FIGHT THE COMPUTER IN THE RING"},
    {49, "SEE THE PLAYERS' RECORDS"},
    {50, "FIGHT PLAYERS ONLINE"},
    // The online screens' status panel while they wait: a check (with and
    // without the online service), the session's start, its entry, a
    // step's wait, a search and a join, and their lists while they load.
    {16000, "LOADING."},
    {uint32_t(frontend_data::kPanelTextCheck), "CHECKING THE ONLINE SERVICE."},
    {uint32_t(frontend_data::kPanelTextCheckPlain), "CHECKING."},
    {uint32_t(frontend_data::kPanelTextSession), "STARTING THE SESSION."},
    {uint32_t(frontend_data::kPanelTextEntry), "ENTERING THE SESSION."},
    {uint32_t(frontend_data::kPanelTextWait), "PLEASE WAIT."},
    {uint32_t(frontend_data::kSearchPanelText), "SEARCHING FOR SESSIONS."},
    {uint32_t(frontend_data::kJoinPanelText), "JOINING THE SESSION."},
    // The online screens' overlay: the banner's join and leave texts after
    // a player's name, the record selection's two captions.
    {16207, "HAS JOINED."},
    {16208, "HAS LEFT."},
    {16210, "CHOOSE A RECORD"},
    {16211, "THE RECORD IS CHOSEN"},
    {52, "LOOK AT THE GALLERY"},
    {53, "LISTEN TO THE MUSIC"},
    {54, "CHANGE THE SETTINGS"},
    {97, "THE EXTRAS"},
    {55, "SET UP THE PLAYER"},
    {56, "WATCH AN EXHIBITION"},
    {kSampleFightMenuTitleText, "FIGHT"},
    {kSampleLadderText, "LADDER"},
    // The entry search's list and card.
    {kSampleEntryListTitleText, "PLAYERS ONLINE"},
    {kSampleEntryColumnTexts + 0, "NAME"},
    {kSampleEntryColumnTexts + 1, "RANKING"},
    {kSampleEntryColumnTexts + 2, "WON/LOST/DRAWN"},
    {kSampleEntryColumnTexts + 3, "LEVEL"},
    {kSampleCardCaptionTexts + 0, "RANKING"},
    {kSampleCardCaptionTexts + 1, "WON"},
    {kSampleCardCaptionTexts + 2, "LOST"},
    {kSampleCardCaptionTexts + 3, "DRAWN"},
    {kSampleCardCaptionTexts + 4, "RATIO"},
    {kSampleCardOptionTexts + 0, "JOIN"},
    {kSampleCardOptionTexts + 1, "BACK"},
    // The online choice screen's notices: a profile without the online
    // privileges refused its online choices.
    {uint32_t(frontend_data::kChoiceNoticeMultiplayer), "THIS PROFILE CANNOT PLAY ONLINE."},
    {uint32_t(frontend_data::kChoiceNoticeContent), "THIS PROFILE CANNOT SHARE WHAT PLAYERS MADE."},
    // The notices of a failed online request, by its outcome: the general
    // one, the not-signed-in one, a full session, a session that cannot be
    // found or joined, and the create, search, stopped search, stopped join
    // and player-record read failures.
    {30200, "THE ONLINE SERVICE COULD NOT DO THIS. TRY AGAIN LATER."},
    {30201, "YOU ARE NOT CONNECTED TO THE ONLINE SERVICE."},
    {30202, "THE SESSION IS FULL."},
    {30203, "THE SESSION COULD NOT BE FOUND OR JOINED."},
    {30204, "THE SESSION COULD NOT BE CREATED."},
    {30205, "THE SESSIONS COULD NOT BE SEARCHED."},
    {30206, "THE SEARCH WAS STOPPED."},
    {30207, "THE JOIN WAS STOPPED."},
    {30208, "THE PLAYER RECORDS COULD NOT BE READ."},
    // The session exchange's notice once the online service went away
    // before the match's result was written.
    {uint32_t(frontend_data::kExchangeResultLost),
     "THE CONNECTION TO THE ONLINE SERVICE WAS LOST. THE RESULT OF THIS MATCH WAS NOT RECORDED."},
    // A failed online request's notice while the session service knows the
    // player from another console (this one's identity lost or replaced),
    // and the joining console's once the session's host has left.
    {frontend_data::kNoticeIdentityRefused,
     "THE ONLINE SERVICE KNOWS THIS PLAYER FROM ANOTHER CONSOLE. ASK ITS OPERATOR TO RELEASE THE PLAYER."},
    {uint32_t(frontend_data::kNoticeHostLeft), "THE HOST HAS LEFT THE SESSION."},
    // The start-up box of a game started again because a storage device
    // went: the one of the downloaded content, the one of the saves.
    {uint32_t(title_service_data::kBoxAlertText),
     "THE STORAGE DEVICE OF THE DOWNLOADED CONTENT WAS REMOVED. THE GAME WAS STARTED AGAIN."},
    {uint32_t(title_service_data::kBoxNoticeText),
     "THE STORAGE DEVICE WAS REMOVED. THE GAME WAS STARTED AGAIN."},
    // The lobby's notice once its request before the match failed.
    {uint32_t(frontend_data::kNoticeSessionEntriesFailed), "THE MATCH COULD NOT BE STARTED."},
    // The leaderboard's notice once the statistics service refused a read.
    {uint32_t(match_data::kMessageNoStats), "THE STATISTICS COULD NOT BE READ."},
    // The lobby's question once its player backed out of the record screen:
    // in a session one joined, in one's own.
    {uint32_t(frontend_data::kQuestionConfirm), "LEAVE THE LOBBY?"},
    {uint32_t(frontend_data::kQuestionConfirmSession), "LEAVE THE LOBBY AND CLOSE YOUR SESSION?"},
    // The entry search's question after a search that listed nothing.
    {uint32_t(frontend_data::kSearchRetryQuestion), kSampleSearchAgainText},
    // The mode menu's messages for a row it cannot take now: the online
    // rows of a profile off the online service, the row that waits for the
    // console's own task.
    {uint32_t(hmcl_data::kProfileNotReadyText), "SIGN IN TO THE ONLINE SERVICE TO TAKE THIS CHOICE."},
    {uint32_t(hmcl_data::kSystemTaskBusyText), "THE CONSOLE IS BUSY. TRY AGAIN IN A MOMENT."},
    // The menus' message for a row taken while no storage can be saved to
    // (the start-up's storage step failed), and the mode menu's questions for its online and player set-up
    // rows while a console task is open.
    {uint32_t(hmcl_data::kMenuServicesOffText), "THIS NEEDS A STORAGE DEVICE TO SAVE TO."},
    {uint32_t(hmcl_data::kProfileQuestionText),
     "A CONSOLE TASK IS STILL OPEN. FINISH IT BEFORE YOU PLAY ONLINE."},
    {uint32_t(hmcl_data::kFinishQuestionText),
     "A CONSOLE TASK IS STILL OPEN. LEAVE IT AND SET UP THE PLAYER?"},
    // The record chooser: its title, an empty record's name, the actions,
    // their questions and the captions of its rows and actions.
    {kSampleChooserTitleText, "PLAYER RECORDS"},
    {310, "EMPTY RECORD"},
    {kSampleChooserActionTexts + 0, "PLAY"},
    {kSampleChooserActionTexts + 1, "RESTORE"},
    {kSampleChooserActionTexts + 2, "RETIRE"},
    // The session exchange's notices when the console is no longer online.
    {uint32_t(frontend_data::kExchangeNoticeChoice), "YOU ARE NO LONGER ONLINE. THE SESSION HAS ENDED."},
    {uint32_t(frontend_data::kExchangeNotice), "YOU ARE NO LONGER ONLINE."},
    {30223, "RESTORE <$ARG1>: HOW?"},
    {30224, "WITH POINTS"},
    {30225, "WITH REST"},
    {30226, "RESTORE <$ARG1> FOR <$ARG2> POINTS? <$ARG3> POINTS WILL BE LEFT."},
    {30227, "<$ARG1> TAKES <$ARG2> OF <$ARG3> STEPS? <$ARG4> STEPS ARE LEFT."},
    {uint32_t(hmcl_data::kRequestGameDataTextId), "A REST"},
    {30546, "THERE IS NOTHING TO RESTORE."},
    {30521, "RETIRE <$ARG1>? ITS <$ARG2> POINTS MAKE THE POOL <$ARG3>."},
    {31000, "PLAY WITH PLAYER RECORD 1"},
    {31001, "PLAY WITH PLAYER RECORD 2"},
    {31002, "PLAY WITH PLAYER RECORD 3"},
    {31003, "PLAY WITH PLAYER RECORD 4"},
    {31004, "PLAY WITH PLAYER RECORD 5"},
    {31005, "PLAY WITH PLAYER RECORD 6"},
    {31006, "PLAY WITH PLAYER RECORD 7"},
    {31007, "MAKE A NEW PLAYER RECORD"},
    {31010, "PLAY WITH THIS RECORD"},
    {31011, "RESTORE THE RECORD'S FIGURES"},
    {31012, "RETIRE THE RECORD INTO THE POOL"},
    // The record statistics panel: its captions (rating, ratio, the three
    // counters, the seven statistics), its five pages' titles and row
    // labels, and the summary lines of page 4.
    {kSampleStatsCaptionTexts + 0, "RATING"},
    {kSampleStatsCaptionTexts + 1, "RATIO"},
    {kSampleStatsCaptionTexts + 2, "WON"},
    {kSampleStatsCaptionTexts + 3, "LOST"},
    {kSampleStatsCaptionTexts + 4, "DRAWN"},
    {kSampleStatsCaptionTexts + 5, "POWER"},
    {kSampleStatsCaptionTexts + 6, "SPEED"},
    {kSampleStatsCaptionTexts + 7, "STAMINA"},
    {kSampleStatsCaptionTexts + 8, "GUARD"},
    {kSampleStatsCaptionTexts + 9, "REACH"},
    {kSampleStatsCaptionTexts + 10, "CHIN"},
    {kSampleStatsCaptionTexts + 11, "HEART"},
    {324, "OVERVIEW"},
    {325, "OFFENCE"},
    {326, "DEFENCE"},
    {327, "CONDITION"},
    {328, "WHAT THE ITEMS ADD"},
    {329, "ATTACK VALUE"},
    {330, "DEFENCE VALUE"},
    {331, "CONDITION VALUE"},
    {332, "SPEED VALUE"},
    {333, "ITEMS WORN"},
    {334, "SETS COMPLETE"},
    {335, "JAB"},
    {336, "STRAIGHT"},
    {337, "HOOK"},
    {338, "UPPERCUT"},
    {339, "COMBINATIONS"},
    {340, "BLOCKING"},
    {341, "SLIPPING"},
    {342, "COUNTERS"},
    {343, "CLINCHES"},
    {344, "RECOVERY"},
    {345, "BREATH"},
    {346, "CHIN"},
    {347, "HEART"},
    {348, "CONDITION POINTS"},
    {349, "SETS ADDED"},
    {350, "A FIGHTER STILL UNSHAPED."},
    {351, "A PUNCHER."},
    {352, "A BOXER."},
    {353, "A SWARMER."},
    {354, "A COUNTER PUNCHER."},
    {355, "AN ALL-ROUNDER."},
    {356, "A SLUGGER."},
    {357, "A CHAMPION'S MAKING."},
    // The pause menu's title, rows and questions.
    {kSamplePauseTitleText, "PAUSE"},
    {6090, "RESUME"},
    {6091, "QUIT THE MATCH"},
    {6092, "SETTINGS"},
    {6093, "RECORDS"},
    {6094, "ACHIEVEMENTS"},
    {6095, "QUIT TO THE MENU"},
    {6096, "YES"},
    {6097, "NO"},
    // The results screen's choices and help.
    {6050, "CONTINUE"},
    {6051, "RETRY"},
    {6080, "CONTINUE"},
    {6079, "RETRY"},
    {6061, "A: CHOOSE"},
    {6040, "PRESS A"},
    {6070, "QUIT THE MATCH?"},
    {6072, "QUIT AND GIVE UP THE PRIZE?"},
    {6140, "QUIT TO THE MENU?"},
    {6200, "%s HAS LEFT THE MATCH."},
    {20105, "---"},
    {kSampleFightMenuTexts + 0, "HEAVYWEIGHT"},
    {kSampleFightMenuTexts + 1, "CRUISERWEIGHT"},
    {kSampleFightMenuTexts + 2, "MIDDLEWEIGHT"},
    {kSampleFightMenuTexts + 3, "WELTERWEIGHT"},
    {kSampleFightMenuTexts + 4, "LIGHTWEIGHT"},
    {kSampleFightMenuTexts + 5, "RECORDS LIST"},
    {kSampleFightMenuTexts + 6, "QUICK MATCH"},
    {kSampleFightMenuTexts + 7, "STATISTICS"},
    {130, "FIGHT UP THE HEAVYWEIGHT LADDER"},
    {131, "FIGHT UP THE CRUISERWEIGHT LADDER"},
    {132, "FIGHT UP THE MIDDLEWEIGHT LADDER"},
    {133, "FIGHT UP THE WELTERWEIGHT LADDER"},
    {134, "FIGHT UP THE LIGHTWEIGHT LADDER"},
    {135, "CHOOSE FROM THE RECORDS LIST"},
    {136, "A MATCH OF TWO RECORDS"},
    {137, "SEE THE STATISTICS"},
    // Screen set B: the new player's screens.
    {kSampleNewPlayerText, "NEW PLAYER"},
    {kSampleItemSetsText, "ITEM SETS"},
    {kSampleShopMenuText, "SHOP"},
    {kSampleFigureTexts + 0, "LEVEL"},
    {kSampleFigureTexts + 1, "POWER"},
    {kSampleFigureTexts + 2, "SPEED"},
    {kSampleFigureTexts + 3, "STAMINA"},
    {kSampleFigureTexts + 4, "DEFENCE"},
    {kSampleFigureTexts + 5, "ATTACK"},
    {kSampleFigureTexts + 6, "GUARD"},
    {kSampleFigureTexts + 7, "REACH"},
    {kSampleFigureTexts + 8, "WEIGHT"},
    {kSampleFigureTexts + 9, "HEIGHT"},
    {kSampleFigureTexts + 10, "AGE"},
    {14210, "RUNNING SHOES"},
    {14211, "BOXING BOOTS"},
    {14220, "SHORT ROBES"},
    {14221, "LONG ROBES"},
    {14230, "ARM TATTOOS"},
    {14231, "BACK TATTOOS"},
    {14232, "CHEST TATTOOS"},
    {14240, "ENTRANCE MUSIC"},
    {14241, "ENTRANCE LIGHTS"},
    {14251, "BUY GLOVES"},
    {14252, "BUY SHOES"},
    {14253, "BUY ROBES"},
    {14254, "BUY TAPES"},
    {14255, "BUY TATTOOS"},
    {14256, "BUY AN ENTRANCE"},
    {kSampleOwnedMenuText, "OWNED ITEMS"},
    {set_b_data::kGalleryText, "GALLERY"},
    {kSampleGalleryNoteText, "THE CATALOGUE"},
    {14300, "TRUNKS"},
    {14301, "GLOVES"},
    {14302, "SHOES >"},
    {14303, "ROBES >"},
    {14304, "TAPES"},
    {14305, "TATTOOS >"},
    {14310, "RUNNING SHOES"},
    {14311, "BOXING BOOTS"},
    {14320, "SHORT ROBES"},
    {14321, "LONG ROBES"},
    {14330, "ARM TATTOOS"},
    {14331, "BACK TATTOOS"},
    {14332, "CHEST TATTOOS"},
    {14350, "SELL TRUNKS"},
    {14351, "SELL GLOVES"},
    {14352, "SELL SHOES"},
    {14353, "SELL ROBES"},
    {14354, "SELL TAPES"},
    {14355, "SEE YOUR TATTOOS"},
    {14410, "SHOP MENU"},
    {14411, "OWNED ITEMS MENU"},
    {14451, "SEE THE ITEMS YOU OWN"},
    {14460, "BUY ITEMS BY CATEGORY"},
    {14461, "LOOK AT YOUR ITEMS BY CATEGORY"},
    // The item places' names (set B's list titles, set A's list headings),
    // slot 0 the whole set.
    {13600, "ALL ITEMS"},
    {13601, "GLOVES"},
    {13602, "TAPES"},
    {13603, "TRUNKS"},
    {13604, "BOXING BOOTS"},
    {13605, "RUNNING SHOES"},
    {13606, "LONG ROBES"},
    {13607, "SHORT ROBES"},
    {13608, "ARM TATTOOS"},
    {13609, "CHEST TATTOOS"},
    {13610, "BACK TATTOOS"},
    // The shops' goods: row 0's items by place, two a place.
    {kSampleItemNameTexts + 0, "PLAIN GLOVES"},
    {kSampleItemNameTexts + 1, "GOLD GLOVES"},
    {kSampleItemNameTexts + 2, "WHITE TAPES"},
    {kSampleItemNameTexts + 3, "BLACK TAPES"},
    {kSampleItemNameTexts + 4, "PLAIN TRUNKS"},
    {kSampleItemNameTexts + 5, "SILK TRUNKS"},
    {kSampleItemNameTexts + 6, "LOW BOOTS"},
    {kSampleItemNameTexts + 7, "HIGH BOOTS"},
    {kSampleItemNameTexts + 8, "LIGHT SHOES"},
    {kSampleItemNameTexts + 9, "FAST SHOES"},
    {kSampleItemNameTexts + 10, "COTTON ROBE"},
    {kSampleItemNameTexts + 11, "SATIN ROBE"},
    {kSampleItemNameTexts + 12, "SHORT ROBE"},
    {kSampleItemNameTexts + 13, "HOODED ROBE"},
    {kSampleItemNameTexts + 14, "ARM STAR"},
    {kSampleItemNameTexts + 15, "ARM SNAKE"},
    {kSampleItemNameTexts + 16, "CHEST EAGLE"},
    {kSampleItemNameTexts + 17, "CHEST ANCHOR"},
    {kSampleItemNameTexts + 18, "BACK WINGS"},
    {kSampleItemNameTexts + 19, "BACK DRAGON"},
    // The moves of the profile's category lists.
    {kSampleListedMoves[0].nameText, kSampleListedMoves[0].name},
    {kSampleListedMoves[1].nameText, kSampleListedMoves[1].name},
    {kSampleListedMoves[2].nameText, kSampleListedMoves[2].name},
    {kSampleListedMoves[3].nameText, kSampleListedMoves[3].name},
    {kSampleListedMoves[4].nameText, kSampleListedMoves[4].name},
    // The catalogue shop's moves.
    {kSampleCatalogueMoves[0].nameText, kSampleCatalogueMoves[0].name},
    {kSampleCatalogueMoves[1].nameText, kSampleCatalogueMoves[1].name},
    {kSampleAttackNames[0].nameText, kSampleAttackNames[0].name},
    {kSampleAttackNames[1].nameText, kSampleAttackNames[1].name},
    {kSampleAttackNames[2].nameText, kSampleAttackNames[2].name},
    {kSampleAttackNames[3].nameText, kSampleAttackNames[3].name},
    {kSampleAttackNames[4].nameText, kSampleAttackNames[4].name},
    // The shops' and owned lists' orders, and their dialogs: <$ARGn> is the
    // dialog's n-th text (the item, the copies owned, the price, the money
    // after it; for the equip question the item and the player).
    {13653, "BY ORDER"},
    {13654, "BY NAME"},
    {13655, "BY GRADE"},
    {13656, "BY VALUE"},
    {15007, "BY PRICE"},
    {15009, "BY COPIES"},
    {30229, "BUY <$ARG1>?\nYOU OWN <$ARG2>.\nPRICE <$ARG3>, MONEY LEFT <$ARG4>."},
    {30230, "BUY <$ARG1> TOO?\nYOU OWN <$ARG2>.\nPRICE <$ARG3>, MONEY LEFT <$ARG4>."},
    {30231, "BUY <$ARG1> TOO?\nYOU OWN <$ARG2>.\nPRICE <$ARG3>, MONEY LEFT <$ARG4>."},
    {20035, "THE MATCHING ITEM"},
    {20036, "THE MATCHING ITEM"},
    {30232, "EQUIP <$ARG1> ON <$ARG2> NOW?"},
    {30233, "SELL <$ARG1>?\nYOU OWN <$ARG2>.\nIT FETCHES <$ARG3>, MONEY AFTER <$ARG4>."},
    {30184, "THE FIGHTER CANNOT WEAR THIS ITEM."},
    {30185, "THE FIGHTER CANNOT WEAR THIS ITEM."},
    {30524, "THIS ITEM IS HEAVY FOR THE FIGHTER. EQUIP IT?"},
    {30525, "THIS ITEM IS HEAVY FOR THE FIGHTER. EQUIP IT?"},
    {30503, "YOU OWN AS MANY ITEMS AS YOU CAN."},
    {30547, "YOU DO NOT HAVE THE MONEY FOR THIS ITEM."},
    // The locked goods and the shop's requirements dialog: its lines are
    // the dialog's texts; a ladder's line names the ladder (the position
    // texts of ladders 1..5), a level's line the level row and the two
    // levels (%NAME%, %A% needed, %B% the player's).
    {kSampleLockedItemNameTexts + 0, "CHAMPION TRUNKS"},
    {kSampleLockedItemNameTexts + 1, "LEGEND TRUNKS"},
    {30236, "YOU CANNOT BUY THIS ITEM YET. IT NEEDS\n<$ARG1>\n<$ARG2>\n<$ARG3>"},
    {30237, "EVERY WIN OF %s"},
    {30238, "THE FIRST LADDER"},
    {30239, "THE SECOND LADDER"},
    {30240, "THE THIRD LADDER"},
    {30241, "THE FOURTH LADDER"},
    {30242, "THE FIFTH LADDER"},
    {30254, "%NAME% LEVEL %A% (YOURS %B%)"},
    // The front end's notices of newly unlocked items and moves: their names.
    {30500, "NEW IN THE SHOPS\n<$ARG1>\n<$ARG2>\n<$ARG3>"},
    {30501, "NEW MOVES\n<$ARG1>\n<$ARG2>\n<$ARG3>"},
    {30255, "STRENGTH"},
    {30256, "SPEED"},
    {30257, "STAMINA"},
    {30258, "TECHNIQUE"},
    {30259, "SPIRIT"},
    // Screen set A: the profile's screens.
    {kSampleProfileText, "PLAYER PROFILE"},
    {kSampleProfileItemTexts + 0, "NAME"},
    {kSampleProfileItemTexts + 1, "NICKNAME"},
    {kSampleProfileItemTexts + 2, "HOME"},
    {kSampleProfileItemTexts + 3, "STYLE"},
    {kSampleProfileItemTexts + 4, "ENTRANCE"},
    {kSampleProfileItemTexts + 5, "VOICE"},
    {kSampleProfileItemTexts + 6, "MUSIC"},
    {kSampleItemMenuTexts + 0, "EDIT"},
    {kSampleItemMenuTexts + 1, "EQUIP"},
    {kSampleItemMenuTexts + 2, "LEVEL UP"},
    {kSampleItemMenuTexts + 3, "SELL"},
    // The record screen.
    {kSampleRecordBannerTexts + 0, "CHOOSE THE FIGHTERS"},
    {kSampleRecordBannerTexts + 1, "READY TO FIGHT"},
    {kSampleRecordBannerTexts + 2, "ONE MOMENT"},
    {kSampleRecordPromptText, "PRESS A"},
    {kSampleRecordMarkerTexts + 0, "CHOOSING"},
    {kSampleRecordMarkerTexts + 1, "READY"},
    {kSampleRecordMarkerTexts + 2, "LOCKED IN"},
    {16100, "CHOOSE YOUR FIGHTER"},
    // The record screens' titles (the ladder's bout, the records list's
    // match of two records) and the ladder bout's notice before the choosing.
    {kSampleLadderBoutTitleText, "LADDER BOUT"},
    // The engagement's gauge screen: its bars' labels (bar i shows the
    // part its gauge index names) and its caption.
    {uint32_t(screens_data::kGaugeLabelTextRecords[0].textId), "PART 4"},
    {uint32_t(screens_data::kGaugeLabelTextRecords[1].textId), "PART 3"},
    {uint32_t(screens_data::kGaugeLabelTextRecords[2].textId), "PART 1"},
    {uint32_t(screens_data::kGaugeLabelTextRecords[3].textId), "PART 2"},
    {uint32_t(screens_data::kGaugeCaptionTextRecord.textId), "ENGAGEMENT"},
    {kSampleLadderBoutNoticeText, "A LADDER BOUT: WIN IT TO CLIMB A PLACE UP THE LADDER."},
    {217, "A MATCH OF TWO RECORDS"},
    {16101, "SEE THE FIGHTER'S RECORD"},
    // The pause's settings page: its three items and their captions, the
    // two paged text panels' headers, the lessons' titles and lines, and
    // the settings panel.
    {kSampleSubPanelTitleText, "SETTINGS"},
    {20047, "HOW TO PLAY"},
    {20048, "MOVE LIST"},
    {20049, "OPTIONS"},
    {20044, "READ HOW TO PLAY."},
    {20045, "SEE THE MOVES."},
    {20046, "CHANGE THE OPTIONS."},
    {20039, "HOW TO PLAY"},
    {20040, "MOVE LIST"},
    {22000, "LESSON 1 OF 10"},
    {22001, "LESSON 2 OF 10"},
    {22002, "LESSON 3 OF 10"},
    {22003, "LESSON 4 OF 10"},
    {22004, "LESSON 5 OF 10"},
    {22005, "LESSON 6 OF 10"},
    {22006, "LESSON 7 OF 10"},
    {22007, "LESSON 8 OF 10"},
    {22008, "LESSON 9 OF 10"},
    {22009, "LESSON 10 OF 10"},
    // The lessons say what the pad does in the fight (the move list's
    // pages are written from the sample's moves: sample_move_list.h).
    {22020, "PRESS A OR B TO CLOSE THIS PAGE."},
    {22021, "(y)LB AND RB TURN THE PAGES."},
    {22022, "JAB WITH Y, KICK WITH A."},
    {22023, "WALK WITH THE LEFT STICK."},
    {22037, "THE D-PAD HOOKS UP AND DOWN, KICKS LEFT AND RIGHT."},
    {22038, "(y)A WITH THE STICK TILTED: THE STANCE COMMAND'S MOVE."},
    {22039, "A WITH THE STICK HELD BACK DROPS TO THE MAT."},
    // Lessons 3 to 9: the blows, the kick's forms, the follow-up, the guard,
    // the grab, the mat and the count.
    {22054, "(y)A LANDED BLOW DRAINS THE OTHER'S CONDITION."},
    {22055, "THE JAB (Y) IS QUICK AND LIGHT: IT ONLY STINGS."},
    {22056, "THE HOOK (D-PAD) AND THE KICK (A) ARE SLOWER,"},
    {22057, "HARDER, AND MAKE THE STRUCK FIGHTER REEL."},
    {22071, "(y)CLICK THE LEFT STICK: THE KICK'S SECOND FORM."},
    {22072, "PULL RT: THE KICK'S THIRD FORM."},
    {22088, "(y)CLICK THE RIGHT STICK: A JAB TO FOLLOW UP."},
    {22089, "D-PAD UP WHILE IT LASTS THROWS THE FOLLOW-UP,"},
    {22090, "A STRAIGHT THAT HITS HARDER THAN THE JAB."},
    {22105, "(y)HOLD LT TO GUARD: IT SOFTENS JABS AND FOLLOW-UPS."},
    {22106, "LT AND THE STICK DOWN GUARD A COMING HOOK OR KICK."},
    {22107, "HOOK AND KICK BEAT THE PLAIN GUARD, JAB THE OTHER."},
    {22108, "WITH X HELD A BLOW COMES FROM THE OTHER SIDE."},
    {22122, "(y)LB GRABS."},
    {22123, "GRAB A FIGHTER IN FRONT OF YOU, GUARD OR NONE,"},
    {22124, "AND THE GRAB THROWS IT TO THE MAT."},
    {22139, "(y)DROPPED TO THE MAT, YOU HOLD THE OTHER FIGHTER."},
    {22140, "YOUR GAUGES SHOW AT THE BOTTOM LEFT MEANWHILE;"},
    {22141, "THEN YOU GET UP AGAIN."},
    {22156, "(y)SETTLE OUT OF A WALK WITH X TO SCORE."},
    {22157, "A SPENT FIGHTER GOES DOWN AND IS COUNTED."},
    {22158, "TEN IS A KNOCK-OUT."},
    {22173, "THE LAST LESSON."},
    {22174, "(y)WIN BY A KNOCK-OUT OR ON THE JUDGES' CARDS."},
    {22175, "(y)EVERY BLOW COSTS WIND, THE BLUE BAR."},
    {22176, "WINDED, YOU THROW NOTHING UNTIL IT IS FULL:"},
    {22177, "FIGHT IN BURSTS AND GUARD BETWEEN THEM."},
    {kSampleSignInText, "PRESS A BUTTON TO SIGN IN"},
    {kSampleSettingsTitleText, "OPTIONS"},
    {kSampleSettingsRowTexts + 0, "SWITCH 1"},
    {kSampleSettingsRowTexts + 1, "SWITCH 2"},
    {kSampleSettingsRowTexts + 2, "BRIGHTNESS"},
    {kSampleSettingsRowTexts + 3, "VOLUME 1"},
    {kSampleSettingsRowTexts + 4, "VOLUME 2"},
    {kSampleSettingsRowTexts + 5, "VOLUME 3"},
    {20057, "TURN SWITCH 1 ON OR OFF."},
    {20058, "TURN SWITCH 2 ON OR OFF."},
    {20059, "SET THE BRIGHTNESS."},
    {20060, "SET THE FIRST VOLUME."},
    {20061, "SET THE SECOND VOLUME."},
    {20062, "SET THE THIRD VOLUME."},
    {20098, "ON"},
    {20099, "OFF"},
    // The gauge panel's notice of the fight's scored settle.
    {kSampleSettleNoticeText, "STEADY %d"},
};

// The sample's text of id `id` among the texts above; empty when they hold
// none.
inline std::string SampleFixedTextOf(uint32_t id) {
  for (const SampleText& t : kSampleTexts)
    if (t.id == id) return t.text;
  return {};
}
// The sample's text of id `id`, the move list's written pages' too; empty
// when it holds none.
inline std::string SampleTextOf(uint32_t id) {
  std::string text = SampleFixedTextOf(id);
  if (!text.empty()) return text;
  for (const SampleMoveListText& t : SampleMoveListTexts())
    if (t.id == id) return t.text;
  return {};
}

// True when no id is given two texts: the pack keeps one text an id.
constexpr bool SampleTextIdsAreUnique() {
  constexpr size_t n = sizeof kSampleTexts / sizeof kSampleTexts[0];
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (kSampleTexts[i].id == kSampleTexts[j].id) return false;
  return true;
}

// The record sets the game selects: 50 (the records service) and 56 (the
// start-up steps and the status indicator), in variant 0.
inline constexpr int32_t kSampleTextSets[] = {50, 56};

// The pack of every sample text (the same for each set), its disc name for
// a set ("TEXT/T56_0") and the files of directory TEXT.
std::vector<uint8_t> SampleTextPack();
std::string SampleTextPackName(int32_t set);
// From now on the pack holds `text` in place of the sample's text of `id`
// (the writer's --text option: a test's game data with one word changed);
// false when the sample has no text of that id.
bool ReplaceSampleText(uint32_t id, std::string text);
std::vector<fixtures::DiscFileSpec> SampleTextFiles();

}  // namespace sample_data
