/*
 * Keeps one process-wide list of binds behind a mutex and runs their actions on key presses. Names
 * are unique, but several binds may share a key. Key names are made canonical both on registering
 * and on a press, so matching them is plain string equality.
 */
#include "runtime/host/ui/binds.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

namespace zorn::ui {
namespace {

struct Bind {
  std::string name;
  std::string key;  // canonical
  std::string description;
  // Shared, so an action being run stays alive when it unregisters its own bind.
  std::shared_ptr<std::function<void()>> action;
};

struct BindRegistry {
  std::mutex mutex;
  std::vector<Bind> binds;  // registration order
};

BindRegistry& Registry() {
  // Built on first use, so even static initialisers in other files can register binds.
  static BindRegistry registry;
  return registry;
}

}  // namespace

bool RegisterBind(std::string name, std::string defaultKey, std::string description,
                  std::function<void()> action) {
  if (name.empty() || !action) {
    return false;
  }
  auto key = CanonicalKeyName(defaultKey);
  if (!key) {
    return false;
  }
  auto& registry = Registry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  for (const auto& bind : registry.binds) {
    if (bind.name == name) {
      return false;
    }
  }
  registry.binds.push_back({std::move(name), std::move(*key), std::move(description),
                            std::make_shared<std::function<void()>>(std::move(action))});
  return true;
}

void UnregisterBind(std::string_view name) {
  auto& registry = Registry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  std::erase_if(registry.binds, [name](const Bind& bind) { return bind.name == name; });
}

bool ProcessKeyEvent(const KeyEvent& event) {
  if (!event.down || event.repeat) {
    return false;
  }
  auto key = CanonicalKeyName(event.keyName);
  if (!key) {
    return false;
  }
  // Actions run without the lock, so they may change the binds.
  std::vector<std::shared_ptr<std::function<void()>>> actions;
  {
    auto& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    for (const auto& bind : registry.binds) {
      if (bind.key == *key) {
        actions.push_back(bind.action);
      }
    }
  }
  // The list was fixed under the lock: if the first action unregisters a second bind on the same
  // key, the second still runs for this press, and a newly registered one waits for the next.
  for (const auto& action : actions) {
    (*action)();
  }
  return !actions.empty();
}

std::vector<BindInfo> ListBinds() {
  auto& registry = Registry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  std::vector<BindInfo> result;
  result.reserve(registry.binds.size());
  for (const auto& bind : registry.binds) {
    result.push_back({bind.name, bind.key, bind.description});
  }
  return result;
}

}  // namespace zorn::ui
