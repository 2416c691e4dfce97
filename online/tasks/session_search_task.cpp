/*
 * Finds sessions either by filter values or by the session id in an accepted record, and copies
 * what the service returns into the reply. Both routes first ask for the needed size, then
 * allocate and register a result block and start the real request on it. The filter route ends
 * once its request completes; the lookup route goes on to probe the host of the first session
 * found and reads two values from its answer. Process advances one step per call, and GetResults
 * decodes the big-endian block afterwards, checking the counts and offsets it holds against the
 * block's size.
 */
#include "online/tasks/session_search_task.h"

#include <cstring>

#include "base/blob.h"
#include "online/online_data.h"
#include "online/requests/search_task_records.h"
#include "online/root/online_alloc.h"
#include "online/services/member_registry.h"
#include "online/tagged_buffer.h"
#include "online/tasks/session_requests.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xnet.h"
#include "runtime/xapi/xprofile.h"
#include "runtime/xapi/xsession_search.h"

namespace {

// Start picks one of two routes through these steps: 1, 2, 3, 10 for a filter search, or 4, 5, 6,
// 7, 8, 9, 10 for a lookup with a probe. Failures and cancels go straight to 10.
constexpr uint32_t kSearchStepFilter = 1;
constexpr uint32_t kSearchStepWaitFilter = 2;
constexpr uint32_t kSearchStepFilterDone = 3;
constexpr uint32_t kSearchStepLookup = 4;
constexpr uint32_t kSearchStepWaitLookup = 5;
constexpr uint32_t kSearchStepLookupDone = 6;
constexpr uint32_t kSearchStepProbe = 7;
constexpr uint32_t kSearchStepWaitProbe = 8;
constexpr uint32_t kSearchStepReadProbe = 9;
constexpr uint32_t kSearchStepEnd = 10;

const SessionSearchMessage* SearchParams(const OnlineTaskCore* task) {
  // Gives null for a message of another type. Validate tests for that, and the other methods use
  // the pointer unchecked on the strength of it.
  return dynamic_cast<const SessionSearchMessage*>(task->GetParams());
}

}  // namespace

SessionSearchTask::SessionSearchTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {}

SessionSearchTask::~SessionSearchTask() {
  // The worker goes first because it may still be cancelling `request`. The filter blocks are
  // unregistered before the property and context arrays they describe are freed.
  StopTaskWorkItem(&cancelWorker);
  ReleaseFilterBlocks();
  PtrVectorFree(&filterHandles_);
  PtrVectorFree(&contexts);
  PtrVectorFree(&properties);
  // A task deleted while its probe runs gives the probe's block back.
  ReleaseQos();
  // A task deleted before its results were taken still owns the block.
  Release();
}

void SessionSearchTask::ReleaseQos() {
  // The pointer is cleared after release, so the destructor can call this again after the probe
  // steps have done so.
  if (qos != nullptr) XNetQosRelease(qos);
  qos = nullptr;
}

// A found session whose host gave no usable answer is not delivered.
void SessionSearchTask::DropFound() {
  // Setting the count word to 0 makes GetResults deliver no entries. No error is set here, so the
  // search ends like one that found nothing.
  if (resultBuffer != nullptr && resultBufferSize >= kSessionSearchHeaderBytes) StoreBE32(resultBuffer, 0);
}

void SessionSearchTask::ProbeHost() {
  if (IsCancelled()) return End(kTaskResultCancelled);
  // The first found session's host: its address block, session id and key,
  // all within the block the service filled.
  const uint32_t first = LoadBE32(resultBuffer + 4);
  // The offset is compared before it is subtracted, since the unsigned difference would wrap: with
  // a block of 100 bytes and an offset of 104, 100 - 104 gives 0xFFFFFFFC and would pass the
  // second test.
  if (first > resultBufferSize || resultBufferSize - first < kSessionSearchRecordBytes) {
    SetStep(kSearchStepEnd);  // the results are refused when they are read
    return;
  }
  const uint8_t* record = resultBuffer + first;
  // The record starts with the same 60 bytes as SessionIdentity: session id at 0, address at 8,
  // key at 44. The pointers lead into resultBuffer, so no copy is made for the call.
  const XNADDR* addresses[1] = {reinterpret_cast<const XNADDR*>(record + 8)};
  const XNKID* ids[1] = {reinterpret_cast<const XNKID*>(record)};
  const XNKEY* keys[1] = {reinterpret_cast<const XNKEY*>(record + 44)};
  // One target, one probe and no event: completion is seen by polling the flags in WaitProbe.
  const int r = XNetQosLookup(1, addresses, ids, keys, 0, nullptr, nullptr, 1, 0, 0, nullptr, &qos);
  if (r != 0) {
    qos = nullptr;
    return Fail(uint32_t(r));
  }
  // The timer is started again, so the probe does not pay for the time the lookup took.
  StartTimer();
  SetStep(kSearchStepWaitProbe);
}

