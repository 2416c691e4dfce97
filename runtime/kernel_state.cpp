/*
 * Keeps the title's achievement list and runs the callbacks and hooks that follow an unlock or a
 * request to end the title. Both paths change state first, copy the functions under a lock and
 * call them after releasing it, so a callback or hook may call back into these objects without
 * deadlocking.
 */
#include "runtime/kernel_state.h"

namespace zorn {

uint64_t AchievementManager::RegisterNotificationCallback(Callback callback) {
  std::lock_guard<std::mutex> lock(mutex_);
  uint64_t id = nextId_++;
  callbacks_[id] = std::move(callback);
  return id;
}

void AchievementManager::UnregisterCallback(uint64_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  callbacks_.erase(id);
}

std::vector<Achievement> AchievementManager::achievements() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return achievements_;
}

void AchievementManager::SetAchievements(std::vector<Achievement> list) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Replaces the unlocked marks too: one set by Unlock lasts only if the new list carries it.
  achievements_ = std::move(list);
}

bool AchievementManager::Unlock(uint32_t achievementId, uint32_t titleId) {
  AchievementEvent event;
  std::vector<Callback> toCall;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Achievement* found = nullptr;
    for (Achievement& a : achievements_)
      if (a.id == achievementId) found = &a;
    // An unknown id or a repeated unlock tells no callback.
    if (!found || found->unlocked) return false;
    found->unlocked = true;
    event = AchievementEvent{titleId, found->id, found->name, found->description, found->gamerscore};
    for (auto& [id, cb] : callbacks_) toCall.push_back(cb);
  }
  for (Callback& cb : toCall)
    if (cb) cb(event);
  return true;
}

KernelState::KernelState(Runtime* runtime) : runtime_(runtime) {}

void KernelState::TerminateTitle() {
  // The exchange lets only the first caller run the hooks, even when several threads call at once.
  if (terminating_.exchange(true)) return;
  std::vector<std::function<void()>> hooks;
  {
    std::lock_guard<std::mutex> lock(hooksMutex_);
    // Only hooks added before this copy run.
    hooks = terminateHooks_;
  }
  for (auto& hook : hooks)
    if (hook) hook();
}

void KernelState::AddTerminateHook(std::function<void()> hook) {
  std::lock_guard<std::mutex> lock(hooksMutex_);
  terminateHooks_.push_back(std::move(hook));
}

}  // namespace zorn
