// Corner overlay with the frame statistics.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/host/ui/imgui_drawer.h"

namespace zorn {
struct FrameStats;
}

namespace zorn::ui {

// The overlay's lines for the statistics, top to bottom: the frame, its
// time, the frames per second; when the title times its threads, the game
// and render threads' work, idle and peak in milliseconds; when the plug-in
// counts its paints, what the last one asked of the graphics library; once
// presses were measured, their lag to the screen (median and 99th
// percentile, in milliseconds and in the console's frames).
std::vector<std::string> DebugOverlayLines(const zorn::FrameStats& stats);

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
