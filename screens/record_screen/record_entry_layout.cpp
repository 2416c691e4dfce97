/*
 * Lays out the thumbnail carousel and portrait of one record entry inside the entry's 2D layer.
 * CaptureRecordEntryHome stores the thumbnails' resting positions and LayoutRecordEntry later adds
 * the slide offset to them, so the capture has to come first. While a slide is active only
 * positions change; the views are rebound by calls that find no slide running. The participant
 * index picks the element group, so one element table serves all participants.
 */
#include "engine/records/player_record_data.h"
#include "render/views/sprite_view.h"
#include "screens/manager/states/hmcl_pair_holder.h"
#include "screens/record_screen/record_entry.h"

const int32_t ThumbnailElementTable[kCarouselThumbnails] = {
    record_data::kThumbnailElements[0],  record_data::kThumbnailElements[1],
    record_data::kThumbnailElements[2],  record_data::kThumbnailElements[3],
    record_data::kThumbnailElements[4],  record_data::kThumbnailElements[5],
    record_data::kThumbnailElements[6],  record_data::kThumbnailElements[7],
    record_data::kThumbnailElements[8],  record_data::kThumbnailElements[9],
    record_data::kThumbnailElements[10], record_data::kThumbnailElements[11],
    record_data::kThumbnailElements[12], record_data::kThumbnailElements[13]};

namespace {

Scene2DElement* CarouselElement(RecordEntry* entry, int32_t index) {
  Object2D* layer = entry->layer;
  const int32_t group = kCarouselGroupBase + entry->participantIndex;
  if (layer == nullptr || layer->groupTable == nullptr || group < 0 || group >= layer->groupCount)
    return nullptr;
  const Scene2DGroup& g = layer->groupTable[group];
  if (g.firstElement == nullptr || index < 0 || index >= g.elementCount) return nullptr;
  return &g.firstElement[index];
}

int32_t WrapChoice(int32_t m, int32_t n) {
  // The remainder takes the sign of m, so -1 with n = 5 gives -1 and is moved up to 4; n must be
  // positive.
  const int32_t r = m % n;
  return r < 0 ? r + n : r;
}

SpriteView* CarouselView(RecordEntry* entry, SpriteView* views, int32_t entryGroup, int32_t id) {
  const int32_t i = FindHmclPairTableValue(entry->viewSource, entryGroup, uint32_t(id));
  // A choice without a view yields null, and binding that null clears the element's previous view.
  if (views == nullptr || i < 0 || i >= entry->viewCount) return nullptr;
  return &views[i];
}

void BindCarouselElement(RecordEntry* entry, int32_t element, SpriteView* view) {
  if (Scene2DElement* e = CarouselElement(entry, element)) e->attachedView = view;
}

}  // namespace

void CaptureRecordEntryHome(RecordEntry* entry) {
  if (entry == nullptr) return;
  for (int32_t j = 0; j < kCarouselThumbnails; ++j) {
    if (const Scene2DElement* e = CarouselElement(entry, ThumbnailElementTable[j])) {
      entry->homePositions[j].x = e->positionX;
      entry->homePositions[j].y = e->positionY;
    }
  }
}

void LayoutRecordEntry(RecordEntry* entry) {
  if (entry == nullptr) return;
  const bool sliding = entry->slideActive != 0;
  const float dx = sliding ? entry->slide.elements[0].Current() : 0.0f;
  const float dy = sliding ? entry->slide.elements[1].Current() : 0.0f;
  for (int32_t j = 0; j < kCarouselThumbnails; ++j) {
    if (Scene2DElement* e = CarouselElement(entry, ThumbnailElementTable[j])) {
      // Home plus offset, not the current position plus offset, so repeated calls do not drift.
      e->positionX = entry->homePositions[j].x + dx;
      e->positionY = entry->homePositions[j].y + dy;
    }
  }
  // The call that sees both axes finished still returns here; the next one puts the thumbnails at
  // home with a zero offset and binds the views for the current position together.
  if (sliding) {
    if (entry->slide.elements[0].finished != 0 && entry->slide.elements[1].finished != 0)
      entry->slideActive = 0;
    return;
  }
  const int32_t n = entry->choices.count;
  if (n <= 0 || n > kChoiceIdCapacity) return;  // nothing to show; the wrap below divides by n
  const int32_t k = WrapChoice(entry->position(), n);
  const int32_t side = entry->participantIndex;
  BindCarouselElement(entry, kCarouselPortraitElement,
                      CarouselView(entry, entry->portraitViews, kPortraitEntryGroup, entry->choices.ids[k]));
  // Table indices 6 down to 0 run backwards from the choice and 7 to 13 run forwards, so the
  // chosen one appears at both 6 and 7. With n = 5 and k = 1, the backward run takes choices 1, 0,
  // 4, 3, 2, 1, 0.
  for (int32_t d = 0; d <= 6; ++d) {
    const int32_t left = entry->choices.ids[WrapChoice(k - d, n)];
    BindCarouselElement(entry, ThumbnailElementTable[6 - d],
                        CarouselView(entry, entry->thumbnailViews, side, left));
  }
  for (int32_t d = 0; d <= 6; ++d) {
    const int32_t right = entry->choices.ids[WrapChoice(k + d, n)];
    BindCarouselElement(entry, ThumbnailElementTable[7 + d],
                        CarouselView(entry, entry->thumbnailViews, side, right));
  }
}
