// Values of the game's data that screen set B reads: the scene's words, the
// display slot of its 2D scene and the elements its layers draw, the
// controller's picture names, the heaps and groups of its objects and the
// first child kind of each variant. Each value is chosen once here, with a
// one-line reason; the tests read them from here.
#pragma once

#include <cstdint>
#include <iterator>

namespace set_b_data {

// The scene: sequence id and name (at most 32 characters), the heap its
// objects live on, the game statics' scene word, the game mode word it
// sets, the display slot of its 2D scene and the profile handlers' word.
inline constexpr int32_t kSceneSequenceId = 13;
inline constexpr const char* kSceneName = "ScreenSetB";  // the set's own name, as set A's
inline constexpr int32_t kSceneHeap = 47;
inline constexpr uint32_t kSceneStaticsCode = 17;
inline constexpr uint32_t kGameMode = 5;
inline constexpr int32_t kDisplaySlot = 9;
inline constexpr uint32_t kProfileHandlerWord = 0;
inline constexpr int32_t kOverlayCloseKind = 89;
inline constexpr uint32_t kSuccessorHeap = 0;
// SetBLeave's successors: the front end's sequence 4 with its two words.
inline constexpr int32_t kFrontEndKind = 5;
inline constexpr int32_t kFrontEndArgTopMenu = 5, kFrontEndArgModeMenu = 0;
inline constexpr int32_t kSetAEntryFlag = 1, kSetASuccessorRoute = 1;

// The first child kind of the host panel by variant 0..3.
inline constexpr int32_t kVariants = 4;
inline constexpr int32_t kFirstChildKind[kVariants] = {0, 15, 27, 40};

// The controller: the kind table (41 kinds x 12 words; columns 8 and 9
// reset to -1), the shared row and the 52 pictures.
inline constexpr int32_t kPanelKinds = 41;
inline constexpr int32_t kKindTableWords = 12;
inline constexpr int32_t kKindResetColumnA = 8, kKindResetColumnB = 9;
inline constexpr int32_t kSharedRowWords = 12;
inline constexpr int32_t kPictureCount = 52;
inline constexpr int32_t kPictureNameBytes = 24;
inline constexpr int32_t kPictureExtraFirst = 47;  // pictures 47..51: the five further ones
// The HMCl states that end an edit: 51 without a player record in use, else
// 50.
inline constexpr int32_t kHmclNoRecordState = 51, kHmclRecordState = 50;
// The slot-rule checks: the level a changed copy takes is capped here; the
// choice texts of ChoiceTextId (choice 1 and 2).
inline constexpr int32_t kSlotLevelCap = 100;
inline constexpr int32_t kChoiceTextIds[2] = {15525, 15526};

// The overlay root: the fade layer draws element 125 and the parameter
// holder element 126 of the scene; the holder's job group; the records the
// root shows (3..15) and hides (18).
inline constexpr int32_t kFadeLayerElement = 125;
inline constexpr int32_t kHolderElement = 126;
inline constexpr int32_t kHolderJobGroup = 50;
inline constexpr int32_t kHolderFrameGroup = 3;
inline constexpr int32_t kHolderEntries = 6;
inline constexpr int32_t kHolderEntryIds = 5;
inline constexpr int32_t kOverlayShownFirst = 3, kOverlayShownLast = 15;
inline constexpr int32_t kOverlayHiddenRecord = 18;
inline constexpr int32_t kInfoRecordA = 13, kInfoRecordB = 15;
inline constexpr int32_t kFrameLayer = 107;     // the frame layer ShowSetBFrame shows with the overlay
inline constexpr int32_t kOverlayFinished = 4;  // a layer's stage at which it has run out
// The holder's tint: colour record 2 when its tint word is set, else 0.
inline constexpr int32_t kHolderTintRecord = 2, kHolderPlainRecord = 0;

// The panel base: its slot table, text buffers, the fade's and parameter
// keys' groups, the no-request word and the display record every panel
// hides on construction.
inline constexpr int32_t kSlotTableEntries = 50;
inline constexpr int32_t kTextBuffers = 10, kTextBufferBytes = 128;
inline constexpr int32_t kPanelFadeGroup = 14, kPanelKeysGroup = 3, kPanelKeys = 5;
inline constexpr uint32_t kNoPendingRequest = 0x0FFFFFFF;
inline constexpr int32_t kPanelHiddenRecord = 17;
inline constexpr int32_t kHighlightKeyFrames = 30;
inline constexpr int32_t kLeaveCloseCount = 3;  // frames counted after the leave fade before finishing

// The factory: kind 1 is the record chooser's interlude; its return codes
// 4..7 rebuild kinds 0, 2, 16 and 27.
inline constexpr int32_t kInterludeKind = 1;
// The kinds that show the catalogue (the factory ensures it first).
inline constexpr int32_t kMenuHubKind = 27, kGalleryKind = 40;
inline constexpr int32_t kInterludeReturnKinds[4] = {0, 2, 16, 27};

// The press counter's limit; the state text's listing mode and tag (as set
// A's column choice builds it).
inline constexpr uint32_t kPressLimit = 3;
inline constexpr int32_t kColumnListingMode = 0, kColumnListingTag = 2;

// The collectors: the availability code that leaves an item out of the
// state's list (1 leaves it out of the id-entry list, as set A's hidden
// byte); the record store's id entries; the grade-rank table (grade code
// -> rank: the codes in their own order, any rank table serves).
inline constexpr uint8_t kLeftOutOfStateList = 2;
inline constexpr int32_t kIdEntries = 1000;
inline constexpr int32_t kGradeRanks[8] = {0, 1, 2, 3, 4, 5, 6, 7};

// The item registry's two resources (names of the game data, at most 15
// characters; a directory and a file name, as the disc index finds files)
// and the most records the item record table holds (position 9999 means
// "none").
inline constexpr const char* kItemRegistryDirectory = "SSB";
inline constexpr const char* kItemRecordTableName = "SSB/ITEMREC";
// The title-storage item of the catalogue's entries (any fixed name serves;
// the sample writes the same one).
inline constexpr char16_t kCatalogueFileName[] = u"title_catalogue.bin";
inline constexpr const char* kItemGraphicsSetName = "SSB/ITEMGFX";
inline constexpr uint32_t kItemRecordsMax = 9999;

// The catalogue's value texts: the entry's value and the unit text (the
// text the id locator gives id 21000 is the unit; the sample's is the
// currency's short name).
inline constexpr const char* kValueTextFormat = "%d%s";
inline constexpr const char* kValueTextUnit = " G";

// The registry panels: their status item's kind and the three system
// messages (the profile, the task failed, the entry not listed).
inline constexpr int32_t kStatusItemKind = 3;
inline constexpr int32_t kProfileMessage = 30200, kTaskFailedMessage = 30519, kNotListedMessage = 30535;

// The paged category menus (panel ids 2 and 16). Their item tables: a main
// row is {unselected, selected, second unselected, second selected, label
// A, label B, label text, HMCl target}, a sub-page row {unselected,
// selected, label, label text, HMCl target}; the records are elements of
// the set's scene, each menu its own block of them (menu 2 from element
// 20, menu 16 from element 600: a block from 130 would share its rows'
// elements with the list panels' layers 131 and 133), the texts and
// targets numbered by menu, page and row. The highlight ramp runs from
// dark grey to white.
inline constexpr int32_t kMenuMainWords = 8, kMenuSubWords = 5;
inline constexpr int32_t kMenuMaxMain = 9, kMenuMaxPages = 4, kMenuMaxSubItems = 3;
inline constexpr float kMenuRampStart = 96.0f, kMenuRampEnd = 255.0f;
inline constexpr int32_t kMenuRampFrames = 60;
inline constexpr int32_t kMenuFrozenGrey = 255;
inline constexpr uint32_t kMenuButtonBit = 0x200;
inline constexpr int32_t kMenuOpenPageWord = 11;
inline constexpr int32_t kEntryPanelKind = 0;

struct MenuConfig {
  int32_t panelId;
  int32_t mainCount;
  int32_t pages;
  int32_t subCounts[kMenuMaxPages];
  int32_t openers[kMenuMaxPages];  // the main item that opens sub-page k + 1
  int32_t elementIndex;
  int32_t pageLayers[kMenuMaxPages];
  int32_t firstRecord;  // the menu's block of records
  int32_t textBase;     // label texts and HMCl targets
};
inline constexpr MenuConfig kShopMenu{2, 7, 4, {2, 2, 3, 2}, {2, 3, 5, 6}, 129, {90, 91, 92, 93}, 20, 14200};
inline constexpr MenuConfig kOwnedMenu{16,  6,    3, {2, 2, 3, 0}, {2, 3, 5, -1}, 130, {95, 96, 97, -1},
                                       600, 14300};

// A leaf: (page, cursor) -> selection number, variant, next id in the
// shop menu and in the owned-items menu (-1: none).
struct MenuLeaf {
  int32_t page, cursor, selection, variant, shopNext, ownedNext;
};
inline constexpr MenuLeaf kMenuLeaves[12] = {
    {0, 0, 3, 0, 3, 17},  {0, 1, 1, 0, 4, 18},   {0, 4, 2, 0, 5, 19},   {1, 1, 4, 0, 6, 20},
    {1, 0, 5, 0, 7, 21},  {2, 1, 6, 0, 8, 22},   {2, 0, 7, 0, 9, 23},   {3, 0, 8, 0, 10, 24},
    {3, 2, 9, 0, 11, 25}, {3, 1, 10, 0, 12, 26}, {4, 0, 11, 1, 13, -1}, {4, 1, 11, 2, 14, -1},
};

// The entry panel (kind 0): two main items (the categories' sub-page, the
// menu hub), its sub-page of two (the shop and owned-items menus). Rows in
// the sub-page row form {unselected, selected, label, label text, HMCl
// target}: main rows from element 190, sub-page rows after them.
inline constexpr int32_t kEntryElementIndex = 127;
inline constexpr int32_t kEntrySubPageLayer = 84;
inline constexpr int32_t kEntryFirstRecord = 190;
inline constexpr int32_t kEntryTextBase = 14400;
inline constexpr int32_t kEntryTaskBusyMessage = 30536, kEntryNoProfileMessage = 30511;
inline constexpr uint32_t kEntryTaskBusyTag = 1, kEntryNoProfileTag = 0;
inline constexpr int32_t kShopMenuKind = 2, kOwnedMenuKind = 16;
inline constexpr int32_t kLeaveSetKind = -1;

// The count message: its text id, its longest text, and the placeholders
// its template carries for the name and the two numbers, in that order.
inline constexpr int32_t kCountMessageText = 30254;
inline constexpr int32_t kCountMessageBytes = 256;
inline constexpr const char* kCountMessagePlaceholders[3] = {"%NAME%", "%A%", "%B%"};

// The registry list (kind 28): the registry kind it lists, five rows of 13
// words (a row's records from element 250, 13 apart: frame, highlight,
// name, label at words 0..3, the flag marker at word 12; the rest unused),
// its counter and statistics records, the text of records 355 and 356 and
// its own layer. The ramp is the category menus'.
inline constexpr int32_t kRegistryListKind = 28;
inline constexpr int32_t kRegistryListedKind = 21;
inline constexpr int32_t kRegistryRows = 5, kRegistryRowWords = 13;
inline constexpr int32_t kRegistryFirstRowRecord = 250;
constexpr int32_t RegistryRowRecord(int32_t row, int32_t word) {
  return (word <= 3 || word == 12) ? kRegistryFirstRowRecord + kRegistryRowWords * row + word : -1;
}
inline constexpr int32_t kRegistryPositionRecord = 358, kRegistryCountRecord = 360;
inline constexpr int32_t kRegistryDerivedRecord = 680, kRegistrySummaryRecord = 702;
inline constexpr int32_t kRegistryCaptionRecords[2] = {356, 355};
inline constexpr int32_t kRegistryCaptionText = 15709;
inline constexpr int32_t kRegistryShownLayers[2] = {98, 107};
inline constexpr int32_t kRegistryElementIndex = 135;
// The two indicators' four state records each (elements 330..337), the
// view the list selects while it is open and the slots it hands on.
inline constexpr int32_t kRegistryIndicatorRecords[2][4] = {{330, 331, 332, 333}, {334, 335, 336, 337}};
inline constexpr int32_t kRegistryListView = 1, kRegistryNoView = 0;
inline constexpr int32_t kRegistryItemSlots = 10;
// The statistics of the current slots: the derived figure's record, the
// summary records (702.. the summary's kSummaryFloatWords floats, then
// integers) and the summary's integers 706..711 show, counted from its
// first integer (so its words 8, 9, 10, 6, 5 and 4, as the set shop's).
inline constexpr int32_t kSummaryFloatWords = 4;
inline constexpr int32_t kRegistrySummaryWords[6] = {4, 5, 6, 2, 1, 0};
// The kind-table words the list's position survives in.
inline constexpr int32_t kSavedItemWord = 8, kSavedMarkWord = 9, kSavedCountWord = 10;
inline constexpr int32_t kSavedRowWord = 6, kSavedOffsetWord = 5;

// The menu hub (kind 27): nine main items, sub-pages of 2, 2 and 3 opened
// by items 3, 4 and 6; its rows in the paged menus' formats from element
// 368 (after the registry list's counters), texts and targets numbered
// from 14500. The ramp is the category menus'.
inline constexpr int32_t kHubMainCount = 9, kHubPages = 3;
inline constexpr int32_t kHubSubCounts[kHubPages] = {2, 2, 3};
inline constexpr int32_t kHubOpeners[kHubPages] = {3, 4, 6};
inline constexpr int32_t kHubPageLayers[kHubPages] = {122, 123, 124};
inline constexpr int32_t kHubElementIndex = 136;
inline constexpr int32_t kHubFirstRecord = 368, kHubTextBase = 14500;
// A leaf: (page, cursor) -> next kind, selection number, variant.
struct HubLeaf {
  int32_t page, cursor, next, selection, variant;
};
inline constexpr HubLeaf kHubLeaves[13] = {
    {0, 0, 28, 11, 0}, {0, 1, 29, 3, 0},  {0, 2, 30, 1, 0}, {0, 5, 31, 2, 0}, {0, 7, 39, 11, 1},
    {0, 8, 40, 1, 0},  {1, 0, 33, 5, 0},  {1, 1, 32, 4, 0}, {2, 0, 35, 7, 0}, {2, 1, 34, 6, 0},
    {3, 0, 36, 8, 0},  {3, 1, 38, 10, 0}, {3, 2, 37, 9, 0},
};
// Availability: each registry kind asked, in order, and the main item its
// absence disables; item 8 needs any one of the gallery's ten kinds (the
// kinds the system-data gallery lists).
struct HubKindNeed {
  int32_t kind, item;
};
inline constexpr HubKindNeed kHubKindNeeds[12] = {{21, 0}, {13, 1}, {11, 2}, {15, 3}, {14, 3}, {17, 4},
                                                  {16, 4}, {12, 5}, {18, 6}, {20, 6}, {19, 6}, {3, 7}};
inline constexpr int32_t kHubGalleryItem = 8;
inline constexpr int32_t kHubGalleryKinds[10] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 22};
inline constexpr int32_t kHubDirtyMessage = 30527, kHubEmptyMessage = 30551;
inline constexpr int32_t kHubHighlightHold = 2;
inline constexpr int32_t kHubWaitText = 15704;  // the status item's text while the catalogue lists

