/*
 * Keeps an actor's pad state from frame to frame. An update first moves the last frame's values
 * into the history fields, then gets a new pad word and derives presses and stick indices by
 * comparing it with the saved one, so that order must hold. For a computer actor the word is
 * cleared and the controller object stepped afterwards. Setting a word directly derives the same
 * fields but leaves the history alone. The latch and the queries work on whatever the last update
 * or set left behind.
 */
#include "match/pad/task_gpad.h"

#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "engine/records/slot_data.h"
#include "match/actors/actor.h"
#include "match/cmif/cmif_pad.h"
#include "match/cmif/task_cmif.h"
#include "match/pad/direction_bytes.h"
#include "match/pad/pad_sampling.h"
#include "match/pad/stick_geometry.h"
#include "match/pad_data.h"
#include "match/task_tags.h"
#include "online/online_session.h"

namespace {

// No actor counts as not stopped, so a pad without an owner still accepts words through
// SetPadWord.
bool PadRoleStopped(const Actor* actor) {
  if (actor == nullptr) return false;
  const int32_t role = actor->roleCode;
  return role == 4 || role == 5 || role == 6 || role == 10;
}

// Steps 8-10 of the update: edges, stick index, view stick index.
void DerivePadFields(TaskgPAD* pad) {
  const uint16_t held = PadButtons(pad->padWord);
  pad->heldCopy = held;
  // Bits down now and up in the previous word: 0x6 after 0x2 leaves 0x4.
  pad->pressedNow = uint16_t(held & ~PadButtons(pad->previousPadWord));
  const uint32_t g = DecodeEightWayDirection(PadEightWayByte(pad->padWord), pad->minimumDirectionLevel);
  // Directions 1..8 become 0..7; a tilt under the minimum level decodes to 0 and becomes -1.
  pad->stickIndex = g != 0 ? int32_t(g) - 1 : -1;
  pad->viewStickIndex = RotateStickIndexToView(pad, pad->stickIndex);
  // The owner's input code (what an engagement's gauge counts, -1 none,
  // else 0..7) is its stick's eight-way direction: nothing else writes it.
  if (pad->owner != nullptr) pad->owner->inputCode = pad->stickIndex;
}

}  // namespace

TaskgPAD::TaskgPAD(Actor* owner)
    : TaskBase(kTaggPAD),
      FrameHandler(kPadTaskFrameGroup, 1),
      owner(owner),
      minimumDirectionLevel(pad_data::kMinimumDirectionLevel) {
  // Stored as a TaskgPAD pointer; with two bases, it must be cast back from void to that same
  // type.
  payload = static_cast<void*>(this);
}

void TaskgPAD::Run() { GpadUpdate(this); }

void TaskgPAD::Reset() { ResetPadFields(); }

void TaskgPAD::ResetPadFields() {
  Actor* keep = owner;
  previousPadWord = 0;
  padWord = 0;
  // The indices reset to -1 because 0 is a real direction.
  stickIndex = -1;
  viewStickIndex = -1;
  previousStickIndex = -1;
  pressedBefore = 0;
  pressedTwoBefore = 0;
  pressedNow = 0;
  heldCopy = 0;
  latchedButtons = 0;
  latchedDirection = 0;
  latchedAnswer = 0;
  holdCountdown = 0;
  resultA = 0;
  resultB = 0;
  furtherWord = 0;
  owner = keep;
  latchFlag = 0;
  repeatCount = 0;
  controlConfig = 0;
  minimumDirectionLevel = pad_data::kMinimumDirectionLevel;
  commandMark = 0;
  samplingFlags = 0;
}

int32_t TaskgPAD::LatchRepeatQuery() { return PadAnyButtonHeld(this); }
int32_t TaskgPAD::LatchAnswerQuery() { return PadPreviousQuarter(this); }

TaskgPAD* CreateTaskgPAD(Actor* actor) { return NewHeapObject<TaskgPAD>(actor); }

// A task found by the tag search is not stored in the link here.
TaskgPAD* ActorPadTask(Actor* actor) {
  if (actor == nullptr) return nullptr;
  if (auto* pad = static_cast<TaskgPAD*>(actor->taskLinks[kTaskLinkgPAD])) return pad;
  return PayloadOf<TaskgPAD>(&actor->taskRoot, kTaggPAD);
}

uint32_t ActorControlWord(Actor* actor) {
  // The query comes first: a change it makes to the index is seen.
  const int32_t automatic = actor->IsComputerActor();
  const uint32_t index = actor->slotStyle;
  return automatic != 0 ? index | 8 : index;
}

