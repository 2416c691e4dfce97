// The title's ThreadParams table: one record per engine thread role.
#pragma once

#include "engine/core/engine_thread.h"

inline constexpr uint32_t kGameThreadParams = 0;
inline constexpr uint32_t kIoServiceParams = 1;
inline constexpr uint32_t kGraphicsLoaderParams = 2;
inline constexpr uint32_t kRenderServiceParams = 4;
inline constexpr uint32_t kRenderThreadParams = 5;
inline constexpr uint32_t kJobWorker0Params = 6;
inline constexpr uint32_t kFileServiceParams = 8;
inline constexpr uint32_t kStorageManagerParams = 9;
inline constexpr uint32_t kCmifManagerParams = 10;

// Entries whose body belongs to another subsystem carry that body's entry
// function; an entry without one has a null entry.
const ThreadParams* GetThreadParams(uint32_t index);
