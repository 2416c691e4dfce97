// The console libraries' file cache as the file cache controller uses it.
// The default library here keeps no data and answers as a started cache
// would; tests and a later real cache install their own.
#pragma once

#include <cstdint>

#include "runtime/xapi/xapi_types.h"

using FileCacheBusyRoutine = uint32_t (*)(void* context);

inline constexpr uint32_t kFileCacheStatusBytes = 60;
inline constexpr uint32_t kFileCacheModeActive = 1;
inline constexpr uint32_t kFileCacheModeIdle = 2;
// List kinds the cache takes (and their combination).
inline constexpr uint32_t kFileCacheListKindA = 4;
inline constexpr uint32_t kFileCacheListKindB = 8;
inline constexpr uint32_t kFileCacheBadParameter = 87;

class FileCacheLibrary {
 public:
  virtual ~FileCacheLibrary() = default;
  // 0 = started.
  virtual uint32_t Start(uint32_t w0, uint32_t w2, uint32_t w3, uint32_t w4, uint32_t w5);
  // Non-negative = success.
  virtual int32_t StartSecondStep(uint32_t a, uint32_t w6, uint32_t b);
  virtual void Stop();
  virtual void StopSecondStep();
  // 0 = success.
  virtual uint32_t SetMode(uint32_t mode);
  virtual void RegisterBusyCallback(FileCacheBusyRoutine routine, void* context);
  // 0 = success; kFileCacheBadParameter for a kind other than 4, 8 or 12.
  virtual uint32_t ApplyNameList(uint32_t kind, const char* const* names, uint32_t count);
  // 0 = success; fills the 60-byte status block.
  virtual uint32_t QueryStatus(uint8_t* status);
  // Opens a file for reading through the cache: a handle of the file API
  // (GetFileSizeEx, ReadFile, CloseHandle) onto the cache's copy of it, or
  // INVALID_HANDLE_VALUE. The default library holds no copies, so a read
  // through it is a read of the file itself.
  virtual HANDLE OpenCachedFile(const char* path);

  FileCacheBusyRoutine busyRoutine = nullptr;
  void* busyContext = nullptr;
};

// The library in use (never null).
FileCacheLibrary* GetFileCacheLibrary();
// Installs a library (null: back to the default one).
void SetFileCacheLibrary(FileCacheLibrary* library);
