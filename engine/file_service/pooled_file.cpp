/*
 * Holds the state of one pooled file and performs its opens, reads and closes. PooledFileReadNow
 * reads the whole count and waits, while PooledFileReadStep starts one chunk and returns;
 * PooledFileReadDone then either posts the next chunk or completes the request. Both kinds of read
 * find their object again through the hEvent field of the OVERLAPPED block. An open or read needs
 * its prepare call first, and a file must be closed before its object is reset.
 */
#include "engine/file_service/pooled_file.h"

#include <cstring>

#include "engine/core/heap_object.h"
#include "runtime/xapi/xfile.h"
#include "runtime/xapi/xthread.h"

namespace {

void AdvancePosition(PooledFile* file, DWORD bytes) {
  // The sum is 64 bits wide so that a carry reaches the high word: offset 0xFFFFF800 plus 0x1000
  // gives low 0x800 and high 1.
  const uint64_t position = PooledFilePosition(file) + bytes;
  file->overlapped.Offset = static_cast<DWORD>(position);
  file->overlapped.OffsetHigh = static_cast<DWORD>(position >> 32);
}

void PooledFileStoreCount(DWORD error, DWORD bytes, OVERLAPPED* overlapped) {
  // ReadFileEx ignores hEvent, which leaves it free to carry the object.
  auto* file = static_cast<PooledFile*>(overlapped->hEvent);
  MutexRecordLock guard(&file->lock);
  file->lastError = error;
  file->transferred = bytes;
  file->ioState = kIoDone;
}

void Complete(PooledFile* file, int32_t result, uint32_t ioState) {
  file->result = result;
  file->requestState = kRequestComplete;
  file->ioState = ioState;
}

}  // namespace

PooledFile::PooledFile() {
  lock.held = 0;
  lock.initialised = 0;
  // The mutex has to be ready before the reset, which locks it.
  MutexInit(&lock);
  PooledFileReset(this);
}

PooledFile::~PooledFile() {
  if (handle != nullptr) CloseHandle(handle);
  handle = nullptr;
  MutexRelease(&lock);
}

PooledFile* DeletePooledFile(PooledFile* file, uint32_t flags) { return DeleteHeapObject(file, flags); }

uint32_t PooledFileIsFree(PooledFile* file) {
  MutexRecordLock guard(&file->lock);
  return file->claimed == 0 ? 1 : 0;
}

void PooledFilePost(PooledFile* file, uint32_t requestCode) {
  // Takes no lock itself; callers hold it, so the service thread never sees a half-written
  // request. There is one request slot per object, and a post replaces what it held.
  file->requestCode = requestCode;
  file->requestState = kRequestPosted;
  file->result = 0;
}

void PooledFileReset(PooledFile* file) {
  MutexRecordLock guard(&file->lock);
  // The handle is dropped, not closed, so an open file must go through PooledFileCloseHandle
  // first.
  file->handle = nullptr;
  file->name[0] = '\0';
  file->access = 0;
  file->shareMode = 1;
  file->disposition = 0;
  file->attributes = 0;
  file->sizeHigh = 0;
  file->sizeLow = 0;
  file->buffer = nullptr;
  file->byteCount = 0;
  file->transferred = 0;
  file->overlapped = OVERLAPPED{};
  file->chunkLimit = 0;
  file->remaining = 0;
  file->chunk = 0;
  file->requestCode = 0;
  file->requestState = kRequestNone;
  file->result = 0;
  file->ioState = kIoIdle;
  file->cancel = 0;
  // This frees the object for ClaimPooledFile; the lock keeps it from being claimed before the
  // reset is done.
  file->claimed = 0;
  file->lastError = 0;
}

void PooledFilePrepareOpen(PooledFile* file, const char* name, DWORD access, DWORD shareMode,
                           DWORD disposition, DWORD attributes) {
  MutexRecordLock guard(&file->lock);
  // A name longer than the field is cut, never copied past it.
  std::strncpy(file->name, name != nullptr ? name : "", kPooledFileNameBytes - 1);
  file->name[kPooledFileNameBytes - 1] = '\0';
  file->access = access;
  file->shareMode = shareMode;
  file->disposition = disposition;
  file->attributes = attributes;
}

