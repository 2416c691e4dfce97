/*
 * Keeps one pointer to the file cache library in use and supplies a default whose start, stop and
 * mode calls succeed without doing anything. GetFileCacheLibrary hands out whichever library is
 * installed.
 */
#include "engine/file_service/file_cache_library.h"

#include <cstring>

#include "runtime/xapi/xfile.h"

namespace {
FileCacheLibrary gDefaultLibrary;
FileCacheLibrary* gLibrary = &gDefaultLibrary;
}  // namespace

uint32_t FileCacheLibrary::Start(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { return 0; }
int32_t FileCacheLibrary::StartSecondStep(uint32_t, uint32_t, uint32_t) { return 0; }
void FileCacheLibrary::Stop() {}
void FileCacheLibrary::StopSecondStep() {}
uint32_t FileCacheLibrary::SetMode(uint32_t) { return 0; }

void FileCacheLibrary::RegisterBusyCallback(FileCacheBusyRoutine routine, void* context) {
  busyRoutine = routine;
  busyContext = context;
}

uint32_t FileCacheLibrary::ApplyNameList(uint32_t kind, const char* const*, uint32_t) {
  // 4, 8 and 12 (both bits) pass; 0 or 5 does not.
  const bool known = kind == kFileCacheListKindA || kind == kFileCacheListKindB ||
                     kind == (kFileCacheListKindA | kFileCacheListKindB);
  return known ? 0 : kFileCacheBadParameter;
}

uint32_t FileCacheLibrary::QueryStatus(uint8_t* status) {
  // The caller's block must have room for all 60 bytes.
  std::memset(status, 0, kFileCacheStatusBytes);
  return 0;
}

HANDLE FileCacheLibrary::OpenCachedFile(const char* path) {
  return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

FileCacheLibrary* GetFileCacheLibrary() { return gLibrary; }

void SetFileCacheLibrary(FileCacheLibrary* library) {
  // The library is not owned here: whoever installs one keeps it alive until it is replaced.
  gLibrary = library != nullptr ? library : &gDefaultLibrary;
}
