/*
 * Draws the achievements screen that zorn::xapi::PlayersSystemScreen reports, and resets its
 * counters when there is none. Each drawn frame enumerates the user's achievements again and hands
 * them to DrawAchievementList, so a new award appears without a notification. The dialog has no
 * closing logic of its own: it stops drawing once the polled screen is gone.
 */
#include "runtime/host/ui/system_screen_dialog.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/host/ui/achievement_dialogs.h"
#include "runtime/xapi/xachievement.h"
#include "runtime/xapi/xui.h"

namespace zorn::ui {

SystemScreenDialog::SystemScreenDialog(ImGuiDrawer* drawer) : ImGuiDialog(drawer) {}

SystemScreenDialog::~SystemScreenDialog() = default;

bool SystemScreenDialog::WantsFrames() const { return zorn::xapi::PlayersSystemScreen().has_value(); }

void SystemScreenDialog::OnDraw(ImGuiIO& io) {
  const std::optional<zorn::xapi::SystemScreenView> screen = zorn::xapi::PlayersSystemScreen();
  if (!screen) {
    lastDrawnSerial_ = 0;
    lastListed_ = lastAwarded_ = 0;
    return;
  }
  // The console's enumeration of the player's achievements.
  std::vector<zorn::Achievement> list;
  size_t awarded = 0;
  // Converts the xapi entries to the zorn::Achievement form that DrawAchievementList takes,
  // counting the awarded ones on the way.
  for (const zorn::xapi::UserAchievement& entry : zorn::xapi::EnumerateUserAchievements(screen->userIndex)) {
    const zorn::xapi::TitleAchievement& a = entry.achievement;
    list.push_back(zorn::Achievement{a.id, a.name, a.description, a.gamerscore, entry.awarded});
    if (entry.awarded) ++awarded;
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
    // userIndex counts from zero and the label from one: index 0 reads "Player 1".
    ImGui::Text("Player %u", unsigned(screen->userIndex) + 1);
    ImGui::Separator();
    lastListed_ = DrawAchievementList(style, list);
    lastAwarded_ = awarded;
    ImGui::Separator();
    ImGui::TextDisabled("B (L): back");
  }
  ImGui::End();
  lastDrawnSerial_ = screen->serial;
}

}  // namespace zorn::ui
