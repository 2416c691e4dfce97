// The player records' list and detail screens that the entry search opens
// as sub-screens, on the front-end screen base, with the detail block they
// show. Least forms: the list and detail pages are not built yet; a screen
// keeps what it was given and answers the accepted word and the picked
// index its driver (or a test) sets.
#pragma once

#include <cstdint>

#include "ui/frontend/frontend_screen.h"
#include "ui/records/session_settings_holder.h"

struct DetailParams {
  char name[16];
  int32_t grade;
  char number[16];
  int32_t values[3];
  char pair[8];
};

void DetailParamsInit(DetailParams* block);
void DetailParamsSetName(DetailParams* block, const char* text);
void DetailParamsSetNumber(DetailParams* block, int32_t value);
void DetailParamsSetPair(DetailParams* block, int32_t a, int32_t b);

inline constexpr int32_t kEntryListRoom = 20;

class EntryListScreen final : public FrontEndScreen {
 public:
  EntryListScreen(int32_t display, ListStatePanel* statusPanel, int32_t variant);
  int32_t WasAccepted() override { return accepted; }
  int32_t GetSelection() override { return picked; }
  // Told to leave by its owner: it leaves without a choice.
  void LeaveScreen() override { EnterScreenState4(); }

  int32_t display;
  int32_t accepted = 0;
  int32_t picked = 0;
  int32_t choiceCount = 0;
  SessionSettingsHolder choices[kEntryListRoom];
  int32_t idCount = 0;
  uint64_t ids[kEntryListRoom] = {};
};

// Copies at most the room kept; a negative count copies none.
void EntryListSetChoices(EntryListScreen* screen, const SessionSettingsHolder* holders, int32_t count);
void EntryListSetIds(EntryListScreen* screen, const uint64_t* ids, int32_t count);

class EntryDetailScreen final : public FrontEndScreen {
 public:
  EntryDetailScreen(int32_t display, ListStatePanel* statusPanel, const DetailParams* params,
                    int32_t variant);
  int32_t WasAccepted() override { return accepted; }
  void LeaveScreen() override { EnterScreenState4(); }
  // It opens to the idle code; A accepts the entry and leaves, B leaves
  // without it.
  void OnStepCode1() override;
  void ReenterIdle() override;
  void ResumeStep() override;
  void ButtonAction10() override;
  void ButtonAction11() override;
  int32_t IsReadyToLeave() override { return 1; }

  int32_t display;
  DetailParams detailParams;
  int32_t accepted = 0;
};