// A list's row table (the shops' and owned lists' `ShopRowTable`): per
// visible row its normal and highlight looks, picture, name, value and
// badge records and two further records (-1: none), and the row's own
// value text.
inline constexpr int32_t kListRows = 8;
struct ShopRowRecords {
  int32_t normal, highlight, picture, name, value, badge, extraA, extraB;
};
// Six records per row, rows one after the other from the table's first
// record; the two further records are unused.
constexpr ShopRowRecords ListRowRecords(int32_t first, int32_t row) {
  const int32_t r = first + 6 * row;
  return ShopRowRecords{r, r + 1, r + 2, r + 3, r + 4, r + 5, -1, -1};
}
// The lists' entry tables: 1000 entries of two words.
inline constexpr int32_t kListEntries = 1000;
inline constexpr int32_t kListEntryBytes = 8 * kListEntries;
// The header's position and count texts (8 bytes each, as the game's) and
// the number format they are written with; the lists' scroll margins.
inline constexpr int32_t kHeaderTextBytes = 8;
inline constexpr const char* kHeaderNumberFormat = "%d";
inline constexpr int32_t kListUpperMargin = 2, kListLowerMargin = 5;
// The dialogs' string format (names) and number format (counts).
inline constexpr const char* kDialogNameFormat = "%s";
inline constexpr const char* kDialogNumberFormat = "%d";
// Money: every debit or credit is kept inside 0..999,999,900.
inline constexpr int32_t kMoneyLimit = 999999900;
// The cues of a completed purchase or sale and of an equipped item.
inline constexpr uint16_t kTradeCue = 10009, kEquipCue = 10011;
// The tints: resource records 0 (normal), 2 (dimmed) and 36 (fresh).
inline constexpr int32_t kNormalTintRecord = 0, kDimmedTintRecord = 2, kFreshTintRecord = 36;

