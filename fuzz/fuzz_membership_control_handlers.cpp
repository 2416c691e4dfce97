// The membership control handlers on a session of four members (the local
// console, the host, a joining member and the others, some confirmed):
// controls of every kind with any body from any sender key, with a listener
// that hears what the handlers raise. The managers are made and destroyed
// per input; the heap must be empty afterwards.
//
// Input: u8 selector (bits 0..1 the local key, bits 2..3 the host key, bits
// 4..7 the confirmed members), u8 the joining key (0xFF: none; else bits
// 0..1 the key, bit 6 our own join runs), u8 the sequence, then records {u8 kind, u8 sender key, u16 length
// (big-endian), body}.
#include <cstddef>
#include <cstdint>

#include "base/blob.h"
#include "fuzz/fuzz_membership.h"
#include "fuzz/fuzz_online_heap.h"
#include "fuzz/fuzz_records.h"
#include "online/root/framework_heap.h"
#include "online/service_manager_cf4.h"
#include "online/session/control_handlers.h"
#include "online/session/service_manager_d18.h"

namespace {

struct HandlerFuzzSink : FuzzSummingSink {
  uint32_t OnJoinFailed(uint32_t reason) override {
    sum += reason;
    return 1;
  }
  uint32_t OnHostSlot(uint32_t peer) override {
    sum += peer;
    return 1;
  }
};

void RunControl(ServiceManagerD18* d18, uint8_t kind, uint32_t sender, const uint8_t* body, uint32_t length) {
  MembershipDescriptor descriptor{kMembershipChannelControl, kind, 0, uint8_t(sender)};
  MessageBuffer buffer;
  if (length != 0) MessageBufferSetFirst(&buffer, body, length);
  switch (kind) {
    case kControlSlotAssigned:
      OnSlotAssigned(d18, sender, &descriptor, &buffer);
      break;
    case kControlJoinRequest:
      OnJoinRequest(d18, sender, &descriptor, &buffer);
      break;
    case kControlJoinRefused:
      OnJoinRefused(d18, sender, &descriptor, &buffer);
      break;
    case kControlMemberListChunk:
      OnMemberListChunk(d18, sender, &descriptor, &buffer);
      break;
    case kControlHostBlob:
      OnHostBlob(d18, sender, &descriptor, &buffer);
      break;
    case kControlSequenceAck:
      OnSequenceAck(d18, sender, &descriptor, &buffer);
      break;
    default:
      OnControlArrival(d18, sender, &descriptor, &buffer);
      break;  // 11, 12 and the rest
  }
}

void RunHandlers(const uint8_t* data, size_t size) {
  if (size < 3 || CreateServiceManagerCF4(0) == nullptr) return;
  ServiceManagerD18* d18 = GetServiceManagerD18();
  ServiceManagerD14* d14 = GetServiceManagerD14();
  HandlerFuzzSink sink;
  ServiceCF4AddPeerSlotSink(GetServiceManagerCF4(), &sink);
  d18->joiningKey = data[1] == 0xFF ? -1 : int32_t(data[1] & 3);
  d18->ownJoinPending = data[1] != 0xFF && (data[1] & 0x40) != 0 ? 1u : 0u;
  d18->sequence = data[2];
  AddFuzzMembers(d14, d18, data[0],
                 [&](uint32_t key, PeerLink& link) { link.info.loopback = key == d14->localKey ? 1u : 0u; });
  ForEachFuzzRecord(data, size, 3, 2, [&](const uint8_t* header, const uint8_t* body, uint32_t length) {
    RunControl(d18, header[0], header[1], body, length);
  });
  DestroyServiceManagerCF4();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RunOnBalancedOnlineHeap(4u << 20, [&] { RunHandlers(data, size); });
}
