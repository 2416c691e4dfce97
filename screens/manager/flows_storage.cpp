// The flows on saved contents and the storage commands: the device, item
// and content machines (8-32), the image save (33, 34), the item delete and
// re-save (35, 36), the content update (20), the free-space check (37), the
// storage commands (38, 39), requests 138 and 139, and the item flows: store
// or remove one item (9, 10, 15, 16, 22, 23, 28, 29), delete a player's item
// and save again (35, 36).
#include "engine/game_root.h"
#include "engine/records/player_record_store.h"
#include "screens/manager/detail/flow_machine_steps.h"
#include "screens/manager/detail/storage_flow_steps.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/save_image.h"
#include "screens/manager/service_operations.h"

namespace md = manager_data;

using namespace flow_steps;
using namespace storage_flow_steps;

namespace {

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
  static constexpr CommandFailure kUpdateFailure = {md::kMsgDeviceRemoved, md::kMsgDeviceUnusable,
                                                    kUpdateFailedAnswer, kUpdateFailedWait};
  switch (c->flowStep) {
    case kUpdateStart:
      SwitchToFlowDevice(c);
      SetTitleControlFlag(md::kHoldStorage);
      c->flowStep = kUpdateNotice;
      break;
    case kUpdateNotice:
      Schedule(c, md::kNoticeKind, md::kMsgReadingContent, nullptr, 0, kUpdateOpenPost);
      c->flowStep = kUpdateShowMessage;
      break;
    case kUpdateOpenPost: {
      if (HubBusy(c)) break;
      StorageSetSlotNumber(gStorageManager, c->slot);
      StorageSetSlotName(gStorageManager, md::kContentUpdateName);
      StorageSetPrefixMode(gStorageManager, 0);
      StorageSetPrefixVariant(gStorageManager, 0);
      if (Post(kStorageOpenGroupB)) c->flowStep = kUpdateOpenWait;
      break;
    }
    case kUpdateOpenWait:
      if (StorageIdle() && SlotOpened(c, kUpdateFailure)) c->flowStep = kUpdateDeletePost;
      break;
    case kUpdateDeletePost:
      if (Post(kStorageDeleteContent)) c->flowStep = kUpdateDeleteWait;
      break;
    case kUpdateDeleteWait:
      if (!StorageIdle() || !SlotDeleted(c, kUpdateFailure)) break;
      PumpSystemFlowOp(c);
      c->result = 1;
      Schedule(c, 1, md::kMsgContentRead, nullptr, 0, kUpdateDoneAnswer);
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
      if (Post(kStorageCloseIgnoringFailure)) c->flowStep = kUpdateReleaseWait;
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
      if (Post(c->useSelector != 0 ? kStorageSelectDeviceThenData : kStorageReadDeviceData))
        c->flowStep = kFreeSpaceDeviceChosen;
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
      if (Post(c->flowCode == md::kFlowStorageCommand ? kStorageSeekFromCurrent : kStorageSeekFromStart))
        c->flowStep = kCommandWait;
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

void RunRecordCheckRequest(SystemFlowController* c) { RunSingleRequest(c, kStorageCheckGroupD, false); }
void RunRecordDeleteRequest(SystemFlowController* c) {
  RunSingleRequest(c, kStorageDeleteUnreadableGroupD, true);
}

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
  uint32_t text = Alt(c, md::kMsgPlayerNotSaved, md::kMsgDeviceUnusable);
  if (storageResult == StorageWriteDeviceGone) {
    text = Alt(c, md::kMsgDeviceRemovedPlayerNotSaved, md::kMsgDeviceRemoved);
    c->deviceLost = 1;
  } else if (inWrite && storageResult == StorageDeviceFull) {
    text = Alt(c, md::kMsgNoFreeSpaceKbNeeded, md::kMsgNoFreeSpace);
  }
  Schedule(c, 1, text, nullptr, 0, kImageSaveFailedAnswer);
  c->flowStep = kImageSaveFailureWait;
}

// The message steps the save and the item re-save share: the show, the
// failure message's wait (device back, hold bit cleared, shown again), and
// the storage release after a failure, its wait and the step after it.
struct SaveMessageSteps {
  uint32_t show, failureWait, failedAnswer, releaseWait, afterRelease;
};

void SaveMessageStep(SystemFlowController* c, const SaveMessageSteps& steps) {
  if (c->flowStep == steps.show) {
    ShowScheduled(c);
  } else if (c->flowStep == steps.failureWait) {
    if (IsSystemFlowOpDone(c) == 0) return;
    RestoreDevice(c);
    ClearTitleControlFlag(md::kHoldStorage);
    c->flowStep = steps.show;
  } else if (c->flowStep == steps.failedAnswer) {
    if (IsSystemFlowOpDone(c) == 0) return;
    if (Post(kStorageCloseIgnoringFailure)) c->flowStep = steps.releaseWait;
  } else if (c->flowStep == steps.releaseWait) {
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
  PostHeld(c, kStorageSaveMain, md::kCountdownLong, next);
}

}  // namespace

void SaveFlowMachine(SystemFlowController* c) {
  switch (c->flowStep) {
    case kImageSaveStart: {
      SwitchToFlowDevice(c);
      const uint64_t need = CalcContentSize(gStorageManager, c->byteCount);
      if (StorageGetDeviceFreeBytes(gStorageManager) < need) {
        SetSizeArgument(c, uint32_t(need / 1024), md::kSizeFormatKB);
        Schedule(c, 1, Alt(c, md::kMsgNoFreeSpaceKbNeeded, md::kMsgNoFreeSpace), c->pending.numberText, 1,
                 kImageSaveFailedAnswer);
        c->flowStep = kImageSaveShowMessage;
      } else if (c->flowCode == md::kFlowContentSave) {
        c->flowStep = kImageSaveNotice;
      } else {
        Schedule(c, 2, SlotInUse(c) ? md::kMsgPlaceInUseQuestion : md::kMsgEmptyPlaceQuestion, nullptr, 0,
                 kImageSaveConfirmAnswer);
        c->flowStep = kImageSaveShowMessage;
      }
      break;
    }
    case kImageSaveConfirmAnswer:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->flowStep = IsFirstChoice(c) ? kImageSaveNotice : kImageSaveAskLeave;
      break;
    case kImageSaveAskLeave:
      Schedule(c, 2, Alt(c, md::kMsgContentNotWrittenGoOn, md::kMsgGameNotSavedGoOn), nullptr, 0,
               kImageSaveLeaveAnswer);
      c->flowStep = kImageSaveShowMessage;
      break;
    case kImageSaveLeaveAnswer:
      if (IsSystemFlowOpDone(c) == 0) break;
      RestoreDevice(c);
      if (IsFirstChoice(c)) {
        c->declined = 1;
        c->flowStep = kImageSaveFinish;
      } else {
        c->flowStep = kImageSaveStart;
      }
      break;
    case kImageSaveNotice:
      ScheduleLongNotice(c, Alt(c, md::kMsgWritingContent, md::kMsgWriting), kImageSaveSlotPost,
                         kImageSaveShowMessage);
      break;
    case kImageSaveSlotPost:
      if (!HubBusy(c)) PostSlotCommand(c, kStorageCreateGroupD, kImageSaveSlotWait);
      break;
    case kImageSaveSlotWait:
      if (CountedDown(c) && StorageIdle()) FirstWriteResult(c, kImageSaveDataPost, false);
      break;
    case kImageSaveDataPost:
      StorageSetWriteBuffer(gStorageManager, c->transferBuffer, c->transferLength);
      if (Post(kStorageWriteGroupD)) c->flowStep = kImageSaveDataWait;
      break;
    case kImageSaveDataWait:
      if (StorageIdle()) c->flowStep = kImageSaveDataResult;
      break;
    case kImageSaveDataResult:
      FirstWriteResult(c, kImageSaveClosePost, true);
      break;
    case kImageSaveClosePost:
      if (Post(kStorageCloseGroupD)) c->flowStep = kImageSaveCloseResult;
      break;
    case kImageSaveCloseResult:
      if (!StorageIdle()) break;
      PumpSystemFlowOp(c);
      if (StorageResult() == StorageWritten) {
        Schedule(c, 1, Alt(c, md::kMsgPlayerSaved, md::kMsgContentWritten), nullptr, 0, kImageSaveBuild);
      } else {
        Schedule(c, 1, Alt(c, md::kMsgPlayerNotSaved, md::kMsgDeviceUnusable), nullptr, 0,
                 kImageSaveFailedAnswer);
      }
      c->flowStep = kImageSaveFailureWait;
      break;
    case kImageSaveBuild:
      if (IsSystemFlowOpDone(c) == 0) break;
      AllocateFlowBuffer(c, c->bufferHeap);
      // Without a buffer there is no image to write: the flow ends, result 0.
      if (BufferMissing(c, kImageSaveFinish)) break;
      BuildSaveImage(c);
      Schedule(c, md::kNoticeKind, Alt(c, md::kMsgPreparingContent, md::kMsgPreparing), nullptr, 0,
               kImageSaveWritePost);
      c->flowStep = kImageSaveShowMessage;
      break;
    case kImageSaveWritePost:
      PostImageWrite(c, c->WriteLength(), kImageSaveWriteWait);
      break;
    case kImageSaveWriteWait:
      if (HeldSettled(c)) c->flowStep = kImageSaveOutcome;
      break;
    case kImageSaveOutcome:
      if (IsSystemFlowOpDone(c) == 0) break;
      ScheduleWriteOutcome(c,
                           {Alt(c, md::kMsgPlayerSaved, md::kMsgGameSaved),
                            Alt(c, md::kMsgDeviceRemovedPlayerNotSaved, md::kMsgDeviceRemoved),
                            Alt(c, md::kMsgPlayerNotSaved, md::kMsgDeviceUnusable), kImageSaveDoneAnswer,
                            kImageSaveWriteFailedAnswer},
                           kImageSaveShowMessage);
      break;
    case kImageSaveDoneAnswer:
      ResultAfterMessage(c, 1, kImageSaveFinish);
      break;
    case kImageSaveWriteFailedAnswer:
      if (IsSystemFlowOpDone(c) == 0) break;
      ReleaseFlowBuffer(c);
      c->flowStep = kImageSaveAskLeave;
      break;
    case kImageSaveFinish:
      RestoreDevice(c);
      ReleaseFlowBuffer(c);
      EndFlow(c);
      break;
    default:
      SaveMessageStep(c, {kImageSaveShowMessage, kImageSaveFailureWait, kImageSaveFailedAnswer,
                          kImageSaveReleaseWait, kImageSaveAskLeave});
      break;
  }
}

namespace {

// The four content kinds' flow codes: each kind's six machines have the
// codes from its first one on, in this order.
constexpr int32_t kKindFirstCode[4] = {md::kFlowFirstDeviceSelect, md::kFlowSecondDeviceSelect,
                                       md::kFlowThirdDeviceSelect, md::kFlowFourthDeviceSelect};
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
  const uint32_t show = tail.pending + kTailShow;
  switch (step - tail.pending) {
    case kTailPending:
      PendingWait(c, show, tail.pending + kTailCountdown);
      return true;
    case kTailCountdown:
      // PumpAfterCountdown moves on to kTailLastMessage.
      PumpAfterCountdown(c);
      return true;
    case kTailLastMessage:
      if (IsSystemFlowOpDone(c) != 0) c->flowStep = show;
      return true;
    case kTailShow:
      ShowScheduled(c);
      return true;
    case kTailEnd:
      tail.end(c);
      return true;
    case kTailRelease:
      if (tail.endAfterRelease == nullptr) return false;
      if (Post(kStorageCloseIgnoringFailure)) c->flowStep = tail.pending + kTailReleaseWait;
      return true;
    case kTailReleaseWait:
      if (tail.endAfterRelease == nullptr) return false;
      if (StorageIdle()) tail.endAfterRelease(c);
      return true;
    default:
      return false;
  }
}

// The content write's and read's end: the success ends the flow, the
// failure message's answer releases the storage; then the run.
void ContentEndStep(SystemFlowController* c, const MessageTail& tail) {
  switch (c->flowStep) {
    case kTransferDone:
      c->result = 1;
      c->flowStep = tail.pending + kTailEnd;
      break;
    case kTransferFailedAnswer:
      if (IsSystemFlowOpDone(c) != 0) c->flowStep = tail.pending + kTailRelease;
      break;
    default:
      MessageTailStep(c, tail);
      break;
  }
}

// A content or item command's result: true on `done`; else the device-lost
// mark, the fallback message (answered at kCommandFailedAnswerStep),
// `failStep`, and false.
bool CommandDone(SystemFlowController* c, uint32_t done, uint32_t deviceGone, uint32_t failStep) {
  const uint32_t r = StorageResult();
  if (r == done) return true;
  if (r == deviceGone) c->deviceLost = 1;
  Schedule(c, 1, md::kItemFallbackText, nullptr, 0, kCommandFailedAnswerStep);
  c->flowStep = failStep;
  return false;
}

}  // namespace

