/*
 * Holds the controller that runs one save, load, device or content flow at a time, with the
 * functions that start a flow and the helpers its steps share. A start is refused while another
 * flow runs; otherwise it stores the flow code and the parameters, and FrameRun then hands the
 * controller to the step machine for that code. The owner waits for IsFlowSettled and reads the
 * result and declined words. Questions to the player go through the request hub or through the
 * controller's own overlapped operation, as hubMode says. A list of live controllers answers
 * whether a saved game is still being written.
 */
#include "screens/manager/system_flow_controller.h"

#include <cstring>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/text/string_utils.h"
#include "runtime/xapi/xui.h"
#include "screens/manager/detail/flow_machine_steps.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/save_image.h"
#include "screens/manager/service_operations.h"
#include "ui/object2d/object2d_services.h"

namespace md = manager_data;

// While this pointer is null, setting or clearing a flag does nothing.
uint32_t* gTitleControlWord = nullptr;

void SetTitleControlFlag(uint32_t bit) {
  if (gTitleControlWord != nullptr) SetWordBit(gTitleControlWord, bit);
}

void ClearTitleControlFlag(uint32_t bit) {
  if (gTitleControlWord != nullptr) ClearWordBit(gTitleControlWord, bit);
}

DualHandlerBase::DualHandlerBase(HandlerGroup frameGroup, HandlerGroup jobGroup)
    : ManagerFramePart(frameGroup), ManagerJobPart(jobGroup) {}

DualHandlerBase::~DualHandlerBase() = default;

// Clears only the result by hand; BeginRecordsOperation clears the declined word along with it.
void DualHandlerBase::OnServiceRequestBegun(uint32_t) {
  BeginServiceOperation(this);
  result = 0;
}

void DualHandlerBase::BeginRecordsOperation() {
  BeginServiceOperation(this);
  result = declined = 0;
}

DualHandlerBase* DualHandlerDeletingDtor(DualHandlerBase* object, uint32_t flags) {
  return DeleteHeapObject(object, flags);
}

namespace {

// Every controller that lives, with whether its flow has posted its write
// of the saved game, for the question whether a save is under way (game
// thread only; kept up to the hard exit).
struct LiveController {
  // Not owned. The controller's constructor adds the entry and its destructor removes it, so the
  // pointer stays valid for as long as it is listed.
  const SystemFlowController* controller;
  // Cleared when a flow begins and set through NoteSavedGameWritePosted, so it speaks of the
  // current flow only.
  bool writePosted;
};
std::vector<LiveController>& LiveControllers() {
  // Allocated once and never deleted, so the list can still be used by a controller destroyed late
  // in the program's exit.
  static auto* controllers = new std::vector<LiveController>();
  return *controllers;
}

// The pointer returned leads into the vector: use it at once, since making or destroying a
// controller can move the entries.
LiveController* LiveEntry(const SystemFlowController* c) {
  for (LiveController& e : LiveControllers())
    if (e.controller == c) return &e;
  return nullptr;
}

bool WritesSavedGame(int32_t code) {
  for (int32_t c : md::kSavedGameWriteFlows)
    if (c == code) return true;
  return false;
}

}  // namespace

uint32_t SavedGameWriteUnderWay() {
  // Storage is asked once, so all controllers are judged by the same answer.
  const bool storageIdle = flow_steps::StorageIdle();
  for (const LiveController& e : LiveControllers()) {
    if (!WritesSavedGame(e.controller->flowCode)) continue;
    // Before the write is posted, idle storage proves nothing because the write is still to come,
    // so the answer is 1. Once it is posted, idle storage means it has finished, and the flow no
    // longer counts even if its code is still set.
    if (!e.writePosted || !storageIdle) return 1;
  }
  return 0;
}

void NoteSavedGameWritePosted(const SystemFlowController* c) {
  if (LiveController* e = LiveEntry(c)) e->writePosted = true;
}

uint32_t SavedGameWriteWaitsForPlayer() {
  // An open system dialog is enough by itself; otherwise the hub decides, and without a hub the
  // answer is 0.
  if (zorn::xapi::SystemUiOpen()) return 1;
  return gRequestHub != nullptr && gRequestHub->tookPresses ? 1 : 0;
}

