/*
 * Runs a banner through appearing, holding and disappearing, one state check per frame, and draws
 * it with the fade's current value. ShowTimedBanner fills the message, starts the fade and sets
 * the hold count from any state; the update then moves on when the fade finishes or the count runs
 * out. With no overlay object, updating and drawing both stop and the state stays where it was.
 */
#include "screens/frontend/timed_banner.h"

#include <cstring>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/text/string_utils.h"
#include "render/display_timing.h"
#include "screens/frontend/detail/overlay_support.h"

namespace fd = frontend_data;
namespace os = overlay_support;

TimedBanner::TimedBanner() : FrameHandler(fd::kOverlayFrameGroup, 1, 1) { os::EnsureOverlayScene(); }

TimedBanner::~TimedBanner() = default;

void TimedBanner::Run() { UpdateTimedBanner(this); }

TimedBanner* ConstructTimedBanner(void* memory) {
  return memory != nullptr ? new (memory) TimedBanner() : nullptr;
}

void DestroyTimedBanner(TimedBanner* banner) {
  if (banner != nullptr) banner->~TimedBanner();
}

// With bit 0 clear, the banner is destroyed in place and its storage stays with the caller, who
// gets the pointer back.
TimedBanner* DeleteTimedBanner(TimedBanner* banner, uint32_t flags) {
  if (banner == nullptr) return nullptr;
  if ((flags & 1) != 0) return DeleteHeapObject(banner, 1);
  DestroyTimedBanner(banner);
  return banner;
}

void ShowTimedBanner(TimedBanner* b, const char* subject, int32_t variant) {
  if (b == nullptr) return;
  const char* text = LookupText(variant != 0 ? fd::kTimedBannerTextVariant : fd::kTimedBannerText);
  std::memset(b->message, 0, sizeof b->message);
  FormatString(b->message, sizeof b->message, fd::kTimedBannerFormat, subject != nullptr ? subject : "",
               text != nullptr ? text : "");
  b->layer = os::OverlayObject();
  if (Scene2DElement* e = Object2DElement(b->layer, fd::kTimedBannerElement)) {
    // The element points into the banner's own message and holds no copy made here, so the banner
    // must outlive that use.
    e->content = b->message;
    e->numberShown = 0;
  }
  FloatParamInitA(&b->fade);
  b->state = TimedBanner::kAppearing;
  // At 60 frames a second the count is 4 x 60 = 240.
  b->holdFramesLeft = fd::kTimedBannerHoldSeconds * int32_t(gDisplayTiming.frameRate);
}

// A count of 240 is used up by 240 calls, and the 241st starts the fade out. The count then drops
// to -1, which does no harm because the next show sets it afresh.
void TickTimedBannerHold(TimedBanner* b) {
  if (b->holdFramesLeft <= 0) {
    FloatParamInitB(&b->fade);
    b->state = TimedBanner::kDisappearing;
  }
  --b->holdFramesLeft;
}

void UpdateTimedBanner(TimedBanner* b) {
  if (b == nullptr || os::OverlayObject() == nullptr) return;
  switch (b->state) {
    case TimedBanner::kAppearing:
      if (b->fade.finished != 0) b->state = TimedBanner::kHolding;
      break;
    case TimedBanner::kHolding:
      TickTimedBannerHold(b);
      break;
    case TimedBanner::kDisappearing:
      if (b->fade.finished != 0) b->state = TimedBanner::kIdle;
      break;
    default:
      break;
  }
}

void DrawTimedBanner(TimedBanner* b) {
  if (b == nullptr || b->state == TimedBanner::kIdle || os::OverlayObject() == nullptr) return;
  os::DrawFadedOverlayNode(b->layer, fd::kTimedBannerNode, b->fade.Current());
}
