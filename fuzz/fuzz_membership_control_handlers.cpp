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
#include "online/session/control_handlers.h"
#include "online/session/membership_manager.h"
#include "online/transport_bridge.h"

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

void RunControl(MembershipManager* membership, uint8_t kind, uint32_t sender, const uint8_t* body,
                uint32_t length) {
  MembershipDescriptor descriptor{kMembershipChannelControl, kind, 0, uint8_t(sender)};
  MessageBuffer buffer;
  if (length != 0) MessageBufferSetFirst(&buffer, body, length);
  switch (kind) {
    case kControlSlotAssigned:
      OnSlotAssigned(membership, sender, &descriptor, &buffer);
      break;
    case kControlJoinRequest:
      OnJoinRequest(membership, sender, &descriptor, &buffer);
      break;
    case kControlJoinRefused:
      OnJoinRefused(membership, sender, &descriptor, &buffer);
      break;
    case kControlMemberListChunk:
      OnMemberListChunk(membership, sender, &descriptor, &buffer);
      break;
    case kControlHostBlob:
      OnHostBlob(membership, sender, &descriptor, &buffer);
      break;
    case kControlSequenceAck:
      OnSequenceAck(membership, sender, &descriptor, &buffer);
      break;
    default:
      OnControlArrival(membership, sender, &descriptor, &buffer);
      break;  // 11, 12 and the rest
  }
}

void RunHandlers(const uint8_t* data, size_t size) {
  if (size < 3 || CreateTransportBridge(0) == nullptr) return;
  MembershipManager* membership = GetMembershipManager();
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  HandlerFuzzSink sink;
  TransportBridgeAddPeerSlotSink(GetTransportBridge(), &sink);
  membership->joiningKey = data[1] == 0xFF ? -1 : int32_t(data[1] & 3);
  membership->ownJoinPending = data[1] != 0xFF && (data[1] & 0x40) != 0 ? 1u : 0u;
  membership->sequence = data[2];
  AddFuzzMembers(peerKeys, membership, data[0], [&](uint32_t key, PeerLink& link) {
    link.info.loopback = key == peerKeys->localKey ? 1u : 0u;
  });
  ForEachFuzzRecord(data, size, 3, 2, [&](const uint8_t* header, const uint8_t* body, uint32_t length) {
    RunControl(membership, header[0], header[1], body, length);
  });
  DestroyTransportBridge();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RunOnBalancedOnlineHeap(4u << 20, [&] { RunHandlers(data, size); });
}
