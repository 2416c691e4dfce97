// The first panel of screen set A (`ScreenSetAPanelKind0`, PanelKind 0): the
// host builds it first. It starts the select flow of its own player-data
// flow, opens once the flow waits for a choice, then by the set's route
// loads the chosen player's saved data or takes the player's record as it
// is (or, entered from set B, loads the copy), waits for the game state and
// moves on to the main menu. While it is shown the information host's
// figures are off.
#pragma once

#include <cstdint>

#include "screens/set_a/panel_base.h"

class ScreenSetAPanelKind0 final : public ScreenSetAPanel {
 public:
  explicit ScreenSetAPanelKind0(const PanelRequest* request);
  ~ScreenSetAPanelKind0() override;  // DestroyScreenSetAPanelKind0

  void OpenStep() override;     // PollFlowMemberAndDraw
  void Redraw() override;       // the panel's opening once the flow waits
  void FadeInDone() override;   // StartKind0Panel
  void UpdateLive() override;   // UpdateKind0Panel
  void MoveForward() override;  // GoToPanelKind1

  int32_t stage = 0;
};

void StartKind0Flow(ScreenSetAPanelKind0* panel);
