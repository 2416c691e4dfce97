// The player-data flows of the screen sets (`PlayerDataFlow`, the screens'
// `ScreenFlowHostBase`): choosing a player record and loading its saved data
// (flow kind 1), saving the player's data (2) and the record store's
// sign-in check (3). One flow runs at a time; each is a small state machine
// whose waits hand the system work to the embedded SystemFlowController and
// poll it (its settled word: the operation ended; its result word: it
// succeeded). The component is embedded in the screen set scene, in every
// panel, and made by the game manager's record chooser (ConstructSetAPlayerDataFlow).
//
// The operations of its table keep their slot numbers in the comments; the
// accessors of slots 33..39 and GetProfileChanged ignore the component and
// work on the words of the screen set's controller (ScreenSetFlowWords).
#pragma once

#include <cstdint>

#include "engine/records/record_image.h"
#include "screens/manager/handler_parts.h"
#include "screens/manager/system_flow_controller.h"
#include "screens/set_common/screen_set_common_data.h"

// The controller words the flows reach (set by the controller of the screen
// set that runs: set A's in its global, set B's likewise); null while no
// controller exists, when the accessors answer 0 and store nothing.
struct ScreenSetFlowWords {
  int32_t* auxPlayerWord = nullptr;
  int32_t* playerIndex = nullptr;
  int32_t* nameIndex = nullptr;
  int32_t* routeWord = nullptr;
  int32_t* profileChanged = nullptr;
};
extern ScreenSetFlowWords gScreenSetFlowWords;

// The flows' controller. The operation the save flow's service request
// begins (and the records operation of its sign-in check) is the save of
// the game data without a question, through the request hub, as the front
// end's records step saves: the player's data the flow changed (a name the
// profile menu took, a purchase) are written when the set's panels end. A
// flow already running is left alone; its own end settles the controller.
class PlayerDataFlowController final : public SystemFlowController {
 public:
  void OnServiceRequestBegun(uint32_t argument) override;
  void BeginRecordsOperation() override;
};

class PlayerDataFlow : public ManagerFramePart, public ManagerJobPart {
 public:
  // ConstructPlayerDataFlow: frame part group 3, job part group 52, every
  // flow at 0, the record initialised, the tables zero.
  PlayerDataFlow();
  // DestroyPlayerDataFlow.
  ~PlayerDataFlow() override;
  // StepActiveFlow (the frame run) and IsAnyFlowRunningFromJob (the job run).
  void FrameRun() override { StepActiveFlow(); }
  void JobRun() override { lastJobAnswer = IsAnyFlowRunningFromJob(); }

  int32_t StepActiveFlow();
  uint32_t IsAnyFlowRunningFromJob();

  virtual uint32_t IsFlowIdle();                              // 2
  virtual uint32_t PrepareRecordUse(int32_t player);          // 3
  virtual uint32_t IsFlowBusy();                              // 4
  virtual uint32_t SaveArgumentHook();                        // 5: the argument the save hands on
  virtual uint32_t IsControllerRecordPresent();               // 8: the current player's record was present
  virtual int32_t GetProfileChanged();                        // 9
  virtual uint32_t LoadPlayerRecordCopy(int32_t player = 0);  // 11
  virtual uint32_t IsSaveFlowRunning();                       // 12
  virtual uint32_t StartSaveFlow(int32_t argument);           // 13
  virtual uint32_t IsSaveFlowFinished();                      // 14
  virtual void BeforeSaveHook();                              // 16: the profile made for the save
  virtual void SaveSucceededHook();                           // 17
  virtual void SaveFailedHook();                              // 18
  virtual int32_t StepSaveFlow();                             // 19
  virtual uint32_t IsSignInFlowRunning();                     // 20
  virtual uint32_t StartSignInFlow();                         // 21
  virtual uint32_t IsSignInFlowFinished();                    // 22
  virtual int32_t StepSignInFlow();                           // 24
  virtual uint32_t IsSelectFlowRunning();                     // 25
  virtual uint32_t StartSelectFlow();                         // 26
  virtual uint32_t IsSelectFlowWaiting();                     // 27
  virtual uint32_t ChooseRecord(int32_t player);              // 28
  virtual uint32_t IsSelectFlowEnded();                       // 29
  virtual uint32_t IsSelectFlowLoaded();                      // 30
  virtual void RecordLoadedHook();                            // 31: the loaded record committed
  virtual int32_t StepSelectFlow();                           // 32
  virtual int32_t GetControllerPlayer();                      // 33
  virtual int32_t GetControllerNameIndex();                   // 34
  virtual int32_t GetControllerAuxWord();                     // 35
  virtual void SetControllerPlayer(int32_t value);            // 36
  virtual void SetControllerNameIndex(int32_t value);         // 37
  virtual void SetControllerAuxWord(int32_t value);           // 38
  virtual void SetProfileChanged(int32_t value);              // 39