void SessionSearchTask::WaitProbe() {
  // Cancel is tested before the time-out because it ends with a cancelled result, while a time-out
  // only drops the found session and ends without an error.
  if (IsCancelled()) {
    ReleaseQos();
    return End(kTaskResultCancelled);
  }
  if (IsTimedOut()) {
    ReleaseQos();
    DropFound();
    SetStep(kSearchStepEnd);
    return;
  }
  // The acquire load pairs with the platform filling the probe on another thread: once the
  // complete flag is seen, the data ReadProbe uses is visible too.
  const BYTE flags = qos != nullptr ? __atomic_load_n(&qos->axnqosinfo[0].bFlags, __ATOMIC_ACQUIRE) : 0;
  if ((flags & XNET_XNQOSINFO_COMPLETE) != 0) SetStep(kSearchStepReadProbe);
}

void SessionSearchTask::ReadProbe() {
  const XNQOSINFO& info = qos->axnqosinfo[0];
  const BYTE flags = info.bFlags;
  // A host that refuses probes does not count as answering, even if it was contacted. An answer
  // without data bytes is treated below like no answer, and the session is dropped.
  const bool answered = (flags & XNET_XNQOSINFO_TARGET_DISABLED) == 0 &&
                        (flags & (XNET_XNQOSINFO_TARGET_CONTACTED | XNET_XNQOSINFO_DATA_RECEIVED)) != 0;
  if (answered && info.pbData != nullptr && info.cbData != 0) {
    // The host's reply is read only through its own count.
    TaggedBuffer reply(2);
    if (TaggedBufferAssign(&reply, info.pbData, info.cbData) != 0) {
      TaggedBufferReadUInt(&reply, &hostFirstValue);
      TaggedBufferReadUInt(&reply, &hostSecondValue);
    }
  } else {
    DropFound();
  }
  ReleaseQos();
  SetStep(kSearchStepEnd);
}

uint32_t SessionSearchTask::Release() {
  // The block is unregistered before its memory is freed, so the handle never refers to freed
  // memory. Each field is reset, which makes repeated calls harmless.
  if (resultHandle != 0) zorn::xapi::ReleaseMessageBlock(resultHandle);
  resultHandle = 0;
  if (resultBuffer != nullptr) OnlineFreeAlt(resultBuffer);
  resultBuffer = nullptr;
  resultBufferSize = 0;
  return 0;
}

void SessionSearchTask::ReleaseFilterBlocks() {
  // Only the handles are released and the count reset; the array keeps its memory for the next
  // search and is freed in the destructor.
  for (uint32_t i = 0; i < filterHandles_.count; ++i) zorn::xapi::ReleaseMessageBlock(filterHandles_.data[i]);
  filterHandles_.count = 0;
}

uint32_t SessionSearchTask::Validate() {
  return ValidateParamsAndManager(SearchParams(this) != nullptr && ParamsKind() == kSessionSearchTaskKind,
                                  GetMemberRegistry());
}

uint32_t SessionSearchTask::Start() {
  if (IsCancelled()) {
    SetResult(kTaskResultCancelled, 0);
    return 2;
  }
  // The third word of the message selects the route: 0 searches by filter, any other value looks
  // up the accepted record's session.
  SetStep(SearchParams(this)->words[2] == 0 ? kSearchStepFilter : kSearchStepLookup);
  return 1;
}

