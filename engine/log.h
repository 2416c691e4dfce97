// The engine's log category. Engine code logs through EngineLog() so that
// its lines carry the "engine" category wherever the host sends the log.
#pragma once

#include <spdlog/spdlog.h>

// The "engine" logger: the one the host registered under that name, or one
// made on the default logger's sinks.
spdlog::logger& EngineLog();
