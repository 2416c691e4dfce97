#include "online/tasks/session_requests.h"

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
