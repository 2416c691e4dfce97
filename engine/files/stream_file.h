// A small synchronous file over the console file API, kept on the caller's
// stack: construct, open, size, read or write, close, destroy. Results are
// small negative codes; nothing is thrown or logged.
#pragma once

#include <cstdint>
#include <mutex>

#include "runtime/xapi/xfile.h"

inline constexpr int32_t kStreamDone = 0;
inline constexpr int32_t kStreamAlreadyOpen = -9997;
inline constexpr int32_t kStreamSizeOfClosed = -9998;
inline constexpr int32_t kStreamFailed = -9999;

// Open mode bits.
inline constexpr uint32_t kStreamRead = 2;
inline constexpr uint32_t kStreamWrite = 4;
inline constexpr uint32_t kStreamReadWrite = 8;
inline constexpr uint32_t kStreamCreate = 0x10;

struct StreamFile {
  std::recursive_mutex lock;  // initialised and torn down; no operation takes it
  HANDLE handle = INVALID_HANDLE_VALUE;
  OVERLAPPED overlapped{};
};

void StreamFileInit(StreamFile* stream);
int32_t StreamFileOpen(StreamFile* stream, const char* path, uint32_t mode,
                       const uint32_t* writeThrough = nullptr);
int32_t StreamFileClose(StreamFile* stream);
int32_t StreamFileSize(StreamFile* stream, uint64_t* size);
int32_t StreamFileRead(StreamFile* stream, void* buffer, uint32_t count, uint32_t* bytesRead = nullptr);
int32_t StreamFileWrite(StreamFile* stream, const void* buffer, uint32_t count,
                        uint32_t* bytesWritten = nullptr);
int32_t StreamFileSeek(StreamFile* stream, uint32_t origin, int64_t distance, int64_t* newPosition = nullptr);
void StreamFileDestroy(StreamFile* stream);
