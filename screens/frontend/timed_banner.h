// A one-line message on the overlay scene: a subject text and one of two
// fixed texts formatted into the message, faded in, held four seconds at
// the display's refresh rate, faded out. The owner shows it for the next
// entry of its queue while it is idle, and draws it.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "screens/float_param.h"
#include "screens/frontend/frontend_data.h"
#include "ui/draw2d/object2d.h"

class TimedBanner : public FrameHandler {
 public:
  // ConstructTimedBanner: frame group 3, enabled; the fade in group 3; loads
  // the overlay scene when the hub's slot 1 is not open.
  TimedBanner();
  // DestroyTimedBanner.
  ~TimedBanner() override;
  // UpdateTimedBanner.
  void Run() override;

  Object2D* layer = nullptr;  // the hub's slot-1 2D object, not owned
  FloatParam fade{frontend_data::kOverlayFrameGroup};
  enum : int32_t { kIdle = 0, kAppearing = 1, kHolding = 2, kDisappearing = 3 };
  int32_t state = kIdle;
  int32_t holdFramesLeft = 0;
  char message[frontend_data::kTimedBannerMessageBytes] = {};
};

TimedBanner* ConstructTimedBanner(void* memory);
void DestroyTimedBanner(TimedBanner* banner);
// Bit 0 of flags frees the block.
TimedBanner* DeleteTimedBanner(TimedBanner* banner, uint32_t flags);
// Formats the subject and the variant's text (16208, non-zero: 16207) into
// the message and starts the appear curve (a running banner restarts).
void ShowTimedBanner(TimedBanner* banner, const char* subject, int32_t variant);
void UpdateTimedBanner(TimedBanner* banner);
void TickTimedBannerHold(TimedBanner* banner);
void DrawTimedBanner(TimedBanner* banner);
