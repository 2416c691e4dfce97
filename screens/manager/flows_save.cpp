// The save flow (codes 1 and 2) and the verified save (code 40).
#include "screens/manager/detail/flow_machine_steps.h"
#include "screens/manager/load_repair.h"
#include "screens/manager/manager_data.h"

namespace md = manager_data;
using namespace flow_steps;

namespace {

// The steps of the save flow. Each held wait (kSaveCheckHeld, kSaveWriteHeld)
// is followed by its result step.
enum SaveStep : uint32_t {
  kSaveStart = 0,
  kSaveAskAnswer = 1,
  kSaveChooseDevice = 2,
  kSaveDeviceChosen = 3,
  kSaveCheckNotice = 4,
  kSaveCheckPost = 5,
  // kSaveCheckHeld and kSaveWriteHeld advance by adding 1 to flowStep, so renumbering must keep 6
  // before 7 and 16 before 17.
  kSaveCheckHeld = 6,
  kSaveCheckResult = 7,
  kSaveCheckFailedBox = 8,
  kSaveFullChooseDevice = 9,
  kSaveFullDeviceChosen = 10,
  kSaveAskOverwrite = 11,
  kSaveOverwriteAnswer = 12,
  kSaveCreateAnswer = 13,
  kSaveWriteNotice = 14,
  kSaveWritePost = 15,
  kSaveWriteHeld = 16,
  kSaveWriteResult = 17,
  kSaveSavedBox = 18,
  kSaveWriteFailedBox = 19,
  kSaveAskGoOn = 20,
  kSaveGoOnAnswer = 21,
  kSaveDeviceChangedBox = 22,
  kSaveScanRecords = 23,
  kSaveScanDone = 24,
  kSaveRecordCheckWait = 25,
  kSaveRecordCheckResult = 26,
  kSaveOtherPlayerAnswer = 27,
  kSaveShowScheduled = 28,
  kSaveScheduledBox = 29,
  kSaveCancel = 30,
  kSaveFinish = 31,
};

// The steps of the verified save.
enum VerifiedSaveStep : uint32_t {
  kVerifyScanRecords = 0,
  kVerifyScanDone = 1,
  kVerifyRecordCheckWait = 2,
  kVerifyRecordCheckResult = 3,
  kVerifyOtherPlayerAnswer = 4,
  kVerifyPrepare = 5,
  kVerifyCheckNotice = 6,
  kVerifyCheckPost = 7,
  kVerifyCheckWait = 8,
  kVerifyCheckResult = 9,
  kVerifyCheckFailedBox = 10,
  kVerifyWriteNotice = 11,
  kVerifyWritePost = 12,
  kVerifyWriteHeld = 13,
  kVerifyWriteResult = 14,
  kVerifySavedBox = 15,
  kVerifyWriteFailedBox = 16,
  kVerifyAskGoOn = 17,
  kVerifyGoOnAnswer = 18,
  kVerifyFullChooseDevice = 19,
  kVerifyDeviceChosen = 20,
  kVerifyDeleteUnreadable = 21,
  kVerifyDeleteResult = 22,
  kVerifyShowScheduled = 23,
  kVerifyCancel = 25,
  kVerifyWaitNotice = 26,
  kVerifyWaitDone = 27,
  kVerifyRelease = 28,
  kVerifyFinish = 29,
};

// Texts in two sets: the normal one and the variant's.
uint32_t Text(const SystemFlowController* c, uint32_t normal, uint32_t variant) {
  // altTexts also changes behaviour elsewhere: it skips the overwrite question and shows the
  // saving and saved messages even in quiet mode.
  return c->altTexts != 0 ? variant : normal;
}

// Matters only when deviceMustMatch is set; otherwise a save to any device goes ahead without the
// record scan.
bool DeviceDiffers(const SystemFlowController* c) {
  return c->deviceMustMatch != 0 && ManagerDevice() != c->device;
}

// The space test after "create one?" (kSaveCreateAnswer): not enough space asks for another device.
void SpaceTest(SystemFlowController* c) {
  // Compares the full content size, not the bare SaveSize, and an exact fit passes: a need of 100
  // with 100 free goes on to the write.
  if (CalcContentSize(gStorageManager, c->SaveSize()) > StorageGetDeviceFreeBytes(gStorageManager)) {
    Box(c, 1, md::kMsgNoFreeSpace);
    c->flowStep = kSaveFullChooseDevice;
    return;
  }
  // Set first as the normal way on; a changed device replaces it with the box step, which leads to
  // the record scan before any write.
  c->flowStep = kSaveWriteNotice;
  if (DeviceDiffers(c)) {
    Box(c, 0, md::kMsgDeviceChangedSavedOnNew);
    c->flowStep = kSaveDeviceChangedBox;
  }
}

// The check's result: on to the write (or the overwrite question), or a box.
void SaveCheckResultStep(SystemFlowController* c) {
  if (IsSystemFlowOpDone(c) == 0) return;
  const uint32_t r = StorageResult();
  if (r == 1) {
    // Any one of the three conditions skips the question. With flowCode 1, gate 1 and altTexts 0
    // none holds, so the player is asked and overwritePending becomes 1.
    const bool noQuestion = c->flowCode == 2 || c->gate == 0 || c->altTexts != 0;
    c->flowStep = noQuestion ? kSaveWriteNotice : kSaveAskOverwrite;
    // Remembers the question across the device-changed detour: kSaveRecordCheckResult reads it to
    // choose between asking and writing.
    c->overwritePending = noQuestion ? 0 : 1;
    if (DeviceDiffers(c)) {
      Box(c, 0, md::kMsgDeviceChangedSavedOnNew);
      // Replaces the step chosen above, so the records are checked against the new device before
      // the save reaches it.
      c->flowStep = kSaveDeviceChangedBox;
    }
  } else if (r == 2) {
    // No save was found, so a yes leads to SpaceTest, which checks the room before anything is
    // written.
    Box(c, 2, md::kMsgNoSaveCreateQuestion);
    c->flowStep = kSaveCreateAnswer;
  } else if (r == 4) {
    Box(c, 1, Text(c, md::kMsgDeviceRemoved, md::kMsgDeviceRemovedPlayerNotSaved));
    // Recorded apart from the message, since the flow goes on to the same failure step as an
    // unusable device.
    c->deviceLost = 1;
    c->flowStep = kSaveCheckFailedBox;
  } else {
    Box(c, 1, Text(c, md::kMsgDeviceUnusable, md::kMsgPlayerNotSaved));
    c->flowStep = kSaveCheckFailedBox;
  }
}

// The write's result: saved, or the failure boxed.
void SaveWriteResultStep(SystemFlowController* c) {
  if (IsSystemFlowOpDone(c) == 0) return;
  const uint32_t r = StorageResult();
  if (r == 5) {
    // The variant is tested before quiet, so its message appears even in quiet mode. A quiet
    // normal save puts up no box but still passes through kSaveSavedBox, where the result is set.
    if (c->altTexts != 0) {
      Box(c, 1, md::kMsgPlayerSaved);
    } else if (c->quiet == 0) {
      Box(c, 1, md::kMsgGameSaved);
    }
    c->flowStep = kSaveSavedBox;
  } else if (r == 7) {
    Box(c, 1, Text(c, md::kMsgDeviceRemoved, md::kMsgDeviceRemovedPlayerNotSaved));
    c->deviceLost = 1;
    c->flowStep = kSaveWriteFailedBox;
  } else if (r == 8) {
    Box(c, 1, md::kMsgNoFreeSpace);
    // Goes to the selector rather than to the go-on question, so the player can pick a device with
    // the room the save needs.
    c->flowStep = kSaveFullChooseDevice;
  } else {
    Box(c, 1, Text(c, md::kMsgDeviceUnusable, md::kMsgPlayerNotSaved));
    c->flowStep = kSaveWriteFailedBox;
  }
}

}  // namespace

