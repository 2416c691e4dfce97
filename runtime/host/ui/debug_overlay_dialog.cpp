#include "runtime/host/ui/debug_overlay_dialog.h"

#include <utility>

#include "runtime/frame_stats.h"

namespace zorn::ui {

DebugOverlayDialog::DebugOverlayDialog(ImGuiDrawer* drawer, FrameStatsProvider provider)
    : ImGuiDialog(drawer), provider_(std::move(provider)) {}

DebugOverlayDialog::~DebugOverlayDialog() = default;

void DebugOverlayDialog::SetFrameStatsProvider(FrameStatsProvider provider) {
  std::lock_guard<std::mutex> lock(providerMutex_);
  provider_ = std::move(provider);
}

bool DebugOverlayDialog::has_frame_stats_provider() const {
  std::lock_guard<std::mutex> lock(providerMutex_);
  return static_cast<bool>(provider_);
}

void DebugOverlayDialog::OnDraw(ImGuiIO& io) {
  FrameStatsProvider provider;
  {
    std::lock_guard<std::mutex> lock(providerMutex_);
    provider = provider_;
  }
  const ZornStyle& style = drawer()->zorn_style();
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - style.margin, style.margin), ImGuiCond_Always,
                          ImVec2(1.0f, 0.0f));
  ImGui::SetNextWindowBgAlpha(style.overlayAlpha);
  constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                      ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                      ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove;
  if (ImGui::Begin("Debug overlay", nullptr, kFlags)) {
    if (provider) {
      zorn::FrameStats stats = provider();
      ImGui::Text("Frame %llu", static_cast<unsigned long long>(stats.frameCount));
      ImGui::Text("%.2f ms", stats.frameTimeMs);
      ImGui::Text("%.1f FPS", stats.framesPerSecond);
    } else {
      ImGui::TextUnformatted("No frame statistics");
    }
    ImGui::Separator();
    ImGui::Text("UI %.1f FPS", static_cast<double>(io.Framerate));
  }
  ImGui::End();
}

}  // namespace zorn::ui
