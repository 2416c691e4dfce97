#include "engine/log.h"

#include <memory>
#include <mutex>
#include <vector>

spdlog::logger& EngineLog() {
  // Every logger handed out stays alive here, so a reference given to one
  // thread stays valid even if the registry replaces or drops the logger.
  static std::mutex heldMutex;
  static std::vector<std::shared_ptr<spdlog::logger>> held;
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
  if (held.empty() || held.back() != logger) held.push_back(logger);
  return *logger;
}
