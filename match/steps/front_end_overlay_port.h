// The front end's overlay (its full-screen 2D animation) as the match
// reaches it: the match-flow steps and the scene's unload phase finish,
// start and ask it. The overlay belongs to the game manager above the match,
// whose side installs this port (the boot's screen seams; tests install it or
// a fake). Every call acts on the overlay singleton and does nothing while
// there is none; until the port is installed there is none.
#pragma once

#include <cstdint>

class FrontEndOverlayPort {
 public:
  virtual ~FrontEndOverlayPort() = default;
  // `FinishOverlay`: the outro, or drawing off.
  virtual void FinishOverlay() {}
  // `StartOverlay`: the kind's intro, its frame handler moved to jobGroup.
  virtual void StartOverlay(int32_t, int32_t) {}
  // 0 without the overlay.
  virtual uint32_t IsOverlayActive() { return 0; }
  virtual uint32_t IsOverlayEnded() { return 1; }
};

// The installed port, or the one with no overlay.
FrontEndOverlayPort& FrontEndOverlay();
// Installs the overlay's port (null: back to no overlay).
void SetFrontEndOverlayPort(FrontEndOverlayPort* port);
bool FrontEndOverlayPortInstalled();
