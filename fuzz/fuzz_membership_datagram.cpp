// What the network core hands the membership manager: datagrams of any
// shape from any sender id, and reports of ended connections, into a
// session of four members (the local console, the host and two others,
// some confirmed), with a listener that hears the messages and losses. The
// managers are made and destroyed per input; the heap must be empty
// afterwards.
//
// Input: u8 selector (bits 0..1 the local key, bits 2..3 the host key,
// bits 4..7 the confirmed members), then records {u8 sender id, u16 length
// (big-endian), bytes}; sender id 0xFE reports an ended connection {key,
// code}.
#include <cstddef>
#include <cstdint>

#include "base/blob.h"
#include "fuzz/fuzz_membership.h"
#include "fuzz/fuzz_online_heap.h"
#include "fuzz/fuzz_records.h"
#include "online/root/framework_heap.h"
#include "online/session/membership_manager.h"
#include "online/session/membership_receive.h"
#include "online/transport_bridge.h"

namespace {

constexpr uint8_t kEndedConnection = 0xFE;
struct CountingSink : PeerSlotSink {
  uint32_t OnPeerMessage(uint32_t, MessageBuffer* buffer) override {
    heard += buffer->firstLength + buffer->secondLength;
    return 1;
  }
  uint32_t OnPeerLeft(uint32_t) override {
    ++left;
    return 1;
  }
  uint32_t heard = 0;
  uint32_t left = 0;
};

void RunMembership(const uint8_t* data, size_t size) {
  if (size < 1 || CreateTransportBridge(0) == nullptr) return;
  MembershipManager* membership = GetMembershipManager();
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  CountingSink sink;
  TransportBridgeAddPeerSlotSink(GetTransportBridge(), &sink);
  AddFuzzMembers(peerKeys, membership, data[0], [](uint32_t, PeerLink&) {});
  for (uint32_t key = 0; key < kFuzzMembers; ++key) {
    const KeyValuePair member{key, key};
    PtrVectorPushBack(&membership->networkMembers, &member);
  }
  ForEachFuzzRecord(data, size, 1, 1, [&](const uint8_t* header, const uint8_t* body, uint32_t length) {
    const uint8_t sender = header[0];
    if (sender == kEndedConnection) {
      if (length >= 2) OnConnectionEnded(membership, body[0], body[1]);
    } else {
      OnDatagram(sender, body, length);
    }
  });
  DestroyTransportBridge();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RunOnBalancedOnlineHeap(4u << 20, [&] { RunMembership(data, size); });
}
