#include "engine/files/file_service_port.h"

#include <atomic>
#include <new>

#include "engine/files/files_data.h"
#include "runtime/xapi/xfile.h"

namespace {

struct DirectFile {
  HANDLE handle = INVALID_HANDLE_VALUE;
  int32_t status = kFileServiceIdle;
};

// Completes every operation at once through the console file API.
class DirectFileServicePort final : public FileServicePort {
 public:
  void* Open(const char* name, uint32_t, uint32_t) override {
    HANDLE h = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    auto* f = new (std::nothrow) DirectFile;
    if (!f) {
      CloseHandle(h);
      return nullptr;
    }
    f->handle = h;
    return f;
  }
  void Close(void* file) override {
    auto* f = static_cast<DirectFile*>(file);
    if (!f) return;
    CloseHandle(f->handle);
    delete f;
  }
  void Seek(void* file, uint32_t sector, uint32_t high, uint32_t origin) override {
    auto* f = static_cast<DirectFile*>(file);
    if (!f) return;
    LARGE_INTEGER d;
    d.QuadPart = ((int64_t(high) << 32) | sector) * int64_t(files_data::kSectorSize);
    DWORD method = origin == 1 ? FILE_CURRENT : (origin == 2 ? FILE_END : FILE_BEGIN);
    f->status = SetFilePointerEx(f->handle, d, nullptr, method) ? kFileServiceFinished : kFileServiceFailed;
  }
  uint32_t ReadSectors(void* file, void* buffer, uint32_t sectors, uint32_t* bytesRead) override {
    if (bytesRead) *bytesRead = 0;
    auto* f = static_cast<DirectFile*>(file);
    if (!f) return 0;
    DWORD done = 0;
    if (!ReadFile(f->handle, buffer, sectors * files_data::kSectorSize, &done, nullptr)) {
      f->status = kFileServiceFailed;
      return 0;
    }
    f->status = kFileServiceFinished;
    if (bytesRead) *bytesRead = done;
    return (done + files_data::kSectorSize - 1) / files_data::kSectorSize;
  }
  int32_t Status(void* file) override {
    auto* f = static_cast<DirectFile*>(file);
    return f ? f->status : kFileServiceFailed;
  }
  void Cancel(void* file, bool) override {
    auto* f = static_cast<DirectFile*>(file);
    if (f) f->status = kFileServiceIdle;
  }
};

DirectFileServicePort gDirectPort;
std::atomic<FileServicePort*> gPort{nullptr};

}  // namespace

FileServicePort* GetFileServicePort() {
  FileServicePort* p = gPort.load();
  return p ? p : &gDirectPort;
}

void SetFileServicePort(FileServicePort* port) { gPort = port; }
