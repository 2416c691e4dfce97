/*
 * Turns the rows of a write request into per-user property records and sends them one at a time
 * through the platform's session requests. Validate builds the records, Start picks the first step
 * by whether a session is already there, and Process runs one step per call until it returns 1.
 * Issue sends a request and moves to its wait step; Wait polls it and moves to the next step, or
 * to the unwinding step given for a failure. All steps share one request structure and one set of
 * message blocks, so a new request must not be issued before the last has ended.
 */
#include "online/tasks/stats_write_task.h"

#include <cstring>
#include <new>

#include "base/blob.h"
#include "online/online_data.h"
#include "online/requests/keyed_values.h"
#include "online/requests/task_records.h"
#include "online/root/online_alloc.h"
#include "online/services/member_registry.h"
#include "online/tasks/session_requests.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xprofile.h"

namespace {

// A step that sends a request is followed by the step that waits for it: create 1 by 2, join 4 by
// 5, write 10 by 11. The unnamed steps after a wait, such as 3 and 6, just move on by one.
constexpr uint32_t kWriteStepCreate = 1;
constexpr uint32_t kWriteStepJoin = 4;
constexpr uint32_t kWriteStepStart = 7;
constexpr uint32_t kWriteStepWrite = 10;
constexpr uint32_t kWriteStepNext = 12;
constexpr uint32_t kWriteStepEnd = 13;
constexpr uint32_t kWriteStepLeave = 16;
constexpr uint32_t kWriteStepDelete = 19;
constexpr uint32_t kWriteStepDone = 22;

// The element operations the array templates use for records. Move copies, so the source still
// owns its own properties and must be destroyed as well.
struct StatsWriteRecordOps {
  static void Construct(StatsWriteRecord* slot) { new (slot) StatsWriteRecord; }
  static uint32_t Assign(StatsWriteRecord* d, const StatsWriteRecord* s) {
    *d = *s;
    // The assignment operator cannot report a failed allocation, but it leaves the count at 0
    // then, so unequal counts mean the copy failed.
    return d->properties.count == s->properties.count ? 1 : 0;
  }
  static void Move(StatsWriteRecord* d, StatsWriteRecord* s) { *d = *s; }
  static void Destroy(StatsWriteRecord* e) { e->~StatsWriteRecord(); }
};

// The unchecked cast relies on Validate having tested the type with dynamic_cast.
const StatsWriteMessage* WriteParams(const OnlineTaskCore* task) {
  return static_cast<const StatsWriteMessage*>(task->GetParams());
}

}  // namespace

// The member initializers run first, so the assignment finds an empty property array to free, not
// raw memory.
StatsWriteRecord::StatsWriteRecord(const StatsWriteRecord& other) { *this = other; }

StatsWriteRecord& StatsWriteRecord::operator=(const StatsWriteRecord& other) {
  if (this == &other) return *this;
  userId = other.userId;
  viewId = other.viewId;
  PtrVectorFree(&properties);
  properties.allocationTag = other.properties.allocationTag;
  properties.growthStep = other.properties.growthStep != 0 ? other.properties.growthStep : 16;
  // The count is set after the bytes are copied. If the reservation fails, the record is left with
  // no properties and a count of 0, which StatsWriteRecordOps::Assign relies on.
  if (other.properties.count != 0 && WordArrayReserve(&properties, other.properties.count) &&
      properties.data != nullptr) {
    std::memcpy(static_cast<void*>(properties.data), other.properties.data,
                size_t(other.properties.count) * sizeof(PlatformProperty));
    properties.count = other.properties.count;
  }
  viewCount = properties.count;
  return *this;
}

StatsWriteRecord::~StatsWriteRecord() { PtrVectorFree(&properties); }

void StatsWriteRecord::Reset() {
  userId = 0;
  viewId = 0;
  viewCount = 0;
  PtrVectorFree(&properties);
}

uint32_t StatsWriteRecordAppend(StatsWriteRecordArray* array, const StatsWriteRecord* record) {
  if (!ClassVectorReserve<StatsWriteRecord, StatsWriteRecordOps>(array, 1) || array->data == nullptr)
    return 0;
  // The slot is raw memory until it is constructed; assigning to it first would free a garbage
  // property pointer.
  StatsWriteRecordOps::Construct(&array->data[array->count]);
  ++array->count;
  if (!StatsWriteRecordOps::Assign(&array->data[array->count - 1], record)) return 0;
  return 1;
}

