#include "engine/file_service/file_cache_controller.h"

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/file_service/file_access.h"
#include "engine/file_service/file_cache_library.h"
#include "runtime/xapi/xfile.h"

FileCacheController* gFileCacheController = nullptr;

namespace {

constexpr uint32_t kSectorBytes = 2048;
// The file service's open for reading an existing file; its third word is
// not used.
constexpr uint32_t kReadExistingFlags = 4;
constexpr uint32_t kUnusedOpenWord = 511;

// The largest size whose whole sectors fit a 32-bit byte count.
constexpr int64_t kLargestCopy = 0x100000000ll - kSectorBytes;

uint32_t RoundToSectors(uint32_t bytes) { return (bytes + kSectorBytes - 1) & ~(kSectorBytes - 1); }

// A cleared block of whole sectors for one read (none for size 0); the tail
// of a short read stays zero, so the comparison never reads stale bytes.
uint8_t* SectorBuffer(uint32_t rounded) {
  auto* buffer = static_cast<uint8_t*>(HeapAllocAligned(rounded, 16, kAllocPlain));
  if (buffer != nullptr) std::memset(buffer, 0, rounded);
  return buffer;
}

// The cache's copy of the file, read whole: its size and bytes. False when
// the cache cannot open or size it, when it is too large for one buffer of
// whole sectors, or when there is no room for its bytes.
struct CachedCopy {
  uint64_t size = 0;
  uint8_t* buffer = nullptr;
};

bool ReadCachedCopy(const char* path, CachedCopy* out) {
  HANDLE file = GetFileCacheLibrary()->OpenCachedFile(path);
  if (file == INVALID_HANDLE_VALUE || file == nullptr) return false;
  LARGE_INTEGER size;
  bool ok = GetFileSizeEx(file, &size) != 0 && size.QuadPart >= 0 && size.QuadPart <= kLargestCopy;
  if (ok) {
    out->size = static_cast<uint64_t>(size.QuadPart);
    const uint32_t rounded = RoundToSectors(static_cast<uint32_t>(out->size));
    if (rounded != 0) {
      out->buffer = SectorBuffer(rounded);
      DWORD read = 0;
      ok = out->buffer != nullptr && ReadFile(file, out->buffer, rounded, &read, nullptr) != 0;
    }
  }
  CloseHandle(file);
  return ok;
}

}  // namespace

FileCacheController::FileCacheController(const FileCacheParams* block) {
  lock.held = 0;
  lock.initialised = 0;
  MutexInit(&lock);
  gFileCacheController = this;
  StartFileCache(this, block);
}

FileCacheController::~FileCacheController() {
  if (started != 0) {
    GetFileCacheLibrary()->Stop();
    GetFileCacheLibrary()->StopSecondStep();
  }
  if (gFileCacheController == this) gFileCacheController = nullptr;
  MutexRelease(&lock);
}

FileCacheController* DeleteFileCacheController(FileCacheController* controller, uint32_t flags) {
  return DeleteHeapObject(controller, flags);
}

void StartFileCache(FileCacheController* controller, const FileCacheParams* block) {
  MutexRecordLock guard(&controller->lock);
  FileCacheLibrary* library = GetFileCacheLibrary();
  if (controller->started != 0) {
    library->Stop();
    controller->started = 0;
  }
  const FileCacheParams params = block != nullptr ? *block : kDefaultFileCacheParams;
  if (library->Start(params.w[0], params.w[2], params.w[3], params.w[4], params.w[5]) == 0) {
    if (library->StartSecondStep(0, params.w[6], 0) >= 0) controller->started = 1;
  }
  if (controller->started != 0 && library->SetMode(kFileCacheModeActive) == 0) controller->idle = 0;
  library->RegisterBusyCallback(&FileCacheBusyCallback, controller);
}

void StopFileCache(FileCacheController* controller) {
  MutexRecordLock guard(&controller->lock);
  if (controller->started == 0) return;
  GetFileCacheLibrary()->Stop();
  controller->started = 0;
}

int32_t SetFileCacheIdle(FileCacheController* controller, uint32_t idle) {
  if (controller->started == 0) return kFileCacheFailed;
  if (GetFileCacheLibrary()->SetMode(idle != 0 ? kFileCacheModeIdle : kFileCacheModeActive) != 0) {
    return kFileCacheFailed;
  }
  controller->idle = idle;
  return 0;
}

int32_t ApplyFileCacheList(FileCacheController* controller, uint32_t kind, const char* const* names,
                           uint32_t count) {
  if (controller->started == 0) return kFileCacheFailed;
  return GetFileCacheLibrary()->ApplyNameList(kind, names, count) == 0 ? 0 : kFileCacheFailed;
}

int32_t QueryFileCacheStatus(FileCacheController* controller, uint8_t* status) {
  if (controller->started == 0) return kFileCacheFailed;
  return GetFileCacheLibrary()->QueryStatus(status) == 0 ? 0 : kFileCacheFailed;
}

int32_t VerifyCachedFile(FileCacheController* controller, const char* path, uint32_t* result) {
  if (controller->started == 0 || result == nullptr) return kFileCacheFailed;
  *result = 0;
  // The copy the cache serves, against the file as the game's own reads get
  // it: through the file service.
  CachedCopy cached;
  if (ReadCachedCopy(path, &cached)) {
    if (PooledFile* file = OpenFileSync(path, kReadExistingFlags, kUnusedOpenWord)) {
      uint32_t high = 0;
      const uint32_t low = QueryFileSize(file, &high);
      const uint64_t size = (static_cast<uint64_t>(high) << 32) | low;
      const uint32_t rounded = RoundToSectors(low);
      if (size == cached.size) {
        uint8_t* source = rounded != 0 ? SectorBuffer(rounded) : nullptr;
        const bool sourceRead =
            rounded == 0 || (source != nullptr && FileSectorCount(file, source, rounded / kSectorBytes) != 0);
        if (sourceRead && (low == 0 || std::memcmp(cached.buffer, source, low) == 0)) *result = 1;
        if (source != nullptr) HeapFree(source, kAllocPlain);
      }
      CloseFileSync(file);
    }
  }
  if (cached.buffer != nullptr) HeapFree(cached.buffer, kAllocPlain);
  return 0;
}

uint32_t FileCacheBusyCallback(void* context) {
  if (context == nullptr) return 0;
  return static_cast<FileCacheController*>(context)->idle == 0 ? kFileCacheBusyAnswer : 0;
}
