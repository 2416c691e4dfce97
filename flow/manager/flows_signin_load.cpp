// The sign-in check (code 7), the load flows (codes 4 and 6), the load with
// questions (code 3) and the silent sign-in load (code 5).
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_store_init.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_table.h"
#include "flow/manager/detail/flow_steps.h"
#include "flow/manager/load_repair.h"
#include "flow/manager/manager_data.h"
#include "flow/manager/request_hub.h"
#include "flow/manager/save_image.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xnotify.h"
#include "ui/profile_manager.h"
#include "ui/profile_settings_reader.h"

namespace md = manager_data;
using namespace flow_steps;

namespace {

bool SignedIn() { return ProfileSignInQuery(gProfileManager, uint32_t(ActiveUser())) != 0; }

void SetSignInPrompt(uint32_t value) {
  if (GameRootPart* part = GetGameRootPart()) part->words[GameRootPart::kSignInPromptWord] = value;
}

// Opening the sign-in screen: a listener for the system area and the hold bit.
void OpenSignin(SystemFlowController* c) {
  c->listener = XNotifyCreateListener(XNOTIFY_SYSTEM);
  SetTitleControlFlag(md::kHoldSignin);
  c->countdown = md::kSigninRetryLimit;
}

// Showing the screen; a failing call is retried a bounded number of frames,
// then the flow goes on as if the screen had closed. True once it may go on.
enum class SigninShown { kShown, kWaiting, kGiveUp };
SigninShown ShowSignin(SystemFlowController* c) {
  if (XShowSigninUI(1, 1) == 0) return SigninShown::kShown;
  return --c->countdown > 0 ? SigninShown::kWaiting : SigninShown::kGiveUp;
}

bool UiHidden(SystemFlowController* c) {
  DWORD id = 0;
  uintptr_t param = 1;
  return XNotifyGetNext(c->listener, XN_SYS_UI, &id, &param) != 0 && param == 0;
}

// Closing the listener, retried a bounded number of frames; a listener that
// cannot be closed is let go. True once done.
bool CloseListener(SystemFlowController* c) {
  if (c->listener == nullptr || CloseHandle(c->listener) != 0 || --c->countdown <= 0) {
    c->listener = nullptr;
    return true;
  }
  return false;
}

// The question after "not signed in" was answered: the first answer asks
// whether to go on without signing in (`questionStep`), the other opens the
// sign-in screen (`showStep`).
void SigninAskStep(SystemFlowController* c, uint32_t questionStep, uint32_t showStep) {
  if (IsSystemFlowOpDone(c) == 0) return;
  if (IsFirstChoice(c)) {
    Box(c, 2, 30115);
    c->flowStep = questionStep;
  } else {
    OpenSignin(c);
    c->flowStep = showStep;
  }
}

// A yes/no answer: the first ends the flow with result 0 (`endStep`), the
// other goes back to `retryStep`.
void DeclineOrRetryStep(SystemFlowController* c, uint32_t endStep, uint32_t retryStep) {
  if (IsSystemFlowOpDone(c) == 0) return;
  if (IsFirstChoice(c)) {
    c->result = 0;
    c->flowStep = endStep;
  } else {
    c->flowStep = retryStep;
  }
}

// The sign-in screen's show, then the wait for it to close (`hiddenStep`);
// both go on to the listener's close (`closeStep`).
void SigninShowStep(SystemFlowController* c, uint32_t hiddenStep, uint32_t closeStep) {
  const SigninShown shown = ShowSignin(c);
  if (shown == SigninShown::kShown) c->flowStep = hiddenStep;
  if (shown == SigninShown::kGiveUp) {
    c->countdown = md::kSigninRetryLimit;
    c->flowStep = closeStep;
  }
}

void SigninHiddenStep(SystemFlowController* c, uint32_t closeStep) {
  if (UiHidden(c)) {
    c->countdown = md::kSigninRetryLimit;
    c->flowStep = closeStep;
  }
}

// The listener's close: on to `signedInStep` (with result 1 where
// `resultOnSignIn`) or back to `retryStep`, the prompt and hold bit cleared.
void SigninCloseStep(SystemFlowController* c, uint32_t signedInStep, uint32_t retryStep,
                     bool resultOnSignIn) {
  if (!CloseListener(c)) return;
  if (SignedIn()) {
    if (resultOnSignIn) c->result = 1;
    c->flowStep = signedInStep;
  } else {
    c->flowStep = retryStep;
  }
  SetSignInPrompt(0);
  ClearTitleControlFlag(md::kHoldSignin);
}

// The sign-in screen's run, five steps from `ask` (the answer to "not
// signed in"): the question, the show, the wait for the screen to close
// and the listener's close. A decline ends at `end`, a signed-in user goes
// on to `signedIn`, anything else back to `retry`.
struct SigninRun {
  uint32_t ask, end, retry, signedIn;
  bool resultOnSignIn;
};

// One step of the run; false when the step is not one of it.
bool SigninRunStep(SystemFlowController* c, const SigninRun& run) {
  if (c->flowStep < run.ask) return false;
  switch (c->flowStep - run.ask) {
    case 0:
      SigninAskStep(c, run.ask + 1, run.ask + 2);
      return true;
    case 1:
      DeclineOrRetryStep(c, run.end, run.retry);
      return true;
    case 2:
      SigninShowStep(c, run.ask + 3, run.ask + 4);
      return true;
    case 3:
      SigninHiddenStep(c, run.ask + 4);
      return true;
    case 4:
      SigninCloseStep(c, run.signedIn, run.retry, run.resultOnSignIn);
      return true;
    default:
      return false;
  }
}

}  // namespace

