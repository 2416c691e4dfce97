// The system flow controller: runs at most one system flow at a time, a
// small step machine that drives the console's system screens (sign-in,
// message boxes) and the storage manager (device selection, loading and
// saving the saved data, storing and removing saved contents) for its owner.
// An owner starts a flow by one of the start operations (refused while
// another flow runs), polls IsFlowSettled and reads the result, declined and
// device-lost words; every frame DispatchSystemFlow runs one step of the
// flow's machine, and the machine ends the flow by writing flow code 0.
//
// Messages take one of three roads: posted into the controller's own
// request for the owner to show (owner-message mode), handed to the request
// hub (hub mode), or shown in the console's message box.
#pragma once

#include <cstdint>

#include "engine/storage/storage_manager.h"
#include "runtime/xapi/xui.h"
#include "screens/manager/handler_parts.h"
#include "screens/profile_settings_reader.h"
#include "screens/service_request.h"

// A frame handler and a job handler with the seven-word operation record
// the service layer shares with every owner of a flow.
class DualHandlerBase : public ManagerFramePart, public ManagerJobPart {
 public:
  DualHandlerBase(HandlerGroup frameGroup, HandlerGroup jobGroup);
  ~DualHandlerBase() override;

  uint32_t settled = 1;   // 1 when no flow runs (the finished word)
  uint32_t result = 0;    // 1: the last flow reached its goal
  uint32_t declined = 0;  // 1: the user left the flow at a question
  uint32_t deviceLost = 0;
  uint32_t gate = 1;   // the confirm-overwrite word
  uint32_t quiet = 0;  // 1: notices and some outcome messages are skipped
  uint32_t argument = 0;

  // Operation 6: the operation a service request begins for the owner.
  // Which flow it starts is not settled; the default ends the operation at
  // once with result 0, so that nobody waits on it.
  virtual void OnServiceRequestBegun(uint32_t argument);
  // The records operation the records sign-in check begins. Which flow it
  // runs is not settled either; the default ends it at once, results 0.
  virtual void BeginRecordsOperation();
};
DualHandlerBase* DualHandlerDeletingDtor(DualHandlerBase* object, uint32_t flags);

// Every flow machine starts at its step 0; a request sets it.
inline constexpr uint32_t kFlowFirstStep = 0;

// The message a machine shows in its show step.
struct PendingMessage {
  uint32_t kind = 0;
  uint32_t textId = 0;
  char numberText[32] = {};
  const char* argList[3] = {};
  uint32_t argCount = 0;
  uint32_t nextStep = kFlowFirstStep;
};

class SystemFlowController : public DualHandlerBase {
 public:
  // Frame group 3, job group 88; select-device flag 1, item index -1, the
  // flow heap the last heap, the owner's request initialised, the content
  // list zeroed.
  SystemFlowController();
  ~SystemFlowController() override;
  // DispatchSystemFlow.
  void FrameRun() override;

  // The owner's operations (by role). The defaults serve the game's saved
  // data: the saved-data image and the one-record image.
  virtual uint32_t LoadSize();       // the load buffer's size
  virtual uint32_t AlternateSize();  // the buffer of the stored check data
  virtual uint32_t SaveSize();       // the saved data's size
  virtual uint32_t WriteLength();    // the image write of the save flow
  virtual void PrepareData();        // fills the flow buffer with the data to save
  // Argument 1: 0 good, 1 or 2 unusable, 3 usable after repair; argument 0
  // applies the data without checks and answers 0.
  virtual uint32_t ValidateLoadedData(uint32_t argument);
  virtual void ApplyLoadedData();
  // After a load whose consistency check failed: the stored options are
  // applied; the refused image leaves the store as it was.
  virtual void ApplyAfterFailedCheck();
  // Flow codes 40, 41 and 42 (40: the verified save).
  virtual void RunVerifiedSaveFlow();
  virtual void EndSpareFlowA();
  virtual void EndSpareFlowB();

