/*
 * Builds the nine state kinds through two factories that differ in the predecessor they pass: none
 * for a fresh state, the current state for a hand-over. Both use one function that selects the
 * last heap for the allocation and then puts the caller's selection back.
 */
#include "match/navigation/ynav_state.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"

namespace {

template <typename T>
YNavState* MakeState(YNavNavigator* navigator, const YNavState* predecessor) {
  return NewHeapObject<T>(navigator, predecessor);
}

YNavState* MakeStateOfKind(int32_t kind, YNavNavigator* navigator, const YNavState* predecessor) {
  // The kinds compare unsigned: negative kinds are refused with the rest.
  if (uint32_t(kind) >= uint32_t(kYNavStateKinds)) return nullptr;
  const uint32_t saved = GetThreadHeap();
  SetThreadHeap(LastHeapIndex());
  YNavState* state = nullptr;
  switch (kind) {
    case 0:
      state = MakeState<YNavStandState>(navigator, predecessor);
      break;
    case 1:
      state = MakeState<YNavStartState>(navigator, predecessor);
      break;
    case 2:
      state = MakeState<YNavWalkState>(navigator, predecessor);
      break;
    case 3:
      state = MakeState<YNavStopState>(navigator, predecessor);
      break;
    case 4:
      state = MakeState<YNavCommandState>(navigator, predecessor);
      break;
    case 5:
      state = MakeState<YNavHoldState>(navigator, predecessor);
      break;
    case 6:
      state = MakeState<YNavLocomotionState>(navigator, predecessor);
      break;
    case 7:
      state = MakeState<YNavCancelState>(navigator, predecessor);
      break;
    // The range check leaves only kind 8 to arrive here; raising kYNavStateKinds without adding a
    // case would send the new kind here as well.
    default:
      state = MakeState<YNavPadReactionState>(navigator, predecessor);
      break;
  }
  SetThreadHeap(saved);
  return state;
}

}  // namespace

YNavState* CreateYNavState(int32_t kind, YNavNavigator* navigator) {
  return MakeStateOfKind(kind, navigator, nullptr);
}

YNavState* CreateNextYNavState(int32_t kind, YNavState* current) {
  if (current == nullptr) return nullptr;
  // The current state is only read here and stays allocated; the navigator deletes it once the new
  // state has been returned.
  return MakeStateOfKind(kind, current->navigator, current);
}

YNavState* DeleteYNavState(YNavState* state, uint32_t flags) { return DeleteHeapObject(state, flags); }
