/*
 * Forwards the file layer's calls to the engine's file service through one port object without
 * state of its own. Open and OpenAsync hand a file out as an untyped pointer, and the other
 * methods cast it back to PooledFile unchecked, so only handles of this service may be passed in.
 */
#include "title/file_service_install.h"

#include "engine/file_service/file_access.h"
#include "engine/file_service/pooled_file.h"
#include "engine/files/file_service_port.h"

namespace {

PooledFile* AsFile(void* file) { return static_cast<PooledFile*>(file); }

class EngineFileServicePort final : public FileServicePort {
 public:
  void* Open(const char* name, uint32_t flags, uint32_t mode) override {
    return OpenFileSync(name, flags, mode);
  }
  void Close(void* file) override { CloseFileSync(AsFile(file)); }
  void Seek(void* file, uint32_t sector, uint32_t high, uint32_t origin) override {
    SeekFileSectors(AsFile(file), sector, high, origin);
  }
  uint32_t ReadSectors(void* file, void* buffer, uint32_t sectors, uint32_t* bytesRead) override {
    const uint32_t read = FileSectorCount(AsFile(file), buffer, sectors);
    // The byte count is optional. When the read returns 0 the caller gets 0 bytes, not whatever
    // the file's transferred field holds.
    if (bytesRead != nullptr) *bytesRead = read != 0 ? AsFile(file)->transferred : 0;
    return read;
  }
  uint64_t Size(void* file) override {
    uint32_t high = 0;
    const uint32_t low = QueryFileSize(AsFile(file), &high);
    // The high word is widened before the shift, since shifting 32 bits by 32 is undefined: high 1
    // and low 0x10 give 0x100000010.
    return (uint64_t(high) << 32) | low;
  }
  int32_t Status(void* file) override { return static_cast<int32_t>(QueryFileState(AsFile(file))); }
  void Cancel(void* file, bool wait) override {
    if (wait) {
      CancelFileRead(AsFile(file));
    } else {
      CancelFileReadNoWait(AsFile(file));
    }
  }
  void* OpenAsync(const char* name, uint32_t flags, uint32_t mode) override {
    return OpenFileAsync(name, flags, mode);
  }
  void SeekAsync(void* file, uint32_t sector, uint32_t high, uint32_t origin) override {
    SeekFileSectorsAsync(AsFile(file), sector, high, origin);
  }
  void ReadAsync(void* file, void* buffer, uint32_t sectors) override {
    ReadFileSectorsAsync(AsFile(file), buffer, sectors);
  }
  void CloseAsync(void* file) override { CloseFileAsync(AsFile(file)); }
  int32_t AsyncResult(void* file) override { return PollFile(AsFile(file)); }
};

// Static storage keeps the installed pointer valid until the port is removed.
EngineFileServicePort gPort;

}  // namespace

void InstallFileServicePort() { SetFileServicePort(&gPort); }

void RemoveFileServicePort() { SetFileServicePort(nullptr); }
