// What a peer's datagrams do to a connection through its delivery layer:
// each datagram is appended to the connection's channel (whole or not at
// all, as the port's receive does) and parsed with the connection's own
// channel side (delivery ring, outgoing queue, state, silence timer, the
// connect and disconnect handlers), then the connected channel's periodic
// step runs. The connection is not on a port (its sends go nowhere). It is
// made and freed per input; the heap must be empty afterwards, the ring must
// hold whole messages and the queue must stay within its block.
//
// Input: u8 state selector, u8 reliable messages sent first (low 3 bits),
// u16 expected number (big-endian), then records {u16 length (big-endian),
// bytes}.
#include <cstddef>
#include <cstdint>

#include "base/blob.h"
#include "fuzz/fuzz_online_heap.h"
#include "fuzz/fuzz_records.h"
#include "online/lockstep/session_peer.h"
#include "online/peer/peer_transport.h"
#include "online/root/framework_heap.h"
#include "online/transport/channel_send.h"
#include "online/transport/peer_channel_side.h"
#include "online/transport/port_endpoint.h"
#include "online/transport/transport_ring.h"

namespace {

FrameworkHeap* ConnectionFuzzHeap() { return FuzzOnlineHeap(4u << 20); }

class FuzzPeerConnection : public PeerConnection {
 public:
  int32_t ReceiveDatagram(uint8_t*, uint32_t) override { return 0; }
  void SendDatagram(const uint8_t* bytes, uint32_t length, uint32_t) override {
    if (bytes == nullptr || length < kChannelHeaderBytes) __builtin_trap();
  }
};

void CheckRingWhole(const TransportRing& ring) {
  const uint32_t used = TransportRingUsed(ring);
  uint32_t at = 0;
  while (at < used) {
    if (used - at < kChannelHeaderBytes) __builtin_trap();
    uint8_t header[kChannelHeaderBytes];
    TransportRingPeek(ring, at, header, sizeof header);
    at += kChannelHeaderBytes + ReadChannelHeader(header).payloadLength;
  }
  if (at != used) __builtin_trap();
}

void RunConnectionInput(const uint8_t* data, size_t size) {
  if (size < 4) return;
  static const uint32_t kStates[8] = {1, 2, 3, 4, 5, 6, 0xFFFFFFFFu, 4};
  FuzzPeerConnection connection;
  PeerTransportCtor(&connection);
  PeerChannelSide* side = ConnectionChannelSide(&connection);
  ReliableChannel* channel = &connection.layer.channel;
  connection.connectionState = kStates[data[0] & 7];
  for (uint32_t i = 0; i < (data[1] & 7u); ++i) {
    const uint8_t message[4] = {0, 2, uint8_t(i), 0x5A};
    ChannelSendData(channel, side, message, sizeof message, 1, data[1] >> 6);
  }
  connection.connectionState = kStates[data[0] & 7];
  channel->expectedSequence = LoadBE16(data + 2);
  ForEachFuzzRecord(data, size, 4, 0, [&](const uint8_t*, const uint8_t* body, uint32_t length) {
    ConnectionAppendIncoming(&connection, body, length);
    ConnectionProcessIncoming(&connection);
    ChannelPeriodicStep(channel, side);
    if (connection.outgoing.used > connection.outgoing.capacity) __builtin_trap();
    if (channel->incomingBuffer.used > channel->incomingBuffer.capacity) __builtin_trap();
    CheckRingWhole(connection.incoming);
  });
  if (connection.layer.attached) __builtin_trap();  // never on a port here
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RunLeavingHeapEmpty(ConnectionFuzzHeap(), data, size, 40000, RunConnectionInput);
}