  int32_t flowCode = 0;
  uint32_t flowStep = kFlowFirstStep;
  uint8_t* buffer = nullptr;
  int32_t bufferHeap;
  int32_t countdown = 0;
  ProfileSettingsReader* profileSettings = nullptr;
  uint32_t userIndex = 0;
  uint8_t userFlags[4] = {};
  uint8_t userFlag = 0;
  HANDLE listener = nullptr;
  uint32_t device = 0;
  uint32_t savedDevice = 0;
  uint32_t deviceSwitched = 0;
  uint32_t useSelector = 1;
  uint32_t deviceMustMatch = 0;
  uint32_t overwritePending = 0;
  uint32_t altTexts = 0;
  int32_t slot = -1;
  uint8_t* transferBuffer = nullptr;
  uint32_t transferLength = 0;
  SaveSlotTable contentList{};
  uint32_t hubMode = 0;
  MESSAGEBOX_RESULT messageResult{};
  OVERLAPPED overlapped{};
  PendingMessage pending;
  char displayName[128] = {};
  uint32_t byteCount = 0;
  uint32_t storageParams[3] = {};
  uint32_t loadOutcome = 0;  // 3 while the load flow's repair question is open
  uint32_t auxWord = 0;
  uint32_t storageCommand = 0;
  uint32_t ownerMessageMode = 0;
  uint32_t messagePosted = 0;
  ServiceRequest ownerRequest{};
  SlotCheckMarks storageBlock{};
  uint32_t saveArgument = 0;

  // The game state's names of the operation record's words (the same words).
  uint32_t& ServiceBusy = settled;
  uint32_t& ResultWordA = result;
  uint32_t& ResultWordB = declined;
  uint32_t& RequestWord = deviceLost;
  uint32_t& ServiceAux = quiet;
  uint32_t& gateWord = gate;

  // The four operations the game state's item loader starts through its
  // BeginFlow wrappers (the fourth slot between them is not used there).
  // Which flows they start for the loader is not settled: they keep the last
  // operation (1 prepare, 2 locate, 3 finish, 4 read) and its arguments.
  virtual void FlowOpPrepare(uint32_t a, uint32_t b);
  virtual void FlowOpLocate(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f,
                            uint32_t g, uint32_t h);
  virtual void FlowOpFinish(uint32_t a);
  virtual void FlowOpUnused();
  virtual void FlowOpRead(uint32_t a, void* buffer, uint32_t size);
  uint32_t lastOperation = 0;
  uint32_t lastArguments[8] = {};
  void* lastBuffer = nullptr;
};

// SetSystemFlowHeap: the heap the flows allocate from; answers the heap it
// replaces (0 without a controller, which nothing then changes).
int32_t SetSystemFlowHeap(SystemFlowController* controller, int32_t heapIndex);

// Runs one step of the flow of the current code; nothing for 0 or above 42.
void DispatchSystemFlow(SystemFlowController* controller);

// 1 while a flow of any controller that writes the saved game (the saves,
// the image saves, the item delete and re-save, the verified save) has not
// yet had its write performed: from its start, through its notices, until
// the storage manager has run the write. A close lets it finish first
// (title/main_loop.cpp).
uint32_t SavedGameWriteUnderWay();
// 1 while that write waits for the player: a question of the console's or
// of the front end's own is up for an answer.
uint32_t SavedGameWriteWaitsForPlayer();
// The controller's flow has posted its write of the saved game (request
// 101); kept beside the controller, whose layout stays as documented.
void NoteSavedGameWritePosted(const SystemFlowController* controller);

uint32_t IsFlowSettled(const SystemFlowController* controller);
uint32_t GetFlowResult(const SystemFlowController* controller);
uint32_t GetFlowDeclined(const SystemFlowController* controller);

// Start operations. Each answers 1 when it started its flow and 0 when it
// refused because another flow is running (logged; the running flow goes
// on untouched).
uint32_t StartSystemFlow(SystemFlowController* controller, int32_t code);
uint32_t StartSaveFlowViaHub(SystemFlowController* controller);
uint32_t StartFirstContentDeviceSelect(SystemFlowController* controller, uint32_t viaHub, uint32_t itemSize);
uint32_t StartSecondContentDeviceSelect(SystemFlowController* controller, uint32_t viaHub, uint32_t itemSize);
uint32_t StartItemStoreOrRemoveFlow(SystemFlowController* controller, uint32_t viaHub, int32_t itemIndex,
                                    uint32_t store, const char* text, uint32_t itemSize, uint32_t paramA,
                                    uint32_t paramB, uint32_t paramC);
uint32_t StartSignInCheckFlow(SystemFlowController* controller);
uint32_t StartAutoLoadFlow(SystemFlowController* controller);
uint32_t StartSecondContentStoreOrRemove(SystemFlowController* controller, uint32_t hub, int32_t slot,
                                         uint32_t number, const char* name, uint32_t byteCount);
uint32_t StartContentUpdateFlow(SystemFlowController* controller, uint32_t hub, int32_t slot);
uint32_t StartThirdContentDeviceSelect(SystemFlowController* controller, uint32_t hub, uint32_t byteCount,
                                       uint32_t aux);