// The heap that is last at construction becomes the buffer heap until SetSystemFlowHeap replaces
// it.
SystemFlowController::SystemFlowController()
    : DualHandlerBase(md::kFlowFrameGroup, md::kFlowJobGroup), bufferHeap(int32_t(LastHeapIndex())) {
  InitServiceRequest(&ownerRequest);
  LiveControllers().push_back({this, false});
}

SystemFlowController::~SystemFlowController() {
  // The entry must go with the controller, or SavedGameWriteUnderWay would read the flow code of a
  // destroyed object.
  std::erase_if(LiveControllers(), [this](const LiveController& e) { return e.controller == this; });
  // A flow that ends with its owner gives its buffer back.
  if (buffer != nullptr) HeapFree(buffer, kAllocArray);
  buffer = nullptr;
  if (profileSettings != nullptr) DeleteHeapObject(profileSettings, 1);
  profileSettings = nullptr;
  // The storage manager may still point at the slot table and marks inside this object. Each
  // pointer is cleared only if it is this controller's own, so those lent by another controller
  // stay in place.
  if (gStorageManager != nullptr) {
    if (gStorageManager->slotTable == &contentList) gStorageManager->slotTable = nullptr;
    if (gStorageManager->slotMarks == &storageBlock) gStorageManager->slotMarks = nullptr;
  }
}

void SystemFlowController::FrameRun() { DispatchSystemFlow(this); }

// AllocateFlowBuffer allocates this many bytes and ValidateLoadedData checks the same number, so
// the two depend on one value.
uint32_t SystemFlowController::LoadSize() { return SaveImageLength(); }
uint32_t SystemFlowController::AlternateSize() { return RecordImageLength(); }
uint32_t SystemFlowController::SaveSize() { return SaveImageLength(); }
uint32_t SystemFlowController::WriteLength() { return SaveImageLength(); }
void SystemFlowController::PrepareData() { BuildSaveImage(this); }

uint32_t SystemFlowController::ValidateLoadedData(uint32_t argument) {
  // Argument 0 applies the image and reports 0; any other value asks CheckSaveImage for its
  // verdict instead. Without a buffer the length passed is 0, so no bytes are claimed that do not
  // exist.
  if (argument == 0) {
    ApplySaveImage(this, 0);
    return 0;
  }
  return CheckSaveImage(buffer, buffer != nullptr ? LoadSize() : 0);
}

void SystemFlowController::ApplyLoadedData() { ApplySaveImage(this, 0); }

void SystemFlowController::ApplyAfterFailedCheck() {
  // The image the consistency check refused is not the player's data: it
  // never replaces the store. Only the options already stored are applied.
  ApplyStoredOptions(this);
}

void SystemFlowController::RunVerifiedSaveFlow() { VerifiedSaveFlow(this); }

// The owner operations without a machine here end their flow at once.
void SystemFlowController::EndSpareFlowA() { flow_steps::EndFlow(this); }
void SystemFlowController::EndSpareFlowB() { flow_steps::EndFlow(this); }

// The FlowOp calls only note their number and arguments. Each one overwrites just the words it
// receives: after FlowOpLocate and then FlowOpFinish, word 0 is the new one and words 1 to 7 are
// still those of FlowOpLocate.
void SystemFlowController::FlowOpPrepare(uint32_t a, uint32_t b) {
  lastOperation = 1;
  lastArguments[0] = a;
  lastArguments[1] = b;
}

void SystemFlowController::FlowOpLocate(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e,
                                        uint32_t f, uint32_t g, uint32_t h) {
  lastOperation = 2;
  const uint32_t args[8] = {a, b, c, d, e, f, g, h};
  for (int32_t i = 0; i < 8; ++i) lastArguments[i] = args[i];
}

void SystemFlowController::FlowOpFinish(uint32_t a) {
  lastOperation = 3;
  lastArguments[0] = a;
}

void SystemFlowController::FlowOpUnused() {}

