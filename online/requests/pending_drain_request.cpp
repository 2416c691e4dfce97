/*
 * Holds two requests that start no task and end when a polled condition is met. Each start refuses
 * an unreadable record, and each update fetches the record again from the operation's argument
 * instead of keeping a pointer. An update returning 0 is asked again on the next step; returning 1
 * with no status set means success.
 */
#include "online/requests/pending_drain_request.h"

#include "online/request_payloads.h"
#include "online/service/operation_params.h"
#include "online/service/operation_registry.h"
#include "online/session_services.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xnet.h"

namespace {

PendingDrainParams* PendingDrainArgument(RequestBase* request) {
  return RequestArgumentOf<PendingDrainParams>(request, kBytePoolPayloadType);
}

WordListPayload* SignInCheckArgument(RequestBase* request) {
  return RequestArgumentOf<WordListPayload>(request, kWordListPayloadType);
}

}  // namespace

uint32_t PendingDrainRequest::RequestStart() {
  if (PendingDrainArgument(this) == nullptr) return RefuseStart(this, kRequestStatusUnusable);
  return 1;
}

uint32_t PendingDrainRequest::RequestUpdate() {
  const PendingDrainParams* record = PendingDrainArgument(this);
  if (record == nullptr) {
    CompleteRequest(this, kRequestStatusUnusable, 0);
    return 1;  // ended: a record that cannot be read would be polled for ever
  }
  OperationRegistry* registry = GetOperationRegistry();
  if (registry == nullptr) return 1;
  const uint32_t n = record->values.count;
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t kind = 0;
    // One pending kind is enough to keep waiting. An item that cannot be read is skipped and does
    // not hold the request up.
    if (BytePoolPayloadAt(record, i, &kind) && OperationRegistryHasEntry(registry, kind)) return 0;
  }
  return 1;
}

uint32_t SignInCheckRequest::RequestStart() {
  const WordListPayload* record = SignInCheckArgument(this);
  if (record == nullptr) return RefuseStart(this, kRequestStatusUnusable);
  XUSER_SIGNIN_INFO info;
  // Sign-extends the index byte: 0 to 3 stay as they are, 0xFF becomes 0xFFFFFFFF.
  const DWORD user = DWORD(int32_t(int8_t(record->userIndex)));
  // Refuses only when the query succeeds and the lowest flag bit is clear; a failed query passes
  // on to the state check in RequestUpdate.
  if (XamUserGetSigninInfo(user, 1, &info) == 0 && (info.dwInfoFlags & 1) == 0)
    return RefuseStart(this, kSignInCheckNotSignedIn);
  if (XNetGetEthernetLinkStatus() == 0) return RefuseStart(this, kSignInCheckNoLink);
  return 1;
}

uint32_t SignInCheckRequest::RequestUpdate() {
  const WordListPayload* record = SignInCheckArgument(this);
  if (record == nullptr || taskService == nullptr) {
    CompleteRequest(this, kRequestStatusUnusable, 0);
    return 1;
  }
  if (taskService->readyWord == 0) return 0;
  const DWORD user = DWORD(int32_t(int8_t(record->userIndex)));
  if (XamUserGetSigninState(user) != kSignInCheckSignedInState)
    CompleteRequest(this, kSignInCheckSignedOut, 0);
  return 1;
}

uint32_t SignInCheckRequest::FilterFinalStatus(uint32_t status) { return SignInCheckMapStatus(status); }

// RequestStep calls this through FilterFinalStatus for non-zero statuses only, since 0 would come
// out as the generic failure. 0x40000004 and 0x10000004 fall in kept ranges; 0x1000000B lies just
// past one and is replaced.
uint32_t SignInCheckMapStatus(uint32_t status) {
  if (status >= 0x10000001 && status <= 0x1000000A) return status;
  if (status >= 0x20000007 && status <= 0x20000009) return status;
  if (status == 0x2000000C || status == 0x40000007) return status;
  if (status >= 0x40000001 && status <= 0x40000004) return status;
  return kRequestGenericFailure;
}
