// The screen sets' side of the record chooser's scene port
// (screens/manager/states/screen_set_scene.h): the player-data flow's
// operations, and each set's scene object from the maker the set gives (set
// A's ConstructSetAPlayerDataFlow, set B's ConstructSetBPlayerDataFlow), made in a block of the
// current heap. A set given no maker makes no scene object.
#pragma once

#include "screens/manager/states/screen_set_scene.h"

class ScreenSetSceneProvider final : public ScreenSetScenePort {
 public:
  using Maker = PlayerDataFlow* (*)(void* memory);
  ScreenSetSceneProvider(Maker setA, Maker setB) : setA_(setA), setB_(setB) {}

  PlayerDataFlow* Make(bool setB) override;
  void Delete(PlayerDataFlow* scene) override;
  int32_t GetProfileChanged(PlayerDataFlow* scene) override;
  uint32_t IsFlowIdle(PlayerDataFlow* scene) override;
  void StartSaveFlow(PlayerDataFlow* scene, int32_t argument) override;
  uint32_t IsSaveFlowFinished(PlayerDataFlow* scene) override;
  void StartSelectFlow(PlayerDataFlow* scene) override;
  uint32_t IsSelectFlowWaiting(PlayerDataFlow* scene) override;
  void ChooseRecord(PlayerDataFlow* scene, int32_t player) override;
  uint32_t IsSelectFlowEnded(PlayerDataFlow* scene) override;
  void PrepareRecordUse(PlayerDataFlow* scene, int32_t player) override;

 private:
  Maker setA_;
  Maker setB_;
};
