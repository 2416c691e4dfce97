/*
 * Reads one statistics view from the platform and turns the returned block into reply rows.
 * Validate builds the view query and Start picks one of three read steps, which sizes `results`,
 * sends `request` and hands over to the wait step. Success and failure alike then pass through the
 * close step, which drops the enumerator, before Process reports the end. GetResults parses the
 * block afterwards, so `results` has to outlive the close step and is freed by Release.
 */
#include "online/tasks/stats_read_task.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/blob.h"
#include "online/online_data.h"
#include "online/requests/task_records.h"
#include "online/root/online_alloc.h"
#include "online/tasks/platform_properties.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xonline.h"
#include "runtime/xapi/xprofile.h"

namespace {

// Steps 1 to 3 are also the mode values in the message's wordA, which Start stores directly as the
// step. Renumbering them would change which read a message gets.
constexpr uint32_t kStatsStepByUsers = 1;
constexpr uint32_t kStatsStepByValue = 2;
constexpr uint32_t kStatsStepAroundUser = 3;
constexpr uint32_t kStatsStepWait = 4;
constexpr uint32_t kStatsStepClose = 5;
constexpr uint32_t kStatsStepDone = 6;

const StatsReadMessage* StatsParams(const OnlineTaskCore* task) {
  return static_cast<const StatsReadMessage*>(task->GetParams());
}

// Subtracting instead of adding avoids overflow, and the first test keeps `size - at` from
// wrapping. With size 100, 8 bytes at 96 fail because only 4 remain; 0 bytes at 100 pass.
bool Fits(uint64_t at, uint64_t bytes, uint32_t size) { return at <= size && bytes <= size - at; }

}  // namespace

uint32_t StatsViewQueryAppend(StatsViewQueryArray* queries, const StatsViewQuery* query) {
  return PtrVectorPushBack(queries, query);
}

// The 32-bit difference is read as signed: 3 against 5 gives -2, so 3 comes first. The order holds
// while the two values are less than 2^31 apart.
int32_t StatsRowCompareRank(const IdPropertyItem* a, const IdPropertyItem* b) {
  return int32_t(uint32_t(a->secondValue) - uint32_t(b->secondValue));
}

// Returns 0 when the data holds no value or the variant cannot be set; GetResults leaves such a
// column out.
uint32_t UserDataToVariant(Variant* variant, const uint8_t* userData, const uint8_t* block, uint32_t size) {
  VariantValue v;
  std::string text;
  if (ReadPlatformUserData(userData, block, size, &v, &text) != PlatformUserData::kValue) return 0;
  return VariantSetValue(variant, &v);
}

StatsReadTask::StatsReadTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {}

StatsReadTask::~StatsReadTask() {
  // The worker is stopped first, because it uses `request`, whose read may still be filling the
  // buffer freed below.
  StopTaskWorkItem(&cancelWorker);
  Close();
  Release();
  PtrVectorFree(&userIds);
  PtrVectorFree(&queries);
}

uint32_t StatsReadTask::Release() {
  if (results != nullptr) OnlineFreeAlt(results);
  results = nullptr;
  resultsSize = 0;
  return 0;
}

void StatsReadTask::Close() {
  if (enumHandle != nullptr) CloseHandle(enumHandle);
  // Nulled so that the destructor does not close a handle the close step has already closed.
  enumHandle = nullptr;
}

uint32_t StatsReadTask::Validate() {
  const auto* params = dynamic_cast<const StatsReadMessage*>(GetParams());
  if (params == nullptr || ParamsKind() != kStatsReadTaskKind) {
    SetResult(kTaskResultWrongKind, 0);
    return 0;
  }
  // Has to come before the loop below, which writes one entry per column into the query without a
  // bound of its own.
  if (params->values.count > kStatsMaxColumns) {
    SetResult(kStatsResultTooManyColumns, 0);
    return 0;
  }
  // The query is big-endian: wordB at byte 0, the column count at 4, then 16-bit column keys from
  // 8 on, so the third key lands at byte 12.
  StatsViewQuery query;
  StoreBE32(query.bytes, params->wordB);
  StoreBE32(query.bytes + 4, params->values.count);
  for (uint32_t i = 0; i < params->values.count; ++i)
    StoreBE16(query.bytes + 8 + 2 * i, uint16_t(params->values.data[i].key));
  queries.count = 0;  // a retried run sends the one view again
  if (!StatsViewQueryAppend(&queries, &query)) {
    SetResult(kTaskResultNoMemory, 0);
    return 0;
  }
  return 1;
}

