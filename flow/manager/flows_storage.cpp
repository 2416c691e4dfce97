// The flows on saved contents and the storage commands: the device, item
// and content machines (8-32), the image save (33, 34), the item delete and
// re-save (35, 36), the content update (20), the free-space check (37), the
// storage commands (38, 39), requests 138 and 139, and the item flows: store
// or remove one item (9, 10, 15, 16, 22, 23, 28, 29), delete a player's item
// and save again (35, 36).
#include "engine/game_root.h"
#include "engine/records/player_record_store.h"
#include "flow/manager/detail/flow_steps.h"
#include "flow/manager/manager_data.h"
#include "flow/manager/save_image.h"
#include "flow/manager/service_operations.h"

namespace md = manager_data;

using namespace flow_steps;

namespace {

// The content update's steps (code 20): a message is scheduled, waited
// for (the notice before it done) and shown; its answer releases the storage.
enum ContentUpdateStep : uint32_t {
  kUpdateStart = 0,
  kUpdateNotice = 1,
  kUpdateOpenPost = 2,
  kUpdateOpenWait = 3,
  kUpdateDeletePost = 4,
  kUpdateDeleteWait = 5,
  kUpdateShowMessage = 6,
  kUpdateDoneWait = 7,
  kUpdateFailedWait = 8,
  kUpdateDoneAnswer = 9,
  kUpdateFailedAnswer = 10,
  kUpdateReleaseWait = 11,
  kUpdateFinish = 12,
};

// The free-space check's steps (code 37).
enum FreeSpaceStep : uint32_t {
  kFreeSpaceChooseDevice = 0,
  kFreeSpaceDeviceChosen = 1,
  kFreeSpaceShowMissing = 2,
  kFreeSpaceMissingBox = 3,
  kFreeSpaceFinish = 4,
};

// The storage commands' steps (codes 38 and 39).
enum StorageCommandStep : uint32_t {
  kCommandPost = 0,
  kCommandWait = 1,
  kCommandResult = 2,
  kCommandDoneMessage = 3,
  kCommandShowMessage = 4,
  kCommandFailedAnswer = 5,
  kCommandFinish = 6,
};

// The steps of requests 138 and 139.
enum SingleRequestStep : uint32_t {
  kRequestPost = 0,
  kRequestWait = 1,
  kRequestBegin = 2,
  kRequestDone = 3,
};

// The device machines' steps (the first of each content kind's six).
enum DeviceSelectStep : uint32_t {
  kSelectStart = 0,
  kSelectPost = 1,
  kSelectResult = 2,
  kSelectListPost = 3,
  kSelectListResult = 4,
  kSelectShowMissing = 6,
  kSelectMissingBox = 7,
  kSelectFinish = 8,
};

// The report of a failed open or delete: the text for a removed device and
// for any other failure, the step that takes the answer, the show step.
struct CommandFailure {
  uint32_t goneText, failedText, answerStep, showStep;
};

// The device marked lost when it was removed, the hub's wait let go, and the
// failure's text scheduled.
void ReportCommandFailure(SystemFlowController* c, bool deviceGone, const CommandFailure& f) {
  if (deviceGone) c->deviceLost = 1;
  PumpSystemFlowOp(c);
  Schedule(c, 1, deviceGone ? f.goneText : f.failedText, nullptr, 0, f.answerStep);
  c->flowStep = f.showStep;
}

// The open of the slot's content: true when it was read or found damaged;
// else the failure is reported.
bool SlotOpened(SystemFlowController* c, const CommandFailure& f) {
  const uint32_t r = StorageResult();
  if (r == StorageReadDone || r == StorageCorrupt) return true;
  ReportCommandFailure(c, r == StorageReadDeviceGone, f);
  return false;
}

// The delete of the slot's content: true when it is gone; else the failure
// is reported.
bool SlotDeleted(SystemFlowController* c, const CommandFailure& f) {
  const uint32_t r = StorageResult();
  if (r == StorageDeleted) return true;
  ReportCommandFailure(c, r == StorageDeleteDeviceGone, f);
  return false;
}

// Once the message on screen is done: the flow's result, and on to `next`.
void ResultAfterMessage(SystemFlowController* c, uint32_t result, uint32_t next) {
  if (IsSystemFlowOpDone(c) == 0) return;
  c->result = result;
  c->flowStep = next;
}

// The free space missing on the device, in MB, as the fallback message's one
// argument; the flow moves to `shownStep` once the box is up.
void ShowMissingSpace(SystemFlowController* c, uint32_t shownStep) {
  SetSizeArgument(c, CalcContentSizeMB(gStorageManager, c->auxWord), md::kSizeFormatMB);
  c->pending.argList[0] = c->pending.numberText;
  if (ShowSystemMessageBox(c, 1, md::kItemFallbackText, c->pending.argList, 1) != 0) c->flowStep = shownStep;
}

}  // namespace

