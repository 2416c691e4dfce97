/*
 * Draws the achievement list and the unlock toast, which get their data in opposite ways. The
 * overlay asks the manager for its achievements in each drawn frame, while events are pushed to
 * the toast through Show and wait in a queue until OnDraw reaches them. The queue is shared
 * between threads, so each access takes queueMutex_, and drawing works on a copy.
 */
#include "runtime/host/ui/achievement_dialogs.h"

#include <vector>

#include "runtime/host/runtime.h"
#include "runtime/kernel_state.h"

namespace zorn::ui {

AchievementsOverlayDialog::AchievementsOverlayDialog(ImGuiDrawer* drawer, ImmediateDrawer* immediateDrawer,
                                                     zorn::Runtime* runtime,
                                                     zorn::AchievementManager* manager)
    : ImGuiDialog(drawer), immediateDrawer_(immediateDrawer), runtime_(runtime), manager_(manager) {}

AchievementsOverlayDialog::~AchievementsOverlayDialog() = default;

void AchievementsOverlayDialog::OnDraw(ImGuiIO& io) {
  const ZornStyle& style = drawer()->zorn_style();
  // Applies only when the window appears, so the user can move and resize it afterwards.
  CentreNextWindow(io, ImGuiCond_Appearing, 0.5f, 0.6f);
  ImGui::SetNextWindowBgAlpha(style.overlayAlpha);
  // Reset first, so a frame whose window is collapsed or clipped reports 0.
  lastListedCount_ = 0;
  if (ImGui::Begin("Achievements", nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
    uint32_t titleId = 0;
    if (runtime_ && runtime_->kernel_state()) {
      titleId = runtime_->kernel_state()->title_id();
    }
    ImGui::Text("Title %08X", titleId);
    ImGui::Separator();
    lastListedCount_ = DrawAchievementList(style, manager_);
  }
  // ImGui wants End after each Begin, even one that returned false.
  ImGui::End();
}

size_t DrawAchievementList(const ZornStyle& style, zorn::AchievementManager* manager) {
  return DrawAchievementList(style, manager ? manager->achievements() : std::vector<zorn::Achievement>());
}

size_t DrawAchievementList(const ZornStyle& style, const std::vector<zorn::Achievement>& list) {
  if (list.empty()) {
    ImGui::TextUnformatted("No achievements");
  }
  // Totals come first because the summary stands above the list: with 10 points unlocked and 20
  // locked it reads "1 of 2 unlocked, 10 of 30 points".
  uint32_t unlockedCount = 0;
  uint32_t unlockedScore = 0;
  uint32_t totalScore = 0;
  for (const auto& achievement : list) {
    totalScore += achievement.gamerscore;
    if (achievement.unlocked) {
      ++unlockedCount;
      unlockedScore += achievement.gamerscore;
    }
  }
  if (!list.empty()) {
    ImGui::Text("%u of %zu unlocked, %u of %u points", unlockedCount, list.size(), unlockedScore, totalScore);
    ImGui::Separator();
  }
  size_t listed = 0;
  for (const auto& achievement : list) {
    ImVec4 color = achievement.unlocked ? style.accentColor : ImVec4(0.6f, 0.6f, 0.6f, 1.0f);
    ImGui::TextColored(color, "%s %s (%u)", achievement.unlocked ? "[x]" : "[ ]", achievement.name.c_str(),
                       achievement.gamerscore);
    if (!achievement.description.empty()) {
      ImGui::Indent();
      // Passed as an argument, so a percent sign in the text is not read as a format.
      ImGui::TextWrapped("%s", achievement.description.c_str());
      ImGui::Unindent();
    }
    ++listed;
  }
  return listed;
}

AchievementToastDialog::AchievementToastDialog(ImGuiDrawer* drawer, ImmediateDrawer* immediateDrawer,
                                               zorn::Runtime*)
    : ImGuiDialog(drawer), immediateDrawer_(immediateDrawer) {}

AchievementToastDialog::~AchievementToastDialog() = default;

void AchievementToastDialog::Show(const zorn::AchievementEvent& event) {
  Toast toast;
  toast.title = event.name;
  toast.description = event.description;
  toast.id = event.achievementId;
  toast.gamerscore = event.gamerscore;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(toast));
  }
  // Asked for after the lock is released: WantsFrames takes the same non-recursive mutex and would
  // deadlock if reached from here with it held.
  if (drawer()) drawer()->RequestRepaint();
}

bool AchievementToastDialog::WantsFrames() const {
  std::lock_guard<std::mutex> lock(queueMutex_);
  // An expired toast stays queued until the next OnDraw, so one more frame is drawn and clears it
  // from the screen.
  return !queue_.empty();
}

size_t AchievementToastDialog::queued_count() const {
  std::lock_guard<std::mutex> lock(queueMutex_);
  return queue_.size();
}

void AchievementToastDialog::OnDraw(ImGuiIO& io) {
  const ZornStyle& style = drawer()->zorn_style();
  Toast current;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // With toastSeconds at 4 and frames of 0.5 s, a toast is drawn in eight frames and dropped in
    // the ninth, which already shows the next one. A limit of zero or less empties the queue with
    // nothing shown.
    while (!queue_.empty() && queue_.front().secondsShown >= style.toastSeconds) {
      queue_.pop_front();
    }
    if (queue_.empty()) {
      return;
    }
    queue_.front().secondsShown += io.DeltaTime;
    // Copied so that Show can queue from another thread while this one draws.
    current = queue_.front();
  }
  // The pivot is the window's bottom centre: on a 1280x720 display with a margin of 10 it sits at
  // (640, 710).
  if (BeginOverlayWindow("Achievement unlocked", style,
                         ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y - style.margin), ImVec2(0.5f, 1.0f),
                         ImGuiWindowFlags_NoInputs)) {
    ImGui::TextColored(style.accentColor, "Achievement unlocked");
    ImGui::Text("%s (%u)", current.title.c_str(), current.gamerscore);
    if (!current.description.empty()) {
      ImGui::TextUnformatted(current.description.c_str());
    }
  }
  ImGui::End();
}

}  // namespace zorn::ui
