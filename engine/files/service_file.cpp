/*
 * Reads a file either whole, blocking the caller, or chunk by chunk through overlapped reads, with
 * one state record that callers and completion routines share under its lock. A caller sets path
 * and flags, opens, names buffer and size, then reads and closes. In a chunked read, a call issues
 * one read; its completion moves the file offset on and either asks for the next chunk
 * (operationState 1) or ends the operation (operationState 3, outcome in operationResult).
 */
#include "engine/files/service_file.h"

#include <cstring>

#include "engine/text/string_utils.h"

namespace {

// Also the result of a failed or short chunk and of a chunk that could not be issued.
constexpr uint32_t kResultCancelled = 0xFFFFFFFFu;

// ReadFileEx leaves hEvent to its caller, so it carries the file pointer. This runs while
// ServiceFileReadAll holds the lock on the same thread, so the lock must be re-entrant.
void StoreCount(DWORD errorCode, DWORD bytes, OVERLAPPED* overlapped) {
  auto* file = reinterpret_cast<ServiceFile*>(overlapped->hEvent);
  std::lock_guard guard(file->lock);
  file->done = bytes;
  file->lastError = errorCode;
}

void ChunkDone(DWORD errorCode, DWORD bytes, OVERLAPPED* overlapped) {
  auto* file = reinterpret_cast<ServiceFile*>(overlapped->hEvent);
  std::lock_guard guard(file->lock);
  file->lastError = errorCode;
  // A cancel takes effect here, once the chunk under way has ended; its bytes are not added to
  // done.
  if (file->cancelRequested) {
    file->transferPhase = 0;
    file->operationResult = kResultCancelled;
    file->operationState = 3;
    return;
  }
  file->done += bytes;
  // A failed or short transfer ends the read instead of leaving a gap.
  if (errorCode != 0 || bytes != file->requested) {
    file->transferPhase = 0;
    file->operationResult = kResultCancelled;
    file->operationState = 3;
    return;
  }
  // The sum is made in 64 bits to carry into the high half: offset 0xFFFF0000 plus 0x10000 bytes
  // gives OffsetHigh 1, Offset 0.
  uint64_t offset = (uint64_t(overlapped->OffsetHigh) << 32 | overlapped->Offset) + bytes;
  overlapped->Offset = DWORD(offset);
  overlapped->OffsetHigh = DWORD(offset >> 32);
  if (file->remaining != 0) {
    file->operationState = 1;
    file->operationResult = 0;
    file->operation = kChunkedReadOperation;
  } else {
    file->operationResult = 1;
    file->operationState = 3;
    file->transferPhase = 2;
  }
}

}  // namespace

ServiceFile::ServiceFile() { ServiceFileReset(this); }
ServiceFile::~ServiceFile() = default;

void ServiceFileInit(ServiceFile* file) { ServiceFileReset(file); }

// Forgets the handle without closing it, so an open file needs ServiceFileClose first.
void ServiceFileReset(ServiceFile* f) {
  std::lock_guard guard(f->lock);
  f->handle = nullptr;
  f->path[0] = 0;
  f->access = 0;
  f->shareMode = 1;
  f->creation = f->flagsAndAttributes = f->sizeHigh = f->sizeLow = 0;
  f->buffer = nullptr;
  f->size = f->done = 0;
  f->overlapped = OVERLAPPED{};
  f->chunkSize = f->remaining = f->operation = f->operationState = f->operationResult = 0;
  f->transferPhase = f->cancelRequested = f->busy = f->lastError = f->requested = 0;
}

void ServiceFileSetup(ServiceFile* f, const char* path, uint32_t access, uint32_t shareMode, uint32_t creation,
                      uint32_t flagsAndAttributes) {
  std::lock_guard guard(f->lock);
  std::memset(f->path, 0, sizeof f->path);
  CopyStringSafe(f->path, sizeof f->path, path ? path : "");
  f->access = access;
  f->shareMode = shareMode;
  f->creation = creation;
  f->flagsAndAttributes = flagsAndAttributes;
}

