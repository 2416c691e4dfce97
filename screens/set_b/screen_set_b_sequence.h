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
#include "screens/set_common/player_data_flow.h"

class ScreenSetBHostPanel;

// The flow host every set-B panel and the sequence embed: the shared
// player-data flow, with set B's own tables (it adds no fields).
class ScreenSetBFlowHost : public PlayerDataFlow {
 public:
  // ScreenSetBFlowHostInit.
  ScreenSetBFlowHost();
  // ScreenSetBFlowHostDestroy.
  ~ScreenSetBFlowHost() override;

  // The operations the panels' start-up steps call (the panels' `blocker`),
  // on the shared flow's slots of the same table order: the record choice
  // started, its wait for the player's answer, the player's record present,
  // then the record chosen (A) or prepared for use (B), and the busy query.
  uint32_t StartPlayerFlowB(int32_t player) { return PrepareRecordUse(player); }
  uint32_t IsBusy() { return IsFlowBusy(); }
  uint32_t PlayerTest(int32_t) { return IsControllerRecordPresent(); }
  uint32_t StartFlow() { return StartSelectFlow(); }
  uint32_t FlowFinished() { return IsSelectFlowWaiting(); }
  uint32_t StartPlayerFlowA(int32_t player) { return ChooseRecord(player); }
  uint32_t BlockerStart() { return StartFlow(); }
  uint32_t BlockerFinished() { return FlowFinished(); }
  uint32_t BlockerCheck(int32_t argument) { return PlayerTest(argument); }
  uint32_t BlockerProceed(int32_t argument) { return StartPlayerFlowA(argument); }
  uint32_t BlockerFallback(int32_t argument) { return StartPlayerFlowB(argument); }
  uint32_t BlockerIsBlocking() { return IsBusy(); }
  // After a completed purchase: the player's data are marked for saving.
  void BlockerAfterPurchase() { NotePlayerDataChanged(); }
  // The entry panel leaves the set with the inventory changed: the save
  // flow starts (the operation screen set A's end starts with 0), so a
  // purchase or sale is written before anything else can end the game.
  uint32_t BlockerNotifyExit(int32_t argument) { return StartSaveFlow(argument); }
};

// The start-up steps' proceed-or-fallback choice (the flow finished):
// the record chosen when the player's record is present, else prepared.
void ContinuePlayerFlow(ScreenSetBFlowHost* host, int32_t argument);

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
  int32_t loggedCommand = -1;  // the last command the debug log named
};

// Constructs the sequence in the given memory (it becomes the current
// sequence); answers it.
ScreenSetBSequence* ScreenSetBEnter(void* object, int32_t playerIndex, int32_t exitRoute, int32_t variant);
ScreenSetBSequence* ScreenSetBSequenceDelete(ScreenSetBSequence* seq, uint32_t flags);
void ScreenSetBFlowDispatch(ScreenSetBSequence* seq);
ScreenSetBFlowHost* ScreenSetBFlowHostDelete(ScreenSetBFlowHost* host, uint32_t flags);
// The record chooser's flow object of set B (a set-B flow host) in the
// memory given.
PlayerDataFlow* ConstructSetBPlayerDataFlow(void* memory);
