/*
 * Tracks a current and a settled state id for each object and turns a requested change into calls
 * of its virtual hooks. ChangeTaskState moves only the current id; the settled one catches up in
 * ChangeTaskStateAndSettle or in the state machine's frame run. The state machine and the mode
 * panel also create and destroy one global table each, while the target set only records which
 * caption to show.
 */
#include "flow/manager/states/hmcl_state_base.h"

#include "engine/core/heap_object.h"
#include "flow/manager/states/hmcl_data.h"
#include "ui/object2d/object2d_services.h"

namespace {

// The constructor makes the table the global; without room the machine
// runs without its table.
template <typename Table>
void CreateMachineResource(Table*& slot, const char* fileName) {
  // A table already in place is kept and not loaded again.
  if (slot != nullptr) return;
  if (Table* table = NewHeapObject<Table>()) LoadHmclMachineResource(table, fileName);
}

template <typename Table>
void DestroyMachineResource(Table*& slot) {
  if (slot != nullptr) DeleteHeapObject(slot, 1);
  // Cleared after the delete so that a later construction creates a new table instead of finding a
  // stale pointer.
  slot = nullptr;
}

}  // namespace

HmclStateBase::HmclStateBase(HandlerGroup frameGroup, HandlerGroup jobGroup)
    : ManagerFramePart(frameGroup), ManagerJobPart(jobGroup) {}

HmclStateBase::~HmclStateBase() = default;

void HmclStateBase::EnterState(int32_t) { ++entries; }

void HmclStateBase::ChangeNotice(int32_t flag) {
  ++notices;
  lastNotice = flag;
}

void HmclStateBase::VisitTransition() { ++visits; }

void HmclStateBase::Activity(int32_t show) { shown = show != 0 ? 1 : 0; }

uint32_t HmclStateBase::Available() { return 0; }

int32_t HmclStateBase::CurrentStateId() { return currentState; }

// With settled 3, current 3 and phase 0, asking for 5 sets current to 5 and gives notice 0; asking
// for 3 again gives notice 1 and returns current to 3. Asking for the id that is already current
// does nothing.
void ChangeTaskState(HmclStateBase* object, int32_t newState) {
  if (object == nullptr) return;
  if (object->settledState == newState) {
    // The notice goes out before the id moves, so the hook still sees the state being left.
    if (object->currentState != newState) object->ChangeNotice(1);
    object->currentState = newState;
  } else if (object->currentState == newState) {
    return;
  } else if (object->settledState == 0) {
    // Settled 0 counts as nothing settled yet. Here the id moves first, so both hooks see the new
    // state.
    object->currentState = newState;
    object->EnterState(newState);
    object->ChangeNotice(1);
  } else {
    // EnterState runs here only during a transition, and before the id moves; the notice follows
    // the move.
    if (object->phase != 0) object->EnterState(newState);
    object->currentState = newState;
    object->ChangeNotice(0);
  }
}

void ChangeTaskStateAndSettle(HmclStateBase* object, int32_t newState) {
  if (object == nullptr) return;
  ChangeTaskState(object, newState);
  // With the two ids equal, asking for the same state again gives no notice.
  object->settledState = object->currentState;
}

HmclStateMachine::HmclStateMachine(HandlerGroup frameGroup, HandlerGroup jobGroup)
    : HmclStateBase(frameGroup, jobGroup) {
  // Both ids are still 0, so the machine counts as settled and the request is accepted.
  ArmHmclStateChange(this, 1);
  CreateMachineResource(gHmclStateTable, hmcl_data::kStateTableName);
}

HmclStateMachine::~HmclStateMachine() { DestroyMachineResource(gHmclStateTable); }

void HmclStateMachine::FrameRun() {
  const int32_t s = currentState;
  VisitTransition();
  // Both ids take the value read before the visit, so each frame run ends settled: settled 3 and
  // current 5 become 5 and 5.
  settledState = s;
  currentState = s;
}

void ArmHmclStateChange(HmclStateMachine* machine, int32_t argument) {
  // While a change is under way the request is refused, leaving the argument and both phases
  // untouched.
  if (machine == nullptr || machine->settledState != machine->currentState) return;
  machine->requestArgument = argument;
  machine->requestPending = 0;
  machine->phase = 0;
  machine->secondaryPhase = 0;
}

int32_t GetHmclTransitionKind(const HmclStateMachine* machine) {
  if (machine == nullptr) return 0;
  if (machine->secondaryPhase == 1 || machine->phase == 1) return 1;
  if (machine->secondaryPhase == 2 || machine->phase == 2) return 2;
  return 0;
}

HmclModePanel::HmclModePanel(HandlerGroup frameGroup, HandlerGroup jobGroup)
    : HmclStateBase(frameGroup, jobGroup) {
  CreateMachineResource(gHmclModeTable, hmcl_data::kModeTableName);
}

HmclModePanel::~HmclModePanel() { DestroyMachineResource(gHmclModeTable); }

void HmclModePanel::FrameRun() {
  // A closing or opening panel has finished by its next frame run.
  if (phase != 0) phase = 0;
}

void HmclModePanel::Activity(int32_t show) {
  const int32_t wanted = show != 0 ? 1 : 0;
  if (wanted == shown) return;  // already shown or hidden: no transition
  shown = wanted;
  // The flag is stored even when the panel is unavailable, but no phase starts. Repeating the
  // request later returns early above, so it does not start the skipped transition.
  if (Available() != 0) phase = wanted != 0 ? 1 : 2;
}

uint32_t HmclModePanel::Available() { return availableWord; }

HmclTargetSet::HmclTargetSet(HandlerGroup frameGroup, HandlerGroup jobGroup)
    : HmclStateBase(frameGroup, jobGroup) {}

HmclTargetSet::~HmclTargetSet() = default;

void SetTargetTextById(HmclTargetSet* set, int32_t textId, int32_t immediate) {
  if (set == nullptr) return;
  set->targetTextId = textId;
  set->targetText = LookupText(textId);
  set->immediate = immediate;
  set->hidden = 0;
}

void SetTargetText(HmclTargetSet* set, const char* text, int32_t immediate) {
  if (set == nullptr) return;
  set->targetTextId = -1;
  // Only the pointer is kept, so the caller's text must outlive its use here. The id -1 marks a
  // caption given directly rather than looked up.
  set->targetText = text;
  set->immediate = immediate;
  set->hidden = 0;
}

void HideTargetText(HmclTargetSet* set, int32_t immediate) {
  if (set == nullptr) return;
  // The id and text stay in place; only the flag hides them.
  set->hidden = 1;
  set->immediate = immediate;
}

// Clears the caption and its hidden flag but leaves `immediate` as it was.
void ResetTargetSet(HmclTargetSet* set) {
  if (set == nullptr) return;
  set->targetTextId = 0;
  set->targetText = nullptr;
  set->hidden = 0;
  ++set->resets;
}
