/*
 * Answers the flow steps' controller queries as 0 or 1 by testing a registry entry's pressed mask
 * against one logical input. The registry queries differ only in that input; a missing entry
 * travels on as null and reads as not pressed.
 */
#include "match/flow/flow_step_support.h"

#include "engine/foundation/button_state.h"
#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "match/flow/flow_data.h"

uint32_t NetworkMatchWord() { return gGameRoot != nullptr ? GetGameRootPart()->onlineSessionWord : 0; }

uint32_t PadPressedQuery(const ButtonState* entry, LogicalInputCode input) {
  return entry != nullptr && (entry->PressedMask() & InputMask(input)) != 0 ? 1u : 0u;
}

namespace {
const ButtonState* FlowRegistryEntry(int32_t index) {
  // A negative index names no controller.
  if (index < 0 || gIndexedRegistry == nullptr) return nullptr;
  // The sign had to be tested first: the cast would turn -1 into 4294967295.
  return GetRegistryEntry(uint32_t(index));
}
}  // namespace

uint32_t RegistryPressQuery(int32_t index) {
  return PadPressedQuery(FlowRegistryEntry(index), kFlowPressQueryInput);
}
uint32_t RegistrySkipQuery(int32_t index) {
  return PadPressedQuery(FlowRegistryEntry(index), kFlowSkipQueryInput);
}
uint32_t RegistryEndQuery(int32_t index) {
  return PadPressedQuery(FlowRegistryEntry(index), kFlowEndQueryInput);
}
