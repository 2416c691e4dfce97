// The first panel of screen set A (`PlayerSelectPanel`, PanelKind 0): the
// host builds it first. It starts the select flow of its own player-data
// flow, opens once the flow waits for a choice, then by the set's route
// loads the chosen player's saved data or takes the player's record as it
// is (or, entered from set B, loads the copy), waits for the game state and
// moves on to the main menu. While it is shown the information host's
// figures are off.
#pragma once

#include <cstdint>

#include "screens/set_a/panel_base.h"

class PlayerSelectPanel final : public ScreenSetAPanel {
 public:
  explicit PlayerSelectPanel(const PanelRequest* request);
  ~PlayerSelectPanel() override;  // DestroyPlayerSelectPanel

  void OpenStep() override;     // PollFlowMemberAndDraw
  void Redraw() override;       // the panel's opening once the flow waits
  void FadeInDone() override;   // StartPlayerSelectPanel
  void UpdateLive() override;   // UpdatePlayerSelectPanel
  void MoveForward() override;  // GoToPanelSlotMenu

  // The panel's stages once live: the flow not started, started, the
  // record being prepared, the select flow running, the sign-in flow running.
  enum Stage : int32_t { kOpening = 0, kStartFlow = 1, kPrepareRecord = 2, kSelectFlow = 3, kSignIn = 4 };
  int32_t stage = kOpening;
};

void StartPlayerSelectFlow(PlayerSelectPanel* panel);
