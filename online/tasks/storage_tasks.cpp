/*
 * Lists, looks up and downloads files in the platform's online storage through three tasks on one
 * base. Each task first has BuildServerPath turn its parameters into a server path, then issues
 * its request, polls it and ends at step 6, where Process returns 1. The base holds the path, the
 * request and the shared ways to fail, wait and finish, while the tasks differ in the storage
 * kinds they accept and in how they treat a cancel. GetResults is for the time after the request
 * has ended, as it reads what the request left in the task.
 */
#include "online/tasks/storage_tasks.h"

#include <cstring>
#include <string>

#include "base/blob.h"
#include "base/utf8.h"
#include "online/online_data.h"
#include "online/requests/plain_task_records.h"
#include "online/requests/task_records.h"
#include "online/root/online_alloc.h"
#include "online/session_services.h"
#include "online/tasks/text_verify_task.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xprofile.h"
#include "runtime/xapi/xstorage.h"

namespace {

// Step 0 builds the path and is repeated until the session services are ready; steps 1 and 2 only
// pass a turn before the request is issued at 3.
constexpr uint32_t kStorageStepPath = 0;
constexpr uint32_t kStorageStepIssue = 3;
constexpr uint32_t kStorageStepWait = 4;
constexpr uint32_t kStorageStepWaited = 5;
constexpr uint32_t kStorageStepDone = 6;
constexpr uint32_t kStorageMaxNameUnits = 255;  // with the terminator
constexpr uint32_t kStoragePathUnits = 255;

// Big-endian UTF-16 units as UTF-8; false for an unpaired surrogate or no text.
bool StoragePathUtf8(const uint8_t* p, uint32_t units, std::string* out) {
  for (uint32_t i = 0; i < units; ++i) {
    uint32_t c = LoadBE16(p + 2 * i);
    // A low surrogate here has no high one before it, as the pair case below skips its second
    // unit.
    if (c >= 0xDC00 && c < 0xE000) return false;
    if (c >= 0xD800 && c < 0xDC00) {
      // A high surrogate in the last unit gets 0 as its partner and is refused, without reading
      // past the end.
      const uint32_t low = i + 1 < units ? LoadBE16(p + 2 * (i + 1)) : 0;
      if (low < 0xDC00 || low >= 0xE000) return false;
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      ++i;
    }
    // A terminator ends the text even when the count goes further.
    if (c == 0) break;
    AppendUtf8(*out, c);
  }
  return !out->empty();
}

// The units stay in the byte order the platform wrote them in, so the path can go back to it
// unconverted.
const char16_t* PathOf(const uint8_t* serverPath) { return reinterpret_cast<const char16_t*>(serverPath); }

}  // namespace

