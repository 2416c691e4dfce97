#include "screens/set_common/screen_set_scene_provider.h"

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "screens/set_common/player_data_flow.h"

ScreenSetScene* ScreenSetSceneProvider::Make(bool setB) {
  const Maker maker = setB ? setB_ : setA_;
  if (maker == nullptr) return nullptr;
  // Either set's object takes the bytes of the shared flow.
  void* memory = AllocHeapBlock(uint32_t(sizeof(PlayerDataFlow)), kAllocObject);
  return maker(memory);
}

void ScreenSetSceneProvider::Delete(ScreenSetScene* scene) { DeleteHeapObject(scene, 1); }

int32_t ScreenSetSceneProvider::GetProfileChanged(ScreenSetScene* scene) {
  return scene->GetProfileChanged();
}

uint32_t ScreenSetSceneProvider::IsFlowIdle(ScreenSetScene* scene) { return scene->IsFlowIdle(); }

void ScreenSetSceneProvider::StartSaveFlow(ScreenSetScene* scene, int32_t argument) {
  scene->StartSaveFlow(argument);
}

uint32_t ScreenSetSceneProvider::IsSaveFlowFinished(ScreenSetScene* scene) {
  return scene->IsSaveFlowFinished();
}

void ScreenSetSceneProvider::StartSelectFlow(ScreenSetScene* scene) { scene->StartSelectFlow(); }

uint32_t ScreenSetSceneProvider::IsSelectFlowWaiting(ScreenSetScene* scene) {
  return scene->IsSelectFlowWaiting();
}

void ScreenSetSceneProvider::ChooseRecord(ScreenSetScene* scene, int32_t player) {
  scene->ChooseRecord(player);
}

uint32_t ScreenSetSceneProvider::IsSelectFlowEnded(ScreenSetScene* scene) {
  return scene->IsSelectFlowEnded();
}

void ScreenSetSceneProvider::PrepareRecordUse(ScreenSetScene* scene, int32_t player) {
  scene->PrepareRecordUse(player);
}
