/*
 * Draws a window that names the configuration file and lists the flags from zorn::cvar::ListFlags
 * in a three-column table, split by category headings. The list is fetched again on each drawn
 * frame, so a changed value shows up without any notification. The dialog only reads flags and
 * changes none.
 */
#include "runtime/host/ui/settings_dialog.h"

#include <string>
#include <utility>

#include "runtime/cvar.h"

namespace zorn::ui {

SettingsDialog::SettingsDialog(ImGuiDrawer* drawer, std::filesystem::path configFile)
    : ImGuiDialog(drawer), configFile_(std::move(configFile)) {}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::OnDraw(ImGuiIO& io) {
  const ZornStyle& style = drawer()->zorn_style();
  CentreNextWindow(io, ImGuiCond_Appearing, 0.7f, 0.7f);
  ImGui::SetNextWindowBgAlpha(style.overlayAlpha);
  if (ImGui::Begin("Settings", nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
    std::string path = configFile_.empty() ? std::string("(none)") : configFile_.string();
    ImGui::Text("Configuration file: %s", path.c_str());
    ImGui::Separator();
    std::vector<zorn::cvar::FlagInfo> flags = zorn::cvar::ListFlags();
    // Counts flag rows only, not category headings, and stays 0 when BeginTable returns false.
    lastFlagCount_ = 0;
    constexpr ImGuiTableFlags kTableFlags = ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV |
                                            ImGuiTableFlags_ScrollY | ImGuiTableFlags_Resizable;
    if (ImGui::BeginTable("flags", 3, kTableFlags)) {
      ImGui::TableSetupScrollFreeze(0, 1);
      ImGui::TableSetupColumn("Flag");
      ImGui::TableSetupColumn("Value");
      ImGui::TableSetupColumn("Description");
      ImGui::TableHeadersRow();
      std::string category;
      for (const auto& flag : flags) {
        // A heading appears wherever the category differs from the row before, so grouping relies
        // on the order of ListFlags: A, A, B gives two headings, A, B, A gives three.
        if (flag.category != category) {
          category = flag.category;
          ImGui::TableNextRow();
          ImGui::TableSetColumnIndex(0);
          ImGui::TextColored(style.accentColor, "[%s]", category.c_str());
        }
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::TextUnformatted(flag.name.c_str());
        ImGui::TableSetColumnIndex(1);
        ImGui::TextUnformatted(flag.value.c_str());
        ImGui::TableSetColumnIndex(2);
        ImGui::TextUnformatted(flag.description.c_str());
        ++lastFlagCount_;
      }
      ImGui::EndTable();
    }
  }
  // ImGui requires End whatever Begin returned, whereas EndTable may follow only a BeginTable that
  // returned true.
  ImGui::End();
}

}  // namespace zorn::ui
