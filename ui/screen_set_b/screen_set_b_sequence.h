// Screen set B's top-level sequence (`ScreenSetBSequence`, id 13), the front
// end of game mode 5, in which the player edits one of the seven player
// records. The game manager's mode switch builds it with the player index,
// an exit route (0..4: the sequence that follows) and a variant (0..3: the
// first screen). Once a frame ScreenSetBFlowDispatch runs the step its
// command code names (1..15): it loads the set's 2D scene into display
// slot 9, creates the motion objects and the game state, the scene
// singletons (motion cue, overlay root, controller), runs the host panel
// until it has finished, closes the overlay, tears everything down on the
// fourth frame of each teardown step, and finally deletes itself and
// creates the sequence that follows.
#pragma once

#include <cstdint>

#include "engine/core/sequence.h"
#include "ui/screen_set_common/player_data_flow.h"

class ScreenSetBHostPanel;

// The flow host every set-B panel and the sequence embed: the shared
// player-data flow, with set B's own tables (it adds no fields).
class ScreenSetBFlowHost : public PlayerDataFlow {
 public:
  // ScreenSetBFlowHostInit.
  ScreenSetBFlowHost();
  // ScreenSetBFlowHostDestroy.
  ~ScreenSetBFlowHost() override;
};

class ScreenSetBSequence final : public Sequence {
 public:
  // ScreenSetBEnter (seq, playerIndex, exitRoute, variant).
  ScreenSetBSequence(int32_t playerIndex, int32_t exitRoute, int32_t variant);
  // The flow host and the sequence base (the host panel is deleted by
  // step 12, or here when the sequence goes earlier).
  ~ScreenSetBSequence() override;
  // ScreenSetBFlowDispatch.
  void OnFrameStart() override;

  int32_t commandCode = 0;
  int32_t frameCounter = 0;
  ScreenSetBHostPanel* hostPanel = nullptr;
  int32_t playerIndex;
  int32_t exitRoute;
  int32_t variant;
  int32_t rootObject = -1;
  ScreenSetBFlowHost flowHost;
  int32_t heapIndex;
};

// Constructs the sequence in the given memory (it becomes the current
// sequence); answers it.
ScreenSetBSequence* ScreenSetBEnter(void* object, int32_t playerIndex, int32_t exitRoute, int32_t variant);
ScreenSetBSequence* ScreenSetBSequenceDelete(ScreenSetBSequence* seq, uint32_t flags);
void ScreenSetBFlowDispatch(ScreenSetBSequence* seq);
ScreenSetBFlowHost* ScreenSetBFlowHostDelete(ScreenSetBFlowHost* host, uint32_t flags);
// The record chooser's flow object of set B (a set-B flow host) in the
// memory given.
PlayerDataFlow* ScreenSetBEnter2(void* memory);
