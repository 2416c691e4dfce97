/*
 * Keeps the one global host and the mode set on it. A ModeRequest carries a mode to
 * SetPairedHostMode, which ignores it while there is no host.
 */
#include "ui/paired_handler_host.h"

#include "engine/core/heap_object.h"

PairedHandlerHost* gPairedHandlerHost = nullptr;

uint32_t PairedHandlerPresent() { return gPairedHandlerHost != nullptr ? 1 : 0; }

void CreatePairedHandlerHost() { gPairedHandlerHost = NewHeapObject<PairedHandlerHost>(); }

void DestroyPairedHandlerHost() {
  if (gPairedHandlerHost != nullptr) DeleteHeapObject(gPairedHandlerHost, 1);
  gPairedHandlerHost = nullptr;
}

uint32_t IsPairedHostReady() { return gPairedHandlerHost != nullptr ? 1 : 0; }

int32_t PairedHostReadinessState() { return 2; }

void SetPairedHostMode(int32_t mode, int32_t valid) {
  PairedHandlerHost* host = gPairedHandlerHost;
  if (host == nullptr || valid == 0) return;
  // The comparison must precede the store, or no change would be counted. From mode 0, valid calls
  // with 1, 1 and 0 leave modeChanges at 2.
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
