// The record screen: one or two participants (sides 0 and 1) each choose an
// id for the bout the current persistent record prepares, while an option
// list offers the bout's option ids. The screen owns its display parts (one
// entry per participant, the side panel, the option list, the banner and
// the side selection marker), runs as a state object in frame group 3 and
// draws them from its job in job group 83. Its creators (the front-end
// sequence's flows) fill fourteen parameter words, poll RecordScreenEntry,
// commit an accepted screen and delete it.
//
// The numbered operations, as this class fills them: 4 RecordScreenStart;
// 5 (after the parts are re-shown) nothing; 7 (the front-end holder's
// notice) the back-out of a screen that is up; 8 (every frame once a
// closing phase has done its work) RecordScreenTick, and on its third
// frame the closed state 5; 9 (asked by RecordScreenEntry) 1 while the
// screen closes or has closed (states 3, 4 and 5); 10 (the
// holder's query) 1 while the screen is up (states 1 and 2); 12 (phase 9)
// the state flag, which the back-out state sets and the accept state
// clears.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "screens/float_param.h"
#include "screens/manager/handler_parts.h"
#include "screens/record_screen/record_screen_session.h"

class Object2D;
class RecordEntry;
class RecordBanner;
class RecordSidePanel;
class SideSelectionMarker;
class RecordOptionList;

inline constexpr int32_t kRecordScreenSetupWords = 14;

// Word indices of RecordScreenParams, in the creators' order.
namespace record_screen_param {
inline constexpr int32_t kParticipantCount = 0;
inline constexpr int32_t kFirstUser = 1;
inline constexpr int32_t kFirstSide = 2;
inline constexpr int32_t kTitleTextId = 3;
inline constexpr int32_t kRequestValue = 4;
inline constexpr int32_t kSingleOptionId = 5;
inline constexpr int32_t kDefinitionId = 6;
inline constexpr int32_t kPresetFirstSide = 7;
inline constexpr int32_t kPresetSecondSide = 8;
inline constexpr int32_t kSlotValueFirstSide = 9;
inline constexpr int32_t kSlotValueSecondSide = 10;
inline constexpr int32_t kFlagByteWord = 11;
inline constexpr int32_t kRecordWordA = 12;
inline constexpr int32_t kRecordWordB = 13;
}  // namespace record_screen_param

// No id chosen (selection, presets).
inline constexpr int32_t kRecordScreenNoId = 512;
// No text id / no service request.
inline constexpr int32_t kRecordScreenNoValue = 99999;

struct RecordScreenParams {
  int32_t words[kRecordScreenSetupWords];

  int32_t participantCount() const { return words[record_screen_param::kParticipantCount]; }
  int32_t firstUser() const { return words[record_screen_param::kFirstUser]; }
  int32_t firstSide() const { return words[record_screen_param::kFirstSide]; }
  int32_t titleTextId() const { return words[record_screen_param::kTitleTextId]; }
  int32_t requestValue() const { return words[record_screen_param::kRequestValue]; }
  int32_t singleOptionId() const { return words[record_screen_param::kSingleOptionId]; }
  int32_t definitionId() const { return words[record_screen_param::kDefinitionId]; }
  int32_t presetSide(int32_t side) const {
    return words[side == 0 ? record_screen_param::kPresetFirstSide : record_screen_param::kPresetSecondSide];
  }
  int32_t slotValueSide(int32_t side) const {
    return words[side == 0 ? record_screen_param::kSlotValueFirstSide
                           : record_screen_param::kSlotValueSecondSide];
  }
  int32_t flagByteWord() const { return words[record_screen_param::kFlagByteWord]; }
  int32_t recordWordA() const { return words[record_screen_param::kRecordWordA]; }
  int32_t recordWordB() const { return words[record_screen_param::kRecordWordB]; }
};

// The words every creator starts from before overwriting the ones it needs.
RecordScreenParams DefaultRecordScreenParams();

