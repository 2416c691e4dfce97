// The runtime's kernel state: the running title and its achievements.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace zorn {

class Runtime;

struct AchievementEvent {
  uint32_t titleId = 0;
  uint32_t achievementId = 0;
  std::string name;
  std::string description;
  uint32_t gamerscore = 0;
};

struct Achievement {
  uint32_t id = 0;
  std::string name;
  std::string description;
  uint32_t gamerscore = 0;
  bool unlocked = false;
};

class AchievementManager {
 public:
  using Callback = std::function<void(const AchievementEvent&)>;

  // Answers a non-zero id.
  uint64_t RegisterNotificationCallback(Callback callback);
  void UnregisterCallback(uint64_t id);

  // Known achievements of the title (empty until its image loads: the
  // runtime then gives the title's table, marked where a local user holds
  // one, and gives it again at each award).
  std::vector<Achievement> achievements() const;
  void SetAchievements(std::vector<Achievement> list);
  // Marks one unlocked (once) and tells every callback, outside the lock.
  bool Unlock(uint32_t achievementId, uint32_t titleId);

 private:
  mutable std::mutex mutex_;
  std::vector<Achievement> achievements_;
  std::map<uint64_t, Callback> callbacks_;
  uint64_t nextId_ = 1;
};

class KernelState {
 public:
  explicit KernelState(Runtime* runtime);

  Runtime* runtime() const { return runtime_; }
  uint32_t title_id() const { return titleId_.load(); }
  void set_title_id(uint32_t id) { titleId_.store(id); }
  AchievementManager* achievement_manager() { return &achievements_; }

  // Asks the title to end: marks it terminating (title code polls
  // IsTitleTerminating) and runs the registered terminate hooks once.
  void TerminateTitle();
  bool IsTitleTerminating() const { return terminating_.load(); }
  void AddTerminateHook(std::function<void()> hook);

 private:
  Runtime* runtime_;
  std::atomic<uint32_t> titleId_{0};
  std::atomic<bool> terminating_{false};
  AchievementManager achievements_;
  std::mutex hooksMutex_;
  std::vector<std::function<void()>> terminateHooks_;
};

}  // namespace zorn