// The parameter hides the member of the same name, so the flow's own buffer is not touched. The
// pointer is kept apart in lastBuffer, and the size becomes argument word 1.
void SystemFlowController::FlowOpRead(uint32_t a, void* buffer, uint32_t size) {
  lastOperation = 4;
  lastArguments[0] = a;
  lastArguments[1] = size;
  lastBuffer = buffer;
}

// Runs the machine for the current code once per call. Codes of 0 or below, codes above the
// maximum and codes without a case do nothing. A machine shared by several codes receives the
// controller alone and has to tell them apart by its fields, such as flowCode. A new code
// therefore needs a case here as well as a start function.
void DispatchSystemFlow(SystemFlowController* c) {
  if (c == nullptr) return;
  const int32_t code = c->flowCode;
  if (code <= 0 || code > md::kMaxFlowCode) return;
  switch (code) {
    case md::kFlowSaveAsked:
    case md::kFlowSave:
      SaveFlow(c);
      break;
    case md::kFlowLoadMachine:
      LoadFlowMachine(c);
      break;
    case md::kFlowLoad:
    case md::kFlowAutoLoad:
      LoadFlow(c);
      break;
    case md::kFlowSigninLoad:
      SigninLoadFlowMachine(c);
      break;
    case md::kFlowSignInCheck:
      SignInCheckFlow(c);
      break;
    case md::kFlowFirstDeviceSelect:
    case md::kFlowSecondDeviceSelect:
    case md::kFlowThirdDeviceSelect:
    case md::kFlowFourthDeviceSelect:
      DeviceSelectFlowMachine(c);
      break;
    case md::kFlowFirstItemStore:
    case md::kFlowFirstItemRemove:
    case md::kFlowSecondItemStore:
    case md::kFlowSecondItemRemove:
    case md::kFlowThirdItemStore:
    case md::kFlowThirdItemRemove:
    case md::kFlowFourthItemStore:
    case md::kFlowFourthItemRemove:
      ItemStoreRemoveFlow(c);
      break;
    case md::kFlowFirstContentRequest:
    case md::kFlowSecondContentRequest:
    case md::kFlowThirdContentRequest:
    case md::kFlowFourthContentRequest:
      ContentRequestFlowMachine(c);
      break;
    case md::kFlowFirstContentWrite:
    case md::kFlowSecondContentWrite:
    case md::kFlowThirdContentWrite:
    case md::kFlowFourthContentWrite:
      ContentWriteFlowMachine(c);
      break;
    case md::kFlowFirstContentRead:
    case md::kFlowSecondContentRead:
    case md::kFlowThirdContentRead:
    case md::kFlowFourthContentRead:
      ContentReadFlowMachine(c);
      break;
    case md::kFlowContentUpdate:
      ContentUpdateFlowMachine(c);
      break;
    case md::kFlowContentSaveAsked:
    case md::kFlowContentSave:
      SaveFlowMachine(c);
      break;
    case md::kFlowItemDeleteResave:
    case md::kFlowAllItemsDeleteResave:
      ItemDeleteResaveFlow(c);
      break;
    case md::kFlowFreeSpace:
      FreeSpaceFlowMachine(c);
      break;
    case md::kFlowStorageCommand:
    case md::kFlowStorageCommandFromStart:
      StorageCommandFlowMachine(c);
      break;
    case md::kFlowVerifiedSave:
      c->RunVerifiedSaveFlow();
      break;
    case md::kFlowSpareA:
      c->EndSpareFlowA();
      break;
    case md::kFlowSpareB:
      c->EndSpareFlowB();
      break;
    default:
      break;
  }
}

uint32_t IsFlowSettled(const SystemFlowController* c) {
  if (c == nullptr || c->settled == 0) return 0;
  // A settled flow still counts as unsettled while the hub's request has time left, so the owner
  // does not move on under a message that is still up.
  return (gRequestHub == nullptr || gRequestHub->remainingTime == 0) ? 1 : 0;
}

