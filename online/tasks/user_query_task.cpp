/*
 * Runs the user query as a step machine: Process reads the step, does that step's work and sets
 * the next one, and the return value 1 marks the end. Query fills the member block synchronously,
 * StartUserRequest then takes that block, and Wait looks at the same OVERLAPPED on later calls
 * until it completes. A result and the done step are set together on a refusal or failure, so the
 * next Process call ends the task. HandleMessage derives its progress answer from the same step.
 */
#include "online/tasks/user_query_task.h"

#include <cstring>
#include <vector>

#include "online/online_data.h"
#include "online/requests/plain_task_records.h"
#include "online/session_services.h"
#include "online/tasks/text_verify_task.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xprofile.h"

namespace {

constexpr uint32_t kQueryStepPrepare = 0;
constexpr uint32_t kQueryStepStart = 3;
constexpr uint32_t kQueryStepWait = 4;
constexpr uint32_t kQueryStepFinish = 5;
constexpr uint32_t kQueryStepDone = 6;
// A text of 254 units passes, since 254 + 1 is 255; one of 255 units is refused.
constexpr uint32_t kQueryMaxTextUnits = 255;  // with the terminator
// The user query's modes: none for a word without one, keyed by the
// descriptor value, or by name (words 0 and 2).
constexpr uint32_t kQueryModeNone = 0;
constexpr uint32_t kQueryModeKey = 1;
constexpr uint32_t kQueryModeName = 2;
constexpr uint32_t kQueryModeOtherName = 3;

}  // namespace

UserQueryRequestTask::UserQueryRequestTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {}

// Stopped in the destructor body, while request and the other members the worker is used with
// still exist.
UserQueryRequestTask::~UserQueryRequestTask() { StopTaskWorkItem(&cancelWorker); }

uint32_t UserQueryRequestTask::AcceptsParams(const TaskMessage* params) {
  // The kind word alone does not prove the type, so the cast is checked too; Query and Process
  // later use an unchecked static_cast that relies on this.
  if (params == nullptr || params->typeCode != kUserQueryTaskKind ||
      dynamic_cast<const UserQueryMessage*>(params) == nullptr) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  return 1;
}

uint32_t UserQueryRequestTask::Validate() { return AcceptsParams(GetParams()); }

void UserQueryRequestTask::Query() {
  SessionServices* manager = GetSessionServices();
  // The step is left at prepare here, so the next Process call tries again and no result is set.
  if (manager == nullptr || manager->readyWord == 0) return;  // not started yet
  const auto* params = static_cast<const UserQueryMessage*>(GetParams());
  // Set before the checks so that each early return below already ends the task; the success path
  // at the bottom overrides it with step 1.
  SetStep(kQueryStepDone);
  const bool hasText = params->text.data != nullptr && params->text.capacity != 0;
  std::vector<uint16_t> units;
  // This comes before the mode is chosen, so a malformed or overlong text is refused even for a
  // query by value, which does not use it.
  if (hasText && (!TextVerifyUtf16(params->text.data, &units) || units.size() + 1 > kQueryMaxTextUnits))
    return SetResult(kTaskResultBadParams, 0);
  uint32_t mode = kQueryModeNone;
  switch (params->word) {
    case 0:
      mode = kQueryModeName;
      break;
    case 1:
      mode = kQueryModeKey;
      break;
    case 2:
      mode = kQueryModeOtherName;
      break;
    default:
      return SetResult(kTaskResultBadParams, 0);
  }
  if (mode != kQueryModeKey && !hasText) return SetResult(kTaskResultBadParams, 0);
  if (XUserGetSigninState(params->flag) != eXUserSigninState_SignedInToLive) return SetResult(0x80003, 0);
  std::u16string wide(units.begin(), units.end());
  std::memset(block, 0, sizeof block);
  DWORD size = kUserQueryBlockBytes;
  const uint32_t value = params->descriptor;
  // The value and the text exclude each other: a query by value passes a pointer to the
  // descriptor, its 4 bytes and a null text, while both name modes pass no value, length 0 and the
  // text.
  const uint32_t hr = XMsgInProcessRequest(params->flag, mode, mode == kQueryModeKey ? &value : nullptr,
                                           mode == kQueryModeKey ? 4 : 0,
                                           mode == kQueryModeKey ? nullptr : wide.c_str(), block, &size);
  if (hr != 0) return SetResult(TranslateError(hr), hr);
  SetStep(1);
}

void UserQueryRequestTask::Wait() {
  const CancelState cancel = CancelOnTimeOut(this, &cancelWorker, &request, true);
  if (cancel == CancelState::Ended) SetStep(kQueryStepDone);
  // A state that is neither None nor Ended leaves the step at wait, so the next Process call
  // checks the cancel again.
  if (cancel != CancelState::None) return;
  // Internal holds ERROR_IO_PENDING until the request completes. Returning here keeps the step,
  // and the result call below has nothing left to wait for.
  if (request.Internal == ERROR_IO_PENDING) return;
  DWORD transferred = 0;
  const uint32_t r = XGetOverlappedResult(&request, &transferred, FALSE);
  if (r != 0) {
    SetResult(TranslateError(r), r);
    SetStep(kQueryStepDone);
    return;
  }
  SetStep(kQueryStepFinish);
}

uint32_t UserQueryRequestTask::Process() {
  const auto* params = static_cast<const UserQueryMessage*>(GetParams());
  switch (GetStep()) {
    case kQueryStepPrepare:
      Query();
      return 0;
    // Steps 1 and 2 issue nothing; each uses up one Process call and gives a cancel the chance to
    // end the task before the request starts.
    case 1:
    case 2:
      if (IsCancelled()) {
        SetResult(kTaskResultCancelled, 0);
        SetStep(kQueryStepDone);
      } else {
        SetStep(GetStep() + 1);
      }
      return 0;
    case kQueryStepStart: {
      // As in Query, done is set first and replaced by the wait step once the request has been
      // started.
      SetStep(kQueryStepDone);
      if (IsCancelled()) return SetResult(kTaskResultCancelled, 0), 0;
      request = OVERLAPPED{};
      // The record keeps the second value first.
      const uint32_t r = StartUserRequest(params->flag, block, params->extraB, params->extraA, &request);
      // Both 0 and ERROR_IO_PENDING lead to the wait step, so a request that completes at once is
      // still read through Wait.
      if (r != 0 && r != ERROR_IO_PENDING) return SetResult(TranslateError(r), r), 0;
      StartTimer();
      SetStep(kQueryStepWait);
      return 0;
    }
    case kQueryStepWait:
      Wait();
      return 0;
    case kQueryStepFinish:
      SetStep(kQueryStepDone);
      return 0;
    case kQueryStepDone:
      return 1;
    default:
      return 0;
  }
}

uint32_t UserQueryRequestTask::HandleMessage(const TaskMessage* message) {
  const uint32_t s = GetStep();
  // Steps 0 to 3 count as not issued, 4 as pending, 5 and 6 as ended. A task refused before it
  // issued a request therefore also answers as ended.
  const RequestProgress where = s == kQueryStepWait                            ? RequestProgress::Pending
                                : s == kQueryStepFinish || s == kQueryStepDone ? RequestProgress::Ended
                                                                               : RequestProgress::NotIssued;
  return AnswerProgressQuery(this, message, &request, where, QueryRequestProgress);
}