uint32_t PooledFileOpenNow(PooledFile* file) {
  MutexRecordLock guard(&file->lock);
  HANDLE handle = CreateFileA(file->name, file->access, file->shareMode, nullptr, file->disposition,
                              file->attributes, nullptr);
  // On failure the handle field is left as it was, so a freshly claimed object still counts as not
  // open.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return 0;
  file->handle = handle;
  file->sizeLow = GetFileSize(handle, &file->sizeHigh);
  return 1;
}

void PooledFilePrepareRead(PooledFile* file, void* buffer, DWORD byteCount, DWORD chunkLimit) {
  MutexRecordLock guard(&file->lock);
  // The transferred count is not cleared here; FileServiceResetCount does that.
  file->buffer = static_cast<uint8_t*>(buffer);
  file->byteCount = byteCount;
  file->chunkLimit = chunkLimit;
  file->remaining = byteCount;
}

uint32_t PooledFileReadNow(PooledFile* file) {
  MutexRecordLock guard(&file->lock);
  file->ioState = kIoInProgress;
  file->lastError = 0;
  file->overlapped.hEvent = file;
  // The lock stays held throughout the wait. That works because the completion routine runs on
  // this same thread, inside the alertable sleep, and the lock is re-entrant. Other completions
  // can also end a sleep, hence the loop on ioState.
  if (!ReadFileEx(file->handle, file->buffer, file->byteCount, &file->overlapped, &PooledFileStoreCount)) {
    file->transferred = 0;
    file->ioState = kIoDone;
    return 0;
  }
  while (file->ioState != kIoDone) SleepEx(INFINITE, TRUE);
  // The real outcome: the read's own error code decides.
  return file->lastError == 0 ? 1 : 0;
}

uint32_t PooledFileReadStep(PooledFile* file) {
  MutexRecordLock guard(&file->lock);
  if ((file->attributes & kUnbufferedAttribute) == 0) return 0;
  // With a limit of 0x400000, a read of 0xA00000 bytes goes out as 0x400000, 0x400000 and
  // 0x200000, one chunk per pass.
  file->chunk = file->remaining < file->chunkLimit ? file->remaining : file->chunkLimit;
  file->remaining -= file->chunk;
  file->ioState = kIoInProgress;
  file->overlapped.hEvent = file;
  file->requestState = kRequestTaken;
  if (!ReadFileEx(file->handle, file->buffer + file->transferred, file->chunk, &file->overlapped,
                  &PooledFileReadDone)) {
    file->lastError = GetLastError();
    Complete(file, -1, kIoIdle);
  }
  return 1;
}

void PooledFileReadDone(DWORD error, DWORD bytes, OVERLAPPED* overlapped) {
  auto* file = static_cast<PooledFile*>(overlapped->hEvent);
  MutexRecordLock guard(&file->lock);
  file->lastError = error;
  // A cancel does not abort the chunk in flight; it is noticed here, and that chunk's bytes are
  // not counted.
  if (file->cancel != 0 || error != 0) {
    // A failed chunk ends the read as a failure, like a cancelled one.
    Complete(file, -1, kIoIdle);
    return;
  }
  file->transferred += bytes;
  AdvancePosition(file, bytes);
  // A short chunk is the end of the file: nothing more to read.
  if (bytes < file->chunk) file->remaining = 0;
  if (file->remaining > 0) {
    // ioState stays in progress between chunks, so a cancel arriving now still finds a running
    // read.
    PooledFilePost(file, kFileRequestRead);
  } else {
    Complete(file, 1, kIoDone);
  }
}

uint32_t PooledFileRequestCancel(PooledFile* file) {
  MutexRecordLock guard(&file->lock);
  if (file->requestCode != kFileRequestRead) return 0;
  // A read already complete is left unflagged, yet the answer is still 1; 0 means the request is
  // not a read.
  if (file->requestState == kRequestPosted || file->requestState == kRequestTaken) file->cancel = 1;
  return 1;
}

void PooledFileCloseHandle(PooledFile* file) {
  MutexRecordLock guard(&file->lock);
  if (file->handle != nullptr) CloseHandle(file->handle);
  file->handle = nullptr;
}

uint64_t PooledFilePosition(const PooledFile* file) {
  // Takes no lock, so the caller must hold it to get matching halves.
  return (uint64_t(file->overlapped.OffsetHigh) << 32) | file->overlapped.Offset;
}
