#include "online/tasks/session_requests.h"

#include <utility>
#include <vector>

#include "base/blob.h"
#include "online/tasks/live_result_map.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xprofile.h"

uint32_t SendSessionRequest(uint32_t message, int32_t sessionHandle, OVERLAPPED* request) {
  const uint32_t v = uint32_t(sessionHandle);
  uint8_t block[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  return XMsgStartIORequest(kXmsgUserApp, message, request, block, sizeof block);
}

uint32_t SessionResultTolerated(uint32_t hr) {
  return IsWin32Failure(hr) || hr == 0x80155100 || hr == 0x80155206 ? 1 : 0;
}

uint32_t SessionRequestResult(const OVERLAPPED* request) {
  const DWORD hr = XGetOverlappedExtendedError(request);
  return hr != 0 && hr <= 0xFFFF ? 0x80070000u | hr : hr;
}

namespace {

std::vector<uint8_t> SessionLeaveBlock(int32_t sessionHandle, uint8_t form, uint32_t count) {
  std::vector<uint8_t> block(9);
  StoreBE32(block.data(), uint32_t(sessionHandle));
  block[4] = form;
  StoreBE32(block.data() + 5, count);
  return block;
}

}  // namespace

uint32_t SessionLeaveRemoteRequest(int32_t sessionHandle, uint32_t count, const uint64_t* userIds,
                                   OVERLAPPED* request) {
  if (count != 0 && userIds == nullptr) return 0x80070057u;  // E_INVALIDARG
  std::vector<uint8_t> block = SessionLeaveBlock(sessionHandle, kSessionLeaveByIds, count);
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t item[8];
    StoreBE64(item, userIds[i]);
    block.insert(block.end(), item, item + 8);
  }
  return XMsgStartIORequest(kXmsgUserApp, kXmsgSessionLeave, request, block.data(), uint32_t(block.size()));
}

uint32_t SessionLeaveLocalRequest(int32_t sessionHandle, uint32_t count, const uint32_t* userIndices,
                                  OVERLAPPED* request) {
  if (count != 0 && userIndices == nullptr) return 0x80070057u;  // E_INVALIDARG
  std::vector<uint8_t> block = SessionLeaveBlock(sessionHandle, kSessionLeaveByIndices, count);
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t item[4];
    StoreBE32(item, userIndices[i]);
    block.insert(block.end(), item, item + 4);
  }
  return XMsgStartIORequest(kXmsgUserApp, kXmsgSessionLeave, request, block.data(), uint32_t(block.size()));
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
  const uint32_t hr = XMsgStartIORequest(kXmsgUserApp, kXmsgSessionPreStart, request, block, sizeof block);
  *size = LoadBE32(block + 16);  // the service writes the size it needs
  return hr;
}

namespace {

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
  std::vector<uint8_t> block = SessionLeaveBlock(sessionHandle, kSessionLeaveByIndices, count);
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t item[4];
    StoreBE32(item, userIndices[i]);
    block.insert(block.end(), item, item + 4);
  }
  return SendSessionJoin(std::move(block), count, privateFlags, request);
}

uint32_t SessionJoinRemoteRequest(int32_t sessionHandle, uint32_t count, const uint64_t* userIds,
                                  const uint32_t* privateFlags, OVERLAPPED* request) {
  if (count != 0 && (userIds == nullptr || privateFlags == nullptr)) return 0x80070057u;
  std::vector<uint8_t> block = SessionLeaveBlock(sessionHandle, kSessionLeaveByIds, count);
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t item[8];
    StoreBE64(item, userIds[i]);
    block.insert(block.end(), item, item + 8);
  }
  return SendSessionJoin(std::move(block), count, privateFlags, request);
}

uint32_t SessionModifyRequest(int32_t sessionHandle, uint32_t flags, uint32_t publicSlots,
                              uint32_t privateSlots, OVERLAPPED* request) {
  if ((flags & kSessionFlagOption) != 0 && (flags & kSessionFlagExclusive) != 0)
    return ERROR_INVALID_PARAMETER;
  uint8_t block[16];
  StoreBE32(block, uint32_t(sessionHandle));
  StoreBE32(block + 4, flags);
  StoreBE32(block + 8, publicSlots);
  StoreBE32(block + 12, privateSlots);
  return XMsgStartIORequest(kXmsgUserApp, kXmsgSessionModify, request, block, sizeof block);
}