  // The player's saved data changed outside the flows (a purchase, a set
  // left after trading): the profile-changed word set through slot 39, so
  // the next save point (the record chooser's) writes the data.
  void NotePlayerDataChanged() { SetProfileChanged(1); }

  // The flow running (`activeKind`), each with its state word; 0 in a state
  // word is a flow never started.
  static constexpr int32_t kKindNone = 0;
  static constexpr int32_t kKindSelect = 1;
  static constexpr int32_t kKindSave = 2;
  static constexpr int32_t kKindSignIn = 3;
  // The record selection (`selectState`): the check, the records listed, the
  // player's choice awaited, the chosen record's saved data read and
  // checked; 10 to 14 are its ends.
  static constexpr int32_t kSelectNone = 0;
  static constexpr int32_t kSelectStart = 1;
  static constexpr int32_t kSelectAwaitCheck = 2;
  static constexpr int32_t kSelectListRecords = 3;
  static constexpr int32_t kSelectAwaitChoice = 4;
  static constexpr int32_t kSelectCopySaved = 5;
  static constexpr int32_t kSelectAwaitOpen = 6;
  static constexpr int32_t kSelectAwaitRead = 7;
  static constexpr int32_t kSelectAwaitFinish = 8;
  static constexpr int32_t kSelectCheckRecord = 9;
  static constexpr int32_t kSelectEnded = 10;
  static constexpr int32_t kSelectCheckFailed = 11;
  static constexpr int32_t kSelectReadFailed = 12;
  static constexpr int32_t kSelectRecordRefused = 13;
  static constexpr int32_t kSelectLoaded = 14;
  // The save (`saveState`): prepared, begun with the records check, the
  // write awaited; 6 to 9 close a save that failed, 10 is its end.
  static constexpr int32_t kSaveNone = 0;
  static constexpr int32_t kSavePrepare = 1;
  static constexpr int32_t kSaveAwaitPrepare = 2;
  static constexpr int32_t kSaveBegin = 3;
  static constexpr int32_t kSaveAwaitCheck = 4;
  static constexpr int32_t kSaveAwaitWrite = 5;
  static constexpr int32_t kSaveClosing = 6;
  static constexpr int32_t kSavePrepareFailed = 7;
  static constexpr int32_t kSaveWriteFailed = 8;
  static constexpr int32_t kSaveFailed = 9;
  static constexpr int32_t kSaveFinished = 10;
  // The sign-in check (`signInState`); 3 and 4 are its ends.
  static constexpr int32_t kSignInNone = 0;
  static constexpr int32_t kSignInStart = 1;
  static constexpr int32_t kSignInAwaitCheck = 2;
  static constexpr int32_t kSignInEnded = 3;
  static constexpr int32_t kSignInChecked = 4;

  int32_t activeKind = kKindNone;
  int32_t saveState = kSaveNone;
  int32_t signInState = kSignInNone;
  int32_t selectState = kSelectNone;
  RecordImage<screen_set_common_data::kStateRecordBytes> record;
  PlayerDataFlowController flowController;
  int32_t flowArgument = 0;
  int32_t recordActive[7] = {};
  int32_t recordAux[7] = {};
  int32_t recordPresent[7] = {};
  uint32_t lastJobAnswer = 0;
};

PlayerDataFlow* ConstructPlayerDataFlow(void* memory);
PlayerDataFlow* DeletePlayerDataFlow(PlayerDataFlow* flow, uint32_t flags);

uint32_t IsSaveFlowClosing(const PlayerDataFlow* flow);
int32_t GetFlowArgument(const PlayerDataFlow* flow);
// Entry i (0..6) of the last scan; 0 outside.
int32_t GetRecordActive(const PlayerDataFlow* flow, int32_t i);
int32_t GetRecordAux(const PlayerDataFlow* flow, int32_t i);
int32_t GetRecordPresent(const PlayerDataFlow* flow, int32_t i);
// Slot 16, then the save flow finished (state 10); 1.
uint32_t FinishSaveFlow(PlayerDataFlow* flow);
// The working record handed to the state module for the current player.
void CommitPlayerRecord(PlayerDataFlow* flow);
// The profile-changed word cleared and, unless the set was entered from
// screen set B, the profile handler told of the written profile.
void NotifyProfileWritten(PlayerDataFlow* flow);
// Screen set B's profile creation: the state's name and player, the player
// record from the state, its profile figure, the store's words and the
// saved-data block.
// The fighter's action-id table of a record (the first 64 halfwords of its
// extension): a record without one (its stance entry 0), or one not yet in
// use (a new player's), takes the default profile's entries where its own
// are empty, so a new player's fighter has a stance and moves beside the
// ones chosen for it.
inline constexpr size_t kActionTableBytes = 128;
void TakeDefaultActionTable(uint8_t* record, bool inUse);
void CreatePlayerProfile(PlayerDataFlow* flow);
// The profile figure of a float: saturating, NaN the smallest value.
int32_t ProfileMetric(float value);
