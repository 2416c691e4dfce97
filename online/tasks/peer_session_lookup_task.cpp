/*
 * Process walks a step machine with two overlapped platform requests, one after the other, that
 * share `request` and `cancelWorker`. StartEnumeration and StartSearch each issue a request, and
 * Wait polls it and moves on. Slot p stands for the same peer in peerIds, peerFlags and the
 * presence records, and GetResults depends on that when it joins presence, search results and the
 * caller's own session. Every failure stores a result code and goes to the failed step, while the
 * buffers stay allocated until the destructor.
 */
#include "online/tasks/peer_session_lookup_task.h"

#include <cstring>

#include "base/blob.h"
#include "online/online_data.h"
#include "online/requests/plain_task_records.h"
#include "online/requests/task_records.h"
#include "online/root/online_alloc.h"
#include "online/services/member_registry.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xonline.h"
#include "runtime/xapi/xprofile.h"
#include "runtime/xapi/xsession_search.h"

namespace {

constexpr uint32_t kLookupStepFirst = 1;
constexpr uint32_t kLookupStepEnumerate = 2;
constexpr uint32_t kLookupStepWaitPresence = 3;
constexpr uint32_t kLookupStepPresenceDone = 4;
constexpr uint32_t kLookupStepSearch = 5;
constexpr uint32_t kLookupStepWaitSearch = 6;
constexpr uint32_t kLookupStepSearchDone = 7;
constexpr uint32_t kLookupStepSucceeded = 8;
constexpr uint32_t kLookupStepFailed = 9;

// The allocation tag is set only around the call and put back to 0 even when the allocation fails.
// The block comes back zero-filled, so flags and ids start out clear.
void* LookupBlock(uint32_t bytes) {
  SetOnlineAllocTag(2);
  void* block = OnlineAllocFlags(bytes, 16);
  SetOnlineAllocTag(0);
  if (block != nullptr) std::memset(block, 0, bytes);
  return block;
}

void FreeLookupBlock(void* block) {
  if (block != nullptr) OnlineFreeAlt(block);
}

}  // namespace

PeerSessionLookupTask::PeerSessionLookupTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {}

PeerSessionLookupTask::~PeerSessionLookupTask() {
  // A running worker still cancels `request`, which names the buffers below.
  StopTaskWorkItem(&cancelWorker);
  // The handle names searchResults, so it is released before that buffer is freed below.
  if (searchHandle != 0) zorn::xapi::ReleaseMessageBlock(searchHandle);
  // The enumerator is closed here: nothing else would ever close it.
  if (enumHandle != nullptr) CloseHandle(enumHandle);
  FreeLookupBlock(peerFlags);
  FreeLookupBlock(peerIds);
  FreeLookupBlock(presenceBuffer);
  FreeLookupBlock(sessionIds);
  FreeLookupBlock(searchResults);
}

// Copies what the later steps need out of the parameters, so they work from the members alone. A
// failure also sets the failed step, and blocks allocated before it are left to the destructor.
uint32_t PeerSessionLookupTask::Validate() {
  const auto* params = dynamic_cast<const PeerSessionLookupMessage*>(GetParams());
  uint32_t code = 0;
  if (params == nullptr || ParamsKind() != kPeerSessionLookupTaskKind) {
    code = kTaskResultBadParams;
  } else {
    userIndex = params->flag;
    ownAddress = params->address;
    ownSessionId = params->value8;
    ownKey = params->value16;
    peerCount = int32_t(params->ids.count);
    // The count is checked as a signed number before it sizes any block: 0xFFFFFFFF turns into -1
    // and is refused like 0.
    if (peerCount < 1 || peerCount > int32_t(kPeerLookupMaxPeers)) {
      code = kTaskResultBadParams;
    } else {
      const uint32_t bytes = uint32_t(peerCount) * 8;
      peerFlags = static_cast<uint64_t*>(LookupBlock(bytes));
      peerIds = static_cast<uint64_t*>(LookupBlock(bytes));
      sessionIds = static_cast<uint8_t*>(LookupBlock(bytes));
      if (peerFlags == nullptr || peerIds == nullptr || sessionIds == nullptr) {
        code = kTaskResultNoMemory;
      } else {
        for (int32_t i = 0; i < peerCount; ++i) peerIds[i] = params->ids.data[i].value;
      }
    }
  }
  if (code == 0) return 1;
  SetResult(code, 0);
  SetStep(kLookupStepFailed);
  return 0;
}

void PeerSessionLookupTask::Fail(uint32_t hr) {
  SetResult(TranslateError(hr), hr);
  SetStep(kLookupStepFailed);
}

