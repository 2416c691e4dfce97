// The record screen's banner: one of three banner elements of the screen's
// 2D object shown with its animation restarted, and a pair of banner nodes
// faded in or out, drawn by its own job. The screen sets mode 0 when it
// starts, 2 when it resumes and 1 when it closes, and waits until the mode's
// animation and the fade have ended.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "screens/float_param.h"
#include "ui/draw2d/object2d.h"

extern const int32_t BannerElementTable[3];
inline constexpr HandlerGroup kRecordBannerJobGroup = 50;
inline constexpr HandlerGroup kRecordBannerFadeGroup = 3;
// Elements hidden whenever a mode is set; the faded node and the node drawn
// after it.
inline constexpr int32_t kBannerHiddenElements[3] = {2, 3, 4};
inline constexpr int32_t kBannerFadeNode = 61;
inline constexpr int32_t kBannerNode = 62;
inline constexpr int32_t kRecordBannerNoMode = 3;

class RecordBanner final : public JobHandler {
 public:
  // ConstructRecordBanner: job group 50, registered, not enabled; mode 3.
  explicit RecordBanner(Object2D* layer);
  ~RecordBanner() override = default;
  // DrawRecordBanner.
  void Run() override;

  Object2D* layer;  // the record screen's 2D object, not owned
  FloatParam fade{kRecordBannerFadeGroup};
  int32_t mode = kRecordBannerNoMode;
  int32_t missingNamed = 0;  // a missing animation was named in the log
};

RecordBanner* ConstructRecordBanner(void* memory, Object2D* layer);
// Virtual slot 0: bit 0 of flags frees the block.
RecordBanner* DeleteRecordBanner(RecordBanner* banner, uint32_t flags);
// Mode 0 starts the fade in (preset A), 1 the fade out (preset B), 2 keeps
// the fade; each restarts the mode's element. Other modes are ignored (logged).
void SetRecordBannerMode(RecordBanner* banner, int32_t mode);
// 1 when the mode's element animation and the fade have finished; 0 before
// a mode was set.
int32_t IsRecordBannerDone(RecordBanner* banner);
void DrawRecordBanner(RecordBanner* banner);
