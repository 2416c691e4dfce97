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
  enum : int32_t { kNone = 0, kFirstFree = 1, kFirstInUse = 2, kHintIfUsable = 3, kSetBVariant = 4 };
  int32_t mode = kNone;
  int32_t playerIndex = -1;
};

// The front end's system and top-menu sequence (id 4): the system flows of
// its embedded controller, up to eight owned menu objects and a 27-step
// machine, one step per frame (screens/frontend/front_end_sequence.h).
// The front end's controller: the operation its records step begins
// (ServiceRequestBegin) is the save of the game data, flow 2 through the
// request hub. The step runs only for records a match or a screen changed,
// so the flow asks no question first. A flow already running is left
// alone; its own end settles the controller.
class FrontEndFlowController final : public SystemFlowController {
 public:
  void OnServiceRequestBegun(uint32_t argument) override;
  void BeginRecordsOperation() override;
};

// The steps of the front end's machine, one a frame (`step`).
enum FrontEndStep : int32_t {
  kFrontEndAwaitLink = 0,  // the front end's link holder appears
  kFrontEndAwaitLinkReady =
      1,  // its link is ready: on to the services, or (without them) the records list or the stage side
  kFrontEndServiceCheck = 2,        // the services' check and its unlock notices
  kFrontEndServiceNotice = 3,       // a notice of the check is shown
  kFrontEndStartRecords = 4,        // the records' save or sign-in check starts
  kFrontEndAwaitRecords = 5,        // the flow settles
  kFrontEndChooseMenu = 6,          // the first menu by the records in use and the entry
  kFrontEndNewPlayer = 7,           // no record in use: the new player's screens
  kFrontEndBuildModeMenu = 8,       // the mode menu is built
  kFrontEndModeMenu = 9,            // the mode menu's answer
  kFrontEndBuildSecondMenu = 10,    // the eight-row second menu is built
  kFrontEndSecondMenu = 11,         // the second menu's answer
  kFrontEndBuildListMenu = 12,      // the list menu is built
  kFrontEndListMenu = 13,           // the list menu's answer
  kFrontEndOpenRecordList = 14,     // the record screen of the records list opens
  kFrontEndOpenListRecord = 15,     // the record screen of the chosen entry opens
  kFrontEndAwaitRecordScreen = 16,  // the record screen's ending
  kFrontEndApplyRecordScreen = 17,  // the apply ending: on to the match
  kFrontEndLeaveRecordScreen = 18,  // the return ending: back to the menus
  kFrontEndRelaunch = 19,           // the game is to start again
  kFrontEndSignInPrompt = 20,       // the sign-in prompt, while no profile was read
  kFrontEndBuildTopMenu = 21,       // the top menu (the player record chooser) is built
  kFrontEndTopMenu = 22,            // the top menu's answer
  kFrontEndBuildSettingsMenu = 23,  // the four-item settings menu is built
  kFrontEndSettingsMenu = 24,       // the settings menu's answer
  kFrontEndModeSwitch = 25,         // the mode switch to the next top-level sequence
  kFrontEndIdle = 26,               // idle
};
inline constexpr int32_t kFrontEndStepCount = 27;
// The owned slot the sign-in prompt is kept in (no menu uses it).
inline constexpr int32_t kFrontEndSignInPromptSlot = 6;

// What the mode switch makes next (`nextMode`).
enum FrontEndNextMode : int32_t {
  kFrontEndToScreenTable = 0,     // the screen table (id 2)
  kFrontEndToFightScene = 1,      // the fight scene (id 6)
  kFrontEndToScreenSetA = 2,      // screen set A
  kFrontEndToOnlineMenu = 3,      // the online menu's transition, made by the mode menu itself
  kFrontEndToNothing = 4,         // nothing
  kFrontEndToScreenSetB = 5,      // screen set B
  kFrontEndToRelaunch = 6,        // the game starts again; the sequence idles
  kFrontEndToSequenceSelect = 7,  // the sequence select menu (id 8)
  kFrontEndToFrontEnd = 8,        // a new front end
  kFrontEndNoNextMode = 9,        // none chosen yet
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
  int32_t step = kFrontEndAwaitLink;  // a FrontEndStep
  int32_t entryKind;
  int32_t nextMode = kFrontEndNoNextMode;  // a FrontEndNextMode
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
