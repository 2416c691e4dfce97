// What a peer's datagrams do to the reliable channel's receiving side: each
// datagram is appended to the incoming buffer (whole, as the transport does,
// or not at all) and parsed. A few sent messages are kept for resend
// requests; the delivery ring's room is taken from the input so messages
// also wait for later passes. The channel is made and freed per input; the
// heap must be empty afterwards, and what reaches the ring and the hold
// buffer must be whole messages.
//
// Input: u8 ring room selector, u8 kept messages (low 3 bits), u16 expected
// number (big-endian), then records {u16 length (big-endian), bytes}.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/blob.h"
#include "fuzz/fuzz_online_heap.h"
#include "fuzz/fuzz_records.h"
#include "online/root/framework_heap.h"
#include "online/root/online_alloc.h"
#include "online/transport/channel_incoming.h"

namespace {

FrameworkHeap* ChannelFuzzHeap() { return FuzzOnlineHeap(4u << 20); }

class FuzzChannelConnection : public ChannelConnection {
 public:
  bool DeliveryHasRoom(uint32_t count) override { return ring.size() + count <= room; }
  int DeliveryAppend(const uint8_t* bytes, uint32_t count) override {
    ring.insert(ring.end(), bytes, bytes + count);
    return 1;
  }
  int32_t TransportSend(const uint8_t* message, uint32_t size) override {
    if (size < kChannelHeaderBytes || size != kChannelHeaderBytes + ReadChannelHeader(message).payloadLength)
      __builtin_trap();
    return int32_t(size);
  }
  int32_t OnControlMessage(ReliableChannel*, const TransportMessageHeader& header) override {
    return header.type == kChannelConnectAccept ? -1 : 0;
  }
  std::vector<uint8_t> ring;
  size_t room = 0;
};

// Whole messages back to back, nothing left over.
void CheckWhole(const uint8_t* bytes, size_t size) {
  size_t at = 0;
  while (at < size) {
    if (size - at < kChannelHeaderBytes) __builtin_trap();
    at += kChannelHeaderBytes + ReadChannelHeader(bytes + at).payloadLength;
  }
  if (at != size) __builtin_trap();
}

void RunChannelInput(const uint8_t* data, size_t size) {
  if (size < 4) return;
  FuzzChannelConnection connection;
  connection.room = size_t(data[0]) * 64;
  ReliableChannel channel;
  if (ReliableChannelCtor(&channel)) {
    for (uint16_t i = 0; i < (data[1] & 7); ++i) {
      uint8_t kept[kChannelHeaderBytes + 2] = {};
      ChannelStampHeader(&channel, kept, kChannelReliableData, 2, 2);
      ChannelStoreForResend(&channel, kept, sizeof(kept));
    }
    channel.expectedSequence = LoadBE16(data + 2);
    ForEachFuzzRecord(data, size, 4, 0, [&](const uint8_t*, const uint8_t* body, uint32_t length) {
      TransportBuffer& in = channel.incomingBuffer;
      if (length <= in.capacity - in.used) TransportBufferAppend(&in, body, length);
      ChannelProcessIncoming(&channel, &connection);
      if (in.used > in.capacity) __builtin_trap();
    });
    connection.room = size_t{1} << 20;
    ChannelProcessIncoming(&channel, &connection);
    CheckWhole(connection.ring.data(), connection.ring.size());
    CheckWhole(channel.holdBuffer.data, channel.holdBuffer.used);
  }
  ChannelDtor(&channel);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RunLeavingHeapEmpty(ChannelFuzzHeap(), data, size, 40000, RunChannelInput);
}
