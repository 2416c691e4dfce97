// The paired handler host, a boot-created facade object; it holds the
// graphics resource registry in which the screen overlays find their images.
#pragma once

#include <cstdint>

class GraphicsResource;

struct PairedHandlerHost {
  GraphicsResource* graphicsResourceRegistry;  // null until the registry is loaded
};

// Null while absent.
extern PairedHandlerHost* gPairedHandlerHost;

// 1 when the paired handler host exists, else 0.
uint32_t PairedHandlerPresent();
// The host's readiness: 0 without the host; 1 when it has no active mode
// handler (this form of the host never has one); else that handler's answer.
uint32_t IsPairedHostReady();