uint32_t StatsReadTask::Start() {
  const uint32_t mode = StatsParams(this)->wordA;
  if (mode < kStatsStepByUsers || mode > kStatsStepAroundUser) {
    SetResult(kTaskResultBadParams, 0);
    return 2;
  }
  SetStep(mode);
  return 1;
}

void StatsReadTask::Fail(uint32_t hr) {
  SetResult(TranslateError(hr), hr);
  // Goes to the close step rather than to done, so that an enumerator already created is closed.
  SetStep(kStatsStepClose);
}

// Must run before the request is sent, since it also clears `request`. A size of 0 is treated like
// a failed allocation, so a true return means there is a buffer.
bool StatsReadTask::Allocate(uint32_t size) {
  Release();
  results = size != 0 ? AllocTaskBuffer(size) : nullptr;
  if (results == nullptr) {
    SetResult(kTaskResultNoMemory, 0);
    SetStep(kStatsStepClose);
    return false;
  }
  resultsSize = size;
  request = OVERLAPPED{};
  return true;
}

void StatsReadTask::ReadByUsers() {
  const StatsReadMessage* params = StatsParams(this);
  if (params->ids.count == 0) {
    SetResult(kTaskResultBadParams, 0);
    SetStep(kStatsStepClose);
    return;
  }
  // Reset so that a repeated run does not append the same users twice.
  userIds.count = 0;
  for (uint32_t i = 0; i < params->ids.count; ++i) {
    if (!PtrVectorPushBack(&userIds, &params->ids.data[i].value)) {
      SetResult(kTaskResultNoMemory, 0);
      SetStep(kStatsStepClose);
      return;
    }
  }
  DWORD size = 0;
  // The first call passes no buffer and only asks for the size, so ERROR_INSUFFICIENT_BUFFER is an
  // expected answer here.
  uint32_t r = ReadStatsRequest(0, userIds.count, userIds.data, queries.count, queries.data[0].bytes, &size,
                                nullptr, nullptr);
  if (r != 0 && r != ERROR_INSUFFICIENT_BUFFER) return Fail(r);
  if (!Allocate(size)) return;
  r = ReadStatsRequest(0, userIds.count, userIds.data, queries.count, queries.data[0].bytes, &size, results,
                       &request);
  if (r != 0 && r != ERROR_IO_PENDING && r != ERROR_INSUFFICIENT_BUFFER) return Fail(r);
  StartTimer();
  SetStep(kStatsStepWait);
}

void StatsReadTask::Enumerate(bool aroundUser) {
  const StatsReadMessage* params = StatsParams(this);
  DWORD size = 0;
  uint32_t r = 0;
  if (aroundUser) {
    if (params->ids.count == 0) {
      SetResult(kTaskResultBadParams, 0);
      SetStep(kStatsStepClose);
      return;
    }
    // Only the first id is used; further ids in the message have no effect in this mode.
    r = CreateStatsEnumeratorByUser(0, params->ids.data[0].value, params->lastWord, queries.count,
                                    queries.data[0].bytes, &size, &enumHandle);
  } else {
    r = CreateStatsEnumeratorByValue(0, uint32_t(params->value), params->lastWord, queries.count,
                                     queries.data[0].bytes, &size, &enumHandle);
  }
  if (r != 0 && r != ERROR_IO_PENDING) {
    // Nulled so that the close step does not try to close a handle from a failed creation.
    enumHandle = nullptr;
    return Fail(r);
  }
  if (!Allocate(size)) return;
  r = XEnumerate(enumHandle, results, size, nullptr, &request);
  if (r != 0 && r != ERROR_IO_PENDING) return Fail(r);  // the close step closes the enumerator
  StartTimer();
  SetStep(kStatsStepWait);
}

void StatsReadTask::Wait() {
  const CancelState cancel = CancelOnTimeOut(this, &cancelWorker, &request, true);
  // While the cancel is still under way the step is kept, and `request` is left alone until it has
  // ended.
  if (cancel == CancelState::Ended) SetStep(kStatsStepClose);
  if (cancel != CancelState::None) return;
  // The Internal field holds ERROR_IO_PENDING until the request completes, so it can be polled
  // without blocking.
  if (request.Internal == ERROR_IO_PENDING) return;
  DWORD transferred = 0;
  const uint32_t r = XGetOverlappedResult(&request, &transferred, FALSE);
  // Only a failure stores a code. The transferred count is not kept: GetResults goes by the buffer
  // size and the counts inside the block.
  if (r != 0) SetResult(TranslateError(r), r);
  SetStep(kStatsStepClose);
}

