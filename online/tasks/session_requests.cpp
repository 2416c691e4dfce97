/*
 * Turns the session tasks' calls into messages for the platform's user app. Each function packs
 * its arguments into a byte block, numbers in big-endian order whatever the host's own order, and
 * passes it to XMsgStartIORequest with the caller's overlapped record. The return value tells only
 * whether the request was accepted; the caller polls the record with RequestPending and then reads
 * the outcome with SessionRequestResult. Leave and join share one block builder, and a join
 * appends its private flags to it. User contexts and properties are sent without a record, so
 * their completion is not followed.
 */
#include "online/tasks/session_requests.h"

#include <cstring>
#include <utility>
#include <vector>

#include "base/blob.h"
#include "online/online_data.h"
#include "online/requests/keyed_values.h"
#include "online/services/notification_hub.h"
#include "online/tasks/live_result_map.h"
#include "online/tasks/online_task.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xprofile.h"

void CapTimeoutWhileHubChecks(OnlineTaskCore* task) {
  const NotificationHub* hub = GetNotificationHub();
  // The time-out is only ever lowered: a task whose limit is already at or below the base keeps
  // its own.
  if (hub != nullptr && (hub->checkSuppressed != 0 || hub->checkFailed != 0) &&
      task->GetTimeout() > kBaseTimeoutSeconds)
    task->SetTimeout(kBaseTimeoutSeconds);
}

uint32_t SendSessionRequest(uint32_t message, int32_t sessionHandle, OVERLAPPED* request) {
  const uint32_t v = uint32_t(sessionHandle);
  // The bytes are placed by hand, highest first: handle 0x12345678 is sent as 12 34 56 78.
  uint8_t block[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  return XMsgStartIORequest(kXmsgUserApp, message, request, block, sizeof block);
}

uint32_t SessionResultTolerated(uint32_t hr) {
  // The conditional applies to the whole chain of ORs, so any one match gives 1. A plain 0 is not
  // among the codes listed here; callers check success themselves.
  return IsWin32Failure(hr) || hr == 0x80155100 || hr == 0x80155206 ? 1 : 0;
}

uint32_t SessionRequestResult(const OVERLAPPED* request) {
  const DWORD hr = XGetOverlappedExtendedError(request);
  // Only values from 1 to 0xFFFF are bare Win32 numbers: 1223 (0x4C7) becomes 0x800704C7, while 0
  // and full HRESULTs such as 0x80155206 pass through unchanged.
  return hr != 0 && hr <= 0xFFFF ? 0x80070000u | hr : hr;
}

namespace {

// The session, the form of its members and their count, then each member
// as a big-endian word of its size: the leave and join requests' block.
template <class Member>
std::vector<uint8_t> SessionMembersBlock(int32_t sessionHandle, uint8_t form, uint32_t count,
                                         const Member* members) {
  // The fixed head takes 9 bytes: handle at 0, form at 4, count at 5, so the count is unaligned.
  // Two controller indices make a block of 9 + 2 * 4 = 17 bytes, two user ids one of 9 + 2 * 8 =
  // 25.
  std::vector<uint8_t> block(9);
  StoreBE32(block.data(), uint32_t(sessionHandle));
  block[4] = form;
  StoreBE32(block.data() + 5, count);
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t item[sizeof(Member)];
    if constexpr (sizeof(Member) == 8)
      StoreBE64(item, members[i]);
    else
      StoreBE32(item, members[i]);
    block.insert(block.end(), item, item + sizeof item);
  }
  return block;
}

template <class Member>
uint32_t StartSessionLeave(int32_t sessionHandle, uint8_t form, uint32_t count, const Member* members,
                           OVERLAPPED* request) {
  // An empty list may come with a null pointer, since no member is read then.
  if (count != 0 && members == nullptr) return 0x80070057u;  // E_INVALIDARG
  std::vector<uint8_t> block = SessionMembersBlock(sessionHandle, form, count, members);
  return XMsgStartIORequest(kXmsgUserApp, kXmsgSessionLeave, request, block.data(), uint32_t(block.size()));
}

}  // namespace

uint32_t SessionLeaveRemoteRequest(int32_t sessionHandle, uint32_t count, const uint64_t* userIds,
                                   OVERLAPPED* request) {
  return StartSessionLeave(sessionHandle, kSessionLeaveByIds, count, userIds, request);
}

