// The sign-in check (code 7), the load flows (codes 4 and 6), the load with
// questions (code 3) and the silent sign-in load (code 5).
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_store_init.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_table.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xnotify.h"
#include "screens/manager/detail/flow_machine_steps.h"
#include "screens/manager/load_repair.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/save_image.h"
#include "screens/profile/profile_manager.h"
#include "screens/profile_settings_reader.h"

namespace md = manager_data;
using namespace flow_steps;

namespace {

// The sign-in check's steps: the sign-in screen's run from
// kCheckSigninAnswer (consecutive, as SigninRunStep counts them).
enum SignInCheckStep : uint32_t {
  kCheckStart = 0,
  kCheckSignedIn = 1,
  kCheckAgain = 2,
  kCheckSigninAnswer = 3,
  kCheckGoOnAnswer = 4,
  kCheckShowSignin = 5,
  kCheckSigninHidden = 6,
  kCheckCloseListener = 7,
  kCheckFinish = 8,
};

// The load's steps (codes 4 and 6): the sign-in screen's run from
// kLoadSigninAnswer, each held wait followed by its result step.
enum LoadStep : uint32_t {
  kLoadStart = 0,
  kLoadSignedIn = 1,
  kLoadSigninAnswer = 2,
  kLoadGoOnAnswer = 3,
  kLoadShowSignin = 4,
  kLoadSigninHidden = 5,
  kLoadCloseListener = 6,
  kLoadReadProfiles = 7,
  kLoadProfileWait = 8,
  kLoadChooseDevice = 9,
  kLoadDeviceChosen = 10,
  kLoadNoDeviceBox = 11,
  kLoadNoDeviceAnswer = 12,
  kLoadReadNotice = 13,
  kLoadReadPost = 14,
  kLoadReadHeld = 15,
  kLoadReadResult = 16,
  kLoadLoadedBox = 17,
  kLoadReadFailedBox = 18,
  kLoadDamagedAnswer = 19,
  kLoadRepairAnswer = 20,
  kLoadNotRepairedBox = 21,
  kLoadCreateAnswer = 22,
  kLoadCreateSpaceCheck = 23,
  kLoadCreateNotice = 24,
  kLoadCreatePost = 25,
  kLoadCreateHeld = 26,
  kLoadCreateResult = 27,
  kLoadCreatedBox = 28,
  kLoadCreateFailedBox = 29,
  kLoadNoCreateAnswer = 31,
  kLoadFinish = 32,
};

// The load with questions' steps (code 3).
enum AskedLoadStep : uint32_t {
  kAskedLoadStart = 0,
  kAskedLoadChooseDevice = 1,
  kAskedLoadDeviceChosen = 2,
  kAskedLoadAsk = 3,
  kAskedLoadAnswer = 4,
  kAskedLoadNotice = 5,
  kAskedLoadReadPost = 6,
  kAskedLoadReadHeld = 7,
  kAskedLoadReadResult = 8,
  kAskedLoadLoadedBox = 9,
  kAskedLoadFailedBox = 10,
  kAskedLoadInconsistentBox = 11,
  kAskedLoadFinish = 12,
};

// The silent sign-in load's steps (code 5): any failure ends at
// kSilentLoadFail.
enum SilentLoadStep : uint32_t {
  kSilentLoadStart = 0,
  kSilentLoadFindUser = 1,
  kSilentLoadReadProfile = 2,
  kSilentLoadProfileWait = 3,
  kSilentLoadChooseDevice = 4,
  kSilentLoadDeviceChosen = 5,
  kSilentLoadReadPost = 6,
  kSilentLoadReadResult = 7,
  kSilentLoadReleaseBuffer = 8,
  kSilentLoadScanRecords = 9,
  kSilentLoadScanDone = 10,
  kSilentLoadRecordCheckWait = 11,
  kSilentLoadRecordCheckResult = 12,
  kSilentLoadFail = 13,
  kSilentLoadFinish = 14,
};

// SigninRunStep works on the distance from the answer step, so the run must stay in one piece: 7
// is 3 + 4 for the check and 6 is 2 + 4 for the load.
static_assert(kCheckCloseListener == kCheckSigninAnswer + 4 && kLoadCloseListener == kLoadSigninAnswer + 4,
              "the sign-in screen's run takes five consecutive steps");

// Asks about the active user alone; another signed-in user does not count.
bool SignedIn() { return ProfileSignInQuery(gProfileManager, uint32_t(ActiveUser())) != 0; }

void SetSignInPrompt(uint32_t value) {
  if (GameRootPart* part = GetGameRootPart()) part->words[GameRootPart::kSignInPromptWord] = value;
}

// Opening the sign-in screen: a listener for the system area and the hold bit.
void OpenSignin(SystemFlowController* c) {
  // Created before the screen is shown, so the notifications of its opening and closing cannot
  // slip past.
  c->listener = XNotifyCreateListener(XNOTIFY_SYSTEM);
  SetTitleControlFlag(md::kHoldSignin);
  // The countdown limits the tries at showing the screen, and is set anew before the tries at
  // closing the listener.
  c->countdown = md::kSigninRetryLimit;
}

// Showing the screen; a failing call is retried a bounded number of frames,
// then the flow goes on as if the screen had closed. True once it may go on.
enum class SigninShown { kShown, kWaiting, kGiveUp };
SigninShown ShowSignin(SystemFlowController* c) {
  if (XShowSigninUI(1, 1) == 0) return SigninShown::kShown;
  // Counted only after a failing call. From 3, two failures answer kWaiting with 2 and 1 left, and
  // the third reaches 0 and gives up.
  return --c->countdown > 0 ? SigninShown::kWaiting : SigninShown::kGiveUp;
}

bool UiHidden(SystemFlowController* c) {
  DWORD id = 0;
  // Starts at 1, so only a notification that really carries 0, the system UI closing, ends the
  // wait. The one sent when the UI opens is taken from the queue and answers false.
  uintptr_t param = 1;
  return XNotifyGetNext(c->listener, XN_SYS_UI, &id, &param) != 0 && param == 0;
}

// Closing the listener, retried a bounded number of frames; a listener that
// cannot be closed is let go. True once done.
bool CloseListener(SystemFlowController* c) {
  // The order matters: a missing listener is finished at once, a successful close uses up no try,
  // and only a failed close lowers the countdown.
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
    // The new box replaces the answered one, so the next step waits on its own answer and not on
    // this one.
    Box(c, 2, md::kMsgNoDeviceGoOn);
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
    // A decline is an ordinary end of the flow, told apart from success only by this 0.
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
  // kWaiting matches neither test, so the step stays and the screen is tried again on the next
  // call.
  if (shown == SigninShown::kShown) c->flowStep = hiddenStep;
  if (shown == SigninShown::kGiveUp) {
    // The failed tries have used the countdown up. Without a new limit, CloseListener would drop
    // the listener on its first failed close.
    c->countdown = md::kSigninRetryLimit;
    c->flowStep = closeStep;
  }
}

void SigninHiddenStep(SystemFlowController* c, uint32_t closeStep) {
  if (UiHidden(c)) {
    // Gives the close its full number of tries, whatever the show step had left over.
    c->countdown = md::kSigninRetryLimit;
    c->flowStep = closeStep;
  }
}

// The listener's close: on to `signedInStep` (with result 1 where
// `resultOnSignIn`) or back to `retryStep`, the prompt and hold bit cleared.
void SigninCloseStep(SystemFlowController* c, uint32_t signedInStep, uint32_t retryStep,
                     bool resultOnSignIn) {
  // The prompt and the hold flag stay set until the listener is gone, so leaving here early must
  // not clear them.
  if (!CloseListener(c)) return;
  // The screen closing does not say what the player did in it, so the sign-in state is asked
  // again.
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

// The run's steps, from `ask` on.
enum SigninRunOffset : uint32_t {
  kSigninAsk = 0,       // the "not signed in" question
  kSigninDeclined = 1,  // its answer: a decline ends, else a retry
  kSigninShow = 2,      // the sign-in screen shown
  kSigninHidden = 3,    // until it has closed
  kSigninClose = 4,     // the listener's close
};

// One step of the run; false when the step is not one of it.
bool SigninRunStep(SystemFlowController* c, const SigninRun& run) {
  // Steps before the run are turned away here, as the unsigned subtraction below would wrap round
  // for them.
  if (c->flowStep < run.ask) return false;
  // With ask at 3, step 5 gives offset 2, the show step; with ask at 2, the same offset is step 4.
  switch (c->flowStep - run.ask) {
    case kSigninAsk:
      SigninAskStep(c, run.ask + kSigninDeclined, run.ask + kSigninShow);
      return true;
    case kSigninDeclined:
      DeclineOrRetryStep(c, run.end, run.retry);
      return true;
    case kSigninShow:
      SigninShowStep(c, run.ask + kSigninHidden, run.ask + kSigninClose);
      return true;
    case kSigninHidden:
      SigninHiddenStep(c, run.ask + kSigninClose);
      return true;
    case kSigninClose:
      // The one place where the run can leave with a signed-in user.
      SigninCloseStep(c, run.signedIn, run.retry, run.resultOnSignIn);
      return true;
    default:
      return false;
  }
}

}  // namespace

// Tests the sign-in once, opens the system screen if needed, and ends with result 1 for a
// signed-in user or 0 after a decline. It posts no storage request and holds no buffer, so its
// finish step only ends the flow.
void SignInCheckFlow(SystemFlowController* c) {
  switch (c->flowStep) {
    case kCheckStart:
      c->flowStep = kCheckSignedIn;
      break;
    case kCheckSignedIn:
      if (SignedIn()) {
        c->result = 1;
        c->flowStep = kCheckFinish;
      } else {
        // The first time round the screen opens without a question. Later rounds come through
        // kCheckAgain, which asks first.
        OpenSignin(c);
        c->flowStep = kCheckShowSignin;
      }
      break;
    case kCheckAgain:
      if (SignedIn()) {
        c->result = 1;
        c->flowStep = kCheckFinish;
      } else {
        Box(c, 2, md::kMsgNotSignedInGoOn);
        c->flowStep = kCheckSigninAnswer;
      }
      break;
    case kCheckFinish:
      EndFlow(c);
      break;
    default:
      // Signing in ends the flow with result 1 set by the run itself; closing the screen without
      // signing in goes back to kCheckAgain and its question.
      SigninRunStep(c, {kCheckSigninAnswer, kCheckFinish, kCheckAgain, kCheckFinish, true});
      break;
  }
}

namespace {

// The next user from `from` (exclusive) whose console sign-in state is not
// 0; -1 when none.
int32_t NextSignedInUser(int32_t from) {
  // With users 0 and 2 signed in, -1 gives 0, 0 gives 2, and 2 gives -1, so passing back the last
  // answer walks through them all.
  for (int32_t u = from + 1; u < int32_t(XUSER_MAX_COUNT); ++u) {
    if (XamUserGetSigninState(DWORD(u)) != 0) return u;
  }
  return -1;
}

void StartProfileRead(SystemFlowController* c, int32_t user) {
  // Remembered because the results are filed under this index and the search for the next user
  // continues from it.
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
  // Any value but 0 turns this flag on, while the second value below must be exactly 1.
  const uint8_t flag = reader->Value(0) != 0 ? 1 : 0;
  // The bound protects both four-entry flag arrays.
  if (u < 4) c->userFlags[u] = flag;
  if (statics != nullptr && u < 4) statics[RecordStaticsLayout::kUserFlagBytes + u] = flag;
  // There is one userFlag for all users, so after several reads the last user read without failure
  // decides it.
  c->userFlag = reader->Value(1) == 1 ? 1 : 0;
  if (statics != nullptr) statics[RecordStaticsLayout::kUserOptionByte] = c->userFlag;
  if (int32_t(u) == ActiveUser() && statics != nullptr) {
    const int32_t third = reader->Value(2);
    // Values 0 to 2 pick their own table entry; anything else, such as -1 or 3, falls back to
    // entry 0. Only the active user's read gets this far.
    statics[RecordStaticsLayout::kProfileOptionByte] =
        (third >= 0 && third < 3) ? md::kProfileOptionByThird[third] : md::kProfileOptionByThird[0];
  }
}

void DeleteReader(SystemFlowController* c) {
  if (c->profileSettings != nullptr) DeleteHeapObject(c->profileSettings, 1);
  // Cleared so that later steps can tell there is no reader.
  c->profileSettings = nullptr;
}

// LoadFlow sets it to 1 before preparing a new save and back to 0 when the creation fails.
void SetNewDataByte(uint8_t value) {
  if (uint8_t* statics = GetRecordStoreStatics()) statics[RecordStaticsLayout::kNewDataByte] = value;
}

void MarkLoaded() {
  if (GameRoot* root = GetGameRoot()) {
    root->head.words[RootHeadWord::kLoadedData] = 1;
    root->head.words[RootHeadWord::kLoadedConfirmed] = 1;
  }
}

// The profile reads' end (kLoadProfileWait): on to loading or the device
// selector.
void AfterProfiles(SystemFlowController* c) {
  // All reads are over, and their values already sit in the controller and the statics, so the
  // reader can go.
  DeleteReader(c);
  c->flowStep =
      (c->flowCode == md::kFlowAutoLoad && ManagerDevice() != 0) ? kLoadReadNotice : kLoadChooseDevice;
}

// The load's read result: the read image is checked and applied, or the
// failure boxed.
void LoadResultStep(SystemFlowController* c) {
  if (IsSystemFlowOpDone(c) == 0) return;
  const uint32_t r = StorageResult();
  if (r == 9) {
    // The outcome sorts the image: 0 is applied, 1 and 2 are treated as damaged, and 3 offers a
    // repair.
    const uint32_t valid = c->ValidateLoadedData(1);
    if (valid == 0) {
      if (uint8_t* statics = GetRecordStoreStatics()) {
        // Puts the flags gathered from the profiles into the statics before the image is applied;
        // the single option byte follows after it, so the profile's value is the one that stands.
        for (int32_t u = 0; u < 4; ++u) statics[RecordStaticsLayout::kUserFlagBytes + u] = c->userFlags[u];
      }
      c->ApplyLoadedData();
      if (uint8_t* statics = GetRecordStoreStatics())
        statics[RecordStaticsLayout::kUserOptionByte] = c->userFlag;
      Box(c, 1, md::kMsgGameLoaded);
      c->flowStep = kLoadLoadedBox;
    } else if (valid == 1 || valid == 2) {
      // Storage is told of the refusal before the player is asked whether to create a new save.
      StorageRefuseLoadedData(gStorageManager);
      Box(c, 2, md::kMsgSaveDamagedCreateQuestion);
      c->flowStep = kLoadDamagedAnswer;
    } else if (valid == 3) {
      Box(c, 2, md::kMsgSaveMismatchRepairQuestion);
      // Marks that a repair decision is open; kLoadRepairAnswer acts only while this is 3 and then
      // clears it.
      c->loadOutcome = 3;
      c->flowStep = kLoadRepairAnswer;
    }
  } else if (r == 11) {
    EngineLog().warn(LOGLINE_SAVE_REFUSED_DAMAGED " (result {})", r);
    StorageRefuseLoadedData(gStorageManager);
    Box(c, 2, md::kMsgSaveDamagedCreateQuestion);
    c->flowStep = kLoadDamagedAnswer;
  } else if (r == 12) {
    Box(c, 2, md::kMsgNoSaveCreateQuestion);
    c->flowStep = kLoadCreateAnswer;
  } else if (r == 13) {
    Box(c, 1, md::kMsgDeviceRemovedWhileLoading);
    // The flow itself goes on to the device selector; this field keeps the fact that the device
    // went away.
    c->deviceLost = 1;
    c->flowStep = kLoadReadFailedBox;
  } else {
    Box(c, 1, md::kMsgLoadFailedBackupNext);
    c->flowStep = kLoadReadFailedBox;
  }
}

}  // namespace

// Runs the load one step per call, from the sign-in through the profile reads and the device
// choice to the read. A missing or damaged save can branch into creating a new one. Apart from the
// sign-in run, handled in the default case, each step is listed here, and every ending passes
// through kLoadFinish, which releases the buffer.
void LoadFlow(SystemFlowController* c) {
  switch (c->flowStep) {
    case kLoadStart:
      AllocateFlowBuffer(c, c->bufferHeap);
      // Without a buffer nothing can be read: the flow ends with result 0.
      if (BufferMissing(c, kLoadFinish)) break;
      c->flowStep = kLoadSignedIn;
      break;
    case kLoadSignedIn:
      if (SignedIn()) {
        c->flowStep = kLoadReadProfiles;
      } else if (c->flowCode == md::kFlowAutoLoad) {
        // The automatic load asks nothing: it raises the prompt and stays on this step, testing
        // the sign-in again on every call until a user is there.
        SetSignInPrompt(1);
      } else {
        Box(c, 2, md::kMsgNotSignedInGoOn);
        c->flowStep = kLoadSigninAnswer;
      }
      break;
    case kLoadReadProfiles: {
      const int32_t user = NextSignedInUser(-1);
      if (user < 0) {
        // No profile can be read, so the reader is not even created.
        c->flowStep = kLoadChooseDevice;
        break;
      }
      {
        // The inner braces end onHeap's life as soon as the reader is built, so it covers this one
        // allocation.
        ScopedThreadHeap onHeap{uint32_t(c->bufferHeap)};
        c->profileSettings = NewHeapObject<ProfileSettingsReader>(c->bufferHeap);
      }
      // Starting values for users whose read fails or who are not signed in: TakeProfileResults
      // overwrites them only after a good read.
      for (uint8_t& f : c->userFlags) f = 1;
      c->userFlag = 0;
      // No reader counts as a read that failed: the bytes stay as they are.
      if (c->profileSettings == nullptr) {
        AfterProfiles(c);
        break;
      }
      StartProfileRead(c, user);
      c->flowStep = kLoadProfileWait;
      break;
    }
    case kLoadProfileWait: {
      // 0 means the read is still running, and the step is entered again.
      if (c->profileSettings->PollProfileSettings() == 0) break;
      TakeProfileResults(c);
      const int32_t next = NextSignedInUser(int32_t(c->userIndex));
      if (next >= 0) {
        // The same reader is used for the next user and the step does not change, so the reads run
        // one after another.
        StartProfileRead(c, next);
      } else {
        AfterProfiles(c);
      }
      break;
    }
    case kLoadChooseDevice:
      // Any device may be picked for loading, so no free space is demanded.
      StorageSetRequiredBytes(gStorageManager, 0);
      if (Post(kStorageSelectDevice)) c->flowStep = kLoadDeviceChosen;
      break;
    case kLoadDeviceChosen:
      if (!StorageIdle()) break;
      // Only a device really chosen goes on to the read; every other ending asks whether to go on
      // without one.
      c->flowStep = StorageResult() == StorageDeviceChosen ? kLoadReadNotice : kLoadNoDeviceBox;
      break;
    case kLoadNoDeviceBox:
      Box(c, 2, md::kMsgNoDeviceGoOn);
      c->flowStep = kLoadNoDeviceAnswer;
      break;
    case kLoadNoDeviceAnswer:
      DeclineOrRetryStep(c, kLoadFinish, kLoadChooseDevice);
      break;
    case kLoadReadNotice:
      Notice(c, md::kMsgLoadingGame);
      c->flowStep = kLoadReadPost;
      break;
    case kLoadReadPost:
      // Holds the read back while the hub is still in transition with the loading notice.
      if (HubBusy(c)) break;
      // The buffer stays with the controller until the read has settled and LoadResultStep has
      // checked its contents.
      StorageSetReadBuffer(gStorageManager, c->buffer, c->LoadSize());
      PostHeld(c, kStorageLoadMain, md::kCountdownShort, kLoadReadHeld);
      break;
    case kLoadReadHeld:
      if (HeldSettled(c)) c->flowStep = kLoadReadResult;
      break;
    case kLoadReadResult:
      LoadResultStep(c);
      break;
    case kLoadLoadedBox:
    case kLoadCreatedBox:
      if (IsSystemFlowOpDone(c) == 0) break;
      // A save just created counts as loaded too, so both boxes end with the same result and root
      // marks.
      c->result = 1;
      MarkLoaded();
      c->flowStep = kLoadFinish;
      break;
    case kLoadReadFailedBox:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->flowStep = kLoadChooseDevice;
      break;
    case kLoadDamagedAnswer:
      if (IsSystemFlowOpDone(c) == 0) break;
      // Yes goes straight to the creation; the space check belongs to the path where no save was
      // found.
      c->flowStep = IsFirstChoice(c) ? kLoadCreateNotice : kLoadChooseDevice;
      break;
    case kLoadRepairAnswer:
      // Both conditions are needed: the box must be answered and the repair decision still open.
      if (IsSystemFlowOpDone(c) == 0 || c->loadOutcome != 3) break;
      if (IsFirstChoice(c)) {
        RepairLoadedData(c);
        c->result = 1;
        c->flowStep = kLoadFinish;
      } else {
        Box(c, 0, md::kMsgSaveNotLoadedNothingSaved);
        c->flowStep = kLoadNotRepairedBox;
      }
      // Cleared for either answer, so the outcome cannot be acted on twice.
      c->loadOutcome = 0;
      break;
    case kLoadNotRepairedBox:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->result = 0;
      c->flowStep = kLoadFinish;
      break;
    case kLoadCreateAnswer:
      if (IsSystemFlowOpDone(c) == 0) break;
      if (IsFirstChoice(c)) {
        c->flowStep = kLoadCreateSpaceCheck;
      } else {
        // Declining a new save leads to a second question, which ends the flow or returns to the
        // device selector.
        Box(c, 2, md::kMsgNoDeviceGoOn);
        c->flowStep = kLoadNoCreateAnswer;
      }
      break;
    case kLoadCreateSpaceCheck:
      if (IsSystemFlowOpDone(c) == 0) break;
      // An exact fit passes, as it does in the save flow's space test.
      if (CalcContentSize(gStorageManager, c->SaveSize()) <= StorageGetDeviceFreeBytes(gStorageManager)) {
        c->flowStep = kLoadCreateNotice;
      } else {
        Box(c, 1, md::kMsgNoFreeSpace);
        c->flowStep = kLoadCreateFailedBox;
      }
      break;
    case kLoadCreateNotice:
      Notice(c, md::kMsgCreatingSave);
      c->flowStep = kLoadCreatePost;
      break;
    case kLoadCreatePost:
      if (HubBusy(c)) break;
      // Set before PrepareData and kept through the write. A refused post runs this whole step
      // again, so the buffer is released and prepared anew each time.
      SetNewDataByte(1);
      ReleaseFlowBuffer(c);
      // The new save's buffer comes from the heap LastHeapIndex names, not from bufferHeap as the
      // read buffer did.
      AllocateFlowBuffer(c, int32_t(LastHeapIndex()));
      // Checked by hand instead of with BufferMissing, because the new-data byte must also be put
      // back.
      if (c->buffer == nullptr) {
        SetNewDataByte(0);
        c->result = 0;
        c->flowStep = kLoadFinish;
        break;
      }
      c->PrepareData();
      StorageSetWriteBuffer(gStorageManager, c->buffer, c->SaveSize());
      PostHeld(c, kStorageSaveMain, md::kCountdownLong, kLoadCreateHeld);
      break;
    case kLoadCreateHeld:
      if (!HeldSettled(c)) break;
      // The write has settled, so the data is no longer needed and goes before the result is
      // shown.
      ReleaseFlowBuffer(c);
      c->flowStep = kLoadCreateResult;
      break;
    case kLoadCreateResult:
      if (IsSystemFlowOpDone(c) == 0) break;
      // Removed, full and unusable devices differ in their message but share one step, which
      // resets the new-data byte.
      BoxWriteOutcome(c, md::kMsgSaveCreated, kLoadCreatedBox, kLoadCreateFailedBox, kLoadCreateFailedBox,
                      kLoadCreateFailedBox);
      break;
    case kLoadCreateFailedBox:
      if (IsSystemFlowOpDone(c) == 0) break;
      SetNewDataByte(0);
      c->flowStep = kLoadChooseDevice;
      break;
    case kLoadNoCreateAnswer:
      DeclineOrRetryStep(c, kLoadFinish, kLoadChooseDevice);
      break;
    case kLoadFinish:
      // The common end for success, decline and failure; c->result has been set by the step that
      // led here.
      ReleaseFlowBuffer(c);
      EndFlow(c);
      break;
    default:
      // After signing in, the load goes on with the profiles and sets no result yet. Closing the
      // screen unsigned returns to kLoadSignedIn, which tests again.
      SigninRunStep(c, {kLoadSigninAnswer, kLoadFinish, kLoadSignedIn, kLoadReadProfiles, false});
      break;
  }
}

namespace {

bool HeldByHub(const SystemFlowController* c) { return HubBusy(c); }

// The load with questions' read result: the image read is checked and
// applied, or the
// failure reported; answers the next step.
uint32_t TakeLoadResult(SystemFlowController* c) {
  switch (StorageResult()) {
    case StorageReadDone:
      // Checking and applying happen in this one call, so by the time the box appears the data is
      // either in place or refused.
      switch (ApplySaveImage(c, 1)) {
        case kSaveImageApplied:
          // Follows only a fully applied image; the inconsistent one is dealt with after its box
          // is closed.
          ApplyStoredOptions(c);
          Box(c, 1, md::kMsgGameLoaded);
          return kAskedLoadLoadedBox;
        case kSaveImageInconsistent:
          Box(c, 0, md::kMsgSaveMismatch);
          // Unlike LoadFlow, no repair question follows: the box leads to
          // kAskedLoadInconsistentBox, which applies the data.
          c->loadOutcome = 3;
          return kAskedLoadInconsistentBox;
        default:
          Box(c, 1, md::kMsgSaveDamaged);
          return kAskedLoadFailedBox;
      }
    case StorageCorrupt:
      Box(c, 1, md::kMsgSaveDamaged);
      return kAskedLoadFailedBox;
    case StorageNotFound:
      Box(c, 1, md::kMsgNoSaveOnDevice);
      return kAskedLoadFailedBox;
    case StorageReadDeviceGone:
      Box(c, 1, md::kMsgDeviceRemovedWhileLoading);
      c->deviceLost = 1;
      return kAskedLoadFailedBox;
    default:  // 10 and any other ending
      Box(c, 1, md::kMsgLoadFailedBackupNext);
      return kAskedLoadFailedBox;
  }
}

void SetRootWord(int32_t word, uint32_t value) {
  // Without a game root the value is dropped silently.
  if (GameRoot* root = GetGameRoot()) root->head.words[word] = value;
}

}  // namespace

// Takes a device first and only then asks whether to load from it. It tests no sign-in and reads
// no profile. A failed read goes back to the device selector after its box, so the loop ends by
// loading, by declining the question or by leaving the selector without a device.
void LoadFlowMachine(SystemFlowController* c) {
  switch (c->flowStep) {
    case kAskedLoadStart:
      AllocateFlowBuffer(c, c->bufferHeap);
      // Without a buffer nothing can be read: the flow ends with result 0.
      if (BufferMissing(c, kAskedLoadFinish)) break;
      c->flowStep = kAskedLoadChooseDevice;
      break;
    case kAskedLoadChooseDevice:
      StorageSetRequiredBytes(gStorageManager, 0);
      if (Post(kStorageSelectDevice)) c->flowStep = kAskedLoadDeviceChosen;
      break;
    case kAskedLoadDeviceChosen:
      if (!StorageIdle()) break;
      if (StorageResult() == StorageDeviceChosen) {
        c->flowStep = kAskedLoadAsk;
      } else {
        // Leaving the selector without a device ends the flow at once, with no further question.
        c->result = 0;
        c->flowStep = kAskedLoadFinish;
      }
      break;
    case kAskedLoadAsk:
      Box(c, 2, md::kMsgLoadSaveQuestion);
      c->flowStep = kAskedLoadAnswer;
      break;
    case kAskedLoadAnswer:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->flowStep = IsFirstChoice(c) ? kAskedLoadNotice : kAskedLoadFinish;
      break;
    case kAskedLoadNotice:
      // Shown directly as a message box, so the choice Notice makes between owner and hub does not
      // apply here.
      ShowSystemMessageBox(c, md::kNoticeKind, md::kMsgLoadingGame, nullptr, 0);
      c->flowStep = kAskedLoadReadPost;
      break;
    case kAskedLoadReadPost:
      if (HeldByHub(c)) break;
      // The size given to storage is the whole save image's length, which is what ApplySaveImage
      // then works on.
      StorageSetReadBuffer(gStorageManager, c->buffer, SaveImageLength());
      PostHeld(c, kStorageLoadMain, md::kCountdownShort, kAskedLoadReadHeld);
      break;
    case kAskedLoadReadHeld:
      if (HeldSettled(c)) c->flowStep = kAskedLoadReadResult;
      break;
    case kAskedLoadReadResult:
      if (IsSystemFlowOpDone(c) == 0) break;
      // TakeLoadResult puts up the box and names the step that waits for it to close.
      c->flowStep = TakeLoadResult(c);
      break;
    case kAskedLoadLoadedBox:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->result = 1;
      // Marks the data as loaded without setting kLoadedConfirmed, which MarkLoaded sets as well.
      SetRootWord(RootHeadWord::kLoadedData, 1);
      c->flowStep = kAskedLoadFinish;
      break;
    case kAskedLoadFailedBox:
      if (IsSystemFlowOpDone(c) == 0) break;
      c->flowStep = kAskedLoadChooseDevice;
      break;
    case kAskedLoadInconsistentBox:
      if (IsSystemFlowOpDone(c) == 0) break;
      // Runs after the player has closed the mismatch box, and the flow still counts as a
      // successful load.
      c->ApplyAfterFailedCheck();
      c->result = 1;
      c->flowStep = kAskedLoadFinish;
      break;
    case kAskedLoadFinish:
      ReleaseFlowBuffer(c);
      EndFlow(c);
      break;
    default:
      break;
  }
}

// Loads without putting up a box or notice of its own: any doubt sends it to kSilentLoadFail,
// which takes back the active user. It first finds the one signed-in user, then reads the profile,
// the save and the records in that order. The words that mark the data as loaded are written at
// the very end, once every check has passed.
void SigninLoadFlowMachine(SystemFlowController* c) {
  switch (c->flowStep) {
    case kSilentLoadStart:
      AllocateFlowBuffer(c, c->bufferHeap);
      // No buffer: the silent load fails as any of its steps does.
      c->flowStep = c->buffer != nullptr ? kSilentLoadFindUser : kSilentLoadFail;
      break;
    case kSilentLoadFindUser: {
      int32_t count = 0;
      int32_t last = -1;
      // Goes through all four users to count them. If only user 2 is signed in, count is 1 and
      // last is 2; with users 1 and 3, count is 2 and the load fails, as it cannot tell whose save
      // to take.
      for (uint32_t u = 0; u < 4; ++u) {
        if (ProfileSignInQuery(gProfileManager, u) != 0) {
          ++count;
          last = int32_t(u);
        }
      }
      if (count != 1) {
        c->flowStep = kSilentLoadFail;
        break;
      }
      // Must come before the next step, which reads the user back through ActiveUser.
      SetRootWord(RootHeadWord::kActiveUser, uint32_t(last));
      c->flowStep = kSilentLoadReadProfile;
      break;
    }
    case kSilentLoadReadProfile: {
      const int32_t user = ActiveUser();
      c->userIndex = uint32_t(user);
      // The profile manager's answer is confirmed against the console's own state before a read is
      // started for this user.
      if (XamUserGetSigninState(DWORD(user)) == 0) {
        c->flowStep = kSilentLoadFail;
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
      // Moves on even without a reader; the wait step lets a missing one pass.
      c->flowStep = kSilentLoadProfileWait;
      break;
    }
    case kSilentLoadProfileWait:
      // The null test comes first, so without a reader the step neither waits nor polls, and the
      // starting flags stay.
      if (c->profileSettings != nullptr && c->profileSettings->PollProfileSettings() == 0) break;
      TakeProfileResults(c);
      DeleteReader(c);
      c->flowStep = kSilentLoadChooseDevice;
      break;
    case kSilentLoadChooseDevice:
      StorageSetRequiredBytes(gStorageManager, 0);
      // Uses the automatic selection request rather than the selector the other loads open.
      if (Post(kStorageAutoSelectMain)) c->flowStep = kSilentLoadDeviceChosen;
      break;
    case kSilentLoadDeviceChosen:
      if (!StorageIdle()) break;
      c->flowStep = StorageResult() == StorageDeviceChosen ? kSilentLoadReadPost : kSilentLoadFail;
      break;
    case kSilentLoadReadPost:
      StorageSetReadBuffer(gStorageManager, c->buffer, SaveImageLength());
      if (Post(kStorageLoadMain)) {
        // Set by hand because there is no notice to keep up, so PostHeld and its countdown are not
        // used; the next step clears it.
        SetTitleControlFlag(md::kHoldStorage);
        c->flowStep = kSilentLoadReadResult;
      }
      break;
    case kSilentLoadReadResult: {
      if (!StorageIdle()) break;
      // Cleared before the result is judged, so the failing path does not leave the hold behind.
      ClearTitleControlFlag(md::kHoldStorage);
      // The image is applied only if the read finished; any other result skips ApplySaveImage
      // altogether.
      if (StorageResult() != StorageReadDone || ApplySaveImage(c, 1) != kSaveImageApplied) {
        c->flowStep = kSilentLoadFail;
        break;
      }
      if (uint8_t* statics = GetRecordStoreStatics()) {
        for (int32_t i = 0; i < 4; ++i) statics[RecordStaticsLayout::kUserFlagBytes + i] = c->userFlags[i];
        ApplyStoredOptions(c);
        // Written after the stored options, so the value taken from the profile is the one that
        // remains.
        statics[RecordStaticsLayout::kUserOptionByte] = c->userFlag;
      }
      c->flowStep = kSilentLoadReleaseBuffer;
      break;
    }
    case kSilentLoadReleaseBuffer:
      // The save image is already applied, and its buffer makes way for the record buffer
      // allocated after the scan.
      ReleaseFlowBuffer(c);
      c->flowStep = kSilentLoadScanRecords;
      break;
    case kSilentLoadScanRecords:
      StorageSetSlotTable(gStorageManager, &c->contentList);
      if (Post(kStorageScanGroupD)) c->flowStep = kSilentLoadScanDone;
      break;
    case kSilentLoadScanDone:
      if (!StorageIdle()) break;
      if (CheckStorageResult(c) == 0) {
        c->flowStep = kSilentLoadFail;
        break;
      }
      AllocateRecordBuffer(c, c->bufferHeap);
      if (c->buffer == nullptr) {
        c->flowStep = kSilentLoadFail;
        break;
      }
      StorageSetReadBuffer(gStorageManager, c->buffer, RecordImageLength());
      // Empty marks for this check; storage gets the member's address, so it must not be reset
      // again until the check is over.
      c->storageBlock = SlotCheckMarks{};
      StorageSetSlotMarks(gStorageManager, &c->storageBlock);
      if (Post(kStorageCheckGroupD)) c->flowStep = kSilentLoadRecordCheckWait;
      break;
    case kSilentLoadRecordCheckWait:
      if (!StorageIdle()) break;
      // Storage is idle, so nothing reads into the record buffer any more; the marks outlive it
      // for the result step.
      ReleaseFlowBuffer(c);
      c->flowStep = kSilentLoadRecordCheckResult;
      break;
    case kSilentLoadRecordCheckResult:
      if (!StorageIdle()) break;
      // A dropped record fails the load here, where the save flows would ask the player. The order
      // matters too: records are compared only after a good storage result.
      if (CheckStorageResult(c) == 0 || DiscardStalePlayerRecords(c) != 0) {
        c->flowStep = kSilentLoadFail;
        break;
      }
      c->result = 1;
      // These root words are written together, only after both the save and the records have
      // passed.
      SetRootWord(RootHeadWord::kLoadedUser, uint32_t(ActiveUser()));
      SetRootWord(RootHeadWord::kAutoLoad, 1);
      SetRootWord(RootHeadWord::kLoadedData, 1);
      c->flowStep = kSilentLoadFinish;
      break;
    case kSilentLoadFail:
      // Takes back the user set by kSilentLoadFindUser, so a failed silent load leaves nobody
      // active.
      SetRootWord(RootHeadWord::kActiveUser, 0xFFFFFFFFu);
      c->result = 0;
      c->flowStep = kSilentLoadFinish;
      break;
    case kSilentLoadFinish:
      // Success and failure meet here, so a buffer still held when a step failed is released as
      // well.
      ReleaseFlowBuffer(c);
      EndFlow(c);
      break;
    default:
      break;
  }
}