void ContentUpdateFlowMachine(SystemFlowController* c) {
  static constexpr CommandFailure kUpdateFailure = {30102, 30103, kUpdateFailedAnswer, kUpdateFailedWait};
  switch (c->flowStep) {
    case kUpdateStart:
      SwitchToFlowDevice(c);
      SetTitleControlFlag(md::kHoldStorage);
      c->flowStep = kUpdateNotice;
      break;
    case kUpdateNotice:
      Schedule(c, md::kNoticeKind, 30167, nullptr, 0, kUpdateOpenPost);
      c->flowStep = kUpdateShowMessage;
      break;
    case kUpdateOpenPost: {
      if (HubBusy(c)) break;
      StorageSetSlotNumber(gStorageManager, c->slot);
      StorageSetSlotName(gStorageManager, md::kContentUpdateName);
      StorageSetPrefixMode(gStorageManager, 0);
      StorageSetPrefixVariant(gStorageManager, 0);
      if (Post(120)) c->flowStep = kUpdateOpenWait;
      break;
    }
    case kUpdateOpenWait:
      if (StorageIdle() && SlotOpened(c, kUpdateFailure)) c->flowStep = kUpdateDeletePost;
      break;
    case kUpdateDeletePost:
      if (Post(124)) c->flowStep = kUpdateDeleteWait;
      break;
    case kUpdateDeleteWait:
      if (!StorageIdle() || !SlotDeleted(c, kUpdateFailure)) break;
      PumpSystemFlowOp(c);
      c->result = 1;
      Schedule(c, 1, 30168, nullptr, 0, kUpdateDoneAnswer);
      c->flowStep = kUpdateDoneWait;
      break;
    case kUpdateShowMessage:
      ShowScheduled(c);
      break;
    case kUpdateDoneWait:
    case kUpdateFailedWait:
      if (IsSystemFlowOpDone(c) == 0) break;
      RestoreDevice(c);
      c->flowStep = kUpdateShowMessage;
      break;
    case kUpdateDoneAnswer:
    case kUpdateFailedAnswer:
      if (IsSystemFlowOpDone(c) == 0) break;
      if (Post(140)) c->flowStep = kUpdateReleaseWait;
      break;
    case kUpdateReleaseWait:
      if (StorageIdle()) c->flowStep = kUpdateFinish;
      break;
    case kUpdateFinish:
      EndFlow(c);
      ClearTitleControlFlag(md::kHoldStorage);
      break;
    default:
      break;
  }
}

void FreeSpaceFlowMachine(SystemFlowController* c) {
  switch (c->flowStep) {
    case kFreeSpaceChooseDevice:
      StorageSetRequiredBytes(gStorageManager, 0);
      if (Post(c->useSelector != 0 ? 107 : 109)) c->flowStep = kFreeSpaceDeviceChosen;
      break;
    case kFreeSpaceDeviceChosen:
      if (!StorageIdle()) break;
      if (StorageResult() != StorageDeviceChosen) {
        c->result = 0;
        c->flowStep = kFreeSpaceFinish;
      } else if (StorageGetDeviceFreeBytes(gStorageManager) < CalcContentSize(gStorageManager, c->auxWord)) {
        c->result = 0;
        c->flowStep = kFreeSpaceShowMissing;
      } else {
        c->result = 1;
        c->flowStep = kFreeSpaceFinish;
      }
      break;
    case kFreeSpaceShowMissing:
      ShowMissingSpace(c, kFreeSpaceMissingBox);
      break;
    case kFreeSpaceMissingBox:
      if (IsSystemFlowOpDone(c) != 0) c->flowStep = kFreeSpaceFinish;
      break;
    case kFreeSpaceFinish:
      EndFlow(c);
      break;
    default:
      break;
  }
}