void GpadUpdate(TaskgPAD* pad) {
  Actor* actor = pad->owner;
  // Leaves every field as it was, history included, whereas SetPadWord zeroes the word for a
  // stopped role.
  if (actor == nullptr || PadRoleStopped(actor)) return;
  // Oldest first: each value must be copied before the next line overwrites it.
  pad->pressedTwoBefore = pad->pressedBefore;
  pad->pressedBefore = pad->pressedNow;
  pad->previousPadWord = pad->padWord;
  pad->previousStickIndex = pad->stickIndex;
  const int32_t off = actor->IsComputerActor();
  if (off != 0) {
    pad->padWord = 0;
    pad->controlConfig = 0;
  } else {
    const uint32_t key = ActorControlWord(actor);
    // Read as signed, so a byte of 0xFF is configuration -1.
    pad->controlConfig = int8_t(GetGameStaticsByte(pad_data::kInputConfigStaticsByte + int32_t(key)));
    const GameRootPart* part = FindGameRootPart();
    if (part != nullptr && part->onlineSessionWord != 0) {
      const SlotData* slot = GetRootSlot(ClampSlotTableIndex(actor->rootSlotIndex));
      // The fallback 2 is neither session 0 nor 1, so without a slot the statics byte's
      // configuration stands.
      const uint8_t session = slot != nullptr ? slot->data()[SlotDataLayout::kSlotNumber] : 2;
      if (session == 0 || session == 1)
        pad->controlConfig = FindSessionRecordValue(gOnlineSessionObject, session);
    }
    if (SamplePadInput(&pad->padWord, ActorControlWord(actor), pad->samplingFlags) == 0) return;
  }
  DerivePadFields(pad);
  if (off != 0) {
    auto* controller = static_cast<TaskCMIF*>(actor->taskLinks[kTaskLinkCMIF]);
    // Runs after the derivation from the cleared word, so a word set during this step replaces
    // neutral fields and is compared with the previous word saved above.
    if (controller != nullptr) ControllerObjectStep(controller);
  }
}

// The history does not move, so a second call in a frame finds its presses against the same
// previous word.
void SetPadWord(TaskgPAD* pad, uint32_t value) {
  if (pad == nullptr) return;
  if (PadRoleStopped(pad->owner)) value = 0;
  pad->padWord = value;
  DerivePadFields(pad);
}

void ApplyInterpreterValue(TaskgPAD* pad, uint32_t value) { SetPadWord(pad, value); }

void UpdatePadLatch(TaskgPAD* pad) {
  pad->latchFlag = 0;
  const int32_t r = pad->LatchRepeatQuery();
  pad->repeatCount = r != 0 ? pad->repeatCount + 1 : 0;
  // Tests last frame's input; while it lasts, each call latches again and restarts the countdown.
  const bool latch = pad->pressedBefore != 0 || pad->previousStickIndex != -1 || pad->LatchAnswerQuery() != 0;
  if (latch) {
    pad->latchedButtons = pad->pressedBefore;
    pad->latchedDirection = RotateStickIndexToView(pad, pad->previousStickIndex);
    pad->latchedAnswer = pad->LatchAnswerQuery();
    pad->holdCountdown = pad_data::kLatchHoldFrames;
    return;
  }
  if (pad->holdCountdown != 0) --pad->holdCountdown;
  // Tested again after the decrement, so the call that reaches zero already refreshes. With a
  // count of 16, fifteen quiet calls keep the latch and the sixteenth replaces it; later quiet
  // calls follow the current input.
  if (pad->holdCountdown == 0) {
    pad->latchedButtons = pad->pressedNow;
    pad->latchedDirection = pad->viewStickIndex;
    pad->latchedAnswer = pad->LatchAnswerQuery();
  }
}

int32_t PadConfirmNewlyPressed(const TaskgPAD* pad) {
  return (pad->padWord & 0x40) != 0 && (pad->previousPadWord & 0x40) == 0 ? 1 : 0;
}
int32_t PadAltNewlyPressed(const TaskgPAD* pad) {
  return (pad->padWord & 0x20) != 0 && (pad->previousPadWord & 0x20) == 0 ? 1 : 0;
}
int32_t PadAnyButtonHeld(const TaskgPAD* pad) { return (pad->padWord & 0x8000) != 0 ? 1 : 0; }

namespace {
// Groups directions as 1-2, 3-4, 5-6 and 7-8, with 0 alone for neutral.
uint32_t DirectionPair(uint32_t x) { return (x + 1) / 2; }

int32_t PressedOrTurnedTo(const TaskgPAD* pad, uint32_t bit, uint32_t low, uint32_t high) {
  if ((pad->padWord & bit) != 0 && (pad->previousPadWord & bit) == 0) return 1;
  const uint32_t p = DecodeEightWayByteDirection(&pad->previousPadWord);
  const uint32_t c = DecodeEightWayByteDirection(&pad->padWord);
  // Going from 4 to 5 changes pair and counts for 5-6; going from 5 to 6 does not.
  return DirectionPair(p) != DirectionPair(c) && (c == low || c == high) ? 1 : 0;
}
}  // namespace

int32_t PadUpPressedOrTurned(const TaskgPAD* pad) { return PressedOrTurnedTo(pad, 0x01, 5, 6); }
int32_t PadDownPressedOrTurned(const TaskgPAD* pad) { return PressedOrTurnedTo(pad, 0x04, 1, 2); }

int32_t PadStateChanged(const TaskgPAD* pad) {
  // Compares indices, not direction bytes, so turning or tilting the stick within one sector is no
  // change.
  if (pad->stickIndex != pad->previousStickIndex) return 1;
  return PadButtons(pad->padWord) != PadButtons(pad->previousPadWord) ? 1 : 0;
}

int32_t PadDirectionLevel(const TaskgPAD* pad) {
  return int32_t(DirectionByteLevel(PadEightWayByte(pad->padWord)));
}

int32_t PadDirectionInFirstSector(const TaskgPAD* pad) {
  return DirectionQuarter(PadEightWayByte(pad->padWord)) == 1 ? 1 : 0;
}

// Reads byte 0, the other stick, of the previous word, unlike the two queries above.
int32_t PadPreviousQuarter(const TaskgPAD* pad) {
  return int32_t(DirectionQuarter(PadQuarterByte(pad->previousPadWord)));
}
