// The 2D drawing state the in-game screens save around a draw: the current
// display mode's eight words, kept in a record of the caller, and the view
// parameters of the overlays set for the draw.
#pragma once

#include <cstdint>

// The view-parameter modes the two saves set.
inline constexpr uint32_t kTwoDStateViewMode = 1;
inline constexpr uint32_t kTwoDStateViewModeOverlay = 3;

struct TwoDStateRecord {
  uint32_t words[8] = {};
};

// Copies the display mode's eight words into the record (left as it is
// without a display mode) and sets the view parameters to mode 1.
void Save2DState(TwoDStateRecord* record);
// Copies the record back into the display mode (none: nothing).
void Restore2DState(const TwoDStateRecord* record);
// The same save with the view parameters in mode 3, and its restore.
void Save2DStateMode3(TwoDStateRecord* record);
void Restore2DStateCopy(const TwoDStateRecord* record);
