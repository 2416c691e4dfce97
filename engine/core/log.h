// The engine's log category. Engine code logs through EngineLog() so that
// its lines carry the "engine" category wherever the host sends the log.
#pragma once

#include <spdlog/spdlog.h>

// The "engine" log category of the runtime's logging.
spdlog::logger& EngineLog();
