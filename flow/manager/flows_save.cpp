// The save flow (codes 1 and 2) and the verified save (code 40).
#include "flow/manager/detail/flow_steps.h"
#include "flow/manager/load_repair.h"
#include "flow/manager/manager_data.h"

namespace md = manager_data;
using namespace flow_steps;

namespace {

// Texts in two sets: the normal one and the variant's.
uint32_t Text(const SystemFlowController* c, uint32_t normal, uint32_t variant) {
  // Step 0 passes 30108 and 30147; a nonzero altTexts shows 30147.
  return c->altTexts != 0 ? variant : normal;
}

bool DeviceDiffers(const SystemFlowController* c) {
  // With deviceMustMatch at 0 any device is accepted.
  return c->deviceMustMatch != 0 && ManagerDevice() != c->device;
}

// The space test of step 13: not enough space asks for another device.
void SpaceTest(SystemFlowController* c) {
  // A size equal to the free bytes still fits. Otherwise step 9 opens the device selector again,
  // this time with the needed size.
  if (CalcContentSize(gStorageManager, c->SaveSize()) > StorageGetDeviceFreeBytes(gStorageManager)) {
    Box(c, 1, 30104);
    c->flowStep = 9;
    return;
  }
  // Step 14 writes. A differing device overrides it with step 22, so that its content is checked
  // against the player records first.
  c->flowStep = 14;
  if (DeviceDiffers(c)) {
    Box(c, 0, 30169);
    c->flowStep = 22;
  }
}

}  // namespace