// Fills the type byte at 8 and the value from 16 on; the caller writes the property id into bytes
// 0 to 3. A 32-bit type takes the low half of the bits and fills bytes 16 to 19: type 6 with bits
// 5 stores 00 00 00 05 there.
uint32_t VariantToUserData(PlatformProperty* out, const VariantValue* value) {
  switch (value->type) {
    case 6:
      out->bytes[8] = kPlatformTypeInt32;
      StoreBE32(out->bytes + 16, uint32_t(value->bits));
      return 1;
    case 8:
      out->bytes[8] = kPlatformTypeInt64;
      StoreBE64(out->bytes + 16, value->bits);
      return 1;
    case 10:
      out->bytes[8] = kPlatformTypeFloat;
      StoreBE32(out->bytes + 16, uint32_t(value->bits));
      return 1;
    case 11:
      out->bytes[8] = kPlatformTypeDouble;
      StoreBE64(out->bytes + 16, value->bits);
      return 1;
    case 14:
      out->bytes[8] = kPlatformTypeValue64;
      StoreBE64(out->bytes + 16, value->bits);
      return 1;
    default:
      return 0;
  }
}

SessionStatsWriteTask::SessionStatsWriteTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {}

SessionStatsWriteTask::~SessionStatsWriteTask() {
  // The worker is stopped first because it is given this task's request to cancel, which must
  // still exist while it runs.
  StopTaskWorkItem(&cancelWorker);
  ReleaseBlocks();
  CloseOwnSession();
  ClassVectorDestroyAll<StatsWriteRecord, StatsWriteRecordOps>(&userStats);
  PtrVectorFree(&userStats);
}

void SessionStatsWriteTask::ReleaseBlocks() {
  for (uint32_t& handle : blocks_) {
    if (handle != 0) zorn::xapi::ReleaseMessageBlock(handle);
    // Zero marks an unused slot, so calling this again releases nothing twice.
    handle = 0;
  }
}

// The private session's service handle is given back once the session is
// deleted (or the task gives it up); a borrowed session's stays the library's.
void SessionStatsWriteTask::CloseOwnSession() {
  if (sessionExisted != 0 || sessionHandle == kNoSessionHandle) return;
  XSessionCloseHandle(sessionHandle);
  sessionHandle = kNoSessionHandle;
}

// From step 13 on, a private session is being ended, left and deleted. Refusing the cancel there
// lets those steps run to the end: step 11 answers 1, step 16 answers 0.
uint32_t SessionStatsWriteTask::Cancel() {
  return GetStep() < kWriteStepEnd || GetStep() > kWriteStepDone ? 1 : 0;
}

// Checks the parameters and builds one record per row, with the leading value first and the other
// columns after it. Any refused row fails the whole request before anything is sent.
uint32_t SessionStatsWriteTask::Validate() {
  const auto* params = dynamic_cast<const StatsWriteMessage*>(GetParams());
  if (params == nullptr || ParamsKind() != kStatsWriteTaskKind) {
    SetResult(kTaskResultWrongKind, 0);
    return 0;
  }
  const MemberRegistry* registry = GetMemberRegistry();
  // With ownOwners set, the write must go into the library's current session. Without it, a
  // missing session is no error, since Start then chooses the private one.
  if (params->ownOwners != 0 && (registry == nullptr || registry->sessionHandle == kNoSessionHandle)) {
    SetResult(kStatsWriteNeedsSession, 0);
    return 0;
  }
  // Nothing to write: the write step would read a record that is not there.
  if (params->rows.count == 0) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  // A retried run builds the records again.
  ClassVectorDestroyAll<StatsWriteRecord, StatsWriteRecordOps>(&userStats);
  for (uint32_t i = 0; i < params->rows.count; ++i) {
    const IdPropertyEntry& entry = params->rows.data[i];
    const IdPropertyItem& row = entry.row;
    StatsWriteRecord record;
    record.userId = row.ownerId.value;
    record.viewId = entry.word;
    // A key of 0xFFFFFFFF means the row has no leading value, and the record holds just its
    // columns.
    if (row.keyWord != 0xFFFFFFFFu) {
      VariantValue value;
      value.type = row.flagByte;
      // Type 6 is narrowed to 32 bits without sign extension: -1 becomes 0x00000000FFFFFFFF.
      value.bits = row.flagByte == 6 ? uint64_t(uint32_t(row.firstValue)) : uint64_t(row.firstValue);
      PlatformProperty p;
      StoreBE32(p.bytes, row.keyWord);
      // The leading value may be of type 6 or 8 alone, though VariantToUserData would also convert
      // 10, 11 and 14.
      if ((row.flagByte != 6 && row.flagByte != 8) || !VariantToUserData(&p, &value)) {
        SetResult(kTaskResultBadParams, 0);
        return 0;
      }
      if (!PlatformPropertyArrayPushBack(&record.properties, &p)) {
        SetResult(kTaskResultNoMemory, 0);
        return 0;
      }
    }
    for (uint32_t v = 0; v < row.values.count; ++v) {
      const KeyedValue& kv = row.values.data[v];
      // The leading value was added above under this key; taking the column too would send the
      // same property twice.
      if (kv.key == row.keyWord) continue;
      PlatformProperty p;
      StoreBE32(p.bytes, kv.key);
      if (!VariantToUserData(&p, &kv.value.value)) {
        SetResult(kTaskResultBadParams, 0);
        return 0;
      }
      if (!PlatformPropertyArrayPushBack(&record.properties, &p)) {
        SetResult(kTaskResultNoMemory, 0);
        return 0;
      }
    }
    // The array gets its own copy, so the local record frees its properties at the end of each
    // pass.
    if (!StatsWriteRecordAppend(&userStats, &record)) {
      SetResult(kTaskResultNoMemory, 0);
      return 0;
    }
  }
  return 1;
}

