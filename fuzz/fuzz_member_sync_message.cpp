// What a running member synchronisation hears from the session's members:
// service messages of any kind, from any member key, with any bytes. The
// request and its record are made and destroyed per input; the heap must be
// back where it was.
//
// Input: u8 the request's sequence value, then records {u8 sender key, u8
// message kind, u16 length (big-endian), bytes}.
#include <cstddef>
#include <cstdint>

#include "base/blob.h"
#include "fuzz/fuzz_online_heap.h"
#include "fuzz/fuzz_records.h"
#include "online/requests/member_sync_request.h"
#include "online/session_info.h"

namespace {

void RunSync(const uint8_t* data, size_t size) {
  if (size < 1) return;
  SessionInfoBuffer record;
  MemberSyncRequest request(&record);
  request.localSequence = data[0] & 0x7F;
  ForEachFuzzRecord(data, size, 1, 2, [&](const uint8_t* header, const uint8_t* body, uint32_t length) {
    request.OnServiceMessage(header[0], header[1], length != 0 ? body : nullptr, length);
  });
  // Only member keys are counted, and every mask counted is the first one.
  for (uint32_t i = 0; i < request.ackedKeys.count; ++i) {
    if (request.ackedKeys.data[i] >= kMemberSyncKeys) __builtin_trap();
  }
  for (uint32_t i = 1; i < request.reportedMasks.count; ++i) {
    if (request.reportedMasks.data[i] != request.reportedMasks.data[0]) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RunOnBalancedOnlineHeap(4u << 20, [&] { RunSync(data, size); });
}
