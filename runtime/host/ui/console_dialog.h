// The log console: the captured log lines, newest last.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/host/ui/imgui_drawer.h"

namespace zorn {
class LogCaptureSink;
}

namespace zorn::ui {

class ConsoleDialog final : public ImGuiDialog {
 public:
  ConsoleDialog(ImGuiDrawer* drawer, std::shared_ptr<zorn::LogCaptureSink> sink);
  ~ConsoleDialog() override;

  void OnDraw(ImGuiIO& io) override;

  // Lines shown in the last frame (for tests).
  size_t last_line_count() const { return lastLineCount_; }

 private:
  std::shared_ptr<zorn::LogCaptureSink> sink_;
  uint64_t lastTotal_ = 0;  // scrolls to the end when new lines arrived
  size_t lastLineCount_ = 0;
};

}  // namespace zorn::ui
