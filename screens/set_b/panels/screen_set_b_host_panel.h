// The host panel of screen set B (`ScreenSetBHostPanel`): itself a panel,
// it holds the one panel shown at a time (`child`) and, when that panel has
// finished, builds the panel its hand-over descriptor names through the
// panel factory (`BuildPanel`, kinds 0..40). Kind 1 is not a panel but the
// game manager's record chooser (`PlayerRecordChooser`), an interlude that
// runs by itself and, when it ends, names the panel to return to by its
// return code (`outcome`: 4 kind 0, 5 kind 2, 6 kind 16, 7 kind 27). When a
// finished child names no buildable kind the chain has ended and the host
// finishes itself, with the last child's result.
#pragma once

#include <cstdint>

#include "screens/set_b/panels/screen_set_b_panel.h"

class PlayerRecordChooser;

class ScreenSetBHostPanel final : public ScreenSetBPanel {
 public:
  // ScreenSetBHostPanelInit (host, desc): the base, then the first child
  // (desc childKind) on the descriptor's heap; the host is live at once.
  explicit ScreenSetBHostPanel(const PanelDesc* desc);
  // ScreenSetBHostPanelDestroy: the catalogue, and a child or interlude
  // still held, deleted (none of their handlers is left running).
  ~ScreenSetBHostPanel() override;
  void LiveStep() override;  // HostPanelStep

  ScreenSetBPanel* child = nullptr;
  PlayerRecordChooser* interlude = nullptr;
};

void HostPanelStep(ScreenSetBHostPanel* host);
void HostClearPendingRequest(ScreenSetBHostPanel* host);
uint32_t HostFadeWord(const ScreenSetBHostPanel* host);

// The factory's makers by kind: a panel class's constructor on the current
// heap (null when the allocation fails). Kinds whose class is not there
// build nothing.
using SetBPanelMaker = ScreenSetBPanel* (*)(const PanelDesc* desc);
extern SetBPanelMaker gSetBPanelMakers[set_b_data::kPanelKinds];

// BuildPanel (owner, ownerDesc, childDesc): the child named by childDesc
// kind, on the heap ownerDesc names; kind 1 makes the interlude with the
// return code of ownerDesc's kind (16: 6, 27: 7, 2: 5, else 4). A kind
// outside 0..40 builds nothing and leaves the owner's child as it was.
void BuildPanel(ScreenSetBHostPanel* owner, const PanelDesc* ownerDesc, const PanelDesc* childDesc);
// The interlude's return code for the kind that asked for it.
int32_t InterludeReturnCode(int32_t askingKind);
