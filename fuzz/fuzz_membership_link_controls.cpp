// The membership manager's link pump handlers on a session of four member
// slots (the local console, the host, a joining member and the others, some
// confirmed, some links without a key yet): controls of every kind, with
// any body and any sender byte, as link `slot` delivered them, with or
// without the exchange kinds shut off. The handlers answer on the links
// (which carry nothing: the transport is not connected). The managers are
// made and destroyed per input; the heap must be empty afterwards.
//
// Input: u8 selector (bits 0..1 the local key, bits 2..3 the host key, bits
// 4..7 the confirmed members), u8 the joining key (0xFF: none), u8 flags
// (bit 0 our own join runs, bit 1 our key was assigned, bits 2..3 links 2
// and 3 without a key, bit 4 their addresses known), then records {u8 slot
// (bits 0..1; bit 7 the exchange kinds off), u8 kind, u8 sender byte, u16
// length (big-endian), body}.
#include <cstddef>
#include <cstdint>

#include "base/blob.h"
#include "fuzz/fuzz_membership.h"
#include "fuzz/fuzz_online_heap.h"
#include "fuzz/fuzz_records.h"
#include "online/root/framework_heap.h"
#include "online/session/link_pump.h"
#include "online/session/membership_manager.h"
#include "online/transport_bridge.h"

namespace {

struct LinkFuzzSink : FuzzSummingSink {
  uint32_t ProvideLocalUserBlock(uint8_t* destination, uint32_t* count, uint32_t capacity) override {
    // A listener that claims more than it may: the handler must not keep it.
    *count = capacity + (sum & 1);
    if (capacity != 0) destination[0] = 1;
    return 1;
  }
  uint32_t OnPeerLeft(uint32_t peer) override {
    sum += peer;
    return 1;
  }
};

void RunLinkControls(const uint8_t* data, size_t size) {
  if (size < 3 || CreateTransportBridge(0) == nullptr) return;
  MembershipManager* membership = GetMembershipManager();
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  LinkFuzzSink sink;
  TransportBridgeAddPeerSlotSink(GetTransportBridge(), &sink);
  membership->session.slotCount = kFuzzMembers;
  membership->joiningKey = data[1] == 0xFF ? -1 : int32_t(data[1] & 3);
  membership->ownJoinPending = data[2] & 1;
  membership->slotAssigned = (data[2] >> 1) & 1;
  AddFuzzMembers(peerKeys, membership, data[0], [&](uint32_t key, PeerLink& link) {
    const bool unkeyed = key >= 2 && ((data[2] >> key) & 1) != 0;
    link.id = unkeyed ? -1 : int32_t(key);
    link.info.loopback = key == peerKeys->localKey ? 1u : 0u;
    link.addressKnown = (data[2] >> 4) & 1;
  });
  ForEachFuzzRecord(data, size, 3, 3, [&](const uint8_t* header, const uint8_t* body, uint32_t length) {
    const int32_t slot = header[0] & 3;
    const uint32_t controlOff = header[0] >> 7;
    const MembershipDescriptor descriptor{kMembershipChannelControl, header[1], 0, header[2]};
    MessageBuffer buffer;
    if (length != 0) MessageBufferSetFirst(&buffer, body, length);
    HandleLinkControl(membership, slot, controlOff, &descriptor, &buffer);
  });
  DestroyTransportBridge();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RunOnBalancedOnlineHeap(4u << 20, [&] { RunLinkControls(data, size); });
}