void DeviceSelectFlowMachine(SystemFlowController* c) {
  const int32_t kind = KindOf(c->flowCode, kDeviceSelect);
  const bool spaceCheck = c->flowCode == md::kFlowThirdDeviceSelect && c->auxWord != 0;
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
      const bool posted = c->useSelector != 0
                              ? Post(spaceCheck ? kStorageSelectDeviceThenData : kStorageSelectDevice)
                              : PostFor(kStorageReadDeviceData, ListingUser());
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
    case kContentRequestStart:
      c->flowStep = kContentRequestPost;
      break;
    case kContentRequestPost:
      if (Post(md::kContentRequest[kind])) c->flowStep = kContentRequestResult;
      break;
    case kContentRequestResult: {
      if (!StorageIdle()) break;
      const uint32_t r = StorageResult();
      if (r == StorageWritten || r == StorageReadDone) {
        c->result = 1;
        c->flowStep = kContentRequestEnd;
      } else {
        Schedule(c, 1, md::kItemFallbackText, nullptr, 0, kContentRequestFailedAnswer);
        c->flowStep = kContentRequestPending;
      }
      break;
    }
    case kContentRequestFailedAnswer:
      ResultAfterMessage(c, 0, kContentRequestEnd);
      break;
    default:
      MessageTailStep(c, {kContentRequestPending, EndWithClose, nullptr});
      break;
  }
}