// A current session is borrowed and the write starts at once. Otherwise the task begins by
// creating its own, and sessionExisted decides later whether the closing steps run.
uint32_t SessionStatsWriteTask::Start() {
  const MemberRegistry* registry = GetMemberRegistry();
  if (registry == nullptr || registry->sessionHandle == kNoSessionHandle) {
    sessionExisted = 0;
    SetStep(kWriteStepCreate);
  } else {
    sessionExisted = 1;
    sessionHandle = registry->sessionHandle;
    SetStep(kWriteStepWrite);
  }
  return 1;
}

uint32_t SessionStatsWriteTask::AfterWrites() const {
  return sessionExisted != 0 ? kWriteStepDone : kWriteStepEnd;
}

// Takes the code a request function returned. Zero and pending both go to the wait step, which
// reads the final result from the request. The timer is restarted here, so the time-out applies to
// each request and not to the whole task.
void SessionStatsWriteTask::Issue(uint32_t r, uint32_t wait, uint32_t failure) {
  if (r == 0 || r == ERROR_IO_PENDING) {
    StartTimer();
    SetStep(wait);
    return;
  }
  ReleaseBlocks();
  SetResult(TranslateError(r), r);
  SetStep(failure);
}

// Polls the request without blocking and leaves the step as it is while the request or its cancel
// is still going on. The blocks stay registered until then, because the platform may still use the
// memory behind them.
void SessionStatsWriteTask::Wait(uint32_t next, uint32_t failure, bool cancels) {
  const CancelState cancel = CancelOnTimeOut(this, &cancelWorker, &request, cancels);
  if (cancel == CancelState::Ended) {
    ReleaseBlocks();
    SetStep(failure);
  }
  if (cancel != CancelState::None) return;
  if (request.Internal == ERROR_IO_PENDING) return;
  ReleaseBlocks();
  DWORD transferred = 0;
  const uint32_t r = XGetOverlappedResult(&request, &transferred, FALSE);
  if (r != 0) {
    const uint32_t hr = SessionRequestResult(&request);
    SetResult(TranslateError(hr), hr);
    SetStep(failure);
    return;
  }
  SetStep(next);
}

