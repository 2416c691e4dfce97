// The console's achievements screen in the window: while the title has it
// up for the player (runtime/xapi/xui.h, PlayersSystemScreen), the title's
// achievements drawn on the overlay layer as the console lists them for
// that player, those the player holds marked as awarded
// (runtime/xapi/xachievement.h); the player's pad (and the keys that stand
// for it) closes it with B or A.
#pragma once

#include <cstdint>

#include "runtime/host/ui/imgui_drawer.h"

namespace zorn::ui {

class SystemScreenDialog final : public ImGuiDialog {
 public:
  explicit SystemScreenDialog(ImGuiDrawer* drawer);
  ~SystemScreenDialog() override;

  void OnDraw(ImGuiIO& io) override;
  // Only while the screen is up.
  bool WantsFrames() const override;

  // The screen drawn in the last frame (0: none), for tests.
  uint64_t last_drawn_serial() const { return lastDrawnSerial_; }
  // The achievements listed in that frame and how many of them awarded.
  size_t LastListed() const { return lastListed_; }
  size_t LastAwarded() const { return lastAwarded_; }

 private:
  uint64_t lastDrawnSerial_ = 0;
  size_t lastListed_ = 0;
  size_t lastAwarded_ = 0;
};

}  // namespace zorn::ui