void StorageCommandFlowMachine(SystemFlowController* c) {
  switch (c->flowStep) {
    case kCommandPost:
      StorageSetSeekOffset(gStorageManager, int32_t(c->storageCommand));
      if (Post(c->flowCode == 38 ? 110 : 111)) c->flowStep = kCommandWait;
      break;
    case kCommandWait:
      if (StorageIdle()) c->flowStep = kCommandResult;
      break;
    case kCommandResult:
      // Every result other than done and device-removed is a failure: the
      // command's other endings (6, 7, 8) would otherwise hold the flow.
      if (StorageResult() == StorageReadDone) {
        c->flowStep = kCommandDoneMessage;
        break;
      }
      if (StorageResult() == StorageReadDeviceGone) c->deviceLost = 1;
      Schedule(c, 1, md::kItemFallbackText, nullptr, 0, kCommandFailedAnswer);
      c->flowStep = kCommandShowMessage;
      break;
    case kCommandDoneMessage:
      ResultAfterMessage(c, 1, kCommandFinish);
      break;
    case kCommandShowMessage:
      ShowScheduled(c);
      break;
    case kCommandFailedAnswer:
      if (IsSystemFlowOpDone(c) != 0) c->flowStep = kCommandFinish;
      break;
    case kCommandFinish:
      EndFlow(c);
      break;
    default:
      break;
  }
}

namespace {

// Requests 138 and 139 one step per call; the flow code is left alone.
void RunSingleRequest(SystemFlowController* c, uint32_t code, bool waitIdle) {
  if (c == nullptr) return;
  switch (c->flowStep) {
    case kRequestPost:
      if (waitIdle && !StorageIdle()) break;
      if (Post(code)) c->flowStep = kRequestWait;
      break;
    case kRequestWait:
      if (StorageIdle()) c->flowStep = kRequestBegin;
      break;
    case kRequestBegin:
      BeginServiceOperation(c);
      c->flowStep = kRequestDone;
      break;
    default:
      break;
  }
}

}  // namespace

void RunStorageRequest138(SystemFlowController* c) { RunSingleRequest(c, 138, false); }
void RunStorageRequest139(SystemFlowController* c) { RunSingleRequest(c, 139, true); }

