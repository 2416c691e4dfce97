/*
 * Puts one front port before whatever port is installed, so that files registered in memory and
 * all others are reached through the same calls. An operation first looks its name or handle up
 * among the memory files; on a miss, NextPort picks the port that takes the call. Installed ports
 * are recorded as layers, and a thread-local marker tells which one is running on this thread, so
 * a port that calls back into the front port is sent to the layer beneath it. The direct port is
 * the bottom of that stack.
 */
#include "engine/files/file_service_port.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "engine/files/files_data.h"
#include "engine/files/memory_files.h"
#include "runtime/xapi/xfile.h"

namespace {

// File object of the direct port. Its status keeps the outcome of the last seek or read, because
// Status is asked separately, after the call has returned.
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
    // The handle is already open here, so a failed allocation has to close it before answering
    // null.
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
    // high and sector are the two halves of one signed sector count, so relative seeks can go
    // backwards: both halves at 0xFFFFFFFF make -1, which moves by -2048 bytes.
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
    // A partial last sector counts as a whole one: 5000 bytes answer 3. At the end of the file
    // ReadFile succeeds with 0 bytes, so the answer is 0 as well, and only the status tells that
    // from a failed read.
    return (done + files_data::kSectorSize - 1) / files_data::kSectorSize;
  }
  int32_t Status(void* file) override {
    auto* f = static_cast<DirectFile*>(file);
    return f ? f->status : kFileServiceFailed;
  }
  void Cancel(void* file, bool) override {
    auto* f = static_cast<DirectFile*>(file);
    // Nothing can be in flight, since seeks and reads finish before they return; cancelling just
    // forgets the last outcome.
    if (f) f->status = kFileServiceIdle;
  }
  uint64_t Size(void* file) override {
    auto* f = static_cast<DirectFile*>(file);
    LARGE_INTEGER size;
    if (!f || !GetFileSizeEx(f->handle, &size) || size.QuadPart < 0) return 0;
    return uint64_t(size.QuadPart);
  }
};

DirectFileServicePort gDirectPort;
std::atomic<FileServicePort*> gPort{nullptr};

// Each installed port and the one it replaced: a port that wraps the one
// it found calls back into GetFileServicePort, and that call must reach the
// port beneath it.
struct PortLayer {
  FileServicePort* port;
  FileServicePort* below;
};
std::mutex gLayersLock;
std::vector<PortLayer> gLayers;
// The port this thread is currently inside, null outside any hand-over. It is per thread, so a
// call made from another thread starts at the top of the stack again.
thread_local FileServicePort* tDelegatingTo = nullptr;

// The port that was installed when the given one was put in. A port with no layer, or one
// installed over nothing, has the direct port beneath it.
FileServicePort* Below(FileServicePort* port) {
  std::lock_guard guard(gLayersLock);
  for (auto it = gLayers.rbegin(); it != gLayers.rend(); ++it)
    if (it->port == port) return it->below ? it->below : &gDirectPort;
  return &gDirectPort;
}

// The port a call goes on to, and the marker of that hand-over while it runs.
class NextPort {
 public:
  // With port A installed over nothing, a first call finds no marker and goes to A. If A calls the
  // front port from inside that call, the marker is A, so Below answers the direct port instead of
  // entering A again.
  NextPort() : saved_(tDelegatingTo) {
    if (saved_ == nullptr) {
      FileServicePort* p = gPort.load();
      next_ = p ? p : &gDirectPort;
    } else {
      next_ = saved_ == &gDirectPort ? &gDirectPort : Below(saved_);
    }
    tDelegatingTo = next_;
  }
  // The temporary lives to the end of the full expression, so the marker covers the whole
  // forwarded call and then returns to the outer value, which keeps nested hand-overs right.
  ~NextPort() { tDelegatingTo = saved_; }
  NextPort(const NextPort&) = delete;
  NextPort& operator=(const NextPort&) = delete;
  FileServicePort* operator->() const { return next_; }

 private:
  FileServicePort* saved_;
  FileServicePort* next_;
};

// An open file registered in memory: its bytes and the read position.
struct OpenMemoryFile {
  MemoryFileView view;
  uint64_t position = 0;
  int32_t status = kFileServiceIdle;
};