// The owned-item lists (`ItemPickPanel` for panel ids 24..26,
// `ItemSellPanel` for 17..23): the constants the two classes differ in.
// Their row tables are elements of the scene after the pick header (pick
// rows from 490, sell rows from 250 over the registry list's rows: the
// panels are never shown together).
struct OwnedListConfig {
  uint32_t buttonBits;  // set in the input's button-feedback mask
  int32_t elementIndex;
  int32_t sortWord;  // the hand-over row's word that keeps the list order
  int32_t headerLayers[2];
  int32_t headerPicture;
  int32_t titleRecords[2];
  int32_t labelRecord;
  int32_t positionRecord, countRecord;
  int32_t firstRowRecord;
  int32_t sells;  // 1: the sell panel (its dialog and its hook after a sale)
};
inline constexpr OwnedListConfig kItemPickConfig{0x80, 133, 9,   {133, 107}, 480, {482, 481},
                                                 489,  484, 486, 490,        0};
inline constexpr OwnedListConfig kItemSellConfig{0xC0, 131, 8,   {98, 107}, 354, {356, 355},
                                                 364,  358, 360, 250,       1};
inline constexpr int32_t kItemSellFirstKind = 17, kItemSellLastKind = 23;
inline constexpr int32_t kItemPickFirstKind = 24, kItemPickLastKind = 26;
// The five list orders and their label texts.
inline constexpr int32_t kOwnedSortModes = 5;
inline constexpr int32_t kOwnedSortLabels[kOwnedSortModes] = {13653, 13654, 15009, 13655, 13656};
// The item view the owned lists open (the held and the selected entry).
inline constexpr int32_t kOwnedItemView = 3;
// The sell question.
inline constexpr int32_t kSellQuestionText = 30233;
inline constexpr uint32_t kSellDialogTag = 0;
// The owned lists lead back to the owned-items category menu.
inline constexpr int32_t kOwnedListBackKind = 16;

