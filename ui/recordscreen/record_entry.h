// One side's entry of the record screen: the carousel of its choice list in
// the side's element group of the screen's 2D object. A portrait element
// shows the choice under the cursor and fourteen thumbnails the seven
// choices either side of it; a cursor move slides the thumbnails by an
// animated offset before they settle. In its present form the entry holds
// what the carousel reads; its browsing states come with the record screen.
#pragma once

#include <cstdint>

#include "ui/draw2d/object2d.h"
#include "ui/float_param.h"
#include "ui/records/persistent_records.h"

class HmclPairHolder;
class SpriteView;

inline constexpr int32_t kCarouselThumbnails = 14;
inline constexpr int32_t kCarouselPortraitElement = 15;
// The side's element group is 17 + side; the portraits' entry group of the
// view source is 2 (the thumbnails' is the side).
inline constexpr int32_t kCarouselGroupBase = 17;
inline constexpr int32_t kPortraitEntryGroup = 2;
extern const int32_t ThumbnailElementTable[kCarouselThumbnails];

struct RecordHomePosition {
  float x;
  float y;
  uint32_t words[2];  // not used by the carousel
};

struct RecordEntry {
  Object2D* layer = nullptr;              // the record screen's 2D object, not owned
  HmclPairHolder* viewSource = nullptr;   // maps choice ids to view indices
  SpriteView** thumbnailViews = nullptr;  // viewCount views (entry group participantIndex)
  SpriteView** portraitViews = nullptr;   // viewCount views (entry group 2)
  int32_t viewCount = 0;
  ChoiceIdList choices{};
  int32_t cursorPosition = 0;
  int32_t participantIndex = 0;
  FloatParamArray slide{2, 3};  // element 0: horizontal offset, 1: vertical
  RecordHomePosition homePositions[kCarouselThumbnails]{};
  int32_t slideActive = 0;
};

// The thumbnails' present positions become their home positions.
void CaptureRecordEntryHome(RecordEntry* entry);
// While a slide runs: thumbnails at home plus the slide offsets, the slide
// ended once both offsets have finished. Otherwise: thumbnails at home and
// the portrait and thumbnails bound to the views of the choices around the
// cursor. An id the view source does not know binds no view; an empty
// choice list binds nothing.
void LayoutRecordEntry(RecordEntry* entry);