uint32_t SessionLeaveLocalRequest(int32_t sessionHandle, uint32_t count, const uint32_t* userIndices,
                                  OVERLAPPED* request) {
  return StartSessionLeave(sessionHandle, kSessionLeaveByIndices, count, userIndices, request);
}

uint32_t SessionStartRequest(int32_t sessionHandle, uint32_t flags, OVERLAPPED* request) {
  uint8_t block[8];
  StoreBE32(block, uint32_t(sessionHandle));
  StoreBE32(block + 4, flags);
  return XMsgStartIORequest(kXmsgUserApp, kXmsgSessionStart, request, block, sizeof block);
}

uint32_t SessionPreStartRequest(int32_t sessionHandle, uint32_t flags, uint64_t value, uint32_t* size,
                                uint32_t bufferHandle, OVERLAPPED* request) {
  if (size == nullptr) return 0x80070057u;  // E_INVALIDARG
  uint8_t block[24];
  StoreBE32(block, uint32_t(sessionHandle));
  StoreBE32(block + 4, flags);
  StoreBE64(block + 8, value);
  StoreBE32(block + 16, *size);
  StoreBE32(block + 20, bufferHandle);
  // The size word in the block serves both ways: it goes out with the caller's size and is read
  // back whatever the call returns, because the size query reports its answer together with an
  // error code.
  const uint32_t hr = XMsgStartIORequest(kXmsgUserApp, kXmsgSessionPreStart, request, block, sizeof block);
  *size = LoadBE32(block + 16);  // the service writes the size it needs
  return hr;
}

namespace {

// The flags follow the whole member list instead of being interleaved with it, so privateFlags
// must have `count` entries in member order. Two local users give 17 + 2 * 4 = 25 bytes.
uint32_t SendSessionJoin(std::vector<uint8_t> block, uint32_t count, const uint32_t* privateFlags,
                         OVERLAPPED* request) {
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t item[4];
    StoreBE32(item, privateFlags[i]);
    block.insert(block.end(), item, item + 4);
  }
  return XMsgStartIORequest(kXmsgUserApp, kXmsgSessionJoin, request, block.data(), uint32_t(block.size()));
}

}  // namespace

uint32_t SessionJoinLocalRequest(int32_t sessionHandle, uint32_t count, const uint32_t* userIndices,
                                 const uint32_t* privateFlags, OVERLAPPED* request) {
  if (count != 0 && (userIndices == nullptr || privateFlags == nullptr)) return 0x80070057u;
  // The leave's form constants are used for joins too, as both messages describe their members the
  // same way.
  std::vector<uint8_t> block = SessionMembersBlock(sessionHandle, kSessionLeaveByIndices, count, userIndices);
  return SendSessionJoin(std::move(block), count, privateFlags, request);
}

uint32_t SessionJoinRemoteRequest(int32_t sessionHandle, uint32_t count, const uint64_t* userIds,
                                  const uint32_t* privateFlags, OVERLAPPED* request) {
  if (count != 0 && (userIds == nullptr || privateFlags == nullptr)) return 0x80070057u;
  std::vector<uint8_t> block = SessionMembersBlock(sessionHandle, kSessionLeaveByIds, count, userIds);
  return SendSessionJoin(std::move(block), count, privateFlags, request);
}

uint32_t SessionModifyRequest(int32_t sessionHandle, uint32_t flags, uint32_t publicSlots,
                              uint32_t privateSlots, OVERLAPPED* request) {
  // This refusal is a bare Win32 number, unlike the HRESULT 0x80070057 that the null checks of the
  // other requests return.
  if ((flags & kSessionFlagOption) != 0 && (flags & kSessionFlagExclusive) != 0)
    return ERROR_INVALID_PARAMETER;
  uint8_t block[16];
  StoreBE32(block, uint32_t(sessionHandle));
  StoreBE32(block + 4, flags);
  StoreBE32(block + 8, publicSlots);
  StoreBE32(block + 12, privateSlots);
  return XMsgStartIORequest(kXmsgUserApp, kXmsgSessionModify, request, block, sizeof block);
}