// The item shops: `ItemShopPanel` (panel ids 10..12, categories 8..10) and
// `PairedItemShopPanel` (3..9, categories 1..7). Their headers are the
// owned lists' (the same screen layouts: the item shop the pick list's, the
// paired shop the sell list's), and so are their row tables.
struct ShopListConfig {
  uint32_t setBits;  // set in the button-feedback mask before bit 0x10 is inverted
  int32_t elementIndex;
  int32_t sortWord;  // the hand-over row's word that keeps the list order
  int32_t headerLayers[2];
  int32_t headerPicture;
  int32_t titleRecords[2];
  int32_t labelRecord;
  int32_t positionRecord, countRecord;
  int32_t firstRowRecord;
};
inline constexpr ShopListConfig kItemShopConfig{0x80,       133, 7,   {109, 107}, 480,
                                                {482, 481}, 489, 484, 486,        490};
inline constexpr ShopListConfig kPairedShopConfig{0xC0,       131, 6,   {98, 107}, 354,
                                                  {356, 355}, 364, 358, 360,       250};
inline constexpr int32_t kPairedShopFirstKind = 3, kPairedShopLastKind = 9;
inline constexpr int32_t kItemShopFirstKind = 10, kItemShopLastKind = 12;
inline constexpr uint32_t kShopAcceptBit = 0x10;
inline constexpr int32_t kShopSortModes = 4;
inline constexpr int32_t kShopSortLabels[kShopSortModes] = {13653, 13654, 15007, 13655};
inline constexpr int32_t kShopItemView = 5;
inline constexpr int32_t kShopBackKind = 2;
inline constexpr int32_t kPriceField = 19;
// The item states: bit 1 offered, bit 4 seen.
inline constexpr int32_t kItemOffered = 1, kItemSeen = 4;
// The dialogs' texts: requirements (and its first line's format), buy,
// the partner offers, bought-equip, the equipment refusals and warnings,
// the full owned-items table and short money; the requirement lines'
// texts 30254 + J, the partner labels for categories 4 and 5.
inline constexpr int32_t kRequirementsText = 30236, kRequirementLevelFormat = 30237;
inline constexpr int32_t kBuyText = 30229, kPairOfferTextA = 30230, kPairOfferTextB = 30231;
inline constexpr int32_t kBoughtEquipText = 30232;
inline constexpr int32_t kRefusedTextA = 30184, kRefusedTextB = 30185;
inline constexpr int32_t kWarnTextA = 30524, kWarnTextB = 30525;
inline constexpr int32_t kTableFullText = 30503, kMoneyShortText = 30547;
inline constexpr int32_t kRequirementLineText = 30254;
inline constexpr int32_t kPairLabelForFour = 20036, kPairLabelForFive = 20035;
inline constexpr int32_t kRequirements = 6;
// The equipment check's limits on the two ratios of the evaluated set:
// above the first it is refused, above the second the player is asked
// (set A's single limit is the first).
inline constexpr double kEquipLimitRefuse = 1.0, kEquipLimitWarn = 0.8;
// ItemShopPanel's dialog tags.
inline constexpr uint32_t kShopTagRequirements = 0, kShopTagBuy = 1, kShopTagEquip = 2;
inline constexpr uint32_t kShopTagRefusedA = 3, kShopTagRefusedB = 4, kShopTagWarnA = 5, kShopTagWarnB = 6;
inline constexpr uint32_t kShopTagTableFull = 7, kShopTagMoneyShort = 8;
// PairedItemShopPanel's dialog modes (= tags).
inline constexpr uint32_t kPairedTagRequirements = 0, kPairedTagBuy = 1, kPairedTagOfferA = 2,
                          kPairedTagOfferB = 3, kPairedTagEquip = 4, kPairedTagRefusedA = 5,
                          kPairedTagRefusedB = 6, kPairedTagWarnA = 7, kPairedTagWarnB = 8,
                          kPairedTagTableFull = 9, kPairedTagMoneyShort = 10;