// Null reads as 0 just as a cleared result does, so the value means something only once
// IsFlowSettled has answered 1.
uint32_t GetFlowResult(const SystemFlowController* c) { return c != nullptr ? c->result : 0; }

uint32_t GetFlowDeclined(const SystemFlowController* c) { return c != nullptr ? c->declined : 0; }

namespace {

// A start while a flow runs would overwrite its code, its request in
// flight, its buffer, device and hold bits: it is refused.
bool MayStart(SystemFlowController* c, int32_t code) {
  if (c == nullptr) return false;
  if (c->flowCode != md::kFlowNone) {
    EngineLog().warn("system flow {}: refused while flow {} runs (step {})", code, c->flowCode, c->flowStep);
    return false;
  }
  return true;
}

// Sets only the code, the step and the write mark; other fields keep the values of the previous
// flow unless the start function sets them. Without clearing the mark, a second save would look
// posted from its first step.
void Begin(SystemFlowController* c, int32_t code) {
  c->flowCode = code;
  c->flowStep = kFlowFirstStep;
  if (LiveController* e = LiveEntry(c)) e->writePosted = false;
}

// 0 stands for no device, and a missing storage manager gives the same answer.
uint32_t ManagerDevice() { return gStorageManager != nullptr ? gStorageManager->deviceId : 0; }

// Device takeover: with no device of its own the flow uses the manager's,
// checked silently.
void TakeOverDevice(SystemFlowController* c) {
  // A device the controller already has is kept, together with its selector setting.
  if (c->device != 0) return;
  c->useSelector = 0;
  c->device = ManagerDevice();
}

void CopyName(SystemFlowController* c, const char* name) {
  std::memset(c->displayName, 0, sizeof c->displayName);
  // A nonzero return means the copy failed; the name is then left empty and not half written.
  if (CopyStringSafe(c->displayName, sizeof c->displayName, name) != 0) c->displayName[0] = 0;
}

// An item flow without a name of its own shows the item text.
void CopyNameOrItemText(SystemFlowController* c, const char* name) {
  if (name != nullptr) {
    CopyName(c, name);
    return;
  }
  std::memset(c->displayName, 0, sizeof c->displayName);
  // The text is passed as an argument and not as the format, so a percent sign in it is printed as
  // it stands.
  FormatString(c->displayName, sizeof c->displayName, "%s", LookupText(md::kItemFallbackText));
}

}  // namespace

// Hands back the previous index, so a caller can change the heap for a while and then restore it.
int32_t SetSystemFlowHeap(SystemFlowController* c, int32_t heapIndex) {
  if (c == nullptr) return 0;
  const int32_t previous = c->bufferHeap;
  c->bufferHeap = heapIndex;
  return previous;
}

// Sets no parameters: the hub mode, device, slot and sizes stay as they are, so a caller must have
// set whatever the chosen flow reads.
uint32_t StartSystemFlow(SystemFlowController* c, int32_t code) {
  if (!MayStart(c, code) || code <= 0 || code > md::kMaxFlowCode) return 0;
  Begin(c, code);
  return 1;
}

uint32_t StartSaveFlowViaHub(SystemFlowController* c) {
  if (!MayStart(c, md::kFlowSaveAsked)) return 0;
  Begin(c, md::kFlowSaveAsked);
  c->hubMode = 1;
  c->deviceMustMatch = 0;
  c->altTexts = 0;
  // Replaces whatever device the controller had, unlike TakeOverDevice, which fills in a missing
  // one only.
  c->device = ManagerDevice();
  return 1;
}

namespace {

uint32_t StartDeviceFlow(SystemFlowController* c, int32_t code, uint32_t viaHub, uint32_t itemSize) {
  if (!MayStart(c, code)) return 0;
  Begin(c, code);
  c->hubMode = viaHub;
  c->byteCount = itemSize;
  c->useSelector = 0;
  c->device = ManagerDevice();
  // The slot table starts empty, so entries found by an earlier flow cannot be taken for this
  // one's.
  c->contentList = SaveSlotTable{};
  return 1;
}

}  // namespace

