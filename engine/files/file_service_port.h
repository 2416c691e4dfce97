// The engine's file service as the file layer drives it: open a file by
// name, seek, read whole 2048-byte sectors, cancel, close, in synchronous
// and asynchronous forms. The engine's file service installs itself with
// SetFileServicePort; until then (and in tests) a direct port over the
// console file API stands in, which completes every operation at once.
#pragma once

#include <cstdint>

// Status of a file object's last operation.
inline constexpr int32_t kFileServiceIdle = 0;
inline constexpr int32_t kFileServiceBusy = 1;
inline constexpr int32_t kFileServiceFinished = 2;
inline constexpr int32_t kFileServiceFailed = 3;

// Answers of AsyncResult.
inline constexpr int32_t kAsyncPending = 1;
inline constexpr int32_t kAsyncDone = 0;
inline constexpr int32_t kAsyncFailed = -1;

class FileServicePort {
 public:
  virtual ~FileServicePort() = default;
  // OpenFileSync: the file object, or null when the file cannot be opened.
  virtual void* Open(const char* name, uint32_t flags, uint32_t mode) = 0;
  // CloseFileSync.
  virtual void Close(void* file) = 0;
  virtual void Seek(void* file, uint32_t sector, uint32_t high, uint32_t origin) = 0;
  // FileSectorCount: reads sectors × 2048 bytes from the file's position;
  // answers the sectors read (bytes rounded up), 0 when the read failed.
  // bytesRead (optional) receives the exact byte count.
  virtual uint32_t ReadSectors(void* file, void* buffer, uint32_t sectors, uint32_t* bytesRead) = 0;
  virtual int32_t Status(void* file) = 0;
  virtual void Cancel(void* file, bool wait) = 0;
  // The open file's size in bytes (0 when the service cannot tell).
  virtual uint64_t Size(void*) { return 0; }

  // Asynchronous forms; AsyncResult reads their outcome.
  virtual void* OpenAsync(const char* name, uint32_t flags, uint32_t mode) { return Open(name, flags, mode); }
  virtual void SeekAsync(void* file, uint32_t sector, uint32_t high, uint32_t origin) {
    Seek(file, sector, high, origin);
  }
  virtual void ReadAsync(void* file, void* buffer, uint32_t sectors) {
    ReadSectors(file, buffer, sectors, nullptr);
  }
  virtual void CloseAsync(void* file) { Close(file); }
  virtual int32_t AsyncResult(void* file) {
    return Status(file) == kFileServiceFailed ? kAsyncFailed : kAsyncDone;
  }
};

// The port the file layer calls: files registered in memory
// (engine/files/memory_files.h) are served from their bytes, every other
// name goes to the installed port.
FileServicePort* GetFileServicePort();
// Installs the engine's file service (null: back to the direct port).
void SetFileServicePort(FileServicePort* port);