// Runs one step per call and returns; a step that is still waiting breaks without touching
// flowStep and is entered again on the next call. The two ways out are kSaveCancel, which puts the
// earlier device back, and kSaveFinish, which keeps the one in use.
void SaveFlow(SystemFlowController* c) {
  switch (c->flowStep) {
    case kSaveStart:
      // Taken before the player can choose another device, because kSaveCancel puts this one back.
      c->savedDevice = ManagerDevice();
      AllocateFlowBuffer(c, c->bufferHeap);
      // A failed allocation sets the result to 0 and leaves through kSaveCancel, before
      // PrepareData could touch a null buffer.
      if (BufferMissing(c, kSaveCancel)) break;
      c->PrepareData();
      if (c->flowCode == 2) {
        // Code 2 goes straight to the device check without asking whether to save.
        c->flowStep = kSaveCheckNotice;
      } else {
        Box(c, 2, Text(c, md::kMsgSaveGameQuestion, md::kMsgSavePlayerQuestion));
        c->flowStep = kSaveAskAnswer;
      }
      break;
    case kSaveAskAnswer:
      if (IsSystemFlowOpDone(c) == 0) break;
      if (IsFirstChoice(c)) {
        // Without a selector the flow keeps the manager's current device and checks that.
        c->flowStep = c->useSelector != 0 ? kSaveChooseDevice : kSaveCheckNotice;
      } else {
        c->flowStep = kSaveAskGoOn;
      }
      break;
    case kSaveChooseDevice:
      // No size is demanded here; the selector opened after a full device sets the real need
      // instead.
      StorageSetRequiredBytes(gStorageManager, 0);
      // A refused post leaves the step as it is, so the selector is requested again on the next
      // call.
      if (Post(106)) c->flowStep = kSaveDeviceChosen;
      break;
    case kSaveDeviceChosen:
    case kSaveFullDeviceChosen:
      if (!StorageIdle()) break;
      // Both selector steps end alike: a chosen device is checked from the start, while closing
      // the selector without one leads to the go-on question.
      c->flowStep = StorageResult() == StorageDeviceChosen ? kSaveCheckNotice : kSaveAskGoOn;
      break;
    case kSaveCheckNotice:
      if (c->quiet == 0) Notice(c, md::kMsgCheckingDevice);
      c->flowStep = kSaveCheckPost;
      break;
    case kSaveCheckPost:
      // The request waits until the hub has finished its transition, so the notice of the step
      // before is not overtaken.
      if (HubBusy(c)) break;
      // The return value can be ignored because a refused post leaves flowStep here, and the step
      // runs again.
      PostHeld(c, 100, md::kCountdownShort, kSaveCheckHeld);
      break;
    case kSaveCheckHeld:
    case kSaveWriteHeld:
      // One body serves both waits: 6 becomes 7, the check's result, and 16 becomes 17, the
      // write's result.
      if (HeldSettled(c)) c->flowStep = c->flowStep + 1;
      break;
    case kSaveCheckResult:
      SaveCheckResultStep(c);
      break;
    case kSaveCheckFailedBox:
    case kSaveWriteFailedBox:
    case kSaveScheduledBox:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->flowStep = kSaveAskGoOn;
      break;
    case kSaveFullChooseDevice:
      if (IsSystemFlowOpDone(c) == 0) break;
      // Tells the selector how much room this save takes up, so the choice is made against the
      // real size.
      StorageSetRequiredBytes(gStorageManager, CalcContentSize(gStorageManager, c->SaveSize()));
      if (Post(106)) c->flowStep = kSaveFullDeviceChosen;
      break;
    case kSaveAskOverwrite:
      Box(c, 2, md::kMsgSaveOverQuestion);
      c->flowStep = kSaveOverwriteAnswer;
      break;
    case kSaveOverwriteAnswer:
    case kSaveOtherPlayerAnswer:
      if (IsSystemFlowOpDone(c) == 0) break;
      // Yes leads to the write step, which builds the buffer again; this matters after the
      // other-player question, where the record check has already released it.
      c->flowStep = IsFirstChoice(c) ? kSaveWriteNotice : kSaveAskGoOn;
      break;
    case kSaveCreateAnswer:
      if (IsSystemFlowOpDone(c) == 0) break;
      if (IsFirstChoice(c)) {
        SpaceTest(c);
      } else {
        // Refusing to create a save here offers another device, whatever useSelector says.
        c->flowStep = kSaveChooseDevice;
      }
      break;
    case kSaveWriteNotice:
      // The data is built afresh for every write. The record check may have swapped the buffer for
      // one of AlternateSize or released it, so the contents from kSaveStart cannot be relied on.
      ReleaseFlowBuffer(c);
      AllocateFlowBuffer(c, c->bufferHeap);
      if (BufferMissing(c, kSaveCancel)) break;
      c->PrepareData();
      if (c->altTexts != 0) {
        Notice(c, md::kMsgSavingPlayer);
      } else if (c->quiet == 0) {
        Notice(c, md::kMsgSavingGame);
      }
      c->flowStep = kSaveWritePost;
      break;
    case kSaveWritePost:
      if (HubBusy(c)) break;
      // Storage works from this buffer until the write settles, so no step between here and
      // kSaveWriteResult releases it.
      StorageSetWriteBuffer(gStorageManager, c->buffer, c->SaveSize());
      PostHeld(c, 101, md::kCountdownLong, kSaveWriteHeld);
      break;
    case kSaveWriteResult:
      SaveWriteResultStep(c);
      break;
    case kSaveSavedBox:
      if (IsSystemFlowOpDone(c) == 0) break;
      // The only place in this flow that reports success, reached after a completed write alone.
      c->result = 1;
      c->flowStep = kSaveFinish;
      break;
    case kSaveAskGoOn:
      Box(c, 2, md::kMsgGameNotSavedGoOn);
      c->flowStep = kSaveGoOnAnswer;
      break;
    case kSaveGoOnAnswer:
      if (IsSystemFlowOpDone(c) == 0) break;
      if (IsFirstChoice(c)) {
        c->result = 0;
        // Going on without a save leaves through kSaveCancel, so a device picked on the way is not
        // kept.
        c->flowStep = kSaveCancel;
      } else {
        // Going back repeats the device choice, or just the check where there is no selector.
        c->flowStep = c->useSelector != 0 ? kSaveChooseDevice : kSaveCheckNotice;
      }
      break;
    case kSaveDeviceChangedBox:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->flowStep = kSaveScanRecords;
      break;
    case kSaveScanRecords:
      Notice(c, md::kMsgCheckingSave);
      // Set before the post, so every refused try starts it again. kSaveScanDone does not count it
      // down; kSaveRecordCheckWait does.
      c->countdown = md::kCountdownLong;
      StorageSetSlotTable(gStorageManager, &c->contentList);
      if (Post(131)) c->flowStep = kSaveScanDone;
      break;
    case kSaveScanDone:
      if (!StorageIdle()) break;
      if (CheckStorageResult(c) == 0) {
        // ShowScheduled takes its message from c->pending; only the step that follows the message
        // is set here.
        c->pending.nextStep = kSaveScheduledBox;
        c->flowStep = kSaveShowScheduled;
        break;
      }
      // The save image gives way to a read buffer of another size, which is why kSaveWriteNotice
      // prepares the data again.
      ReleaseFlowBuffer(c);
      AllocateFlowBufferAlt(c, c->bufferHeap);
      if (BufferMissing(c, kSaveCancel)) break;
      StorageSetReadBuffer(gStorageManager, c->buffer, c->AlternateSize());
      // Cleared before the post, so marks left from an earlier check cannot be read as results of
      // this one.
      c->storageBlock = SlotCheckMarks{};
      StorageSetSlotMarks(gStorageManager, &c->storageBlock);
      if (Post(138)) c->flowStep = kSaveRecordCheckWait;
      break;
    case kSaveRecordCheckWait:
      if (!CountedDown(c) || !StorageIdle()) break;
      // Released only now that storage is idle; earlier, the request could still be reading into
      // it.
      ReleaseFlowBuffer(c);
      PumpSystemFlowOp(c);
      c->flowStep = kSaveRecordCheckResult;
      break;
    case kSaveRecordCheckResult:
      if (IsSystemFlowOpDone(c) == 0 || !StorageIdle()) break;
      if (CheckStorageResult(c) == 0) {
        c->pending.nextStep = kSaveScheduledBox;
        c->flowStep = kSaveShowScheduled;
      } else if (DiscardStalePlayerRecords(c) == 0) {
        // Nothing was dropped, so the flow returns to where the device change interrupted it: the
        // overwrite question if it was still owed, else the write.
        c->flowStep = c->overwritePending != 0 ? kSaveAskOverwrite : kSaveWriteNotice;
      } else {
        Box(c, 2, md::kMsgSaveOfAnotherPlayerQuestion);
        c->flowStep = kSaveOtherPlayerAnswer;
      }
      break;
    case kSaveShowScheduled:
      if (IsSystemFlowOpDone(c) == 0) break;
      // Runs once the previous operation is over, and repeats until the box is accepted.
      ShowScheduled(c);
      break;
    case kSaveCancel:
      // Undoes any device choice made since kSaveStart, because the save did not happen.
      SetManagerDevice(c->savedDevice);
      ReleaseFlowBuffer(c);
      EndFlow(c);
      break;
    case kSaveFinish:
      // savedDevice is not put back here: after a save the manager stays on the device that was
      // written.
      ReleaseFlowBuffer(c);
      EndFlow(c);
      break;
    default:
      break;
  }
}

