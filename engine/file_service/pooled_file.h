// The file objects of the file service's pool: one open console file with
// its open parameters, the current read (whole, or in chunks whose
// completions run on the file service's thread) and the request the
// service thread works on. Every operation takes the object's own lock
// (re-entrant, so the operations may call each other).
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/mutex_record.h"
#include "runtime/xapi/xapi_types.h"

inline constexpr uint32_t kPooledFileNameBytes = 260;
inline constexpr uint32_t kFileRequestOpen = 256;
inline constexpr uint32_t kFileRequestRead = 257;
inline constexpr uint32_t kFileRequestClose = 258;
inline constexpr uint32_t kRequestNone = 0;
inline constexpr uint32_t kRequestPosted = 1;
inline constexpr uint32_t kRequestTaken = 2;
inline constexpr uint32_t kRequestComplete = 3;
inline constexpr uint32_t kIoIdle = 0;
inline constexpr uint32_t kIoInProgress = 1;
inline constexpr uint32_t kIoDone = 2;
inline constexpr uint32_t kUnbufferedAttribute = 0x20000000u;

class PooledFile {
 public:
  PooledFile();           // ConstructPooledFile
  virtual ~PooledFile();  // closes a file still open

  MutexRecord lock;
  HANDLE handle = nullptr;  // null: not open
  char name[kPooledFileNameBytes] = {};
  DWORD access = 0;
  DWORD shareMode = 1;
  DWORD disposition = 0;
  DWORD attributes = 0;
  DWORD sizeHigh = 0;
  DWORD sizeLow = 0;
  uint8_t* buffer = nullptr;
  DWORD byteCount = 0;
  DWORD transferred = 0;
  OVERLAPPED overlapped{};  // offsets: the read position; hEvent: this object
  DWORD chunkLimit = 0;
  DWORD remaining = 0;
  DWORD chunk = 0;
  uint32_t requestCode = 0;
  // Written under the lock; the fixed clock's settle reads it without.
  std::atomic<uint32_t> requestState{0};
  int32_t result = 0;
  uint32_t ioState = 0;
  uint32_t cancel = 0;
  uint32_t claimed = 0;
  DWORD lastError = 0;  // of the last transfer
};

PooledFile* DeletePooledFile(PooledFile* file, uint32_t flags);
uint32_t PooledFileIsFree(PooledFile* file);
void PooledFilePost(PooledFile* file, uint32_t requestCode);
void PooledFileReset(PooledFile* file);
void PooledFilePrepareOpen(PooledFile* file, const char* name, DWORD access, DWORD shareMode,
                           DWORD disposition, DWORD attributes);
uint32_t PooledFileOpenNow(PooledFile* file);
void PooledFilePrepareRead(PooledFile* file, void* buffer, DWORD byteCount, DWORD chunkLimit);
// One read of the whole count at the position, waited for alertably on the
// calling thread. 1 when it succeeded (transferred holds the bytes read).
uint32_t PooledFileReadNow(PooledFile* file);
// Service thread, lock held: the next chunk of an unbuffered file. 0 (and
// nothing changes) for a buffered file.
uint32_t PooledFileReadStep(PooledFile* file);
void PooledFileReadDone(DWORD error, DWORD bytes, OVERLAPPED* overlapped);
uint32_t PooledFileRequestCancel(PooledFile* file);
void PooledFileCloseHandle(PooledFile* file);
uint64_t PooledFilePosition(const PooledFile* file);
