// What a peer sends one peer transport: datagrams into a connected (or
// connecting) transport, its receive and layer steps, then packet reads into
// destinations of the sizes the input names. The transport is made and
// deleted per input; its heap must be empty afterwards.
//
// Input: u8 selector (bit 0: connecting instead of connected; bits 1..7 the
// read capacity), then records {u16 length (big-endian), bytes}.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/blob.h"
#include "fuzz/fuzz_inbox_connection.h"
#include "fuzz/fuzz_online_heap.h"
#include "fuzz/fuzz_records.h"
#include "online/peer/peer_transport.h"
#include "online/root/framework_heap.h"
#include "online/root/online_alloc.h"
#include "online/root/online_object.h"

namespace {

FrameworkHeap* TransportHeap() { return FuzzOnlineHeap(1u << 20); }

// A transport's socket reports a datagram's whole length.
struct FuzzTransport : FuzzInboxConnection {
  FuzzTransport() : FuzzInboxConnection(true) {}
};

void RunTransport(const uint8_t* data, size_t size) {
  if (size < 1) return;
  FuzzTransport* t = OnlineNew<FuzzTransport>(4);
  if (t == nullptr) return;
  PeerTransportCtor(t);
  TransportSettings settings;
  PeerTransportConfigure(t, &settings);
  PeerTransportOpen(t, 0);
  if (data[0] & 1) {
    PeerTransportConnect(t, &t->ownAddress);
  } else {
    t->connectionState = kConnectionConnected;
  }
  ForEachFuzzRecord(data, size, 1, 0, [&](const uint8_t*, const uint8_t* body, uint32_t length) {
    t->inbox.emplace_back(body, body + length);
  });
  const uint32_t capacity = uint32_t(data[0] >> 1) * 9;
  std::vector<uint8_t> out(capacity + 1);
  for (int round = 0; round < 4; ++round) {
    PeerTransportUpdate(t);
    for (int i = 0; i < 64 && TransportReadPacket(t, out.data(), capacity) > 0; ++i) {
    }
    TransportReadPacket(t, out.data(), uint32_t(out.size()));
  }
  PeerTransportClose(t);
  PeerTransportUpdate(t);
  OnlineDelete(t, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RunLeavingHeapEmpty(TransportHeap(), data, size, 40000, RunTransport);
}
