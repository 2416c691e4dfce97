#include "runtime/host/ui/system_screen_dialog.h"

#include <optional>
#include <string>
#include <utility>

#include "runtime/host/ui/achievement_dialogs.h"
#include "runtime/xapi/xui.h"

namespace zorn::ui {

SystemScreenDialog::SystemScreenDialog(ImGuiDrawer* drawer,
                                       std::function<zorn::AchievementManager*()> achievements)
    : ImGuiDialog(drawer), achievements_(std::move(achievements)) {}

SystemScreenDialog::~SystemScreenDialog() = default;

bool SystemScreenDialog::WantsFrames() const { return zorn::xapi::PlayersSystemScreen().has_value(); }

void SystemScreenDialog::OnDraw(ImGuiIO& io) {
  const std::optional<zorn::xapi::SystemScreenView> screen = zorn::xapi::PlayersSystemScreen();
  if (!screen) {
    lastDrawnSerial_ = 0;
    return;
  }
  const ZornStyle& style = drawer()->zorn_style();
  CentreNextWindow(io, ImGuiCond_Always, 0.5f, 0.6f);
  ImGui::SetNextWindowBgAlpha(1.0f);
  // The pad closes it, so the window takes no keyboard navigation of its own.
  constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                      ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                      ImGuiWindowFlags_NoNav;
  // One ImGui window per screen, so a new one starts fresh.
  const std::string name = "Achievements###system-screen-" + std::to_string(screen->serial);
  if (ImGui::Begin(name.c_str(), nullptr, kFlags)) {
    ImGui::Text("Player %u", unsigned(screen->userIndex) + 1);
    ImGui::Separator();
    DrawAchievementList(style, achievements_ ? achievements_() : nullptr);
    ImGui::Separator();
    ImGui::TextDisabled("B (L): back");
  }
  ImGui::End();
  lastDrawnSerial_ = screen->serial;
}

}  // namespace zorn::ui