// The catalogue shop (`CatalogueShopPanel`, panel ids 13 and 14): the
// catalogue's items of the category in word 3 of the hand-over row, 13 rows
// of {background, highlight, name, price, owned mark} from element 490,
// its header and counters (its rows over the pick list's: the panels are
// never shown together).
inline constexpr int32_t kCatalogueShopFirstKind = 13, kCatalogueShopLastKind = 14;
inline constexpr int32_t kCatalogueShopElementIndex = 134;
inline constexpr int32_t kCatalogueCategoryWord = 3;
inline constexpr int32_t kCatalogueListEntries = 100;
inline constexpr int32_t kCatalogueRows = 13;
inline constexpr int32_t kCatalogueLowerMargin = 10;
inline constexpr int32_t kCatalogueHeaderRecords[2] = {567, 566};
inline constexpr int32_t kCataloguePositionRecord = 569, kCatalogueCountRecord = 571;
inline constexpr int32_t kCatalogueFirstRowRecord = 490;
struct CatalogueRowRecords {
  int32_t background, highlight, name, price, owned;
};
constexpr CatalogueRowRecords CatalogueRowRecordsOf(int32_t row) {
  const int32_t r = kCatalogueFirstRowRecord + 5 * row;
  return CatalogueRowRecords{r, r + 1, r + 2, r + 3, r + 4};
}
inline constexpr int32_t kCatalogueCameraPreset = 2;
inline constexpr uint32_t kCatalogueListFlags =
    3;  // only listable (mode 0) entries whose requirement 0 is met
