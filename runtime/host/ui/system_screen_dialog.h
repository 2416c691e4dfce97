// The console's achievements screen in the window: while the title has it
// up for the player (runtime/xapi/xui.h, PlayersSystemScreen), the title's
// achievements drawn on the overlay layer as the console lists them; the
// player's pad (and the keys that stand for it) closes it with B or A.
#pragma once

#include <cstdint>
#include <functional>

#include "runtime/host/ui/imgui_drawer.h"

namespace zorn {
class AchievementManager;
}  // namespace zorn

namespace zorn::ui {

class SystemScreenDialog final : public ImGuiDialog {
 public:
  // `achievements` gives the title's achievement manager at each draw (null
  // while there is none).
  SystemScreenDialog(ImGuiDrawer* drawer, std::function<zorn::AchievementManager*()> achievements);
  ~SystemScreenDialog() override;

  void OnDraw(ImGuiIO& io) override;
  // Only while the screen is up.
  bool WantsFrames() const override;

  // The screen drawn in the last frame (0: none), for tests.
  uint64_t last_drawn_serial() const { return lastDrawnSerial_; }

 private:
  std::function<zorn::AchievementManager*()> achievements_;
  uint64_t lastDrawnSerial_ = 0;
};

}  // namespace zorn::ui
