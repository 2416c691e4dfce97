// The record screen's side selection marker: per side at most one of four
// marker elements of the screen's 2D object is shown (the entry shows column
// 0 when it locks its choice, column 1 when it releases it), its animation
// restarted when it is shown, with a feedback cue; the side's entry waits
// until that animation has played out.
#pragma once

#include <cstdint>

#include "ui/draw2d/object2d.h"

// The marker elements of each side by column (-1: no element).
extern const int32_t SideMarkerElementTable[2][4];
inline constexpr int32_t kSideMarkerNone = 3;
// The 2D object's nodes the marker draws.
inline constexpr int32_t kSideMarkerDrawNodes[2] = {71, 72};
// Feedback cues: a marker shown with the cue flag, and without.
inline constexpr uint16_t kSideMarkerCue = 10001;
inline constexpr uint16_t kSideMarkerQuietCue = 10012;

class SideSelectionMarker {
 public:
  // ConstructSideSelectionMarker: every marker element hidden, both states 0.
  explicit SideSelectionMarker(Object2D* layer);
  virtual ~SideSelectionMarker() = default;

  Object2D* layer;  // the record screen's 2D object, not owned
  int32_t state[2] = {0, 0};
  int32_t missingNamed = 0;  // a missing animation was named in the log
};

SideSelectionMarker* ConstructSideSelectionMarker(void* memory, Object2D* layer);
// Virtual slot 0: bit 0 of flags frees the block.
SideSelectionMarker* DeleteSideSelectionMarker(SideSelectionMarker* marker, uint32_t flags);
// Hides the side's four elements; then, for state 0..2, shows that column's
// element with its animation restarted and plays the feedback cue (cueFlag
// non-zero: kSideMarkerCue, else kSideMarkerQuietCue). State 3 shows none.
// A side other than 0 or 1, or a state outside 0..3, is ignored (logged).
void SetSideMarkerState(SideSelectionMarker* marker, int32_t side, int32_t state, int32_t cueFlag);
// 1 once the shown element's animation has finished; 0 for an element
// without animation, and for a side that shows none.
int32_t IsSideMarkerDone(SideSelectionMarker* marker, int32_t side);
// Draws the marker's two nodes of the layer.
void DrawSideSelectionMarker(SideSelectionMarker* marker);
