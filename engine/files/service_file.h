// The file service's file objects: open through the console file API, read
// whole or in chunks whose completions arrive as completion routines on the
// issuing thread during its alertable waits, cancel, close and reset.
// Every operation and both completion routines take the object's lock.
//
// A chunk completion checks the transfer: an error code or a transfer
// shorter than the chunk ends the read with operationResult -1.
#pragma once

#include <cstdint>
#include <mutex>

#include "runtime/xapi/xfile.h"

inline constexpr uint32_t kChunkedReadOperation = 257;

class ServiceFile {
 public:
  ServiceFile();
  virtual ~ServiceFile();
  ServiceFile(const ServiceFile&) = delete;
  ServiceFile& operator=(const ServiceFile&) = delete;

  std::recursive_mutex lock;
  HANDLE handle = nullptr;
  char path[260] = {};
  uint32_t access = 0;
  uint32_t shareMode = 1;
  uint32_t creation = 0;
  uint32_t flagsAndAttributes = 0;
  uint32_t sizeHigh = 0;
  uint32_t sizeLow = 0;
  uint8_t* buffer = nullptr;
  uint32_t size = 0;
  uint32_t done = 0;
  OVERLAPPED overlapped{};
  uint32_t chunkSize = 0;
  uint32_t remaining = 0;
  uint32_t operation = 0;
  uint32_t operationState = 0;
  uint32_t operationResult = 0;
  uint32_t transferPhase = 0;
  uint32_t cancelRequested = 0;
  uint32_t busy = 0;
  uint32_t lastError = 0;  // error code of the last transfer
  uint32_t requested = 0;  // bytes asked of the transfer in flight
};

void ServiceFileInit(ServiceFile* file);
void ServiceFileReset(ServiceFile* file);
void ServiceFileSetup(ServiceFile* file, const char* path, uint32_t access, uint32_t shareMode, uint32_t creation,
                      uint32_t flagsAndAttributes);
int32_t ServiceFileOpen(ServiceFile* file);
void ServiceFileClose(ServiceFile* file);
void ServiceFileBeginOperation(ServiceFile* file, uint32_t operation);
void ServiceFileSetRead(ServiceFile* file, void* buffer, uint32_t size, uint32_t chunkSize);
// Reads size bytes in one transfer and waits for it; 1 when all arrived.
int32_t ServiceFileReadAll(ServiceFile* file);
int32_t ServiceFileReadNextChunk(ServiceFile* file);
int32_t ServiceFileRequestCancel(ServiceFile* file);
int32_t ServiceFileIsIdle(ServiceFile* file);
void ServiceFileDestroy(ServiceFile* file);
