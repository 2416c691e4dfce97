/*
 * Brackets a 2D draw: a save keeps the display mode's eight words in the caller's record, and a
 * restore writes them back. The two pairs differ only in view mode.
 */
#include "flow/screens/two_d_state.h"

#include "render/views/display_mode_object.h"
#include "ui/services/service_scratch.h"

namespace {

void SaveWith(TwoDStateRecord* record, uint32_t mode) {
  // Without a display mode the record stays untouched, but the view parameters are still set.
  if (DisplayMode* current = gDisplayModeObject) Copy32Bytes(record->words, current);
  InitViewParams(gServiceScratch, mode);
}

void RestoreFrom(const TwoDStateRecord* record) {
  if (DisplayMode* current = gDisplayModeObject) Copy32Bytes(current, record->words);
}

}  // namespace

void Save2DState(TwoDStateRecord* record) { SaveWith(record, kTwoDStateViewMode); }
void Restore2DState(const TwoDStateRecord* record) { RestoreFrom(record); }
void Save2DStateMode3(TwoDStateRecord* record) { SaveWith(record, kTwoDStateViewModeOverlay); }
void Restore2DStateCopy(const TwoDStateRecord* record) { RestoreFrom(record); }