void ContentWriteFlowMachine(SystemFlowController* c) {
  const int32_t kind = KindOf(c->flowCode, kContentWrite);
  switch (c->flowStep) {
    case kTransferStart:
      c->flowStep = kTransferPost;
      break;
    case kTransferPost:
      if (HubBusy(c)) break;
      StorageSetWriteBuffer(gStorageManager, c->transferBuffer, c->transferLength);
      if (PostTransfer(c, kind, md::kWriteRequest)) c->flowStep = kTransferWait;
      break;
    case kTransferWait:
      if (StorageIdle()) c->flowStep = kTransferResult;
      break;
    case kTransferResult:
      if (CommandDone(c, StorageWritten, StorageWriteDeviceGone, kWritePending)) c->flowStep = kTransferDone;
      break;
    default:
      ContentEndStep(c, {kWritePending, EndFlow, EndWithClose});
      break;
  }
}

void ContentReadFlowMachine(SystemFlowController* c) {
  const int32_t kind = KindOf(c->flowCode, kContentRead);
  switch (c->flowStep) {
    case kTransferStart:
      c->flowStep = kTransferPost;
      break;
    case kTransferPost:
      StorageSetReadBuffer(gStorageManager, c->transferBuffer, c->transferLength);
      if (PostTransfer(c, kind, md::kReadRequest)) {
        if (c->flowCode == md::kFlowSecondContentRead) SetTitleControlFlag(md::kHoldStorage);
        c->flowStep = kTransferWait;
      }
      break;
    case kTransferWait:
      if (!StorageIdle()) break;
      if (c->flowCode == md::kFlowSecondContentRead) ClearTitleControlFlag(md::kHoldStorage);
      c->flowStep = kTransferResult;
      break;
    case kTransferResult:
      // A quiet read shows no failure message: straight to the release.
      if (CommandDone(c, StorageReadDone, StorageReadDeviceGone,
                      c->quiet != 0 ? kReadRelease : kReadPending)) {
        c->flowStep = kTransferDone;
      }
      break;
    default:
      ContentEndStep(c, {kReadPending, EndFlow, EndWithClose});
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
    case kItemStart: {
      SwitchToFlowDevice(c);
      if (!store) {
        c->flowStep = kItemRemovePost;
        break;
      }
      const uint64_t need = CalcContentSize(gStorageManager, c->byteCount);
      if (need <= StorageGetDeviceFreeBytes(gStorageManager)) {
        c->flowStep = (c->gate != 0 && SlotInUse(c)) ? kItemAskOverwrite : kItemStorePost;
      } else {
        SetSizeArgument(c, uint32_t(need / 1024), md::kSizeFormatKB);
        Schedule(c, 1, md::kItemFallbackText, c->pending.numberText, 1, kItemFailedAnswer);
        c->flowStep = kItemPending;
      }
      break;
    }
    case kItemAskOverwrite:
      Schedule(c, 2, md::kItemFallbackText, ItemName(c), 1, kItemOverwriteAnswer);
      c->flowStep = kItemPending;
      break;
    case kItemOverwriteAnswer:
      if (IsSystemFlowOpDone(c) == 0) break;
      if (IsFirstChoice(c)) {
        c->flowStep = kItemStorePost;
      } else {
        c->result = 0;
        c->declined = 1;
        c->flowStep = kItemEnd;
      }
      break;
    case kItemStorePost:
      PostSlotCommand(c, md::kStoreRequest[kind], kItemStoreResult);
      break;
    case kItemStoreResult:
      if (!StorageIdle()) break;
      if (CommandDone(c, StorageWritten, StorageWriteDeviceGone, kItemPending)) {
        c->result = 1;
        c->flowStep = kItemEnd;
      }
      break;
    case kItemFailedAnswer:
      ResultAfterMessage(c, 0, kItemRelease);
      break;
    case kItemRemovePost:
      StorageSetSlotNumber(gStorageManager, c->slot);
      StorageSetPrefixVariant(gStorageManager, c->storageParams[1]);
      if (Post(md::kRemoveRequest[kind])) {
        if (c->flowCode != md::kFlowSecondItemRemove) SetTitleControlFlag(md::kHoldStorage);
        c->flowStep = kItemRemoveResult;
      }
      break;
    case kItemRemoveResult:
      if (!StorageIdle()) break;
      // A quiet remove shows no failure message: straight to the release.
      if (CommandDone(c, StorageReadDone, StorageReadDeviceGone,
                      c->quiet != 0 ? kItemRelease : kItemPending)) {
        c->result = 1;
        c->flowStep = kItemEnd;
      }
      break;
    default:
      MessageTailStep(c, {kItemPending, EndItemFlow, EndItemFlow});
      break;
  }
}