void SessionSearchTask::End(uint32_t code) {
  SetResult(code, 0);
  SetStep(kSearchStepEnd);
}

void SessionSearchTask::Fail(uint32_t hr) {
  SetResult(TranslateError(hr), hr);
  SetStep(kSearchStepEnd);
}

bool SessionSearchTask::AllocateResults() {
  // Release also clears resultBufferSize, so the size the caller has just set is saved across it,
  // here and again on the failure path.
  const uint32_t wanted = resultBufferSize;
  Release();
  resultBufferSize = wanted;
  SetOnlineAllocTag(2);
  resultBuffer = static_cast<uint8_t*>(OnlineAllocFlags(resultBufferSize, 16));
  SetOnlineAllocTag(0);
  if (resultBuffer != nullptr) {
    // The block starts zeroed, so its count word reads as no sessions until the service writes it.
    std::memset(resultBuffer, 0, resultBufferSize);
    resultHandle = zorn::xapi::RegisterMessageBlock(resultBuffer, resultBufferSize);
  }
  // The handle covers both failures: Release left it at 0, and it stays 0 when the allocation
  // fails or the registration is refused.
  if (resultHandle != 0) return true;
  const uint32_t size = resultBufferSize;
  Release();
  resultBufferSize = size;
  End(kTaskResultNoMemory);
  return false;
}

void SessionSearchTask::StartFilterSearch() {
  const SessionSearchMessage* params = SearchParams(this);
  if (IsCancelled()) return End(kTaskResultCancelled);
  const uint32_t most = params->words[1];
  if (most == 0) return End(kTaskResultBadParams);
  // The byte is widened with its sign: 2 stays user 2, while 0xFF becomes 0xFFFFFFFF.
  const auto user = uint32_t(int32_t(int8_t(params->byte)));
  DWORD size = 0;
  // The first call passes no buffer and no request record and only asks for the size. The
  // insufficient-buffer error is therefore the expected answer, and anything else ends the task.
  uint32_t r = XSessionSearch(params->words[0], user, most, 1, 0, 0, 0, 0, &size, 0, nullptr);
  if (r != ERROR_INSUFFICIENT_BUFFER || size == 0) return Fail(r);
  resultBufferSize = size;
  if (!AllocateResults()) return;
  // Blocks and lists of an earlier search are dropped in this order, handles before arrays,
  // because the handles were registered on the arrays' memory.
  ReleaseFilterBlocks();
  PtrVectorFree(&properties);
  PtrVectorFree(&contexts);
  for (uint32_t i = 0; i < params->values.count; ++i) {
    // Each value lands in the property or the context list. Handles collected in filterHandles_
    // must outlive the request, so they are released only by the next search or the destructor.
    const uint32_t code = ExportProperty(&params->values.data[i], &properties, &contexts, &filterHandles_);
    if (code != 0) return End(code);
  }
  const uint16_t propertyCount = uint16_t(properties.count);
  const uint16_t contextCount = uint16_t(contexts.count);
  uint32_t propertiesHandle = 0;
  uint32_t contextsHandle = 0;
  if (propertyCount != 0) {
    // Registration waits until the list is complete: a later push could move the array and leave
    // the handle pointing at the old memory.
    propertiesHandle =
        zorn::xapi::RegisterMessageBlock(properties.data, size_t(propertyCount) * kPlatformPropertyBytes);
    if (propertiesHandle == 0 || !PtrVectorPushBack(&filterHandles_, &propertiesHandle))
      return End(kTaskResultNoMemory);
  }
  if (contextCount != 0) {
    contextsHandle =
        zorn::xapi::RegisterMessageBlock(contexts.data, size_t(contextCount) * kPlatformContextBytes);
    if (contextsHandle == 0 || !PtrVectorPushBack(&filterHandles_, &contextsHandle))
      return End(kTaskResultNoMemory);
  }
  // The record is cleared so that the wait step cannot take an earlier request's status for this
  // one's.
  request = OVERLAPPED{};
  size = resultBufferSize;
  r = XSessionSearch(params->words[0], user, most, 1, propertyCount, contextCount, propertiesHandle,
                     contextsHandle, &size, resultHandle, &request);
  if (r != 0 && r != ERROR_IO_PENDING) return Fail(r);
  StartTimer();
  SetStep(kSearchStepWaitFilter);
}