int32_t ServiceFileOpen(ServiceFile* f) {
  std::lock_guard guard(f->lock);
  HANDLE h = CreateFileA(f->path, f->access, f->shareMode, nullptr, f->creation, f->flagsAndAttributes, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    f->handle = INVALID_HANDLE_VALUE;
    return 0;
  }
  f->handle = h;
  DWORD high = 0;
  f->sizeLow = GetFileSize(h, &high);
  f->sizeHigh = high;
  return 1;
}

void ServiceFileClose(ServiceFile* f) {
  std::lock_guard guard(f->lock);
  if (f->handle && f->handle != INVALID_HANDLE_VALUE) CloseHandle(f->handle);
  f->handle = nullptr;
}

void ServiceFileBeginOperation(ServiceFile* f, uint32_t operation) {
  std::lock_guard guard(f->lock);
  f->operation = operation;
  f->operationState = 1;
  f->operationResult = 0;
}

// Leaves done and the file offset alone; a chunked read goes on from both.
void ServiceFileSetRead(ServiceFile* f, void* buffer, uint32_t size, uint32_t chunkSize) {
  std::lock_guard guard(f->lock);
  f->buffer = static_cast<uint8_t*>(buffer);
  f->size = size;
  f->chunkSize = chunkSize;
  f->remaining = size;
}

int32_t ServiceFileReadAll(ServiceFile* f) {
  std::lock_guard guard(f->lock);
  f->transferPhase = 1;
  f->overlapped.hEvent = f;
  f->done = 0;
  f->requested = f->size;
  if (!ReadFileEx(f->handle, f->buffer, f->size, &f->overlapped, StoreCount)) {
    f->transferPhase = 0;
    return 0;
  }
  // The completion runs on this thread during the alertable wait.
  while (zorn::xapi::RunPendingApcs() == 0) zorn::xapi::WaitForApcs(INFINITE);
  // Set after a failed or short read too; only the return value tells success.
  f->transferPhase = 2;
  return (f->lastError == 0 && f->done == f->size) ? 1 : 0;
}

// Returns 0, changing nothing, unless the file was set up unbuffered. A read that cannot be issued
// still returns 1 and reports through operationState and operationResult.
int32_t ServiceFileReadNextChunk(ServiceFile* f) {
  std::lock_guard guard(f->lock);
  if (!(f->flagsAndAttributes & FILE_FLAG_NO_BUFFERING)) return 0;
  uint32_t count;
  // With size 0x28000 and chunkSize 0x10000 the chunks are 0x10000, 0x10000 and 0x8000, and
  // remaining reaches 0 as the last is issued, which is how ChunkDone knows it.
  if (f->remaining < f->chunkSize) {
    count = f->remaining;
    f->remaining = 0;
  } else {
    count = f->chunkSize;
    f->remaining -= f->chunkSize;
  }
  f->transferPhase = 1;
  f->overlapped.hEvent = f;
  f->requested = count;
  if (!ReadFileEx(f->handle, f->buffer + f->done, count, &f->overlapped, ChunkDone)) {
    f->transferPhase = 0;
    f->operationResult = kResultCancelled;
    f->operationState = 3;
    return 1;
  }
  f->operationState = 2;
  return 1;
}

// Only raises a flag for ChunkDone, so the buffer must stay valid until operationState is 3. A
// chunked read that has already ended also answers 1.
int32_t ServiceFileRequestCancel(ServiceFile* f) {
  std::lock_guard guard(f->lock);
  if (f->operation != kChunkedReadOperation) return 0;
  if (f->operationState == 1 || f->operationState == 2) f->cancelRequested = 1;
  return 1;
}

int32_t ServiceFileIsIdle(ServiceFile* f) {
  std::lock_guard guard(f->lock);
  return f->busy == 0 ? 1 : 0;
}

void ServiceFileDestroy(ServiceFile* f) { (void)f; }
