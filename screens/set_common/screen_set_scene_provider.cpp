/*
 * Makes and deletes the player-data flow object for either screen set and passes the record
 * chooser's calls straight on to it. The set matters only in Make, which picks the constructor;
 * afterwards both sets' objects are driven through the same PlayerDataFlow methods. The forwarding
 * calls need a non-null scene, so a caller must test what Make returns.
 */
#include "screens/set_common/screen_set_scene_provider.h"

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "screens/set_common/player_data_flow.h"

PlayerDataFlow* ScreenSetSceneProvider::Make(bool setB) {
  const Maker maker = setB ? setB_ : setA_;
  // Tested before the allocation, so a set without a maker costs no heap block.
  if (maker == nullptr) return nullptr;
  // Either set's object takes the bytes of the shared flow.
  void* memory = AllocHeapBlock(uint32_t(sizeof(PlayerDataFlow)), kAllocObject);
  // The maker builds the object inside this block, which Delete later receives as the scene.
  return maker(memory);
}

void ScreenSetSceneProvider::Delete(PlayerDataFlow* scene) { DeleteHeapObject(scene, 1); }

int32_t ScreenSetSceneProvider::GetProfileChanged(PlayerDataFlow* scene) {
  return scene->GetProfileChanged();
}

uint32_t ScreenSetSceneProvider::IsFlowIdle(PlayerDataFlow* scene) { return scene->IsFlowIdle(); }

void ScreenSetSceneProvider::StartSaveFlow(PlayerDataFlow* scene, int32_t argument) {
  scene->StartSaveFlow(argument);
}

uint32_t ScreenSetSceneProvider::IsSaveFlowFinished(PlayerDataFlow* scene) {
  return scene->IsSaveFlowFinished();
}

void ScreenSetSceneProvider::StartSelectFlow(PlayerDataFlow* scene) { scene->StartSelectFlow(); }

uint32_t ScreenSetSceneProvider::IsSelectFlowWaiting(PlayerDataFlow* scene) {
  return scene->IsSelectFlowWaiting();
}

void ScreenSetSceneProvider::ChooseRecord(PlayerDataFlow* scene, int32_t player) {
  scene->ChooseRecord(player);
}

uint32_t ScreenSetSceneProvider::IsSelectFlowEnded(PlayerDataFlow* scene) {
  return scene->IsSelectFlowEnded();
}

void ScreenSetSceneProvider::PrepareRecordUse(PlayerDataFlow* scene, int32_t player) {
  scene->PrepareRecordUse(player);
}