void PeerSessionLookupTask::StartEnumeration() {
  // The registry's pending ids follow the peers of this lookup.
  MemberRegistry* registry = GetMemberRegistry();
  if (registry != nullptr) {
    // Counting down keeps the indexes still to be visited valid when entry i is removed. With
    // three entries the loop visits 2, 1 and 0; with none it does not run.
    for (uint32_t i = registry->PendingIdCount(); i-- > 0;) {
      uint64_t id = 0;
      if (!registry->GetPendingId(i, &id)) continue;
      bool listed = false;
      for (int32_t p = 0; p < peerCount && !listed; ++p) listed = peerIds[p] == id;
      if (listed) continue;
      XPresenceUnsubscribe(userIndex, 1, &id);
      registry->RemovePendingIdAt(i);
    }
  }
  uint64_t own = 0;
  const uint32_t r = XUserGetXUID(userIndex, &own);
  if (r != 0) {
    Fail(r);
    return;
  }
  // The local user is flagged and not subscribed to, but its id stays in peerIds. The enumeration
  // is then still asked for peerCount peers, and record p keeps belonging to peer p.
  for (int32_t p = 0; p < peerCount; ++p) {
    if (peerIds[p] == own) {
      peerFlags[p] |= kPeerIsLocalUser;
      continue;
    }
    // A failed subscription only skips the registry entry; the peer is still enumerated and still
    // gets a record in the reply.
    if (XPresenceSubscribe(userIndex, 1, &peerIds[p]) != 0 || registry == nullptr) continue;
    bool pending = false;
    for (uint32_t i = 0; i < registry->PendingIdCount() && !pending; ++i) {
      uint64_t id = 0;
      pending = registry->GetPendingId(i, &id) && id == peerIds[p];
    }
    if (!pending) registry->PushPendingId(peerIds[p]);
  }
  // The enumerator reports the buffer size it needs, and the presence buffer is allocated to
  // exactly that size.
  DWORD size = 0;
  const uint32_t created =
      XPresenceCreateEnumerator(userIndex, uint32_t(peerCount), peerIds, 0, &size, &enumHandle);
  if (created != 0) {
    Fail(created);
    return;
  }
  presenceBuffer = size != 0 ? static_cast<uint8_t*>(LookupBlock(size)) : nullptr;
  if (presenceBuffer == nullptr) {
    SetResult(kTaskResultNoMemory, 0);
    SetStep(kLookupStepFailed);
    return;
  }
  presenceBytes = size;
  request = OVERLAPPED{};
  const uint32_t e = XEnumerate(enumHandle, presenceBuffer, size, nullptr, &request);
  // ERROR_IO_PENDING is the normal answer of an overlapped call, so only other nonzero codes fail
  // the task.
  if (e != 0 && e != ERROR_IO_PENDING) {
    Fail(e);
    return;
  }
  StartTimer();
  SetStep(kLookupStepWaitPresence);
}

// The time-out and cancel check comes first. Ended fails the task, any other state but None leaves
// the step as it is for the next call, and only None goes on to look at the request.
void PeerSessionLookupTask::Wait(uint32_t next) {
  const CancelState cancel = CancelOnTimeOut(this, &cancelWorker, &request, true);
  if (cancel == CancelState::Ended) SetStep(kLookupStepFailed);
  if (cancel != CancelState::None) return;
  if (request.Internal == ERROR_IO_PENDING) return;
  DWORD transferred = 0;
  const uint32_t r = XGetOverlappedResult(&request, &transferred, FALSE);
  if (r != 0) {
    Fail(r);
    return;
  }
  SetStep(next);
}

void PeerSessionLookupTask::StartSearch() {
  // Only the records the enumeration delivered, within the buffer, count.
  const uint64_t delivered = uint64_t(request.InternalHigh) * kXPresenceRecordBytes;
  for (int32_t p = 0; p < peerCount; ++p) {
    const uint64_t at = uint64_t(p) * kXPresenceRecordBytes;
    peerFlags[p] &= ~uint64_t(kPeerInSession);
    if (at + kXPresenceRecordBytes > presenceBytes || at + kXPresenceRecordBytes > delivered) continue;
    const uint8_t* id = presenceBuffer + at + kXPresenceSessionIdOffset;
    bool any = false;
    // Eight zero bytes count as no session, and such a peer keeps kPeerInSession clear.
    for (int b = 0; b < 8; ++b) any = any || id[b] != 0;
    if (!any) continue;
    peerFlags[p] |= kPeerInSession;
    // Each session id is stored once: peers in sessions A, B and A give a sessionIdCount of 2. A
    // peer adds at most one id, so the peerCount slots of sessionIds are enough.
    bool known = false;
    for (int32_t s = 0; s < sessionIdCount && !known; ++s)
      known = std::memcmp(sessionIds + s * 8, id, 8) == 0;
    if (!known) std::memcpy(sessionIds + 8 * sessionIdCount++, id, 8);
  }
  // With no session to look up, the search is skipped and the task still succeeds. searchResults
  // then stays null, which GetResults accepts because sessionIdCount is 0.
  if (sessionIdCount == 0) {
    SetStep(kLookupStepSearchDone);
    return;
  }
  DWORD size = 0;
  // This first call passes no buffer and only asks for the size, so ERROR_INSUFFICIENT_BUFFER with
  // a nonzero size is the answer that lets the search go on.
  const uint32_t query =
      XSessionSearchByIds(uint32_t(sessionIdCount), sessionIds, userIndex, &size, 0, nullptr);
  if (query != ERROR_INSUFFICIENT_BUFFER || size == 0) {
    Fail(query);
    return;
  }
  searchResults = static_cast<uint8_t*>(LookupBlock(size));
  // The search is given its result buffer as a block handle instead of a pointer. A handle of 0
  // covers both a failed allocation and a failed registration.
  searchHandle = searchResults != nullptr ? zorn::xapi::RegisterMessageBlock(searchResults, size) : 0;
  if (searchHandle == 0) {
    SetResult(kTaskResultNoMemory, 0);
    SetStep(kLookupStepFailed);
    return;
  }
  searchBytes = size;
  // The presence request has completed by now, so its OVERLAPPED can be cleared and used again;
  // StartSearch has already read InternalHigh from it.
  request = OVERLAPPED{};
  const uint32_t r =
      XSessionSearchByIds(uint32_t(sessionIdCount), sessionIds, userIndex, &size, searchHandle, &request);
  if (r != 0 && r != ERROR_IO_PENDING) {
    Fail(r);
    return;
  }
  StartTimer();
  SetStep(kLookupStepWaitSearch);
}