inline constexpr uint32_t kCatalogueSecondaryBit = 0x40;
inline constexpr int32_t kCataloguePurchaseText = 30510;
inline constexpr uint32_t kCatalogueTagRequirements = 0, kCatalogueTagPurchase = 1;
// The TableA statuses: bit 1 available, bit 4 seen.
inline constexpr int32_t kCatalogueAvailable = 1, kCatalogueSeen = 4;
// The preview's pose words P1, P2, P1, P3 (a neutral facing).
inline constexpr float kCataloguePreviewPose[4] = {0.0f, 0.0f, 0.0f, 1.0f};

// The item-set shop (`ItemSetShopPanel`, panel id 15): five entries (the
// cursor reaches three) of {unselected, selected, name, price, further}
// records from element 443, their set ids (the slot presets of the game
// data), name texts and HMCl targets; the last two entries are empty. The
// records it hides once and the eleven figures of the highlighted set.
inline constexpr int32_t kItemSetShopKind = 15;
inline constexpr int32_t kItemSetShopElementIndex = 135;
inline constexpr int32_t kSetShopEntries = 5, kSetShopReachable = 3;
inline constexpr int32_t kSetShopFirstRecord = 443;
struct SetShopEntryRecords {
  int32_t unselected, selected, name, price, further;
};
constexpr SetShopEntryRecords SetShopRecordsOf(int32_t k) {
  const int32_t r = kSetShopFirstRecord + 5 * k;
  return SetShopEntryRecords{r, r + 1, r + 2, r + 3, r + 4};
}
inline constexpr int32_t kSetShopIds[kSetShopEntries] = {200, 201, 202, 203, 204};
inline constexpr int32_t kSetShopNameTexts[kSetShopEntries] = {14600, 14601, 14602, -1, -1};
inline constexpr int32_t kSetShopTargets[kSetShopEntries] = {14610, 14611, 14612, -1, -1};
inline constexpr int32_t kSetShopHiddenFirst = 670, kSetShopHiddenLast = 677;
inline constexpr int32_t kSetShopDetailRecords[11] = {680, 702, 703, 704, 705, 706, 707, 708, 709, 710, 711};
inline constexpr const char* kSetShopFigureFormat = "%d";
// The summary words the figures 5..10 show and the set's price word.
inline constexpr int32_t kSetShopFigureWords[6] = {8, 9, 10, 6, 5, 4};
inline constexpr int32_t kSetShopPriceWord = 19;
inline constexpr int32_t kSetShopItemSlots = 10;  // slots 1..10 are bought
// The owned pairs a set's purchase enters: (category, entry of the game
// state's item record), the two motion categories' four entries each.
struct SetShopOwnedPair {
  int32_t category;
  int32_t entry;
};
inline constexpr SetShopOwnedPair kSetShopOwnedPairs[8] = {{1, 27}, {1, 28}, {1, 29}, {1, 30},
                                                           {2, 31}, {2, 32}, {2, 33}, {2, 34}};