namespace {

uint32_t Alt(const SystemFlowController* c, uint32_t alternate, uint32_t normal) {
  return c->altTexts != 0 ? alternate : normal;
}

// The first write's result: on success the flow moves to `next`; a failure
// is reported, then the retry-or-leave question.
void FirstWriteResult(SystemFlowController* c, uint32_t next, bool inWrite) {
  const uint32_t storageResult = StorageResult();
  if (storageResult == StorageWritten) {
    c->flowStep = next;
    return;
  }
  PumpSystemFlowOp(c);
  uint32_t text = Alt(c, 30149, 30103);
  if (storageResult == StorageWriteDeviceGone) {
    text = Alt(c, 30148, 30102);
    c->deviceLost = 1;
  } else if (inWrite && storageResult == StorageDeviceFull) {
    text = Alt(c, 30152, 30104);
  }
  Schedule(c, 1, text, nullptr, 0, 15);
  c->flowStep = 13;
}

// The message steps the save and the item re-save share: the show, the
// failure message's end (device back, hold bit cleared, shown again) right
// after it, and the storage release after a failure with the step after it.
struct SaveMessageSteps {
  uint32_t show, release, afterRelease;
};

void SaveMessageStep(SystemFlowController* c, const SaveMessageSteps& steps) {
  if (c->flowStep == steps.show) {
    ShowScheduled(c);
  } else if (c->flowStep == steps.show + 1) {
    if (IsSystemFlowOpDone(c) == 0) return;
    RestoreDevice(c);
    ClearTitleControlFlag(md::kHoldStorage);
    c->flowStep = steps.show;
  } else if (c->flowStep == steps.release) {
    if (IsSystemFlowOpDone(c) == 0) return;
    if (Post(140)) c->flowStep = steps.release + 1;
  } else if (c->flowStep == steps.release + 1) {
    if (StorageIdle()) c->flowStep = steps.afterRelease;
  }
}

bool SlotInUse(const SystemFlowController* c) {
  return c->slot >= 0 && c->slot < int32_t(std::size(c->contentList.present)) &&
         c->contentList.present[c->slot] != 0;
}

// The slot, its name and the storage parameters of a flow that writes or
// removes one item.
void SetSlotParams(const SystemFlowController* c) {
  StorageSetSlotNumber(gStorageManager, c->slot);
  StorageSetSlotName(gStorageManager, c->displayName);
  StorageSetPrefixMode(gStorageManager, c->storageParams[0]);
  StorageSetPrefixVariant(gStorageManager, c->storageParams[1]);
  StorageSetDirectPackage(gStorageManager, c->storageParams[2]);
}

// Posts the command that writes or opens the flow's slot, holding the title's
// storage bit from then on; the flow moves to `next` once it was taken.
void PostSlotCommand(SystemFlowController* c, uint32_t code, uint32_t next) {
  SetSlotParams(c);
  if (Post(code)) {
    SetTitleControlFlag(md::kHoldStorage);
    c->flowStep = next;
  }
}

// The notice before a slot command, up for the long countdown.
void ScheduleLongNotice(SystemFlowController* c, uint32_t textId, uint32_t next, uint32_t showStep) {
  Schedule(c, md::kNoticeKind, textId, nullptr, 0, next);
  c->countdown = md::kCountdownLong;
  c->flowStep = showStep;
}

// The save image's write (command 101) once the hub is free.
void PostImageWrite(SystemFlowController* c, uint32_t length, uint32_t next) {
  if (HubBusy(c)) return;
  StorageSetWriteBuffer(gStorageManager, c->buffer, length);
  PostHeld(c, 101, md::kCountdownLong, next);
}

}  // namespace

void SaveFlowMachine(SystemFlowController* c) {
  switch (c->flowStep) {
    case 0: {
      SwitchToFlowDevice(c);
      const uint64_t need = CalcContentSize(gStorageManager, c->byteCount);
      if (StorageGetDeviceFreeBytes(gStorageManager) < need) {
        SetSizeArgument(c, uint32_t(need / 1024), md::kSizeFormatKB);
        Schedule(c, 1, Alt(c, 30152, 30104), c->pending.numberText, 1, 15);
        c->flowStep = 12;
      } else if (c->flowCode == 34) {
        c->flowStep = 4;
      } else {
        Schedule(c, 2, SlotInUse(c) ? 30162 : 30163, nullptr, 0, 1);
        c->flowStep = 12;
      }
      break;
    }
    case 1:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->flowStep = IsFirstChoice(c) ? 4 : 2;
      break;
    case 2:
      Schedule(c, 2, Alt(c, 30151, 30107), nullptr, 0, 3);
      c->flowStep = 12;
      break;
    case 3:
      if (IsSystemFlowOpDone(c) == 0) break;
      RestoreDevice(c);
      if (IsFirstChoice(c)) {
        c->declined = 1;
        c->flowStep = 23;
      } else {
        c->flowStep = 0;
      }
      break;
    case 4:
      ScheduleLongNotice(c, Alt(c, 30153, 30159), 5, 12);
      break;
    case 5:
      if (!HubBusy(c)) PostSlotCommand(c, 132, 6);
      break;
    case 6:
      if (CountedDown(c) && StorageIdle()) FirstWriteResult(c, 7, false);
      break;
    case 7:
      StorageSetWriteBuffer(gStorageManager, c->transferBuffer, c->transferLength);
      if (Post(135)) c->flowStep = 8;
      break;
    case 8:
      if (StorageIdle()) c->flowStep = 9;
      break;
    case 9:
      FirstWriteResult(c, 10, true);
      break;
    case 10:
      if (Post(134)) c->flowStep = 11;
      break;
    case 11:
      if (!StorageIdle()) break;
      PumpSystemFlowOp(c);
      if (StorageResult() == StorageWritten) {
        Schedule(c, 1, Alt(c, 30155, 30160), nullptr, 0, 17);
      } else {
        Schedule(c, 1, Alt(c, 30149, 30103), nullptr, 0, 15);
      }
      c->flowStep = 13;
      break;
    case 17:
      if (IsSystemFlowOpDone(c) == 0) break;
      AllocateFlowBuffer(c, c->bufferHeap);
      // Without a buffer there is no image to write: the flow ends, result 0.
      if (BufferMissing(c, 23)) break;
      BuildSaveImage(c);
      Schedule(c, md::kNoticeKind, Alt(c, 30154, 30161), nullptr, 0, 18);
      c->flowStep = 12;
      break;
    case 18:
      PostImageWrite(c, c->WriteLength(), 19);
      break;
    case 19:
      if (HeldSettled(c)) c->flowStep = 20;
      break;
    case 20:
      if (IsSystemFlowOpDone(c) == 0) break;
      ScheduleWriteOutcome(c, {Alt(c, 30155, 30106), Alt(c, 30148, 30102), Alt(c, 30149, 30103), 21, 22}, 12);
      break;
    case 21:
      ResultAfterMessage(c, 1, 23);
      break;
    case 22:
      if (IsSystemFlowOpDone(c) == 0) break;
      ReleaseFlowBuffer(c);
      c->flowStep = 2;
      break;
    case 23:
      RestoreDevice(c);
      ReleaseFlowBuffer(c);
      EndFlow(c);
      break;
    default:
      SaveMessageStep(c, {12, 15, 2});
      break;
  }
}

