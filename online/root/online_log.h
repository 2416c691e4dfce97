// The online library's log category: its lines carry "online" wherever the
// host sends the log. Session keys and key ids are never logged.
#pragma once

#include <spdlog/spdlog.h>

spdlog::logger& OnlineLog();