StorageTaskBase::StorageTaskBase(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {}

// For errors the platform returned: the translated result is kept along with the raw code. EndWith
// is for the task's own results, which have no such code.
void StorageTaskBase::Fail(uint32_t hr) {
  SetResult(TranslateError(hr), hr);
  SetStep(kStorageStepDone);
}

void StorageTaskBase::EndWith(uint32_t result) {
  SetResult(result, 0);
  SetStep(kStorageStepDone);
}

// Takes the code of an issued request. The timer starts once the request is accepted, so time
// spent on the path does not count towards the time-out.
uint32_t StorageTaskBase::Issued(uint32_t hr) {
  if (hr != 0 && hr != ERROR_IO_PENDING) return Fail(hr), 0;
  StartTimer();
  SetStep(kStorageStepWait);
  return 0;
}

uint32_t StorageTaskBase::Completed() {
  // The field stays at the pending code until the platform is done, so this is a poll, and the
  // step is kept for the next call.
  if (request.Internal == ERROR_IO_PENDING) return 0;
  DWORD transferred = 0;
  const uint32_t r = XGetOverlappedResult(&request, &transferred, FALSE);
  if (r != 0) return Fail(r), 0;
  SetStep(kStorageStepWaited);
  return 0;
}

// Writes the server path for a storage kind (0 title, 1 clip, 2 user) and moves to step 1,
// returning 1. A refused name, a user who is not signed in or a platform error ends the task with
// a result instead.
uint32_t StorageTaskBase::BuildServerPath(uint32_t storageKind, uint8_t userIndex, const char* name,
                                          bool nameRequired, bool allowPattern, uint64_t ownerId,
                                          const uint32_t* key) {
  SessionServices* manager = GetSessionServices();
  if (manager == nullptr) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  // Not ready yet: neither result nor step changes, so the next Process call tries again.
  if (manager->readyWord == 0) return 0;
  // The name as UTF-16 units with its terminator, at most 255.
  std::u16string wide;
  const bool named = name != nullptr && *name != 0;
  uint32_t failure = 0;
  if (named) {
    std::vector<uint16_t> units;
    // A name may have 254 units, which makes 255 with the terminator; 255 units are refused.
    if (!TextVerifyUtf16(name, &units) || units.size() + 1 > kStorageMaxNameUnits)
      failure = kTaskResultBadParams;
    wide.assign(units.begin(), units.end());
  } else if (allowPattern) {
    // Without a name, a listing asks for every file.
    wide = u"*";
  }
  if (failure == 0 && nameRequired && !named) failure = kTaskResultBadParams;
  if (failure != 0) {
    EndWith(failure);
    return 0;
  }
  // The storage calls need an online user, so a local sign-in is not enough.
  if (XUserGetSigninState(userIndex) != eXUserSigninState_SignedInToLive) {
    EndWith(0x80003);
    return 0;
  }
  std::memset(serverPath, 0, sizeof serverPath);
  DWORD units = kStoragePathUnits;
  auto* out = reinterpret_cast<WCHAR*>(serverPath);
  uint32_t r = 0;
  if (storageKind == 1) {
    // A clip is found by its owner and a 4-byte key and has no name; a missing key counts as 0.
    const uint32_t copy = key != nullptr ? *key : 0;
    r = XStorageBuildServerPathByXuid(ownerId, XSTORAGE_FACILITY_GAME_CLIP, &copy, 4, nullptr, out, &units);
  } else if (ownerId != 0) {
    // An owner takes precedence over the kind: any nonzero id selects that user's storage. Callers
    // that want title storage must pass 0.
    r = XStorageBuildServerPathByXuid(ownerId, XSTORAGE_FACILITY_PER_USER_TITLE, nullptr, 0, wide.c_str(),
                                      out, &units);
  } else {
    const auto facility = storageKind == 0 ? XSTORAGE_FACILITY_PER_TITLE : XSTORAGE_FACILITY_PER_USER_TITLE;
    r = XStorageBuildServerPath(userIndex, facility, nullptr, 0, wide.c_str(), out, &units);
  }
  if (r != 0) {
    Fail(r);
    return 0;
  }
  SetStep(1);
  return 1;
}

// While a cancel is still under way, neither Ended nor None applies; the step then stays and the
// next call looks again.
uint32_t StorageTaskBase::WaitForRequest(TaskWorkItem* cancelWorker, bool cancelShortens) {
  const CancelState cancel = CancelOnTimeOut(this, cancelWorker, &request, cancelShortens);
  if (cancel == CancelState::Ended) SetStep(kStorageStepDone);
  return cancel == CancelState::None ? Completed() : 0;
}

// The common tail of the tasks' Process: wait at 4, pass on at 5, report the end at 6.
uint32_t StorageTaskBase::RequestEndSteps(TaskWorkItem* cancelWorker, bool cancelShortens) {
  switch (GetStep()) {
    case kStorageStepWait:
      return WaitForRequest(cancelWorker, cancelShortens);
    case kStorageStepWaited:
      SetStep(kStorageStepDone);
      return 0;
    case kStorageStepDone:
      return 1;
    default:
      return 0;
  }
}

// ----- kind 42 -----

StorageEnumerateTask::StorageEnumerateTask(TaskMessage* params) : StorageTaskBase(params) {}

StorageEnumerateTask::~StorageEnumerateTask() {
  // The worker must be stopped before the buffer goes, since it handles the request that fills
  // that buffer.
  StopTaskWorkItem(&cancelWorker);
  if (results != nullptr) OnlineFreeAlt(results);
  results = nullptr;
}

uint32_t StorageEnumerateTask::Validate() {
  if (dynamic_cast<const StorageEnumerateMessage*>(GetParams()) == nullptr ||
      ParamsKind() != kStorageEnumerateTaskKind) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  return 1;
}

uint32_t StorageEnumerateTask::Start() {
  SetStep(kStorageStepPath);
  return 1;
}

uint32_t StorageEnumerateTask::Process() {
  const auto* params = static_cast<const StorageEnumerateMessage*>(GetParams());
  switch (GetStep()) {
    case kStorageStepPath:
      if (IsCancelled()) {
        EndWith(kTaskResultCancelled);
      } else if (params->word != 0) {
        // This task lists title storage alone and refuses the other kinds.
        EndWith(kTaskResultNotCreated);
      } else {
        BuildServerPath(0, params->flag, params->text.data, false, true, 0, nullptr);
      }
      return 0;
    case 1:
    case 2:
      SetStep(GetStep() + 1);
      return 0;
    case kStorageStepIssue: {
      // Set first so that each early return below ends the task; Issued moves it to the wait step
      // when the request is accepted.
      SetStep(kStorageStepDone);
      if (IsCancelled()) return SetResult(kTaskResultCancelled, 0), 0;
      // The limit keeps the count times the room per entry, plus 12, within 32 bits, so the size
      // below cannot wrap to a small buffer. A count of zero is refused too.
      if (params->extraB == 0 || params->extraB > (0xFFFFFFFFu - 12) / kStorageEnumRoomPerEntry)
        return SetResult(kTaskResultBadParams, 0), 0;
      resultsSize = params->extraB * kStorageEnumRoomPerEntry + kStorageEnumHeaderBytes;
      SetOnlineAllocTag(2);
      results = static_cast<uint8_t*>(OnlineAllocFlags(resultsSize, 16));
      SetOnlineAllocTag(0);
      if (results == nullptr) {
        resultsSize = 0;
        return SetResult(kTaskResultNoMemory, 0), 0;
      }
      // A buffer the platform left untouched then reads as zero entries.
      std::memset(results, 0, resultsSize);
      request = OVERLAPPED{};
      const uint32_t r = XStorageEnumerate(params->flag, PathOf(serverPath), params->extraA, params->extraB,
                                           resultsSize, results, &request);
      return Issued(r);
    }
    default:
      return RequestEndSteps(&cancelWorker, true);
  }
}

// Turns the platform's results block into reply entries. The header gives the total, the count and
// the offset of the first entry. Without a buffer the reply stays as it was and the call still
// succeeds.
uint32_t StorageEnumerateTask::GetResults(void* out) {
  auto* reply = ReplyOfKind<StorageEnumerateReply>(out, kStorageEnumerateTaskKind);
  if (reply == nullptr) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  if (results == nullptr || resultsSize < kStorageEnumHeaderBytes) return 1;
  reply->total = LoadBE32(results);
  const uint32_t count = LoadBE32(results + 4);
  const uint32_t first = LoadBE32(results + 8);
  // The entries and every path stay within the buffer.
  if (first > resultsSize || uint64_t(count) * kStorageEnumEntryBytes > resultsSize - first) {
    SetResult(kStorageResultEntryRefused, 0);
    return 0;
  }
  for (uint32_t i = 0; i < count; ++i) {
    // The entry's fields lie at odd offsets, so they are read byte by byte rather than through a
    // struct.
    const uint8_t* e = results + first + size_t(i) * kStorageEnumEntryBytes;
    const uint32_t type = LoadBE32(e + 25);
    const uint32_t units = LoadBE16(e + 55);
    const uint32_t at = LoadBE32(e + 57);
    std::string path;
    // The path's offset counts from the start of the buffer. In a buffer of 1000 bytes, a path of
    // 10 units at 990 needs 20 bytes where 10 are left, and is refused.
    if (type < 1 || type > 3 || units == 0 || at > resultsSize || uint64_t(units) * 2 > resultsSize - at ||
        !StoragePathUtf8(results + at, units, &path)) {
      SetResult(kStorageResultEntryRefused, 0);
      return 0;
    }
    // The separator is kept: "a/b/file.txt" is delivered as "/file.txt", and a path without one is
    // delivered whole.
    const size_t cut = path.find_last_of("/\\");
    StorageEnumerateReplyEntry record;
    record.id.value = LoadBE64(e + 8);
    record.wordA = LoadBE32(e + 29);
    record.wordB = type;
    if (!OnlineStringAssign(&record.firstText,
                            cut == std::string::npos ? path.c_str() : path.c_str() + cut) ||
        !NamedIdVectorAppend(&reply->records, &record)) {
      SetResult(kTaskResultNoMemory, 0);
      return 0;
    }
  }
  return 1;
}

// ----- kind 43 -----

StoragePathRequestTask::StoragePathRequestTask(TaskMessage* params) : StorageTaskBase(params) {}

StoragePathRequestTask::~StoragePathRequestTask() { StopTaskWorkItem(&cancelWorker); }

uint32_t StoragePathRequestTask::Start() {
  // The type is checked here, before the first step, because Process casts the parameters without
  // a test.
  if (dynamic_cast<const UserQueryTextMessage*>(GetParams()) == nullptr ||
      ParamsKind() != kStorageFileParamsKind) {
    SetResult(kTaskResultBadParams, 0);
    return 2;
  }
  return 1;
}

uint32_t StoragePathRequestTask::Process() {
  const auto* params = static_cast<const UserQueryTextMessage*>(GetParams());
  switch (GetStep()) {
    case kStorageStepPath:
      if (params->word != 2) {
        EndWith(kTaskResultNotCreated);
      } else {
        // Just user storage is accepted, and a name is required, so no pattern stands in for a
        // missing one.
        BuildServerPath(2, params->flag, params->text.data, true, false, 0, nullptr);
      }
      return 0;
    case 1:
    case 2:
      SetStep(GetStep() + 1);
      return 0;
    case kStorageStepIssue: {
      request = OVERLAPPED{};
      const uint32_t r = StoragePathRequest(params->flag, PathOf(serverPath), &request);
      return Issued(r);
    }
    default:
      // Only the time-out: a cancel message does not shorten this request.
      return RequestEndSteps(&cancelWorker, false);
  }
}

uint32_t StoragePathRequestTask::GetResults(void* out) {
  // The request side answers with a reply of the task's own kind; the
  // parameter record's kind 40 is taken too.
  const auto* message = static_cast<const TaskMessage*>(out);
  // The reply is checked for its kind but not filled; the task's outcome is in its result.
  if (message == nullptr ||
      (message->typeCode != kStorageFileParamsKind && message->typeCode != kStoragePathRequestTaskKind)) {
    SetResult(kTaskResultWrongKind, 0);
    return 0;
  }
  return 1;
}

// ----- kind 41 -----

StorageDownloadTask::StorageDownloadTask(TaskMessage* params) : StorageTaskBase(params) {}

StorageDownloadTask::~StorageDownloadTask() {
  // The transfer writes into the caller's block: it must not outlive the task.
  if (request.Internal == ERROR_IO_PENDING) XCancelOverlapped(&request);
}

uint32_t StorageDownloadTask::Validate() {
  if (dynamic_cast<const StorageDownloadMessage*>(GetParams()) == nullptr ||
      ParamsKind() != kStorageDownloadTaskKind) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  return 1;
}

// A refused request answers 2 here, where Validate itself answers 0.
uint32_t StorageDownloadTask::Start() { return Validate() != 0 ? 1 : 2; }

uint32_t StorageDownloadTask::Process() {
  const auto* params = static_cast<const StorageDownloadMessage*>(GetParams());
  switch (GetStep()) {
    case kStorageStepPath:
      if (params->word > 2) {
        EndWith(kTaskResultBadParams);
      } else {
        // A clip passes its key and no name. For title storage the owner is cleared, because
        // BuildServerPath would otherwise choose that user's storage.
        BuildServerPath(params->word, params->flag, params->word == 1 ? nullptr : params->text.data,
                        params->word != 1, false, params->word == 0 ? 0 : params->userId.value,
                        &params->descriptor);
      }
      return 0;
    case 1:
    case 2:
      if (IsCancelled()) {
        EndWith(kTaskResultCancelled);
      } else {
        SetStep(GetStep() + 1);
      }
      return 0;
    case kStorageStepIssue: {
      if (IsCancelled()) {
        EndWith(kTaskResultCancelled);
        return 0;
      }
      // The caller's buffer is a registered block of the size it names.
      uint8_t* buffer = zorn::xapi::MessageBlockData(params->parameterA, params->parameterB);
      if (buffer == nullptr) {
        EndWith(kTaskResultBadParams);
        return 0;
      }
      request = OVERLAPPED{};
      XSTORAGE_DOWNLOAD_TO_MEMORY_RESULTS out;
      const uint32_t r = XStorageDownloadToMemory(params->flag, PathOf(serverPath), params->parameterB,
                                                  buffer, sizeof out, &out, &request);
      StoreBE32(transferResult, out.dwBytesTotal);
      StoreBE64(transferResult + 4, out.xuidOwner);
      StoreBE64(transferResult + 12, out.ftCreated);
      return Issued(r);
    }
    case kStorageStepWait: {
      // Cancelled on the game thread: this task has no worker.
      if (IsCancelled() || IsTimedOut()) {
        XCancelOverlapped(&request);
        // When both hold, the cancel is reported rather than the time-out.
        EndWith(IsCancelled() ? kTaskResultCancelled : kTaskResultTimedOut);
        return 0;
      }
      return Completed();
    }
    case kStorageStepWaited:
      // A cancel that arrives after the transfer has ended still changes the result, though there
      // is nothing left to stop.
      if (IsCancelled()) SetResult(kTaskResultCancelled, 0);
      SetStep(kStorageStepDone);
      return 0;
    case kStorageStepDone:
      return 1;
    default:
      return 0;
  }
}

uint32_t StorageDownloadTask::GetResults(void* out) {
  auto* reply = ReplyOfKind<StorageDownloadReply>(out, kStorageDownloadTaskKind);
  if (reply == nullptr) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  reply->word = LoadBE32(transferResult);
  return 1;
}

uint32_t StorageDownloadTask::HandleMessage(const TaskMessage* message) {
  const uint32_t step = GetStep();
  // Steps 0 to 3 count as not issued, 4 as pending, 5 and 6 as ended, which tells the helper
  // whether there is a request to ask about.
  const RequestProgress where = step == kStorageStepWait ? RequestProgress::Pending
                                : step == kStorageStepWaited || step == kStorageStepDone
                                    ? RequestProgress::Ended
                                    : RequestProgress::NotIssued;
  return AnswerProgressQuery(this, message, &request, where,
                             [](const OVERLAPPED* pending, DWORD* percent) -> DWORD {
                               return StorageProgressQuery(pending, percent, 0, 0);
                             });
}