inline constexpr int32_t kSetShopPurchaseText = 30510, kSetShopFullText = 30504;
inline constexpr uint32_t kSetShopTagPurchase = 1, kSetShopTagFull = 2, kSetShopTagMoneyShort = 3;
inline constexpr int32_t kSetShopPreviewPreset = 1;

// The catalogue list panels (`CatalogueListPanelLow` for kinds 29..35,
// `CatalogueListPanelHigh` for 36..38): the constants the two differ in.
// Their rows: {frame, highlight, record picture, name, value, grade
// picture, spare, marker} on the same screen layout as the shops' and the
// owned lists' rows of six records (the Low rows the paired shop's from
// 250, the High rows the item shop's from 490, in the same display objects
// 131 and 133): frame, highlight, picture, name and value are theirs, the
// marker stands on their badge and there is no grade picture or spare.
struct CatalogueListConfig {
  int32_t firstKind, lastKind;
  int32_t categories[7];  // by kind - firstKind
  int32_t otherCategory;  // any other kind
  int32_t elementIndex;
  int32_t sortWord;  // the shared row's word that keeps the sort mode
  int32_t columnPicture;
  int32_t columnNames[2];
  int32_t headerLayer;
  int32_t positionRecord, totalRecord;
  int32_t captionRecord;
  int32_t firstRowRecord;
  int32_t low;  // 1: the Low class (its back-out and notice colour)
};
inline constexpr CatalogueListConfig kCatalogueListLow{
    29, 35, {13, 11, 12, 14, 15, 16, 17}, 11, 131, 10, 354, {356, 355}, 98, 358, 360, 364, 250, 1};
inline constexpr CatalogueListConfig kCatalogueListHigh{
    36, 38, {18, 19, 20, -1, -1, -1, -1}, 18, 133, 11, 480, {482, 481}, 109, 484, 486, 489, 490, 0};
struct CatalogueListRowRecords {
  int32_t frame, highlight, recordPicture, name, value, gradePicture, spare, marker;
};
constexpr CatalogueListRowRecords CatalogueListRowRecordsOf(int32_t first, int32_t row) {
  const int32_t r = first + 6 * row;
  return CatalogueListRowRecords{r, r + 1, r + 2, r + 3, r + 4, -1, -1, r + 5};
}
inline constexpr int32_t kCatalogueListSortModes = 4;
inline constexpr int32_t kCatalogueListCaptions[kCatalogueListSortModes] = {13653, 13654, 15007, 13655};
inline constexpr int32_t kCatalogueListNoRecordKey = 9999;
inline constexpr int32_t kCatalogueListView = 5;
inline constexpr int32_t kCatalogueListSharedLayer = 107;
inline constexpr int32_t kCatalogueListNoticeColourRecord = 363;
inline constexpr uint32_t kCatalogueListOptionBit = 0x80;
inline constexpr int32_t kNoticeRecord = 17;  // the notice of an entry without a record

// The catalogue gallery (`CatalogueGalleryPanel`, kind 40): the ten
// gallery categories (the menu hub's), 14 rows of {frame, highlight, name,
// value, marker} from element 490 (over other panels' rows), its texts,
// counters, picture frame and the notice of an entry without a picture.
inline constexpr int32_t kGalleryElementIndex = 132;
inline constexpr int32_t kGalleryRows = 14;
inline constexpr int32_t kGalleryLowerMargin = 11;
inline constexpr int32_t kGalleryFirstRowRecord = 490;
struct GalleryRowRecords {
  int32_t frame, highlight, name, value, marker;
};
constexpr GalleryRowRecords GalleryRowRecordsOf(int32_t row) {
  const int32_t r = kGalleryFirstRowRecord + 5 * row;
  return GalleryRowRecords{r, r + 1, r + 2, r + 3, r + 4};
}
inline constexpr int32_t kGalleryTextRecords[2] = {718, 717};
inline constexpr int32_t kGalleryText = 15706;
inline constexpr int32_t kGalleryPictureRecord = 713;
inline constexpr int32_t kGalleryPositionRecord = 720, kGalleryCountRecord = 722;
inline constexpr int32_t kGalleryTextColourRecord = 1;
inline constexpr int32_t kGalleryHmclListState = 9;
inline constexpr int32_t kGalleryEmptyMessage = 30551;
inline constexpr int32_t kGalleryHubWord = 8;  // kind 27's word 0 after the gallery was left on an entry

