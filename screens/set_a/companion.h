// The companion of screen set A (`ScreenSetACompanion`): two layers that
// stay on screen across the panels, the fade layer and the information host
// (`ScreenSetAInfoHost`), which shows the player's balance and the figures
// of the player's slot set before and after the change the current panel
// proposes, through four pages. Held in its global (null while absent); the
// scene makes it in state 4, starts closing it in state 9 and deletes it in
// state 14 once both layers have closed.
#pragma once

#include <cstdint>

#include "screens/manager/handler_parts.h"
#include "screens/set_a/info_pages.h"
#include "screens/set_common/fade_layer.h"

class Object2D;

class ScreenSetAInfoHost : public ManagerJobPart, public ManagerFramePart {
 public:
  // ConstructScreenSetAInfoHost (host, heap category).
  explicit ScreenSetAInfoHost(int32_t heapCategory);
  // DestroyScreenSetAInfoHost: each page's channels destroyed and the page
  // freed.
  ~ScreenSetAInfoHost() override;
  void FrameRun() override;  // UpdateInfoHost
  void JobRun() override;    // DrawScreenSetAInfoHost

  int32_t heapCategory;
  int32_t closeCount = 0;
  Object2D* display = nullptr;
  void* displayAux = nullptr;
  FloatParamArray fade;
  int32_t modal = 0;
  int32_t open = 1;
  int32_t noticeShown = 0;
  int32_t afterShown = 0;
  int32_t currentPage = 0;
  int32_t pageChanged = 0;
  InfoPage* pages[4] = {};
  // The summary's texts (the balance and statistics 4 and 5 of 16
  // characters, statistics 1..3 of 8) and the rows' own 8-character texts.
  char balanceText[16] = {};
  char summaryText[5][16] = {};
  char rowTexts[10][8] = {};
};

class ScreenSetACompanion {
 public:
  // ConstructScreenSetACompanion: the global first, then the layers on the
  // heap category.
  explicit ScreenSetACompanion(int32_t heapCategory);
  virtual ~ScreenSetACompanion();

  int32_t heapCategory;
  ScreenSetAFadeLayer* fadeLayer = nullptr;
  ScreenSetAInfoHost* infoHost = nullptr;
};

// Null while absent.
extern ScreenSetACompanion* gScreenSetACompanion;

// Nothing while the global is set; else the companion on the heap category.
void CreateScreenSetACompanion(int32_t heapCategory);
// Deletes the companion when there is one; the global = null.
void DeleteScreenSetACompanion();
// 1 without a companion; else 1 once the fade layer counted 4 and the info
// host more than 3 frames of closing.
int32_t IsCompanionClosed();
// Starts closing both layers (a closing layer is not restarted).
void CloseScreenSetACompanion();
// The companion's info host, or null.
ScreenSetAInfoHost* CompanionInfoHost();

void UpdateInfoHost(ScreenSetAInfoHost* host);
void DrawScreenSetAInfoHost(ScreenSetAInfoHost* host);
void DrawInfoSummary(ScreenSetAInfoHost* host);
void DrawInfoStatRows(ScreenSetAInfoHost* host);

// The page operations (nothing without the host or the page).
void ShowInfoPage(ScreenSetAInfoHost* host, int32_t page, const PanelIdRecord* record);
void SelectInfoPage(ScreenSetAInfoHost* host, int32_t page);
void RefreshInfoPage(ScreenSetAInfoHost* host);
// The host's hide: page 0 with an empty record (the current set's figures).
void HideInfoPage(ScreenSetAInfoHost* host, int32_t flag);
// The show and hide curves of the host's fade, and its drawing switch.
void StartInfoHostShow(ScreenSetAInfoHost* host);
void StartInfoHostHide(ScreenSetAInfoHost* host);