namespace {

// The verified save's steps by what they do. Each runs the step the flow is
// on; the flow's step alone says which of them that is.

// Lists the records' contents on the device, checks them and drops the
// records the device no longer holds; a record dropped asks the player
// whether to save over the device's data.
void VerifyStoredRecords(SystemFlowController* c) {
  switch (c->flowStep) {
    case kVerifyScanRecords:
      Notice(c, md::kMsgCheckingSave);
      c->countdown = md::kCountdownLong;
      StorageSetSlotTable(gStorageManager, &c->contentList);
      if (Post(131)) c->flowStep = kVerifyScanDone;
      break;
    case kVerifyScanDone:
      if (!StorageIdle()) break;
      if (CheckStorageResult(c) == 0) {
        // Every failed storage result in this step group shows its message and then ends through
        // kVerifyCancel with result 0.
        c->pending.nextStep = kVerifyCancel;
        c->flowStep = kVerifyShowScheduled;
        break;
      }
      // A refused post below runs this step again with the buffer already there, so it is
      // allocated only when missing.
      if (c->buffer == nullptr) AllocateFlowBufferAlt(c, c->bufferHeap);
      if (BufferMissing(c, kVerifyCancel)) break;
      StorageSetReadBuffer(gStorageManager, c->buffer, c->AlternateSize());
      // Storage is handed the address of this member, so the marks must start empty before each
      // check is posted.
      c->storageBlock = SlotCheckMarks{};
      StorageSetSlotMarks(gStorageManager, &c->storageBlock);
      if (Post(138)) c->flowStep = kVerifyRecordCheckWait;
      break;
    case kVerifyRecordCheckWait:
      if (!CountedDown(c) || !StorageIdle()) break;
      // The check read into this buffer, so it goes only after storage is idle. kVerifyPrepare
      // later allocates one for the save itself.
      ReleaseFlowBuffer(c);
      PumpSystemFlowOp(c);
      c->flowStep = kVerifyRecordCheckResult;
      break;
    case kVerifyRecordCheckResult:
      if (IsSystemFlowOpDone(c) == 0 || !StorageIdle()) break;
      if (CheckStorageResult(c) == 0) {
        c->pending.nextStep = kVerifyCancel;
        c->flowStep = kVerifyShowScheduled;
      } else if (DiscardStalePlayerRecords(c) == 0) {
        // With no record dropped there is nothing to write: the flow shows a short notice and ends
        // with result 1, skipping the device check and the write.
        c->flowStep = kVerifyWaitNotice;
      } else {
        Box(c, 2, md::kMsgSaveOfAnotherPlayerQuestion);
        c->flowStep = kVerifyOtherPlayerAnswer;
      }
      break;
    case kVerifyOtherPlayerAnswer:
      if (IsSystemFlowOpDone(c) == 0) break;
      if (IsFirstChoice(c)) {
        c->flowStep = kVerifyPrepare;
      } else {
        // The buffer is already gone by this step, so the refusal ends the flow directly. In this
        // flow the end steps set the result after EndFlow.
        EndFlow(c);
        c->result = 0;
      }
      break;
    default:
      break;
  }
}

// Builds the data to save and asks the device for the saved data it holds:
// found or room for it goes on to the write, else the failure's box.
void VerifyDeviceForTheSave(SystemFlowController* c) {
  switch (c->flowStep) {
    case kVerifyPrepare:
      AllocateFlowBuffer(c, c->bufferHeap);
      if (BufferMissing(c, kVerifyCancel)) break;
      // Prepared once for the whole flow: every retry returns to kVerifyCheckNotice, not here, and
      // the buffer is kept until kVerifyRelease.
      c->PrepareData();
      c->flowStep = kVerifyCheckNotice;
      break;
    case kVerifyCheckNotice:
      Notice(c, md::kMsgCheckingDevice);
      c->flowStep = kVerifyCheckPost;
      break;
    case kVerifyCheckPost:
      if (HubBusy(c)) break;
      // Posted without the storage hold flag, so the wait does its own countdown and pump instead
      // of HeldSettled, which would also clear that flag.
      if (Post(100)) {
        c->countdown = md::kCountdownShort;
        c->flowStep = kVerifyCheckWait;
      }
      break;
    case kVerifyCheckWait:
      // The countdown keeps the notice up for a minimum number of calls even when storage answers
      // at once.
      if (!CountedDown(c) || !StorageIdle()) break;
      PumpSystemFlowOp(c);
      c->flowStep = kVerifyCheckResult;
      break;
    case kVerifyCheckResult: {
      if (IsSystemFlowOpDone(c) == 0) break;
      const uint32_t r = StorageResult();
      if (r == 1) {
        c->flowStep = kVerifyWriteNotice;
      } else if (r == 2) {
        // No save on the device is not put to the player as a question here; enough room is all it
        // takes to go on to the write.
        if (HasFreeSpaceFor(c, c->SaveSize()) == 0) {
          Box(c, 1, md::kMsgNoFreeSpace);
          c->flowStep = kVerifyFullChooseDevice;
        } else {
          c->flowStep = kVerifyWriteNotice;
        }
      } else if (r == 4) {
        Box(c, 1, md::kMsgDeviceRemoved);
        c->deviceLost = 1;
        c->flowStep = kVerifyCheckFailedBox;
      } else {
        Box(c, 1, md::kMsgDeviceUnusable);
        c->flowStep = kVerifyCheckFailedBox;
      }
      break;
    }
    default:
      break;
  }
}

// Writes the saved data and shows how the write ended.
void VerifyWriteTheSave(SystemFlowController* c) {
  switch (c->flowStep) {
    case kVerifyWriteNotice:
      Notice(c, md::kMsgSavingGame);
      c->flowStep = kVerifyWritePost;
      break;
    case kVerifyWritePost:
      if (HubBusy(c)) break;
      // Handed over again on each refused try; the buffer must stay allocated until
      // kVerifyWriteHeld has settled.
      StorageSetWriteBuffer(gStorageManager, c->buffer, c->SaveSize());
      PostHeld(c, 101, md::kCountdownLong, kVerifyWriteHeld);
      break;
    case kVerifyWriteHeld:
      if (HeldSettled(c)) c->flowStep = kVerifyWriteResult;
      break;
    case kVerifyWriteResult:
      if (IsSystemFlowOpDone(c) == 0) break;
      // A full device goes to the selector, while a removed or unusable one goes through its box
      // to the go-on question.
      BoxWriteOutcome(c, md::kMsgGameSaved, kVerifySavedBox, kVerifyWriteFailedBox, kVerifyFullChooseDevice,
                      kVerifyWriteFailedBox);
      break;
    case kVerifySavedBox:
      if (IsSystemFlowOpDone(c) == 0) break;
      // A successful write still has work to do: the buffer is released and the unreadable record
      // contents are deleted before the flow ends.
      c->flowStep = kVerifyRelease;
      break;
    default:
      break;
  }
}

// After a failed check or write: the player leaves without the save, or
// takes a device again in the selector (with the room the save needs).
void VerifyRetryOrLeave(SystemFlowController* c) {
  switch (c->flowStep) {
    case kVerifyCheckFailedBox:
    case kVerifyWriteFailedBox:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->flowStep = kVerifyAskGoOn;
      break;
    case kVerifyAskGoOn:
      Box(c, 2, md::kMsgGameNotSavedGoOn);
      c->flowStep = kVerifyGoOnAnswer;
      break;
    case kVerifyGoOnAnswer:
      if (IsSystemFlowOpDone(c) == 0) break;
      if (IsFirstChoice(c)) {
        c->result = 0;
        c->flowStep = kVerifyRelease;
      } else {
        // Trying again opens the selector directly, so the next attempt may go to another device.
        c->flowStep = kVerifyFullChooseDevice;
      }
      break;
    case kVerifyFullChooseDevice:
      // Entered from a message box or from an answer; either must be over before the selector is
      // requested.
      if (IsSystemFlowOpDone(c) == 0) break;
      StorageSetRequiredBytes(gStorageManager, CalcContentSize(gStorageManager, c->SaveSize()));
      if (Post(106)) c->flowStep = kVerifyDeviceChosen;
      break;
    case kVerifyDeviceChosen:
      if (!StorageIdle()) break;
      // A new device is checked in full before the write, with the data prepared earlier. Leaving
      // the selector without one returns to the question.
      c->flowStep = StorageResult() == StorageDeviceChosen ? kVerifyCheckNotice : kVerifyAskGoOn;
      break;
    default:
      break;
  }
}

// The ends: the unreadable record contents deleted after the save, a
// failure's message and the end without the save, the short notice when
// nothing differed, and the end with the save.
void VerifyFinish(SystemFlowController* c) {
  switch (c->flowStep) {
    case kVerifyDeleteUnreadable:
      // The delete request is posted only when no other storage request is pending.
      if (!StorageIdle()) break;
      if (Post(139)) c->flowStep = kVerifyDeleteResult;
      break;
    case kVerifyDeleteResult:
      if (!StorageIdle()) break;
      // A failed delete ends the flow with result 0, even after a write that succeeded.
      if (CheckStorageResult(c) != 0) {
        c->flowStep = kVerifyFinish;
      } else {
        EndFlow(c);
        c->result = 0;
      }
      break;
    case kVerifyShowScheduled:
      if (IsSystemFlowOpDone(c) == 0) break;
      ShowScheduled(c);
      break;
    case kVerifyCancel:
      // Waits for the scheduled message to close before the flow is torn down.
      if (IsSystemFlowOpDone(c) == 0) break;
      ReleaseFlowBuffer(c);
      EndFlow(c);
      c->result = 0;
      break;
    case kVerifyWaitNotice:
      Notice(c, md::kMsgPleaseWait);
      // Nothing is posted for this wait; the countdown alone decides how long the notice stands if
      // storage is idle.
      c->countdown = md::kCountdownShort;
      c->flowStep = kVerifyWaitDone;
      break;
    case kVerifyWaitDone:
      if (!CountedDown(c) || !StorageIdle()) break;
      PumpSystemFlowOp(c);
      c->flowStep = kVerifyFinish;
      break;
    case kVerifyRelease:
      // No later step needs the save data, so the buffer goes before the delete request is posted.
      ReleaseFlowBuffer(c);
      c->flowStep = kVerifyDeleteUnreadable;
      break;
    case kVerifyFinish:
      if (IsSystemFlowOpDone(c) == 0) break;
      ReleaseFlowBuffer(c);
      EndFlow(c);
      c->result = 1;
      break;
    default:
      break;
  }
}

}  // namespace

