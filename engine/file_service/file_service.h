// The file service: a fixed pool of 512 file objects and a thread that
// carries out posted file requests in the background. Any thread opens,
// reads, seeks, closes and cancels through it, at once on the calling
// thread or by posting a request and polling for its result.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/engine_thread.h"
#include "engine/core/mutex_record.h"
#include "engine/file_service/pooled_file.h"

inline constexpr uint32_t kFileServicePoolCount = 512;
inline constexpr DWORD kFileServicePassMs = 8;
inline constexpr DWORD kFileReadChunkLimit = 0x400000;
// Open flags.
inline constexpr uint32_t kOpenFlagAlways = 0x02;
inline constexpr uint32_t kOpenFlagWriteA = 0x08;
inline constexpr uint32_t kOpenFlagWriteB = 0x10;

class FileService final : public EngineThread {
 public:
  // ConstructFileService: the thread is created suspended.
  explicit FileService(const ThreadParams* params);
  ~FileService() override;  // DestroyFileService; the thread is not stopped

  MutexRecord lock;
  // Set when the title ends: the thread leaves its loop.
  std::atomic<uint32_t> stopRequested{0};
  PooledFile** pool = nullptr;
  uint32_t poolCount = kFileServicePoolCount;
  uint32_t openConsulted = 0;
};

extern FileService* gFileService;

FileService* DeleteFileService(FileService* service, uint32_t flags);
// The thread body (argument: the service).
DWORD FileServiceLoop(void* service);
// When the title ends: the thread leaves its loop and is waited for.
void EndFileServiceThread(FileService* service);
// One pass of the loop after its sleep: takes one posted request and works
// on it. 1 when a request was taken.
uint32_t FileServicePass(FileService* service);
// 1 while a posted request waits for the service thread or a read it took
// is still in flight; 0 for a null service. (On the fixed test clock a frame
// starts only once this is 0, so a read lasts the same frames in every run.)
uint32_t FileServiceWorkInFlight(FileService* service);

PooledFile* ClaimPooledFile(FileService* service);
PooledFile* TakePostedFile(FileService* service);
PooledFile* FileServiceOpen(FileService* service, const char* name, uint32_t flags, uint32_t ignored,
                            uint32_t async);
uint32_t FileServiceRead(FileService* service, PooledFile* file, void* buffer, DWORD byteCount,
                         uint32_t async);
void FileServiceClose(FileService* service, PooledFile* file, uint32_t async);
uint32_t FileServiceCancel(FileService* service, PooledFile* file, uint32_t noWait);
uint32_t FileServiceSeek(FileService* service, PooledFile* file, DWORD low, DWORD high, uint32_t ignored,
                         uint32_t async);
uint32_t FileServiceResetCount(FileService* service, PooledFile* file);
uint32_t FileServiceGetSize(FileService* service, PooledFile* file, DWORD* high);
uint32_t FileServiceGetResult(FileService* service, PooledFile* file, int32_t* result);
uint32_t FileServiceGetIoState(FileService* service, PooledFile* file);
