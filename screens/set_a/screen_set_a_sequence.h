// Screen set A's top-level sequence (`ScreenSetAScene`, id 12), the front end
// of game mode 2: the game manager's mode switch builds it with successor
// route 0, screen set B with route 1. Once a frame ScreenSetAFlowDispatch
// runs one routine of its fifteen states: it loads the set's 2D scene into
// display slot 8, creates the set's global objects (the presented-actor
// block, the game state, the model view, the companion, the controller),
// runs the panels in a panel host until they are done, saves the player's
// data when a profile changed, plays the closing overlay, tears the objects
// down and finally deletes itself and creates the sequence that follows.
#pragma once

#include <cstdint>

#include "engine/core/sequence.h"
#include "screens/set_common/player_data_flow.h"

class ScreenSetAPanelHost;

class ScreenSetAScene final : public Sequence {
 public:
  // ScreenSetAEnter = ScreenSetAEnter (scene, entryFlag,
  // playerIndex, successorRoute).
  ScreenSetAScene(int32_t entryFlag, int32_t playerIndex, int32_t successorRoute);
  // DestroyScreenSetAScene: the flow and the sequence base (not the host).
  ~ScreenSetAScene() override;
  // ScreenSetAFlowDispatch.
  void OnFrameStart() override;

  // The scene's states (`state`), one routine each; the log names them by
  // their number.
  enum State : int32_t {
    kNotStarted = 0,
    kAwaitHmclRoot = 1,   // the menus' root the scene made comes up
    kLoadScene = 2,       // the set's 2D scene into its display slot
    kSetUpActor = 3,      // the presented actor and the game state
    kAwaitGameState = 4,  // then the model view, companion, controller
    kLinkModelView = 5,
    kPrepareController = 6,  // the controller, the camera and the display
    kCreatePanelHost = 7,
    kRunPanels = 8,  // until the panels end: save or close
    kAwaitOverlayClose = 9,
    kAwaitSave = 10,       // the changed profile's save
    kEndDisplay = 11,      // the shared display ending
    kReleaseObjects = 12,  // where the shared display ending leads
    kAwaitCompanionClose = 14,
    kStartSuccessor = 15,  // the next sequence
  };
  int32_t state = kNotStarted;
  int32_t frameCount = 0;
  ScreenSetAPanelHost* panelHost = nullptr;
  int32_t entryFlag;
  int32_t playerIndex;
  int32_t successorRoute;
  int32_t ownerWord = -1;
  int32_t auxWord = 0;
  PlayerDataFlow dataFlow;
  int32_t heapCategory = 47;
  int32_t loggedState = -1;  // the last state the debug log named
};

// Constructs the scene in the given memory (it becomes the current sequence).
void ScreenSetAEnter(void* object, int32_t entryFlag, int32_t playerIndex, int32_t successorRoute);
void ScreenSetAFlowDispatch(ScreenSetAScene* scene);
ScreenSetAScene* DestroyScreenSetAScene(ScreenSetAScene* scene, uint32_t flags);
// Deletes the set's global objects but the companion: the model view, the
// presented-actor block, the game state and the controller (each global
// null after).
void DeleteScreenSetAGlobals();
// The record chooser's flow object of screen set A (a player-data flow) in
// the memory given.
PlayerDataFlow* ConstructSetAPlayerDataFlow(void* memory);
