// The achievements overlay (the title's achievements) and the toast shown
// when one is unlocked.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/host/ui/imgui_drawer.h"
#include "runtime/kernel_state.h"

namespace zorn {
class Runtime;
class AchievementManager;
struct AchievementEvent;
}  // namespace zorn

namespace zorn::ui {

class ImmediateDrawer;

// Inside an ImGui window: the achievements, how many are unlocked and their
// points; answers how many it listed.
size_t DrawAchievementList(const ZornStyle& style, const std::vector<zorn::Achievement>& list);
// The same of the manager's achievements (none without one).
size_t DrawAchievementList(const ZornStyle& style, zorn::AchievementManager* manager);

class AchievementsOverlayDialog final : public ImGuiDialog {
 public:
  AchievementsOverlayDialog(ImGuiDrawer* drawer, ImmediateDrawer* immediateDrawer, zorn::Runtime* runtime,
                            zorn::AchievementManager* manager);
  ~AchievementsOverlayDialog() override;

  void OnDraw(ImGuiIO& io) override;

  ImmediateDrawer* immediate_drawer() const { return immediateDrawer_; }
  // Achievements listed in the last frame (for tests).
  size_t last_listed_count() const { return lastListedCount_; }

 private:
  ImmediateDrawer* immediateDrawer_;
  zorn::Runtime* runtime_;
  zorn::AchievementManager* manager_;
  size_t lastListedCount_ = 0;
};

class AchievementToastDialog final : public ImGuiDialog {
 public:
  struct Toast {
    std::string title;
    std::string description;
    uint32_t id = 0;
    uint32_t gamerscore = 0;
    float secondsShown = 0.0f;  // time on screen so far
  };

  AchievementToastDialog(ImGuiDrawer* drawer, ImmediateDrawer* immediateDrawer, zorn::Runtime* runtime);
  ~AchievementToastDialog() override;

  // Any thread: queues a toast for the event; toasts show one after another.
  void Show(const zorn::AchievementEvent& event);
  size_t queued_count() const;

  void OnDraw(ImGuiIO& io) override;
  // Only while a toast is queued or on screen.
  bool WantsFrames() const override;

  ImmediateDrawer* immediate_drawer() const { return immediateDrawer_; }

 private:
  ImmediateDrawer* immediateDrawer_;
  mutable std::mutex queueMutex_;
  std::deque<Toast> queue_;  // guarded by queueMutex_; front is on screen
};

}  // namespace zorn::ui
