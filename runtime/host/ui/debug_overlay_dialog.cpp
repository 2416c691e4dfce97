/*
 * Turns a set of frame statistics into text lines and draws them in the top right corner.
 * DebugOverlayLines only formats and needs no ImGui context. OnDraw copies the provider under the
 * mutex, calls it unlocked and draws the lines, followed by the UI's own frame rate.
 */
#include "runtime/host/ui/debug_overlay_dialog.h"

#include <fmt/format.h>

#include <utility>

#include "runtime/frame_stats.h"
#include "runtime/input_lag.h"

namespace zorn::ui {

std::vector<std::string> DebugOverlayLines(const zorn::FrameStats& stats) {
  std::vector<std::string> lines = {fmt::format("Frame {}", stats.frameCount),
                                    fmt::format("{:.2f} ms", stats.frameTimeMs),
                                    fmt::format("{:.1f} FPS", stats.framesPerSecond)};
  if (stats.hasThreadTimes) {
    // Spaced to match the rows below: a name padded to 6, then a space and a 6-wide number three
    // times, so the columns end at characters 13, 20 and 27.
    lines.push_back("ms       work   idle   peak");
    auto thread = [](const char* name, const zorn::FrameStats::ThreadTimes& t) {
      return fmt::format("{:<6} {:6.2f} {:6.2f} {:6.2f}", name, t.workMs, t.idleMs, t.peakMs);
    };
    lines.push_back(thread("Game", stats.gameThread));
    lines.push_back(thread("Render", stats.renderThread));
  }
  if (stats.hasPaintCounts) {
    const zorn::PaintCounts& p = stats.paint;
    // Rounds up, so a small upload does not show as nothing: 1 byte gives 1 KB, 1025 bytes give 2,
    // and 0 stays 0.
    auto kilobytes = [](uint64_t bytes) { return (bytes + 1023) / 1024; };
    lines.push_back(fmt::format("Paint {} draws ({} left out), {} states{}", p.draws, p.skippedDraws,
                                p.stateChanges, p.replayed ? "" : ", shown again"));
    lines.push_back(
        fmt::format("{} targets, {} programs, {} copies", p.targetChanges, p.programChanges, p.copies));
    lines.push_back(fmt::format("Sent {} buffers {} KB, {} textures {} KB", p.bufferUploads,
                                kilobytes(p.bufferBytes), p.textureUploads, kilobytes(p.textureBytes)));
    lines.push_back(fmt::format("{} readbacks", p.readbacks));
    // Pixels round to the nearest thousand: 1499 shows as 1 and 1500 as 2.
    lines.push_back(fmt::format("{} passes into {} targets, {} kpixels, {} left unread", p.passes,
                                p.targetsDrawn, (p.pixels + 500) / 1000, p.deadCalls));
  }
  // Without a measured press the line is left out, so it does not show a lag of zero.
  if (stats.inputLags > 0) {
    lines.push_back(fmt::format("Input lag {:.1f} ms ({:.1f} frames), p99 {:.1f} ms ({:.1f})",
                                stats.inputLagMedianMs, stats.inputLagMedianMs / zorn::kInputLagFrameMs,
                                stats.inputLagP99Ms, stats.inputLagP99Ms / zorn::kInputLagFrameMs));
  }
  return lines;
}

DebugOverlayDialog::DebugOverlayDialog(ImGuiDrawer* drawer, FrameStatsProvider provider)
    : ImGuiDialog(drawer), provider_(std::move(provider)) {}

DebugOverlayDialog::~DebugOverlayDialog() = default;

// A frame that has already copied the old provider may still call it after this returns, so
// whatever that provider refers to must live on until the frame is done.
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
    // The copy lets the provider run without the lock, so it may take its time or even replace
    // itself.
    provider = provider_;
  }
  const ZornStyle& style = drawer()->zorn_style();
  // The pivot is the window's top right corner, so it grows left and down: a width of 1280 and a
  // margin of 10 put that corner at (1270, 10).
  if (BeginOverlayWindow("Debug overlay", style, ImVec2(io.DisplaySize.x - style.margin, style.margin),
                         ImVec2(1.0f, 0.0f), ImGuiWindowFlags_NoMove)) {
    if (provider) {
      for (const std::string& line : DebugOverlayLines(provider())) ImGui::TextUnformatted(line.c_str());
    } else {
      ImGui::TextUnformatted("No frame statistics");
    }
    ImGui::Separator();
    ImGui::Text("UI %.1f FPS", static_cast<double>(io.Framerate));
  }
  ImGui::End();
}

}  // namespace zorn::ui
