// A file service port for the file-layer tests that hands the plain calls
// to another port: a test's port overrides the calls it counts or changes.
// The size and the asynchronous forms keep the port's own defaults, which
// come back to these calls.
#pragma once

#include <cstdint>

#include "engine/files/file_service_port.h"

class ForwardingPort : public FileServicePort {
 public:
  explicit ForwardingPort(FileServicePort* inner) : inner_(inner) {}
  void* Open(const char* n, uint32_t f, uint32_t m) override { return inner_->Open(n, f, m); }
  void Close(void* f) override { inner_->Close(f); }
  void Seek(void* f, uint32_t s, uint32_t h, uint32_t o) override { inner_->Seek(f, s, h, o); }
  uint32_t ReadSectors(void* f, void* b, uint32_t s, uint32_t* r) override {
    return inner_->ReadSectors(f, b, s, r);
  }
  int32_t Status(void* f) override { return inner_->Status(f); }
  void Cancel(void* f, bool w) override { inner_->Cancel(f, w); }

 protected:
  FileServicePort* inner_;
};
