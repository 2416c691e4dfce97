// A scrolling list of online entries, one row per entry (name, level icon
// and, in kind 1, a number and three counts). The pad moves a highlighted
// row; the window of rows scrolls to keep it inside; two arrow indicators
// answer the moves. One button shows the selected player's card, two more
// reach the page's option operations. While entered the HMCl manager is in
// state 100; the state it had comes back when the screen goes.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/online_entry.h"
#include "screens/frontend/screens/option_page_screen.h"

class Object2D;

class OnlineEntryListScreen : public OptionPageScreen {
 public:
  // ConstructOnlineEntryListScreen: no entries, 5 rows from group 10 (kind
  // 2: 12 from group 15); screen code 1.
  OnlineEntryListScreen(Object2D* object, ListStatePanel* statusPanel, int32_t kind);
  // DestroyOnlineEntryListScreen: the saved HMCl state is requested again;
  // the cursor, the entries and the ids go with the screen.
  ~OnlineEntryListScreen() override;

  // EnterOnlineEntryListScreen.
  void PrepareOpen() override;
  // DrawOnlineEntryListScreen's nodes (the base's draw follows).
  void DrawScreen() override;
  // UpdateListInput.
  void ListenerFrame() override;
  // HandleListButtonA (0x10), HandleListButtonB (0x20) and
  // ShowSelectedPlayerCard (0x80, the third button of the screen's mask).
  void OnConfirmPressed() override;
  void OnCancelPressed() override;
  void OnLeftFacePressed() override;
  void OnFirstStep() override;
  void ReenterIdle() override;
  void ResumeStep() override;

  OnlineEntry* entries = nullptr;
  uint64_t* entryIds = nullptr;
  int32_t idCount = 0;
  ParamTable pulse;
  int32_t entryCount = 0;
  int32_t rows;
  int32_t top = 0;
  int32_t firstGroup;
  char numberTexts[frontend_data::kEntryListShortRows][frontend_data::kEntryListNumberBytes] = {};
  char tripleTexts[frontend_data::kEntryListShortRows][frontend_data::kEntryListTripleBytes] = {};
  int32_t savedManagerState = 0;
  int32_t kind;
};

// n entries copied from the source (each reset first); a failed allocation
// leaves no entries. Earlier entries are released.
void SetListEntries(OnlineEntryListScreen* screen, const OnlineEntry* source, int32_t n);
// n player ids, in the entries' order; a failed allocation leaves none.
void SetListEntryIds(OnlineEntryListScreen* screen, const uint64_t* source, int32_t n);
void ScrollList(OnlineEntryListScreen* screen, int32_t index);
void RefreshListHighlight(OnlineEntryListScreen* screen);
void PulseListHighlight(OnlineEntryListScreen* screen);
void UpdateListRowVisibility(OnlineEntryListScreen* screen);
void FillListRows(OnlineEntryListScreen* screen);
void FormatRowTriple(OnlineEntryListScreen* screen, int32_t row, int32_t a, int32_t b, int32_t c);
void ShowRowLevelIcon(OnlineEntryListScreen* screen, int32_t row, int32_t level);
void SelectListIndicator(OnlineEntryListScreen* screen, int32_t row, int32_t column);
void DeleteOnlineEntryListScreen(OnlineEntryListScreen* screen, uint32_t flags);