uint32_t StatsReadTask::Process() {
  const uint32_t s = GetStep();
  // Covers only the steps that have yet to send. The wait step leaves cancellation to
  // CancelOnTimeOut, as a request is in flight there.
  if (s >= kStatsStepByUsers && s <= kStatsStepAroundUser && IsCancelled()) {
    SetResult(kTaskResultCancelled, 0);
    SetStep(kStatsStepClose);
    return 0;
  }
  switch (s) {
    case kStatsStepByUsers:
      ReadByUsers();
      break;
    case kStatsStepByValue:
      Enumerate(false);
      break;
    case kStatsStepAroundUser:
      Enumerate(true);
      break;
    case kStatsStepWait:
      Wait();
      break;
    case kStatsStepClose:
      Close();
      SetStep(kStatsStepDone);
      break;
    case kStatsStepDone:
      return 1;
    default:
      break;
  }
  return 0;
}

uint32_t StatsReadTask::GetResults(void* out) {
  auto* reply = ReplyOfKind<StatsReadReply>(out, kStatsReadTaskKind);
  if (reply == nullptr) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  const uint32_t size = resultsSize;
  // No block, or a block with no views, is a success with no rows added. The size test also
  // protects the two words read from the block's start.
  if (results == nullptr || size < 8 || LoadBE32(results) == 0) return 1;
  // The view, its rows and every column stay within the block.
  const uint32_t viewAt = LoadBE32(results + 4);
  if (!Fits(viewAt, kStatsViewBytes, size)) {
    SetResult(kTaskResultFailed, 0);
    return 0;
  }
  const uint8_t* view = results + viewAt;
  const uint32_t rowCount = LoadBE32(view + 8);
  const uint32_t rowsAt = LoadBE32(view + 12);
  // The product is formed in 64 bits; in 32 bits a huge row count could wrap to a small size and
  // pass.
  if (!Fits(rowsAt, uint64_t(rowCount) * kStatsRowBytes, size)) {
    SetResult(kTaskResultFailed, 0);
    return 0;
  }
  // The view's total is the reply's second word: what the read request
  // hands its reader as the view's row count.
  reply->wordB = LoadBE32(view + 4);
  std::vector<const uint8_t*> rows;
  for (uint32_t i = 0; i < rowCount; ++i) rows.push_back(results + rowsAt + i * kStatsRowBytes);
  // Pointers are sorted and the block stays as it is. Rows with equal ranks keep their order in
  // the block.
  std::stable_sort(rows.begin(), rows.end(), [](const uint8_t* a, const uint8_t* b) {
    return int32_t(LoadBE32(a + 8) - LoadBE32(b + 8)) < 0;
  });
  for (const uint8_t* r : rows) {
    if (LoadBE32(r + 8) == 0) continue;  // the user has no row
    IdPropertyItem row;
    row.ownerId.value = LoadBE64(r);
    row.secondValue = int64_t(LoadBE32(r + 8));
    row.firstValue = int64_t(LoadBE64(r + 16));
    // One byte longer than the field and zeroed, so a name that fills all 16 bytes is still
    // terminated.
    char name[17] = {};
    std::memcpy(name, r + 24, 16);
    const uint32_t columns = LoadBE32(r + 40);
    const uint32_t columnsAt = LoadBE32(r + 44);
    // Column offsets count from the start of the block, not from the row, so they are tested
    // against the whole size.
    if (!Fits(columnsAt, uint64_t(columns) * kStatsColumnBytes, size)) {
      SetResult(kTaskResultFailed, 0);
      return 0;
    }
    if (!OnlineStringAssign(&row.ownerName, name)) {
      SetResult(kTaskResultNoMemory, 0);
      return 0;
    }
    for (uint32_t c = 0; c < columns; ++c) {
      const uint8_t* column = results + columnsAt + c * kStatsColumnBytes;
      KeyedValue entry;
      if (!UserDataToVariant(&entry.value, column + 8, results, size)) continue;  // no value: left out
      entry.key = LoadBE16(column);
      entry.typeByte = entry.value.value.type;
      if (!KeyedValueSetPut(&row, &entry)) {
        SetResult(kTaskResultNoMemory, 0);
        return 0;
      }
    }
    // A failure here or on a later row leaves the rows already appended in the reply, so the
    // caller has to go by the return value.
    if (!RowRecordVectorAppend(&reply->rows, &row)) {
      SetResult(kTaskResultNoMemory, 0);
      return 0;
    }
  }
  return 1;
}
