/*
 * Turns mode bits, counts and offsets into single blocking calls on the console file API and
 * reduces their outcome to the stream codes. The handle alone tells open from closed: opening
 * demands INVALID_HANDLE_VALUE, closing restores it, and size, read, write and seek refuse to run
 * while it is there. Transfers pass no OVERLAPPED, so they advance the handle's own file position,
 * which seek moves.
 */
#include "engine/files/stream_file.h"

// Overwrites the handle without closing it, so the stream must not hold an open file here.
void StreamFileInit(StreamFile* stream) {
  stream->handle = INVALID_HANDLE_VALUE;
  stream->overlapped = OVERLAPPED{};
}

int32_t StreamFileOpen(StreamFile* stream, const char* path, uint32_t mode, const uint32_t* writeThrough) {
  if (stream->handle != INVALID_HANDLE_VALUE) return kStreamAlreadyOpen;
  DWORD access = 0;
  if (mode & kStreamRead) access |= GENERIC_READ;
  if (mode & kStreamWrite) access |= GENERIC_WRITE;
  if (mode & kStreamReadWrite) access |= GENERIC_READ | GENERIC_WRITE;
  // Creating empties a file that already exists; without the create bit a missing file is a
  // failure. Mode 0x14, for example, gives GENERIC_WRITE with CREATE_ALWAYS.
  DWORD disposition = (mode & kStreamCreate) ? CREATE_ALWAYS : OPEN_EXISTING;
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  if (writeThrough && *writeThrough) attributes |= FILE_FLAG_WRITE_THROUGH;
  HANDLE h = CreateFileA(path, access, FILE_SHARE_READ, nullptr, disposition, attributes, nullptr);
  if (h == INVALID_HANDLE_VALUE) return kStreamFailed;
  stream->handle = h;
  return kStreamDone;
}

int32_t StreamFileClose(StreamFile* stream) {
  if (stream->handle != INVALID_HANDLE_VALUE) {
    CloseHandle(stream->handle);
    stream->handle = INVALID_HANDLE_VALUE;
    stream->overlapped = OVERLAPPED{};
  }
  return kStreamDone;
}

int32_t StreamFileSize(StreamFile* stream, uint64_t* size) {
  if (stream->handle == INVALID_HANDLE_VALUE) return kStreamSizeOfClosed;
  LARGE_INTEGER s;
  if (!GetFileSizeEx(stream->handle, &s)) return kStreamFailed;
  if (size) *size = uint64_t(s.QuadPart);
  return kStreamDone;
}

int32_t StreamFileRead(StreamFile* stream, void* buffer, uint32_t count, uint32_t* bytesRead) {
  if (stream->handle == INVALID_HANDLE_VALUE) return kStreamFailed;
  DWORD done = 0;
  // A read at the end of the file succeeds with zero bytes, so a short read shows only in
  // bytesRead.
  if (!ReadFile(stream->handle, buffer, count, &done, nullptr)) return kStreamFailed;
  if (bytesRead) *bytesRead = done;
  return kStreamDone;
}

int32_t StreamFileWrite(StreamFile* stream, const void* buffer, uint32_t count, uint32_t* bytesWritten) {
  if (stream->handle == INVALID_HANDLE_VALUE) return kStreamFailed;
  DWORD done = 0;
  if (!WriteFile(stream->handle, buffer, count, &done, nullptr)) return kStreamFailed;
  if (bytesWritten) *bytesWritten = done;
  return kStreamDone;
}

int32_t StreamFileSeek(StreamFile* stream, uint32_t origin, int64_t distance, int64_t* newPosition) {
  if (stream->handle == INVALID_HANDLE_VALUE) return kStreamFailed;
  // Origin 1 counts from the current position, 2 from the end, and other values from the start.
  DWORD method = (origin == 1) ? FILE_CURRENT : (origin == 2 ? FILE_END : FILE_BEGIN);
  LARGE_INTEGER d;
  d.QuadPart = distance;
  LARGE_INTEGER pos;
  if (!SetFilePointerEx(stream->handle, d, &pos, method)) return kStreamFailed;
  if (newPosition) *newPosition = pos.QuadPart;
  return kStreamDone;
}

void StreamFileDestroy(StreamFile* stream) { StreamFileClose(stream); }
