/*
 * Keeps the one global host and passes mode changes, notices and readiness questions from free
 * functions on to its handlers. A mode change goes to the primary handler and makes it the active
 * one, notices go to both handlers, and the readiness and status answers look at the active one
 * alone. The maker has to be installed before the host is created, because the constructor reads
 * it just once.
 */
#include "screens/services/paired_handler_host.h"

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "screens/services/boot_services_data.h"
#include "screens/services/host_mode_handler.h"

PairedHandlerHost* gPairedHandlerHost = nullptr;

namespace {
PrimaryHandlerMaker gPrimaryHandlerMaker = nullptr;
}  // namespace

void SetPrimaryHandlerMaker(PrimaryHandlerMaker maker) { gPrimaryHandlerMaker = maker; }
PrimaryHandlerMaker GetPrimaryHandlerMaker() { return gPrimaryHandlerMaker; }

PairedHandlerHost::PairedHandlerHost(GraphicsResource* registry) : graphicsResourceRegistry(registry) {
  if (gPrimaryHandlerMaker != nullptr) primaryHandler = gPrimaryHandlerMaker();
  if (primaryHandler != nullptr) return;
  void* memory = HeapAllocOn(boot_services_data::kHostModeHandlerHeap, uint32_t(sizeof(HostModeHandler)), 0,
                             kAllocObject);
  primaryHandler = memory != nullptr ? new (memory) HostModeHandler() : nullptr;
}

// The handlers are not the host's to destroy: they are registered state
// objects, which the dispatcher deletes when it goes. The dispatcher deletes
// its phase handlers too, the host among them: the global then no longer
// names it.
PairedHandlerHost::~PairedHandlerHost() {
  // The comparison keeps the deletion of some other host from clearing the global.
  if (gPairedHandlerHost == this) gPairedHandlerHost = nullptr;
}

void CreatePairedHandlerHost() { gPairedHandlerHost = NewHeapObject<PairedHandlerHost>(); }

void DestroyPairedHandlerHost() {
  if (gPairedHandlerHost != nullptr) DeletePairedHandlerHost(gPairedHandlerHost, 1);
  gPairedHandlerHost = nullptr;
}

PairedHandlerHost* DeletePairedHandlerHost(PairedHandlerHost* host, uint32_t flags) {
  return DeleteHeapObject(host, flags);
}

void ApplyHostMode(PairedHandlerHost* host, int32_t mode) {
  if (host == nullptr) return;
  // A different mode goes through even while the handler works. A new host has mode 1 but no
  // active handler, so a first request for mode 1 is still applied.
  if (mode == host->mode && host->activeHandler != nullptr && IsHandlerReady(host->activeHandler) == 0)
    return;
  host->mode = mode;
  if (HostModeHandler* primary = host->primaryHandler) {
    primary->OnHostModeChanged(mode);
    // The base handler has already stored this, but an override may not, so hostMode matches the
    // host either way.
    primary->hostMode = mode;
  }
  // Without a primary handler this leaves no active one, and IsPairedHostReady then answers 1, so
  // a wait on it can end.
  host->activeHandler = host->primaryHandler;
}

void NotifyBothHandlers(PairedHandlerHost* host) {
  if (host == nullptr) return;
  if (host->primaryHandler != nullptr) host->primaryHandler->OnHostNotify();
  if (host->secondaryHandler != nullptr) host->secondaryHandler->OnHostNotify();
}

uint32_t PairedHostExists() { return gPairedHandlerHost != nullptr ? 1 : 0; }

uint32_t NotifyPairedHandlers(int32_t) {
  if (gPairedHandlerHost == nullptr) return 0;
  NotifyBothHandlers(gPairedHandlerHost);
  return 1;
}

uint32_t IsPairedHostReady() {
  const PairedHandlerHost* host = gPairedHandlerHost;
  if (host == nullptr) return 0;
  if (host->activeHandler == nullptr) return 1;
  return IsHandlerReady(host->activeHandler);
}

// Unlike IsPairedHostReady this ignores the busy word: a plain handler in state 3 that is not busy
// is ready, yet its status is 2.
int32_t GetActiveHandlerStatus() {
  const PairedHandlerHost* host = gPairedHandlerHost;
  if (host == nullptr || host->activeHandler == nullptr) return 2;
  const int32_t s = host->activeHandler->state;
  if (s == 5) return 0;
  if (s == 0) return 1;
  return 2;
}

// The answer is 1 even when nothing was applied, so it does not tell a caller whether the mode was
// taken.
uint32_t SetPairedHostMode(int32_t mode, int32_t valid) {
  if (gPairedHandlerHost == nullptr || valid == 0) return 1;
  ApplyHostMode(gPairedHandlerHost, mode);
  return 1;
}

void InitModeRequest(ModeRequest* request, int32_t mode) {
  if (request == nullptr) return;
  request->mode = mode;
  request->valid = 1;
}

uint32_t SetPairedHostModeFrom(const ModeRequest* request) {
  if (request != nullptr && gPairedHandlerHost != nullptr) ApplyHostMode(gPairedHandlerHost, request->mode);
  return 1;
}
