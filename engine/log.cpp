#include "engine/log.h"

#include <memory>
#include <mutex>

spdlog::logger& EngineLog() {
  // Kept alive here too, so the reference stays valid if the registry drops it.
  static std::shared_ptr<spdlog::logger> held;
  static std::mutex heldMutex;
  auto logger = spdlog::get("engine");
  if (!logger) {
    auto base = spdlog::default_logger();
    auto made = std::make_shared<spdlog::logger>("engine", base->sinks().begin(), base->sinks().end());
    made->set_level(base->level());
    try {
      spdlog::register_logger(made);
      logger = made;
    } catch (const spdlog::spdlog_ex&) {
      logger = spdlog::get("engine");  // registered by another thread meanwhile
      if (!logger) logger = made;
    }
  }
  std::lock_guard lock(heldMutex);
  held = logger;
  return *held;
}