namespace {

// The four content kinds' flow codes: each kind's six machines have the
// codes from its first one on, in this order.
constexpr int32_t kKindFirstCode[4] = {8, 14, 21, 27};
enum KindMachine : int32_t {
  kDeviceSelect,
  kItemStore,
  kItemRemove,
  kContentRequest,
  kContentWrite,
  kContentRead
};

// The content kind (0..3) of the machine's flow code; 0 for a code that is
// not the machine's.
int32_t KindOf(int32_t code, KindMachine machine) {
  for (int32_t k = 0; k < 4; ++k) {
    if (kKindFirstCode[k] + machine == code) return k;
  }
  return 0;
}

// The second kind hands the controller's storage command to the manager as
// the seek offset before its transfer; then the transfer's request.
bool PostTransfer(const SystemFlowController* c, int32_t kind, const uint32_t (&requests)[4]) {
  if (kind == 1) StorageSetSeekOffset(gStorageManager, int32_t(c->storageCommand));
  return Post(requests[kind]);
}

// The silent device check and the listing are made for the loaded user when
// no user is active.
int32_t ListingUser() {
  const int32_t user = ActiveUser();
  if (user != -1) return user;
  const GameRoot* root = GetGameRoot();
  return root != nullptr ? int32_t(root->head.words[RootHeadWord::kLoadedUser]) : -1;
}

// Back to the device from before the flow; a controller that never kept one
// leaves the manager's device as it is.
void BackToSavedDevice(SystemFlowController* c) {
  if (c->savedDevice != 0) SetManagerDevice(c->savedDevice);
  c->deviceSwitched = 0;
}

// The pending-message wait: at once in owner-message mode or once the last
// message is done; else the hub's message is let go after a countdown.
void PendingWait(SystemFlowController* c, uint32_t showStep, uint32_t countdownStep) {
  if (c->ownerMessageMode != 0 || IsSystemFlowOpDone(c) != 0) {
    c->flowStep = showStep;
  } else {
    c->countdown = md::kCountdownShort;
    c->flowStep = countdownStep;
  }
}

void PumpAfterCountdown(SystemFlowController* c) {
  if (!CountedDown(c)) return;
  PumpSystemFlowOp(c);
  ++c->flowStep;
}

void EndWithClose(SystemFlowController* c) {
  BackToSavedDevice(c);
  EndFlow(c);
  ClearTitleControlFlag(md::kHoldStorage);
}

// The failure message's run, the same in every content and item flow from
// its pending-message wait on: the wait (`pending`), the countdown, the wait
// for the last message, the show, the end, and where the flow has them the
// storage release and the end after it.
struct MessageTail {
  uint32_t pending;
  void (*end)(SystemFlowController*);
  void (*endAfterRelease)(SystemFlowController*);  // nullptr: no release steps
};

// One step of the run; false when the step is not one of it.
bool MessageTailStep(SystemFlowController* c, const MessageTail& tail) {
  const uint32_t step = c->flowStep;
  if (step < tail.pending) return false;
  const uint32_t show = tail.pending + 3;
  const uint32_t release = tail.pending + 5;
  switch (step - tail.pending) {
    case 0:
      PendingWait(c, show, tail.pending + 1);
      return true;
    case 1:
      PumpAfterCountdown(c);
      return true;
    case 2:
      if (IsSystemFlowOpDone(c) != 0) c->flowStep = show;
      return true;
    case 3:
      ShowScheduled(c);
      return true;
    case 4:
      tail.end(c);
      return true;
    case 5:
      if (tail.endAfterRelease == nullptr) return false;
      if (Post(140)) c->flowStep = release + 1;
      return true;
    case 6:
      if (tail.endAfterRelease == nullptr) return false;
      if (StorageIdle()) tail.endAfterRelease(c);
      return true;
    default:
      return false;
  }
}

// The content write's and read's end: the success (step 4) ends the flow,
// the failure message's answer (step 5) releases the storage; then the run.
void ContentEndStep(SystemFlowController* c, const MessageTail& tail) {
  switch (c->flowStep) {
    case 4:
      c->result = 1;
      c->flowStep = tail.pending + 4;
      break;
    case 5:
      if (IsSystemFlowOpDone(c) != 0) c->flowStep = tail.pending + 5;
      break;
    default:
      MessageTailStep(c, tail);
      break;
  }
}

// A content or item command's result: true on `done`; else the device-lost
// mark, the fallback message (answered at step 5), `failStep`, and false.
bool CommandDone(SystemFlowController* c, uint32_t done, uint32_t deviceGone, uint32_t failStep) {
  const uint32_t r = StorageResult();
  if (r == done) return true;
  if (r == deviceGone) c->deviceLost = 1;
  Schedule(c, 1, md::kItemFallbackText, nullptr, 0, 5);
  c->flowStep = failStep;
  return false;
}

}  // namespace