uint32_t SessionCreateRequest(uint32_t flags, uint32_t userIndex, uint32_t publicSlots, uint32_t privateSlots,
                              uint32_t nonceBlock, const SessionIdentity* identity, uint32_t identityBlock,
                              OVERLAPPED* request, int32_t* sessionHandle) {
  // Arguments are checked before the handle is opened, so this early return leaves nothing for the
  // caller to close.
  if (identity == nullptr || sessionHandle == nullptr) return 0x80070057u;
  *sessionHandle = XSessionOpenHandle();
  // 28 bytes of words and the 60-byte identity make 88. The identity's block handle goes at 20 and
  // the nonce's at 24, the reverse of their order in the parameter list.
  uint8_t block[28 + sizeof(SessionIdentity)];
  StoreBE32(block, uint32_t(*sessionHandle));
  StoreBE32(block + 4, flags);
  StoreBE32(block + 8, userIndex);
  StoreBE32(block + 12, publicSlots);
  StoreBE32(block + 16, privateSlots);
  StoreBE32(block + 20, identityBlock);
  StoreBE32(block + 24, nonceBlock);
  std::memcpy(block + 28, identity, sizeof(SessionIdentity));
  return XMsgStartIORequest(kXmsgUserApp, kXmsgSessionCreate, request, block, sizeof block);
}

uint32_t SessionHostChangeRequest(int32_t sessionHandle, uint32_t userIndex, const SessionIdentity* identity,
                                  uint32_t identityBlock, OVERLAPPED* request) {
  if (identity == nullptr) return 0x80070057u;
  // 12 bytes of words and the 60-byte identity make 72. The identity is copied as raw bytes, since
  // it is already in the service's layout.
  uint8_t block[12 + sizeof(SessionIdentity)];
  StoreBE32(block, uint32_t(sessionHandle));
  StoreBE32(block + 4, userIndex);
  StoreBE32(block + 8, identityBlock);
  std::memcpy(block + 12, identity, sizeof(SessionIdentity));
  return XMsgStartIORequest(kXmsgUserApp, kXmsgSessionHostChange, request, block, sizeof block);
}

uint32_t XMsgRequestHelper(uint32_t userIndex, uint32_t contextId, uint32_t value) {
  // Bytes 4 to 15 are not written below and are sent as zeros; the context id and its value sit
  // behind them at 16 and 20.
  uint8_t block[24] = {};
  StoreBE32(block, userIndex);
  StoreBE32(block + 16, contextId);
  StoreBE32(block + 20, value);
  return XMsgStartIORequest(kXmsgUserApp, kXmsgUserContext, nullptr, block, sizeof block);
}

uint32_t SetUserPropertyRequest(uint32_t userIndex, uint32_t propertyId, uint32_t byteCount,
                                const void* data) {
  if (byteCount != 0 && data == nullptr) return 0x80070057u;
  // The property's bytes are appended unchanged after the 12-byte head, so a caller with a numeric
  // value has to put it in big-endian order first, as PublishUserProperty does.
  std::vector<uint8_t> block(12 + size_t(byteCount));
  StoreBE32(block.data(), userIndex);
  StoreBE32(block.data() + 4, propertyId);
  StoreBE32(block.data() + 8, byteCount);
  if (byteCount != 0) std::memcpy(block.data() + 12, data, byteCount);
  return XMsgStartIORequest(kXmsgUserApp, kXmsgUserProperty, nullptr, block.data(), DWORD(block.size()));
}

uint32_t PublishUserProperty(uint32_t userIndex, const KeyedValue& entry) {
  // The key alone decides here: 0x00000005 is a context and 0x10008001 has bit 15 set, so both
  // return 0 without a request.
  if (PropertyIsContext(entry.key) || (entry.key & 0x8000u) != 0) return 0;
  const VariantValue& v = entry.value.value;
  uint8_t bytes[8];
  switch (entry.typeByte) {
    case 1:
    case 6:
    case 10:
      // Only the low 32 bits of the value are sent for these types. The request's own result is
      // dropped, so the 1 returned means that the entry was of a kind to send, not that the
      // service took it.
      StoreBE32(bytes, uint32_t(v.bits));
      SetUserPropertyRequest(userIndex, entry.key, 4, bytes);
      return 1;
    case 8:
    case 11:
      // The high half goes first to keep the eight bytes big-endian: 0x0000000100000002 is sent as
      // 00 00 00 01 00 00 00 02.
      StoreBE32(bytes, uint32_t(v.bits >> 32));
      StoreBE32(bytes + 4, uint32_t(v.bits));
      SetUserPropertyRequest(userIndex, entry.key, 8, bytes);
      return 1;
    case 12:
    case 13:
      // A block without bytes sends none.
      SetUserPropertyRequest(userIndex, entry.key, v.pointer != nullptr ? v.length : 0, v.pointer);
      return 1;
    default:
      return 0;
  }
}