// Serves the names registered in memory and hands every other name to the
// installed port; the open memory files are known by their handles.
class MemoryFirstFileServicePort final : public FileServicePort {
 public:
  void* Open(const char* name, uint32_t flags, uint32_t mode) override {
    if (void* file = OpenMemory(name)) return file;
    return NextPort()->Open(name, flags, mode);
  }
  void* OpenAsync(const char* name, uint32_t flags, uint32_t mode) override {
    if (void* file = OpenMemory(name)) return file;
    return NextPort()->OpenAsync(name, flags, mode);
  }
  void Close(void* file) override {
    if (!ForgetMemory(file)) NextPort()->Close(file);
  }
  void CloseAsync(void* file) override {
    if (!ForgetMemory(file)) NextPort()->CloseAsync(file);
  }
  void Seek(void* file, uint32_t sector, uint32_t high, uint32_t origin) override {
    OpenMemoryFile* f = Memory(file);
    if (f == nullptr) return NextPort()->Seek(file, sector, high, origin);
    const int64_t offset = int64_t((uint64_t(high) << 32) | sector) * int64_t(files_data::kSectorSize);
    const int64_t base = origin == 1 ? int64_t(f->position) : (origin == 2 ? int64_t(f->view.length) : 0);
    const int64_t target = base + offset;
    // A target before the start fails and leaves the position as it was. One past the end is
    // accepted, and reads from there give 0 bytes.
    f->status = target < 0 ? kFileServiceFailed : kFileServiceFinished;
    if (target >= 0) f->position = uint64_t(target);
  }
  void SeekAsync(void* file, uint32_t sector, uint32_t high, uint32_t origin) override {
    if (Memory(file) != nullptr) return Seek(file, sector, high, origin);
    NextPort()->SeekAsync(file, sector, high, origin);
  }
  uint32_t ReadSectors(void* file, void* buffer, uint32_t sectors, uint32_t* bytesRead) override {
    OpenMemoryFile* f = Memory(file);
    if (f == nullptr) return NextPort()->ReadSectors(file, buffer, sectors, bytesRead);
    const uint64_t wanted = uint64_t(sectors) * files_data::kSectorSize;
    // With 5000 bytes and the position at 4096, one wanted sector yields the 904 bytes left and
    // answers 1.
    const uint64_t left = f->position < f->view.length ? f->view.length - f->position : 0;
    const uint32_t done = uint32_t(std::min(wanted, left));
    if (done != 0) std::memcpy(buffer, f->view.data + f->position, done);
    f->position += done;
    f->status = kFileServiceFinished;
    if (bytesRead) *bytesRead = done;
    return (done + files_data::kSectorSize - 1) / files_data::kSectorSize;
  }
  void ReadAsync(void* file, void* buffer, uint32_t sectors) override {
    if (Memory(file) != nullptr) {
      // The read is finished on return, so the byte count is dropped and AsyncResult has nothing
      // pending to report.
      ReadSectors(file, buffer, sectors, nullptr);
      return;
    }
    NextPort()->ReadAsync(file, buffer, sectors);
  }
  int32_t Status(void* file) override {
    OpenMemoryFile* f = Memory(file);
    return f != nullptr ? f->status : NextPort()->Status(file);
  }
  void Cancel(void* file, bool wait) override {
    OpenMemoryFile* f = Memory(file);
    if (f != nullptr) {
      f->status = kFileServiceIdle;
      return;
    }
    NextPort()->Cancel(file, wait);
  }
  uint64_t Size(void* file) override {
    OpenMemoryFile* f = Memory(file);
    return f != nullptr ? f->view.length : NextPort()->Size(file);
  }
  int32_t AsyncResult(void* file) override {
    OpenMemoryFile* f = Memory(file);
    if (f == nullptr) return NextPort()->AsyncResult(file);
    return f->status == kFileServiceFailed ? kAsyncFailed : kAsyncDone;
  }

 private:
  void* OpenMemory(const char* name) {
    MemoryFileView view;
    // Null sends the open on to the next port.
    if (FindMemoryFile(name, &view) == 0) return nullptr;
    auto* f = new (std::nothrow) OpenMemoryFile{view, 0, kFileServiceIdle};
    if (f == nullptr) return nullptr;
    std::lock_guard guard(lock_);
    open_.push_back(f);
    return f;
  }
  // Compares the pointer with the open files without dereferencing it, so another port's file
  // object can be passed in; null means the call belongs to the next port.
  OpenMemoryFile* Memory(void* file) {
    if (file == nullptr) return nullptr;
    std::lock_guard guard(lock_);
    for (OpenMemoryFile* f : open_)
      if (f == file) return f;
    return nullptr;
  }
  bool ForgetMemory(void* file) {
    OpenMemoryFile* f = Memory(file);
    if (f == nullptr) return false;
    {
      // Taken only after Memory has returned, because Memory locks the same non-recursive mutex.
      std::lock_guard guard(lock_);
      std::erase(open_, f);
    }
    delete f;
    return true;
  }

  // Guards the list only. Position and status are changed outside it, so callers must not use one
  // handle from two threads at once.
  std::mutex lock_;
  std::vector<OpenMemoryFile*> open_;
};

MemoryFirstFileServicePort gMemoryFirstPort;

}  // namespace

FileServicePort* GetFileServicePort() { return &gMemoryFirstPort; }

void SetFileServicePort(FileServicePort* port) {
  // The front port must not become its own next port, or a miss would call itself without end.
  // Handing back what GetFileServicePort answered therefore selects the direct port.
  if (port == &gMemoryFirstPort) port = nullptr;
  if (port != nullptr) {
    std::lock_guard guard(gLayersLock);
    // Dropping the old layer keeps one entry per port, so Below finds what the port covers now.
    std::erase_if(gLayers, [&](const PortLayer& layer) { return layer.port == port; });
    // Recorded before gPort changes, so a thread that picks up the new port can already find what
    // lies beneath it.
    gLayers.push_back({port, gPort.load()});
  }
  gPort = port;
}