void DeviceSelectFlowMachine(SystemFlowController* c) {
  const int32_t kind = KindOf(c->flowCode, kDeviceSelect);
  const bool spaceCheck = c->flowCode == 21 && c->auxWord != 0;
  switch (c->flowStep) {
    case kSelectStart:
      c->savedDevice = ManagerDevice();
      if (c->useSelector != 0) {
        c->device = 0;
      } else {
        SetManagerDevice(c->device);
      }
      c->flowStep = kSelectPost;
      break;
    case kSelectPost: {
      StorageSetRequiredBytes(gStorageManager,
                              c->byteCount != 0 ? CalcContentSize(gStorageManager, c->byteCount) : 0);
      const bool posted = c->useSelector != 0 ? Post(spaceCheck ? 107 : 106) : PostFor(109, ListingUser());
      if (posted) c->flowStep = kSelectResult;
      break;
    }
    case kSelectResult: {
      if (!StorageIdle()) break;
      const uint32_t r = StorageResult();
      if (r == StorageDeviceChosen) {
        if (spaceCheck &&
            StorageGetDeviceFreeBytes(gStorageManager) < CalcContentSize(gStorageManager, c->auxWord)) {
          c->result = 0;
          c->flowStep = kSelectShowMissing;
        } else {
          c->flowStep = kSelectListPost;
        }
        break;
      }
      c->result = 0;
      if (r == StorageSelectionCancelled) c->declined = 1;
      c->flowStep = kSelectFinish;
      break;
    }
    case kSelectListPost:
      StorageSetSlotTable(gStorageManager, &c->contentList);
      if (PostFor(md::kListingRequest[kind], ListingUser())) c->flowStep = kSelectListResult;
      break;
    case kSelectListResult:
      if (!StorageIdle()) break;
      c->result = StorageResult() == StorageScanDone ? 1 : 0;
      c->flowStep = kSelectFinish;
      break;
    case kSelectShowMissing:
      ShowMissingSpace(c, kSelectMissingBox);
      break;
    case kSelectMissingBox:
      if (IsSystemFlowOpDone(c) != 0) c->flowStep = kSelectFinish;
      break;
    case kSelectFinish:
      c->device = ManagerDevice();
      SetManagerDevice(c->savedDevice);
      EndFlow(c);
      break;
    default:
      break;
  }
}

