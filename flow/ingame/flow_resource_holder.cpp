#include "flow/ingame/flow_resource_holder.h"

#include <algorithm>

#include "flow/ingame/in_game_flow_task.h"
#include "flow/screens/flow_scene_object.h"

FlowResourceHolder* FlowResourceHolderGlobal = nullptr;

FlowResourceHolder::FlowResourceHolder() { FlowListReset(this); }

void FlowListReset(FlowResourceHolder* holder) {
  holder->inGameFlow = nullptr;
  holder->furtherWord = 0;
  holder->loadMask = 0;
  std::fill(std::begin(holder->mainPacks), std::end(holder->mainPacks), nullptr);
  std::fill(std::begin(holder->furtherPacks), std::end(holder->furtherPacks), nullptr);
  std::fill(std::begin(holder->scenes), std::end(holder->scenes), nullptr);
  std::fill(std::begin(holder->displaySets), std::end(holder->displaySets), nullptr);
  std::fill(std::begin(holder->firstKindObjects), std::end(holder->firstKindObjects), nullptr);
  std::fill(std::begin(holder->secondKindObjects), std::end(holder->secondKindObjects), nullptr);
  std::fill(std::begin(holder->furtherObjects), std::end(holder->furtherObjects), nullptr);
}

void* GetDisplaySetEntry(FlowResourceHolder* holder, int32_t i) {
  if (i < 0 || i >= kHolderDisplaySets || holder->displaySets[i] == nullptr) return nullptr;
  return holder->displaySets[i]->parts[i];
}

FlowSceneObject* CreateSceneObjectFromHolder(FlowResourceHolder* holder, int32_t i, int32_t id) {
  // Only loaded scenes build objects.
  if (holder == nullptr || i < 0 || i >= kHolderScenes || holder->scenes[i] == nullptr) return nullptr;
  return CreateFlowSceneObject(holder->scenes[i], id);
}

FlowAnnouncer* HolderAnnouncer() {
  const FlowResourceHolder* holder = FlowResourceHolderGlobal;
  if (holder == nullptr || holder->inGameFlow == nullptr) return nullptr;
  return holder->inGameFlow->announcer;
}

FlowStatusBanner* HolderStatusBanner() {
  const FlowResourceHolder* holder = FlowResourceHolderGlobal;
  if (holder == nullptr || holder->inGameFlow == nullptr) return nullptr;
  return holder->inGameFlow->statusBanner;
}