void ItemDeleteResaveFlow(SystemFlowController* c) {
  static constexpr CommandFailure kDeleteFailure = {md::kMsgDeviceRemovedContentUnchanged,
                                                    md::kMsgContentNotChanged, kResaveFailedAnswer,
                                                    kResaveFailureWait};
  switch (c->flowStep) {
    case kResaveStart:
      SwitchToFlowDevice(c);
      c->flowStep = kResaveAsk;
      break;
    case kResaveAsk:
      Schedule(c, 2,
               c->flowCode == md::kFlowAllItemsDeleteResave ? md::kMsgDeleteAllContentQuestion
                                                            : md::kMsgDeleteContentQuestion,
               nullptr, 0, kResaveAnswer);
      c->flowStep = kResaveShowMessage;
      break;
    case kResaveAnswer:
      if (IsSystemFlowOpDone(c) == 0) break;
      if (IsFirstChoice(c)) {
        if (c->slot >= 0 && c->slot < 7) {
          if (uint8_t* record = GetPlayerRecord(c->slot)) ResetPlayerRecord(record);
        }
        c->flowStep = kResaveNotice;
      } else {
        c->declined = 1;
        c->flowStep = kResaveFinish;
      }
      break;
    case kResaveNotice:
      ScheduleLongNotice(c, md::kMsgDeleting, kResaveOpenPost, kResaveShowMessage);
      break;
    case kResaveOpenPost:
      if (!HubBusy(c)) PostSlotCommand(c, kStorageOpenGroupD, kResaveOpenWait);
      break;
    case kResaveOpenWait:
      if (CountedDown(c) && StorageIdle() && SlotOpened(c, kDeleteFailure)) c->flowStep = kResaveDeletePost;
      break;
    case kResaveDeletePost:
      if (Post(kStorageDeleteContentAlt)) c->flowStep = kResaveDeleteWait;
      break;
    case kResaveDeleteWait:
      if (!StorageIdle() || !SlotDeleted(c, kDeleteFailure)) break;
      RestoreDevice(c);
      ClearTitleControlFlag(md::kHoldStorage);
      c->flowStep = kResaveImageBuild;
      break;
    case kResaveImageBuild:
      AllocateFlowBuffer(c, c->bufferHeap);
      // No buffer: nothing to save; the flow ends with result 0.
      if (BufferMissing(c, kResaveFinish)) break;
      c->PrepareData();
      c->flowStep = kResaveImageWritePost;
      break;
    case kResaveImageWritePost:
      PostImageWrite(c, c->SaveSize(), kResaveImageWriteWait);
      break;
    case kResaveImageWriteWait:
      if (HeldSettled(c)) c->flowStep = kResaveImageOutcome;
      break;
    case kResaveImageOutcome:
      if (IsSystemFlowOpDone(c) == 0) break;
      ScheduleWriteOutcome(c,
                           {md::kMsgPlayerSaved, md::kMsgDeviceRemoved, md::kMsgDeviceUnusable,
                            kResaveDoneAnswer, kResaveImageFailedAnswer},
                           kResaveShowMessage);
      break;
    case kResaveDoneAnswer:
      ResultAfterMessage(c, 1, kResaveFinish);
      break;
    case kResaveImageFailedAnswer:
      if (IsSystemFlowOpDone(c) != 0) c->flowStep = kResaveFinish;
      break;
    case kResaveFinish:
      EndItemFlow(c);
      break;
    default:
      SaveMessageStep(c, {kResaveShowMessage, kResaveFailureWait, kResaveFailedAnswer, kResaveReleaseWait,
                          kResaveFinish});
      break;
  }
}