void ContentRequestFlowMachine(SystemFlowController* c) {
  const int32_t kind = KindOf(c->flowCode, kContentRequest);
  switch (c->flowStep) {
    case 0:
      c->flowStep = 1;
      break;
    case 1:
      if (Post(md::kContentRequest[kind])) c->flowStep = 2;
      break;
    case 2: {
      if (!StorageIdle()) break;
      const uint32_t r = StorageResult();
      if (r == StorageWritten || r == StorageReadDone) {
        c->result = 1;
        c->flowStep = 8;
      } else {
        Schedule(c, 1, md::kItemFallbackText, nullptr, 0, 3);
        c->flowStep = 4;
      }
      break;
    }
    case 3:
      ResultAfterMessage(c, 0, 8);
      break;
    default:
      MessageTailStep(c, {4, EndWithClose, nullptr});
      break;
  }
}

void ContentWriteFlowMachine(SystemFlowController* c) {
  const int32_t kind = KindOf(c->flowCode, kContentWrite);
  switch (c->flowStep) {
    case 0:
      c->flowStep = 1;
      break;
    case 1:
      if (HubBusy(c)) break;
      StorageSetWriteBuffer(gStorageManager, c->transferBuffer, c->transferLength);
      if (PostTransfer(c, kind, md::kWriteRequest)) c->flowStep = 2;
      break;
    case 2:
      if (StorageIdle()) c->flowStep = 3;
      break;
    case 3:
      if (CommandDone(c, StorageWritten, StorageWriteDeviceGone, 6)) c->flowStep = 4;
      break;
    default:
      ContentEndStep(c, {6, EndFlow, EndWithClose});
      break;
  }
}

void ContentReadFlowMachine(SystemFlowController* c) {
  const int32_t kind = KindOf(c->flowCode, kContentRead);
  switch (c->flowStep) {
    case 0:
      c->flowStep = 1;
      break;
    case 1:
      StorageSetReadBuffer(gStorageManager, c->transferBuffer, c->transferLength);
      if (PostTransfer(c, kind, md::kReadRequest)) {
        if (c->flowCode == 19) SetTitleControlFlag(md::kHoldStorage);
        c->flowStep = 2;
      }
      break;
    case 2:
      if (!StorageIdle()) break;
      if (c->flowCode == 19) ClearTitleControlFlag(md::kHoldStorage);
      c->flowStep = 3;
      break;
    case 3:
      if (CommandDone(c, StorageReadDone, StorageReadDeviceGone, c->quiet != 0 ? 12 : 7)) c->flowStep = 4;
      break;
    default:
      ContentEndStep(c, {7, EndFlow, EndWithClose});
      break;
  }
}

namespace {

const char* ItemName(SystemFlowController* c) {
  if (c->slot < 0 || c->slot >= int32_t(std::size(c->contentList.names))) return "";
  c->contentList.names[c->slot][sizeof c->contentList.names[0] - 1] = 0;
  return c->contentList.names[c->slot];
}

// The end of an item flow: the device back, the hold bit cleared (a store
// or remove that succeeded would otherwise leave it set for a later flow).
void EndItemFlow(SystemFlowController* c) {
  RestoreDevice(c);
  ClearTitleControlFlag(md::kHoldStorage);
  ReleaseFlowBuffer(c);
  EndFlow(c);
}

}  // namespace