uint32_t StartFirstContentDeviceSelect(SystemFlowController* c, uint32_t viaHub, uint32_t itemSize) {
  return StartDeviceFlow(c, md::kFlowFirstDeviceSelect, viaHub, itemSize);
}

uint32_t StartSecondContentDeviceSelect(SystemFlowController* c, uint32_t viaHub, uint32_t itemSize) {
  return StartDeviceFlow(c, md::kFlowSecondDeviceSelect, viaHub, itemSize);
}

uint32_t StartItemStoreOrRemoveFlow(SystemFlowController* c, uint32_t viaHub, int32_t itemIndex,
                                    uint32_t store, const char* text, uint32_t itemSize, uint32_t paramA,
                                    uint32_t paramB, uint32_t paramC) {
  // The store word picks the code, and both codes lead to the same machine in DispatchSystemFlow.
  const int32_t code = store != 0 ? md::kFlowFourthItemStore : md::kFlowFourthItemRemove;
  if (!MayStart(c, code)) return 0;
  CopyNameOrItemText(c, text);
  Begin(c, code);
  c->hubMode = viaHub;
  c->slot = itemIndex;
  c->byteCount = itemSize;
  c->storageParams[0] = paramA;
  c->storageParams[1] = paramB;
  c->storageParams[2] = paramC;
  TakeOverDevice(c);
  return 1;
}

uint32_t StartSignInCheckFlow(SystemFlowController* c) {
  if (!MayStart(c, md::kFlowSignInCheck)) return 0;
  // Begin leaves these two alone. A settled word left over from the previous flow would make
  // IsFlowSettled report this one as finished before it had run.
  c->settled = 0;
  c->result = 0;
  Begin(c, md::kFlowSignInCheck);
  c->hubMode = 1;
  return 1;
}

uint32_t StartAutoLoadFlow(SystemFlowController* c) {
  if (!MayStart(c, md::kFlowAutoLoad)) return 0;
  PrepareServiceOperation(c);
  // The preparation may have ended the operation (no gated word); the flow
  // then starts nothing.
  if (c->settled != 0) return 0;
  // The code is what makes DispatchSystemFlow run the flow, so it is set only after the
  // preparation has left the operation open.
  c->flowCode = md::kFlowAutoLoad;
  return 1;
}

uint32_t StartSecondContentStoreOrRemove(SystemFlowController* c, uint32_t hub, int32_t slot, uint32_t number,
                                         const char* name, uint32_t byteCount) {
  // The number does two jobs: any nonzero value selects storing, and without a name it also fills
  // the displayed one. Number 7 with a null name stores and puts "7" into the name format; number
  // 0 removes.
  const int32_t code = number != 0 ? md::kFlowSecondItemStore : md::kFlowSecondItemRemove;
  if (!MayStart(c, code)) return 0;
  Begin(c, code);
  c->hubMode = hub;
  c->slot = slot;
  c->byteCount = byteCount;
  c->storageParams[0] = 0;
  c->storageParams[1] = 0;
  c->storageParams[2] = 1;
  // With this mode on, IsSystemFlowOpDone answers 1 at once, whatever the hub or the overlapped
  // operation is doing.
  c->ownerMessageMode = 1;
  c->messagePosted = 0;
  if (name != nullptr) {
    CopyName(c, name);
  } else {
    char numberText[16] = {};
    FormatString(numberText, sizeof numberText, "%u", number);
    std::memset(c->displayName, 0, sizeof c->displayName);
    FormatString(c->displayName, sizeof c->displayName, md::kContentNameFormat, numberText);
  }
  TakeOverDevice(c);
  return 1;
}

uint32_t StartContentUpdateFlow(SystemFlowController* c, uint32_t hub, int32_t slot) {
  if (!MayStart(c, md::kFlowContentUpdate)) return 0;
  Begin(c, md::kFlowContentUpdate);
  c->hubMode = hub;
  c->slot = slot;
  TakeOverDevice(c);
  return 1;
}

