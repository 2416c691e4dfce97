// The announcements shown over a match one at a time: each an animated
// scene object of the resource holder, kept on screen for three seconds
// from its adding, optionally replayed once with a follow-up animation.
#pragma once

#include <cstdint>

class Ag2dScreenLayout;

struct AnnouncementEntry {
  // No layout state shown, or none to follow the shown one.
  static constexpr int32_t kNoState = -1;
  Ag2dScreenLayout* element = nullptr;
  Ag2dScreenLayout* secondElement = nullptr;
  int32_t key = -1;
  int32_t state = kNoState;
  int32_t followUp = kNoState;
  int32_t sceneIndex = 0;
  uint32_t done = 0;
};

class FlowAnnouncer {
 public:
  // The entries live on the screen heap; a failed allocation leaves none
  // while the capacity keeps the requested value.
  explicit FlowAnnouncer(int16_t capacity);
  virtual ~FlowAnnouncer();
  FlowAnnouncer(const FlowAnnouncer&) = delete;
  FlowAnnouncer& operator=(const FlowAnnouncer&) = delete;

  AnnouncementEntry* entries = nullptr;
  int32_t lastFinishedKey = -1;
  int16_t capacity = 0;
  int16_t used = 0;
  int32_t lingerTimer = 0;
  uint32_t hidden = 0;
};

void AddAnnouncement(FlowAnnouncer* announcer, int32_t key, const uint32_t* style, int32_t state,
                     int32_t followUp, int32_t sceneIndex, int32_t swapA, int32_t swapB);
void UpdateAnnouncer(FlowAnnouncer* announcer);
void DrawAnnouncer(FlowAnnouncer* announcer);
void ClearAnnouncer(FlowAnnouncer* announcer);
// 1 once the current announcement has played its cue fraction; 1 also when
// nothing is shown or there is no flow to ask.
uint32_t IsAnnouncementPastCuePoint();
// Shows a round number (n + 5; the last round and numbers above 10 show
// 10) and sends its facade id.
void AnnounceNumber(int32_t n, uint32_t hidden);

// Count announcements and status-banner requests of the match code.
void AnnounceCountState(int32_t first, int32_t count, uint32_t hidden);
void AnnounceCount(int32_t n);
void AnnounceCountAfter(int32_t n);
void AnnounceCountMilestone(int32_t n);