void ItemStoreRemoveFlow(SystemFlowController* c) {
  const int32_t storeKind = KindOf(c->flowCode, kItemStore);
  const bool store = c->flowCode == kKindFirstCode[storeKind] + kItemStore;
  const int32_t kind = store ? storeKind : KindOf(c->flowCode, kItemRemove);
  switch (c->flowStep) {
    case 0: {
      SwitchToFlowDevice(c);
      if (!store) {
        c->flowStep = 6;
        break;
      }
      const uint64_t need = CalcContentSize(gStorageManager, c->byteCount);
      if (need <= StorageGetDeviceFreeBytes(gStorageManager)) {
        c->flowStep = (c->gate != 0 && SlotInUse(c)) ? 1 : 3;
      } else {
        SetSizeArgument(c, uint32_t(need / 1024), md::kSizeFormatKB);
        Schedule(c, 1, md::kItemFallbackText, c->pending.numberText, 1, 5);
        c->flowStep = 8;
      }
      break;
    }
    case 1:
      Schedule(c, 2, md::kItemFallbackText, ItemName(c), 1, 2);
      c->flowStep = 8;
      break;
    case 2:
      if (IsSystemFlowOpDone(c) == 0) break;
      if (IsFirstChoice(c)) {
        c->flowStep = 3;
      } else {
        c->result = 0;
        c->declined = 1;
        c->flowStep = 12;
      }
      break;
    case 3:
      PostSlotCommand(c, md::kStoreRequest[kind], 4);
      break;
    case 4:
      if (!StorageIdle()) break;
      if (CommandDone(c, StorageWritten, StorageWriteDeviceGone, 8)) {
        c->result = 1;
        c->flowStep = 12;
      }
      break;
    case 5:
      ResultAfterMessage(c, 0, 13);
      break;
    case 6:
      StorageSetSlotNumber(gStorageManager, c->slot);
      StorageSetPrefixVariant(gStorageManager, c->storageParams[1]);
      if (Post(md::kRemoveRequest[kind])) {
        if (c->flowCode != 16) SetTitleControlFlag(md::kHoldStorage);
        c->flowStep = 7;
      }
      break;
    case 7:
      if (!StorageIdle()) break;
      if (CommandDone(c, StorageReadDone, StorageReadDeviceGone, c->quiet != 0 ? 13 : 8)) {
        c->result = 1;
        c->flowStep = 12;
      }
      break;
    default:
      MessageTailStep(c, {8, EndItemFlow, EndItemFlow});
      break;
  }
}

void ItemDeleteResaveFlow(SystemFlowController* c) {
  static constexpr CommandFailure kDeleteFailure = {30170, 30173, 14, 12};
  switch (c->flowStep) {
    case 0:
      SwitchToFlowDevice(c);
      c->flowStep = 3;
      break;
    case 3:
      Schedule(c, 2, c->flowCode == 36 ? 30172 : 30171, nullptr, 0, 4);
      c->flowStep = 11;
      break;
    case 4:
      if (IsSystemFlowOpDone(c) == 0) break;
      if (IsFirstChoice(c)) {
        if (c->slot >= 0 && c->slot < 7) {
          if (uint8_t* record = GetPlayerRecord(c->slot)) ResetPlayerRecord(record);
        }
        c->flowStep = 6;
      } else {
        c->declined = 1;
        c->flowStep = 22;
      }
      break;
    case 6:
      ScheduleLongNotice(c, 30177, 7, 11);
      break;
    case 7:
      if (!HubBusy(c)) PostSlotCommand(c, 133, 8);
      break;
    case 8:
      if (CountedDown(c) && StorageIdle() && SlotOpened(c, kDeleteFailure)) c->flowStep = 9;
      break;
    case 9:
      if (Post(137)) c->flowStep = 10;
      break;
    case 10:
      if (!StorageIdle() || !SlotDeleted(c, kDeleteFailure)) break;
      RestoreDevice(c);
      ClearTitleControlFlag(md::kHoldStorage);
      c->flowStep = 16;
      break;
    case 16:
      AllocateFlowBuffer(c, c->bufferHeap);
      // No buffer: nothing to save; the flow ends with result 0.
      if (BufferMissing(c, 22)) break;
      c->PrepareData();
      c->flowStep = 17;
      break;
    case 17:
      PostImageWrite(c, c->SaveSize(), 18);
      break;
    case 18:
      if (HeldSettled(c)) c->flowStep = 19;
      break;
    case 19:
      if (IsSystemFlowOpDone(c) == 0) break;
      ScheduleWriteOutcome(c, {30155, 30102, 30103, 20, 21}, 11);
      break;
    case 20:
      ResultAfterMessage(c, 1, 22);
      break;
    case 21:
      if (IsSystemFlowOpDone(c) != 0) c->flowStep = 22;
      break;
    case 22:
      EndItemFlow(c);
      break;
    default:
      SaveMessageStep(c, {11, 14, 22});
      break;
  }
}
