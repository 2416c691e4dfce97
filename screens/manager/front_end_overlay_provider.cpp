/*
 * Forwards the match's overlay calls to the free functions of the same names; the leading :: is
 * needed because the bare name would find the member itself.
 */
#include "screens/manager/front_end_overlay_provider.h"

#include "match/steps/front_end_overlay_port.h"
#include "screens/manager/overlay_anim.h"

namespace {

class OverlayProvider final : public FrontEndOverlayPort {
 public:
  void FinishOverlay() override {
    if (gOverlayAnim != nullptr) ::FinishOverlay(gOverlayAnim);
  }
  void StartOverlay(int32_t jobGroup, int32_t kind) override {
    if (gOverlayAnim != nullptr) ::StartOverlay(gOverlayAnim, jobGroup, kind);
  }
  uint32_t IsOverlayActive() override {
    return gOverlayAnim != nullptr ? ::IsOverlayActive(gOverlayAnim) : 0;
  }
  // An absent overlay counts as ended, so a caller polling for the end is not held up.
  uint32_t IsOverlayEnded() override { return gOverlayAnim != nullptr ? ::IsOverlayEnded(gOverlayAnim) : 1; }
};

OverlayProvider gOverlayProvider;

}  // namespace

FrontEndOverlayPort* FrontEndOverlayProvider() { return &gOverlayProvider; }
