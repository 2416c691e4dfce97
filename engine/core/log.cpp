#include "engine/core/log.h"

#include "runtime/logging.h"

spdlog::logger& EngineLog() {
  // The runtime's "engine" category follows --log_level, the configuration's
  // category levels and the log file like every other category.
  static const zorn::LogCategoryId id = zorn::RegisterLogCategory("engine");
  if (spdlog::logger* logger = zorn::GetLoggerRaw(id)) return *logger;
  // Only when the category table is full: a logger with no sinks.
  static spdlog::logger silent("engine");
  return silent;
}
