#include "ui/paired_handler_host.h"

PairedHandlerHost* gPairedHandlerHost = nullptr;

uint32_t PairedHandlerPresent() { return gPairedHandlerHost != nullptr ? 1 : 0; }

uint32_t IsPairedHostReady() { return gPairedHandlerHost != nullptr ? 1 : 0; }

int32_t PairedHostReadinessState() { return 2; }

void SetPairedHostMode(int32_t mode, int32_t valid) {
  PairedHandlerHost* host = gPairedHandlerHost;
  if (host == nullptr || valid == 0) return;
  if (host->mode != mode) ++host->modeChanges;
  host->mode = mode;
}

void InitModeRequest(ModeRequest* request, int32_t mode) {
  if (request == nullptr) return;
  request->mode = mode;
  request->valid = 1;
}

void ApplyModeRequest(const ModeRequest* request) {
  if (request != nullptr) SetPairedHostMode(request->mode, request->valid);
}
