// The paired handler host, a boot-created facade object; it holds the
// graphics resource registry in which the screen overlays find their images.
#pragma once

#include <cstdint>

class GraphicsResource;

struct PairedHandlerHost {
  GraphicsResource* graphicsResourceRegistry;  // null until the registry is loaded
  int32_t mode = 0;                            // the host's mode (1 while a match is set up)
  uint32_t modeChanges = 0;                    // notifications of the two handlers so far
};

// Null while absent.
extern PairedHandlerHost* gPairedHandlerHost;

// Makes the host on the calling thread's heap and stores it (null when the
// allocation fails); DestroyPairedHandlerHost deletes it and clears the
// global (nothing without a host).
void CreatePairedHandlerHost();
void DestroyPairedHandlerHost();

// 1 when the paired handler host exists, else 0.
uint32_t PairedHandlerPresent();
// The host's readiness: 0 without the host; 1 when it has no active mode
// handler (this form of the host never has one); else that handler's answer.
uint32_t IsPairedHostReady();
// The host's readiness object's state: 0 when it has finished (state 5), 1
// when it has not started (state 0), else 2. This form of the host has no
// readiness object and answers 2 (nothing to wait for); 2 without the host.
int32_t PairedHostReadinessState();

// SetPairedHostMode (mode, valid): stores the mode on the host and, when it
// differs from the one it had, notifies both handlers (counted here: the
// least form has no handlers). Nothing without the host or with valid 0.
void SetPairedHostMode(int32_t mode, int32_t valid = 1);
// The two-word mode request {mode, 1} and its application.
struct ModeRequest {
  int32_t mode;
  int32_t valid;
};
void InitModeRequest(ModeRequest* request, int32_t mode);
void ApplyModeRequest(const ModeRequest* request);
