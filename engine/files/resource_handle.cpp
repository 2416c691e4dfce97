#include "engine/files/resource_handle.h"

#include <cstring>

#include "engine/files/file_request_service.h"
#include "engine/files/file_system.h"

namespace {

const ResourceRecord kDefaultRecord{};
const ResourceRecord* gResourceBase = nullptr;
int32_t gResourceCount = 0;

// A handle that never loaded holds no request: its empty id may equal a live
// request's (an unknown name's request is at sector 0, and the table's
// serials start at 0), which belongs to someone else.
bool HasOwnRequest(const ResourceHandle* handle) { return handle->name.text[0] != '\0'; }

}  // namespace

ResourceHandle::ResourceHandle() { ResourceHandleInit(this); }

ResourceHandle::~ResourceHandle() { ResourceHandleDestroy(this); }

uint32_t ResourceHandle::OnData(uint8_t*, uint32_t) { return 0; }
void ResourceHandle::OnReady() {}

void ResourceHandleInit(ResourceHandle* handle) {
  handle->request = FileRequestId{};
  handle->ready = 0;
  std::memset(handle->name.text, 0, sizeof handle->name.text);
}

ResourceHandle* ResourceHandleInitAndLoad(ResourceHandle* handle, const char* name, void* target) {
  ResourceHandleInit(handle);
  handle->loadedAtConstruction = 1;
  ResourceHandleLoad(handle, name, target);
  return handle;
}

void ResourceHandleDestroy(ResourceHandle* handle) {
  if (!handle) return;
  // Also waits for a completion that is running on the I/O thread.
  if (HasOwnRequest(handle) && FindFileRequest(handle->request)) {
    handle->ready = 0;
    RequestIdRelease(handle->request);
  }
  handle->request = FileRequestId{};
}

void ResourceHandleLoad(ResourceHandle* handle, const char* name, void* target) {
  if (!handle || !name) return;
  if (HasOwnRequest(handle) && (PackCheckA(handle->request) || PackCheckB(handle->request))) {
    handle->ready = 0;
    RequestIdRelease(handle->request);
  }
  std::memset(handle->name.text, 0, sizeof handle->name.text);
  CopyStringSafe(handle->name.text, sizeof handle->name.text, name);
  // Set before the request: the completion may run on the I/O service thread
  // (or at once) and reads them. Delivered buffers are always the
  // requester's own (the data cache keeps its own copy), so the data
  // operation frees an unowned-target buffer.
  handle->ready = 0;
  handle->ownsLoadedBuffer = target ? 0 : 1;
  FileCompletionRecord completion{ResourceHandleOnLoaded, handle, 0, 0};
  if (!target)
    RequestFileByName(&handle->request, name, kDataCacheHeapId, &completion);
  else
    RequestFileIntoBuffer(&handle->request, name, target, &completion);
}

void ResourceHandleOnLoaded(void* buffer, uint32_t size, void* argument) {
  auto* handle = static_cast<ResourceHandle*>(argument);
  if (handle->OnData(static_cast<uint8_t*>(buffer), size) != 1) {
    handle->ready = 1;
    handle->OnReady();
  }
}

int32_t ResourceHandleReleaseAbandoned(ResourceHandle* handle) {
  return handle ? RequestIdReleaseAbandoned(handle->request) : 0;
}

int32_t ResourceHandleLoadInProgress(const ResourceHandle* handle) {
  return handle != nullptr && HasOwnRequest(handle) ? PackCheckA(handle->request) : 0;
}

int32_t ResourceHandleLoadFinished(const ResourceHandle* handle) {
  return handle != nullptr && HasOwnRequest(handle) ? PackCheckB(handle->request) : 0;
}

int32_t ResourceHandleCancelLoad(ResourceHandle* handle) {
  if (handle == nullptr || !HasOwnRequest(handle)) return 1;
  FileRequestRecord* record = FindFileRequest(handle->request);
  if (record == nullptr) return 1;
  // A refused reset is a request whose read completed: its delivery runs
  // (or ran) and the settle waits until it is over.
  TryResetStreamRequest(handle->request);
  return 1;
}

int32_t ResourceHandleLoadSettled(ResourceHandle* handle) {
  if (handle == nullptr || !HasOwnRequest(handle)) return 1;
  if (ResourceHandleReleaseAbandoned(handle) != 0) return 1;
  return FindFileRequest(handle->request) == nullptr ? 1 : 0;
}

const ResourceRecord* GetResourceRecord(int32_t index) {
  if (!gResourceBase || index < 0 || index >= gResourceCount) return &kDefaultRecord;
  return gResourceBase + index;
}

void SetResourceTable(const ResourceRecord* base, int32_t count) {
  gResourceBase = base;
  gResourceCount = count;
}

const ResourceRecord* DefaultResourceRecord() { return &kDefaultRecord; }
