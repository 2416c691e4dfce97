// What a peer's datagrams do to a connected peer link's receive: each
// datagram goes through the link's connection (its channel's parse and
// delivery ring), then the link unpacks frames until none is left. The link
// is made and freed per input; the heap must be empty afterwards and no
// block may come out longer than a message's block.
//
// Input: u16 expected number (big-endian), then records {u16 length
// (big-endian), datagram bytes}.
#include <cstddef>
#include <cstdint>

#include "base/blob.h"
#include "fuzz/fuzz_online_heap.h"
#include "fuzz/fuzz_records.h"
#include "online/message_buffer.h"
#include "online/root/framework_heap.h"
#include "online/transport/peer_link.h"
#include "online/transport/port_endpoint.h"

namespace {

FrameworkHeap* LinkFuzzHeap() { return FuzzOnlineHeap(4u << 20); }

void RunLinkInput(const uint8_t* data, size_t size) {
  if (size < 2) return;
  PeerLink* link = new PeerLink();
  link->linkState = kLinkConnected;
  link->connection.connectionState = kConnectionConnected;
  link->connection.layer.channel.expectedSequence = LoadBE16(data);
  ForEachFuzzRecord(data, size, 2, 0, [&](const uint8_t*, const uint8_t* body, uint32_t length) {
    ConnectionAppendIncoming(&link->connection, body, length);
    ConnectionProcessIncoming(&link->connection);
    for (int i = 0; i < 64; ++i) {
      uint8_t tag[4] = {};
      MessageBuffer message;
      if (PeerLinkReceiveMessage(link, tag, &message) == 0) break;
      if (message.firstLength > kMessageBlockBytes || message.secondLength > kMessageBlockBytes)
        __builtin_trap();
    }
  });
  delete link;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RunLeavingHeapEmpty(LinkFuzzHeap(), data, size, 40000, RunLinkInput);
}
