#include "engine/file_service/file_cache_controller.h"

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/file_service/file_cache_library.h"
#include "engine/core/heap_object.h"
#include "runtime/xapi/xfile.h"

FileCacheController* gFileCacheController = nullptr;

namespace {

constexpr uint32_t kSectorBytes = 2048;

// One whole-file read for the comparison: size and bytes (buffer rounded up
// to whole sectors). False when the file cannot be opened or sized.
struct WholeRead {
  uint64_t size = 0;
  uint8_t* buffer = nullptr;
  bool readOk = false;
};

bool ReadWholeFile(const char* path, WholeRead* out, uint32_t roundedLimit) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE || file == nullptr) return false;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size)) {
    CloseHandle(file);
    return false;
  }
  out->size = static_cast<uint64_t>(size.QuadPart);
  const uint32_t low = static_cast<uint32_t>(out->size);
  const uint32_t rounded = roundedLimit != 0 ? roundedLimit : (low + kSectorBytes - 1) & ~(kSectorBytes - 1);
  out->buffer = static_cast<uint8_t*>(HeapAllocAligned(rounded, 16, kAllocPlain));
  if (out->buffer != nullptr || rounded == 0) {
    DWORD read = 0;
    out->readOk = rounded == 0 || ReadFile(file, out->buffer, rounded, &read, nullptr) != 0;
  }
  CloseHandle(file);
  return true;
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
  // The cache keeps no data of its own here: both reads go to the file.
  WholeRead first;
  if (!ReadWholeFile(path, &first, 0)) return 0;
  const uint32_t low = static_cast<uint32_t>(first.size);
  const uint32_t rounded = (low + kSectorBytes - 1) & ~(kSectorBytes - 1);
  WholeRead second;
  if (first.readOk && ReadWholeFile(path, &second, rounded == 0 ? 0 : rounded)) {
    if (second.size == first.size && second.readOk &&
        (low == 0 || std::memcmp(first.buffer, second.buffer, low) == 0)) {
      *result = 1;
    }
  }
  if (first.buffer != nullptr) HeapFree(first.buffer, kAllocPlain);
  if (second.buffer != nullptr) HeapFree(second.buffer, kAllocPlain);
  return 0;
}

uint32_t FileCacheBusyCallback(void* context) {
  if (context == nullptr) return 0;
  return static_cast<FileCacheController*>(context)->idle == 0 ? kFileCacheBusyAnswer : 0;
}