// Runs one step per call and waits by leaving flowStep unchanged, so it has to be called until
// step 30 or 31 ends the flow. Steps 1 to 3 ask and choose a device, 4 to 13 examine it, 14 to 18
// write, 20 and 21 ask whether to give up, and 22 to 28 check a differing device. An untroubled
// run with code 2 goes 0, 4, 5, 6, 7, 14, 15, 16, 17, 18, 31 and sets result 1.
void SaveFlow(SystemFlowController* c) {
  switch (c->flowStep) {
    case 0:
      // Remembered because the flow can move to another device: step 30, the ending without a
      // save, puts this one back, while step 31 does not.
      c->savedDevice = ManagerDevice();
      AllocateFlowBuffer(c, c->bufferHeap);
      if (BufferMissing(c, 30)) break;
      c->PrepareData();
      if (c->flowCode == 2) {
        c->flowStep = 4;
      } else {
        Box(c, 2, Text(c, 30108, 30147));
        c->flowStep = 1;
      }
      break;
    case 1:
      if (IsSystemFlowOpDone(c) == 0) break;
      if (IsFirstChoice(c)) {
        c->flowStep = c->useSelector != 0 ? 2 : 4;
      } else {
        c->flowStep = 20;
      }
      break;
    case 2:
      StorageSetRequiredBytes(gStorageManager, 0);
      // A refused post leaves the step as it is, so the next call tries again.
      if (Post(106)) c->flowStep = 3;
      break;
    case 3:
    case 10:
      if (!StorageIdle()) break;
      c->flowStep = StorageResult() == StorageDeviceChosen ? 4 : 20;
      break;
    case 4:
      if (c->quiet == 0) Notice(c, 30101);
      c->flowStep = 5;
      break;
    case 5:
      if (HubBusy(c)) break;
      // PostHeld receives 6 as the following step, so this case does not set flowStep itself.
      PostHeld(c, 100, md::kCountdownShort, 6);
      break;
    case 6:
    case 16:
      // Serves two posts, going from 6 to 7 and from 16 to 17, so each result step must stay
      // numbered directly after its wait.
      if (HeldSettled(c)) c->flowStep = c->flowStep + 1;
      break;
    case 7: {
      if (IsSystemFlowOpDone(c) == 0) break;
      const uint32_t r = StorageResult();
      if (r == 1) {
        const bool noQuestion = c->flowCode == 2 || c->gate == 0 || c->altTexts != 0;
        c->flowStep = noQuestion ? 14 : 11;
        // Keeps the overwrite question alive across the detour through step 22, which replaces
        // step 11 below. With code 1, a nonzero gate, normal texts and a differing device this is
        // 1, and step 26 later returns to 11 instead of 14.
        c->overwritePending = noQuestion ? 0 : 1;
        if (DeviceDiffers(c)) {
          Box(c, 0, 30169);
          c->flowStep = 22;
        }
      } else if (r == 2) {
        Box(c, 2, 30111);
        c->flowStep = 13;
      } else if (r == 4) {
        Box(c, 1, Text(c, 30102, 30148));
        c->deviceLost = 1;
        c->flowStep = 8;
      } else {
        Box(c, 1, Text(c, 30103, 30149));
        c->flowStep = 8;
      }
      break;
    }
    case 8:
    case 19:
    case 29:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->flowStep = 20;
      break;
    case 9:
      if (IsSystemFlowOpDone(c) == 0) break;
      StorageSetRequiredBytes(gStorageManager, CalcContentSize(gStorageManager, c->SaveSize()));
      if (Post(106)) c->flowStep = 10;
      break;
    case 11:
      Box(c, 2, 30109);
      c->flowStep = 12;
      break;
    case 12:
    case 27:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->flowStep = IsFirstChoice(c) ? 14 : 20;
      break;
    case 13:
      if (IsSystemFlowOpDone(c) == 0) break;
      if (IsFirstChoice(c)) {
        // SpaceTest sets the next step itself: 9, 14 or 22.
        SpaceTest(c);
      } else {
        c->flowStep = 2;
      }
      break;
    case 14:
      // The image is built anew because the detour through steps 24 and 25 replaced and released
      // the first buffer, and the record sync ran after that. On that path there is no buffer left
      // to release here.
      ReleaseFlowBuffer(c);
      AllocateFlowBuffer(c, c->bufferHeap);
      if (BufferMissing(c, 30)) break;
      c->PrepareData();
      // The variant's notice appears even when quiet is set; quiet silences only the normal one.
      if (c->altTexts != 0) {
        Notice(c, 30150);
      } else if (c->quiet == 0) {
        Notice(c, 30105);
      }
      c->flowStep = 15;
      break;
    case 15:
      if (HubBusy(c)) break;
      StorageSetWriteBuffer(gStorageManager, c->buffer, c->SaveSize());
      PostHeld(c, 101, md::kCountdownLong, 16);
      break;
    case 17: {
      if (IsSystemFlowOpDone(c) == 0) break;
      const uint32_t r = StorageResult();
      if (r == 5) {
        if (c->altTexts != 0) {
          Box(c, 1, 30155);
        } else if (c->quiet == 0) {
          Box(c, 1, 30106);
        }
        // A quiet save without a box still passes through step 18, which sets the result.
        c->flowStep = 18;
      } else if (r == 7) {
        Box(c, 1, Text(c, 30102, 30148));
        c->deviceLost = 1;
        c->flowStep = 19;
      } else if (r == 8) {
        // Shows the same box as the space test and joins its path to another device.
        Box(c, 1, 30104);
        c->flowStep = 9;
      } else {
        Box(c, 1, Text(c, 30103, 30149));
        c->flowStep = 19;
      }
      break;
    }
    case 18:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->result = 1;
      c->flowStep = 31;
      break;
    case 20:
      Box(c, 2, 30107);
      c->flowStep = 21;
      break;
    case 21:
      if (IsSystemFlowOpDone(c) == 0) break;
      if (IsFirstChoice(c)) {
        c->result = 0;
        c->flowStep = 30;
      } else {
        c->flowStep = c->useSelector != 0 ? 2 : 4;
      }
      break;
    case 22:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->flowStep = 23;
      break;
    case 23:
      Notice(c, 30164);
      c->countdown = md::kCountdownLong;
      StorageSetSlotTable(gStorageManager, &c->contentList);
      if (Post(131)) c->flowStep = 24;
      break;
    case 24:
      if (!StorageIdle()) break;
      if (CheckStorageResult(c) == 0) {
        // On failure step 28 calls ShowScheduled, with 29 stored as the step to follow; 29 leads
        // to the question in step 20.
        c->pending.nextStep = 29;
        c->flowStep = 28;
        break;
      }
      ReleaseFlowBuffer(c);
      AllocateFlowBufferAlt(c, c->bufferHeap);
      if (BufferMissing(c, 30)) break;
      StorageSetReadBuffer(gStorageManager, c->buffer, c->AlternateSize());
      // Old marks are cleared before the read is posted, so the later check sees only this read's
      // marks.
      c->storageBlock = SlotCheckMarks{};
      StorageSetSlotMarks(gStorageManager, &c->storageBlock);
      if (Post(138)) c->flowStep = 25;
      break;
    case 25:
      if (!CountedDown(c) || !StorageIdle()) break;
      ReleaseFlowBuffer(c);
      PumpSystemFlowOp(c);
      c->flowStep = 26;
      break;
    case 26:
      if (IsSystemFlowOpDone(c) == 0 || !StorageIdle()) break;
      if (CheckStorageResult(c) == 0) {
        c->pending.nextStep = 29;
        c->flowStep = 28;
      } else if (SyncPlayerRecordsWithCheckBlock(c) == 0) {
        // A sync result of 0 lets the save go on, first through the overwrite question if it is
        // still pending. Any other result asks question 30165, whose first answer goes straight to
        // the write.
        c->flowStep = c->overwritePending != 0 ? 11 : 14;
      } else {
        Box(c, 2, 30165);
        c->flowStep = 27;
      }
      break;
    case 28:
      if (IsSystemFlowOpDone(c) == 0) break;
      ShowScheduled(c);
      break;
    case 30:
      SetManagerDevice(c->savedDevice);
      ReleaseFlowBuffer(c);
      EndFlow(c);
      break;
    case 31:
      ReleaseFlowBuffer(c);
      EndFlow(c);
      break;
    default:
      break;
  }
}

