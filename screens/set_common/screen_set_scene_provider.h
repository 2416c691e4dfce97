// The screen sets' side of the record chooser's scene port
// (screens/manager/states/screen_set_scene.h): the player-data flow's
// operations, and each set's scene object from the maker the set gives (set
// A's ScreenSetAEnter2, set B's ScreenSetBEnter2), made in a block of the
// current heap. A set given no maker makes no scene object.
#pragma once

#include "screens/manager/states/screen_set_scene.h"

class ScreenSetSceneProvider final : public ScreenSetScenePort {
 public:
  using Maker = PlayerDataFlow* (*)(void* memory);
  ScreenSetSceneProvider(Maker setA, Maker setB) : setA_(setA), setB_(setB) {}

  ScreenSetScene* Make(bool setB) override;
  void Delete(ScreenSetScene* scene) override;
  int32_t GetProfileChanged(ScreenSetScene* scene) override;
  uint32_t IsFlowIdle(ScreenSetScene* scene) override;
  void StartSaveFlow(ScreenSetScene* scene, int32_t argument) override;
  uint32_t IsSaveFlowFinished(ScreenSetScene* scene) override;
  void StartSelectFlow(ScreenSetScene* scene) override;
  uint32_t IsSelectFlowWaiting(ScreenSetScene* scene) override;
  void ChooseRecord(ScreenSetScene* scene, int32_t player) override;
  uint32_t IsSelectFlowEnded(ScreenSetScene* scene) override;
  void PrepareRecordUse(ScreenSetScene* scene, int32_t player) override;

 private:
  Maker setA_;
  Maker setB_;
};
