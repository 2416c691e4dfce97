// The top-level sequence of the front-end flow (id 4). It becomes current
// when constructed. The sequences of match control (ids 10, 11 and 22) are
// in screens/match_control/ (match_session.h, modesetup/online_sequences.h).
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/heap_object.h"
#include "engine/core/sequence.h"
#include "screens/float_param.h"
#include "screens/manager/system_flow_controller.h"

// A pick of the player record the next screens work on: mode 0 none, 1 the
// first free record, 2 the first record in use, 3 the hint if usable, 4 the
// set-B variant; index -1 while not resolved.
struct PlayerPick {
  int32_t mode = 0;
  int32_t playerIndex = -1;
};

// The front end's system and top-menu sequence (id 4): the system flows of
// its embedded controller, up to eight owned menu objects and a 27-step
// machine, one step per frame (screens/manager/front_end_sequence.h).
// The front end's controller: the operation its records step begins
// (ServiceRequestBegin) is the save of the game data, flow 2 through the
// request hub. The step runs only for records a match or a screen changed,
// so the flow asks no question first. A flow already running is left
// alone; its own end settles the controller.
class FrontEndFlowController final : public SystemFlowController {
 public:
  void ServiceOperation6(uint32_t argument) override;
  void BeginRecordsOperation() override;
};

class FrontEndSequence final : public Sequence {
 public:
  // ConstructFrontEndSequence (entryKind, entryArg).
  FrontEndSequence(int32_t entryKind, int32_t entryArg);
  // DestroyFrontEndSequence.
  ~FrontEndSequence() override;
  // FrontEndSequenceFrame.
  void OnFrameStart() override;
  // Forwards to the sequence part's running job (its second forwarded
  // operation), after the frame groups.
  void OnAfterFrameGroups() override;

  FrontEndFlowController flow;
  StateObject* owned[8] = {};
  int32_t step = 0;
  int32_t entryKind;
  int32_t nextMode = 9;  // 9: none chosen yet
  int32_t entryArg;
  int32_t choices[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int32_t recordStoreWord = 512;
  int32_t chosenEntryValue = 512;
  int32_t savedCategory = 512;
  PlayerPick pick;
};

void ConstructFrontEndSequence(void* memory, int32_t a, int32_t b);

// Deletes the object held in the word through its virtual deleting
// destructor (argument 1: the object's block goes back to its own heap as an
// object allocation, as NewHeapObject made it) and clears the word; an empty
// word is only cleared.
template <typename T>
void ReleaseOwnedObject(T** word) {
  static_assert(std::has_virtual_destructor_v<T>,
                "an owned object is deleted through its virtual destructor");
  if (*word != nullptr) DeleteHeapObject(*word, 1);
  *word = nullptr;
}