// The motion preview (`MotionPreviewPanel`, kind 39): the catalogue's
// category-3 entries with their TableA records, 13 rows in the gallery's
// row format and records (the first 13 of them), its title and counters, the presets of the preview block and
// the preview's pose words {c0, k, c0, c1}.
inline constexpr int32_t kMotionPreviewKind = 39;
inline constexpr int32_t kMotionPreviewElementIndex = 134;
inline constexpr int32_t kMotionPreviewCategory = 3;
inline constexpr int32_t kMotionPreviewEntries = 100;
inline constexpr int32_t kMotionPreviewRows = 13;
inline constexpr int32_t kMotionPreviewLowerMargin = 10;
inline constexpr int32_t kMotionPreviewTitleRecords[2] = {567, 566};
inline constexpr int32_t kMotionPreviewPositionRecord = 569, kMotionPreviewCountRecord = 571;
inline constexpr int32_t kMotionPreviewTitleWord = 3;
inline constexpr int32_t kPreviewPreset = 2, kNormalPreset = 1;
inline constexpr float kMotionPreviewPose[4] = {0.0f, 0.5f, 0.0f, 1.0f};
inline constexpr uint32_t kMotionPreviewOptionBit = 0x40;

// The holder's statistics block: label and value records of the five
// fields (field 5 has no label), the counter's record, the summary fields
// of the four base statistics (used A, capacity A, used B, capacity B: the
// ratios' numerators and denominators), the colour records and formats.
inline constexpr int32_t kStatLabelRecords[5] = {4, 8, 5, 9, -1};
inline constexpr int32_t kStatValueRecords[5] = {6, 10, 7, 11, 14};
inline constexpr int32_t kStatCounterRecord = 15;
inline constexpr int32_t kStatUsedA = 18, kStatCapacityA = 16, kStatUsedB = 12, kStatCapacityB = 13;
inline constexpr int32_t kColourPlain = 0, kColourHigher = 30, kColourLower = 31, kColourOverLimit = 32;
inline constexpr const char* kStatPlainFormat = "%d";
inline constexpr const char* kStatUnitFormat = "%d%s";
inline constexpr int32_t kStatUnitText = 13720;
// The comparison display: six rows of {item A, label, value} records from
// element 572 and four columns of {item A, label, value, indicator,
// indicator} from element 538 (the overlay's own records in the test
// scene), each row's label text, field and source (0 the summary block,
// else the entry kind's block); row 1's two choices; the column pairs.
struct CompareRowSpec {
  int32_t itemA, label, labelText, value, field, source;
};
inline constexpr CompareRowSpec kCompareRows[6] = {
    {572, 573, 13684, 574, 0, 0}, {575, 576, 13685, 577, 3, 0},  {578, 579, 13687, 580, 4, 0},
    {581, 582, 13688, 583, 7, 1}, {584, 585, 13689, 586, 11, 1}, {587, 588, 13690, 589, 15, 1},
};
inline constexpr int32_t kCompareRowOneTexts[2] = {13686, 13685}, kCompareRowOneFields[2] = {5, 3};
inline constexpr int32_t kCompareColumns = 4, kCompareFirstColumnRecord = 538;
struct CompareColumnRecords {
  int32_t itemA, label, value, indicatorA, indicatorB;
};
constexpr CompareColumnRecords CompareColumnRecordsOf(int32_t c) {
  const int32_t r = kCompareFirstColumnRecord + 5 * c;
  return CompareColumnRecords{r, r + 1, r + 2, r + 3, r + 4};
}
struct ComparePair {
  int32_t field, labelText;
};
inline constexpr ComparePair kCompareCandidates[7] = {{1, 13691}, {10, 13692}, {8, 13693}, {9, 13694},
                                                      {6, 13695}, {2, 13696},  {14, 13697}};
// Slots 8, 9 and 10 compare fixed columns: row slot - kCompareFixedFirstSlot.
inline constexpr int32_t kCompareFixedFirstSlot = 8, kCompareFixedSlots = 3;
inline constexpr ComparePair kCompareFixedColumns[kCompareFixedSlots][kCompareColumns] = {
    {{1, 13691}, {6, 13695}, {2, 13696}, {14, 13697}},
    {{1, 13691}, {10, 13692}, {9, 13694}, {8, 13693}},
    {{1, 13691}, {6, 13695}, {8, 13693}, {14, 13697}}};
inline constexpr const char* kCompareValueFormat = "%d";

}  // namespace set_b_data