// The screen's phases (`phase`). The opening state asks for the request,
// lets the participants choose and counts down; the two phases a creator
// acts on are the endings: the choices are made (kRecordScreenApplyEnding),
// a participant backed out (kRecordScreenReturnEnding). The closing states
// share the overlay and the display's close, then finish their way.
inline constexpr int32_t kRecordScreenRequest = 0;
inline constexpr int32_t kRecordScreenAwaitRequest = 1;
inline constexpr int32_t kRecordScreenChoosing = 2;
inline constexpr int32_t kRecordScreenAwaitReady = 3;
inline constexpr int32_t kRecordScreenCountingDown = 4;
inline constexpr int32_t kRecordScreenApplyEnding = 5;
inline constexpr int32_t kRecordScreenReturnEnding = 6;
inline constexpr int32_t kRecordScreenStartOverlay = 7;
inline constexpr int32_t kRecordScreenAwaitOverlay = 8;
inline constexpr int32_t kRecordScreenClosingDisplay = 9;
inline constexpr int32_t kRecordScreenFinishBack = 10;
inline constexpr int32_t kRecordScreenFinishAccept = 11;
// The state of a closed screen, and the frames of closing work before it.
inline constexpr int32_t kRecordScreenClosedState = 5;
inline constexpr int32_t kRecordScreenClosedTicks = 3;

inline constexpr HandlerGroup kRecordScreenFrameGroup = 3;
inline constexpr HandlerGroup kRecordScreenJobGroup = 83;
// The groups the screen moves the scene job and its closing overlay to.
inline constexpr HandlerGroup kRecordScreenSceneJobGroup = 79;
inline constexpr int32_t kRecordScreenOverlayJobGroup = 89;
inline constexpr int32_t kRecordScreenOverlayKind = 1;
// The frames the choosing ends with once both markers are done.
inline constexpr int32_t kRecordScreenCountdown = 30;
// The next-sequence code with which an accepted screen closes without
// waiting for the actor slots.
inline constexpr uint32_t kRecordScreenNoSlotWaitCode = 14;
// Locator texts: a numbered player's name (with the user's number), the
// guest's name, the label of the second names.
inline constexpr int32_t kRecordScreenPlayerTextId = 36;
inline constexpr int32_t kRecordScreenGuestTextId = 38;
inline constexpr int32_t kRecordScreenLabelTextId = 95;
// The scene state object's words the screen saves and clears.
inline constexpr int32_t kRecordScreenSceneWords[3] = {1, 39, 92};

class RecordScreen : public StateObject, public ManagerJobPart {
 public:
  // RecordScreenInit (object, params).
  explicit RecordScreen(const RecordScreenParams& params);
  // RecordScreenDestroy.
  ~RecordScreen() override;

  // The numbered operations (see above).
  virtual void Start();
  virtual void PartsShown() {}
  // 6: the front-end holder's second action; nothing for this class.
  virtual void HolderAction() {}
  // 7: the front-end holder's notice that it is done with the screen: a
  // screen that is up backs out (its closing phases then run as the
  // player's back-out runs them); one that is setting up or closing is left
  // as it is.
  virtual void HolderNotice();
  virtual void Closed();
  virtual int32_t IsClosing();
  // 10: the front-end holder's query: 1 while the screen is up (set up and
  // taking its participants' choices, states 1 and 2), else 0.
  virtual int32_t HolderQuery();
  virtual int32_t LeavesBack();
  // The state handlers.
  void OnIdleState() override;
  void OnOpeningState() override;
  void OnActiveState() override;
  void OnClosingConfirmedState() override;
  void OnClosingDismissedState() override;
  // RecordScreenDrawJob.
  void JobRun() override;

  RecordEntry* entries = nullptr;  // participantCount entries with a count prefix, owned
  RecordBanner* banner = nullptr;
  RecordSidePanel* panel = nullptr;
  SideSelectionMarker* marker = nullptr;
  RecordOptionList* optionList = nullptr;
  RecordScreenParams params;
  int32_t joinedCount = 0;
  int32_t tickCount = 0;
  int32_t* confirmFlags = nullptr;  // participantCount words, owned
  int32_t guestFlag = 0;
  int32_t phase = kRecordScreenChoosing;
  int32_t savedJobGroup = 0;
  int32_t savedSceneWords[3] = {0, 0, 0};
  int32_t selection[2] = {kRecordScreenNoId, kRecordScreenNoId};
  int32_t countdown = 0;
  int32_t secondUser = -1;
  // Whether the set-up saved the scene words (a screen destroyed before its
  // set-up ran writes nothing back).
  int32_t sceneWordsSaved = 0;
};