void SessionSearchTask::WaitFilterSearch() {
  // With true as the last argument a cancel stops this wait as well as a time-out. The cancelling
  // runs through cancelWorker, and the step moves to the end only when the state is Ended.
  const CancelState cancel = CancelOnTimeOut(this, &cancelWorker, &request, true);
  if (cancel == CancelState::Ended) SetStep(kSearchStepEnd);
  if (cancel != CancelState::None) return;
  if (!RequestPending(request)) SetStep(kSearchStepFilterDone);
}

void SessionSearchTask::StartLookup() {
  const SessionSearchMessage* params = SearchParams(this);
  if (IsCancelled()) return End(kTaskResultCancelled);
  const auto user = uint32_t(int32_t(int8_t(params->byte)));
  uint64_t id = 0;
  uint32_t r = XUserGetXUID(user, &id);
  if (r != 0) return Fail(r);
  uint8_t record[sizeof(params->block)];
  std::memcpy(record, params->block, sizeof(record));
  // The record opens with the big-endian id of the user it belongs to; it must match the user
  // signed in at this index before its session id is used.
  if (LoadBE64(record) != id) return End(0x80003);  // the record is another user's
  const uint8_t* sessionId = record + kAcceptedRecordSessionIdOffset;
  DWORD size = 0;
  r = XSessionSearchById(sessionId, user, &size, 0, nullptr);
  if (r != ERROR_INSUFFICIENT_BUFFER || size == 0) return Fail(r);
  resultBufferSize = size;
  if (!AllocateResults()) return;
  request = OVERLAPPED{};
  r = XSessionSearchById(sessionId, user, &size, resultHandle, &request);
  if (r != 0 && r != ERROR_IO_PENDING) return Fail(r);
  StartTimer();
  SetStep(kSearchStepWaitLookup);
}

void SessionSearchTask::WaitLookup() {
  // The lookup is cancelled on the game thread.
  if (IsCancelled() || IsTimedOut()) {
    XCancelOverlapped(&request);
    // When the task is both cancelled and timed out, the cancelled result wins.
    return End(IsCancelled() ? kTaskResultCancelled : kTaskResultTimedOut);
  }
  if (!RequestPending(request)) SetStep(kSearchStepLookupDone);
}

uint32_t SessionSearchTask::Process() {
  DWORD transferred = 0;
  switch (GetStep()) {
    case kSearchStepFilter:
      StartFilterSearch();
      break;
    case kSearchStepWaitFilter:
      WaitFilterSearch();
      break;
    case kSearchStepFilterDone: {
      // The request is no longer pending here, so FALSE, which asks not to wait, still gives the
      // final result.
      const uint32_t r = XGetOverlappedResult(&request, &transferred, FALSE);
      if (r != 0) SetResult(TranslateError(r), r);
      SetStep(kSearchStepEnd);
      break;
    }
    case kSearchStepLookup:
      StartLookup();
      break;
    case kSearchStepWaitLookup:
      WaitLookup();
      break;
    case kSearchStepLookupDone: {
      const uint32_t r = XGetOverlappedResult(&request, &transferred, FALSE);
      if (r != 0) {
        Fail(r);
        break;
      }
      // Nothing found ends here; a found session's host is probed.
      const bool found = resultBuffer != nullptr && resultBufferSize >= kSessionSearchHeaderBytes &&
                         LoadBE32(resultBuffer) != 0;
      // The count word is read only after the block is known to hold the header, so a short block
      // counts as nothing found.
      SetStep(found ? kSearchStepProbe : kSearchStepEnd);
      break;
    }
    case kSearchStepProbe:
      ProbeHost();
      break;
    case kSearchStepWaitProbe:
      WaitProbe();
      break;
    case kSearchStepReadProbe:
      ReadProbe();
      break;
    case kSearchStepEnd:
      return 1;
    default:
      break;
  }
  return 0;
}

