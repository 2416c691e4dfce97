// What a running session hand-over hears from the session's members: service
// messages of any kind, from any member, with any bytes, while it waits for
// the new member's session description. The request and its argument are
// made and destroyed per input; the heap must be back where it was.
//
// Input: records {u8 sender key, u8 message kind, u16 length (big-endian),
// bytes}. The new member is key 1.
#include <cstddef>
#include <cstdint>

#include "base/blob.h"
#include "fuzz/fuzz_online_heap.h"
#include "fuzz/fuzz_records.h"
#include "online/requests/session_handover_request.h"
#include "online/service/operation_params.h"
#include "online/tagged_buffer.h"

namespace {

constexpr uint32_t kFuzzNewMember = 1;
constexpr uint32_t kFuzzFilled = 3;

void RunHandover(const uint8_t* data, size_t size) {
  JoinParams params;
  params.peer = kFuzzNewMember;
  params.localPeer = 0;
  params.session.poolASlots = 4;
  params.session.poolAFilled = kFuzzFilled;
  SessionHandoverRequest request(&params);
  request.state = 11;
  ForEachFuzzRecord(data, size, 0, 2, [&](const uint8_t* header, const uint8_t* body, uint32_t length) {
    const uint8_t sender = header[0];
    const uint8_t kind = header[1];
    const uint32_t copiedBefore = request.sessionCopied;
    const uint32_t took = request.OnServiceMessage(sender, kind, length != 0 ? body : nullptr, length);
    if (took != 0 && (sender != kFuzzNewMember || kind != kSessionHandoverDescriptionMessage ||
                      request.sessionCopied != 1))
      __builtin_trap();
    if (took == 0 && request.sessionCopied != copiedBefore) __builtin_trap();
    // The adopted description keeps this console's fills.
    if (params.session.poolAFilled != kFuzzFilled) __builtin_trap();
  });
  // Whatever was adopted can be written out and read back.
  TaggedBuffer buffer(1);
  if (params.session.Write(&buffer)) {
    SessionInfo back;
    if (!SessionDescriptorRead(&back, &buffer)) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RunOnBalancedOnlineHeap(4u << 20, [&] { RunHandover(data, size); });
}