// Unlike SaveFlow, this checks the stored content first and saves only if the check finds a
// difference and the user agrees. When the sync returns 0 the steps are 0, 1, 2, 3, 26, 27, 29,
// with no write and result 1. Otherwise 4 asks, 5 to 16 build and write the image, and 21 and 22
// post a last request whose outcome decides the result.
void VerifiedSaveFlow(SystemFlowController* c) {
  switch (c->flowStep) {
    case 0:
      Notice(c, 30164);
      c->countdown = md::kCountdownLong;
      StorageSetSlotTable(gStorageManager, &c->contentList);
      if (Post(131)) c->flowStep = 1;
      break;
    case 1:
      if (!StorageIdle()) break;
      if (CheckStorageResult(c) == 0) {
        // Step 25 releases the buffer and ends with result 0.
        c->pending.nextStep = 25;
        c->flowStep = 23;
        break;
      }
      // If the post below is refused, this step runs again with the buffer still held; the null
      // test prevents a second allocation.
      if (c->buffer == nullptr) AllocateFlowBufferAlt(c, c->bufferHeap);
      if (BufferMissing(c, 25)) break;
      StorageSetReadBuffer(gStorageManager, c->buffer, c->AlternateSize());
      c->storageBlock = SlotCheckMarks{};
      StorageSetSlotMarks(gStorageManager, &c->storageBlock);
      if (Post(138)) c->flowStep = 2;
      break;
    case 2:
      if (!CountedDown(c) || !StorageIdle()) break;
      ReleaseFlowBuffer(c);
      PumpSystemFlowOp(c);
      c->flowStep = 3;
      break;
    case 3:
      if (IsSystemFlowOpDone(c) == 0 || !StorageIdle()) break;
      if (CheckStorageResult(c) == 0) {
        c->pending.nextStep = 25;
        c->flowStep = 23;
      } else if (SyncPlayerRecordsWithCheckBlock(c) == 0) {
        c->flowStep = 26;
      } else {
        Box(c, 2, 30165);
        c->flowStep = 4;
      }
      break;
    case 4:
      if (IsSystemFlowOpDone(c) == 0) break;
      if (IsFirstChoice(c)) {
        c->flowStep = 5;
      } else {
        EndFlow(c);
        c->result = 0;
      }
      break;
    case 5:
      AllocateFlowBuffer(c, c->bufferHeap);
      if (BufferMissing(c, 25)) break;
      c->PrepareData();
      c->flowStep = 6;
      break;
    case 6:
      Notice(c, 30101);
      c->flowStep = 7;
      break;
    case 7:
      if (HubBusy(c)) break;
      if (Post(100)) {
        // Started only once the post is accepted, since step 8 counts it down.
        c->countdown = md::kCountdownShort;
        c->flowStep = 8;
      }
      break;
    case 8:
      if (!CountedDown(c) || !StorageIdle()) break;
      PumpSystemFlowOp(c);
      c->flowStep = 9;
      break;
    case 9: {
      if (IsSystemFlowOpDone(c) == 0) break;
      const uint32_t r = StorageResult();
      if (r == 1) {
        c->flowStep = 11;
      } else if (r == 2) {
        // Here the space is tested without a question first; too little leads to the selector in
        // step 19.
        if (HasFreeSpaceFor(c, c->SaveSize()) == 0) {
          Box(c, 1, 30104);
          c->flowStep = 19;
        } else {
          c->flowStep = 11;
        }
      } else if (r == 4) {
        Box(c, 1, 30102);
        c->deviceLost = 1;
        c->flowStep = 10;
      } else {
        Box(c, 1, 30103);
        c->flowStep = 10;
      }
      break;
    }
    case 10:
    case 16:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->flowStep = 17;
      break;
    case 11:
      Notice(c, 30105);
      c->flowStep = 12;
      break;
    case 12:
      if (HubBusy(c)) break;
      StorageSetWriteBuffer(gStorageManager, c->buffer, c->SaveSize());
      PostHeld(c, 101, md::kCountdownLong, 13);
      break;
    case 13:
      if (HeldSettled(c)) c->flowStep = 14;
      break;
    case 14:
      if (IsSystemFlowOpDone(c) == 0) break;
      // Of the steps handed over, 15 goes on to the closing request, 19 reopens the selector and
      // 16 leads to the question in step 17.
      BoxWriteOutcome(c, 30106, 15, 16, 19, 16);
      break;
    case 15:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->flowStep = 28;
      break;
    case 17:
      Box(c, 2, 30107);
      c->flowStep = 18;
      break;
    case 18:
      if (IsSystemFlowOpDone(c) == 0) break;
      if (IsFirstChoice(c)) {
        c->result = 0;
        c->flowStep = 28;
      } else {
        c->flowStep = 19;
      }
      break;
    case 19:
      if (IsSystemFlowOpDone(c) == 0) break;
      StorageSetRequiredBytes(gStorageManager, CalcContentSize(gStorageManager, c->SaveSize()));
      if (Post(106)) c->flowStep = 20;
      break;
    case 20:
      if (!StorageIdle()) break;
      // A new device restarts at 6, not 5, because the image built in step 5 is still held.
      c->flowStep = StorageResult() == StorageDeviceChosen ? 6 : 17;
      break;
    case 21:
      if (!StorageIdle()) break;
      if (Post(139)) c->flowStep = 22;
      break;
    case 22:
      if (!StorageIdle()) break;
      if (CheckStorageResult(c) != 0) {
        c->flowStep = 29;
      } else {
        EndFlow(c);
        c->result = 0;
      }
      break;
    case 23:
      if (IsSystemFlowOpDone(c) == 0) break;
      ShowScheduled(c);
      break;
    case 25:
      if (IsSystemFlowOpDone(c) == 0) break;
      ReleaseFlowBuffer(c);
      EndFlow(c);
      c->result = 0;
      break;
    case 26:
      Notice(c, 30166);
      c->countdown = md::kCountdownShort;
      c->flowStep = 27;
      break;
    case 27:
      if (!CountedDown(c) || !StorageIdle()) break;
      PumpSystemFlowOp(c);
      c->flowStep = 29;
      break;
    case 28:
      // The save image is no longer needed by the closing request, so it is released before step
      // 21 posts it.
      ReleaseFlowBuffer(c);
      c->flowStep = 21;
      break;
    case 29:
      if (IsSystemFlowOpDone(c) == 0) break;
      ReleaseFlowBuffer(c);
      EndFlow(c);
      c->result = 1;
      break;
    default:
      break;
  }
}
