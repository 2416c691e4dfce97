// The console's message box in the window: the box the player answers now
// (runtime/xapi/xui.h), drawn on the overlay layer with its title, text and
// buttons, the focused button marked. The pad (and the keyboard keys that
// stand for it) choose through the console part; a click on a button
// chooses it too.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/host/ui/imgui_drawer.h"

namespace zorn::ui {

class SystemMessageBoxDialog final : public ImGuiDialog {
 public:
  explicit SystemMessageBoxDialog(ImGuiDrawer* drawer);
  ~SystemMessageBoxDialog() override;

  void OnDraw(ImGuiIO& io) override;
  // Only while a box is up.
  bool WantsFrames() const override;

  // The box drawn in the last frame (0: none) and its title (for tests).
  uint64_t last_drawn_serial() const { return lastDrawnSerial_; }
  const std::string& last_drawn_title() const { return lastDrawnTitle_; }

 private:
  uint64_t lastDrawnSerial_ = 0;
  std::string lastDrawnTitle_;
};

}  // namespace zorn::ui
