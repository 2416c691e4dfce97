// The sample's texts: the text table's placeholder texts by id, as the
// record sets' packs in directory TEXT hold them (text_sample.cpp), and
// the sets the game loads. Upper case only: the sample font's small
// letters are small.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/fixtures/disc_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

struct SampleText {
  uint32_t id;
  const char* text;
};

inline constexpr SampleText kSampleTexts[] = {
    // The title screen's overlay and the system dialogs.
    {kSampleGameNameText, "GORVANE"},
    {30180, "PRESS START"},
    {30181, "BACK"},
    {30182, "SAVE THE COLOURS?"},
    {30174, "QUESTION"},
    {30175, "NOTICE"},
    {20030, "YES"},
    {20031, "NO"},
    {20032, "OK"},
    {30111, "SAVING. DO NOT SWITCH OFF."},
    {30114, "THE SAVED GAME COULD NOT BE READ."},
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
    // The profile's screens: the slot menu, the profile menu, the keyboard.
    {13620, "PLAYER"},
    {13621, "FIGHTER"},
    {13622, "ITEMS"},
    {13623, "COLOURS"},
    {13624, "MOVES"},
    {13625, "RECORD"},
    {13626, "PROFILE"},
    {13627, "DONE"},
    {16000, "CHOOSE YOUR FIGHTER"},
    {16001, "CHANGE THE ITEMS"},
    {16002, "CHANGE THE COLOURS"},
    {16003, "CHANGE THE MOVES"},
    {16004, "SEE THE RECORD"},
    {16005, "NAME THE PLAYER"},
    {16006, "SAVE AND LEAVE"},
    {16080, "NAME"},
    {16081, "NICKNAME"},
    {16082, "HOME"},
    {16083, "STYLE"},
    {16084, "ENTRANCE"},
    {16085, "VOICE"},
    {16086, "MUSIC"},
    {15000, "PLAYER"},
    {25004, "<"},
    {25008, ">"},
    {25029, "DEL"},
    {25030, "SPACE"},
    {25031, "DONE"},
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
    {52, "LOOK AT THE GALLERY"},
    {53, "LISTEN TO THE MUSIC"},
    {54, "CHANGE THE SETTINGS"},
    {97, "THE EXTRAS"},
    {55, "SET UP THE PLAYER"},
    {56, "WATCH AN EXHIBITION"},
    {kSampleFightMenuTitleText, "FIGHT"},
    {kSampleLadderText, "LADDER"},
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
    {14410, "SHOP MENU"},
    {14411, "OWNED ITEMS MENU"},
    {14451, "SEE THE ITEMS YOU OWN"},
    {14460, "BUY ITEMS BY CATEGORY"},
    {14461, "LOOK AT YOUR ITEMS BY CATEGORY"},
    // Screen set A: the profile's screens.
    {kSampleProfileText, "PLAYER PROFILE"},
    {kSampleProfileItemTexts + 0, "NAME"},
    {kSampleProfileItemTexts + 1, "NICKNAME"},
    {kSampleProfileItemTexts + 2, "HOME"},
    {kSampleProfileItemTexts + 3, "STYLE"},
    {kSampleProfileItemTexts + 4, "ENTRANCE"},
    {kSampleProfileItemTexts + 5, "VOICE"},
    {kSampleProfileItemTexts + 6, "MUSIC"},
    {13630, "HEAD"},
    {13631, "BODY"},
    {13632, "GLOVES"},
    {13633, "SHOES"},
    {13634, "RED"},
    {13635, "BLUE"},
    {13636, "GOLD"},
    {16010, "CHANGE THE HEAD"},
    {16011, "CHANGE THE BODY"},
    {16012, "CHANGE THE GLOVES"},
    {16013, "CHANGE THE SHOES"},
    {16014, "A RED LOOK"},
    {16015, "A BLUE LOOK"},
    {16016, "A GOLD LOOK"},
    // The record screen.
    {kSampleRecordBannerTexts + 0, "CHOOSE THE FIGHTERS"},
    {kSampleRecordBannerTexts + 1, "READY TO FIGHT"},
    {kSampleRecordBannerTexts + 2, "ONE MOMENT"},
    {kSampleRecordPromptText, "PRESS A"},
    {kSampleRecordMarkerTexts + 0, "CHOOSING"},
    {kSampleRecordMarkerTexts + 1, "READY"},
    {kSampleRecordMarkerTexts + 2, "LOCKED IN"},
    {16100, "CHOOSE YOUR FIGHTER"},
    {16101, "SEE THE FIGHTER'S RECORD"},
};

// The record sets the game selects: 50 (the records service) and 56 (the
// start-up steps and the status indicator), in variant 0.
inline constexpr int32_t kSampleTextSets[] = {50, 56};

// The pack of every sample text (the same for each set), its disc name for
// a set ("TEXT/T56_0") and the files of directory TEXT.
std::vector<uint8_t> SampleTextPack();
std::string SampleTextPackName(int32_t set);
std::vector<fixtures::DiscFileSpec> SampleTextFiles();

}  // namespace sample_data