void SignInCheckFlow(SystemFlowController* c) {
  switch (c->flowStep) {
    case 0:
      c->flowStep = 1;
      break;
    case 1:
      if (SignedIn()) {
        c->result = 1;
        c->flowStep = 8;
      } else {
        OpenSignin(c);
        c->flowStep = 5;
      }
      break;
    case 2:
      if (SignedIn()) {
        c->result = 1;
        c->flowStep = 8;
      } else {
        Box(c, 2, 30116);
        c->flowStep = 3;
      }
      break;
    case 8:
      EndFlow(c);
      break;
    default:
      SigninRunStep(c, {3, 8, 2, 8, true});
      break;
  }
}

namespace {

// The next user from `from` (exclusive) whose console sign-in state is not
// 0; -1 when none.
int32_t NextSignedInUser(int32_t from) {
  for (int32_t u = from + 1; u < int32_t(XUSER_MAX_COUNT); ++u) {
    if (XamUserGetSigninState(DWORD(u)) != 0) return u;
  }
  return -1;
}

void StartProfileRead(SystemFlowController* c, int32_t user) {
  c->userIndex = uint32_t(user);
  ReadProfileSettings(c->profileSettings, user, user);
}

// The three values of a finished read of user u into the flow's and the
// statics' bytes (a failed read leaves them).
void TakeProfileResults(SystemFlowController* c) {
  ProfileSettingsReader* reader = c->profileSettings;
  if (reader == nullptr || reader->HasReadFailed()) return;
  const uint32_t u = c->userIndex;
  uint8_t* statics = GetRecordStoreStatics();
  const uint8_t flag = reader->Value(0) != 0 ? 1 : 0;
  if (u < 4) c->userFlags[u] = flag;
  if (statics != nullptr && u < 4) statics[RecordStaticsLayout::kUserFlagBytes + u] = flag;
  c->userFlag = reader->Value(1) == 1 ? 1 : 0;
  if (statics != nullptr) statics[RecordStaticsLayout::kUserOptionByte] = c->userFlag;
  if (int32_t(u) == ActiveUser() && statics != nullptr) {
    const int32_t third = reader->Value(2);
    statics[RecordStaticsLayout::kProfileOptionByte] =
        (third >= 0 && third < 3) ? md::kProfileOptionByThird[third] : md::kProfileOptionByThird[0];
  }
}

void DeleteReader(SystemFlowController* c) {
  if (c->profileSettings != nullptr) DeleteHeapObject(c->profileSettings, 1);
  c->profileSettings = nullptr;
}

void SetNewDataByte(uint8_t value) {
  if (uint8_t* statics = GetRecordStoreStatics()) statics[RecordStaticsLayout::kNewDataByte] = value;
}

void MarkLoaded() {
  if (GameRoot* root = GetGameRoot()) {
    root->head.words[RootHeadWord::kLoadedData] = 1;
    root->head.words[RootHeadWord::kLoadedConfirmed] = 1;
  }
}

// Step 8's end: the profile step done, on to loading or the device selector.
void AfterProfiles(SystemFlowController* c) {
  DeleteReader(c);
  c->flowStep = (c->flowCode == 6 && ManagerDevice() != 0) ? 13 : 9;
}

// Step 16 of the load: the read image is checked and applied, or the
// failure boxed.
void LoadResultStep(SystemFlowController* c) {
  if (IsSystemFlowOpDone(c) == 0) return;
  const uint32_t r = StorageResult();
  if (r == 9) {
    const uint32_t valid = c->ValidateLoadedData(1);
    if (valid == 0) {
      if (uint8_t* statics = GetRecordStoreStatics()) {
        for (int32_t u = 0; u < 4; ++u) statics[RecordStaticsLayout::kUserFlagBytes + u] = c->userFlags[u];
      }
      c->ApplyLoadedData();
      if (uint8_t* statics = GetRecordStoreStatics())
        statics[RecordStaticsLayout::kUserOptionByte] = c->userFlag;
      Box(c, 1, 30112);
      c->flowStep = 17;
    } else if (valid == 1 || valid == 2) {
      StorageRefuseLoadedData(gStorageManager);
      Box(c, 2, 30122);
      c->flowStep = 19;
    } else if (valid == 3) {
      Box(c, 2, 30529);
      c->loadOutcome = 3;
      c->flowStep = 20;
    }
  } else if (r == 11) {
    EngineLog().warn("saved data refused: the storage device reports it damaged (result {})", r);
    StorageRefuseLoadedData(gStorageManager);
    Box(c, 2, 30122);
    c->flowStep = 19;
  } else if (r == 12) {
    Box(c, 2, 30111);
    c->flowStep = 22;
  } else if (r == 13) {
    Box(c, 1, 30120);
    c->deviceLost = 1;
    c->flowStep = 18;
  } else {
    Box(c, 1, 30118);
    c->flowStep = 18;
  }
}

}  // namespace