uint32_t StartFourthContentDeviceSelect(SystemFlowController* controller, uint32_t hub, uint32_t byteCount);
uint32_t StartContentSaveFlow(SystemFlowController* controller, uint32_t hub, int32_t slot,
                              uint8_t* transferBuffer, uint32_t transferLength, const char* name,
                              uint32_t storageParamA, uint32_t storageParamB, uint32_t altTexts,
                              uint32_t overwrite, uint32_t storageParamC, uint32_t unread,
                              uint32_t saveArgument);
uint32_t StartFreeSpaceFlow(SystemFlowController* controller, uint32_t byteCount);
uint32_t StartStorageCommandFlow(SystemFlowController* controller, uint32_t viaHub, uint32_t word);
uint32_t StartVerifiedSaveFlow(SystemFlowController* controller);

// The shared building blocks.
// 1 when the flow may go on: at once in owner-message mode; in hub mode when
// the hub has no request shown; else when the message box has closed.
uint32_t IsSystemFlowOpDone(const SystemFlowController* controller);
// Lets the hub finish its shown request (answer 0); always 1.
uint32_t PumpSystemFlowOp(SystemFlowController* controller);
// The answer of the last two-button message: the first button (hub: the
// hub's answer 1).
bool IsFirstChoice(const SystemFlowController* controller);
// 1 when CalcContentSize of the count is below the device's free bytes.
uint32_t HasFreeSpaceFor(const SystemFlowController* controller, uint32_t byteCount);
// 1 for the storage results 9, 11, 15 and 21; else the failure's message is
// scheduled (kMsgDeviceRemoved and device-lost for 7 and 13, else
// kMsgDeviceUnusable) and 0.
uint32_t CheckStorageResult(SystemFlowController* controller);
// The flow buffer on the heap: the load size, the alternate size or the
// one-record image; 0 when the heap has no room.
void AllocateFlowBuffer(SystemFlowController* controller, int32_t heap);
void AllocateFlowBufferAlt(SystemFlowController* controller, int32_t heap);
void AllocateRecordBuffer(SystemFlowController* controller, int32_t heap);
// Frees the buffer and clears the storage manager's transfers.
void ReleaseFlowBuffer(SystemFlowController* controller);
// The message roads: owner, hub, console. 1 when posted, handed over, shown
// or needing no showing; 0 when the console refused the box.
uint32_t ShowSystemMessageBox(SystemFlowController* controller, uint32_t kind, uint32_t textId,
                              const char* const* arguments, uint32_t argumentCount);
// The message text with up to two argument texts, formatted from the list:
// each conversion takes the next text, one past the count gives nothing.
void FormatMessageText(char* dst, uint32_t dstSize, const char* format, const char* const* arguments,
                       uint32_t argumentCount);

// Hold bits of the title's control word (the notification pump's suppress
// word): bit 1 while a storage command runs, bit 2 while the sign-in screen
// is up. The title installs the word; until then the bits go nowhere.
extern uint32_t* gTitleControlWord;
void SetTitleControlFlag(uint32_t bit);
void ClearTitleControlFlag(uint32_t bit);

// The machines (one step per call).
void SaveFlow(SystemFlowController* c);                   // 1, 2
void LoadFlowMachine(SystemFlowController* c);            // 3
void LoadFlow(SystemFlowController* c);                   // 4, 6
void SigninLoadFlowMachine(SystemFlowController* c);      // 5
void SignInCheckFlow(SystemFlowController* c);            // 7
void DeviceSelectFlowMachine(SystemFlowController* c);    // 8, 14, 21, 27
void ItemStoreRemoveFlow(SystemFlowController* c);        // 9, 10, 15, 16, 22, 23, 28, 29
void ContentRequestFlowMachine(SystemFlowController* c);  // 11, 17, 24, 30
void ContentWriteFlowMachine(SystemFlowController* c);    // 12, 18, 25, 31
void ContentReadFlowMachine(SystemFlowController* c);     // 13, 19, 26, 32
void ContentUpdateFlowMachine(SystemFlowController* c);   // 20
void SaveFlowMachine(SystemFlowController* c);            // 33, 34
void ItemDeleteResaveFlow(SystemFlowController* c);       // 35, 36
void FreeSpaceFlowMachine(SystemFlowController* c);       // 37
// Codes 38 and 39: one machine, request 110 or 111 with the command word.
void StorageCommandFlowMachine(SystemFlowController* c);
void VerifiedSaveFlow(SystemFlowController* c);  // 40
// Requests 138 and 139 one step per call from step 0 (139 waits for an idle
// manager); they leave the flow code alone and end settled at step 3.
void RunRecordCheckRequest(SystemFlowController* c);
void RunRecordDeleteRequest(SystemFlowController* c);
