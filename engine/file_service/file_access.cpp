/*
 * Wraps the global file service in calls that count in sectors of 2048 bytes. The waiting and
 * background variants go to the same service functions and choose between the two through the last
 * argument. After starting background work the caller asks PollFile for its outcome. Without a
 * service or a file nothing is started and the failure value comes back, except that the close and
 * cancel calls still return 0.
 */
#include "engine/file_service/file_access.h"

#include "engine/file_service/file_service.h"

namespace {
constexpr uint32_t kSectorShift = 11;
}  // namespace

PooledFile* OpenFileSync(const char* name, uint32_t openFlags, uint32_t ignored) {
  if (gFileService == nullptr) return nullptr;
  return FileServiceOpen(gFileService, name, openFlags, ignored, 0);
}

PooledFile* OpenFileAsync(const char* name, uint32_t openFlags, uint32_t ignored) {
  if (gFileService == nullptr) return nullptr;
  return FileServiceOpen(gFileService, name, openFlags, ignored, 1);
}

int32_t SeekFileSectors(PooledFile* file, uint32_t sectorOffset, uint32_t high, uint32_t origin) {
  if (gFileService == nullptr || file == nullptr) return -1;
  // The shift is done in 32 bits, so sectorOffset has to stay below 2097152; high is passed on
  // unshifted.
  return FileServiceSeek(gFileService, file, sectorOffset << kSectorShift, high, origin, 0) != 0 ? 0 : -1;
}

int32_t SeekFileSectorsAsync(PooledFile* file, uint32_t sectorOffset, uint32_t high, uint32_t origin) {
  if (gFileService == nullptr || file == nullptr) return -1;
  return FileServiceSeek(gFileService, file, sectorOffset << kSectorShift, high, origin, 1) != 0 ? 0 : -1;
}

uint32_t FileSectorCount(PooledFile* file, void* buffer, uint32_t sectorCount) {
  if (gFileService == nullptr || file == nullptr) return 0;
  // A failed read and one that brought no bytes both give 0. A partial last sector counts as a
  // whole one: 5000 bytes give 3.
  if (FileServiceRead(gFileService, file, buffer, sectorCount << kSectorShift, 0) == 0) return 0;
  // The bytes that arrived, not the size the file had when it was opened.
  return (file->transferred + kFileSectorBytes - 1) >> kSectorShift;
}

int32_t ReadFileSectorsAsync(PooledFile* file, void* buffer, uint32_t sectorCount) {
  if (gFileService == nullptr || file == nullptr) return -1;
  FileServiceResetCount(gFileService, file);
  return FileServiceRead(gFileService, file, buffer, sectorCount << kSectorShift, 1) != 0 ? 0 : -1;
}

int32_t CloseFileSync(PooledFile* file) {
  if (gFileService != nullptr && file != nullptr) FileServiceClose(gFileService, file, 0);
  return 0;
}

int32_t CloseFileAsync(PooledFile* file) {
  if (gFileService != nullptr && file != nullptr) FileServiceClose(gFileService, file, 1);
  return 0;
}

int32_t CancelFileRead(PooledFile* file) {
  if (gFileService != nullptr && file != nullptr) FileServiceCancel(gFileService, file, 0);
  return 0;
}

int32_t CancelFileReadNoWait(PooledFile* file) {
  if (gFileService != nullptr && file != nullptr) FileServiceCancel(gFileService, file, 1);
  return 0;
}

// Returns 1 while the service has no result yet, 0 once the result is 1, and -1 for any other
// result or a missing file. Callers must not treat non-zero as failure.
int32_t PollFile(PooledFile* file) {
  if (gFileService == nullptr || file == nullptr) return -1;
  int32_t result = 0;
  if (FileServiceGetResult(gFileService, file, &result) == 0) return 1;
  return result == 1 ? 0 : -1;
}

uint32_t QueryFileSize(PooledFile* file, uint32_t* high) {
  if (gFileService == nullptr || file == nullptr) return 0;
  DWORD local = 0;
  return FileServiceGetSize(gFileService, file, high != nullptr ? high : &local);
}

uint32_t QueryFileState(PooledFile* file) {
  if (gFileService == nullptr || file == nullptr) return 3;
  const uint32_t state = FileServiceGetIoState(gFileService, file);
  // States above 3 are folded into 3, the same answer a missing file gets, so callers have four
  // values to handle.
  return state > 3 ? 3 : state;
}

// The return value tells whether the file could be opened, so an empty file still gives 1 with a
// size of 0. The outputs are written only on success, and either pointer may be null.
uint32_t QueryFileSizeByName(const char* name, uint32_t* high, uint32_t* low) {
  if (gFileService == nullptr) return 0;
  PooledFile* file = FileServiceOpen(gFileService, name, 4, 511, 0);
  if (file == nullptr) return 0;
  DWORD localHigh = 0;
  const uint32_t sizeLow = FileServiceGetSize(gFileService, file, &localHigh);
  FileServiceClose(gFileService, file, 0);
  if (low != nullptr) *low = sizeLow;
  if (high != nullptr) *high = localHigh;
  return 1;
}