uint32_t SessionSearchTask::GetResults(void* results) {
  auto* reply = ReplyOfKind<SessionSearchReply>(results, kSessionSearchTaskKind);
  if (reply == nullptr) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  // A task that ended before it got a block still succeeds here and leaves the reply's list as it
  // was.
  if (resultBuffer == nullptr || resultBufferSize < kSessionSearchHeaderBytes) return 1;
  // The count and every offset the service wrote stay within the block.
  const uint32_t count = LoadBE32(resultBuffer);
  const uint32_t first = LoadBE32(resultBuffer + 4);
  const uint32_t size = resultBufferSize;
  // The product is formed in 64 bits, because a large count times the record size could wrap in 32
  // bits and pass. The offset is tested first so that the subtraction cannot wrap.
  if (first > size || uint64_t(count) * kSessionSearchRecordBytes > size - first) {
    SetResult(kTaskResultFailed, 0);
    return 0;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* r = resultBuffer + first + i * kSessionSearchRecordBytes;
    SessionSearchEntry s;
    PeerAddressSetBlock(&s.address.address, r + 8);
    std::memcpy(s.sessionId.bytes, r, 8);
    std::memcpy(s.key.bytes, r + 44, 16);
    // The four words at 60 to 72 are stored as two sums and two parts: with 3 at 60 and 5 at 68,
    // counts[1] is 5 and counts[0] is 8. Words 64 and 72 fill counts[2] and counts[3] the same
    // way.
    s.counts[1] = LoadBE32(r + 68);
    s.counts[3] = LoadBE32(r + 72);
    s.counts[0] = LoadBE32(r + 60) + s.counts[1];
    s.counts[2] = LoadBE32(r + 64) + s.counts[3];
    // A session is passed over when both sums are 0 or when the words at 68 and 72 are both 0.
    // That is not an error, and the loop goes on with the next record.
    if ((s.counts[0] == 0 && s.counts[2] == 0) || (s.counts[1] == 0 && s.counts[3] == 0)) continue;
    const uint32_t propertyCount = LoadBE32(r + 76);
    const uint32_t contextCount = LoadBE32(r + 80);
    const uint32_t propertiesAt = LoadBE32(r + 84);
    const uint32_t contextsAt = LoadBE32(r + 88);
    // Property and context offsets count from the start of the block, not from the record, so they
    // are checked against the whole size.
    const bool propertiesFit =
        propertiesAt <= size && uint64_t(propertyCount) * kPlatformPropertyBytes <= size - propertiesAt;
    const bool contextsFit =
        contextsAt <= size && uint64_t(contextCount) * kPlatformContextBytes <= size - contextsAt;
    if (!propertiesFit || !contextsFit) {
      SetResult(kTaskResultFailed, 0);
      return 0;
    }
    VariantValue v;
    v.type = 6;
    // The probe's two values go on every entry. After a filter search no probe has run, so they
    // are the values the fields started with.
    v.bits = hostFirstValue;
    bool ok = KeyedValueSetSet(&s, kSearchHostValue1Id, 6, &v) != 0;
    v.bits = hostSecondValue;
    ok = ok && KeyedValueSetSet(&s, kSearchHostValue2Id, 6, &v) != 0;
    for (uint32_t c = 0; ok && c < contextCount; ++c) {
      // A context is an id word followed by a value word. Type 6 set above is reused and only the
      // bits change; the first failed store stops this loop and the property loop through `ok`.
      v.bits = LoadBE32(resultBuffer + contextsAt + c * kPlatformContextBytes + 4);
      ok = KeyedValueSetSet(&s, LoadBE32(resultBuffer + contextsAt + c * kPlatformContextBytes), 6, &v) != 0;
    }
    for (uint32_t p = 0; ok && p < propertyCount; ++p)
      ok = ImportProperty(resultBuffer + propertiesAt + p * kPlatformPropertyBytes, resultBuffer, size, &s) !=
           0;
    // Entries are appended one by one, so a failure here or at a later record leaves the earlier
    // ones in the reply together with a failed result.
    if (!ok || !SessionSearchVectorAppend(&reply->results, &s)) {
      SetResult(kTaskResultFailed, 0);
      return 0;
    }
  }
  return 1;
}
