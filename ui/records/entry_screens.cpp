/*
 * Fills the fixed-width text fields of a detail block and drives the list and detail screens. A
 * screen requests code 1 at the end of its construction; its owner later reads the answer from the
 * accepted word. On the detail screen, step handlers bring it up from state 0, and the two buttons
 * set the answer and then start the leave.
 */
#include "ui/records/entry_screens.h"

#include <cstdio>
#include <cstring>

#include "ui/feedback_table.h"
#include "ui/frontend/frontend_data.h"

namespace {

// Zeroes all 16 bytes first, so a shorter text leaves no old characters behind. A text of 16 or
// more characters fills the field without a terminator, so readers must stop at 16.
void CopyText16(char* out, const char* text) {
  std::memset(out, 0, 16);
  if (text == nullptr) return;
  for (int32_t i = 0; i < 16 && text[i] != '\0'; ++i) out[i] = text[i];
}

}  // namespace

void DetailParamsInit(DetailParams* block) { *block = DetailParams{}; }

void DetailParamsSetName(DetailParams* block, const char* text) { CopyText16(block->name, text); }

void DetailParamsSetNumber(DetailParams* block, int32_t value) {
  char text[17] = {};
  std::snprintf(text, sizeof(text), "%d", int(value));
  CopyText16(block->number, text);
}

// The field takes eight characters and no terminator when full: 12 and 34 give 12/34 padded with
// zeros, while 1234 and 56789 are cut to 1234/567.
void DetailParamsSetPair(DetailParams* block, int32_t a, int32_t b) {
  char text[sizeof(block->pair) + 1] = {};
  std::snprintf(text, sizeof(text), "%d/%d", int(a), int(b));
  std::memcpy(block->pair, text, sizeof(block->pair));
}

EntryListScreen::EntryListScreen(int32_t displayArg, ListStatePanel* panel, int32_t variant)
    : FrontEndScreen(panel, 0, 0, 0), display(displayArg) {
  screenVariant = variant;
  for (SessionSettingsHolder& h : choices) InitSettingsHolder(&h);
  RequestScreenCode(1);
}

void EntryListSetChoices(EntryListScreen* screen, const SessionSettingsHolder* holders, int32_t count) {
  if (screen == nullptr || holders == nullptr) return;
  // A count of 25 becomes 20 and -3 becomes 0. Slots from n on keep their earlier contents, so
  // choiceCount bounds what may be read.
  const int32_t n = count < 0 ? 0 : count > kEntryListRoom ? kEntryListRoom : count;
  for (int32_t i = 0; i < n; ++i) screen->choices[i] = holders[i];
  screen->choiceCount = n;
}

void EntryListSetIds(EntryListScreen* screen, const uint64_t* ids, int32_t count) {
  if (screen == nullptr || ids == nullptr) return;
  const int32_t n = count < 0 ? 0 : count > kEntryListRoom ? kEntryListRoom : count;
  for (int32_t i = 0; i < n; ++i) screen->ids[i] = ids[i];
  screen->idCount = n;
}

EntryDetailScreen::EntryDetailScreen(int32_t displayArg, ListStatePanel* panel, const DetailParams* given,
                                     int32_t variant)
    : FrontEndScreen(panel, 0, 0, 0), display(displayArg) {
  screenVariant = variant;
  if (given != nullptr) {
    detailParams = *given;
  } else {
    DetailParamsInit(&detailParams);
  }
  RequestScreenCode(1);
}

void EntryDetailScreen::OnStepCode1() {
  ForceIdleCode();
  ReenterIdle();
}

// Acts only in state 0, so a repeated call does not restart a screen that has moved on.
void EntryDetailScreen::ReenterIdle() {
  if (state != 0) return;
  RestartParamA();
  EnterScreenState1();
}

void EntryDetailScreen::ResumeStep() {
  if (state == 1) SetObjectState2(this);
}

// Input counts only while the screen is idle and has the pad.
void EntryDetailScreen::ButtonAction10() {
  if (stepCode != frontend_data::kStepIdle || ScreenCanAcceptInput() == 0 || IsScreenActive() == 0) return;
  // Set before the state change, so an owner asking during the leave already gets this answer.
  accepted = 1;
  EmitPadButtonFeedback(this, 0x10, 0);
  EnterScreenState3();
}

void EntryDetailScreen::ButtonAction11() {
  if (stepCode != frontend_data::kStepIdle || ScreenCanAcceptInput() == 0 || IsScreenActive() == 0) return;
  accepted = 0;
  EmitPadButtonFeedback(this, 0x20, 0);
  EnterScreenState4();
}