// Deleting destructor: bit 0 of flags frees the storage.
RecordScreen* RecordScreenDelete(RecordScreen* screen, uint32_t flags);
// The job part's deleting destructor: the same on its screen.
RecordScreen* RecordScreenJobDelete(ManagerJobPart* job, uint32_t flags);
void RecordScreenStart(RecordScreen* screen);
void RecordScreenBackOut(RecordScreen* screen);
void RecordScreenAccept(RecordScreen* screen);
// tickCount + 1, stored and returned.
int32_t RecordScreenTick(RecordScreen* screen);
void RecordScreenDrawJob(RecordScreen* screen);
// The game root part's first word is 0 and one participant.
int32_t RecordScreenIsSingleLocal(const RecordScreen* screen);

// Participants.
void RecordScreenAddParticipant(RecordScreen* screen, int32_t user, int32_t side, int32_t entryArg,
                                int32_t joinKind);
void RecordScreenSelectStep(RecordScreen* screen);
void RecordScreenPollJoin(RecordScreen* screen);
void RecordScreenAddGuest(RecordScreen* screen, RecordEntry* entry);
void RecordScreenRemoveGuest(RecordScreen* screen, RecordEntry* entry);
int32_t RecordScreenGuestSide(const RecordScreen* screen);
int32_t RecordScreenCanAddGuest(const RecordScreen* screen, int32_t side);
void RecordScreenRefreshSide(RecordScreen* screen, RecordEntry* entry);
void RecordScreenSetNames(RecordScreen* screen);

// Set-up, requests and closing.
void RecordScreenBuildParts(RecordScreen* screen);
void RecordScreenCreateParts(RecordScreen* screen, Object2D* layer);
void RecordScreenCreateList(RecordScreen* screen, Object2D* layer);
void RecordScreenApplyPreset(RecordScreen* screen, int32_t side, int32_t preset);
int32_t RecordScreenNeedsRequest(const RecordScreen* screen);
void RecordScreenPhaseRequest(RecordScreen* screen);
void RecordScreenPhaseWaitRequest(RecordScreen* screen);
void RecordScreenPhaseWaitReady(RecordScreen* screen);
void RecordScreenPhaseCountdown(RecordScreen* screen);
void RecordScreenCloseDisplay(RecordScreen* screen);
void RecordScreenFinishBack(RecordScreen* screen);
void RecordScreenFinishAccept(RecordScreen* screen);
int32_t RecordScreenSlotsLoaded(const RecordScreen* screen);

// Operations of the creators and the front-end holder.
// 1 when the screen closes (operation 9) and has ticked at least 3 times.
uint32_t RecordScreenEntry(RecordScreen* screen);
void RecordScreenCommit(RecordScreen* screen);
void RecordScreenAddFirstParticipant(RecordScreen* screen);
void RecordScreenHideOptions(RecordScreen* screen);
// The option id of the option list's current row; 0 without a list.
int32_t RecordScreenOptionChoice(RecordScreen* screen);
void RecordScreenUnmarkSide(RecordScreen* screen, int32_t side);
void RecordScreenMarkSide(RecordScreen* screen, int32_t side);
int32_t RecordScreenIsSideConfirmed(RecordScreen* screen, int32_t side);
// The entry of the side: input off (4), on (5).
void RecordScreenStopSideListening(RecordScreen* screen, int32_t side);
void RecordScreenStartSideListening(RecordScreen* screen, int32_t side);
void RecordScreenSideOp4Resume(RecordScreen* screen, int32_t side);
// A screen on its return ending takes its back-out back: every entry that
// left with it joins again (it fades in and chooses, listening), the option
// list shows again as at the start, and the participants choose (phase 2).
// Nothing on a screen in another phase.
void RecordScreenTakeBackOut(RecordScreen* screen);
int32_t RecordScreenRequestMotion(RecordScreen* screen, int32_t side, int32_t motion, int32_t a, int32_t b);
void SetActorSubBlockWords(RecordScreen* screen, int32_t actorIndex, int32_t hidden);
// The first entry, in array order, whose side is `side`; null for none.
RecordEntry* RecordScreenSideEntry(RecordScreen* screen, int32_t side);
