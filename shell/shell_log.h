// The shell's log categories: "core" for the shell, "cpu" for guest traps.
#pragma once

#include "runtime/logging.h"

namespace zorn {

// Registered on first use, once, from any thread.
LogCategoryId CoreLogCategory();
LogCategoryId CpuLogCategory();

}  // namespace zorn

#define CORE_LOG(level, ...) ZORN_LOG(::zorn::CoreLogCategory(), level, __VA_ARGS__)
