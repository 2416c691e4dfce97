// The status banner of the fight HUD: one animated scene object that shows
// the match's status mode and sends its cue once per showing.
#pragma once

#include <cstdint>

class Ag2dScreenLayout;

class FlowStatusBanner {
 public:
  FlowStatusBanner() = default;
  virtual ~FlowStatusBanner();
  FlowStatusBanner(const FlowStatusBanner&) = delete;
  FlowStatusBanner& operator=(const FlowStatusBanner&) = delete;

  Ag2dScreenLayout* objects[4] = {};  // only the fourth is built here
  uint32_t wordA = 0;
  uint32_t wordB = 0;
  uint32_t wordC = 0;
  int32_t currentKind = -1;
  uint16_t shortWord = 0;
  int32_t countdown = 0;
  uint32_t hidden = 0;
  uint32_t cuePlayed = 1;
};

void ReleaseStatusBanner(FlowStatusBanner* banner);
void ShowStatusBanner(FlowStatusBanner* banner, int32_t kind);
void UpdateStatusBanner(FlowStatusBanner* banner);
void DrawStatusBanner(FlowStatusBanner* banner);
uint32_t IsStatusBannerBusy(FlowStatusBanner* banner);
// 1 when the caller need not wait, 0 while a banner plays or was just asked
// for.
uint32_t RequestStatusBanner(int32_t mode);
uint32_t RequestStatusBannerForGameMode();
