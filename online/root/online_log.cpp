#include "online/root/online_log.h"

#include "runtime/logging.h"

spdlog::logger& OnlineLog() {
  static const zorn::LogCategoryId id = zorn::RegisterLogCategory("online");
  if (spdlog::logger* logger = zorn::GetLoggerRaw(id)) return *logger;
  // Only when the category table is full: a logger with no sinks.
  static spdlog::logger silent("online");
  return silent;
}