uint32_t StartThirdContentDeviceSelect(SystemFlowController* c, uint32_t hub, uint32_t byteCount,
                                       uint32_t aux) {
  // A refusal returns before auxWord is written, so the flow already running keeps its own value.
  if (StartDeviceFlow(c, md::kFlowThirdDeviceSelect, hub, byteCount) == 0) return 0;
  c->auxWord = aux;
  return 1;
}

uint32_t StartFourthContentDeviceSelect(SystemFlowController* c, uint32_t hub, uint32_t byteCount) {
  if (StartDeviceFlow(c, md::kFlowFourthDeviceSelect, hub, byteCount) == 0) return 0;
  // Cleared because the third device selection stores a value here that would otherwise carry
  // over.
  c->auxWord = 0;
  return 1;
}

uint32_t StartContentSaveFlow(SystemFlowController* c, uint32_t hub, int32_t slot, uint8_t* transferBuffer,
                              uint32_t transferLength, const char* name, uint32_t storageParamA,
                              uint32_t storageParamB, uint32_t altTexts, uint32_t overwrite,
                              uint32_t storageParamC, uint32_t, uint32_t saveArgument) {
  // An overwrite word of 0 selects the asked variant of the save; both variants run in
  // SaveFlowMachine.
  const int32_t code = overwrite == 0 ? md::kFlowContentSaveAsked : md::kFlowContentSave;
  if (!MayStart(c, code)) return 0;
  c->hubMode = hub;
  c->slot = slot;
  // Only the pointer is stored here, not the bytes, so the caller's buffer must stay valid while
  // the flow uses it.
  c->transferBuffer = transferBuffer;
  c->transferLength = transferLength;
  c->byteCount = transferLength;
  c->storageParams[0] = storageParamA;
  c->storageParams[1] = storageParamB;
  c->storageParams[2] = storageParamC;
  c->altTexts = altTexts;
  c->saveArgument = saveArgument;
  CopyNameOrItemText(c, name);
  Begin(c, code);
  return 1;
}

uint32_t StartFreeSpaceFlow(SystemFlowController* c, uint32_t byteCount) {
  if (!MayStart(c, md::kFlowFreeSpace)) return 0;
  Begin(c, md::kFlowFreeSpace);
  // This flow carries its size in auxWord; the byteCount field keeps its earlier value.
  c->auxWord = byteCount;
  c->hubMode = 1;
  c->useSelector = 0;
  c->device = ManagerDevice();
  return 1;
}

uint32_t StartStorageCommandFlow(SystemFlowController* c, uint32_t viaHub, uint32_t word) {
  if (!MayStart(c, md::kFlowStorageCommand)) return 0;
  Begin(c, md::kFlowStorageCommand);
  c->hubMode = viaHub;
  c->storageCommand = word;
  return 1;
}

uint32_t StartVerifiedSaveFlow(SystemFlowController* c) {
  if (!MayStart(c, md::kFlowVerifiedSave)) return 0;
  Begin(c, md::kFlowVerifiedSave);
  // The marks are reset before the manager gets a pointer to them. They live inside this
  // controller, and its destructor takes the pointer back.
  c->storageBlock = SlotCheckMarks{};
  if (gStorageManager != nullptr) StorageSetSlotMarks(gStorageManager, &c->storageBlock);
  return 1;
}

uint32_t IsSystemFlowOpDone(const SystemFlowController* c) {
  // The order of the tests matters: owner message mode wins over hub mode, and the overlapped
  // operation counts only when neither is set. A null controller is reported as done, so nobody
  // waits on it.
  if (c == nullptr) return 1;
  if (c->ownerMessageMode != 0) return 1;
  if (c->hubMode != 0) return (gRequestHub != nullptr && gRequestHub->remainingTime != 0) ? 0 : 1;
  return c->overlapped.Internal == md::kOverlappedPending ? 0 : 1;
}

// Pumps only while a hub request has time left. The result is 1 in every case, so it says nothing
// about whether there was something to wait for.
uint32_t PumpSystemFlowOp(SystemFlowController* c) {
  if (c != nullptr && c->hubMode != 0 && gRequestHub != nullptr && gRequestHub->remainingTime != 0) {
    PumpServiceWait(gRequestHub, 0);
  }
  return 1;
}