// Routes the current step to the helper that owns it; the helpers share no state but the
// controller. A new step must be listed here as well as in its helper's switch, or it falls to
// VerifyFinish and is ignored there.
void VerifiedSaveFlow(SystemFlowController* c) {
  switch (c->flowStep) {
    case kVerifyScanRecords:
    case kVerifyScanDone:
    case kVerifyRecordCheckWait:
    case kVerifyRecordCheckResult:
    case kVerifyOtherPlayerAnswer:
      VerifyStoredRecords(c);
      break;
    case kVerifyPrepare:
    case kVerifyCheckNotice:
    case kVerifyCheckPost:
    case kVerifyCheckWait:
    case kVerifyCheckResult:
      VerifyDeviceForTheSave(c);
      break;
    case kVerifyWriteNotice:
    case kVerifyWritePost:
    case kVerifyWriteHeld:
    case kVerifyWriteResult:
    case kVerifySavedBox:
      VerifyWriteTheSave(c);
      break;
    case kVerifyCheckFailedBox:
    case kVerifyWriteFailedBox:
    case kVerifyAskGoOn:
    case kVerifyGoOnAnswer:
    case kVerifyFullChooseDevice:
    case kVerifyDeviceChosen:
      VerifyRetryOrLeave(c);
      break;
    // Takes the closing steps; VerifyFinish does nothing for a number it does not know.
    default:
      VerifyFinish(c);
      break;
  }
}