void LoadFlow(SystemFlowController* c) {
  switch (c->flowStep) {
    case 0:
      AllocateFlowBuffer(c, c->bufferHeap);
      // Without a buffer nothing can be read: the flow ends with result 0.
      if (BufferMissing(c, 32)) break;
      c->flowStep = 1;
      break;
    case 1:
      if (SignedIn()) {
        c->flowStep = 7;
      } else if (c->flowCode == 6) {
        SetSignInPrompt(1);
      } else {
        Box(c, 2, 30116);
        c->flowStep = 2;
      }
      break;
    case 7: {
      const int32_t user = NextSignedInUser(-1);
      if (user < 0) {
        c->flowStep = 9;
        break;
      }
      {
        ScopedThreadHeap onHeap{uint32_t(c->bufferHeap)};
        c->profileSettings = NewHeapObject<ProfileSettingsReader>(c->bufferHeap);
      }
      for (uint8_t& f : c->userFlags) f = 1;
      c->userFlag = 0;
      // No reader counts as a read that failed: the bytes stay as they are.
      if (c->profileSettings == nullptr) {
        AfterProfiles(c);
        break;
      }
      StartProfileRead(c, user);
      c->flowStep = 8;
      break;
    }
    case 8: {
      if (c->profileSettings->PollProfileSettings() == 0) break;
      TakeProfileResults(c);
      const int32_t next = NextSignedInUser(int32_t(c->userIndex));
      if (next >= 0) {
        StartProfileRead(c, next);
      } else {
        AfterProfiles(c);
      }
      break;
    }
    case 9:
      StorageSetRequiredBytes(gStorageManager, 0);
      if (Post(106)) c->flowStep = 10;
      break;
    case 10:
      if (!StorageIdle()) break;
      c->flowStep = StorageResult() == StorageDeviceChosen ? 13 : 11;
      break;
    case 11:
      Box(c, 2, 30115);
      c->flowStep = 12;
      break;
    case 12:
      DeclineOrRetryStep(c, 32, 9);
      break;
    case 13:
      Notice(c, 30110);
      c->flowStep = 14;
      break;
    case 14:
      if (HubBusy(c)) break;
      StorageSetReadBuffer(gStorageManager, c->buffer, c->LoadSize());
      PostHeld(c, 103, md::kCountdownShort, 15);
      break;
    case 15:
      if (HeldSettled(c)) c->flowStep = 16;
      break;
    case 16:
      LoadResultStep(c);
      break;
    case 17:
    case 28:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->result = 1;
      MarkLoaded();
      c->flowStep = 32;
      break;
    case 18:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->flowStep = 9;
      break;
    case 19:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->flowStep = IsFirstChoice(c) ? 24 : 9;
      break;
    case 20:
      if (IsSystemFlowOpDone(c) == 0 || c->loadOutcome != 3) break;
      if (IsFirstChoice(c)) {
        RepairLoadedData(c);
        c->result = 1;
        c->flowStep = 32;
      } else {
        Box(c, 0, 30347);
        c->flowStep = 21;
      }
      c->loadOutcome = 0;
      break;
    case 21:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->result = 0;
      c->flowStep = 32;
      break;
    case 22:
      if (IsSystemFlowOpDone(c) == 0) break;
      if (IsFirstChoice(c)) {
        c->flowStep = 23;
      } else {
        Box(c, 2, 30115);
        c->flowStep = 31;
      }
      break;
    case 23:
      if (IsSystemFlowOpDone(c) == 0) break;
      if (CalcContentSize(gStorageManager, c->SaveSize()) <= StorageGetDeviceFreeBytes(gStorageManager)) {
        c->flowStep = 24;
      } else {
        Box(c, 1, 30104);
        c->flowStep = 29;
      }
      break;
    case 24:
      Notice(c, 30113);
      c->flowStep = 25;
      break;
    case 25:
      if (HubBusy(c)) break;
      SetNewDataByte(1);
      ReleaseFlowBuffer(c);
      AllocateFlowBuffer(c, int32_t(LastHeapIndex()));
      if (c->buffer == nullptr) {
        SetNewDataByte(0);
        c->result = 0;
        c->flowStep = 32;
        break;
      }
      c->PrepareData();
      StorageSetWriteBuffer(gStorageManager, c->buffer, c->SaveSize());
      PostHeld(c, 101, md::kCountdownLong, 26);
      break;
    case 26:
      if (!HeldSettled(c)) break;
      ReleaseFlowBuffer(c);
      c->flowStep = 27;
      break;
    case 27:
      if (IsSystemFlowOpDone(c) == 0) break;
      BoxWriteOutcome(c, 30114, 28, 29, 29, 29);
      break;
    case 29:
      if (IsSystemFlowOpDone(c) == 0) break;
      SetNewDataByte(0);
      c->flowStep = 9;
      break;
    case 31:
      DeclineOrRetryStep(c, 32, 9);
      break;
    case 32:
      ReleaseFlowBuffer(c);
      EndFlow(c);
      break;
    default:
      SigninRunStep(c, {2, 32, 1, 7, false});
      break;
  }
}