bool IsFirstChoice(const SystemFlowController* c) {
  if (c == nullptr) return false;
  // The two paths number their answers differently: the first choice is 1 from the hub and button
  // 0 from the message box.
  if (c->hubMode != 0) return gRequestHub != nullptr && GetServiceResultWord(gRequestHub) == 1;
  // A cancelled box writes no button: the word may still hold an earlier
  // box's answer, and a cancel is never the first choice.
  return c->overlapped.Internal == ERROR_SUCCESS && c->messageResult.dwButtonPressed == 0;
}

uint32_t HasFreeSpaceFor(const SystemFlowController*, uint32_t byteCount) {
  StorageManager* m = gStorageManager;
  if (m == nullptr) return 0;
  // The comparison is strict, so content that would fill the device exactly does not fit: a
  // computed size of 4096 with 4096 bytes free gives 0.
  return CalcContentSize(m, byteCount) < StorageGetDeviceFreeBytes(m) ? 1 : 0;
}

// Returns 1 when the flow may go on. On 0 a message has been scheduled in place of the step, with
// the next step already held in pending passed along, so the caller should leave the rest of its
// step undone.
uint32_t CheckStorageResult(SystemFlowController* c) {
  const uint32_t r = flow_steps::StorageResult();
  if (r == 9 || r == 11 || r == 15 || r == 21) return 1;
  if (r == 6 || r == 10) {
    PumpSystemFlowOp(c);
    flow_steps::Schedule(c, 1, md::kMsgDeviceUnusable, nullptr, 0, c->pending.nextStep);
  } else if (r == 7 || r == 13) {
    // Results 7 and 13 alone mark the device as lost; the others that end in a message leave this
    // flag as it was.
    c->deviceLost = 1;
    PumpSystemFlowOp(c);
    flow_steps::Schedule(c, 1, md::kMsgDeviceRemoved, nullptr, 0, c->pending.nextStep);
  } else {
    if (c->hubMode != 0 && gRequestHub != nullptr && gRequestHub->remainingTime != 0) {
      PumpServiceWait(gRequestHub, 0);
    }
    flow_steps::Schedule(c, 1, md::kMsgDeviceUnusable, nullptr, 0, c->pending.nextStep);
  }
  return 0;
}

namespace {

// Replaces the flow's buffer with one of the given size. The block is made as kAllocArray, the
// same kind that ReleaseFlowBuffer and the destructor name when they free it.
void AllocateSized(SystemFlowController* c, int32_t heap, uint32_t size) {
  // A buffer still held is given back first, not lost.
  if (c->buffer != nullptr) HeapFree(c->buffer, kAllocArray);
  c->buffer = nullptr;
  // The given heap is the thread's heap for this allocation only; the previous one is back when
  // the function returns.
  ScopedThreadHeap onHeap{uint32_t(heap)};
  c->buffer = static_cast<uint8_t*>(AllocHeapBlock(size, kAllocArray));
}

}  // namespace

void AllocateFlowBuffer(SystemFlowController* c, int32_t heap) {
  if (c != nullptr) AllocateSized(c, heap, c->LoadSize());
}

void AllocateFlowBufferAlt(SystemFlowController* c, int32_t heap) {
  if (c != nullptr) AllocateSized(c, heap, c->AlternateSize());
}

void AllocateRecordBuffer(SystemFlowController* c, int32_t heap) {
  // Uses the record image's length directly and not AlternateSize, so a change to that method
  // would not reach this buffer.
  if (c != nullptr) AllocateSized(c, heap, RecordImageLength());
}

void ReleaseFlowBuffer(SystemFlowController* c) {
  if (c == nullptr) return;
  if (c->buffer != nullptr) HeapFree(c->buffer, kAllocArray);
  c->buffer = nullptr;
  // The manager's write and read buffers are cleared as well, even if no buffer was held here, so
  // that it does not keep pointing at the freed block.
  if (StorageManager* m = gStorageManager) {
    StorageSetWriteBuffer(m, nullptr, 0);
    StorageSetReadBuffer(m, nullptr, 0);
  }
}
