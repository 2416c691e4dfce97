// Corner overlay with the frame statistics.
#pragma once

#include <functional>
#include <mutex>

#include "runtime/host/ui/imgui_drawer.h"

namespace zorn {
struct FrameStats;
}

namespace zorn::ui {

class DebugOverlayDialog final : public ImGuiDialog {
 public:
  using FrameStatsProvider = std::function<zorn::FrameStats()>;

  // An empty provider shows that no statistics are available.
  DebugOverlayDialog(ImGuiDrawer* drawer, FrameStatsProvider provider);
  ~DebugOverlayDialog() override;

  void SetFrameStatsProvider(FrameStatsProvider provider);
  bool has_frame_stats_provider() const;

  void OnDraw(ImGuiIO& io) override;

 private:
  mutable std::mutex providerMutex_;
  FrameStatsProvider provider_;  // guarded by providerMutex_
};

}  // namespace zorn::ui