uint32_t PeerSessionLookupTask::Process() {
  switch (GetStep()) {
    case kLookupStepFirst:
      XPresenceInitialize(kPeerLookupPresenceRoom);  // its answer does not matter
      SetStep(kLookupStepEnumerate);
      return 0;
    case kLookupStepEnumerate:
      StartEnumeration();
      break;
    case kLookupStepWaitPresence:
      Wait(kLookupStepPresenceDone);
      break;
    case kLookupStepPresenceDone:
      SetStep(kLookupStepSearch);
      break;
    case kLookupStepSearch:
      StartSearch();
      break;
    case kLookupStepWaitSearch:
      Wait(kLookupStepSearchDone);
      break;
    case kLookupStepSearchDone:
      SetStep(kLookupStepSucceeded);
      break;
    case kLookupStepSucceeded:
      return 1;
    case kLookupStepFailed:
      return 2;
    default:
      break;
  }
  // The step is read again after the switch, so a step that has just ended the task reports 1 or 2
  // in the same call.
  return GetStep() == kLookupStepSucceeded ? 1 : GetStep() == kLookupStepFailed ? 2 : 0;
}

// Builds the reply from the buffers kept since the search, one record per peer in the order of the
// request. A peer without a matching session still gets a record, with only its id filled in.
uint32_t PeerSessionLookupTask::GetResults(void* results) {
  auto* reply = ReplyOfKind<PeerSessionLookupReply>(results, kPeerSessionLookupTaskKind);
  if (reply == nullptr || (sessionIdCount != 0 && searchResults == nullptr)) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  // The search's count and record offset must stay within its buffer.
  uint32_t found = 0;
  uint32_t first = 0;
  if (sessionIdCount != 0 && searchBytes >= kSessionSearchHeaderBytes) {
    found = LoadBE32(searchResults);
    first = LoadBE32(searchResults + 4);
    // The offset is tested first so that the subtraction cannot wrap, and the product is formed in
    // 64 bits. A count that does not fit is treated as no results at all, not cut down to what
    // fits.
    if (first > searchBytes || uint64_t(found) * kSessionSearchRecordBytes > searchBytes - first) found = 0;
  }
  for (int32_t p = 0; p < peerCount; ++p) {
    PeerIdRecord record;
    record.id.value = peerIds[p];
    const bool local = (peerFlags[p] & kPeerIsLocalUser) != 0;
    const bool recorded =
        presenceBuffer != nullptr && uint64_t(p + 1) * kXPresenceRecordBytes <= presenceBytes;
    // The whole low word is compared, not one bit. A local user in a session has flags 3, fails
    // this test and takes the branch that copies the caller's own session.
    if (sessionIdCount != 0 && uint32_t(peerFlags[p]) == kPeerInSession && recorded) {
      const uint8_t* id = presenceBuffer + uint64_t(p) * kXPresenceRecordBytes + kXPresenceSessionIdOffset;
      for (uint32_t i = 0; i < found; ++i) {
        const uint8_t* r = searchResults + first + i * kSessionSearchRecordBytes;
        // A search record starts with the session id, followed by the address block at byte 8 and
        // the 16-byte key at byte 44.
        if (std::memcmp(r, id, 8) != 0) continue;
        PeerAddressSetBlock(&record.address.address, r + 8);
        std::memcpy(record.value8.bytes, r, 8);
        std::memcpy(record.value16.bytes, r + 44, 16);
        break;
      }
    } else if (local) {
      record.address = ownAddress;
      record.value8 = ownSessionId;
      record.value16 = ownKey;
    }
    if (!PeerIdRecordVectorAppend(&reply->records, &record)) {
      SetResult(kTaskResultNoMemory, 0);
      return 0;
    }
  }
  return 1;
}
