/*
 * Saves the display mode or its offset switch into a record the caller holds, changes it, and
 * later writes it back. The whole-record pairs share SaveWith and RestoreFrom and differ in view
 * mode and in whether a second close does anything.
 */
#include "screens/ingame_screens/elements/two_d_state.h"

#include "render/views/display_mode_object.h"
#include "screens/services/service_scratch.h"

namespace {

void SaveWith(TwoDStateRecord* record, uint32_t mode) {
  // The copy is taken before InitViewParams, so the record holds the settings from before the
  // change.
  if (DisplayMode* current = gDisplayModeObject) Copy32Bytes(record->words, current);
  InitViewParams(gServiceScratch, mode);
}

void RestoreFrom(const TwoDStateRecord* record) {
  if (DisplayMode* current = gDisplayModeObject) Copy32Bytes(current, record->words);
}

}  // namespace

void BeginViewBlock(TwoDStateRecord* block) { SaveWith(block, kTwoDStateViewModeOverlay); }
void EndViewBlock(const TwoDStateRecord* block) { RestoreFrom(block); }

void BeginOverlayViewBlock(TwoDStateRecord* block) {
  block->restored = 0;
  SaveWith(block, kTwoDStateViewMode);
}

void EndOverlayViewBlock(TwoDStateRecord* block) {
  // A repeated close returns here, so it cannot overwrite settings made since the first one.
  if (block->restored == 1) return;
  RestoreFrom(block);
  block->restored = 1;
}

void BeginDisplayWord(uint32_t* word) {
  DisplayMode* current = gDisplayModeObject;
  if (current == nullptr) {
    *word = 0;
    return;
  }
  *word = current->offsetEnable;
  // The old value must be stored before the switch is forced on, or the end would put back 1.
  current->offsetEnable = 1;
}

void EndDisplayWord(const uint32_t* word) {
  if (DisplayMode* current = gDisplayModeObject) current->offsetEnable = *word;
}

void Save2DState(TwoDStateRecord* record) { SaveWith(record, kTwoDStateViewMode); }
void Restore2DState(const TwoDStateRecord* record) { RestoreFrom(record); }