namespace {

bool HeldByHub(const SystemFlowController* c) { return HubBusy(c); }

// Step 8 of the load: the image read is checked and applied, or the
// failure reported; answers the next step.
uint32_t TakeLoadResult(SystemFlowController* c) {
  switch (StorageResult()) {
    case StorageReadDone:
      switch (ApplySaveImage(c, 1)) {
        case kSaveImageApplied:
          ApplyStoredOptions(c);
          Box(c, 1, 30112);
          return 9;
        case kSaveImageInconsistent:
          Box(c, 0, 30176);
          c->loadOutcome = 3;
          return 11;
        default:
          Box(c, 1, 30121);
          return 10;
      }
    case StorageCorrupt:
      Box(c, 1, 30121);
      return 10;
    case StorageNotFound:
      Box(c, 1, 30119);
      return 10;
    case StorageReadDeviceGone:
      Box(c, 1, 30120);
      c->deviceLost = 1;
      return 10;
    default:  // 10 and any other ending
      Box(c, 1, 30118);
      return 10;
  }
}

void SetRootWord(int32_t word, uint32_t value) {
  if (GameRoot* root = GetGameRoot()) root->head.words[word] = value;
}

}  // namespace

void LoadFlowMachine(SystemFlowController* c) {
  switch (c->flowStep) {
    case 0:
      AllocateFlowBuffer(c, c->bufferHeap);
      // Without a buffer nothing can be read: the flow ends with result 0.
      if (BufferMissing(c, 12)) break;
      c->flowStep = 1;
      break;
    case 1:
      StorageSetRequiredBytes(gStorageManager, 0);
      if (Post(106)) c->flowStep = 2;
      break;
    case 2:
      if (!StorageIdle()) break;
      if (StorageResult() == StorageDeviceChosen) {
        c->flowStep = 3;
      } else {
        c->result = 0;
        c->flowStep = 12;
      }
      break;
    case 3:
      Box(c, 2, 30178);
      c->flowStep = 4;
      break;
    case 4:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->flowStep = IsFirstChoice(c) ? 5 : 12;
      break;
    case 5:
      ShowSystemMessageBox(c, md::kNoticeKind, 30110, nullptr, 0);
      c->flowStep = 6;
      break;
    case 6:
      if (HeldByHub(c)) break;
      StorageSetReadBuffer(gStorageManager, c->buffer, SaveImageLength());
      PostHeld(c, 103, md::kCountdownShort, 7);
      break;
    case 7:
      if (HeldSettled(c)) c->flowStep = 8;
      break;
    case 8:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->flowStep = TakeLoadResult(c);
      break;
    case 9:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->result = 1;
      SetRootWord(RootHeadWord::kLoadedData, 1);
      c->flowStep = 12;
      break;
    case 10:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->flowStep = 1;
      break;
    case 11:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->ApplyAfterFailedCheck();
      c->result = 1;
      c->flowStep = 12;
      break;
    case 12:
      ReleaseFlowBuffer(c);
      EndFlow(c);
      break;
    default:
      break;
  }
}

