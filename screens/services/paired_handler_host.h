// The paired handler host (`PairedHandlerHost`), a boot-created singleton:
// it makes and drives the system services' mode handler and lets the rest
// of the game switch the two-valued mode, ask whether the handler finished
// its work and for its coarse status, and notify it, all through free
// functions that find the host in one global. It is a frame-phase handler
// of the main dispatcher through its base. It also holds the graphics
// resource registry in which the screen overlays find their images.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "screens/services/service_data.h"

class GraphicsResource;
class HostModeHandler;

class PairedHandlerHost : public FramePhaseHandler {
 public:
  // ConstructPairedHandlerHost: mode 1, no active handler; the primary
  // handler made by the installed maker, else a plain one on the mode
  // handler's heap (null when that fails).
  explicit PairedHandlerHost(GraphicsResource* registry = nullptr);
  // DestroyPairedHandlerHost (the deleting destructor is
  // DeletePairedHandlerHost); the handlers are not destroyed with it.
  ~PairedHandlerHost() override;

  GraphicsResource* graphicsResourceRegistry;               // null until the registry is loaded
  int32_t mode = service_phase_data::kMatchPairedHostMode;  // as while a match is set up
  HostModeHandler* primaryHandler = nullptr;
  HostModeHandler* secondaryHandler = nullptr;
  HostModeHandler* activeHandler = nullptr;  // null until the first mode change
};

// Null while absent.
extern PairedHandlerHost* gPairedHandlerHost;

// The maker of the host's primary handler, which the boot installs (the
// system services' display, made on the mode handler's heap). Without one,
// or when it fails, the host makes a plain mode handler there.
using PrimaryHandlerMaker = HostModeHandler* (*)();
void SetPrimaryHandlerMaker(PrimaryHandlerMaker maker);
PrimaryHandlerMaker GetPrimaryHandlerMaker();

// Makes the host on the calling thread's heap and stores it (null when the
// allocation fails); DestroyPairedHandlerHost deletes it and clears the
// global (nothing without a host).
void CreatePairedHandlerHost();
void DestroyPairedHandlerHost();
PairedHandlerHost* DeletePairedHandlerHost(PairedHandlerHost* host, uint32_t flags);

// The mode stored and the primary handler told, made the active one; a
// repeated mode is dropped while the active handler is still at work.
void ApplyHostMode(PairedHandlerHost* host, int32_t mode);
// OnHostNotify on the primary handler, then on the secondary, each when set.
void NotifyBothHandlers(PairedHandlerHost* host);

// 1 when the paired handler host exists, else 0.
uint32_t PairedHostExists();
// 0 without the host; else NotifyBothHandlers, then 1. The word is not read.
uint32_t NotifyPairedHandlers(int32_t value);
// 0 without the host; 1 while it has no active handler; else the active
// handler's IsHandlerReady.
uint32_t IsPairedHostReady();
// The active handler's state: 0 when it has finished (state 5), 1 when it
// has not started (state 0), else 2. Without the host or an active handler
// there is nothing to wait for: 2.
int32_t GetActiveHandlerStatus();

// SetPairedHostMode (mode, valid): ApplyHostMode with the mode; answers 1.
// Nothing without the host (or with valid 0).
uint32_t SetPairedHostMode(int32_t mode, int32_t valid = 1);
// The two-word mode request {mode, valid}; InitModeRequest sets valid 1.
struct ModeRequest {
  int32_t mode;
  int32_t valid;
};
void InitModeRequest(ModeRequest* request, int32_t mode);
// ApplyHostMode with the request's mode; answers 1.
uint32_t SetPairedHostModeFrom(const ModeRequest* request);
