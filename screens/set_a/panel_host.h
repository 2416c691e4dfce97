// The panel host of screen set A (`ScreenSetAPanelHost`): itself a panel,
// it holds the one panel shown at a time and, when that panel has named its
// successor and finished, deletes it and builds the panel of the requested
// PanelKind in its own heap (`CreateScreenSetAPanel`, the screens'
// `ScreenSetAPanelHost::CreateScreenSetAPanel`). Kind 26 is the game manager's record chooser
// (`PlayerRecordChooser`), kept beside the panel slot until it finishes; then the
// main menu (kind 1) follows. A kind of 27 or more (or a failed
// allocation) ends the host: it moves on itself, which the scene sees.
#pragma once

#include <cstdint>

#include "screens/set_a/panel_base.h"

class PlayerRecordChooser;

class ScreenSetAPanelHost final : public ScreenSetAPanel {
 public:
  // ConstructScreenSetAPanelHost: the base from the request, then the first
  // panel (kind 0) in the host's heap; the host is live at once.
  explicit ScreenSetAPanelHost(const PanelRequest* request);
  // DestroyScreenSetAPanelHost: a panel or chooser still held is deleted
  // too, so that no handler of it is left running.
  ~ScreenSetAPanelHost() override;
  void UpdateLive() override { CreateScreenSetAPanel(this); }

  static void CreateScreenSetAPanel(ScreenSetAPanelHost* host);

  ScreenSetAPanel* currentPanel = nullptr;
  PlayerRecordChooser* transitionObject = nullptr;
};

ScreenSetAPanelHost* ConstructScreenSetAPanelHost(void* memory, const PanelRequest* request);
ScreenSetAPanelHost* DestroyScreenSetAPanelHost(ScreenSetAPanelHost* host, uint32_t flags);
inline void CreateScreenSetAPanel(ScreenSetAPanelHost* host) {
  ScreenSetAPanelHost::CreateScreenSetAPanel(host);
}

// The panel of kind 0..25 built from the request on the current heap (null
// for another kind or when the allocation fails).
ScreenSetAPanel* NewScreenSetAPanel(int32_t kind, const PanelRequest* request);