void SigninLoadFlowMachine(SystemFlowController* c) {
  switch (c->flowStep) {
    case 0:
      AllocateFlowBuffer(c, c->bufferHeap);
      // No buffer: the silent load fails as any of its steps does.
      c->flowStep = c->buffer != nullptr ? 1 : 13;
      break;
    case 1: {
      int32_t count = 0;
      int32_t last = -1;
      for (uint32_t u = 0; u < 4; ++u) {
        if (ProfileSignInQuery(gProfileManager, u) != 0) {
          ++count;
          last = int32_t(u);
        }
      }
      if (count != 1) {
        c->flowStep = 13;
        break;
      }
      SetRootWord(RootHeadWord::kActiveUser, uint32_t(last));
      c->flowStep = 2;
      break;
    }
    case 2: {
      const int32_t user = ActiveUser();
      c->userIndex = uint32_t(user);
      if (XamUserGetSigninState(DWORD(user)) == 0) {
        c->flowStep = 13;
        break;
      }
      {
        ScopedThreadHeap onHeap{uint32_t(c->bufferHeap)};
        c->profileSettings = NewHeapObject<ProfileSettingsReader>(c->bufferHeap);
      }
      for (uint8_t& f : c->userFlags) f = 1;
      c->userFlag = 0;
      // No reader counts as a read that failed.
      if (c->profileSettings != nullptr) StartProfileRead(c, user);
      c->flowStep = 3;
      break;
    }
    case 3:
      if (c->profileSettings != nullptr && c->profileSettings->PollProfileSettings() == 0) break;
      TakeProfileResults(c);
      DeleteReader(c);
      c->flowStep = 4;
      break;
    case 4:
      StorageSetRequiredBytes(gStorageManager, 0);
      if (Post(108)) c->flowStep = 5;
      break;
    case 5:
      if (!StorageIdle()) break;
      c->flowStep = StorageResult() == StorageDeviceChosen ? 6 : 13;
      break;
    case 6:
      StorageSetReadBuffer(gStorageManager, c->buffer, SaveImageLength());
      if (Post(103)) {
        SetTitleControlFlag(md::kHoldStorage);
        c->flowStep = 7;
      }
      break;
    case 7: {
      if (!StorageIdle()) break;
      ClearTitleControlFlag(md::kHoldStorage);
      if (StorageResult() != StorageReadDone || ApplySaveImage(c, 1) != kSaveImageApplied) {
        c->flowStep = 13;
        break;
      }
      if (uint8_t* statics = GetRecordStoreStatics()) {
        for (int32_t i = 0; i < 4; ++i) statics[RecordStaticsLayout::kUserFlagBytes + i] = c->userFlags[i];
        ApplyStoredOptions(c);
        statics[RecordStaticsLayout::kUserOptionByte] = c->userFlag;
      }
      c->flowStep = 8;
      break;
    }
    case 8:
      ReleaseFlowBuffer(c);
      c->flowStep = 9;
      break;
    case 9:
      StorageSetSlotTable(gStorageManager, &c->contentList);
      if (Post(131)) c->flowStep = 10;
      break;
    case 10:
      if (!StorageIdle()) break;
      if (CheckStorageResult(c) == 0) {
        c->flowStep = 13;
        break;
      }
      AllocateRecordBuffer(c, c->bufferHeap);
      if (c->buffer == nullptr) {
        c->flowStep = 13;
        break;
      }
      StorageSetReadBuffer(gStorageManager, c->buffer, RecordImageLength());
      c->storageBlock = SlotCheckMarks{};
      StorageSetSlotMarks(gStorageManager, &c->storageBlock);
      if (Post(138)) c->flowStep = 11;
      break;
    case 11:
      if (!StorageIdle()) break;
      ReleaseFlowBuffer(c);
      c->flowStep = 12;
      break;
    case 12:
      if (!StorageIdle()) break;
      if (CheckStorageResult(c) == 0 || SyncPlayerRecordsWithCheckBlock(c) != 0) {
        c->flowStep = 13;
        break;
      }
      c->result = 1;
      SetRootWord(RootHeadWord::kLoadedUser, uint32_t(ActiveUser()));
      SetRootWord(RootHeadWord::kAutoLoad, 1);
      SetRootWord(RootHeadWord::kLoadedData, 1);
      c->flowStep = 14;
      break;
    case 13:
      SetRootWord(RootHeadWord::kActiveUser, 0xFFFFFFFFu);
      c->result = 0;
      c->flowStep = 14;
      break;
    case 14:
      ReleaseFlowBuffer(c);
      EndFlow(c);
      break;
    default:
      break;
  }
}
