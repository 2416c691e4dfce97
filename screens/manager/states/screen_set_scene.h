// The scene object of the two screen sets as the record chooser holds it:
// the screen sets' player-data flow (screens/set_common/player_data_flow.h),
// made by set A's or set B's ConstructSetAPlayerDataFlow / ConstructSetBPlayerDataFlow. The sets
// sit above the game manager, so the chooser makes the object and asks it
// through this port, which the sets' side installs (the boot's screen
// seams; tests install it or a fake). The chooser asks it whether the
// profile changed and whether it may save (GetProfileChanged, IsFlowIdle,
// StartSaveFlow, IsSaveFlowFinished), starts its record selection
// (StartSelectFlow), hands it the chosen record once it waits for one
// (IsSelectFlowWaiting, ChooseRecord, IsSelectFlowEnded) and prepares the
// record's use before it closes (PrepareRecordUse). Until the port is
// installed no scene object is made: the chooser runs as without one.
#pragma once

#include <cstdint>

class PlayerDataFlow;  // the screen sets' object: opaque to the game manager

class ScreenSetScenePort {
 public:
  virtual ~ScreenSetScenePort() = default;

  // Set B's (true) or set A's scene object, made on the current heap; null
  // without the set or when the heap has no room.
  virtual PlayerDataFlow* Make(bool) { return nullptr; }
  // Deletes it, its block back to its heap (null: nothing).
  virtual void Delete(PlayerDataFlow*) {}

  virtual int32_t GetProfileChanged(PlayerDataFlow*) { return 0; }
  virtual uint32_t IsFlowIdle(PlayerDataFlow*) { return 1; }
  virtual void StartSaveFlow(PlayerDataFlow*, int32_t) {}
  virtual uint32_t IsSaveFlowFinished(PlayerDataFlow*) { return 1; }
  virtual void StartSelectFlow(PlayerDataFlow*) {}
  virtual uint32_t IsSelectFlowWaiting(PlayerDataFlow*) { return 0; }
  virtual void ChooseRecord(PlayerDataFlow*, int32_t) {}
  virtual uint32_t IsSelectFlowEnded(PlayerDataFlow*) { return 1; }
  virtual void PrepareRecordUse(PlayerDataFlow*, int32_t) {}
};

// The installed port, or the one with no screen sets.
ScreenSetScenePort& ScreenSetScenes();
// Installs the sets' port (null: back to none).
void SetScreenSetScenePort(ScreenSetScenePort* port);
bool ScreenSetScenePortInstalled();