uint32_t SessionStatsWriteTask::Process() {
  const StatsWriteMessage* params = WriteParams(this);
  const uint32_t user = params->flagByte;
  const uint32_t s = GetStep();
  const bool cancelStep =
      s == kWriteStepCreate || s == kWriteStepJoin || s == kWriteStepStart || s == kWriteStepWrite;
  // No request is in flight at these four steps, so a cancel can jump straight to undoing what was
  // done. Before create there is nothing to undo, before join the session is deleted, before start
  // the user leaves first, and before a write the session is ended first if it is private.
  if (cancelStep && IsCancelled()) {
    SetResult(kTaskResultCancelled, 0);
    SetStep(s == kWriteStepCreate  ? kWriteStepDone
            : s == kWriteStepJoin  ? kWriteStepDelete
            : s == kWriteStepStart ? kWriteStepLeave
                                   : AfterWrites());
    return 0;
  }
  switch (s) {
    case kWriteStepCreate: {
      // The user's context marks the session as a statistics write's.
      XMsgRequestHelper(user, kStatsWriteContextId, 1);
      // The blocks cover members, not locals, since the request may still use them after this call
      // has returned.
      blocks_[0] = zorn::xapi::RegisterMessageBlock(sessionInfo, sizeof sessionInfo);
      blocks_[1] = zorn::xapi::RegisterMessageBlock(sessionNonce, sizeof sessionNonce);
      SessionIdentity identity;
      std::memcpy(&identity, sessionInfo, sizeof identity);
      request = OVERLAPPED{};
      Issue(SessionCreateRequest(kStatsWriteSessionFlags, user, 0, 1, blocks_[1], &identity, blocks_[0],
                                 &request, &sessionHandle),
            2, kWriteStepDone);
      return 0;
    }
    case 2:
      Wait(3, kWriteStepDone, true);
      return 0;
    case kWriteStepJoin: {
      // The request gets the addresses of these two fields, so they too must outlive this call.
      joinUserIndex = user;
      joinPrivate = 1;
      request = OVERLAPPED{};
      Issue(SessionJoinLocalRequest(sessionHandle, 1, &joinUserIndex, &joinPrivate, &request), 5,
            kWriteStepDelete);
      return 0;
    }
    case 5:
      Wait(6, kWriteStepDelete, true);
      return 0;
    case kWriteStepStart:
      request = OVERLAPPED{};
      // The user has joined by now, so a failed start goes to the leave step, while a failed join
      // goes to delete.
      Issue(SessionStartRequest(sessionHandle, 0, &request), 8, kWriteStepLeave);
      return 0;
    case 8:
      Wait(9, kWriteStepLeave, true);
      return 0;
    case kWriteStepWrite: {
      if (writeIndex >= userStats.count) {
        SetResult(kTaskResultBadParams, 0);  // no record (Validate refuses an empty list)
        SetStep(AfterWrites());
        return 0;
      }
      StatsWriteRecord& record = userStats.data[writeIndex];
      record.viewCount = record.properties.count;
      // A record without properties is still written, with a count of 0 and a block handle of 0.
      blocks_[2] =
          record.properties.count != 0
              ? zorn::xapi::RegisterMessageBlock(record.properties.data,
                                                 size_t(record.properties.count) * sizeof(PlatformProperty))
              : 0;
      // Block: handle, user id, one view {view id, property count, the
      // properties' block handle} (big-endian).
      uint8_t block[28];
      // The fields lie at 0, 4, 12, 16, 20 and 24, which makes 28 bytes with the last handle.
      StoreBE32(block, uint32_t(sessionHandle));
      StoreBE64(block + 4, record.userId);
      StoreBE32(block + 12, 1);
      StoreBE32(block + 16, record.viewId);
      StoreBE32(block + 20, record.viewCount);
      StoreBE32(block + 24, blocks_[2]);
      request = OVERLAPPED{};
      Issue(XMsgStartIORequest(kXmsgUserApp, kXmsgSessionWriteStats, &request, block, sizeof block), 11,
            AfterWrites());
      return 0;
    }
    case 11:
      Wait(kWriteStepNext, AfterWrites(), true);
      return 0;
    case kWriteStepNext:
      ++writeIndex;
      // With three records the index goes 0, 1, 2 and stops at 3. A failed write skips this step,
      // so the records after it are not sent.
      SetStep(writeIndex < userStats.count ? kWriteStepWrite : AfterWrites());
      return 0;
    case kWriteStepEnd:
      request = OVERLAPPED{};
      // In the closing steps a failure leads to the next closing step, so a session that could not
      // be ended is still left and deleted.
      Issue(SendSessionRequest(kXmsgSessionEnd, sessionHandle, &request), 14, kWriteStepLeave);
      return 0;
    case 14:
      Wait(15, kWriteStepLeave, false);
      return 0;
    case kWriteStepLeave:
      joinUserIndex = user;
      request = OVERLAPPED{};
      Issue(SessionLeaveLocalRequest(sessionHandle, 1, &joinUserIndex, &request), 17, kWriteStepDelete);
      return 0;
    case 17:
      Wait(18, kWriteStepDelete, false);
      return 0;
    case kWriteStepDelete:
      request = OVERLAPPED{};
      Issue(SendSessionRequest(kXmsgSessionDelete, sessionHandle, &request), 20, kWriteStepDone);
      return 0;
    case 20:
      Wait(21, kWriteStepDone, false);
      return 0;
    case 3:
    case 6:
    case 9:
    case 15:
    case 18:
    case 21:
      SetStep(s + 1);
      return 0;
    case kWriteStepDone:
      // The handle is given up before the task reports its end; the destructor's own call then
      // finds none and does nothing.
      CloseOwnSession();
      return 1;
    default:
      return 0;
  }
}
