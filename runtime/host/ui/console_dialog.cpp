/*
 * Draws the captured log over the upper half of the display. Each drawn frame takes a fresh
 * snapshot from the sink and formats only the rows in view, coloured and tagged by level. A change
 * in the sink's total since the last scroll moves the view to the end.
 */
#include "runtime/host/ui/console_dialog.h"

#include <spdlog/common.h>

#include <utility>

#include "runtime/log_capture_sink.h"

namespace zorn::ui {
namespace {

ImVec4 LevelColor(int32_t level, const ZornStyle& style) {
  switch (level) {
    case spdlog::level::warn:
      return style.warningColor;
    case spdlog::level::err:
    case spdlog::level::critical:
      return style.errorColor;
    case spdlog::level::trace:
    case spdlog::level::debug:
      return ImVec4(0.6f, 0.6f, 0.6f, 1.0f);
    // Info and any unlisted level share this colour, as they share the tag "I" below.
    default:
      return ImVec4(0.9f, 0.9f, 0.9f, 1.0f);
  }
}

const char* LevelTag(int32_t level) {
  switch (level) {
    case spdlog::level::trace:
      return "T";
    case spdlog::level::debug:
      return "D";
    case spdlog::level::warn:
      return "W";
    case spdlog::level::err:
      return "E";
    case spdlog::level::critical:
      return "C";
    default:
      return "I";
  }
}

}  // namespace

ConsoleDialog::ConsoleDialog(ImGuiDrawer* drawer, std::shared_ptr<zorn::LogCaptureSink> sink)
    : ImGuiDialog(drawer), sink_(std::move(sink)) {}

ConsoleDialog::~ConsoleDialog() = default;

void ConsoleDialog::OnDraw(ImGuiIO& io) {
  const ZornStyle& style = drawer()->zorn_style();
  // Set in each frame, so the console follows the display size: 1280x720 gives a window of
  // 1280x360.
  ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f), ImGuiCond_Always);
  ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x, io.DisplaySize.y * 0.5f), ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(style.overlayAlpha);
  constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                      ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
  if (ImGui::Begin("Console", nullptr, kFlags)) {
    if (!sink_) {
      ImGui::TextUnformatted("No log capture");
      lastLineCount_ = 0;
    } else {
      // Oldest first, so the newest line is the last one drawn.
      std::vector<zorn::CapturedLogLine> lines = sink_->Snapshot();
      uint64_t total = sink_->Total();
      lastLineCount_ = lines.size();
      // Zero size fills the rest of the window. Long lines scroll sideways and are not wrapped.
      ImGui::BeginChild("lines", ImVec2(0.0f, 0.0f), false, ImGuiWindowFlags_HorizontalScrollbar);
      ImGuiListClipper clipper;
      clipper.Begin(static_cast<int>(lines.size()));
      // The clipper works out the visible range from an equal row height, so a long log costs
      // little more than the rows on screen.
      while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
          const auto& line = lines[static_cast<size_t>(i)];
          ImGui::PushStyleColor(ImGuiCol_Text, LevelColor(line.level, style));
          ImGui::Text("[%s] %s: %s", LevelTag(line.level), line.loggerName.c_str(), line.message.c_str());
          ImGui::PopStyleColor();
        }
      }
      clipper.End();
      // Scrolling only on a change lets a reader who moved up stay there while the log is quiet.
      // The cursor is past the last row here, and 1.0 aligns it with the bottom edge.
      if (total != lastTotal_) {
        ImGui::SetScrollHereY(1.0f);
        lastTotal_ = total;
      }
      // Needed whatever BeginChild returned, and before the outer End.
      ImGui::EndChild();
    }
  }
  ImGui::End();
}

}  // namespace zorn::ui
